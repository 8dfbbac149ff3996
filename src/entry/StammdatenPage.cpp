/*
 * Backs the master-data tab: one grid over the file group's entries (SeSta) and one over the
 * master file (Stamm). Each grid has a column layout that can be chosen, sorted, saved and
 * restored. Marked rows are kept as grid rows and turned into view positions only when sailors are
 * copied between the two files. The mode decides whether the master grid is edited in place
 * through editCell or used for multi-selection, and only multi mode keeps master marks. Commands
 * are enabled through commandAllowed, and commandsChanged is emitted whenever marks, mode or the
 * open files change.
 */
#include "entry/StammdatenPage.h"

#include "common/ErrorReport.h"
#include "common/UserInterface.h"
#include "data/MasterTransfer.h"
#include "data/TDataModule2.h"
#include "entry/DatabaseTabPage.h"
#include "entry/NumberField.h"
#include "settings/IniFile.h"

namespace kelvane {

namespace {

const QString StmName = QStringLiteral("StmName");
const QString StmVName = QStringLiteral("StmVName");
const QString SailNumber = QStringLiteral("SNr");
const QString EntryKey = QStringLiteral("SSNr");
const QString MasterKey = QStringLiteral("IndName");

// One column on offer: the chooser's item text, the table field, the header caption and whether
// the entries grid offers it.
struct ColumnRow {
    const char *item;
    const char *field;
    const char *caption; ///< nullptr: the field's name
    bool inEntriesGrid;
};

// The chooser's items in the order the person knows them; both grids share it.
const ColumnRow ColumnTable[] = {
    {"Land", "Nat", "Land", true},
    {"Segel-Nr.", "SNr", "Segel-Nr", true},
    {"Name der Yacht", "YachtName", "Name der Yacht", true},
    {"Stm Geburtsjahr", "StmJG", "1. JG", true},
    {"Stm Geburtsdatum", "StmJGL", "1. Geb-D", true},
    {"Stm Club", "StmClub", "1. Club", true},
    {"Stm DSV-Nr.", "StmDSV", "1. DSV", true},
    {"Stm Strasse", "StmStrasse", "St´mann-Strasse", true},
    {"Stm PLZ/Ort", "StmPLZOrt", "PLZ Ort", true},
    {"Stm Telefon", "StmTel", "Telefon", true},
    {"Stm eMail", "StmEMail", "E-Mail", true},
    {"Stm Sonstiges", "Sonstiges", nullptr, true},
    {"Bootstyp", "Boot", "Bootstyp", true},
    {"Yardstick", "Ystck", "Yst", true},
    {"Yardstick-Korrektur", "YstckK", "YK", true},
    {"Grund für Yardstick-Korrektur", "YKGrund", "YK-Grund", true},
    {"ILC für ORC-Club-Wertung", "ILC", nullptr, true},
    {"GPH für ORC-Club-Wertung", "GPH", nullptr, true},
    {"Regatta-Veranstaltung", "RegName", "Regatta-Veranstaltung", false},
    {"Regatta-Datum", "RegDatum", "Regatta-Datum", false},
    {"Wertungsklasse", "KlName", "Wertungsklasse", false},
    {"2. Crew Name", "VschName", "2. Crew Name", true},
    {"2. Crew Vorname", "VschVName", "2. Vorname", true},
    {"2. Crew Geburtsjahr", "VschJG", "2. JG", true},
    {"2. Crew Geburtsdatum", "VschJGL", "2. Geb-D", true},
    {"2. Crew Club", "VschClub", "2. Club", true},
    {"2. Crew DSV-Nr.", "VschDSV", "2. DSV", true},
    {"3. Crew Name", "Vsch2Name", "3. Crew Name", true},
    {"3. Crew Vorname", "Vsch2VName", "3. Vorname", true},
    {"3. Crew Geburtsjahr", "Vsch2JG", "3. JG", true},
    {"3. Crew Geburtsdatum", "Vsch2JGL", "3. Geb-D", true},
    {"3. Crew Club", "Vsch2Club", "3. Club", true},
    {"3. Crew DSV-Nr.", "Vsch2DSV", "3. DSV", true},
};

QVector<GridColumnLayout::Column> gridColumns(StammGrid which)
{
    // Both grids start with the helmsman's two name fields; the entries grid then adds PKl with
    // the caption "Kl".
    QVector<GridColumnLayout::Column> columns{{StmName, QStringLiteral("St´mann-Name"), {}},
                                              {StmVName, QStringLiteral("Vorname"), {}}};
    if (which == StammGrid::Entries)
        columns.append({QStringLiteral("PKl"), QStringLiteral("Kl"), {}});
    // The table's 33 rows follow in order. The entries grid skips the three regatta rows, so it
    // has 33 columns and the master grid 35.
    for (const ColumnRow &row : ColumnTable) {
        if (which == StammGrid::Entries && !row.inEntriesGrid)
            continue;
        const QString field = QString::fromLatin1(row.field);
        // A null caption shows the field's name, as "ILC" and "GPH" do.
        columns.append({field, row.caption ? QString::fromUtf8(row.caption) : field, QString::fromUtf8(row.item)});
    }
    return columns;
}

QVector<TableGridModel::Column> modelColumns(const GridColumnLayout &layout)
{
    QVector<TableGridModel::Column> columns;
    // The model takes the layout's columns in the layout's order.
    for (const GridColumnLayout::Column &c : layout.columns())
        columns.append({c.field, c.caption});
    return columns;
}

// What a new installation shows: the boat and the helmsman's club data, and in the master grid
// where a sailor last sailed.
const QStringList DefaultVisible{QStringLiteral("Nat"),      QStringLiteral("SNr"),       QStringLiteral("YachtName"),
                                 QStringLiteral("StmJG"),    QStringLiteral("StmClub"),   QStringLiteral("StmDSV"),
                                 QStringLiteral("Boot"),     QStringLiteral("Ystck"),     QStringLiteral("VschName"),
                                 QStringLiteral("VschVName"), QStringLiteral("RegName"), QStringLiteral("RegDatum"),
                                 QStringLiteral("KlName")};

/// The master grid: the names make up the record's key and are never typed over.
class MasterGridModel : public DatabaseGridModel {
public:
    using DatabaseGridModel::DatabaseGridModel;
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = DatabaseGridModel::flags(index);
        // The column is looked up only for a valid index. The two name fields stay read-only in
        // every mode.
        if (index.isValid()) {
            const QString &field = columns().at(index.column()).field;
            if (field == StmName || field == StmVName)
                f &= ~Qt::ItemIsEditable;
        }
        return f;
    }
};

} // namespace

