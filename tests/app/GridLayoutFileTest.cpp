#include "app/Program.h"
#include "support/Printers.h"
#include "support/ScriptedUserInterface.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kelvane {
namespace {

/// The master-data grids' layouts go into "GridView.ini" of the ini folder when the program
/// quits and come back at the next start.
TEST(GridLayoutFileTest, TheLayoutsOfTheMasterDataGridsLastFromQuitToStart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ScriptedUserInterface ui;
    const ProgramLocation location{dir.path(), dir.filePath("kelvane")};
    GridColumnLayout::State master, entries;
    {
        Program program(ui, location);
        StammdatenPage &page = program.databaseTabs().stammdatenPage();
        page.layout(StammGrid::Master).setItemTicked(0, false);
        page.headerClicked(StammGrid::Master, page.masterGrid().columnOf("YachtName"));
        page.layout(StammGrid::Entries).setItemTicked(9, true);
        master = page.layout(StammGrid::Master).state();
        entries = page.layout(StammGrid::Entries).state();
        ui.answerNext(Answer::Yes);
        ASSERT_TRUE(program.mainForm().requestQuit());
    }
    const QString file = QDir(dir.path()).filePath("GridView.ini");
    ASSERT_TRUE(QFile::exists(file));
    {
        Program program(ui, location);
        StammdatenPage &page = program.databaseTabs().stammdatenPage();
        EXPECT_EQ(page.layout(StammGrid::Master).state(), master);
        EXPECT_EQ(page.layout(StammGrid::Entries).state(), entries);
    }
    // A file that is no layout file at all: the next start shows the default layouts.
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("\x89PNG\r\n\x1a\n[tvGridStamm]\nSpalten=;;;\n");
    damaged.close();
    Program program(ui, location);
    StammdatenPage &page = program.databaseTabs().stammdatenPage();
    EXPECT_EQ(page.layout(StammGrid::Master).state(), page.layout(StammGrid::Master).defaultState());
    EXPECT_EQ(page.layout(StammGrid::Entries).state(), page.layout(StammGrid::Entries).defaultState());
    EXPECT_EQ(ui.texts(), QStringList{"Möchten Sie Kelvane wirklich beenden?"});
}

} // namespace
} // namespace kelvane
