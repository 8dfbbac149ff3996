/*
 * Starts Program and SettingsFiles on temporary folders and checks where the ini files end up and
 * what is read from them. The fixture writes ini files through IniFile and starts a Program on the
 * temporary program folder with a ScriptedUserInterface. It quits by answering the next question
 * with Yes, so settings are written as on a real exit. The cases cover a fresh installation, an
 * ini folder named elsewhere, a restart, settings sent to a user folder and an installed layout
 * with a bin folder. A last test checks WindowPosition's text form.
 */
#include "app/Program.h"
#include "app/WindowPositions.h"
#include "settings/IniFile.h"
#include "settings/ProgramOptions.h"
#include "settings/SettingsFiles.h"
#include "support/Printers.h"
#include "support/ScriptedUserInterface.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kelvane {
namespace {

const QString G = QStringLiteral("Gemeinsamer");

class SettingsFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Ends in "/" because the folders the program reports carry a trailing separator.
    QString programFolder() const { return dir.path() + "/"; }
    QString file(const QString &name) const { return dir.filePath(name); }
    void write(const QString &path, const QString &text)
    {
        // The path given to fromText is where save writes.
        IniFile ini = IniFile::fromText(text, path);
        ASSERT_TRUE(ini.save());
    }
    std::unique_ptr<Program> start()
    {
        // The executable path ends in "kelvane", so the program ini is expected as "kelvane.ini".
        return std::make_unique<Program>(ui, ProgramLocation{dir.path(), dir.filePath("kelvane")});
    }
    bool quit(Program &program)
    {
        // Answers the question raised while quitting with Yes; the return value tells whether the
        // quit went through.
        ui.answerNext(Answer::Yes);
        return program.mainForm().requestQuit();
    }

    QTemporaryDir dir;
    ScriptedUserInterface ui;
};

TEST_F(SettingsFilesTest, FreshInstallationUsesTheProgramFolderAndTheSampleDataFolders)
{
    // What the installer leaves behind.
    write(file("IniDateiOrdner.ini"), "[Gemeinsamer]\nOrdner=C:\\Installer\\\nErsterStart=1\n");
    // The installer's pointer names its own folder with ErsterStart=1, and the second file has
    // LetztesLW=*, so the start must take the program folder instead.
    write(file("IniDateiOrdner_2.ini"), "[Gemeinsamer]\nOrdner=C:\\Installer\\\nLetztesLW=*\n");

    auto program = start();
    const QString sample = programFolder() + "Beisp-Daten/";
    EXPECT_EQ(program->settingsFiles().iniFolder(), programFolder());
    EXPECT_EQ(program->settingsFiles().programIniPath(), programFolder() + "kelvane.ini");
    EXPECT_EQ(program->fileGroup().openDialogDir, sample);
    EXPECT_EQ(program->fileGroup().saveDialogDir, sample);
    EXPECT_EQ(program->fileGroup().copySourceDir, sample);
    EXPECT_EQ(program->fileGroup().copyTargetDir, sample);
    EXPECT_EQ(program->settings().folders.masterOpen, sample + "SegStamm/");
    EXPECT_EQ(program->settings().folders.registrationCsv, sample + "Meldedaten-Import/");
    EXPECT_EQ(program->settings().folders.clubsDatabase, programFolder() + "Clubs-4_2013.db");
    // No sample default is set for the CSV import.
    EXPECT_EQ(program->settings().folders.csvImport, "");

    const IniFile pointer = IniFile::load(file("IniDateiOrdner.ini"));
    EXPECT_EQ(pointer.value(G, "Ordner"), programFolder());
    EXPECT_FALSE(pointer.boolValue(G, "ErsterStart", true));
    // A back-up pointer file is written with the same text as the repaired pointer.
    EXPECT_EQ(IniFile::load(file("IniDateiOrdnerBU.ini")).text(), pointer.text());
    const IniFile second = IniFile::load(file("IniDateiOrdner_2.ini"));
    // The drive entry takes the first character of the folder.
    EXPECT_EQ(second.value(G, "LetztesLW"), "/"); // the first character of a POSIX folder
    EXPECT_EQ(second.value("KelvIni", "IniDatei"), programFolder() + "kelvane.ini");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SettingsFilesTest, AnIniFolderElsewhereIsKeptAndReadFrom)
{
    QTemporaryDir elsewhere;
    const QString iniFolder = elsewhere.path() + "/";
    // ErsterStart=0 here, so the pointer's Ordner is expected to be taken as it stands.
    write(file("IniDateiOrdner.ini"), "[Gemeinsamer]\nOrdner=" + iniFolder + "\nErsterStart=0\n");
    write(elsewhere.filePath("IniDateiOrdner_2.ini"), "[Gemeinsamer]\nOrdner=" + iniFolder + "\nLetztesLW=/\n");
    write(elsewhere.filePath("kelvane.ini"), "[Verzeichnis]\nDatenLesen=/regatten/2024/\n[Fenster]\nOption=10,20,300,200,0\n");

    auto program = start();
    EXPECT_EQ(program->settingsFiles().iniFolder(), iniFolder);
    EXPECT_EQ(program->fileGroup().openDialogDir, "/regatten/2024/");
    EXPECT_EQ(program->settings().windowPositions().position("option"), (WindowPosition{10, 20, 300, 200, 0}));
    // Nothing is written to the program folder when the ini folder is elsewhere.
    EXPECT_FALSE(QFileInfo::exists(file("kelvane.ini")));
}

