/*
 * Drives the Clubs or Boote tab: a grid model whose cells are editable only in edit mode and whose
 * edits come back to editCell, plus the page that owns mode, marks, navigator and focus. The page
 * installs hooks into ClubBoatRules for its own database and removes them in its destructor. It
 * also listens to LongLivedDatabases for changes of that database only. Before the current row
 * moves, multi mode is entered or the tab is left, a pending edit is posted first; a refused post
 * stops that step.
 */
#include "entry/DatabaseTabPage.h"

#include "common/ErrorReport.h"
#include "common/UserInterface.h"
#include "entry/NumberField.h"
#include "data/ClubBoatRules.h"
#include "data/TDataModule2.h"

namespace kelvane {

// --- grid -------------------------------------------------------------------------------------

DatabaseGridModel::DatabaseGridModel(TableView &view, const QString &keyField, QObject *parent)
    : TableGridModel(view, keyField, parent)
{
}

// The base flags gain ItemIsEditable only for valid indexes while edit mode is on.
Qt::ItemFlags DatabaseGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = TableGridModel::flags(index);
    if (index.isValid() && m_editable)
        f |= Qt::ItemIsEditable;
    return f;
}

// The typed text goes to the page's editor with the row and the column's field. dataChanged is
// emitted only when the editor accepted the edit.
bool DatabaseGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !m_editable || !m_editor)
        return false;
    if (!m_editor(index.row(), columns().at(index.column()).field, value.toString()))
        return false;
    emit dataChanged(index, index);
    return true;
}