StammdatenPage::StammdatenPage(TDataModule2 &dm, LongLivedDatabases &databases, MasterTransfer &transfer, UserInterface &ui,
                               QObject *parent)
    : QObject(parent), m_dm(dm), m_databases(databases), m_transfer(transfer), m_ui(ui)
{
    m_entriesLayout = std::make_unique<GridColumnLayout>(QStringLiteral("tvGridSegler"), QStringLiteral("StaSeTemp"),
                                                         gridColumns(StammGrid::Entries), DefaultVisible, EntryKey, true);
    m_masterLayout = std::make_unique<GridColumnLayout>(QStringLiteral("tvGridStamm"), QStringLiteral("StammTemp"),
                                                        gridColumns(StammGrid::Master), DefaultVisible, EntryKey, false);
    // The entries grid is keyed by the entry key and the master grid by IndName. The master grid's
    // edits go through editCell, which checks the mode itself.
    m_entriesGrid = std::make_unique<TableGridModel>(dm.SeSta, EntryKey);
    m_entriesGrid->setColumns(modelColumns(*m_entriesLayout));
    m_masterGrid = std::make_unique<MasterGridModel>(dm.Stamm, MasterKey);
    m_masterGrid->setColumns(modelColumns(*m_masterLayout));
    m_masterGrid->setCellEditor([this](int row, const QString &field, const QString &text) { return editCell(row, field, text); });
    // Each grid's sort is applied now and again whenever its layout changes.
    for (StammGrid which : {StammGrid::Entries, StammGrid::Master}) {
        layout(which).setChooserTexts(chooserTitle(which), chooserHint(which));
        applySort(which);
        connect(&layout(which), &GridColumnLayout::changed, this, [this, which] { applySort(which); });
    }
    connect(&m_databases, &LongLivedDatabases::changed, this, [this](LongLivedDb db) {
        // Only a change of the master database matters. Its marks are dropped, since they are rows
        // of the grid as it stood.
        if (db != LongLivedDb::Master)
            return;
        m_markedMaster.clear();
        emit marksCleared();
        emit changed();
        emit commandsChanged();
    });
    // The entries come and go with the file group.
    m_seStaWatcher = m_dm.SeSta.addWatcher([this] { emit commandsChanged(); });
    // The master grid is editable only in edit mode, starting from the mode the page has now.
    m_masterGrid->setEditable(m_mode == StammMode::Edit);
}

