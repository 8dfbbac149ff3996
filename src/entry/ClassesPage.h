#pragma once

#include "data/RecordForms.h"
#include "entry/ControlState.h"
#include "entry/RecordNavigation.h"
#include "entry/TableGridModel.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <memory>

namespace kelvane {

class FileGroup;
class RecordRules;
class TDataModule2;
class UserInterface;

/// The class grid: every class of the regatta, read-only.
class ClassesGridModel : public TableGridModel {
    Q_OBJECT
public:
    explicit ClassesGridModel(TableView &klassen, QObject *parent = nullptr);
    Qt::ItemFlags flags(const QModelIndex &index) const override;
};

/// The classes tab (`Klassen`): the regatta header, the regatta remark panel, the class grid
/// with its navigator and the class edit panel. Controls are named as on the tab (`EdKlNr`,
/// `Combo_WArt` …); typing into a class control puts the class record into edit state and
/// writes the field as the record's rules say.
class ClassesPage : public QObject, public ClassForm, public RecordNavigation {
    Q_OBJECT
public:
    ClassesPage(TDataModule2 &dm, FileGroup &group, RecordRules &rules, UserInterface &ui, QObject *parent = nullptr);
    ~ClassesPage() override;

    /// The texts of the combo lists, in their order.
    static const QStringList &scoringTypes();  ///< `Combo_WArt`
    static const QStringList &scoringCodes();  ///< `Wert_Art` per scoring type
    static const QStringList &resultTypes();   ///< `Combo_EArt`, the last one empty
    static const QStringList &pointSystems();  ///< `ComboPSyst`
    static const QStringList &classKinds();    ///< `ComboPriSek`

    /// Header controls `EdRegName`, `EdRegDatum`, `EdWfLtr`, `EdSchRichter`; class controls
    /// `EdKlNr`, `EdKlName`, `Combo_WArt`, `Combo_EArt`, `ComboPSyst`, `CheckEditRLWert`,
    /// `EdQFakt`, `ComboMsch`, `CheckEditJahrg`, `ComboPriSek`, `CheckEditTeamW`,
    /// `CheckEditGRWert`, `CheckEditMeister`; the remark memo `MemoRgBemerk`.
    const ControlState &control(const QString &name) const;
    QStringList controlNames() const { return m_controls.keys(); }
    /// The control that should have the focus; "" for none.
    const QString &focus() const { return m_focus; }
    bool remarkPanelVisible() const { return m_remarkVisible; }
    ClassesGridModel &grid() { return *m_grid; }

    // --- events of the controls ---
    void setText(const QString &control, const QString &text);
    void setChecked(const QString &control, bool checked);
    void setIndex(const QString &control, int index);
    /// The control lost the focus; its check runs when it was changed.
    void exitControl(const QString &control);
    void focusControl(const QString &control);

    // --- navigator ---
    bool navigatorEnabled(const QString &button) const override;
    void navInsert() override;
    void navDelete() override;
    bool navPost() override;
    void navCancel() override;
    /// A row of the class grid was chosen.
    void selectRow(int row);

    // --- regatta remark ---
    void ActKlBemerk();
    void BtnRemarkOkClick();
    void memoChanged(const QString &text);

    // --- working window ---
    /// A group was opened or created: the tab's inputs come alive, the memo is filled.
    void groupOpened();
    void groupClosed();
    /// Leaving the tab posts pending edits and reloads the class cache; false keeps the tab.
    bool leave();
    void enter();

    // ClassForm
    QString classNumberText() const override;
    bool classNumberModified() const override;
    void setClassNumberModified(bool modified) override;
    void focusClassNumber() override;
    void classesClosed() override;

signals:
    void changed();
    void focusChanged(const QString &control);

private:
    ControlState &ctl(const QString &name);
    void loadClassControls();
    void loadHeaderControls();
    void setEnabledAll(bool enabled);
    bool editClass();
    void setFocus(const QString &control);
    static bool isClassControl(const QString &name);
    void writeScoringType(int index);
    void writeResultType(int index);

    TDataModule2 &m_dm;
    FileGroup &m_group;
    RecordRules &m_rules;
    UserInterface &m_ui;
    QHash<QString, ControlState> m_controls;
    std::unique_ptr<ClassesGridModel> m_grid;
    int m_watcher = 0;
    int m_regattaWatcher = 0;
    QString m_focus;
    bool m_remarkVisible = false;
    bool m_refused = false; ///< a field check refused what was typed since the post began
    bool m_fillingMemo = false;
    bool m_loading = false;
    bool m_typing = false;
    bool m_open = false;
};

} // namespace kelvane
