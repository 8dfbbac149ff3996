/*
 * Tests the groups command through runCliInProcess on regattas that are built in code, not
 * imported. makeGroupRegatta creates classes, eight ranked boats and one ordinary boat, then saves
 * and closes the group. Every CLI call works on that saved file, and savedBoats reopens it to read
 * PKl, SK1, GesamtRg and, when asked, each class's Gewert_Wf. The first test walks through
 * refusals, the first split, race 1, a new split, gold and silver, and the reset. The second
 * checks that results and crew rows follow keys renamed by a split of a group freshly opened from
 * disk.
 */
#include "data/FileGroup.h"
#include "data/Keys.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "data/TableBulk.h"
#include "support/CliRunner.h"
#include "support/ScriptedUserInterface.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace kelvane;

namespace {

/// A saved group regatta: group classes 1 and 2, the overall class 3, and the ordinary class 4
/// with one boat "O". Boats "1" to "8" have qualifying rank = sail number.
QString makeGroupRegatta(const QString &folder)
{
    ScriptedUserInterface ui;
    TDataModule2 dm;
    FileGroup group(dm, ui);
    // The data folder is set before NewFileGroup. RecordRules lives only inside the inner block,
    // so it is destroyed before the group is saved.
    group.setDataFolder(folder);
    group.NewFileGroup();
    {
        RecordRules rules(dm, group, ui);
        // The Regatta table gets one row, but only if it is empty.
        if (dm.Regatta.isEmpty()) {
            dm.Regatta.insert();
            dm.Regatta.post();
        }
        // Each class is first posted with its number and scoring fields, then edited and posted
        // again with Kl_Art and GR_Wert.
        for (auto [nr, kind, groupScoring] : {std::tuple{1, "P", true}, {2, "P", true}, {3, "S", true}, {4, "P", false}}) {
            dm.Klassen.insert();
            dm.Klassen.setInteger(QStringLiteral("KlNr"), nr);
            dm.Klassen.setText(QStringLiteral("KlName"), QStringLiteral("Klasse %1").arg(nr));
            dm.Klassen.setText(QStringLiteral("Wert_Art"), QStringLiteral("K"));
            dm.Klassen.setText(QStringLiteral("Erg_Art"), QStringLiteral("R"));
            dm.Klassen.setText(QStringLiteral("Pkt_System"), QStringLiteral("LPS"));
            dm.Klassen.post();
            dm.Klassen.edit();
            dm.Klassen.setText(QStringLiteral("Kl_Art"), QString::fromLatin1(kind));
            dm.Klassen.setLogical(QStringLiteral("GR_Wert"), groupScoring);
            dm.Klassen.post();
        }
        // The cache is reloaded after all classes exist and before any boat is posted.
        rules.reloadClassCache();
        auto add = [&](const QString &sail, int pkl, int sk1, int quali) {
            dm.Segler.insert();
            dm.Segler.setText(QStringLiteral("Nat"), QStringLiteral("GER"));
            dm.Segler.setText(QStringLiteral("SNr"), sail);
            dm.Segler.setText(QStringLiteral("PKl"), QString::number(pkl));
            // SK1 and QualRg are written only when nonzero, so boat "O" in class 4 gets neither.
            if (sk1)
                dm.Segler.setText(QStringLiteral("SK1"), QString::number(sk1));
            if (quali)
                dm.Segler.setInteger(QStringLiteral("QualRg"), quali);
            dm.Segler.post();
        };
        for (int i = 1; i <= 8; ++i)
            add(QString::number(i), 1, 3, i);
        add(QStringLiteral("O"), 4, 0, 0);
    }
    const QString file = folder + QStringLiteral("/Gruppen.r47");
    // fileNext supplies the file name that SaveCommand asks for.
    ui.fileNext(file);
    group.SaveCommand();
    group.CloseFileGroup();
    return file;
}

struct Boat {
    QString pkl, sk1;
    int rank = 0;
};

/// Every boat of the saved group by sail number, and the race marks of its classes.
std::map<QString, Boat> savedBoats(const QString &file, std::map<int, QString> *marks = nullptr)
{
    ScriptedUserInterface ui;
    TDataModule2 dm;
    FileGroup g(dm, ui);
    g.openGroupAt(file);
    std::map<QString, Boat> boats;
    TableScan scan(dm.Segler.filePath(), {QStringLiteral("SNr"), QStringLiteral("PKl"), QStringLiteral("SK1"), QStringLiteral("GesamtRg")});
    while (scan.next())
        boats[scan.text(0)] = {scan.text(1).trimmed(), scan.text(2).trimmed(), scan.integer(3)};
    if (marks) {
        TableScan k(dm.Klassen.filePath(), {QStringLiteral("KlNr"), QStringLiteral("Gewert_Wf")});
        while (k.next())
            (*marks)[k.integer(0)] = k.text(1);
    }
    g.CloseFileGroup();
    return boats;
}

QString classesOf(const std::map<QString, Boat> &boats)
{
    QString text;
    // The PKl values of boats 1 to 8 are joined in sail order. For example, "12211221" puts boats
    // 1, 4, 5 and 8 in class 1 and the rest in class 2.
    for (int i = 1; i <= 8; ++i)
        text += boats.at(QString::number(i)).pkl;
    return text;
}

CliRun run(const QString &file, QStringList args)
{
    // The command is taken off the front, and the file is put second. For example, run(file,
    // {"info"}) runs {"info", file}.
    const QString command = args.takeFirst();
    return runCliInProcess(QStringList{command, file} + args);
}

TEST(GroupsCli, ARegattaRunsFromTheFirstSplitToGoldAndSilverAndTheOrdinaryBoatStays)
{
    QTemporaryDir dir;
    const QString file = makeGroupRegatta(dir.path());
    const QString ordinaryClass = QStringLiteral("4");

    // Refusals write nothing.
    CliRun r = run(file, {"groups", "--first", "meander", "--groups", "3"});
    // Three groups are refused, and a new split before any first split fails too. The check that
    // follows shows both refusals left every boat in class 1.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith("Fehler: Sie haben  3  Gruppen geplant, es ist/sind aber nur  2  Primärklasse(n) definiert!"))
        << r.err.toStdString();
    r = run(file, {"groups", "--new"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(classesOf(savedBoats(file)), "11111111");

    r = run(file, {"groups", "--first", "meander", "--groups", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith("Information: Info über die Verwendung von Klassen:")) << r.err.toStdString();
    // A meander over qualifying ranks 1 to 8 gives classes 1, 2, 2, 1, 1, 2, 2, 1.
    EXPECT_EQ(classesOf(savedBoats(file)), "12211221");
    r = run(file, {"info"});
    EXPECT_TRUE(r.out.endsWith("Gruppenart\t1\nGruppenzahl\t2\nGruppenpaare\t0\t\n")) << r.out.toStdString();

    // Race 1 in both groups, the later boats ahead; scored in each group and overall.
    const std::map<int, QByteArray> race1{{1, "8;1\n5;2\n4;3\n1;4\n"}, {2, "7;1\n6;2\n3;3\n2;4\n"}};
    for (const auto &[classNr, lines] : race1) {
        const QString results = dir.filePath(QStringLiteral("wf1_%1.txt").arg(classNr));
        QFile f(results);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines);
        f.close();
        r = run(file, {"enter-results", "--class", QString::number(classNr), "--race", "1", results});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    for (const char *c : {"1", "2", "3"}) {
        r = run(file, {"score", "--class", c, "--races", "1"});
        ASSERT_EQ(r.exitCode, 0) << c << r.err.toStdString();
    }
    // Once a race has been entered and scored, a first split is refused.
    r = run(file, {"groups", "--first", "meander", "--groups", "2"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Eine \"Gruppenbildung vor dem ersten Start\" ist nicht mehr möglich!")) << r.err.toStdString();

    // The new split follows the overall ranks and fixes race 1 of the group classes.
    r = run(file, {"groups", "--new"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    std::map<int, QString> marks;
    auto boats = savedBoats(file, &marks);
    EXPECT_EQ(marks.at(1).left(1), "2");
    EXPECT_EQ(marks.at(2).left(1), "2");
    std::vector<std::pair<int, int>> byRank; // overall rank, sail number
    for (int i = 1; i <= 8; ++i)
        byRank.push_back({boats.at(QString::number(i)).rank, i});
    std::stable_sort(byRank.begin(), byRank.end(), [](auto a, auto b) { return a.first < b.first; });
    EXPECT_EQ(byRank.front().first, 1);
    QString meander;
    for (auto [rank, sail] : byRank)
        meander += boats.at(QString::number(sail)).pkl;
    EXPECT_EQ(meander, "12211221");
    EXPECT_EQ(boats.at("O").pkl, ordinaryClass);

    // Gold and silver: one class for both is refused; then the first four of the ranking sail gold.
    r = run(file, {"groups", "--final", "--gold", "4", "--gold-class", "2", "--silver-class", "2"});
    // The same class for gold and silver is refused. With separate classes, the four best-ranked
    // boats go to class 2.
    EXPECT_EQ(r.exitCode, 1);
    r = run(file, {"groups", "--final", "--gold", "4", "--gold-class", "2", "--silver-class", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    boats = savedBoats(file);
    byRank.clear();
    for (int i = 1; i <= 8; ++i)
        byRank.push_back({boats.at(QString::number(i)).rank, i});
    std::stable_sort(byRank.begin(), byRank.end(), [](auto a, auto b) { return a.first < b.first; });
    QString goldSilver;
    for (auto [rank, sail] : byRank)
        goldSilver += boats.at(QString::number(sail)).pkl;
    EXPECT_EQ(goldSilver, "22221111");
    r = run(file, {"info"});
    EXPECT_TRUE(r.out.endsWith("Gruppenart\t3\nGruppenzahl\t2\nGruppenpaare\t0\t\nGold\t4\tKlasse\t2\nSilber\tKlasse\t1\n"))
        << r.out.toStdString();

    // The reset asks first; after sailed races the boats keep their classes.
    r = run(file, {"groups", "--reset"});
    // The reset without --yes is refused. With --yes, every boat keeps the class it had after gold
    // and silver, and info drops the group lines.
    EXPECT_EQ(r.exitCode, 1);
    r = runCliInProcess({"--yes", "groups", file, "--reset"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(classesOf(savedBoats(file)), classesOf(boats));
    EXPECT_EQ(savedBoats(file).at("O").pkl, ordinaryClass);
    EXPECT_FALSE(run(file, {"info"}).out.contains("Gruppenart"));
}

} // namespace

namespace {

// A split from the command line works on a group opened from disk, whose working files build
// their indexes only when needed: the moves must come out as they do with the indexes there.
// Two boats "7": B leaves class 2 for 3 before A moves from 1 into the key B has just left;
// results were left under boat "4"'s key in class 3 by an entry deleted long ago.
TEST(GroupsCli, ASplitOfAGroupOpenedFromDiskTakesResultsAndCrewsAlongAKeyChain)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Kette.r47"));
    // Two keys for boat "7", one in class 1 and one in class 2, built before the group exists.
    const QString a = Keys::makeSSNr("7", "GER", 1, 0), b = Keys::makeSSNr("7", "GER", 2, 0);
    {
        ScriptedUserInterface ui;
        TDataModule2 dm;
        FileGroup group(dm, ui);
        group.setDataFolder(dir.path());
        group.NewFileGroup();
        {
            RecordRules rules(dm, group, ui);
            if (dm.Regatta.isEmpty()) {
                dm.Regatta.insert();
                dm.Regatta.post();
            }
            for (auto [nr, kind] : {std::pair{1, "P"}, {2, "P"}, {3, "P"}, {4, "S"}}) {
                dm.Klassen.insert();
                dm.Klassen.setInteger(QStringLiteral("KlNr"), nr);
                dm.Klassen.setText(QStringLiteral("KlName"), QStringLiteral("Klasse %1").arg(nr));
                dm.Klassen.post();
                dm.Klassen.edit();
                dm.Klassen.setText(QStringLiteral("Kl_Art"), QString::fromLatin1(kind));
                dm.Klassen.setLogical(QStringLiteral("GR_Wert"), true);
                dm.Klassen.post();
            }
            rules.reloadClassCache();
            int quali = 0;
            // QualRg runs 1 to 6 in insertion order. A meander over three groups maps ranks 1 to 6
            // to classes 1, 2, 3, 3, 2, 1. So "7"/class 2 (rank 3) moves to class 3 and "7"/class
            // 1 (rank 5) moves to class 2, while boat "4" (rank 4) moves into class 3.
            for (auto [sail, pkl] : {std::pair{"1", 1}, {"2", 1}, {"7", 2}, {"4", 1}, {"7", 1}, {"6", 1}}) {
                dm.Segler.insert();
                dm.Segler.setText(QStringLiteral("Nat"), QStringLiteral("GER"));
                dm.Segler.setText(QStringLiteral("SNr"), QString::fromLatin1(sail));
                dm.Segler.setText(QStringLiteral("PKl"), QString::number(pkl));
                dm.Segler.setText(QStringLiteral("SK1"), QStringLiteral("4"));
                dm.Segler.setInteger(QStringLiteral("QualRg"), ++quali);
                ASSERT_TRUE(dm.Segler.post());
            }
        }
        // With record rules off, results can be stored for any key, including a class-3 key of
        // boat "4" that has no entry. Wfx and Wf both hold the race number.
        TDataModule2::RulesOff off(dm);
        for (auto [key, race, rank] : {std::tuple{a, 1, "11"}, {a, 2, "12"}, {b, 1, "21"}, {Keys::makeSSNr("4", "GER", 3, 0), 1, "99"}}) {
            ASSERT_TRUE(dm.Ergeb.insert());
            dm.Ergeb.setText(QStringLiteral("SSNr"), key);
            dm.Ergeb.setInteger(QStringLiteral("Wfx"), race);
            dm.Ergeb.setInteger(QStringLiteral("Wf"), race);
            dm.Ergeb.setText(QStringLiteral("GesegRang"), QString::fromLatin1(rank));
            ASSERT_TRUE(dm.Ergeb.post());
        }
        // Crew names are written straight into the Crew file, under keys a and b only.
        TableUpdate crew(dm.Crew.filePath(), {QStringLiteral("Crew4Name")});
        ASSERT_TRUE(crew.apply({a}, {QStringLiteral("Anna")}));
        ASSERT_TRUE(crew.apply({b}, {QStringLiteral("Berta")}));
        ui.fileNext(file);
        group.SaveCommand();
        group.CloseFileGroup();
    }

    const CliRun r = run(file, {"groups", "--first", "meander", "--groups", "3"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    ScriptedUserInterface ui;
    TDataModule2 dm;
    FileGroup g(dm, ui);
    g.openGroupAt(file);
    std::map<QString, QString> results; // key, race -> rank
    // Results are keyed as "SSNr/Wfx" so a key and a race can be compared as one string.
    for (TableScan scan(dm.Ergeb.filePath(), {QStringLiteral("SSNr"), QStringLiteral("Wfx"), QStringLiteral("GesegRang")}); scan.next();)
        results[scan.text(0) + u'/' + scan.text(1)] = scan.text(2);
    std::map<QString, QString> crews;
    for (TableScan scan(dm.Crew.filePath(), {QStringLiteral("SSNr"), QStringLiteral("Crew4Name")}); scan.next();)
        crews[scan.text(0)] = scan.text(1);
    QStringList keys;
    for (TableScan scan(dm.Segler.filePath(), {QStringLiteral("SSNr")}); scan.next();)
        keys << scan.text(0);
    g.CloseFileGroup();

    const QString a2 = Keys::makeSSNr("7", "GER", 2, 0), b3 = Keys::makeSSNr("7", "GER", 3, 0);
    // Only the two boats "7" keep results, under their new keys. No row is expected under boat
    // "4"'s class-3 key, even though that boat moved into that very key.
    EXPECT_EQ(results, (std::map<QString, QString>{{a2 + "/1", "11"}, {a2 + "/2", "12"}, {b3 + "/1", "21"}}));
    // Six crew rows, one per boat, with Anna and Berta carried to the new keys.
    EXPECT_EQ(crews.size(), 6u);
    EXPECT_EQ(crews[a2], QStringLiteral("Anna"));
    EXPECT_EQ(crews[b3], QStringLiteral("Berta"));
    // Key a must be gone and six entries remain, so neither boat "7" was lost or duplicated in the
    // chain of moves.
    EXPECT_TRUE(keys.contains(a2) && keys.contains(b3) && !keys.contains(a)) << keys.join(u' ').toStdString();
    EXPECT_EQ(keys.size(), 6);
}

} // namespace
