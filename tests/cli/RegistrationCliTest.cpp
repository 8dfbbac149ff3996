/*
 * Drives the command-line tool's import-registration command end to end. Each test first builds a
 * group from the small exchange fixture with import-csv, then imports a registration CSV through a
 * field map, and reads the saved entry table back to see what arrived. savedEntries opens the
 * group the way the program does and closes it again before returning, so each check sees only
 * what a finished run wrote to disk. The tests cover the printed protocol, a repeated import, the
 * online download with its map restored from a back-up, registered boats carried through export
 * and re-import, and the exit codes when nothing is imported.
 */
#include "data/FileGroup.h"
#include "data/TDataModule2.h"
#include "data/TableBulk.h"
#include "support/CliRunner.h"
#include "support/ExchangeFixtures.h"
#include "support/ScriptedUserInterface.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvane;

namespace {

// Path of a file in the registration fixture folder; KELVANE_FIXTURES expands to a string literal
// that the folder suffix is pasted onto, so only the name is added at run time.
QString registration(const char *name)
{
    return QStringLiteral(KELVANE_FIXTURES "/registration/") + QLatin1String(name);
}

/// Key, sail number, helmsman and primary class of every entry of the saved group.
QStringList savedEntries(const QString &groupPath)
{
    ScriptedUserInterface ui;
    TDataModule2 dm;
    FileGroup group(dm, ui);
    group.openGroupAt(groupPath);
    QStringList rows;
    {
        // The entry table is read by file path and column names; the five columns are joined with
        // '|' so that a whole row compares as one string.
        TableScan scan(dm.Segler.filePath(), {"SSNr", "YachtName", "StmName", "PKl", "StmDSV"});
        while (scan.next())
            rows << QStringList{scan.text(0), scan.text(1), scan.text(2), scan.text(3), scan.text(4)}.join(u'|');
    }
    group.CloseFileGroup();
    return rows;
}

TEST(RegistrationCli, ImportsARegistrationFileIntoTheGroupAndPrintsTheProtocol)
{
    QTemporaryDir tmp;
    const QString group = tmp.filePath("Testsee.r47");
    // --yes lets import-csv create the group without asking; the entry count taken next is the
    // baseline for how many boats the registration adds.
    ASSERT_EQ(runCli({"--yes", "import-csv", fixturePath("Kleinregatta_V4.7.csv"), group}).exitCode, 0);
    const int before = savedEntries(group).size();

    // --ini-folder makes the program look for and write its ini files in the temporary folder,
    // where the online run below finds no map of its own.
    const QStringList args{"--ini-folder", tmp.path(), "import-registration", group, registration("Meldungen.csv"), "--map",
                           registration("MeldeDaten.ini")};
    const CliRun first = runCli(args);
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    // The protocol goes to standard error: three boats are reported imported, yet only two entries
    // are added below, because one matched an entry already there.
    EXPECT_TRUE(first.err.contains("Information: Es wurden die Meldedaten von  3  Booten  importiert!")) << first.err.toStdString();
    // 301 GER sails in class 3 already: the same boat, updated, its helmsman as entered.
    EXPECT_TRUE(first.err.contains("       301\tGER\tLehmann\t\tBoot über Segel-Nr und Landeskenner gefunden und aktualisiert; "
                                   "Steuermann in der Datei „Lehmann, Ute“, eingetragen bleibt „Focke, Jan“"))
        << first.err.toStdString();
    // An unknown DSV number is only reported: the boat is still entered, and its row keeps B123 in
    // the StmDSV column.
    EXPECT_TRUE(first.err.contains("      4711\tGER\tNeumann\t\tDSV-Nr \"B123\" wurde in Club-Datei nicht gefunden"));
    const QStringList entries = savedEntries(group);
    EXPECT_EQ(entries.size(), before + 2);
    EXPECT_TRUE(entries.contains("00      4711GER&&&0100|Flink; schnell|Neumann|1|B123"));
    // The matched boat keeps the helmsman Focke, as the protocol line says, although the file
    // named Lehmann.
    EXPECT_TRUE(entries.contains("00       301GER&&&0300|Kormoran|Focke|3|"));
    EXPECT_TRUE(entries.contains("00        55DEN&&&0200|Hav|Sørensen|2|DEN"));

    // The same file again updates the boats it brought.
    EXPECT_EQ(runCli(args).exitCode, 0);
    // A second run must leave the table exactly as the first left it, so the boats the first run
    // added are found again and not added a second time.
    EXPECT_EQ(savedEntries(group), entries);

    // The online download, through the map restored from the back-up delivered with the program.
    const CliRun online = runCli({"--ini-folder", tmp.path(), "import-registration", group, registration("RaceOffice.csv"), "--online"});
    EXPECT_EQ(online.exitCode, 0) << online.err.toStdString();
    EXPECT_TRUE(online.err.contains("wurde nicht gefunden.\nEs wird deshalb eine Ini-Datei mit gleichem Inhalt aus einem Back-Up erstellt."));
    EXPECT_TRUE(QFile::exists(tmp.filePath("MeldeDatenRaceOffice.ini")));
    // The online file brings the same boats, so no entry is added, but 4711's yacht name is
    // overwritten with that file's comma spelling.
    EXPECT_EQ(savedEntries(group).size(), before + 2);
    EXPECT_TRUE(savedEntries(group).contains("00      4711GER&&&0100|Flink, schnell|Neumann|1|B123"));
}

// What a registration file brings, the regatta's own exchange file carries to another group:
// ';' and quotes exactly, line breaks and control characters as blanks.
TEST(RegistrationCli, RegisteredBoatsTravelInTheExchangeFile)
{
    QTemporaryDir tmp;
    const QString group = tmp.filePath("Testsee.r47");
    ASSERT_EQ(runCli({"--yes", "import-csv", fixturePath("Kleinregatta_V4.7.csv"), group}).exitCode, 0);
    QFile reg(tmp.filePath("reg.csv"));
    ASSERT_TRUE(reg.open(QIODevice::WriteOnly));
    // One registration line: a quoted yacht name holding ';' and doubled quotes, a quoted value
    // spanning CR LF, and a value ending in two control bytes.
    reg.write("1;GER;4712;\"Flink; \"\"schnell\"\"\";Neumann;Lea;;;;;\"Ober\r\nDeck\";Tom\x01\x02\r\n");
    reg.close();
    const QStringList map{"--map", registration("MeldeDaten.ini")};
    // Meldungen.csv goes in first, so the group already holds registered boats when reg.csv adds
    // 4712.
    ASSERT_EQ(runCli(QStringList{"--ini-folder", tmp.path(), "import-registration", group, registration("Meldungen.csv")} + map).exitCode, 0);
    ASSERT_EQ(runCli(QStringList{"--ini-folder", tmp.path(), "import-registration", group, reg.fileName()} + map).exitCode, 0);
    // export-csv writes x_V4.7.csv next to the x.csv it is given, and that is the file imported
    // into Y.r47.
    const CliRun exported = runCli({"export-csv", group, tmp.filePath("x.csv")});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    const CliRun imported = runCli({"import-csv", tmp.filePath("x_V4.7.csv"), tmp.filePath("Y.r47")});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    // The copy must match the source row for row; in the source, 4712's yacht name holds the
    // quotes unescaped and the ';' intact.
    EXPECT_EQ(savedEntries(tmp.filePath("Y.r47")), savedEntries(group));
    EXPECT_TRUE(savedEntries(group).contains("00      4712GER&&&0100|Flink; \"schnell\"|Neumann|1|")) << savedEntries(group).join("\n").toStdString();
    ScriptedUserInterface ui;
    TDataModule2 dm;
    FileGroup copy(dm, ui);
    copy.openGroupAt(tmp.filePath("Y.r47"));
    {
        // The crew values are checked in the copy: the line break became a blank, and nothing is
        // left after Tom.
        TableScan scan(dm.Segler.filePath(), {"SSNr", "VschName", "VschVName"});
        QStringList crew;
        while (scan.next())
            if (scan.text(0).contains("4712"))
                crew << scan.text(1) << scan.text(2);
        EXPECT_EQ(crew, (QStringList{"Ober Deck", "Tom"}));
    }
    copy.CloseFileGroup();
}

TEST(RegistrationCli, NothingImportedGivesExitCodeOne)
{
    QTemporaryDir tmp;
    const QString group = tmp.filePath("Testsee.r47");
    ASSERT_EQ(runCli({"--yes", "import-csv", fixturePath("Kleinregatta_V4.7.csv"), group}).exitCode, 0);
    const QStringList entries = savedEntries(group);

    // A registration file that does not exist gives a warning and exit code 1.
    const CliRun missing = runCli({"--ini-folder", tmp.path(), "import-registration", group, tmp.filePath("fehlt.csv"), "--map",
                                registration("MeldeDaten.ini")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("Warnung: Die CSV-Datei mit den Meldedaten"));

    // Without a map of its own the command makes the template to fill in and imports nothing.
    const CliRun noMap = runCli({"--ini-folder", tmp.path(), "import-registration", group, registration("Meldungen.csv")});
    EXPECT_EQ(noMap.exitCode, 1);
    EXPECT_TRUE(noMap.err.contains("Es wird eine neue Ini-Datei angelegt."));
    EXPECT_TRUE(QFile::exists(tmp.filePath("MeldeDaten.ini")));
    EXPECT_EQ(savedEntries(group), entries);

    // With no registration file named at all, the arguments themselves are refused: exit code 2,
    // distinct from 1 for an import that read nothing.
    EXPECT_EQ(runCli({"import-registration", group}).exitCode, 2);
}

} // namespace
