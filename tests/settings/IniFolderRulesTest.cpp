/*
 * Checks the string rules of IniFolderRules that decide where the ini files live and how their
 * folder entries are set. IniFile objects are built in memory, so nothing touches the disk.
 * resolvePointerFiles takes the program folder, the pointer file and its back-up, returns the ini
 * folder and rewrites the Ordner and ErsterStart entries of the two files. updateIniFolderFiles
 * then fills the second pointer file and the program ini for that folder. The last test pins the
 * helpers for separators, folder comparison and the program ini's name.
 */
#include "settings/IniFile.h"
#include "settings/IniFolderRules.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

using namespace IniFolderRules;

const QString G = QStringLiteral("Gemeinsamer");

// Puts Ordner and ErsterStart in the Gemeinsamer section; an empty string leaves that key out, as
// in a lost file or a missing flag.
IniFile pointerFile(const char *folder, const char *firstStart)
{
    IniFile f;
    if (*folder)
        f.setValue(G, "Ordner", QString::fromLatin1(folder));
    if (*firstStart)
        f.setValue(G, "ErsterStart", QString::fromLatin1(firstStart));
    return f;
}

TEST(IniFolderRulesTest, PointerFilesDecideTheIniFolder)
{
    // Windows-style paths: the rules are about strings, so they hold on every platform.
    const struct Case {
        // Label shown by SCOPED_TRACE when a row fails.
        const char *what;
        // The program's own folder, passed as home.
        const char *home;
        // Ordner and ErsterStart of the pointer file; "" leaves the key out.
        const char *pointer, *pointerFirst;
        // The same pair for the back-up pointer file.
        const char *backup, *backupFirst;
        // Folder resolvePointerFiles must return.
        const char *iniFolder;
        const char *pointerAfter; // Ordner of the pointer file afterwards ("" = none)
        // Ordner of the back-up afterwards.
        const char *backupAfter;
    } cases[] = {
        {"fresh installation", "E:\\Kelvane\\", "C:\\Installer\\", "1", "", "", "E:\\Kelvane\\", "E:\\Kelvane\\", "E:\\Kelvane\\"},
        {"moved from E: to F:", "F:\\Kelvane\\", "E:\\Kelvane\\", "0", "", "", "F:\\Kelvane\\", "F:\\Kelvane\\", "F:\\Kelvane\\"},
        {"ini folder elsewhere kept", "F:\\Kelvane\\", "D:\\Regatta\\Ini\\", "0", "", "", "D:\\Regatta\\Ini\\", "D:\\Regatta\\Ini\\",
         "D:\\Regatta\\Ini\\"},
        {"pointer lost, back-up on the old drive", "F:\\Kelvane\\", "", "", "E:\\Kelvane\\", "0", "F:\\Kelvane\\", "", "F:\\Kelvane\\"},
        {"pointer lost, back-up elsewhere", "F:\\Kelvane\\", "", "", "D:\\Regatta\\Ini\\", "0", "F:\\Kelvane\\", "F:\\Kelvane\\",
         "F:\\Kelvane\\"},
        {"pointer lost, back-up fresh", "F:\\Kelvane\\", "", "", "F:\\Kelvane\\", "1", "F:\\Kelvane\\", "F:\\Kelvane\\", "F:\\Kelvane\\"},
        {"nothing at all", "/opt/kelvane/", "", "", "", "", "/opt/kelvane/", "/opt/kelvane/", "/opt/kelvane/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        IniFile pointer = pointerFile(c.pointer, c.pointerFirst);
        IniFile backup = pointerFile(c.backup, c.backupFirst);
        EXPECT_EQ(resolvePointerFiles(QString::fromLatin1(c.home), pointer, backup), QString::fromLatin1(c.iniFolder));
        // In the "back-up on the old drive" row the pointer is expected to stay without Ordner,
        // while the back-up is rewritten to home.
        EXPECT_EQ(pointer.value(G, "Ordner"), QString::fromLatin1(c.pointerAfter));
        EXPECT_EQ(backup.value(G, "Ordner"), QString::fromLatin1(c.backupAfter));
        // Whatever was repaired is no fresh installation any more.
        if (*c.pointerAfter) {
            // The default true makes a missing ErsterStart fail here, so a repair must write it as
            // a false value.
            EXPECT_FALSE(pointer.boolValue(G, "ErsterStart", true));
        }
    }
}

TEST(IniFolderRulesTest, FreshInstallationWritesTheFoldersOfTheSampleData)
{
    IniFile second = IniFile::fromText("[Gemeinsamer]\nOrdner=E:\\Kelvane\\\nLetztesLW=*\n");
    IniFile programIni = IniFile::fromText("[Verzeichnis]\nCSVImportDatei=X:\\csv\\\n");
    // With LetztesLW="*" as input, the drive becomes the first character of the folder, the ini
    // file's path is recorded under KelvIni, and empty folder entries point into the sample data
    // below home.
    updateIniFolderFiles("E:\\Kelvane\\", "E:\\Kelvane\\", "E:\\Kelvane\\kelvane.ini", second, programIni);

    EXPECT_EQ(second.value(G, "LetztesLW"), "E");
    EXPECT_EQ(second.value(G, "Ordner"), "E:\\Kelvane\\");
    EXPECT_EQ(second.value("KelvIni", "IniDatei"), "E:\\Kelvane\\kelvane.ini");
    const QString sample = "E:\\Kelvane\\Beisp-Daten\\";
    const QString master = sample + "SegStamm\\";
    // A set entry such as CSVImportDatei is kept, CSVExportDatei stays empty, and the two
    // databases sit directly in home.
    const std::pair<const char *, QString> expected[] = {
        {"DatenLesen", sample},        {"DatenSpeichern", sample},  {"TextDatei", sample},
        {"HtmlDatei", sample},         {"CSVImportDatei", "X:\\csv\\"}, {"CSVExportDatei", ""},
        {"MeldeCSVDatei", sample + "Meldedaten-Import\\"},          {"StammLesen", master},
        {"StammSpeichern", master},    {"StammLoeschen", master},   {"StammExport", master},
        {"BackupInput", sample},       {"BackupOutput", sample},
        {"ClubLesen", "E:\\Kelvane\\Clubs-4_2013.db"},              {"BootLesen", "E:\\Kelvane\\Boote-4_2013.db"},
    };
    for (const auto &[key, value] : expected)
        EXPECT_EQ(programIni.value("Verzeichnis", key), value) << key;
    EXPECT_EQ(programIni.value("Drucken", "GrafikDir"), "E:\\Kelvane\\");
}

TEST(IniFolderRulesTest, ProgramMovedToAnotherDriveTakesItsFoldersAlong)
{
    // Entries on drive E in either letter case, plus an empty entry and one the move does not
    // cover.
    const QString text = "[Verzeichnis]\nDatenLesen=E:\\Kelvane\\Beisp-Daten\\\nStammExport=e:\\Export\\\n"
                         "TextDatei=\nCSVImportDatei=E:\\csv\\\nClubLesen=E:\\Kelvane\\Clubs-4_2013.db\n"
                         "[Drucken]\nGrafikDir=E:\\Kelvane\\\n";
    const struct {
        const char *lastDrive;
        const char *datenLesen, *stammExport, *clubLesen, *grafikDir;
    } cases[] = {
        {"E", "F:\\Kelvane\\Beisp-Daten\\", "F:\\Export\\", "F:\\Kelvane\\Clubs-4_2013.db", "F:\\Kelvane\\"},
        {"f", "E:\\Kelvane\\Beisp-Daten\\", "e:\\Export\\", "E:\\Kelvane\\Clubs-4_2013.db", "E:\\Kelvane\\"}, // same drive
    };
    // In row "E" the last drive is E and the new one F, so each covered entry gets F whatever its
    // letter's case ("e:\Export\" becomes "F:\Export\"). Row "f" equals F without case, so nothing
    // moves. Both rows leave LetztesLW "F".
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lastDrive);
        IniFile second = IniFile::fromText(QStringLiteral("[Gemeinsamer]\nOrdner=E:\\Kelvane\\\nLetztesLW=") + c.lastDrive);
        IniFile programIni = IniFile::fromText(text);
        updateIniFolderFiles("F:\\Kelvane\\", "F:\\Kelvane\\", "F:\\Kelvane\\kelvane.ini", second, programIni);
        EXPECT_EQ(second.value(G, "LetztesLW"), "F");
        EXPECT_EQ(programIni.value("Verzeichnis", "DatenLesen"), c.datenLesen);
        EXPECT_EQ(programIni.value("Verzeichnis", "StammExport"), c.stammExport);
        EXPECT_EQ(programIni.value("Verzeichnis", "ClubLesen"), c.clubLesen);
        EXPECT_EQ(programIni.value("Drucken", "GrafikDir"), c.grafikDir);
        EXPECT_EQ(programIni.value("Verzeichnis", "TextDatei"), ""); // empty stays empty
        EXPECT_EQ(programIni.value("Verzeichnis", "CSVImportDatei"), "E:\\csv\\"); // not among the moved folders
    }
}

