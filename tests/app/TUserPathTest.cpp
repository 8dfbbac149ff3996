/*
 * Tests the dialog that moves the folder holding the ini settings files. It drives the dialog
 * through a Program built on a scripted user interface, so answers and file choices can be queued
 * and the shown messages read back. Each test gets a fresh temporary program folder and a second
 * temporary folder to use as a target. SetUp builds the Program, and openDialog must run before
 * any dialog call. The tests cover refusing the current folder, carrying the settings files to
 * another folder, creating a missing folder only after a Yes, and Cancel changing nothing.
 */
#include "app/Program.h"
#include "settings/IniFile.h"
#include "support/Printers.h"
#include "support/ScriptedUserInterface.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kelvane {
namespace {

// Section of the pointer ini files that holds the keys "Ordner" and "LetztesLW" checked below.
const QString G = QStringLiteral("Gemeinsamer");

// The dialog's texts separate lines with '\r', so the expected text must use the same separator
// character for character.
QString notChanged(const QString &folder)
{
    return QStringLiteral("Das ursprüngliche Verzeichnisses\r") + folder
           + QStringLiteral("\rwurde nicht geändert!\rBitte ein anderes Verzeichnis wählen oder abbrechen!");
}

// This question is shown once for each accept on a missing folder, whatever the answer then is.
QString createQuestion(const QString &folder)
{
    return QStringLiteral("Das Verzeichnis\r") + folder + QStringLiteral("\rexistiert nicht!\rSoll das Verzeichnis erzeugt werden?");
}

class TUserPathTest : public ::testing::Test {
protected:
    // A failed ASSERT here ends the test before the Program is built. The temporary dir serves as
    // the program folder and holds the program path, so the ini folder starts out as that dir.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(other.isValid());
        program = std::make_unique<Program>(ui, ProgramLocation{dir.path(), dir.filePath("kelvane")});
    }

    TUserPath &dialog() { return program->userPath(); }
    // The ini folder is reported with a trailing '/', which QTemporaryDir::path() lacks.
    QString programFolder() const { return dir.path() + "/"; }
    // The dialog is only showing once the menu item "MnIniOrdner" has been triggered.
    void openDialog()
    {
        ASSERT_TRUE(program->mainForm().trigger("MnIniOrdner"));
        ASSERT_TRUE(dialog().isShowing());
    }

    QTemporaryDir dir;
    QTemporaryDir other;
    // Declared before program, so program is destroyed first and never outlives the ui or the
    // folders it was given.
    ScriptedUserInterface ui;
    std::unique_ptr<Program> program;
};

TEST_F(TUserPathTest, ChoosingTheCurrentFolderAgainIsRefused)
{
    openDialog();
    // The field starts with the current folder, and Accept stays disabled until the text is
    // edited.
    EXPECT_EQ(dialog().folderText(), programFolder());
    EXPECT_FALSE(dialog().acceptEnabled());

    // Typed without its trailing separator it is still the same folder.
    dialog().setFolderText(dir.path());
    // Any edit enables Accept, even when the text names the same folder.
    EXPECT_TRUE(dialog().acceptEnabled());
    // The refusal returns false, keeps the dialog open and disables Accept again; the message
    // quotes the path as typed, without the slash.
    EXPECT_FALSE(dialog().AcceptClick());
    EXPECT_EQ(ui.texts(), QStringList{notChanged(dir.path())});
    EXPECT_EQ(ui.messages[0].kind, MsgKind::Error);
    EXPECT_FALSE(dialog().acceptEnabled());
    EXPECT_TRUE(dialog().isShowing());
    EXPECT_EQ(program->settingsFiles().iniFolder(), programFolder());
}

