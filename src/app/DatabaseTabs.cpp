/*
 * Ties the master, clubs and boat-type databases to the frame's named commands, the working
 * window's tabs and the entry fields' lookups. The constructor registers the tab-shown query,
 * enter handlers and leave guards, and wires each command name to a handler. It keeps the
 * commands' allowed states current through the pages' commandsChanged signals and the open state
 * of each database. The destructor closes the databases and wires every name and handler back to
 * empty. readSettings and close move database paths and dialog folders between DialogFolders and
 * the members. MasterGridSource lets the master export read the master grid as the user sees it.
 */
#include "app/DatabaseTabs.h"

#include "app/EntryTabs.h"
#include "app/FormAModel.h"
#include "app/MainFormModel.h"
#include "app/ProgramSettings.h"
#include "app/TOption.h"
#include "data/DefaultDatabases.h"

#include <QDir>

#include <algorithm>

namespace kelvane {

namespace {

/// The master grid of the master-data tab as the export reads it: the columns the grid shows,
/// in the order it shows them.
class MasterGridSource : public MasterExportSource {
public:
    // Holds only a reference, so the page must outlive the source.
    explicit MasterGridSource(StammdatenPage &page) : m_page(page) {}

    QStringList captions() const override
    {
        QStringList captions;
        // Headers come in display order and include visible columns only, matching the cells that
        // row() yields.
        for (int c : shownColumns())
            captions << m_page.masterGrid().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        return captions;
    }
    QList<QStringList> allRows() const override
    {
        QList<QStringList> rows;
        const QVector<int> columns = shownColumns();
        for (int r = 0; r < m_page.masterGrid().rowCount(); ++r)
            rows << row(r, columns);
        return rows;
    }
    QList<QStringList> selectedRows() const override
    {
        // Marked rows are sorted ascending, so the export follows grid order whatever the marking
        // order was: marked 7, 2, 5 are exported as 2, 5, 7.
        QList<int> marked = m_page.markedMaster();
        std::sort(marked.begin(), marked.end());
        QList<QStringList> rows;
        const QVector<int> columns = shownColumns();
        for (int r : std::as_const(marked))
            rows << row(r, columns);
        return rows;
    }

private:
    QVector<int> shownColumns() const
    {
        const GridColumnLayout &layout = m_page.layout(StammGrid::Master);
        QVector<int> columns;
        // order is the display order of the columns; hidden columns are left out.
        for (int c : layout.state().order)
            if (layout.isVisible(c))
                columns << c;
        return columns;
    }
    QStringList row(int r, const QVector<int> &columns) const
    {
        QStringList cells;
        TableGridModel &grid = m_page.masterGrid();
        for (int c : columns)
            cells << grid.data(grid.index(r, c), Qt::DisplayRole).toString();
        return cells;
    }

