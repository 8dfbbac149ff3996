/*
 * Tests the export commands of the database tabs. The clubs and boats exports write to the path
 * ClubBoatExport::targetPath derives from their database, report it, and are disabled once that
 * database is closed. The master export writes only the marked rows under the grid's visible
 * captions.
 */
#include "app/Program.h"
#include "common/TextFile.h"
#include "data/TDataModule2.h"
#include "output/ClubBoatExport.h"
#include "support/Printers.h"
#include "support/ProgramFixture.h"

#include <QFile>

namespace kelvane {
namespace {

class DatabaseExportCommandsTest : public ProgramFixture {
protected:
    // Each test starts from a new file; the questions and messages it raised are dropped, so each
    // test sees only its own.
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_TRUE(program->mainForm().trigger("ActFileNew"));
        ui.discardPending();
        ui.messages.clear();
    }
};

TEST_F(DatabaseExportCommandsTest, EachExportRunsOnItsTabWhileItsDatabaseIsOpen)
{
    MainFormModel &frame = program->mainForm();
    LongLivedDatabases &dbs = program->databaseTabs().databases();
    // Each case pairs a tab with its export command, the database it needs and the success text,
    // whose %1 is filled with the expected file path.
    const struct {
        Tab tab;
        const char *command;
        LongLivedDb db;
        QString success;
    } cases[] = {
        {Tab::Clubs, "ActClExport", LongLivedDb::Clubs, "Die Clubdaten wurden erfolgreich als Excel-Tabelle unter \r\"%1\" gespeichert."},
        {Tab::Boote, "ActBoExport", LongLivedDb::Boats, "Die Bootedaten wurden erfolgreich als Excel-Tabelle unter \r\"%1\" gespeichert."},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(program->formA().showTab(c.tab));
        ASSERT_TRUE(dbs.isOpen(c.db)) << c.command;
        const QString xls = ClubBoatExport::targetPath(c.db == LongLivedDb::Clubs ? dbs.clubsPath() : dbs.boatsPath());
        ASSERT_TRUE(frame.trigger(c.command)) << c.command;
        EXPECT_EQ(ui.texts(), QStringList{c.success.arg(xls)});
        EXPECT_TRUE(QFile::exists(xls)) << c.command;
        ui.messages.clear();

        // With its database closed, the command must be disabled even though its tab is still
        // shown.
        if (c.db == LongLivedDb::Clubs)
            dbs.CloseClubs();
        else
            dbs.CloseBoats();
        EXPECT_FALSE(frame.isEnabled(c.command)) << c.command;
    }
}

TEST_F(DatabaseExportCommandsTest, TheMasterGridIsExportedWithTheColumnsItShows)
{
    MainFormModel &frame = program->mainForm();
    LongLivedDatabases &dbs = program->databaseTabs().databases();
    EXPECT_FALSE(frame.isEnabled("ActStaExport")) << "no master database open";
    // The scripted UI answers the next file dialog with this path, so NewMaster creates Stamm.db
    // in the test folder.
    ui.fileNext(dir.filePath("Stamm.db"));
    dbs.NewMaster();
    ASSERT_TRUE(dbs.isOpen(LongLivedDb::Master));
    TDataModule2 &dm = program->dataModule();
    for (const char *name : {"Meyer", "Albers"}) {
        ASSERT_TRUE(dm.Stamm.insert());
        dm.Stamm.setText("IndName", QString::fromLatin1(name) + "Anna");
        dm.Stamm.setText("StmName", QString::fromLatin1(name));
        dm.Stamm.setText("StmVName", "Anna");
        ASSERT_TRUE(dm.Stamm.post());
    }
    ASSERT_TRUE(program->formA().showTab(Tab::Stammdaten));
    EXPECT_TRUE(frame.isEnabled("ActStaExport"));
    StammdatenPage &page = program->databaseTabs().stammdatenPage();
    // Row 1 is marked; the text of its first cell must appear in the exported data line.
    page.setMarkedMaster({1});
    const QString marked = page.masterGrid().data(page.masterGrid().index(1, 0)).toString();

    // "No" to the rows question: only the marked sailor, under the grid's own captions.
    const QString out = dir.filePath("Segler.txt");
    ui.fileNext(out);
    ui.answerNext(Answer::No);
    ASSERT_TRUE(frame.trigger("ActStaExport"));
    const auto lines = TextFile::readLines(out);
    ASSERT_TRUE(lines.has_value());
    // One caption line plus exactly one line for the single marked row.
    ASSERT_EQ(lines->size(), 2);
    const QStringList captions = lines->at(0).split(u'\t');
    EXPECT_TRUE(captions.contains(QStringLiteral("St´mann-Name"))) << lines->at(0).toStdString();
    EXPECT_FALSE(captions.contains(QStringLiteral("IndName"))) << "the key is no column of the grid";
    EXPECT_TRUE(lines->at(1).split(u'\t').contains(marked));
    // The file dialog of the export carries this title.
    EXPECT_EQ(ui.fileDialogs.back().options.title, QStringLiteral("Segler-Stammdaten exportieren als Text-, Excel- oder HTML-Datei ... "));
}

} // namespace
} // namespace kelvane
