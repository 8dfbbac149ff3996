/*
 * Drives the whole program through its main frame, with a scripted user interface: a new regatta,
 * a CSV import, a CSV export, Save As and closing the group. The interface supplies file dialog
 * answers in advance and records each message. The test checks the message texts and kinds, which
 * actions are enabled, and that the import and export folders in the settings follow the files
 * that were used.
 */
#include "app/Program.h"
#include "support/DeliveredFiles.h"
#include "support/ExchangeFixtures.h"
#include "support/Printers.h"
#include "support/ScriptedUserInterface.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace kelvane;

namespace {

// The frame's two commands, with the whole program around them: the record rules are installed
// and must stand aside, and the dialogs' folders are the program's settings.
TEST(ExchangeCommands, TheFrameImportsAndExportsThroughItsDialogs)
{
    QTemporaryDir dir;
    placeDeliveredFiles(dir.path());
    ScriptedUserInterface ui;
    auto program = std::make_unique<Program>(ui, ProgramLocation{dir.path(), dir.filePath("kelvane")});
    MainFormModel &frame = program->mainForm();
    ASSERT_TRUE(frame.trigger("ActFileNew"));
    ASSERT_TRUE(ui.messages.empty());

    // fileNext queues the path that the next file dialog will return.
    ui.fileNext(fixturePath("Kleinregatta_V4.7.csv"));
    ASSERT_TRUE(frame.trigger("ActImportCSVFile"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith("Die Regattadaten wurden erfolgreich aus der CSV-Datei importiert."));
    EXPECT_TRUE(frame.isEnabled("ActFileSave")) << "the imported regatta is not saved yet";
    // After the import, the import folder setting is the folder of the imported fixture.
    EXPECT_EQ(program->settings().folders.csvImport, QStringLiteral(KELVANE_FIXTURES));
    TableView &entries = program->dataModule().Segler;
    // The filter is switched off so the count covers all seven entries of the fixture.
    entries.setFiltered(false);
    EXPECT_EQ(entries.recordCount(), 7);

    ui.fileNext(dir.filePath("Austausch.csv"));
    ASSERT_TRUE(frame.trigger("ActExportCSVFile"));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].kind, MsgKind::Information) << "the window says that the export was written";
    // The file written is not the chosen name: "_V4.7" is put before the extension, and the
    // message names that file with native separators, its lines split by '\r'.
    EXPECT_EQ(ui.messages[1].text, "Die Regattadaten wurden in die CSV-Datei\r" + QDir::toNativeSeparators(dir.filePath("Austausch_V4.7.csv"))
                                       + "\rexportiert.");
    EXPECT_TRUE(QFile::exists(dir.filePath("Austausch_V4.7.csv")));
    EXPECT_EQ(program->settings().folders.csvExport, dir.path());

    // Saved under a name of its own, as the message asks, the regatta is whole.
    ui.fileNext(dir.filePath("Kiel.r47"));
    ASSERT_TRUE(frame.trigger("ActFileSaveAs"));
    TableView &regatta = program->dataModule().Regatta;
    regatta.first();
    EXPECT_EQ(regatta.text("RegName"), QStringLiteral("Frühjahrsregatta Testsee"));
    EXPECT_EQ(program->dataModule().classCache[3].crewSize, 5);

    // Once the group is closed, neither exchange action is enabled.
    program->fileGroup().CloseFileGroup();
    EXPECT_FALSE(frame.isEnabled("ActImportCSVFile"));
    EXPECT_FALSE(frame.isEnabled("ActExportCSVFile"));
}

} // namespace