    StammdatenPage &m_page;
};

} // namespace

// Members are built in their declaration order. m_clubList needs m_newClub, m_boatList needs
// m_newBoat, and m_lookup needs both lists, so each is declared after what it uses. Reordering the
// declarations would pass unbuilt objects.
DatabaseTabs::DatabaseTabs(TDataModule2 &dm, UserInterface &ui, MainFormModel &mainForm, FormAModel &formA,
                           EntryTabs &entryTabs, TOption &option)
    : m_mainForm(mainForm),
      m_formA(formA),
      m_entryTabs(entryTabs),
      m_option(option),
      m_databases(dm, ui),
      m_rules(dm, ui),
      m_transfer(dm, ui, &entryTabs.rules()),
      m_newClub(dm, ui),
      m_newBoat(dm, ui),
      m_clubList(dm, m_newClub),
      m_boatList(dm, m_newBoat),
      m_lookup(dm, ui, m_clubList, m_boatList),
      m_clubsPage(LongLivedDb::Clubs, dm, m_databases, m_rules, ui),
      m_boatsPage(LongLivedDb::Boats, dm, m_databases, m_rules, ui),
      m_stammdaten(dm, m_databases, m_transfer, ui),
      m_export(ui),
      m_masterExport(ui)
{
    // Tells the databases whether their tab is the one shown; any other value answers false.
    m_databases.setTabShownQuery([this](LongLivedDb db) {
        switch (db) {
        case LongLivedDb::Master:
            return m_formA.shownTab() == Tab::Stammdaten;
        case LongLivedDb::Clubs:
            return m_formA.shownTab() == Tab::Clubs;
        case LongLivedDb::Boats:
            return m_formA.shownTab() == Tab::Boote;
        }
        return false;
    });

    m_formA.setEnterHandler(Tab::Stammdaten, [this] { m_stammdaten.enter(); });
    m_formA.setEnterHandler(Tab::Clubs, [this] { m_clubsPage.enter(); });
    m_formA.setEnterHandler(Tab::Boote, [this] { m_boatsPage.enter(); });
    // Only the clubs and boat-type tabs get a leave guard; the master tab has an enter handler
    // alone.
    m_formA.setLeaveGuard(Tab::Clubs, [this] { return m_clubsPage.leave(); });
    m_formA.setLeaveGuard(Tab::Boote, [this] { return m_boatsPage.leave(); });

    wireCommands();
    for (DatabaseTabPage *page : {&m_clubsPage, &m_boatsPage})
        QObject::connect(page, &DatabaseTabPage::commandsChanged, &m_mainForm, [this] { updateCommands(); });
    QObject::connect(&m_stammdaten, &StammdatenPage::commandsChanged, &m_mainForm, [this] { updateCommands(); });
    // Sets the allowed states once at start; afterwards only the signals and the export handler
    // refresh them.
    updateCommands();

    // The entry fields look their clubs and boat types up here; the yardstick option of the
    // program settings decides whether every boat type brings its yardstick.
    m_entryTabs.entries().setLookups(&m_lookup);
    // The option is read now and again each time the options dialog closes; the bool the signal
    // passes is ignored.
    m_entryTabs.entries().setAlwaysYardstick(m_option.alwaysLookUpYardstick());
    QObject::connect(&m_option, &TOption::closed, &m_mainForm,
                     [this](bool) { m_entryTabs.entries().setAlwaysYardstick(m_option.alwaysLookUpYardstick()); });
}

DatabaseTabs::~DatabaseTabs()
{
    // Also without a regular quit the files lose their index, so each can be copied alone.
    try {
        // Any std::exception from closing is swallowed so that it never leaves the destructor.
        m_databases.CloseAll();
    } catch (const std::exception &) {
    }
    m_entryTabs.entries().setLookups(nullptr);
    // Every name is wired back to an empty handler so the frame no longer calls into this
    // destroyed object.
    for (DatabaseTabPage *page : {&m_clubsPage, &m_boatsPage})
        for (const QString &name : page->commandNames())
            m_mainForm.wire(name, {});
    for (const QString &name : StammdatenPage::commandNames())
        m_mainForm.wire(name, {});
    m_mainForm.wire(QStringLiteral("ActClExport"), {});
    m_mainForm.wire(QStringLiteral("ActStaExport"), {});
    m_mainForm.wire(QStringLiteral("ActBoExport"), {});
    m_formA.setEnterHandler(Tab::Stammdaten, {});
    m_formA.setEnterHandler(Tab::Clubs, {});
    m_formA.setEnterHandler(Tab::Boote, {});
    m_formA.setLeaveGuard(Tab::Clubs, {});
    m_formA.setLeaveGuard(Tab::Boote, {});
}

void DatabaseTabs::wireCommands()
{
    LongLivedDatabases &d = m_databases;
    // d refers to the member m_databases, so these lambdas stay valid exactly as long as this
    // object.
    const std::pair<const char *, std::function<void()>> commands[] = {
        {"ActStaNew", [&d] { d.NewMaster(); }},
        {"ActStaOpen", [&d] { d.OpenMaster(); }},
        {"ActStaSaveAs", [&d] { d.SaveMasterAs(); }},
        {"ActStaDateiDelete", [&d] { d.DeleteMasterFile(); }},
        {"ActSeToStamm", [this] { m_stammdaten.copyEntriesToMaster(); }},
        {"ActStammToSe", [this] { m_stammdaten.copyMasterToEntries(); }},
        {"ActStaEdit", [this] { m_stammdaten.setMode(StammMode::Edit); }},
        {"ActStaMultiSelect", [this] { m_stammdaten.setMode(StammMode::Multi); }},
        {"ActMultStDelete", [this] { m_stammdaten.deleteMarked(); }},
        {"ActStaAddCol", [this] { m_stammdaten.layout(StammGrid::Master).showChooser(); }},
        {"ActStaColSave", [this] { m_stammdaten.saveStandard(StammGrid::Master); }},
        {"ActStaColRestore", [this] { m_stammdaten.restoreStandard(StammGrid::Master); }},
        {"ActStaSeAddCol", [this] { m_stammdaten.layout(StammGrid::Entries).showChooser(); }},
        {"ActStaSeColSave", [this] { m_stammdaten.saveStandard(StammGrid::Entries); }},
        {"ActStaSeColRestore", [this] { m_stammdaten.restoreStandard(StammGrid::Entries); }},
        {"ActClNew", [&d] { d.NewClubs(); }},
        {"ActClOpen", [&d] { d.OpenClubs(); }},
        {"ActClSaveAs", [&d] { d.SaveClubsAs(); }},
        {"ActClEdit", [this] { m_clubsPage.setMode(DatabaseGridMode::Edit); }},
        {"ActClMultiSelect", [this] { m_clubsPage.setMode(DatabaseGridMode::Multi); }},
        {"ActClMultDelete", [this] { m_clubsPage.deleteMarked(); }},
        {"ActBoNew", [&d] { d.NewBoats(); }},
        {"ActBoOpen", [&d] { d.OpenBoats(); }},
        {"ActBoSaveAs", [&d] { d.SaveBoatsAs(); }},
        {"ActBoEdit", [this] { m_boatsPage.setMode(DatabaseGridMode::Edit); }},
        {"ActBoMultiSelect", [this] { m_boatsPage.setMode(DatabaseGridMode::Multi); }},
        {"ActBoMultDelete", [this] { m_boatsPage.deleteMarked(); }},
        {"ActStaExport", [this] {
             // A fresh source is made for each run, so the export reads the grid's current columns
             // and marks.
             const MasterGridSource source(m_stammdaten);
             m_masterExport.run(source);
             // Exporting can change what the commands allow, so their states are refreshed
             // afterwards.
             updateCommands();
         }},
        {"ActClExport", [this] { m_export.run(LongLivedDb::Clubs, m_databases.clubsPath(), m_clubsPage.grid()); }},
        {"ActBoExport", [this] { m_export.run(LongLivedDb::Boats, m_databases.boatsPath(), m_boatsPage.grid()); }},
    };
    for (const auto &[name, handler] : commands)
        m_mainForm.wire(QString::fromLatin1(name), handler);
}

void DatabaseTabs::updateCommands()
{
    for (DatabaseTabPage *page : {&m_clubsPage, &m_boatsPage})
        for (const QString &name : page->commandNames())
            m_mainForm.setAllowed(name, page->commandAllowed(name));
    for (const QString &name : StammdatenPage::commandNames())
        m_mainForm.setAllowed(name, m_stammdaten.commandAllowed(name));
    // Each export is allowed only while its database is open.
    m_mainForm.setAllowed(QStringLiteral("ActStaExport"), m_databases.isOpen(LongLivedDb::Master));
    m_mainForm.setAllowed(QStringLiteral("ActClExport"), m_databases.isOpen(LongLivedDb::Clubs));
    m_mainForm.setAllowed(QStringLiteral("ActBoExport"), m_databases.isOpen(LongLivedDb::Boats));
}

void DatabaseTabs::readSettings(const DialogFolders &folders, const QString &iniFolder, const QString &programFolder)
{
    m_databases.setIniFolder(iniFolder);
    // An empty stored path falls back to the default file name in the ini folder: an empty
    // clubsDatabase gives iniFolder joined with DefaultClubsFile.
    auto orDefault = [&](const QString &path, const char *file) {
        return path.isEmpty() ? QDir(iniFolder).filePath(QString::fromLatin1(file)) : path;
    };
    m_databases.setClubsPath(orDefault(folders.clubsDatabase, LongLivedDatabases::DefaultClubsFile));
    m_databases.setBoatsPath(orDefault(folders.boatsDatabase, LongLivedDatabases::DefaultBoatsFile));
    m_databases.masterOpenDir = folders.masterOpen;
    m_databases.masterSaveDir = folders.masterSaveAs;
    m_databases.masterDeleteDir = folders.masterDelete;
    m_masterExport.dialogDir = folders.masterExport;
    // Runs after the paths are set, so the defaults are checked at the paths actually used.
    DefaultDatabases::ensureDefaults(iniFolder, programFolder, m_databases.clubsPath(), m_databases.boatsPath());
}

void DatabaseTabs::close(DialogFolders &folders)
{
    // Closes before the paths are read back, so folders receives the state left after closing.
    m_databases.CloseAll();
    folders.clubsDatabase = m_databases.clubsPath();
    folders.boatsDatabase = m_databases.boatsPath();
    folders.masterOpen = m_databases.masterOpenDir;
    folders.masterSaveAs = m_databases.masterSaveDir;
    folders.masterDelete = m_databases.masterDeleteDir;
    folders.masterExport = m_masterExport.dialogDir;
}

void DatabaseTabs::openLongLivedDatabases()
{
    m_databases.AutoOpenClubsAndBoats();
}

} // namespace kelvane