StammdatenPage::~StammdatenPage()
{
    // The watcher is removed so that SeSta no longer calls into a destroyed page.
    m_dm.SeSta.removeWatcher(m_seStaWatcher);
}

TableGridModel &StammdatenPage::masterGrid()
{
    return *m_masterGrid;
}

QString StammdatenPage::entriesHint()
{
    return QStringLiteral("Alle Segler der geöffneten Dateigruppe werden angezeigt. Am Spaltenkopf können Spalten sortiert, "
                          "verbreitert, verschoben und entfernt werden.");
}

QString StammdatenPage::masterHint()
{
    return QStringLiteral("Alle Segler der geöffneten Stammdatei werden angezeigt. Am Spaltenkopf können Spalten sortiert, "
                          "verbreitert, verschoben und entfernt werden.");
}

QString StammdatenPage::modeCaption(StammMode mode)
{
    return mode == StammMode::Edit ? QStringLiteral("Stammdaten editieren") : QStringLiteral("Suchen und Multi-Auswahl");
}

QString StammdatenPage::modeHint(StammMode mode)
{
    return mode == StammMode::Edit
               ? QStringLiteral("Editieren der Segler-Stammdaten|Segler-Stammdaten können im Datengitter geändert werden.")
               : QStringLiteral("Suchen und Multi-Auswahl|Mit Mausklick und Shift- oder Strg-Taste können mehrere Segler "
                                "markiert werden. Zum Suchen, den Suchbegriff in einer Spalte eingeben.");
}

QString StammdatenPage::chooserTitle(StammGrid which)
{
    return which == StammGrid::Master ? QStringLiteral("Stamm-Datenbank...") : QStringLiteral("Aktuelle Segler-Datei");
}

QString StammdatenPage::chooserHint(StammGrid which)
{
    return which == StammGrid::Master
               ? QStringLiteral("Spalten anklicken, die im Datengitter \"Segler-Stammdatenbank\" angezeigt werden sollen.")
               : QStringLiteral("Spalten anklicken, die im Datengitter \"Aktuelle Segler-Datei\" angezeigt werden sollen.");
}

const QStringList &StammdatenPage::commandNames()
{
    static const QStringList names{
        QStringLiteral("ActStaNew"),       QStringLiteral("ActStaOpen"),        QStringLiteral("ActStaSaveAs"),
        QStringLiteral("ActStaDateiDelete"), QStringLiteral("ActSeToStamm"),    QStringLiteral("ActStammToSe"),
        QStringLiteral("ActStaEdit"),      QStringLiteral("ActStaMultiSelect"), QStringLiteral("ActMultStDelete"),
        QStringLiteral("ActStaAddCol"),    QStringLiteral("ActStaColSave"),     QStringLiteral("ActStaColRestore"),
        QStringLiteral("ActStaSeAddCol"),  QStringLiteral("ActStaSeColSave"),   QStringLiteral("ActStaSeColRestore")};
    return names;
}

bool StammdatenPage::commandAllowed(const QString &name) const
{
    const bool masterOpen = m_dm.Stamm.isOpen();
    // Copying to the master needs both files open and marked entries. Copying from the master also
    // needs a mode other than edit, deleting needs multi mode, and the remaining known commands
    // are always allowed. An unknown name gets false.
    if (name == QLatin1String("ActStaSaveAs"))
        return masterOpen;
    if (name == QLatin1String("ActSeToStamm"))
        return masterOpen && m_dm.SeSta.isOpen() && !m_markedEntries.isEmpty();
    if (name == QLatin1String("ActStammToSe"))
        return masterOpen && m_dm.SeSta.isOpen() && !m_markedMaster.isEmpty() && m_mode != StammMode::Edit;
    if (name == QLatin1String("ActMultStDelete"))
        return masterOpen && !m_markedMaster.isEmpty() && m_mode == StammMode::Multi;
    return commandNames().contains(name);
}

void StammdatenPage::setMarkedEntries(const QList<int> &rows)
{
    // An unchanged marking emits nothing.
    if (rows == m_markedEntries)
        return;
    m_markedEntries = rows;
    emit commandsChanged();
}