TEST_F(TUserPathTest, AnotherFolderTakesTheSettingsAlong)
{
    const QString target = other.path() + "/";
    // A club name is stored before the move so it can be checked in the new folder and again after
    // a restart.
    IniFile programIni = program->settingsFiles().loadProgramIni();
    programIni.setValue("Club", "Name", "Kieler Yacht-Club");
    ASSERT_TRUE(programIni.save());
    // A second ini file, backdated by 30 days, checks that the move keeps modification times.
    QFile field(dir.filePath("MeldeDatenRaceOffice.ini"));
    ASSERT_TRUE(field.open(QIODevice::WriteOnly));
    field.write("[Felder]\r\n");
    field.flush();
    const QDateTime old = QDateTime::currentDateTime().addDays(-30);
    // Set while the file is still open, since setFileTime works on the open device.
    ASSERT_TRUE(field.setFileTime(old, QFileDevice::FileModificationTime));
    field.close();

    openDialog();
    // Queued before BrowseClick, which takes this folder from the scripted dialog and shows it
    // with a trailing '/'.
    ui.fileNext(other.path());
    dialog().BrowseClick();
    EXPECT_EQ(ui.fileDialogs.back().options.title, QStringLiteral("Ordner für Ini-Dateien wählen..."));
    EXPECT_EQ(dialog().folderText(), target);
    EXPECT_TRUE(dialog().acceptEnabled());
    EXPECT_TRUE(dialog().AcceptClick());
    EXPECT_FALSE(dialog().isShowing());
    EXPECT_TRUE(ui.messages.empty());

    EXPECT_EQ(program->settingsFiles().iniFolder(), target);
    // The pointer file stays in the program folder and records the new folder and the full program
    // ini path; its BU copy must hold the same text.
    const IniFile pointer = IniFile::load(dir.filePath("IniDateiOrdner.ini"));
    EXPECT_EQ(pointer.value(G, "Ordner"), target);
    EXPECT_EQ(pointer.value("KelvIni", "IniDatei"), target + "kelvane.ini");
    EXPECT_EQ(IniFile::load(dir.filePath("IniDateiOrdnerBU.ini")).text(), pointer.text());
    EXPECT_EQ(IniFile::load(target + "kelvane.ini").value("Club", "Name"), "Kieler Yacht-Club");
    // Compared in whole seconds, since toSecsSinceEpoch drops the milliseconds.
    EXPECT_EQ(QFileInfo(target + "MeldeDatenRaceOffice.ini").lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
    // A second pointer file is written into the target folder itself, with "LetztesLW" set to "/".
    const IniFile second = IniFile::load(target + "IniDateiOrdner_2.ini");
    EXPECT_EQ(second.value(G, "Ordner"), target);
    EXPECT_EQ(second.value(G, "LetztesLW"), "/");

    // The next start finds the settings there.
    program.reset();
    // A new Program with the same location acts as a restart; it must follow the pointer file to
    // the target and read the club name there.
    program = std::make_unique<Program>(ui, ProgramLocation{dir.path(), dir.filePath("kelvane")});
    EXPECT_EQ(program->settingsFiles().iniFolder(), target);
    EXPECT_EQ(program->option().clubText(TOption::Name), "Kieler Yacht-Club");
}

TEST_F(TUserPathTest, AMissingFolderIsCreatedOnlyWhenWanted)
{
    // Neither "neu" nor "ini" exists, so a successful accept must create both levels.
    const QString missing = other.filePath("neu/ini");
    openDialog();

    dialog().setFolderText(missing);
    // A No refuses the accept and resets the field to the current folder.
    ui.answerNext(Answer::No);
    EXPECT_FALSE(dialog().AcceptClick());
    EXPECT_EQ(dialog().folderText(), programFolder());
    EXPECT_TRUE(dialog().isShowing());

    // A folder below a plain file cannot be made.
    QFile blocker(other.filePath("datei"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Yes is answered, but creation fails under a plain file; an error follows the question and
    // the field is reset again.
    const QString impossible = other.filePath("datei/ini");
    dialog().setFolderText(impossible);
    ui.answerNext(Answer::Yes);
    EXPECT_FALSE(dialog().AcceptClick());
    EXPECT_EQ(dialog().folderText(), programFolder());

    dialog().setFolderText(missing);
    ui.answerNext(Answer::Yes);
    // The third attempt succeeds, the folder is stored with a trailing '/', and the pointer copy
    // appears inside it.
    EXPECT_TRUE(dialog().AcceptClick());
    EXPECT_EQ(program->settingsFiles().iniFolder(), missing + "/");
    EXPECT_TRUE(QFileInfo::exists(missing + "/IniDateiOrdner_2.ini"));

    // Four messages in order: question, question, creation error, question. Messages 0 and 2 are
    // checked for kind and buttons.
    EXPECT_EQ(ui.texts(), (QStringList{createQuestion(missing), createQuestion(impossible),
                                       QStringLiteral("Beim erzeugen des Verzeichnisses\r") + impossible
                                           + QStringLiteral("\rist ein Fehler aufgetreten!\rBitte überprüfen Sie, ob die "
                                                            "Eingabe evtl. ungültige Zeichen enthält!"),
                                       createQuestion(missing)}));
    EXPECT_EQ(ui.messages[0].kind, MsgKind::Confirmation);
    EXPECT_EQ(ui.messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(ui.messages[2].kind, MsgKind::Error);
}

TEST_F(TUserPathTest, CancelChangesNothing)
{
    openDialog();
    // A valid other folder is typed, and then cancelled; neither the folder in use nor the pointer
    // file may change.
    dialog().setFolderText(other.path());
    dialog().CancelClick();
    EXPECT_FALSE(dialog().isShowing());
    EXPECT_EQ(program->settingsFiles().iniFolder(), programFolder());
    EXPECT_EQ(IniFile::load(dir.filePath("IniDateiOrdner.ini")).value(G, "Ordner"), programFolder());
}

} // namespace
} // namespace kelvane
