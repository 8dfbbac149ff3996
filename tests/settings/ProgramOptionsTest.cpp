/*
 * Runs the window side and the command-line side of the program against the same ini folder from
 * ProgramFixture. The window writes through the options dialog and WriteProgramSettings.
 * CliProgramSettings then reads the folder afresh, and its list settings must equal both the
 * entered values and the window's own.
 */
#include "app/ProgramSettings.h"
#include "cli/CliProgramSettings.h"
#include "settings/SettingsFiles.h"
#include "support/ProgramFixture.h"

#include <QDir>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

using ProgramOptionsTest = ProgramFixture;

// The window and the command line read the program ini through one store: what the options
// dialog accepted and the program kept at quit is what the commands' lists and imports take.
TEST_F(ProgramOptionsTest, TheCommandLineReadsWhatTheWindowKept)
{
    const QString graphics = dir.filePath("Grafik");
    ASSERT_TRUE(QDir().mkpath(graphics));
    const QString clubs = dir.filePath("Vereine/Clubs.K47");
    {
        // The block ends this IniFile object once it is saved, before the window's steps below.
        IniFile ini = program->settingsFiles().loadProgramIni();
        ini.setValue("Drucken", "GrafikDir", graphics);
        ASSERT_TRUE(ini.save());
    }
    ASSERT_TRUE(program->mainForm().trigger("ActFileNew"));
    TOption &options = program->option();
    ASSERT_TRUE(program->mainForm().trigger("MnVeranstalter"));
    options.setClubText(TOption::Name, QStringLiteral("Segelclub Müritz"));
    options.setClubText(TOption::Abkuerzung, "SCM");
    options.setClubText(TOption::Revier, QStringLiteral("Müritz"));
    // Entered with a decimal comma; both sides must read it as 0.85.
    options.setCurrentFactor("0,85");
    ASSERT_TRUE(options.OK());
    program->settings().folders.clubsDatabase = clubs;
    ASSERT_TRUE(program->settings().WriteProgramSettings());

    const ListSettings window = options.listSettings();
    const CliProgramSettings cli = CliProgramSettings::read(program->settingsFiles().iniFolder());
    const ListSettings command = cli.listSettings();
    EXPECT_EQ(command.organiserClub, QStringLiteral("Segelclub Müritz"));
    EXPECT_EQ(command.organiserShort, "SCM");
    EXPECT_EQ(command.racingArea, QStringLiteral("Müritz"));
    // The stored folder has no trailing separator; the command line reports it with "/" added.
    EXPECT_EQ(command.graphicsFolder, graphics + '/');
    EXPECT_DOUBLE_EQ(command.currentFactor, 0.85);
    EXPECT_EQ(command.organiserClub, window.organiserClub);
    EXPECT_EQ(command.organiserShort, window.organiserShort);
    EXPECT_EQ(command.racingArea, window.racingArea);
    EXPECT_EQ(command.graphicsFolder, window.graphicsFolder);
    EXPECT_DOUBLE_EQ(command.currentFactor, window.currentFactor);
    EXPECT_EQ(cli.clubsDatabase, clubs);
}

} // namespace
} // namespace kelvane