void StammdatenPage::setMarkedMaster(const QList<int> &rows)
{
    // In edit mode the grid's current row is no marking.
    const QList<int> marked = m_mode == StammMode::Multi ? rows : QList<int>{};
    if (marked == m_markedMaster)
        return;
    m_markedMaster = marked;
    emit commandsChanged();
}

void StammdatenPage::clearMarks()
{
    m_markedEntries.clear();
    m_markedMaster.clear();
    emit marksCleared();
    emit commandsChanged();
}

void StammdatenPage::report(const std::exception &e)
{
    // A numbered error, when one is pending, is shown instead of the exception's text.
    if (!showNumberedError(m_ui))
        m_ui.message(MsgKind::Error, QString::fromLocal8Bit(e.what()), Buttons::Ok);
}

void StammdatenPage::setMode(StammMode mode)
{
    TableView &stamm = m_dm.Stamm;
    try {
        // A pending edit is posted before the switch. Multi mode rereads a browsing view so that
        // it shows what was stored.
        if (stamm.isOpen())
            stamm.postIfEditing();
        if (mode == StammMode::Multi && stamm.isOpen() && stamm.state() == ViewState::Browse)
            stamm.refresh();
    } catch (const std::exception &e) {
        report(e);
    }
    // Even when posting failed and was reported, the mode changes and the master marks are
    // dropped.
    m_mode = mode;
    m_masterGrid->setEditable(mode == StammMode::Edit);
    m_markedMaster.clear();
    emit marksCleared();
    emit modeChanged();
    emit changed();
    emit commandsChanged();
}

bool StammdatenPage::editCell(int row, const QString &field, const QString &text)
{
    TableView &stamm = m_dm.Stamm;
    // The name fields and IndName are never written here, and outside edit mode every edit is
    // refused.
    if (m_mode != StammMode::Edit || !stamm.isOpen() || field == StmName || field == StmVName || field == MasterKey)
        return false;
    // The grid row is mapped to a position in the view. A row with no position is refused.
    const int pos = m_masterGrid->viewPosition(row);
    if (pos < 0)
        return false;
    try {
        // Any other pending edit is posted before the cursor moves to this record.
        stamm.postIfEditing();
        stamm.moveTo(pos);
        if (!stamm.edit())
            return false;
        if (field == QLatin1String("ILC") || field == QLatin1String("GPH")) {
            // ILC is read as a factor and GPH as a length. An empty text clears the field, and a
            // refused number cancels the edit so that the stored value stays.
            const NumberFormat format = NumberFormat::decimal(
                field == QLatin1String("ILC") ? ValueChecks::DecimalKind::Factor : ValueChecks::DecimalKind::LengthMax, 0);
            double value = 0;
            switch (readTypedNumber(text, format, value, m_ui)) {
            case TypedNumber::Empty: stamm.clearField(field); break;
            case TypedNumber::Number: stamm.setReal(field, value); break;
            case TypedNumber::Refused: // the stored value stays
                stamm.cancel();
                return false;
            }
        } else {
            stamm.setText(field, text);
        }
        // A failed post cancels and reloads the grid so that it shows the stored value again.
        if (!stamm.post()) {
            stamm.cancel();
            m_masterGrid->reload();
            return false;
        }
    } catch (const std::exception &e) {
        // The edit is cancelled only when the exception left the view editing.
        if (stamm.state() != ViewState::Browse)
            stamm.cancel();
        report(e);
        return false;
    }
    emit changed();
    return true;
}

void StammdatenPage::deleteMarked()
{
    TableView &stamm = m_dm.Stamm;
    // Nothing is deleted when the answer is not Yes or the master is closed; the marks then stay.
    if (m_ui.message(MsgKind::Confirmation, QStringLiteral("Möchten Sie die markierten Datensätze löschen ?"), Buttons::YesNo)
            != Answer::Yes
        || !stamm.isOpen())
        return;
    // The keys are collected before anything is removed, since removing records would shift the
    // grid rows the marks refer to. Rows without a key are skipped.
    QStringList keys;
    for (int row : std::as_const(m_markedMaster))
        if (const QString key = m_masterGrid->keyAt(row); !key.isEmpty())
            keys << key;
    if (!keys.isEmpty()) {
        try {
            stamm.postIfEditing();
            stamm.disableControls();
            {
                // The removals run in one transaction, and records that can no longer be located
                // are passed over.
                TransactionScope tx{&stamm};
                for (const QString &key : std::as_const(keys))
                    if (stamm.locate(MasterKey, key))
                        stamm.remove();
            }
            stamm.enableControls();
        } catch (const std::exception &e) {
            // The controls are enabled again on the failing path as well.
            stamm.enableControls();
            report(e);
        }
        m_masterGrid->reload();
    }
    // The marks are cleared even when none of them had a key.
    m_markedMaster.clear();
    emit marksCleared();
    emit changed();
    emit commandsChanged();
}

