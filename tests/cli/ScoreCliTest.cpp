/*
 * Runs the score command on groups made from exchange CSVs and checks what it prints, what it
 * saves, and what survives an export and re-import. savedFields reopens a group as the program
 * does and reads chosen columns of one record found by key, so every check sees saved state rather
 * than the process that scored. largeClassCsv builds a synthetic class out of record lines taken
 * from the small fixture. The tests cover the printed grid, discards that cannot apply, refused
 * runs, the rules edition kept with its points, and an overall class made of groups with a fixed
 * race.
 */
#include "data/FileGroup.h"
#include "data/TDataModule2.h"
#include "support/CliRunner.h"
#include "support/ExchangeFixtures.h"
#include "support/MadeRegatta.h"
#include "support/ScriptedUserInterface.h"

#include <QFile>
#include <QTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvane;

namespace {

/// Reads fields of the saved group the way the program opens it.
QStringList savedFields(const QString &group, QChar table, const QVariantList &key, const QStringList &fields)
{
    ScriptedUserInterface ui;
    TDataModule2 dm;
    FileGroup g(dm, ui);
    g.openGroupAt(group);
    QStringList values;
    // The letter picks the view: S gives Segler, E Ergeb, W Wf, and any other letter Klassen; the
    // cases use K for the last.
    TableView &v = table == u'S' ? dm.Segler : table == u'E' ? dm.Ergeb : table == u'W' ? dm.Wf : dm.Klassen;
    // Empty index and filter strings are set before findKey; when the key is not found the result
    // is an empty list, so a missing record shows as a mismatch in the test.
    v.setIndexAndFilter(QString(), QString(), false);
    if (v.findKey(key))
        for (const QString &f : fields)
            values << v.text(f);
    g.CloseFileGroup();
    return values;
}

/// Class 2 of the small fixture with `boats` boats of equal yardstick over two races: boat i
/// finishes i-th in race 1 and (boats - i)-th in race 2; the last boat is DNF in race 1 and
/// DNA in race 2.
QByteArray largeClassCsv(int boats)
{
    QFile fixture(fixturePath("Kleinregatta_V4.7.csv"));
    if (!fixture.open(QIODevice::ReadOnly))
        return {};
    QByteArray regatta, klasse, entry, result;
    // Later matches overwrite earlier ones; the kept lines are the regatta header, the class 2
    // record, and the entry and result lines of the boat keyed G 7, which serve as templates.
    for (const QByteArray &line : fixture.readAll().split('\n')) {
        if (line.startsWith("#Reg"))
            regatta = line.trimmed();
        else if (line.startsWith("#Kla;2;"))
            klasse = line.trimmed();
        else if (line.startsWith("#Seg;00       G 7"))
            entry = line.trimmed();
        else if (line.startsWith("#Er;00       G 7"))
            result = line.trimmed();
    }
    // Field i of a record line follows its tag.
    auto with = [](const QByteArray &line, std::initializer_list<std::pair<int, QByteArray>> values) {
        // parts[0] holds the tag, such as #Seg, so field i of the record is parts[i + 1].
        QList<QByteArray> parts = line.split(';');
        for (const auto &[i, value] : values)
            parts[i + 1] = value;
        return parts.join(';') + "\r\n";
    };
    // Seconds are counted from midnight: 3601 gives 01:00:01.
    auto time = [](int seconds) { return QTime(0, 0).addSecs(seconds).toString("hh:mm:ss").toLatin1(); };
    QByteArray csv = regatta + "\r\n" + klasse + "\r\n";
    for (int i = 1; i <= boats; ++i) {
        const QByteArray sail = QByteArray::number(i);
        // Sail 42 gives "00", then "        42" padded to ten, then "GER&&&0200"; the same form is
        // used to look up boats 1000 and 1001 below.
        const QByteArray key = "00" + sail.rightJustified(10, ' ') + "GER&&&0200";
        // Fields 1 and 3 take the sail number, field 24 gets 100 for every boat, the equal
        // yardstick, and field 33 is emptied.
        csv += with(entry, {{0, key}, {1, sail}, {3, sail}, {24, "100"}, {33, ""}});
        for (int race : {1, 2}) {
            // With 1001 boats, boat 1 places 1 and then 1000, boat 1000 places 1000 and then 1;
            // only the last boat has no time and carries DNF in race 1 and DNA in race 2.
            const int place = race == 1 ? i : boats - i;
            const bool finished = i < boats;
            const QByteArray code = finished ? "" : race == 1 ? "DNF" : "DNA";
            // The place only sets the finish time, 3600 + place seconds, which is written to both
            // time fields (7 and 8).
            const QByteArray t = finished ? time(3600 + place) : QByteArray();
            csv += with(result, {{0, key}, {1, QByteArray::number(race)}, {2, QByteArray::number(race)}, {3, sail},
                                 {7, t}, {8, t}, {15, code}});
        }
    }
    return csv;
}

// Ranks and points reach four digits here; each value is checked in the saved group and again in a
// group rebuilt from its exchange file.
TEST(ScoreCli, AThousandBoatClassKeepsEveryScoredNumberWholeThroughSaveAndExchange)
{
    QTemporaryDir dir;
    QFile csv(dir.filePath("Gross_V4.7.csv"));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write(largeClassCsv(1001));
    csv.close();
    const QString group = dir.filePath("Gross.r47");
    ASSERT_EQ(runCli({"import-csv", csv.fileName(), group}).exitCode, 0);
    // One discard over two races: each boat drops its worse race.
    const CliRun score = runCli({"score", group, "--class", "2", "--races", "1-2", "--discards", "1"});
    ASSERT_EQ(score.exitCode, 0) << score.err.toStdString();

    // Saved and opened again, then through an exchange file into a new group.
    const QString copy = dir.filePath("Kopie.r47");
    ASSERT_EQ(runCli({"export-csv", group, dir.filePath("Kopie.csv")}).exitCode, 0);
    ASSERT_EQ(runCli({"import-csv", dir.filePath("Kopie_V4.7.csv"), copy}).exitCode, 0);
    const QString k1000 = QStringLiteral("00      1000GER&&&0200"), k1001 = QStringLiteral("00      1001GER&&&0200");
    // Worked values: DNF and DNA score 1001 entries + 1 = 1002.0; boat 1001 keeps one 1002.0 after
    // the discard and ranks 1001; boat 1000 drops its 1000 from race 1, shown in parentheses,
    // leaving 1.0; race 1 counts 1001 started and 1000 timed, race 2 only 1000 started because
    // boat 1001 is DNA.
    struct Case { QChar table; QVariantList key; QStringList fields, values; } cases[] = {
        {u'S', {k1001}, {"GesamtRg", "GesamtPk"}, {"1001", "1002.0"}},
        {u'S', {k1000}, {"GesamtPk"}, {"1.0"}},
        {u'E', {k1000, 1}, {"BerechRang", "WfPkt"}, {"1000", " (1000.0) "}},
        {u'E', {k1001, 1}, {"BerechRang", "WfPkt"}, {"DNF", " (1002.0) "}},
        {u'E', {k1001, 2}, {"BerechRang", "WfPkt"}, {"DNA", "1002.0 "}},
        {u'W', {"0201G1"}, {"SegGemeldet", "SegGestartet", "SegGezeitet", "PkDnf"}, {"1001", "1001", "1000", "1002.0"}},
        {u'W', {"0202G1"}, {"SegGemeldet", "SegGestartet", "SegGezeitet", "PkDna"}, {"1001", "1000", "1000", "1002.0"}},
    };
    // Each case is checked in both groups, and the failure message names the group and the key.
    for (const QString &g : {group, copy})
        for (const Case &c : cases)
            EXPECT_EQ(savedFields(g, c.table, c.key, c.fields), c.values)
                << g.toStdString() << " " << c.key.first().toString().toStdString();
}

TEST(ScoreCli, ScoresWritesBackSavesAndPrintsTheGrid)
{
    QTemporaryDir dir;
    const QString group = dir.filePath("Klein.r47");
    ASSERT_EQ(runCli({"import-csv", fixturePath("Kleinregatta_V4.7.csv"), group}).exitCode, 0);

    const CliRun score = runCli({"score", group, "--class", "1", "--races", "1-2", "--discards", "0"});
    ASSERT_EQ(score.exitCode, 0) << score.err.toStdString();
    // A run without problems prints nothing to standard error.
    EXPECT_EQ(score.err, QString());
    // The regatta enters yacht names, so their column is there (empty for these boats).
    EXPECT_EQ(score.out, QStringLiteral(
        "\t\t\t\t\t<=== Wf\t1  ====>\t<=== Wf\t2  ====>\t<=== Ge\tsamt ==>\n"
        "Rang\tLand\tSegel-Nr\tYacht-Name\tStmann/frau\t  Rang\t    Pkt\t  Rang\t    Pkt\t    Pkt\t RL-Pkt\n"
        "    1\tGER\t    988\t\tBrügge  O.\t      2\t     2.0 \t  ZFP\t     2.0z\t     4.0\t 125.00\n"
        "    2\tGER\t   1207\t\tAhlers  P.\t      1\t     1.0 \t  DPI\t     4.0d\t     5.0\t   83.33\n"
        "    3\tDEN\t   1311\t\tSørensen  M.\t  RET\t     4.0 \t  RDG\t     2.5w\t     6.5\t   41.67\n"));
    // The total rank, points and RL points printed for 988 are saved as the same text.
    EXPECT_EQ(savedFields(group, u'S', {"00       988GER&&&0100"}, {"GesamtRg", "GesamtPk", "RLPk"}),
              QStringList({"1", "4.0", "125.00"}));
    // Races 1-2 show as the leading 11 of Gewert_Wf, and Anz_Strei saves the 0 discards asked for.
    EXPECT_EQ(savedFields(group, u'K', {1}, {"Gewert_Ok", "Gewert_Wf", "Anz_Strei"}),
              QStringList({"J", "110000000000000", "0"}));
}

TEST(ScoreCli, DiscardsThatCannotApplyAreNamedAndTheClassIsScoredWithoutThem)
{
    // Class 2 of the fixture as an exchange file from elsewhere brings it: two discards stored,
    // but only race 1 sailed.
    QTemporaryDir dir;
    QFile fixture(fixturePath("Kleinregatta_V4.7.csv"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    QByteArray csv = fixture.readAll();
    // The class 2 record is rewritten so the field after its fixed prefix goes from 0 to 2, the
    // two stored discards; the assertion first checks the text is there, so a changed fixture
    // fails here instead of importing unchanged data.
    const QByteArray classTwo = "#Kla;2;Yardstick;Y;Yardstick-Wertung;Z;Gestoppte Zeit;LPS;N;0;3;N;P;N;N;";
    ASSERT_TRUE(csv.contains(classTwo + "0;2;"));
    csv.replace(classTwo + "0;2;", classTwo + "2;2;");
    QFile variant(dir.filePath("Zwei_V4.7.csv"));
    ASSERT_TRUE(variant.open(QIODevice::WriteOnly));
    variant.write(csv);
    variant.close();
    const QString notApplied = QStringLiteral(
        "Warnung: Klasse 2 hat erst Ergebnisse einer Wettfahrt; über eine Wettfahrt wird nicht gestrichen: "
        "--discards %1 gilt nicht, gewertet wird mit 0 Streichern.\n");
    // Asking for no discard, or naming none, prints nothing; only an explicit --discards 2 is
    // named in the warning, and all three runs score with 0 discards.
    struct Case { QStringList before, after; QString err; } cases[] = {
        {{"--yes", "score"}, {"--races", "1", "--discards", "0"}, QString()},
        {{"score"}, {"--races", "1"}, QString()},
        {{"score"}, {"--races", "1", "--discards", "2"}, notApplied.arg(2)},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Each case gets a fresh group, because a run saves its results and class settings.
        const QString group = dir.filePath(QStringLiteral("Zwei%1.r47").arg(++n));
        ASSERT_EQ(runCli({"import-csv", variant.fileName(), group}).exitCode, 0);
        const QStringList args = c.before + QStringList{group, "--class", "2"} + c.after;
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliRun score = runCli(args);
        ASSERT_EQ(score.exitCode, 0) << score.err.toStdString();
        EXPECT_EQ(score.err, c.err);
        // With only race 1 scored, totals equal race 1 places: G 7 first with 1.0, G 41 second
        // with 2.0.
        EXPECT_EQ(savedFields(group, u'S', {"00       G 7GER&&&0200"}, {"GesamtRg", "GesamtPk"}), QStringList({"1", "1.0"}));
        EXPECT_EQ(savedFields(group, u'S', {"00      G 41GER&&&0200"}, {"GesamtRg", "GesamtPk"}), QStringList({"2", "2.0"}));
        // The saved discard count is 0 after every run, replacing the 2 the import brought.
        EXPECT_EQ(savedFields(group, u'K', {2}, {"Anz_Strei"}), QStringList{"0"});
    }
}

TEST(ScoreCli, ARefusedRunWritesNothingAndSaysWhy)
{
    QTemporaryDir dir;
    const QString group = dir.filePath("Klein.r47");
    ASSERT_EQ(runCli({"import-csv", fixturePath("Kleinregatta_V4.7.csv"), group}).exitCode, 0);

    // G 7 has incomplete results in race 1 of class 3, so the run is refused with exit code 1,
    // nothing on standard output, and the whole message on standard error.
    const CliRun score = runCli({"--yes", "score", group, "--class", "3", "--races", "1"});
    EXPECT_EQ(score.exitCode, 1);
    EXPECT_EQ(score.out, QString());
    EXPECT_EQ(score.err, QStringLiteral(
        "Fehler: Segel-Nr. GER G 7   Wettfahrt 1\nErgebnis-Daten unvollständig eingegeben!\n"
        "Auswertung kann nicht durchgeführt werden!\n"
        "Fehler: Die gesegelten Ergebnisse für die zu wertenden Wettfahrten oder die Yardstickzahlen oder\n"
        "andere erforderliche Daten wurden unvollständig eingegeben!\n\nBitte überprüfen Sie die Ergebnis-Eingabe.\n"
        "Die Auswertung wurde abgebrochen!\n"));
    // Nothing was written: 301's total rank stays 0 and its points empty.
    EXPECT_EQ(savedFields(group, u'S', {"00       301GER&&&0300"}, {"GesamtRg", "GesamtPk"}),
              QStringList({"0", ""}));

    // Races 1-3 of class 1 are also refused with 1, while class numbers 16 and 01 are rejected as
    // arguments with 2.
    EXPECT_EQ(runCli({"score", group, "--class", "1", "--races", "1-3"}).exitCode, 1);
    EXPECT_EQ(runCli({"score", group, "--class", "16"}).exitCode, 2);
    EXPECT_EQ(runCli({"score", group, "--class", "01"}).exitCode, 2);
}

TEST(ScoreCli, RulesEditionChosenForTheRunIsSavedWithItsPoints)
{
    QTemporaryDir dir;
    const QString group = dir.filePath("Klein.r47");
    ASSERT_EQ(runCli({"import-csv", fixturePath("Kleinregatta_V4.7.csv"), group}).exitCode, 0);
    // The fourth line that info prints names the rules edition.
    auto rulesLine = [&] {
        const QStringList lines = runCli({"info", group}).out.split(u'\n');
        return lines.value(3);
    };
    EXPECT_EQ(rulesLine(), QStringLiteral("Wettfahrtregeln\twie bisher")) << "an imported file without the rules line";

    // 988 sailed race 2 first with a ZFP: three boats, DNF score 4, 20 % = 0.8 points.
    struct Case {
        const char *word, *caption, *race2, *total;
    } const cases[] = {
        {"2025", "WR 2025–2028", "1.8z", "3.8"},
        {"2021", "WR 2021–2024", "2.0z", "4.0"},
        {"bisher", "wie bisher", "2.0z", "4.0"},
    };
    // All cases score the same group in turn, so each also shows the saved edition replacing the
    // one before.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        const CliRun score = runCli({"score", group, "--class", "1", "--races", "1-2", "--discards", "0", "--rules", c.word});
        ASSERT_EQ(score.exitCode, 0) << score.err.toStdString();
        // The grid right-justifies race points to 9 characters and the total to 8, with a tab
        // between them.
        EXPECT_TRUE(score.out.contains(QString::fromUtf8(c.race2).rightJustified(9) + u'\t' + QString::fromUtf8(c.total).rightJustified(8)))
            << score.out.toStdString();
        EXPECT_EQ(rulesLine(), QStringLiteral("Wettfahrtregeln\t") + QString::fromUtf8(c.caption));
        EXPECT_EQ(savedFields(group, u'E', {"00       988GER&&&0100", 2}, {"WfPkt"}), QStringList{QString::fromUtf8(c.race2)});
    }

    // An edition outside the three words is an argument error with exit code 2.
    const CliRun wrong = runCli({"score", group, "--class", "1", "--rules", "2024"});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("--rules erwartet 2025, 2021 oder bisher"))) << wrong.err.toStdString();

