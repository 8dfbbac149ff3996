/*
 * Tests the team scoring on its own: a Count gathers how many boats each team has, and score turns
 * the boats in final order, with the count and the number of discards, into a Result. That Result
 * holds per-boat cells with struck totals in parentheses, and per-team counts, totals, averages
 * and ranks. The boats helper fills the Count while it builds the list, so both always describe
 * the same boats. number formats each value with the decimal mark it is given.
 */
#include "output/TeamScoring.h"

#include <gtest/gtest.h>

using namespace kelvane;
using namespace kelvane::TeamScoring;

namespace {

/// Boats in the final order as "team:total" ("2:" a boat of team 2 without total).
std::vector<Boat> boats(const QStringList &spec, Count &count)
{
    std::vector<Boat> out;
    for (const QString &s : spec) {
        const QStringList parts = s.split(u':');
        // With no text after the colon, value(1) yields an empty total, which is how a boat
        // without total is given.
        out.push_back({parts[0].toInt(), parts.value(1)});
        count.add(parts[0].toInt());
    }
    return out;
}

QStringList cellTexts(const Result &r)
{
    QStringList out;
    for (const Result::Cell &c : r.cells)
        out << (c.team > 0 ? QStringLiteral("T%1 %2").arg(c.team).arg(c.text) : QString());
    return out;
}

TEST(TeamScoring, TheWorstBoatsOfATeamAreStruckAndTheRestMakeTotalAndAverage)
{
    Count count;
    // One discard strikes the worst total, 31; 10 + 14 + 20 = 44 over 3 counted boats gives 14.67,
    // printed 14,7.
    const Result r = score(boats({"1:10,0", "1:14,0", "1:20,0", "1:31,0"}, count), count, 1);
    EXPECT_EQ(cellTexts(r), (QStringList{"T1 10,0", "T1 14,0", "T1 20,0", "T1 (31,0)"}));
    EXPECT_EQ(r.counted[1], 3);
    EXPECT_EQ(number(r.total[1], u','), QStringLiteral("44,0"));
    ASSERT_TRUE(r.hasResult(1));
    EXPECT_EQ(number(*r.average[1], u','), QStringLiteral("14,7"));
    EXPECT_EQ(r.rank[1], 1);
}

TEST(TeamScoring, TeamsAreRankedByTheAverageAsPrintedThenByTeamNumber)
{
    // Team 1 averages 14,74, team 2 14,66 and team 3 10,0: teams 1 and 2 both print 14,7, so
    // team 1 comes before team 2 although its average is the higher one.
    Count count;
    const Result r = score(boats({"3:10,0", "2:14,66", "1:14,74"}, count), count, 0);
    EXPECT_EQ(number(*r.average[1], u','), number(*r.average[2], u','));
    EXPECT_EQ(r.rank[3], 1);
    EXPECT_EQ(r.rank[1], 2);
    EXPECT_EQ(r.rank[2], 3);
    // A team without boats has no result and keeps rank 0.
    EXPECT_FALSE(r.hasResult(4));
    EXPECT_EQ(r.rank[4], 0);
}

TEST(TeamScoring, ABoatWithoutTotalShowsNothingButItsTeamStillDividesByAllItsBoats)
{
    Count count;
    const Result r = score(boats({"2:4,0", "2:", "2:8,0"}, count), count, 0);
    EXPECT_EQ(cellTexts(r), (QStringList{"T2 4,0", QString(), "T2 8,0"}));
    EXPECT_EQ(r.printed[2], 2);
    EXPECT_EQ(number(r.total[2], u','), QStringLiteral("12,0"));
    EXPECT_EQ(number(*r.average[2], u','), QStringLiteral("4,0")); // 12 / 3 boats
}

TEST(TeamScoring, ATeamWithTotalZeroIsStillRanked)
{
    // Bonus points: a team whose boats all won scores 0, the best there is.
    Count count;
    // Team 1 totals 0 + 0 = 0 and team 2 3 + 5.7 = 8.7, so team 1 ranks first.
    const Result r = score(boats({"1:0,0", "2:3,0", "1:0,0", "2:5,7"}, count), count, 0);
    ASSERT_TRUE(r.hasResult(1));
    EXPECT_EQ(number(r.total[1], u','), QStringLiteral("0,0"));
    EXPECT_EQ(number(*r.average[1], u','), QStringLiteral("0,0"));
    EXPECT_EQ(r.rank[1], 1);
    EXPECT_EQ(r.rank[2], 2);
}

TEST(TeamScoring, TheCountRefusesDiscardsThatWouldStrikeAWholeTeam)
{
    struct Case {
        QStringList teams;
        int discards;
        bool refused;
    };
    const Case cases[] = {
        {{"1", "1", "2", "2", "2"}, 2, true},   // team 1 has two boats
        {{"1", "1", "1", "2", "2", "2"}, 2, false},
        {{"1", "1"}, 1, false},
        {{"1", "9", "9"}, 1, true},             // team 9 counts for no team
        {{"0", "9"}, 3, false},                 // no team at all: nothing to refuse
    };
    for (const Case &c : cases) {
        Count count;
        for (const QString &t : c.teams)
            count.add(t.toInt());
        // A refusal applies only where a team has no more boats than the discards.
        EXPECT_EQ(count.refused(c.discards), c.refused) << c.teams.join(u' ').toStdString() << " / " << c.discards;
    }
}

TEST(TeamScoring, TeamNineStaysOutOfTheEightTeamColumns)
{
    Count count;
    const Result r = score(boats({"9:1,0", "1:2,0", "9:3,0"}, count), count, 0);
    EXPECT_EQ(cellTexts(r), (QStringList{QString(), "T1 2,0", QString()}));
    // Team 9's two boats are counted apart, so team 1 holds one boat and is ranked alone.
    EXPECT_EQ(count.ninthTeam, 2);
    EXPECT_EQ(count.boats[1], 1);
    EXPECT_EQ(r.rank[1], 1);
    // A blank or non-digit team text yields team 0.
    EXPECT_EQ(teamOf(QStringLiteral("9")), 9);
    EXPECT_EQ(teamOf(QStringLiteral(" ")), 0);
    EXPECT_EQ(teamOf(QStringLiteral("x")), 0);
}

TEST(TeamScoring, NumbersPrintWithFiveSignificantDigitsThenOneDecimal)
{
    EXPECT_EQ(number(14.666667f, u','), QStringLiteral("14,7"));
    // 123456.7 rounded to five significant digits is 123460, then one decimal is added.
    EXPECT_EQ(number(123456.7f, u'.'), QStringLiteral("123460.0"));
    EXPECT_EQ(number(0.0f, u','), QStringLiteral("0,0"));
}

} // namespace