TEST(IniFolderRulesTest, AnIniFolderWithoutItsPointerOnlyGetsThePointer)
{
    // A folder that already holds program settings keeps them as they are.
    IniFile second;
    IniFile programIni = IniFile::fromText("[Verzeichnis]\nDatenLesen=D:\\Regatten\\\n");
    updateIniFolderFiles("E:\\Kelvane\\", "D:\\Ini\\", "D:\\Ini\\kelvane.ini", second, programIni);
    EXPECT_EQ(second.value(G, "Ordner"), "D:\\Ini\\");
    EXPECT_EQ(second.value(G, "LetztesLW"), "E");
    EXPECT_EQ(programIni.text(), "[Verzeichnis]\r\nDatenLesen=D:\\Regatten\\\r\n");

    // One that holds nothing yet starts like a fresh installation.
    IniFile emptySecond, emptyIni;
    updateIniFolderFiles("E:\\Kelvane\\", "D:\\Ini\\", "D:\\Ini\\kelvane.ini", emptySecond, emptyIni);
    EXPECT_EQ(emptyIni.value("Verzeichnis", "DatenLesen"), "E:\\Kelvane\\Beisp-Daten\\");
    // The sample folder lies below home, but the database goes into the ini folder.
    EXPECT_EQ(emptyIni.value("Verzeichnis", "ClubLesen"), "D:\\Ini\\Clubs-4_2013.db");
}

