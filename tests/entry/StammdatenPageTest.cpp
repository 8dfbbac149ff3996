/*
 * Tests the master-data page against a real file group and a real master database, both created in
 * a temporary folder. SetUp opens a new regatta with one posted record and a new master file whose
 * name comes from the scripted UI. The tests then drive the page through search and edit modes,
 * marking and deleting, header sorting, the column choosers and saving layouts to a file. Helpers
 * write records straight into the data module's tables. Results are read back either from the grid
 * models or from a separate TableView opened on the file. Several tests end by checking that the
 * scripted UI recorded no messages.
 */
#include "data/ClubBoatRules.h"
#include "data/FileGroup.h"
#include "data/LongLivedDatabases.h"
#include "data/MasterTransfer.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "entry/StammdatenPage.h"
#include "settings/IniFile.h"
#include "support/Printers.h"
#include "support/ScriptedUserInterface.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// The exact wording the delete command must ask with; the deletion test compares it with
// ui.texts(), so any change to the page's text fails there.
const QString DeleteQuestion = QStringLiteral("Möchten Sie die markierten Datensätze löschen ?");

/// An open regatta and an open master database under the master-data tab.
class StammdatenPageTest : public ::testing::Test {
protected:
    // The order matters: the data folder is set before NewFileGroup, the regatta record is posted
    // before the master opens, and fileNext is queued before NewMaster so that the master is
    // created as Stamm.db in the temporary folder.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        group.setDataFolder(tmp.path());
        group.NewFileGroup();
        ASSERT_TRUE(group.isOpen());
        ASSERT_TRUE(dm.Regatta.insert());
        ASSERT_TRUE(dm.Regatta.post());
        // Points the ini folder at the temporary directory as well, so the test writes no settings
        // outside it.
        dbs.setIniFolder(tmp.path());
        ui.fileNext(path("Stamm.db"));
        dbs.NewMaster();
        ASSERT_TRUE(dm.Stamm.isOpen());
        // The layout file is given as a callback returning a path in the temporary folder; the
        // page built again in the layout test uses the same path.
        page.setLayoutFile([this] { return path("GridView.ini"); });
        // Marks the group as saved, so the records written during setup leave it unchanged.
        group.MarkSaved();
    }
    void TearDown() override
    {
        // Closes the long-lived databases before the file group, the reverse of the order SetUp
        // opened them in.
        dbs.CloseAll();
        group.MarkSaved();
        group.CloseFileGroup();
    }

    QString path(const char *name) const { return QDir(tmp.path()).filePath(QString::fromUtf8(name)); }

    // IndName is the surname plus "Anna", the key that rowOfKey and keyAt match later (for example
    // "SchulzAnna"). SSNr is the sail number padded on the left to ten characters, so "7" becomes
    // nine spaces then "7", the form that the sail-number header sorts by.
    void addMaster(const QString &name, const QString &sailNr, const QString &yacht = {})
    {
        TableView &m = dm.Stamm;
        ASSERT_TRUE(m.insert());
        m.setText("IndName", name + "Anna");
        m.setText("StmName", name);
        m.setText("StmVName", "Anna");
        m.setText("SNr", sailNr);
        m.setText("SSNr", sailNr.rightJustified(10, u' '));
        m.setText("YachtName", yacht);
        ASSERT_TRUE(m.post());
    }

    // Writes only a sail number and a name to the entries table, which is all the entries grid
    // needs in these tests.
    void addEntry(const QString &name, const QString &sailNr)
    {
        TableView &s = dm.Segler;
        ASSERT_TRUE(s.insert());
        s.setText("SNr", sailNr);
        s.setText("StmName", name);
        ASSERT_TRUE(s.post());
    }

    /// A column of a grid as it shows, top to bottom.
    QStringList shown(StammGrid which, const char *field)
    {
        // Reads through the grid model, so the values come out in the grid's current sort order,
        // not the table's.
        TableGridModel &g = page.grid(which);
        const int c = g.columnOf(QLatin1String(field));
        QStringList values;
        for (int r = 0; r < g.rowCount(); ++r)
            values << g.data(g.index(r, c)).toString();
        return values;
    }

    /// The names in a master file, read past the page.
    QStringList masterNames(const QString &file)
    {
        QStringList names;
        // A separate view on the file sees only what was posted to disk. Sorting the names keeps
        // the comparison independent of table order.
        TableView check("Check");
        check.setFilePath(file);
        check.open();
        for (check.first(); !check.eof(); check.next())
            names << check.text("StmName");
        check.close();
        names.sort();
        return names;
    }

    // Asks the page whether a named command may run now; the tests compare this before and after
    // marking, mode changes and closing.
    bool allowed(const char *name) { return page.commandAllowed(QLatin1String(name)); }

    // Members are built in declaration order: the temporary dir and UI first, the page last,
    // because each member takes references to the ones above it.
    QTemporaryDir tmp;
    ScriptedUserInterface ui;
    TDataModule2 dm;
    FileGroup group{dm, ui};
    RecordRules rules{dm, group, ui};
    LongLivedDatabases dbs{dm, ui};
    ClubBoatRules clubBoatRules{dm, ui};
    MasterTransfer transfer{dm, ui, &rules};
    StammdatenPage page{dm, dbs, transfer, ui};
};