    // A new regatta is scored under the rules in force.
    const QString fresh = dir.filePath("Neu.r47");
    ASSERT_EQ(runCli({"new", fresh}).exitCode, 0);
    EXPECT_EQ(runCli({"info", fresh}).out.split(u'\n').value(3), QString::fromUtf8("Wettfahrtregeln\tWR 2025–2028"));
}

} // namespace

namespace {

TEST(ScoreCliGroups, TheOverallClassIsScoredAsOnTheTabAndAFixedRaceLeftOutNeedsYes)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath("Gruppen_V4.7.csv"), group = dir.filePath("Gruppen.r47");
    // The group fixture text is written to disk first, because import-csv reads it from a file.
    ASSERT_TRUE(TextFile::writeText(csv, groupfixtures::twoGroupsAfterASplit()));
    ASSERT_EQ(runCliInProcess({"--ini-folder", dir.path(), "import-csv", csv, group}).exitCode, 0);

    // Race 2 alone: race 1 is fixed and stays unless --yes takes it out.
    const CliRun refused = runCliInProcess({"--ini-folder", dir.path(), "score", group, "--class", "3", "--races", "2"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("Wettfahrt 1 ist fixiert und bleibt in der Wertung")) << refused.err.toStdString();
    EXPECT_EQ(savedFields(group, u'S', {groupfixtures::entryKey(4, 1)}, {"GesamtPk"}), QStringList{""});

    // The stored marks: the groups are scored first, the overall class adds up both races.
    const CliRun scored = runCliInProcess({"--ini-folder", dir.path(), "score", group, "--class", "3"});
    ASSERT_EQ(scored.exitCode, 0) << scored.err.toStdString();
    EXPECT_EQ(savedFields(group, u'S', {groupfixtures::entryKey(4, 1)}, {"GesamtRg"}), QStringList{"1"});
    // Only the first non-blank character of the saved points is compared, and it must be 5.
    EXPECT_EQ(savedFields(group, u'E', {groupfixtures::entryKey(3, 1), 2}, {"WfPkt"}).value(0).trimmed().left(1), "5");

    // With --yes race 1 is taken out, and Gewert_Wf reads 02 where the full run had both races.
    const CliRun taken = runCliInProcess({"--ini-folder", dir.path(), "--yes", "score", group, "--class", "3", "--races", "2"});
    ASSERT_EQ(taken.exitCode, 0) << taken.err.toStdString();
    EXPECT_EQ(savedFields(group, u'K', {3}, {"Gewert_Wf"}), QStringList{"020000000000000"});
}

} // namespace