TEST(IniFolderRulesTest, PathStrings)
{
    // The separator added follows the path's style: a backslash for a drive path, a slash for a
    // POSIX one; an empty path stays empty.
    EXPECT_EQ(withTrailingSeparator("E:\\Kelvane"), "E:\\Kelvane\\");
    EXPECT_EQ(withTrailingSeparator("E:"), "E:\\");
    EXPECT_EQ(withTrailingSeparator("/opt/kelvane"), "/opt/kelvane/");
    EXPECT_EQ(withTrailingSeparator("/opt/kelvane/"), "/opt/kelvane/");
    EXPECT_EQ(withTrailingSeparator(""), "");
    // Drive paths compare without case and with or without a trailing separator; POSIX paths keep
    // case.
    EXPECT_TRUE(sameFolder("E:\\Kelvane", "e:\\kelvane\\"));
    EXPECT_FALSE(sameFolder("/opt/Kelvane", "/opt/kelvane/"));
    // The ini name is the executable's base name plus ".ini", with an ".exe" suffix dropped.
    EXPECT_EQ(programIniName("/usr/lib/kelvane/kelvane"), "kelvane.ini");
    EXPECT_EQ(programIniName("E:\\Kelvane\\Kelvane47.exe"), "Kelvane47.ini");
}

} // namespace
} // namespace kelvane