TEST_F(StammdatenPageTest, SearchModeMarksRowsAndEditModeEditsCellsButNeverTheNames)
{
    addMaster("Meier", "12");
    addMaster("Schulz", "7");
    addEntry("Abel", "1");
    page.enter();
    TableGridModel &grid = page.masterGrid();
    // Columns are looked up by field name, so the checks still hold if the layout changes the
    // column order.
    const int yacht = grid.columnOf("YachtName"), name = grid.columnOf("StmName"), first = grid.columnOf("StmVName");

    // At start: search and several marks, nothing editable.
    EXPECT_EQ(page.mode(), StammMode::Multi);
    EXPECT_TRUE(page.incrementalSearch());
    EXPECT_TRUE(page.gridDeleteAllowed());
    // In search mode no cell is editable, either through the model flags or through editCell.
    EXPECT_FALSE(grid.flags(grid.index(0, yacht)) & Qt::ItemIsEditable);
    EXPECT_FALSE(page.editCell(0, "YachtName", "Mira"));
    page.setMarkedMaster({0, 1});
    EXPECT_TRUE(allowed("ActMultStDelete"));
    EXPECT_TRUE(allowed("ActStammToSe"));

    int commands = 0;
    QObject::connect(&page, &StammdatenPage::commandsChanged, [&commands] { ++commands; });
    // Switching to edit mode clears the marks and fires commandsChanged at least once, so command
    // states can be refreshed.
    page.setMode(StammMode::Edit);
    EXPECT_GE(commands, 1);
    EXPECT_TRUE(page.markedMaster().isEmpty());
    EXPECT_FALSE(allowed("ActMultStDelete"));
    EXPECT_FALSE(allowed("ActStammToSe"));
    EXPECT_FALSE(page.incrementalSearch());
    EXPECT_FALSE(page.gridDeleteAllowed());
    // The focused row of edit mode is no marking.
    page.setMarkedMaster({1});
    // In edit mode, setting a marked row still does not enable copying to the entries.
    EXPECT_FALSE(allowed("ActStammToSe"));

    EXPECT_TRUE(grid.flags(grid.index(0, yacht)) & Qt::ItemIsEditable);
    // The two name columns stay read-only in edit mode, and setData on them is refused as well.
    EXPECT_FALSE(grid.flags(grid.index(0, name)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.flags(grid.index(0, first)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.setData(grid.index(0, name), "Huber"));
    // The row is found by its key because the grid's row order is not fixed.
    const int row = grid.rowOfKey("SchulzAnna");
    EXPECT_TRUE(grid.setData(grid.index(row, yacht), "Mira"));
    // A new sail number gets its sortable key from the master rules.
    EXPECT_TRUE(page.editCell(row, "SNr", "8"));
    // The edit was posted: the table is back in Browse, and a second view on the file shows the
    // new yacht and the padded key.
    EXPECT_EQ(dm.Stamm.state(), ViewState::Browse);
    TableView check("Check");
    check.setFilePath(dm.Stamm.filePath());
    check.open();
    ASSERT_TRUE(check.locate("IndName", "SchulzAnna"));
    EXPECT_EQ(check.text("YachtName"), "Mira");
    // "8" padded on the left to ten characters: nine spaces, then 8.
    EXPECT_EQ(check.text("SSNr"), "         8");
    check.close();
    // Editing changed no names and added no records.
    EXPECT_EQ(masterNames(path("Stamm.db")), (QStringList{"Meier", "Schulz"}));

    // Back in search mode the file is read again: what another view posted shows.
    TableView other("Other");
    // A second view posts a record the page has not loaded; going back to search mode must reread
    // the file and show it.
    other.setFilePath(dm.Stamm.filePath());
    other.open();
    ASSERT_TRUE(other.insert());
    other.setText("IndName", "ZanderAnna");
    other.setText("StmName", "Zander");
    ASSERT_TRUE(other.post());
    other.close();
    page.setMode(StammMode::Multi);
    // Three rows: Meier, Schulz and Zander from the other view.
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(StammdatenPageTest, DeletingMarkedRowsAsksFirstAndDeletesOnlyWhatIsMarked)
{
    // Each case gives its marked rows, the answer to the question, whether the master is closed
    // first, and the names that must remain in the file.
    struct Case {
        const char *what;
        QList<int> marked;
        Answer answer;
        bool closeMaster;
        QStringList left;
    };
    const QStringList all{"Abel", "Busch", "Claus"};
    // Every case expects the question to be asked, even with nothing marked or with the master
    // closed; only "two marked" answered Yes removes records.
    const Case cases[] = {
        {"answered No", {0, 2}, Answer::No, false, all},
        {"nothing marked", {}, Answer::Yes, false, all},
        {"two marked", {0, 2}, Answer::Yes, false, {"Busch"}},
        {"master closed", {0, 2}, Answer::Yes, true, all},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh master file (Stamm1.db, Stamm2.db and so on), so deletions from
        // one case never reach the next.
        const QString file = path("Stamm") + QString::number(++n) + ".db";
        ui.fileNext(file);
        dbs.NewMaster();
        ASSERT_TRUE(dm.Stamm.isOpen());
        for (const QString &name : all)
            addMaster(name, "1");
        page.enter();
        page.setMarkedMaster(c.marked);
        EXPECT_EQ(allowed("ActMultStDelete"), !c.marked.isEmpty());
        if (c.closeMaster) {
            dbs.CloseMaster();
            EXPECT_FALSE(allowed("ActMultStDelete"));
            EXPECT_FALSE(allowed("ActStammToSe"));
            // Marks are set again after closing, so the delete in this case runs with marks
            // present.
            page.setMarkedMaster(c.marked);
        }
        // Clears earlier messages so that only this case's question is compared.
        ui.messages.clear();
        ui.answerNext(c.answer);
        page.deleteMarked();
        EXPECT_EQ(ui.texts(), QStringList{DeleteQuestion});
        EXPECT_EQ(masterNames(file), c.left);
        // After a Yes no marks remain, so deletion is disabled again.
        if (c.answer == Answer::Yes) {
            EXPECT_FALSE(allowed("ActMultStDelete"));
        }
    }
}

TEST_F(StammdatenPageTest, TheSailNumberHeaderSortsByTheEntryKeyAndTurnsTheOrderOver)
{
    addMaster("A", "100", "Zora");
    addMaster("B", "9", "Alma");
    addMaster("C", "10", "Mira");
    addEntry("X", "100");
    addEntry("Y", "9");
    addEntry("Z", "10");
    page.enter();
    const QStringList up{"9", "10", "100"}, down{"100", "10", "9"};
    // The master grid starts in the table's order, the entries grid sorted by their key.
    EXPECT_EQ(shown(StammGrid::Master, "SNr"), (QStringList{"100", "9", "10"}));
    EXPECT_EQ(shown(StammGrid::Entries, "SNr"), up);
    const int masterSail = page.masterGrid().columnOf("SNr"), entriesSail = page.entriesGrid().columnOf("SNr");
    // The first click sorts by the padded key SSNr, so the order is numeric (9, 10, 100), not
    // textual ("10", "100", "9"). Each further click reverses the order.
    page.headerClicked(StammGrid::Master, masterSail);
    EXPECT_EQ(shown(StammGrid::Master, "SNr"), up);
    EXPECT_EQ(page.layout(StammGrid::Master).state().sortField, "SSNr");
    page.headerClicked(StammGrid::Master, masterSail);
    EXPECT_EQ(shown(StammGrid::Master, "SNr"), down);
    page.headerClicked(StammGrid::Master, masterSail);
    EXPECT_EQ(shown(StammGrid::Master, "SNr"), up);
    // The entries grid starts ascending, so its first click gives the descending order.
    page.headerClicked(StammGrid::Entries, entriesSail);
    EXPECT_EQ(shown(StammGrid::Entries, "SNr"), down);
    page.headerClicked(StammGrid::Entries, entriesSail);
    EXPECT_EQ(shown(StammGrid::Entries, "SNr"), up);

    // Any other column sorts by itself; the sail number's sorting is gone.
    page.headerClicked(StammGrid::Master, page.masterGrid().columnOf("YachtName"));
    // A plain column sorts by its own text; the second click turns the order over.
    EXPECT_EQ(shown(StammGrid::Master, "YachtName"), (QStringList{"Alma", "Mira", "Zora"}));
    page.headerClicked(StammGrid::Master, page.masterGrid().columnOf("YachtName"));
    EXPECT_EQ(shown(StammGrid::Master, "YachtName"), (QStringList{"Zora", "Mira", "Alma"}));
    // Copying and deleting find a marked row's record through this mapping.
    dm.Stamm.moveTo(page.masterGrid().viewPosition(0));
    // viewPosition maps grid row 0 to the table record: Zora is boat A's yacht, whose key is
    // AAnna.
    EXPECT_EQ(dm.Stamm.text("YachtName"), "Zora");
    EXPECT_EQ(page.masterGrid().keyAt(0), "AAnna");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(StammdatenPageTest, TheChoosersListTheirItemsAndHideColumnsAtOnce)
{
    GridColumnLayout &master = page.layout(StammGrid::Master);
    GridColumnLayout &entries = page.layout(StammGrid::Entries);
    // The choosers offer 33 and 30 items. The entries chooser has no regatta-date item.
    ASSERT_EQ(master.chooserItems().size(), 33);
    ASSERT_EQ(entries.chooserItems().size(), 30);
    EXPECT_EQ(master.chooserItems().first(), "Land");
    EXPECT_EQ(master.chooserItems().last(), "3. Crew DSV-Nr.");
    EXPECT_FALSE(entries.chooserItems().contains("Regatta-Datum"));
    EXPECT_EQ(master.chooserTitle(), "Stamm-Datenbank...");
    EXPECT_EQ(entries.chooserTitle(), "Aktuelle Segler-Datei");
    EXPECT_EQ(master.chooserHint(), "Spalten anklicken, die im Datengitter \"Segler-Stammdatenbank\" angezeigt werden sollen.");
    EXPECT_EQ(entries.chooserHint(), "Spalten anklicken, die im Datengitter \"Aktuelle Segler-Datei\" angezeigt werden sollen.");
    // The captions the grids show, fixed columns first.
    TableGridModel &g = page.entriesGrid();
    // The captions are the grids' own texts, including the "St´mann" spelling; column 2 is a fixed
    // column.
    EXPECT_EQ(g.headerData(0, Qt::Horizontal).toString(), "St´mann-Name");
    EXPECT_EQ(g.headerData(2, Qt::Horizontal).toString(), "Kl");
    EXPECT_EQ(g.headerData(g.columnOf("StmStrasse"), Qt::Horizontal).toString(), "St´mann-Strasse");
    EXPECT_EQ(g.headerData(g.columnOf("GPH"), Qt::Horizontal).toString(), "GPH");
    EXPECT_EQ(page.masterGrid().headerData(page.masterGrid().columnOf("Vsch2JGL"), Qt::Horizontal).toString(), "3. Geb-D");

    // indexOf returns a size type, so it is cast to int for the layout calls.
    const int item = static_cast<int>(master.chooserItems().indexOf("Regatta-Datum"));
    const int column = master.columnOf("RegDatum");
    EXPECT_TRUE(master.itemTicked(item));
    int changed = 0;
    QObject::connect(&master, &GridColumnLayout::changed, [&changed] { ++changed; });
    // Unticking an item fires changed exactly once and hides its column.
    master.setItemTicked(item, false);
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(master.isVisible(column));
    EXPECT_FALSE(master.itemTicked(item));
    // Fixed columns are no items and stay.
    master.setVisible(master.columnOf("StmName"), false);
    // A fixed column ignores setVisible(false) and stays shown.
    EXPECT_TRUE(master.isVisible(master.columnOf("StmName")));
}

TEST_F(StammdatenPageTest, LayoutsSurviveTheLayoutFileAndAStandardComesBack)
{
    GridColumnLayout &master = page.layout(StammGrid::Master);
    GridColumnLayout &entries = page.layout(StammGrid::Entries);
    // Another program's section and a comment stay in the file.
    {
        // A foreign section is written first, so the save after it must keep entries that do not
        // belong to the page.
        IniFile file(path("GridView.ini"));
        file.setValue("Fremd", "Wert", "1");
        ASSERT_TRUE(file.save());
    }
    // Changes visibility, width, order and sort (two clicks, so descending by yacht), plus one
    // entries column, so that every part of the state must round-trip.
    master.setItemTicked(0, false);
    master.setWidth(master.columnOf("SNr"), 77);
    QVector<int> order = master.state().order;
    std::swap(order[0], order[3]);
    master.setOrder(order);
    page.headerClicked(StammGrid::Master, master.columnOf("YachtName"));
    page.headerClicked(StammGrid::Master, master.columnOf("YachtName"));
    entries.setItemTicked(entries.chooserItems().indexOf("Stm Telefon"), true);
    const GridColumnLayout::State masterState = master.state(), entriesState = entries.state();
    ASSERT_TRUE(page.saveLayouts());

    // A new page on the same dependencies reads the layout file back and must reproduce both saved
    // states exactly.
    StammdatenPage restarted{dm, dbs, transfer, ui};
    restarted.setLayoutFile([this] { return path("GridView.ini"); });
    restarted.restoreLayouts();
    EXPECT_EQ(restarted.layout(StammGrid::Master).state(), masterState);
    EXPECT_EQ(restarted.layout(StammGrid::Entries).state(), entriesState);
    EXPECT_EQ(IniFile::load(path("GridView.ini")).value("Fremd", "Wert"), "1");

    // The standard: saved under its own name, brought back after further changes.
    ASSERT_TRUE(page.saveStandard(StammGrid::Master));
    master.resetToDefault();
    EXPECT_EQ(master.state(), master.defaultState());
    page.restoreStandard(StammGrid::Master);
    EXPECT_EQ(master.state(), masterState);
    const IniFile file = IniFile::load(path("GridView.ini"));
    // StammTemp holds the master standard and the tvGrid sections hold the layouts. StaSeTemp is
    // absent because no entries standard was saved.
    EXPECT_TRUE(file.hasSection("StammTemp"));
    EXPECT_TRUE(file.hasSection("tvGridStamm"));
    EXPECT_TRUE(file.hasSection("tvGridSegler"));
    EXPECT_FALSE(file.hasSection("StaSeTemp"));
    // No standard saved yet: the program's own.
    page.restoreStandard(StammGrid::Entries);
    // With no saved standard, restoreStandard gives the default state.
    EXPECT_EQ(entries.state(), entries.defaultState());
}

TEST_F(StammdatenPageTest, ADamagedOrMissingLayoutFileGivesTheDefaultLayout)
{
    // Each content is broken in a different way, and each must lead back to the default layout.
    const char *const damaged[] = {
        "",                                                            // no file content at all
        "[tvGridStamm]\r\nSpalten=Nat,1,50\r\n",                       // columns missing
        "[tvGridStamm]\r\nSpalten=StmName,1,50;StmName,1,50\r\n",      // a column twice
        "[tvGridStamm]\r\nSpalten=Bogus,1,50\r\n",                     // unknown column
        "[tvGridStamm]\r\nSpalten=StmName,x,50\r\n",                   // not a number
        "\xff\xfe[\x01garbage\r\n=;;,,\r\n[tvGridStamm\r\nSpalten", // binary noise
    };
    GridColumnLayout &master = page.layout(StammGrid::Master);
    for (const char *content : damaged) {
        SCOPED_TRACE(content);
        // The layout is changed before each restore, so a default afterwards shows the restore
        // replaced the state rather than leaving it as it was.
        master.setItemTicked(0, false);
        QFile f(path("GridView.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        page.restoreLayouts();
        EXPECT_EQ(master.state(), master.defaultState());
    }
    // A sort field the table does not know would fail when the table is opened.
    master.setItemTicked(0, false);
    // The section is written by the layout itself and is valid except for the sort field, so the
    // unknown sort field alone must cause the fallback.
    IniFile bad(path("GridView.ini"));
    master.write(bad, "tvGridStamm");
    bad.setValue("tvGridStamm", "Sortierung", "Unbekannt");
    ASSERT_TRUE(bad.save());
    page.restoreLayouts();
    EXPECT_EQ(master.state(), master.defaultState());

    // With no layout file at all, the default is used as well.
    QFile::remove(path("GridView.ini"));
    master.setItemTicked(0, false);
    page.restoreLayouts();
    EXPECT_EQ(master.state(), master.defaultState());
    // None of these files made the page show a message.
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
} // namespace kelvane
