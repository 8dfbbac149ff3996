/*
 * Tests the enter-results command end to end, plus the parser behind it. Each test first builds a
 * group with import-csv from a fixture, then writes result files into a temporary folder and runs
 * the command with runCli. It then reopens the saved group with its own FileGroup to count or read
 * the stored results. The first test scores typed-in results against the same results imported as
 * exchange lines. The others check that any refused line leaves zero stored results and that the
 * error names the line. The last test covers a race sailed before a group split.
 */
#include "cli/EnterResultsCommand.h"
#include "common/TextFile.h"
#include "data/FileGroup.h"
#include "data/TDataModule2.h"
#include "data/TableBulk.h"
#include "support/CliRunner.h"
#include "support/ExchangeFixtures.h"
#include "support/MadeRegatta.h"
#include "support/ScriptedUserInterface.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvane;

namespace {

// ASSERT_TRUE in a void helper returns only from the helper and records the failure. The QFile
// closes when it goes out of scope, so the bytes are on disk before the caller runs the command.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

/// Number of stored results of the saved group.
int storedResults(const QString &group)
{
    // The group is opened in a fresh data module and UI, so the count sees only what the command
    // saved. Rows are counted by scanning the Ergeb file and reading only SSNr, and the group is
    // closed before the count is returned.
    ScriptedUserInterface ui;
    TDataModule2 dm;
    FileGroup g(dm, ui);
    g.openGroupAt(group);
    int n = 0;
    TableScan scan(dm.Ergeb.filePath(), {QStringLiteral("SSNr")});
    while (scan.next())
        ++n;
    g.CloseFileGroup();
    return n;
}

QString key(const char *sailNr, int classNr)
{
    // The key is "00", the sail number right-justified to 10 characters with blanks, "GER&&&", the
    // class as two digits, then "00". For example, key("11", 1) gives "00", eight blanks, "11",
    // "GER&&&01", "00".
    return QStringLiteral("00") + QString::fromLatin1(sailNr).rightJustified(10, u' ') + QStringLiteral("GER&&&%1").arg(classNr, 2, 10, QLatin1Char('0')) + QStringLiteral("00");
}

/// The same results as exchange lines: sail number, class, place, finish time, code, value, ZFP count.
QByteArray exchangeResults()
{
    struct R {
        const char *sail;
        int cls;
        const char *rank, *time, *code, *value;
        int zfp;
    };
    // These rows carry the same results as laser.txt and folke.txt further down, so the typed
    // group and the imported group end up with equal results. An empty string leaves its field
    // blank.
    const R results[] = {{"11", 1, "1", "", "", "", 0},    {"12", 1, "2", "", "", "", 0},        {"13", 1, "2", "", "", "", 0},
                         {"14", 1, "", "", "DNF", "", 0},  {"15", 1, "4", "", "RDG", "2,0", 0},  {"16", 1, "5", "", "ZFP", "", 2},
                         {"31", 3, "", "01:10:00", "", "", 0}, {"32", 3, "", "01:05:00", "", "", 0}, {"33", 3, "", "", "DNS", "", 0}};
    QStringList lines;
    // The six-argument arg call fills %1 to %6, and the finish time fills both %4 fields. The
    // later arg(r.zfp) then fills the %7 that is still left.
    for (const R &r : results)
        lines << QStringLiteral("#Er;%1;1;1;%2;GER;%3;;%4;%4;;;;;;%5;%6;;%7;;0;;")
                     .arg(key(r.sail, r.cls), QLatin1String(r.sail), QLatin1String(r.rank), QLatin1String(r.time), QLatin1String(r.value),
                          QLatin1String(r.code))
                     .arg(r.zfp);
    // Lines are joined with CR LF and end with one more CR LF, so the last result line is
    // terminated after it is appended to the fixture bytes.
    return TextFile::toCp1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// Results reach the typed group through enter-results and the imported group through exchange
// lines. Scoring each class must then print identical output.
TEST(EnterResultsCli, EnteredResultsScoreAsImportedOnes)
{
    QTemporaryDir dir;
    const QString typed = dir.filePath("Getippt.r47"), imported = dir.filePath("Importiert.r47");
    ASSERT_EQ(runCli({"import-csv", fixturePath("Ergebniseingabe_V4.7.csv"), typed}).exitCode, 0);
    QFile fixture(fixturePath("Ergebniseingabe_V4.7.csv"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    // The imported group gets the fixture's entries plus the results, because the exchange lines
    // are appended after the fixture bytes.
    writeFile(dir.filePath("Mit_V4.7.csv"), fixture.readAll() + exchangeResults());
    ASSERT_EQ(runCli({"import-csv", dir.filePath("Mit_V4.7.csv"), imported}).exitCode, 0);

    // A spreadsheet's file: UTF-8 with BOM and LF; a tie needs --yes.
    writeFile(dir.filePath("laser.txt"), "\xEF\xBB\xBF# Laser, Wettfahrt 1\nGER 11;1\n12;2\n13;2\n14;;DNF\n15;4;RDG;2\n16;5;ZFP;;2\n");
    // A timing system's file: Windows-1252 with CR LF.
    writeFile(dir.filePath("folke.txt"), "31;01:10:00\r\n32;01:05:00\r\n33;;DNS\r\n");
    // Boats 12 and 13 share place 2, so --yes accepts the tie. "GER 11" shows that a nationality
    // prefix is read. Six lines give six results.
    const CliRun laser = runCli({"--yes", "enter-results", typed, "--class", "1", "--race", "1", dir.filePath("laser.txt")});
    ASSERT_EQ(laser.exitCode, 0) << laser.err.toStdString();
    EXPECT_EQ(laser.out, "6 Ergebnisse für Klasse 1, Wettfahrt 1 eingegeben.\n");
    // No tie occurs in class 3, which is scored by finish time, so --yes is not needed here.
    const CliRun folke = runCli({"enter-results", typed, "--class", "3", "--race", "1", dir.filePath("folke.txt")});
    ASSERT_EQ(folke.exitCode, 0) << folke.err.toStdString();

    for (const char *cls : {"1", "3"}) {
        SCOPED_TRACE(cls);
        const CliRun a = runCli({"score", typed, "--class", cls, "--races", "1"});
        const CliRun b = runCli({"score", imported, "--class", cls, "--races", "1"});
        ASSERT_EQ(a.exitCode, 0) << a.err.toStdString();
        ASSERT_EQ(b.exitCode, 0) << b.err.toStdString();
        EXPECT_EQ(a.out, b.out);
        // Requiring more than three lines keeps two empty or header-only outputs from passing as
        // equal.
        EXPECT_GT(a.out.count(u'\n'), 3);
    }
}

TEST(EnterResultsCli, ARefusedLineSavesNothingAndNamesTheLine)
{
    QTemporaryDir dir;
    const QString group = dir.filePath("Regatta.r47");
    ASSERT_EQ(runCli({"import-csv", fixturePath("Ergebniseingabe_V4.7.csv"), group}).exitCode, 0);
    const struct {
        const char *name;
        QByteArray file;
        QString lastError;
    } cases[] = {
        {"unknown boat", "11;1\n12;2\n99;3\n", "Fehler: Zeile 3: Segel-Nr. \"99\" ist in Klasse 1 nicht gemeldet.\n"},
        {"duplicate place without the tie rule", "11;1\n12;1\n", "Fehler: Zeile 2: Ergebnis abgelehnt.\n"},
        {"a place that is no number", "#\n11;1.\n", "Fehler: Zeile 2: Ergebnis abgelehnt.\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir.filePath("f.txt"), c.file);
        const CliRun run = runCli({"enter-results", group, "--class", "1", "--race", "1", dir.filePath("f.txt")});
        EXPECT_EQ(run.exitCode, 1);
        // Only the end of the error output is fixed, so messages written before the final
        // line-naming error do not matter.
        EXPECT_TRUE(run.err.endsWith(c.lastError)) << run.err.toStdString();
        EXPECT_EQ(storedResults(group), 0);
    }
    // A one-digit hour is refused in the class run by times. The time-format message comes before
    // the line rejection, and the two are compared exactly.
    writeFile(dir.filePath("f.txt"), "31;1:10:00\n");
    const CliRun time = runCli({"enter-results", group, "--class", "3", "--race", "1", dir.filePath("f.txt")});
    EXPECT_EQ(time.exitCode, 1);
    EXPECT_EQ(time.err, "Fehler: Der eingegebene Wert \"1:10:00\" stellt keine gültige Zeit dar!\nStunden, Minuten und Sekunden müssen "
                        "zweistellig eingegeben werden.\nFehler: Zeile 1: Ergebnis abgelehnt.\n");
}

TEST(EnterResultsCli, BadLinesAreRefusedWithTheirReason)
{
    QTemporaryDir dir;
    const QString group = dir.filePath("Regatta.r47");
    ASSERT_EQ(runCli({"import-csv", fixturePath("Ergebniseingabe_V4.7.csv"), group}).exitCode, 0);
    const QString zfp = QStringLiteral("Der eingegebene Wert \"%1\" ist ungültig!\nDie Anzahl der ZFP-Strafen kann 1 bis 5 sein.");
    const struct {
        const char *name;
        QByteArray file;
        QString err;
    } cases[] = {
        {"the same boat twice", "11;1\n12;2\nGER 11;3\n", "Fehler: Zeile 3: Das Boot \"GER 11\" steht schon in Zeile 1.\n"},
        {"ZFP count too large", "16;5;ZFP;;99999\n", "Fehler: Zeile 1: " + zfp.arg("99999") + "\n"},
        {"ZFP count no number", "16;5;ZFP;;x\n", "Fehler: Zeile 1: " + zfp.arg("x") + "\n"},
        {"ZFP count negative", "16;5;ZFP;;-3\n", "Fehler: Zeile 1: " + zfp.arg("-3") + "\n"},
        {"ZFP count without the code", "16;5;;;2\n", "Fehler: Zeile 1: Eine Anzahl ZFP-Strafen gehört nur zum Code ZFP.\n"},
        {"a value without its code", "15;4;DSQ;2\n",
         "Fehler: Zeile 1: Ein Wert (Wiedergutmachung oder Strafplätze) gehört nur zu den Codes RDG, SCP und DPI.\n"},
        {"a start time in a class by places", "11;1;;;;10:00:00\n",
         "Fehler: Zeile 1: Eine Startzeit je Boot gehört nur zu einer Klasse mit Einzelstart.\n"},
        {"a seventh field", "11;1\n12;2;;;;;3\n",
         "Fehler: Zeile 2: Die Zeile hat 7 Felder; eine Ergebniszeile hat höchstens 6:\nSegel-Nr.;Rang oder Zielzeit;Code;Wert;Anzahl "
         "ZFP;Startzeit\n"},
        {"a negative value", "15;4;RDG;-3\n",
         "Fehler: Der eingegebene Wert \"-3\" ist ungültig!\nBitte einen Wert von 0 bis 999,9 eingeben.\nFehler: Zeile 1: Ergebnis "
         "abgelehnt.\n"},
        {"place 0", "11;0\n", "Fehler: Der Wert 0 ist kein gültiger Rangplatz\nFehler: Zeile 1: Ergebnis abgelehnt.\n"},
        {"a huge place", "11;99999\n",
         "Fehler: \"99999\"  ist kein gültiger Rang!\nEin Rang kann höchstens 999 sein.\nFehler: Zeile 1: Ergebnis abgelehnt.\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir.filePath("f.txt"), c.file);
        // --yes is given, so a tie cannot be the cause of a refusal. Each case must fail on its
        // own check, with the whole error text compared exactly.
        const CliRun run = runCli({"--yes", "enter-results", group, "--class", "1", "--race", "1", dir.filePath("f.txt")});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(storedResults(group), 0);
    }
    // Empty fields a spreadsheet leaves at the end of a line are no seventh field.
    writeFile(dir.filePath("f.txt"), "11;1;;;;;;\n12;2;;;;;\n");
    const CliRun padded = runCli({"enter-results", group, "--class", "1", "--race", "1", dir.filePath("f.txt")});
    EXPECT_EQ(padded.exitCode, 0) << padded.err.toStdString();
    EXPECT_EQ(storedResults(group), 2);
}

TEST(EnterResultsCli, FileLinesAreReadInEitherEncoding)
{
    const QList<ResultFileLine> lines = parseResultFile("# Kopf\r\nDEN 1311;3;RDG;4,5;;\r\n\r\nG 7;01:02:03\r\n\xc4X;;DNC");
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].lineNumber, 2);
    EXPECT_EQ(lines[0].nationality, "DEN");
    EXPECT_EQ(lines[0].sailNumber, "1311");
    EXPECT_EQ(lines[0].value, "4,5");
    // Only three letters before the blank are a nationality: "G 7" is a sail number.
    EXPECT_EQ(lines[1].nationality, "");
    EXPECT_EQ(lines[1].sailNumber, "G 7");
    EXPECT_EQ(lines[2].sailNumber, QStringLiteral("ÄX"));
    EXPECT_EQ(lines[2].code, "DNC");
}

} // namespace

namespace {

// In twoGroupsAfterASplit, boat 7 now sails in class 2 but finished race 1 of class 1. Entering
// that race is refused without --yes and accepted with it.
TEST(EnterResultsCliGroups, ARaceOfAnEarlierSplitIsReplacedScoredInThatSplitAndStaysFixed)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath("Gruppen_V4.7.csv"), group = dir.filePath("Gruppen.r47");
    ASSERT_TRUE(TextFile::writeText(csv, groupfixtures::twoGroupsAfterASplit()));
    ASSERT_EQ(runCli({"import-csv", csv, group}).exitCode, 0);
    // Race 1 of class 1 was sailed by boats 2, 3 and 7 (7 sails in class 2 now).
    writeFile(dir.filePath("f.txt"), "3;1\n2;2\n7;3\n");
    EXPECT_EQ(runCli({"enter-results", group, "--class", "1", "--race", "1", dir.filePath("f.txt")}).exitCode, 1);
    const CliRun run = runCli({"--yes", "enter-results", group, "--class", "1", "--race", "1", dir.filePath("f.txt")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    ScriptedUserInterface ui;
    TDataModule2 dm;
    FileGroup g(dm, ui);
    g.openGroupAt(group);
    auto points = [&](int boat) {
        // The lookup uses each boat's class-1 entry key and race 1. A result that is missing there
        // gives an empty string, which shows up as a blank in the joined list.
        return dm.Ergeb.findKey({groupfixtures::entryKey(boat, 1), 1}) ? dm.Ergeb.text("WfPkt").trimmed() : QString();
    };
    // Commas are turned into dots so the points compare the same whichever decimal separator is
    // stored.
    EXPECT_EQ(QStringList({points(3), points(2), points(7)}).join('|').replace(',', '.'), "1.0|2.0|3.0");
    ASSERT_TRUE(dm.Segler.findKey({groupfixtures::entryKey(7, 1)}));
    EXPECT_EQ(dm.Segler.text("PKl").trimmed(), "2");
    ASSERT_TRUE(dm.Klassen.findKey({1}));
    // Class 1's Gewert_Wf is compared as a whole string after the entry.
    EXPECT_EQ(dm.Klassen.text("Gewert_Wf"), "210000000000000");
    g.CloseFileGroup();
}

} // namespace
