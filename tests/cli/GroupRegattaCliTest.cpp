#include "data/FileGroup.h"
#include "data/TDataModule2.h"
#include "data/TableBulk.h"
#include "support/CliRunner.h"
#include "support/ExchangeFixtures.h"
#include "support/ScriptedUserInterface.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>

using namespace kelvane;

namespace {

struct Boat {
    int primaryClass = 0;
    int rank = 0;
    double total = 0.0;
};

/// Every boat of the saved group by sail number.
std::map<int, Boat> savedBoats(const QString &file)
{
    ScriptedUserInterface ui;
    TDataModule2 dm;
    FileGroup g(dm, ui);
    g.openGroupAt(file);
    std::map<int, Boat> boats;
    TableScan scan(dm.Segler.filePath(), {QStringLiteral("SNr"), QStringLiteral("PKl"), QStringLiteral("GesamtRg"),
                                          QStringLiteral("GesamtPk")});
    while (scan.next())
        boats[scan.text(0).trimmed().toInt()] = {scan.text(1).trimmed().toInt(), scan.integer(2),
                                                 scan.text(3).trimmed().replace(u',', u'.').toDouble()};
    g.CloseFileGroup();
    return boats;
}

/// The order in which the boats of one group finish a race: the boat's skill (its qualifying
/// rank, 1 to 40) and a race's luck.
int finishKey(int sail, int race)
{
    const int quali = sail - 100;
    return quali * 3 + (quali * 7 + race * 11) % 17;
}

// A 40-boat regatta from the first split to gold and silver, only through the command line:
// meander into two groups, three races, a new split by the overall ranking, three races, the
// first 20 into gold, two final races. The overall result is checked against the points each
// boat got in the group it sailed each race in (one discard, low point), gold ahead of silver.
TEST(GroupRegattaCli, FortyBoatsRaceThroughTwoSplitsAndGoldAndSilver)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Gruppen.r47"));
    auto run = [&](const QString &command, const QStringList &args) {
        const CliRun r = runCliInProcess(QStringList{command, file} + args);
        EXPECT_EQ(r.exitCode, 0) << command.toStdString() << " " << args.join(' ').toStdString() << "\n"
                                 << r.err.toStdString();
        return r;
    };
    ASSERT_EQ(runCliInProcess({"import-csv", fixturePath("Gruppenregatta40_V4.7.csv"), file}).exitCode, 0);

    std::map<int, std::vector<int>> points; // sail number -> points of races 1, 2, …
    auto sailRace = [&](int race) {
        const std::map<int, Boat> boats = savedBoats(file);
        for (int group : {1, 2}) {
            std::vector<int> sails;
            for (const auto &[sail, boat] : boats)
                if (boat.primaryClass == group)
                    sails.push_back(sail);
            ASSERT_EQ(sails.size(), 20u) << "race " << race;
            std::sort(sails.begin(), sails.end(), [&](int a, int b) { return finishKey(a, race) < finishKey(b, race); });
            const QString path = dir.filePath(QStringLiteral("wf%1_%2.txt").arg(race).arg(group));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            for (size_t place = 1; place <= sails.size(); ++place) {
                f.write(QStringLiteral("%1;%2\n").arg(sails[place - 1]).arg(place).toUtf8());
                points[sails[place - 1]].push_back(static_cast<int>(place));
            }
            f.close();
            run("enter-results", {"--class", QString::number(group), "--race", QString::number(race), path});
        }
    };
    auto scoreAll = [&](int lastRace) {
        for (const char *c : {"1", "2", "3"})
            run("score", {"--class", c, "--races", QStringLiteral("1-%1").arg(lastRace)});
    };

    run("groups", {"--first", "meander", "--groups", "2"});
    for (int race : {1, 2, 3})
        ASSERT_NO_FATAL_FAILURE(sailRace(race));
    scoreAll(3);
    const std::map<int, Boat> firstSplit = savedBoats(file);
    run("groups", {"--new"});
    const std::map<int, Boat> secondSplit = savedBoats(file);
    EXPECT_NE(std::count_if(firstSplit.begin(), firstSplit.end(),
                            [&](const auto &b) { return secondSplit.at(b.first).primaryClass != b.second.primaryClass; }),
              0)
        << "the new split moved no boat";
    for (int race : {4, 5, 6})
        ASSERT_NO_FATAL_FAILURE(sailRace(race));
    scoreAll(6);
    const std::map<int, Boat> beforeFinal = savedBoats(file);
    run("groups", {"--final", "--gold", "20", "--gold-class", "1", "--silver-class", "2"});
    for (int race : {7, 8})
        ASSERT_NO_FATAL_FAILURE(sailRace(race));
    scoreAll(8);

    const std::map<int, Boat> result = savedBoats(file);
    for (const auto &[sail, boat] : result) {
        const std::vector<int> &p = points.at(sail);
        ASSERT_EQ(p.size(), 8u);
        const int expected = std::accumulate(p.begin(), p.end(), 0) - *std::max_element(p.begin(), p.end());
        EXPECT_DOUBLE_EQ(boat.total, expected) << "boat " << sail;
        // The first 20 of the ranking after race 6 sailed gold and rank 1 to 20.
        const bool gold = beforeFinal.at(sail).rank <= 20;
        EXPECT_EQ(boat.primaryClass, gold ? 1 : 2) << "boat " << sail;
        EXPECT_EQ(boat.rank <= 20, gold) << "boat " << sail << " rank " << boat.rank;
    }
    for (const auto &[sail, boat] : result) {
        for (const auto &[other, o] : result) {
            if (boat.primaryClass == o.primaryClass && boat.rank < o.rank) {
                EXPECT_LE(boat.total, o.total) << sail << " ahead of " << other;
            }
        }
    }
    // Tied at 8 points with one 2 each beside the firsts: the last race decides.
    EXPECT_EQ(result.at(102).rank, 1);
    EXPECT_EQ(result.at(101).rank, 2);
    EXPECT_EQ(result.at(121).rank, 21);
    EXPECT_DOUBLE_EQ(result.at(121).total, 57.0);
}

} // namespace
