#pragma once

#include "data/RecordForms.h"
#include "entry/ControlState.h"
#include "entry/DialogStmAdrModel.h"
#include "entry/EntriesGridModel.h"
#include "entry/EntryLookups.h"
#include "entry/RecordNavigation.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <memory>

namespace kelvane {

class FileGroup;
class RecordRules;
class TDataModule2;
class UserInterface;

/// Exactly one working mode of the entries tab is active.
enum class EntryGridMode { Search, Edit, Single, Multi };

/// The entries tab (`Segler`): class selection, the edit panel with every entry field and the
/// crew members 4 to 6, the grid with its four working modes, multi-selection changes, deleting
/// and the address dialog. Controls are named by the field they edit ("SNr", "StmClub",
/// "Crew4Name" …; "YachtName" edits `BugNr` while bow numbers are in use), plus "Ed2KlNr" and
/// "KlName" for the class selection.
class EntriesPage : public QObject, public EntryForm, public RecordNavigation {
    Q_OBJECT
public:
    EntriesPage(TDataModule2 &dm, FileGroup &group, RecordRules &rules, UserInterface &ui, QObject *parent = nullptr);
    ~EntriesPage() override;

    /// Where club and boat-type fields look up their values; null keeps what was typed.
    void setLookups(EntryLookups *lookups);
    /// "Yardstick immer einsteuern ?" of the program settings.
    void setAlwaysYardstick(bool on) { m_alwaysYardstick = on; }

    /// The controls of the edit panel in the order the panel shows them.
    static const QStringList &panelFields();
    static bool isCrewField(const QString &field);
    static QString caption(const QString &field);

    const ControlState &control(const QString &name) const;
    /// The control that should have the focus; "grid" means the grid's current cell.
    const QString &focus() const { return m_focus; }
    /// Field the yacht-name control edits now: `YachtName` or `BugNr`.
    QString yachtField() const;
    EntriesGridModel &grid() { return *m_grid; }
    DialogStmAdrModel &addressDialog() { return *m_address; }

    // --- class selection ---
    void Ed2KlNrExit();
    /// Rows of the class pick list: " A\t>>>  Alle Klassen  <<<" and one per class.
    QStringList classPickList() const;
    void pickClass(int row);
    bool allClasses() const { return m_allClasses; }
    bool classChosen() const { return m_allClasses || m_class > 0; }

    // --- edit panel ---
    void setText(const QString &field, const QString &text);
    void setChecked(const QString &field, bool checked);
    void exitControl(const QString &field);
    void focusControl(const QString &field) { m_focus = field; }
    /// Double click: the address dialog on the helmsman's names, pick lists on class, club and
    /// boat fields.
    void doubleClick(const QString &field);
    /// Pick list of a class field: rows "number TAB name" of the classes of the fitting kind.
    QStringList classFieldPickList(const QString &field) const;
    void pickClassField(const QString &field, int row);

    // --- modes and commands ---
    EntryGridMode mode() const { return m_mode; }
    void setMode(EntryGridMode mode);
    /// Whether a Bearbeiten command of the entries tab is allowed now (ActSegSearch …).
    bool commandAllowed(const QString &name) const;
    static const QStringList &commandNames();
    bool navigatorEnabled(const QString &button) const override;
    bool navigatorShown(const QString &button) const override;
    void navInsert() override;
    void navDelete() override;
    bool navPost() override;
    void navCancel() override;

    // --- grid ---
    void selectRow(int row);
    /// Rows marked in multi-selection mode; the keys keep the order in which they were marked.
    void setMarkedRows(const QList<int> &rows);
    const QStringList &markedKeys() const { return m_marked; }
    void headerClicked(const QString &field);
    /// A cell typed in grid-editing mode.
    bool editCell(int row, const QString &field, const QString &text);

    // --- deleting ---
    void deleteMarked();
    void deleteAll();

    // --- working window ---
    void groupOpened();
    void groupClosed();
    void enter();
    /// Posts a pending edit; false keeps the tab (the sail number was refused).
    bool leave();
    /// The fields shown for the class selection and the regatta's options.
    void applyLayout();
    /// Saving closes and reopens the tables: the class selection is remembered before and
    /// chosen again afterwards, as if the class field had been left.
    void rememberSelection();
    void restoreSelection();

    // EntryForm
    int selectedClass() const override { return m_allClasses ? 0 : m_class; }
    bool runFieldChecks() override;
    bool runClubAndBoatChecks() override;
    bool runYardstickCorrectionCheck() override;
    void focusSailNumber() override;
    void entryInserting() override;
    void entriesCountChanged() override;
    void entryPosted(bool wasNew, bool keyFieldsChanged) override;
    bool multiSelectMode() const override { return m_mode == EntryGridMode::Multi || m_bulkDeleting; }
    void entriesClosed() override;

signals:
    void changed();
    void focusChanged(const QString &control);
    void commandsChanged();

private:
    ControlState &ctl(const QString &name);
    TableView &recordOf(const QString &field);
    QString fieldFor(const QString &control) const;
    bool regattaOption(const char *field) const;
    void loadControls();
    void updateEnabled();
    void setFocus(const QString &control);
    bool ensureEditing();
    void writeField(const QString &field, const QString &text);
    void writeCrewField(const QString &field, const QString &text);
    bool runExit(const QString &field);
    bool checkClassReference(const QString &field, QString &text);
    bool checkBirthDate(const QString &field);
    bool checkBoat(bool postAfter);
    bool checkClub(const QString &field);
    void selectClass(const QString &typed);
    void clearClassSelection();
    void applyMultiChanges();
    void deleteKeys(const QStringList &keys);
    void writeSortKeys();
    QStringList shownKeys() const;

    TDataModule2 &m_dm;
    FileGroup &m_group;
    RecordRules &m_rules;
    UserInterface &m_ui;
    NullEntryLookups m_nullLookups;
    EntryLookups *m_lookups = &m_nullLookups;
    std::unique_ptr<EntriesGridModel> m_grid;
    std::unique_ptr<DialogStmAdrModel> m_address;
    QHash<QString, ControlState> m_controls;
    QHash<QString, QString> m_pending;     ///< multi-selection changes
    QHash<QString, QString> m_crewPending; ///< crew fields typed while the entry is new
    QStringList m_marked;
    QString m_focus;
    int m_seglerWatcher = 0;
    int m_crewWatcher = 0;
    int m_regattaWatcher = 0;
    EntryGridMode m_mode = EntryGridMode::Single;
    EntryGridMode m_modeBeforeSecondary = EntryGridMode::Single;
    int m_class = 0;
    bool m_allClasses = false;
    bool m_open = false;
    bool m_loading = false;
    bool m_typing = false;
    bool m_bulkDeleting = false;
    bool m_alwaysYardstick = false;
    bool m_secondaryShown = false;
    QString m_rememberedClass;
    enum class Sort { None, KeyAscending, KeyDescending, BirthAscending, BirthDescending } m_sort = Sort::None;
};

} // namespace kelvane
