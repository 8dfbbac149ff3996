#pragma once

#include "data/RecordForms.h"
#include "data/TableView.h"
#include "entry/ControlState.h"
#include "entry/RecordNavigation.h"
#include "entry/TableGridModel.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

namespace kelvane {

class FileGroup;
class RecordRules;
class TDataModule2;
class TDlgMehrKl;
class UserInterface;

/// The protocol grid: the protocols of the chosen class (of every class with several classes),
/// read-only; its wind, course-length and current columns follow the panel's fields.
class ProtocolGridModel : public TableGridModel {
    Q_OBJECT
public:
    explicit ProtocolGridModel(TableView &wf, QObject *parent = nullptr);
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    /// windField: `WindSt`, `WindStaerke` or `WindStKn`; courseField: `BahnL` or `BahnLaenge`.
    void setLayout(const QString &windField, const QString &courseField, bool current);
};

/// The race-protocol tab (`Wf-Protokoll`): the class field with the class selection for several
/// classes, the protocol grid with its navigator and the protocol panel. Controls are named as
/// on the tab (`EdWfKlNr`, `EdWfNr`, `ComboWfArt` …). A field is written into the record when it
/// is left after a change, once its check passed; the race number and the boat counts are
/// checked as they are typed. With several classes, a changed date, time, wind or course length
/// is carried into the protocols of the same race of the other chosen classes.
class ProtocolPage : public QObject, public ProtocolForm, public RecordNavigation {
    Q_OBJECT
public:
    ProtocolPage(TDataModule2 &dm, FileGroup &group, RecordRules &rules, TDlgMehrKl &classSelection, UserInterface &ui,
                 QObject *parent = nullptr);
    ~ProtocolPage() override;

    /// `ComboWfArt`: "Gültige Wf", "Abgebrochen".
    static const QStringList &statuses();
    /// The protocol field a control edits; "" for the class controls and the current factor.
    static QString fieldOf(const QString &control);
    /// Controls and the captions of their labels, in the order they stand on the panel.
    static const QVector<std::pair<QString, QString>> &panelControls();

    /// `EdWfKlNr`, `EdWfKlName` (the class-name box), the panel's controls, `EdWfStromFaktor`.
    const ControlState &control(const QString &name) const;
    QStringList controlNames() const { return m_controls.keys(); }
    /// The control that should have the focus; "" for none.
    const QString &focus() const { return m_focus; }
    ProtocolGridModel &grid() { return *m_grid; }

    /// A class was chosen (1 to 15), or several classes.
    bool classChosen() const { return m_class > 0 || m_several; }
    bool severalClasses() const { return m_several; }
    /// The classes the tab works on: the chosen one, or those ticked in the class selection.
    QVector<int> chosenClasses() const;

    /// Rows of the class pick list: " M\t>> Mehrere Klassen <<" and "number TAB name" per class.
    QStringList classPickList() const;
    void pickClass(int row);

    // --- events of the controls ---
    void setText(const QString &control, const QString &text);
    void setIndex(const QString &control, int index);
    /// The control lost the focus; its check runs when it was changed. false when the check
    /// refused the value (the field is cleared and keeps the focus).
    bool exitControl(const QString &control);
    /// The control got the focus: a date or time remembers what it held.
    void focusControl(const QString &control);

    // --- navigator ---
    bool navigatorEnabled(const QString &button) const override;
    void navInsert() override;
    void navDelete() override;
    bool navPost() override;
    void navCancel() override;
    /// A row of the grid was chosen.
    void selectRow(int row);

    // --- working window ---
    void groupOpened();
    void groupClosed();
    /// Leaving the tab: the record being typed is checked and posted; false keeps the tab.
    bool leave();
    void enter();
    /// A save closed and reopened the tables: the chosen class is shown again.
    void restoreSelection();
    /// The options changed the wind or course-length unit.
    void applyFieldLayout();
    /// The program's current factor ("0,75" … "1,00"), as the options hold it.
    void setCurrentFactor(const QString &factor);
    /// Where a current factor typed here goes: the options and the program ini.
    void setCurrentFactorStore(std::function<void(const QString &)> store) { m_storeFactor = std::move(store); }

    // ProtocolForm
    int selectedClass() const override { return m_several ? 0 : m_class; }
    void focusField(const QString &field) override;
    bool classFieldHasFocus() const override;
    void recordShown(bool abandoned, const QString &remark, bool inserting) override;
    void protocolClosed() override;

signals:
    void changed();
    void focusChanged(const QString &control);

private:
    enum class Kind { Race, Status, Date, Clock, Wind, Text, Length, Current, Count, Remark };
    struct FieldInfo {
        const char *control;
        const char *field;
        Kind kind;
    };
    static const FieldInfo *infoOf(const QString &control);

    ControlState &ctl(const QString &name);
    void setFocus(const QString &control);
    void setPanelEnabled(bool enabled);
    void loadControls();
    void showCounts(bool abandoned);
    bool ensureEditing();
    bool panelTyped() const;

    /// false when the typed class was refused or the record being typed kept the old one.
    bool chooseClass(const QString &typed);
    void refuseClass(const QString &message);
    bool chooseSeveralClasses();
    /// Checks and writes the fields still being typed and posts the record; a record nothing
    /// was typed into goes away. false when a check or the record rules refused.
    bool settleRecord(bool dropUntouched);

    bool leaveField(const FieldInfo &info, ControlState &c);
    bool leaveWind(const QString &field, ControlState &c);
    bool leaveLength(const QString &field, ControlState &c);
    bool leaveCurrent(ControlState &c);
    void refuseField(const QString &control, const QString &field, const QString &message);
    /// Carries fields of the record being edited into the protocols of the same race of the
    /// other chosen classes.
    void copyToOtherClasses(const QStringList &fields);

    TDataModule2 &m_dm;
    FileGroup &m_group;
    RecordRules &m_rules;
    TDlgMehrKl &m_selection;
    UserInterface &m_ui;
    QHash<QString, ControlState> m_controls;
    std::unique_ptr<ProtocolGridModel> m_grid;
    TableView m_copyView{QStringLiteral("WfCopy")};
    std::function<void(const QString &)> m_storeFactor;
    int m_watcher = 0;
    int m_class = 0;
    bool m_several = false;
    bool m_open = false;
    bool m_loading = false;
    bool m_fillingMemo = false;
    bool m_typing = false;
    QString m_focus;
    QString m_valueOnEntry; ///< what the date or time field with the focus held when it got it
    QString m_startBefore;  ///< the start time the record held when its edit began
};

} // namespace kelvane