TEST_F(SettingsFilesTest, SettingsSurviveARestart)
{
    {
        auto program = start();
        // Folders as the dialogs leave them, without the separator the settings file gives them.
        program->fileGroup().openDialogDir = "/regatten/offen";
        program->fileGroup().copyTargetDir = "/media/stick/";
        program->settings().folders.htmlList = "/srv/www";
        program->settings().htmlFontSizes = "123412341";
        program->settings().prizeGivingChoice = 3;
        program->settings().teamDiscards = 2;
        program->settings().windowPositions().setPosition("FormA", {5, 6, 700, 500, 0});
        // Quitting writes the settings; the new Program below reads them from disk.
        ASSERT_TRUE(quit(*program));
    }
    auto program = start();
    // Folders come back with a trailing "/", and one that already had it keeps a single one.
    EXPECT_EQ(program->fileGroup().openDialogDir, "/regatten/offen/");
    EXPECT_EQ(program->fileGroup().copyTargetDir, "/media/stick/");
    EXPECT_EQ(program->settings().folders.htmlList, "/srv/www/");
    EXPECT_EQ(program->settings().htmlFontSizes, "123412341");
    EXPECT_EQ(program->settings().prizeGivingChoice, 3);
    EXPECT_EQ(program->settings().teamDiscards, 2);
    EXPECT_EQ(program->settings().windowPositions().position("FormA"), (WindowPosition{5, 6, 700, 500, 0}));
}

TEST_F(SettingsFilesTest, AReadOnlyProgramFolderSendsTheSettingsToTheUserFolderAndSaysSoOnce)
{
    QTemporaryDir user;
    const QString userFolder = user.filePath("Kelvane");
    // The message separates its lines with "\r"; %1 is the program folder and %2 the user folder
    // with "/".
    const QString expected = QStringLiteral("Im Programmordner\r%1\rkönnen keine Einstellungen gespeichert werden.\r"
                                            "Kelvane legt seine Ini-Dateien deshalb im Ordner\r%2\ran.")
                                 .arg(programFolder(), userFolder + "/");
    // In two runs on the same folders only one message may appear: the first run sets up the user
    // ini folder and tells the user, and the second finds that folder.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        SettingsFiles files(dir.path(), dir.filePath("kelvane"), userFolder);
        files.resolve(ui, false);
        EXPECT_EQ(files.iniFolder(), userFolder + "/");
        EXPECT_EQ(files.programIniPath(), userFolder + "/kelvane.ini");
        // Sample data stays in the program folder even though the settings move.
        EXPECT_EQ(files.sampleDataFolder(), programFolder() + "Beisp-Daten/");
    }
    EXPECT_EQ(ui.texts(), QStringList{expected});
    EXPECT_EQ(ui.messages[0].kind, MsgKind::Information);
    EXPECT_TRUE(QFileInfo::exists(userFolder + "/IniDateiOrdner.ini"));
    EXPECT_TRUE(QFileInfo::exists(userFolder + "/kelvane.ini"));
    // No pointer file is left in the program folder.
    EXPECT_FALSE(QFileInfo::exists(file("IniDateiOrdner.ini")));
}

// An installation's folder belongs to the system: its settings go to the user's folder even
// when the program folder could be written (root), without a word, and the fresh defaults point
// at the installed samples. The command line finds the same ini folder.
TEST_F(SettingsFilesTest, AnInstallationKeepsItsSettingsPerUserWithoutAsking)
{
    QTemporaryDir user;
    const QString userFolder = user.filePath("Kelvane");
    const QString bin = dir.filePath("bin");
    // The samples sit under share/kelvane beside bin.
    const QString samples = dir.filePath("share/kelvane/Beisp-Daten") + "/";
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QDir().mkpath(samples));
    SettingsFiles files(bin, bin + "/kelvane", userFolder);
    files.ResolveIniFolder(ui);
    EXPECT_EQ(files.iniFolder(), userFolder + "/");
    EXPECT_TRUE(ui.messages.empty());
    // The bin folder stays free of files: neither a pointer nor an ini is written there.
    EXPECT_EQ(QDir(bin).entryList(QDir::Files), QStringList());
    EXPECT_EQ(files.sampleDataFolder(), samples);
    // The samples open from the installation; what is saved starts in a folder of the user's.
    IniFile programIni = files.loadProgramIni();
    const ProgramOptions options(programIni);
    EXPECT_EQ(options.folder(ProgramOptions::Folder::GroupOpen), samples);
    for (ProgramOptions::Folder f : {ProgramOptions::Folder::GroupSave, ProgramOptions::Folder::HtmlList,
                                     ProgramOptions::Folder::MasterSaveAs}) {
        // Each folder a save starts in must differ from the installed samples and be writable.
        EXPECT_NE(options.folder(f), samples);
        EXPECT_TRUE(SettingsFiles::canWriteIn(options.folder(f))) << options.folder(f).toStdString();
    }
    // findIniFolder on a new object, without resolving, gives the same user folder.
    EXPECT_EQ(SettingsFiles(bin, bin + "/kelvane", userFolder).findIniFolder(), userFolder + "/");
}

TEST(WindowPositionTest, OnlyCompleteValuesArePositions)
{
    // Five comma-separated integers; blanks around them are allowed and negative values kept.
    EXPECT_EQ(WindowPosition::parse(" 10, -4,800,600,2"), (WindowPosition{10, -4, 800, 600, 2}));
    // Fewer or more than five fields, a field that is not a number, and a last field of 7 are each
    // rejected.
    for (const char *bad : {"", "1,2,3,4", "1,2,3,4,5,6", "1,2,x,4,0", "1,2,3,4,7"})
        EXPECT_FALSE(WindowPosition::parse(bad).has_value()) << bad;
    EXPECT_EQ((WindowPosition{1, 2, 3, 4, 1}).toString(), "1,2,3,4,1");
}

} // namespace
} // namespace kelvane