// Views are told the whole range changed so they ask for the new flags. Nothing is emitted when
// the value is unchanged or the grid is empty.
void DatabaseGridModel::setEditable(bool editable)
{
    if (m_editable == editable)
        return;
    m_editable = editable;
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// --- page -------------------------------------------------------------------------------------

namespace {

// Order matters: commandAllowed works by index. 0–2 are always allowed, 3–4 need an open non-empty
// database, and 5 needs marks in multi mode.
const QStringList ClubCommands{QStringLiteral("ActClNew"),  QStringLiteral("ActClOpen"),        QStringLiteral("ActClSaveAs"),
                               QStringLiteral("ActClEdit"), QStringLiteral("ActClMultiSelect"), QStringLiteral("ActClMultDelete")};
// Same positions as ClubCommands.
const QStringList BoatCommands{QStringLiteral("ActBoNew"),  QStringLiteral("ActBoOpen"),        QStringLiteral("ActBoSaveAs"),
                               QStringLiteral("ActBoEdit"), QStringLiteral("ActBoMultiSelect"), QStringLiteral("ActBoMultDelete")};

} // namespace

DatabaseTabPage::DatabaseTabPage(LongLivedDb db, TDataModule2 &dm, LongLivedDatabases &databases, ClubBoatRules &rules,
                                 UserInterface &ui, QObject *parent)
    : QObject(parent),
      m_db(db),
      m_dm(dm),
      m_databases(databases),
      m_rules(rules),
      m_ui(ui),
      m_view(db == LongLivedDb::Clubs ? dm.Clubs : dm.Boote),
      m_keyField(db == LongLivedDb::Clubs ? QStringLiteral("ClubIndex") : QStringLiteral("BootIndex"))
{
    m_grid = std::make_unique<DatabaseGridModel>(m_view, m_keyField);
    if (db == LongLivedDb::Clubs)
        m_grid->setColumns({{QStringLiteral("Club"), QStringLiteral("Club")},
                            {QStringLiteral("DSVNr"), QStringLiteral("DSV-Nr.")},
                            {QStringLiteral("ClubName"), QStringLiteral("Club-Name")},
                            {QStringLiteral("Bemerkung"), QStringLiteral("Bemerkung")}});
    else
        m_grid->setColumns({{QStringLiteral("Aktiv"), QStringLiteral("Aktiv")},
                            {QStringLiteral("Boot"), QStringLiteral("Bootstyp")},
                            {QStringLiteral("Yst"), QStringLiteral("Yardstick")},
                            {QStringLiteral("AB"), QStringLiteral("A/B")},
                            {QStringLiteral("Def"), QStringLiteral("Definition")},
                            {QStringLiteral("Kategorie"), QStringLiteral("Kategorie")},
                            {QStringLiteral("Bemerkung"), QStringLiteral("Bemerkung")}});
    // Grid edits are routed through editCell, so row selection, the pending post and yardstick
    // parsing apply to them.
    m_grid->setCellEditor([this](int row, const QString &field, const QString &text) { return editCell(row, field, text); });

    // The hooks capture this: the rules can focus the first grid column, leave multi mode for edit
    // mode, and ask for a command refresh.
    ClubBoatRules::GridHooks hooks;
    hooks.focusFirstColumn = [this] { setFocus(QStringLiteral("grid:") + m_grid->columns().first().field); };
    hooks.switchToEditMode = [this] {
        if (m_mode == DatabaseGridMode::Multi)
            setMode(DatabaseGridMode::Edit);
    };
    hooks.commandsChanged = [this] { emit commandsChanged(); };
    if (db == LongLivedDb::Clubs)
        m_rules.setClubsHooks(std::move(hooks));
    else
        m_rules.setBoatsHooks(std::move(hooks));

    // Every database reports through the same signal; only this page's database triggers a
    // refresh.
    connect(&m_databases, &LongLivedDatabases::changed, this, [this](LongLivedDb changedDb) {
        if (changedDb == m_db)
            databaseChanged();
    });
    // Brings the grid's editability in line with the initial edit mode.
    applyMode();
}

// The hooks capture this, so they are cleared before the page goes away.
DatabaseTabPage::~DatabaseTabPage()
{
    if (m_db == LongLivedDb::Clubs)
        m_rules.setClubsHooks({});
    else
        m_rules.setBoatsHooks({});
}

const QStringList &DatabaseTabPage::commandNames() const
{
    return m_db == LongLivedDb::Clubs ? ClubCommands : BoatCommands;
}

QString DatabaseTabPage::modeCaption(DatabaseGridMode mode) const
{
    if (mode == DatabaseGridMode::Multi)
        return QStringLiteral("Suchen und Multi-Auswahl");
    // The clubs tab has always been labelled so; the menu item says the same.
    return m_db == LongLivedDb::Clubs ? QStringLiteral("Editieren und Einzei-Auswahl") : QStringLiteral("Editieren und Einzel-Auswahl");
}

// A name not in this tab's list gives index -1 and so false. For example, "ActBoEdit" on the clubs
// tab is refused.
bool DatabaseTabPage::commandAllowed(const QString &name) const
{
    const int i = static_cast<int>(commandNames().indexOf(name));
    switch (i) {
    case 0:
    case 1:
    case 2:
        return true;
    case 3:
    case 4:
        return m_view.isOpen() && !m_view.isEmpty();
    case 5:
        return m_mode == DatabaseGridMode::Multi && !m_marked.isEmpty();
    default:
        return false;
    }
}

void DatabaseTabPage::setFocus(const QString &control)
{
    m_focus = control;
    emit focusChanged(control);
}

// Marks are cleared on every change of the database, because their keys may no longer exist.
void DatabaseTabPage::databaseChanged()
{
    // An empty open database can only be filled: the grid goes to edit mode with its insert
    // button.
    if (m_view.isOpen() && m_view.isEmpty() && m_mode != DatabaseGridMode::Edit)
        setMode(DatabaseGridMode::Edit);
    m_marked.clear();
    emit marksCleared();
    emit changed();
    emit commandsChanged();
}

void DatabaseTabPage::applyMode()
{
    m_grid->setEditable(m_mode == DatabaseGridMode::Edit);
}

// Entering multi mode first posts a pending edit, and a refused post keeps the current mode. A
// browsing view is read again so the selection sees current data. No check is made for an
// unchanged mode, so the signals fire anyway.
void DatabaseTabPage::setMode(DatabaseGridMode mode)
{
    if (mode == DatabaseGridMode::Multi && !postPending())
        return;
    if (mode == DatabaseGridMode::Multi && m_view.isOpen() && m_view.state() == ViewState::Browse)
        m_view.refresh();
    m_mode = mode;
    if (!m_marked.isEmpty()) {
        m_marked.clear();
        emit marksCleared();
    }
    applyMode();
    emit changed();
    emit commandsChanged();
}

// Insert only needs edit mode and an open view. Delete needs a record and no insert in progress.
// Post and cancel need an edit or insert in progress. Unknown names are false.
bool DatabaseTabPage::navigatorEnabled(const QString &button) const
{
    if (m_mode != DatabaseGridMode::Edit || !m_view.isOpen())
        return false;
    const bool editing = m_view.state() == ViewState::Edit || m_view.state() == ViewState::Insert;
    if (button == QLatin1String("insert"))
        return true;
    if (button == QLatin1String("delete"))
        return !m_view.isEmpty() && m_view.state() != ViewState::Insert;
    if (button == QLatin1String("post") || button == QLatin1String("cancel"))
        return editing;
    return false;
}

// Nothing pending counts as posted. A thrown post is reported and counts as refused, yet the grid
// still redisplays the current row.
bool DatabaseTabPage::postPending()
{
    if (!m_view.isOpen() || m_view.state() == ViewState::Browse)
        return true;
    bool posted = false;
    try {
        posted = m_view.post();
    } catch (const std::exception &e) {
        report(e);
    }
    m_grid->currentRowEdited();
    emit changed();
    return posted;
}

void DatabaseTabPage::report(const std::exception &e)
{
    // A failure inside the record rules carries their step number; anything else is told as
    // the engine worded it.
    if (!showNumberedError(m_ui))
        m_ui.message(MsgKind::Error, QString::fromLocal8Bit(e.what()), Buttons::Ok);
}

// A refused post of the current edit blocks the insert.
void DatabaseTabPage::navInsert()
{
    if (!navigatorEnabled(QStringLiteral("insert")) || !postPending())
        return;
    m_view.insert();
    emit changed();
}

// Any pending edit is cancelled before the current record is removed. After a failure the signals
// still fire so views resynchronise.
void DatabaseTabPage::navDelete()
{
    if (!navigatorEnabled(QStringLiteral("delete")))
        return;
    if (m_ui.message(MsgKind::Confirmation, QStringLiteral("Datensatz löschen?"), Buttons::YesNo) != Answer::Yes)
        return;
    try {
        m_view.cancel();
        m_view.remove();
    } catch (const std::exception &e) {
        report(e);
    }
    emit changed();
    emit commandsChanged();
}

// A disabled post button means nothing is pending, so it reports success.
bool DatabaseTabPage::navPost()
{
    if (!navigatorEnabled(QStringLiteral("post")))
        return true;
    const bool posted = postPending();
    emit commandsChanged();
    return posted;
}

// The grid reloads so it drops the typed values it was showing.
void DatabaseTabPage::navCancel()
{
    if (!navigatorEnabled(QStringLiteral("cancel")))
        return;
    m_view.cancel();
    m_grid->reload();
    emit changed();
}

// No post is needed for the row being inserted or for the current row outside insert. For example,
// during an insert with 5 grid rows, row 4 returns true at once. A row with no view position is
// accepted after the post without moving.
bool DatabaseTabPage::selectRow(int row)
{
    if (!m_view.isOpen())
        return false;
    const int pos = m_grid->viewPosition(row);
    const bool insertRow = m_view.state() == ViewState::Insert && row == m_grid->rowCount() - 1;
    if (insertRow || (pos >= 0 && pos == m_view.recNo() && m_view.state() != ViewState::Insert))
        return true;
    if (!postPending())
        return false;
    try {
        if (pos >= 0)
            m_view.moveTo(pos);
    } catch (const std::exception &e) {
        report(e);
        return false;
    }
    emit changed();
    return true;
}

// The edit only applies after the row is current and the view accepts edit().
bool DatabaseTabPage::editCell(int row, const QString &field, const QString &text)
{
    if (m_mode != DatabaseGridMode::Edit || !m_view.isOpen() || !selectRow(row))
        return false;
    if (!m_view.edit())
        return false;
    if (field == QLatin1String("Yst")) {
        double value = 0;
        // The yardstick must parse as a whole number; empty text clears the field and a refused
        // number leaves the stored value.
        switch (readTypedNumber(text, NumberFormat::wholeNumber(9999), value, m_ui)) {
        case TypedNumber::Empty: m_view.clearField(field); break;
        case TypedNumber::Number: m_view.setInteger(field, static_cast<int>(value)); break;
        case TypedNumber::Refused: return false; // the stored value stays
        }
    } else {
        m_view.setText(field, text);
    }
    m_grid->currentRowEdited();
    emit changed();
    return true;
}

// Keys rather than row numbers are kept, so deleteMarked finds records by key. Outside multi mode
// the list is always empty, and rows without a key are skipped.
void DatabaseTabPage::setMarkedRows(const QList<int> &rows)
{
    QStringList keys;
    if (m_mode == DatabaseGridMode::Multi)
        for (int row : rows)
            if (const QString key = m_grid->keyAt(row); !key.isEmpty())
                keys << key;
    if (keys == m_marked)
        return;
    m_marked = keys;
    emit commandsChanged();
}

// Keys no longer found are skipped. Controls are re-enabled on both paths, and marks are cleared
// and the page refreshed even after a failure.
void DatabaseTabPage::deleteMarked()
{
    const QString question = m_db == LongLivedDb::Clubs ? QStringLiteral("Möchten Sie die markierten Clubs löschen ?")
                                                        : QStringLiteral("Möchten Sie die markierten Boote löschen ?");
    if (m_ui.message(MsgKind::Confirmation, question, Buttons::YesNo) != Answer::Yes || !m_view.isOpen())
        return;
    try {
        m_view.disableControls();
        {
            TransactionScope tx{&m_view};
            for (const QString &key : std::as_const(m_marked))
                if (m_view.findKey({key}))
                    m_view.remove();
        }
        m_view.enableControls();
    } catch (const std::exception &e) {
        m_view.enableControls();
        report(e);
    }
    m_marked.clear();
    emit marksCleared();
    databaseChanged();
}

// databaseChanged may switch an empty database to edit mode, so applyMode runs after it.
void DatabaseTabPage::enter()
{
    if (m_db == LongLivedDb::Clubs)
        m_databases.AutoOpenClubs();
    else
        m_databases.AutoOpenBoats();
    if (m_view.isOpen() && m_view.state() == ViewState::Browse)
        m_view.refresh();
    databaseChanged();
    applyMode();
}

bool DatabaseTabPage::leave()
{
    return postPending();
}

} // namespace kelvane