void StammdatenPage::applySort(StammGrid which)
{
    const GridColumnLayout::State &s = layout(which).state();
    TableView &view = which == StammGrid::Master ? m_dm.Stamm : m_dm.SeSta;
    try {
        // The index is set only when the sort field differs or a named index is active, and a
        // pending edit is posted first. The direction is not part of the index: the grid is
        // reversed instead.
        if (view.indexFieldNames() != s.sortField || !view.indexName().isEmpty()) {
            if (view.isOpen())
                view.postIfEditing();
            view.setIndexFieldNames(s.sortField);
        }
    } catch (const std::exception &e) {
        report(e);
    }
    grid(which).setReversed(s.descending);
}

void StammdatenPage::headerClicked(StammGrid which, int column)
{
    GridColumnLayout &l = layout(which);
    if (column < 0 || column >= l.columns().size())
        return;
    // The sail number is text; only the entry key, where it stands right-aligned, sorts it as
    // a number would.
    QString field = l.columns().at(column).field;
    // Example: a click on SNr sorts by SSNr.
    if (field == SailNumber)
        field = EntryKey;
    const GridColumnLayout::State &s = l.state();
    // A second click on the field sorted ascending makes it descending. Every other click sorts
    // ascending, so clicking SNr three times gives ascending, descending, ascending.
    l.setSort(field, s.sortField == field && !s.descending);
}

void StammdatenPage::restoreLayouts()
{
    const IniFile file = IniFile::load(m_layoutFile ? m_layoutFile() : QString());
    // Each layout reads the section under its own name.
    for (StammGrid which : {StammGrid::Entries, StammGrid::Master})
        layout(which).read(file, layout(which).name());
}

bool StammdatenPage::saveLayouts()
{
    // Without a layout file provider nothing is saved and the result is false; otherwise it is the
    // result of saveIfModified.
    if (!m_layoutFile)
        return false;
    IniFile file = IniFile::load(m_layoutFile());
    for (StammGrid which : {StammGrid::Entries, StammGrid::Master})
        layout(which).write(file, layout(which).name());
    return file.saveIfModified();
}

bool StammdatenPage::saveStandard(StammGrid which)
{
    if (!m_layoutFile)
        return false;
    IniFile file = IniFile::load(m_layoutFile());
    // The standard layout is kept in a section of its own, apart from the one that saveLayouts
    // writes.
    layout(which).write(file, layout(which).standardName());
    return file.saveIfModified();
}

void StammdatenPage::restoreStandard(StammGrid which)
{
    const IniFile file = IniFile::load(m_layoutFile ? m_layoutFile() : QString());
    // This reads only the given grid's standard section; the other grid keeps its layout.
    layout(which).read(file, layout(which).standardName());
}

void StammdatenPage::copyEntriesToMaster()
{
    // Marked rows without a view position are dropped before the transfer.
    QList<int> positions;
    for (int row : std::as_const(m_markedEntries))
        if (const int pos = m_entriesGrid->viewPosition(row); pos >= 0)
            positions << pos;
    m_transfer.CopyEntriesToMaster(positions);
    m_masterGrid->reload();
    // Only the target grid is reloaded, and the marks of both grids are cleared.
    clearMarks();
    emit changed();
}

void StammdatenPage::copyMasterToEntries()
{
    QList<int> positions;
    for (int row : std::as_const(m_markedMaster))
        if (const int pos = m_masterGrid->viewPosition(row); pos >= 0)
            positions << pos;
    // The same path in the other direction: master rows become view positions and the entries grid
    // is reloaded.
    m_transfer.CopyMasterToEntries(positions);
    m_entriesGrid->reload();
    clearMarks();
    emit changed();
}

void StammdatenPage::enter()
{
    // Views being edited are not refreshed.
    for (TableView *v : {&m_dm.Stamm, &m_dm.SeSta})
        if (v->isOpen() && v->state() == ViewState::Browse)
            v->refresh();
    m_entriesGrid->reload();
    m_masterGrid->reload();
    // Setting the current mode again posts any pending edit, reapplies editability and drops the
    // master marks.
    setMode(m_mode);
}

} // namespace kelvane
