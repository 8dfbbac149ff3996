/*
 * Tests the series stage of class scoring: discards, the comparison of totals, the tie-break,
 * overall ranks, ranking-list points, the reduction to a secondary class, the ranking by a single
 * race and the legend. Most tests build a class with the fixture helpers, run the whole of
 * scoreClass through scored, and check the sail-number order, the ranks and the stored texts. The
 * tie-break is also checked against walkedOrder, a separate reference built on referencePlace. The
 * reference is fed a copy that has gone through startRun, takeFixedRace for each race and
 * discardRaces, in that order, so only the ordering itself is independent of the engine.
 */
#include "scoring/RacePoints.h"
#include "scoring/ScoreText.h"
#include "scoring/ScoringEngine.h"
#include "scoring/SeriesRanking.h"

#include "common/Rounding.h"
#include "scoring/ScoringFixtures.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace kelvane;
using namespace kelvane::test;

namespace {

// Takes the class by value and returns the scored copy; the messages are dropped. A failed run is
// only flagged by EXPECT_TRUE, so the checks after it still run on whatever the workspace holds.
ScoringWorkspace scored(ScoringWorkspace workspace, const ScoringParameters &params)
{
    std::vector<ScoringMessage> messages;
    EXPECT_TRUE(scoreClass(workspace, params, messages));
    return workspace;
}

// Each case is one entry whose races are all taken with stored points. For example, (3, 7, 7) with
// one discard keeps the earlier 7 and drops the later one, giving a total of 3 + 7 = 10.
TEST(Discards, TheWorstDiscardableRacesOfEachEntry)
{
    struct Case {
        const char *name;
        const char *marks;
        int discards;
        std::vector<RaceScore> races;
        float total;
        // A discarded race is written as " (x) ". A trailing letter such as w marks the code, and
        // a blank takes its place when there is no marker.
        QString stored; // `WfPkt` of every race, separated by '|'
    };
    const Case cases[] = {
        {"equal highest: the lower race", "222", 1, {fixedResult(3, 3), fixedResult(7, 7), fixedResult(7, 7)},
         10.0f, u"3.0 | (7.0) |7.0 "_qs},
        {"DNE stays, DNF goes", "22", 1, {fixedResult(11, 0, "DNE"), fixedResult(11, 0, "DNF")},
         11.0f, u"11.0 | (11.0) "_qs},
        {"DGM stays", "22", 1, {fixedResult(11, 0, "DGM"), fixedResult(4, 4)}, 11.0f, u"11.0 | (4.0) "_qs},
        {"two discards on equal highest", "222222", 2,
         {fixedResult(2, 2), fixedResult(3, 3), fixedResult(1, 1), fixedResult(9, 9), fixedResult(5, 5), fixedResult(9, 9)},
         11.0f, u"2.0 |3.0 |1.0 | (9.0) |5.0 | (9.0) "_qs},
        {"as many discards as races: points 0 stay", "222", 3, {fixedResult(0, 1), fixedResult(4, 4), fixedResult(2, 2)},
         0.0f, u"0.0 | (4.0) | (2.0) "_qs},
        {"final phase is never discarded", "225", 1, {fixedResult(2, 2), fixedResult(3, 3), fixedResult(9, 9)},
         11.0f, u"2.0 | (3.0) |9.0 "_qs},
        {"redress keeps its marker", "22", 1, {fixedResult(6, 6, "RDG"), fixedResult(2, 2)}, 2.0f, u" (6.0)w|2.0 "_qs},
    };
    for (const Case &c : cases) {
        ScoringWorkspace workspace;
        ScoringEntry entry;
        for (size_t i = 0; i < c.races.size(); ++i)
            entry.races[i] = c.races[i];
        workspace.append(entry);
        ScoringParameters params = placesParameters(c.marks);
        params.discards = c.discards;
        // The workspace is moved into scored and the scored copy is assigned back, so the checks
        // below read the result of the run.
        workspace = scored(std::move(workspace), params);

        EXPECT_EQ(workspace.at(0).totalPoints, c.total) << c.name;
        QStringList stored;
        for (size_t i = 0; i < c.races.size(); ++i)
            stored << storedPointsText(workspace.at(0).races[i], u'.');
        EXPECT_EQ(stored.join(u'|'), c.stored) << c.name;
    }
}

TEST(SeriesOrder, TotalsAreComparedAtTwoDecimals)
{
    // 4.35 is held as 4.3499999, which × 100 still rounds to 435: not tied with 4.3.
    ScoringWorkspace workspace = fixedClass({{fixedResult(4.35f, 2)}, {fixedResult(4.3f, 2)}});
    workspace = scored(std::move(workspace), placesParameters("2", PointsSystem::BonusPoint));
    EXPECT_EQ(sailNumbers(workspace), (QStringList{"2", "1"}));
    EXPECT_EQ(boat(workspace, 2).overallRank, 1);
    EXPECT_EQ(boat(workspace, 1).overallRank, 2);
    EXPECT_EQ(totalPointsText(boat(workspace, 1).totalPoints, u'.'), QStringLiteral("4.4"));
}

// One row of the tie-break table. The boats get sail numbers in load order, and order lists the
// expected sail numbers after scoring.
struct TieBreakCase {
    const char *name;
    std::vector<std::vector<RaceScore>> boats; // sail numbers 1, 2, … in load order
    const char *marks;
    int discards;
    QStringList order;
};

// gtest prints a parameter with this overload, so a failure names the case instead of dumping its
// bytes.
void PrintTo(const TieBreakCase &c, std::ostream *os) { *os << c.name; }

class TieBreakRows : public ::testing::TestWithParam<TieBreakCase> {};

TEST_P(TieBreakRows, EqualTotalsInTheirOrder)
{
    const TieBreakCase &c = GetParam();
    ScoringWorkspace workspace;
    int number = 0;
    for (const std::vector<RaceScore> &races : c.boats) {
        ScoringEntry entry;
        entry.sailNumber = QString::number(++number);
        for (size_t i = 0; i < races.size(); ++i)
            entry.races[i] = races[i];
        workspace.append(entry);
    }
    ScoringParameters params = placesParameters(c.marks);
    params.discards = c.discards;
    workspace = scored(std::move(workspace), params);
    // Besides the order, every neighbouring pair must have an equal total, so each row is decided
    // by the tie-break and not by the points.
    EXPECT_EQ(sailNumbers(workspace), c.order);
    for (int i = 1; i < workspace.size(); ++i)
        EXPECT_EQ(workspace.at(i - 1).totalPoints, workspace.at(i).totalPoints) << "every row ties on the total";
}

// Results as fixed races: points and place as written, so the rows read like a result sheet.
RaceScore placed(int place) { return fixedResult(static_cast<float>(place), place); }

// The name generator turns each case name into the test-name suffix, so names must be unique and
// contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    TieBreaks, TieBreakRows,
    ::testing::Values(
        // B (2, 2, 4) is loaded first; A (1, 3, 4) has the first place.
        TieBreakCase{"MoreFirstPlacesAhead", {{placed(2), placed(2), placed(4)}, {placed(1), placed(3), placed(4)}}, "222", 0, {"2", "1"}},
        // Both have a first place: the second places decide, not the sum of places.
        TieBreakCase{"EqualFirstsMoreSecondsAhead", {{placed(1), placed(3), placed(3)}, {placed(1), placed(2), placed(4)}}, "222", 0, {"2", "1"}},
        // Equal places as far as the shorter list goes: the entry with one place more is ahead.
        TieBreakCase{"LongerListOfPlacesAhead",
                     {{placed(2), fixedResult(2, 0)}, {placed(2), placed(2)}}, "22", 0, {"2", "1"}},
        TieBreakCase{"EqualCountsTheLastRaceDecides", {{placed(1), placed(2)}, {placed(2), placed(1)}}, "22", 0, {"2", "1"}},
        TieBreakCase{"LastRaceEqualTheRaceBeforeDecides", {{placed(1), placed(3), placed(2)}, {placed(3), placed(1), placed(2)}}, "222", 0, {"2", "1"}},
        // Places and the races after race 1 are equal; the discarded race 1 decides by its value.
        TieBreakCase{"RaceOneDecidesAtTheEndOfTheWalk", {{placed(6), placed(1), placed(2)}, {placed(5), placed(1), placed(2)}}, "222", 1, {"2", "1"}},
        TieBreakCase{"RacesNotCountedDoNotDecide", {{placed(1), placed(2), placed(1)}, {placed(2), placed(1), placed(9)}}, "220", 0, {"2", "1"}},
        TieBreakCase{"EqualInEveryRaceKeepTheLoadOrder", {{placed(1), placed(2)}, {placed(1), placed(2)}}, "22", 0, {"1", "2"}},
        // Z and X tie on places (1, 3), Y (2, 2) has none of them first; the last race orders
        // Z and X, but never moves Y, which by its last race alone would be between them.
        TieBreakCase{"LastRacesStayInsideTheirTieGroup", {{placed(1), placed(3)}, {placed(2), placed(2)}, {placed(3), placed(1)}}, "22", 0,
                     {"3", "1", "2"}}),
    [](const ::testing::TestParamInfo<TieBreakCase> &info) { return std::string(info.param.name); });

TEST(SeriesOrder, EqualTotalsOfDifferentSinglePrecisionSumsGoToTheTieBreak)
{
    // 5.7 + 5.7 + 13 adds up to 24.399999, 13 + 5.7 + 5.7 to 24.400002: both are 24.40 and
    // tied. Their places are equal; the last race puts the second entry ahead.
    ScoringWorkspace workspace = fixedClass({{fixedResult(5.7f, 3), fixedResult(5.7f, 3), fixedResult(13, 7)},
                                             {fixedResult(13, 7), fixedResult(5.7f, 3), fixedResult(5.7f, 3)}});
    workspace = scored(std::move(workspace), placesParameters("222", PointsSystem::BonusPoint));
    // Guards the premise: if the two sums were bit-equal, the test would not exercise the
    // two-decimal comparison.
    ASSERT_LT(boat(workspace, 1).totalPoints, boat(workspace, 2).totalPoints) << "the sums differ in single precision";
    EXPECT_EQ(sailNumbers(workspace), (QStringList{"2", "1"}));
    EXPECT_EQ(totalPointsText(boat(workspace, 1).totalPoints, u'.'), QStringLiteral("24.4"));
    EXPECT_EQ(totalPointsText(boat(workspace, 2).totalPoints, u'.'), QStringLiteral("24.4"));
}

// All three totals are 3, and entries 1 and 2 are equal in every race. In an ordinary class the
// load order gives consecutive ranks; in a qualifying class the two share rank 1 and the next rank
// is 3.
TEST(TieBreaks, FullyTiedEntriesShareARankOnlyInAQualifyingClass)
{
    auto workspace = [] {
        return fixedClass({
            {fixedResult(1, 1), fixedResult(2, 2)},
            {fixedResult(1, 1), fixedResult(2, 2)},
            {fixedResult(2, 2), fixedResult(2, 2)},
        });
    };
    ScoringParameters params = placesParameters("22");
    ScoringWorkspace ordinary = scored(workspace(), params);
    EXPECT_EQ(sailNumbers(ordinary), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(boat(ordinary, 1).overallRank, 1);
    EXPECT_EQ(boat(ordinary, 2).overallRank, 2);
    EXPECT_EQ(boat(ordinary, 3).overallRank, 3);

    params.finalRole = FinalRole::Qualifying;
    ScoringWorkspace qualifying = scored(workspace(), params);
    EXPECT_EQ(boat(qualifying, 1).overallRank, 1);
    EXPECT_EQ(boat(qualifying, 2).overallRank, 1);
    EXPECT_EQ(boat(qualifying, 3).overallRank, 3);

    // Ranking-list points follow the shared rank: 100 × (3 + 1 − 1) ÷ 3 for both.
    params.rankingList = true;
    qualifying = scored(workspace(), params);
    EXPECT_EQ(rankingPointsText(boat(qualifying, 1).rankingPoints, u'.'), QStringLiteral("100.00"));
    EXPECT_EQ(rankingPointsText(boat(qualifying, 2).rankingPoints, u'.'), QStringLiteral("100.00"));
    EXPECT_EQ(rankingPointsText(boat(qualifying, 3).rankingPoints, u'.'), QStringLiteral("33.33"));
}

TEST(TieBreaks, PlaceOfEachResult)
{
    struct Case {
        const char *name;
        RaceScore score;
        PointsSystem system;
        int place;
    };
    // The RDG place is taken from redress, not from points, which stay 0 here.
    RaceScore redress = fixedResult(0, 0, "RDG");
    redress.redress = 3.5f;
    RaceScore bonusRedress = fixedResult(5.7f, 3, "RDG");
    bonusRedress.redress = 5.7f;
    // With n = 10: 3.5 and 6.5 round half to even, giving 4 and 6. The DNF group gives 11, DNA
    // gives 12, and bonus values map to places through the bonus table.
    const Case cases[] = {
        {"plain result", fixedResult(4.5f, 4), PointsSystem::LowPoint, 4},
        {"RDG: redress rounded", redress, PointsSystem::LowPoint, 4},
        {"ZFP: points rounded", fixedResult(6.5f, 6, "ZFP"), PointsSystem::LowPoint, 6},
        {"SCP: points", fixedResult(11, 11, "SCP"), PointsSystem::LowPoint, 11},
        {"DNF group: n + 1", fixedResult(11, 0, "BFD"), PointsSystem::LowPoint, 11},
        {"DNA: n + 2", fixedResult(11, 0, "DNA"), PointsSystem::LowPoint, 12},
        {"bonus RDG 5.7 → 6 → third", bonusRedress, PointsSystem::BonusPoint, 3},
        {"bonus SCP 8 → fourth", fixedResult(8, 4, "SCP"), PointsSystem::BonusPoint, 4},
        {"bonus DPI 12 → sixth", fixedResult(12, 6, "DPI"), PointsSystem::BonusPoint, 6},
        {"bonus ZFP 15 → ninth", fixedResult(15, 9, "ZFP"), PointsSystem::BonusPoint, 9},
        {"bonus ZFP 2 → first", fixedResult(2, 1, "ZFP"), PointsSystem::BonusPoint, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tieBreakPlace(c.score, 10, c.system), c.place) << c.name;
}

// The place a result counts as, written out from the rule for the reference walk below (the
// walk must not share the engine's helpers it checks).
int referencePlace(const RaceScore &score, int n, PointsSystem system)
{
    const QString code = score.code.text().trimmed();
    // A result without a code counts by its computed rank.
    if (code.isEmpty())
        return score.computedRank;
    if (code == u"RDG" || code == u"ZFP" || code == u"SCP" || code == u"DPI") {
        const float value = code == u"RDG" ? score.redress : score.points;
        const int v = static_cast<int>(std::nearbyint(value)); // halves to even in the default mode
        if (system == PointsSystem::LowPoint)
            return v;
        // The index is the rounded bonus value from 0 to 12. Values above 12 give value − 6, for
        // example 15 → 9. A negative value reads index 0.
        const int bonusPlaces[] = {1, 1, 1, 2, 2, 2, 3, 3, 4, 4, 5, 5, 6};
        return v <= 12 ? bonusPlaces[std::max(v, 0)] : v - 6;
    }
    if (code == u"DNA")
        return n + 2;
    for (const char *dnfGroup : {"DNF", "RET", "OCS", "DSQ", "DNE", "BFD", "SRS", "DNS", "DNC", "DGM"})
        if (code == QLatin1String(dnfGroup))
            return n + 1;
    // Any other code gives 0, which the walk never counts, since it keeps only places 1 to n + 2.
    return 0;
}

// The tie-break as a walk over neighbouring pairs that starts again from the head after every
// swap. The engine must reach the same order without the quadratic walk.
std::vector<const ScoringEntry *> walkedOrder(const ScoringWorkspace &loaded, const ScoringParameters &params)
{
    // The list points into loaded, so loaded must outlive the returned order.
    std::vector<const ScoringEntry *> list;
    for (const ScoringEntry &entry : loaded)
        list.push_back(&entry);
    // Totals are compared as hundredths: points × 100, rounded, so 24.399999 and 24.400002 both
    // become 2440.
    const auto total = [](const ScoringEntry *e) { return std::nearbyint(static_cast<double>(e->totalPoints) * 100.0); };
    // A stable sort keeps the load order among equal totals, which is the final order of fully
    // tied entries.
    std::stable_sort(list.begin(), list.end(), [&](auto a, auto b) { return total(a) < total(b); });
    const int n = loaded.size();
    const auto counts = [&](const ScoringEntry *e) {
        // The size n + 3 holds index n + 2, the DNA place. Index 0 stays unused.
        std::vector<int> count(static_cast<size_t>(n + 3));
        for (int race = 1; race <= MaxRaces; ++race) {
            const RaceScore &score = e->race(race);
            const int place = referencePlace(score, n, params.pointsSystem);
            // Only races that count and are not discarded add to the place counts.
            if (params.marks.counts(race) && !score.isDiscarded() && place >= 1 && place <= n + 2)
                ++count[static_cast<size_t>(place)];
        }
        return count;
    };
    for (bool swapped = true; swapped;) {
        swapped = false;
        // The inner loop stops at the first swap, and the outer loop then starts again from the
        // head. This is the quadratic walk the engine must match.
        for (size_t i = 0; i + 1 < list.size() && !swapped; ++i) {
            if (total(list[i]) != total(list[i + 1]))
                continue;
            const auto a = counts(list[i]);
            const auto b = counts(list[i + 1]);
            // The counts are compared from place 1 upward. The first place with a different count
            // decides, and the entry with more of that place moves ahead; otherwise the pair
            // stays.
            for (size_t k = 1; k < a.size(); ++k) {
                if (a[k] != b[k]) {
                    if (b[k] > a[k]) {
                        std::swap(list[i], list[i + 1]);
                        swapped = true;
                    }
                    break;
                }
            }
        }
    }
    // Counted races from the last one back. fabs compares a discarded race by its size, since a
    // negative value is the form written as a discard.
    const auto lastRaces = [&](const ScoringEntry *e) {
        std::vector<float> points;
        for (int race = MaxRaces; race >= 1; --race) {
            if (params.marks.counts(race))
                points.push_back(std::fabs(e->race(race).points));
        }
        return points;
    };
    // Runs of entries equal in total and in every place count are ordered by their last races,
    // compared lexicographically with the lower points first. The sort never reaches outside a
    // run.
    for (size_t first = 0; first < list.size();) {
        size_t last = first + 1;
        while (last < list.size() && total(list[last]) == total(list[first]) && counts(list[last]) == counts(list[first]))
            ++last;
        std::stable_sort(list.begin() + static_cast<std::ptrdiff_t>(first), list.begin() + static_cast<std::ptrdiff_t>(last),
                         [&](auto a, auto b) { return lastRaces(a) < lastRaces(b); });
        first = last;
    }
    return list;
}

TEST(TieBreaks, SameOrderAsTheWalkOverNeighbouringPairs)
{
    // The fixed seed makes all 300 rounds repeat exactly, so a failing round number can be
    // reproduced.
    std::mt19937 random(4711);
    // Six of the twelve codes are blank, so about half the results are plain places.
    const char *codes[] = {"", "", "", "", "", "", "DNF", "DNA", "RDG", "ZFP", "SCP", "DNE"};
    for (int round = 0; round < 300; ++round) {
        const int entries = 2 + static_cast<int>(random() % 12);
        const int races = 2 + static_cast<int>(random() % 5);
        ScoringWorkspace workspace;
        for (int i = 0; i < entries; ++i) {
            ScoringEntry entry;
            entry.sailNumber = QString::number(i + 1);
            for (int race = 1; race <= races; ++race) {
                // Points, rank and redress all take a value from 1 to 4, which yields many equal
                // totals and deep ties.
                const int value = 1 + static_cast<int>(random() % 4);
                RaceScore score = fixedResult(static_cast<float>(value), value, codes[random() % 12]);
                score.redress = static_cast<float>(value);
                entry.race(race) = score;
            }
            workspace.append(entry);
        }
        // Every race is marked '2', so its stored points are taken. The temporary QByteArray lives
        // until placesParameters has copied the marks.
        ScoringParameters params = placesParameters(QByteArray(races, '2').constData(),
                                                    random() % 2 ? PointsSystem::BonusPoint : PointsSystem::LowPoint);
        // No discard or one discard.
        params.discards = static_cast<int>(random() % 2);

        ScoringWorkspace loaded = workspace;
        startRun(loaded, params);
        for (int race = 1; race <= races; ++race)
            takeFixedRace(loaded, params, race);
        discardRaces(loaded, params);
        QStringList expected;
        for (const ScoringEntry *entry : walkedOrder(loaded, params))
            expected << entry->sailNumber;

        // The engine scores an untouched copy of the same class from scratch.
        EXPECT_EQ(sailNumbers(scored(std::move(workspace), params)), expected) << "round " << round;
    }
}

TEST(OverallRanks, EntriesWithoutAFinishingResultShareTheLastRank)
{
    // With n = 4, DNC and DNF score 5. The totals are 3, 6, 10 and 10, so entries 1 and 3 have no
    // finishing result, share rank rankedCount + 1 = 3 and get no ranking-list points. Entry 2
    // gets 100 × (2 + 1 − 2) ÷ 2 = 50.
    ScoringWorkspace workspace = placesClass({{"DNC", "DNC"}, {"1", "DNF"}, {"DNC", "DNC"}, {"2", "1"}});
    ScoringParameters params = placesParameters("11");
    params.rankingList = true;
    workspace = scored(std::move(workspace), params);
    EXPECT_EQ(workspace.rankedCount, 2);
    EXPECT_EQ(sailNumbers(workspace), (QStringList{"4", "2", "1", "3"}));
    EXPECT_EQ(boat(workspace, 4).overallRank, 1);
    EXPECT_EQ(boat(workspace, 2).overallRank, 2);
    EXPECT_EQ(boat(workspace, 1).overallRank, 3);
    EXPECT_EQ(boat(workspace, 3).overallRank, 3);
    EXPECT_EQ(boat(workspace, 1).rankingPoints, 0.0f);
    EXPECT_EQ(boat(workspace, 2).rankingPoints, 50.0f);
}

TEST(OverallRanks, AnOffsetPutsTheClassBehindAnotherWithoutTheCap)
{
    ScoringWorkspace workspace = placesClass({{"2"}, {"1"}, {"DNC"}});
    ScoringParameters params = placesParameters("1");
    params.rankOffset = 10;
    workspace = scored(std::move(workspace), params);
    // The offset is added to every rank, including that of the entry without a finish: 10 + 3 =
    // 13.
    EXPECT_EQ(boat(workspace, 2).overallRank, 11);
    EXPECT_EQ(boat(workspace, 1).overallRank, 12);
    EXPECT_EQ(boat(workspace, 3).overallRank, 13);

    params.rankOffset = 0; // the overall class of a final series
    workspace = scored(placesClass({{"1"}, {"DNC"}, {"DNC"}}), params);
    // The expected rank 3 equals the entry's position in the class of three.
    EXPECT_EQ(boat(workspace, 3).overallRank, 3);
}

TEST(RankingListPoints, ShareOfTheFleetBehindTimesTheFactor)
{
    struct Case {
        const char *name;
        int ranked;
        double factor;
        int discards;
        const char *marks;
        QString first;
        QString last;
    };
    // The points are 100 × (n + 1 − rank) ÷ n, times the factor when it is not 0. With 8 boats the
    // last gets 12.5 × 1.25 = 15.625, shown as 15.63.
    const Case cases[] = {
        {"20 boats, factor 1.25", 20, 1.25, 0, "1", u"125.00"_qs, u"6.25"_qs},
        {"8 boats, factor 1.25", 8, 1.25, 0, "1", u"125.00"_qs, u"15.63"_qs}, // 15.625
        {"no factor", 8, 0.0, 0, "1", u"100.00"_qs, u"12.50"_qs},
        {"one race left after discards", 3, 0.0, 1, "12", u"100.00"_qs, u"33.33"_qs},
        {"no race left after discards", 3, 0.0, 2, "12", u"0.00"_qs, u"0.00"_qs},
    };
    for (const Case &c : cases) {
        ScoringWorkspace workspace;
        for (int i = 1; i <= c.ranked; ++i) {
            ScoringEntry entry;
            entry.sailNumber = QString::number(i);
            entry.race(1) = placeResult(QString::number(i));
            entry.race(2) = placeResult(QString::number(i));
            workspace.append(entry);
        }
        ScoringParameters params = placesParameters(c.marks);
        params.rankingList = true;
        params.rankingFactor = c.factor;
        params.discards = c.discards;
        workspace = scored(std::move(workspace), params);
        EXPECT_EQ(rankingPointsText(workspace.at(0).rankingPoints, u'.'), c.first) << c.name;
        EXPECT_EQ(rankingPointsText(workspace.at(c.ranked - 1).rankingPoints, u'.'), c.last) << c.name;
    }
}

TEST(TakeOver, SecondaryClassKeepsItsEntriesRankedAnew)
{
    // Primary class of five; entries 2, 3 and 5 also sail in secondary class 7.
    ScoringWorkspace workspace = placesClass({{"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"DNC", "DNC"}});
    for (int sail : {2, 3, 5})
        workspace.at(sail - 1).secondaryClasses[1] = 7;
    ScoringParameters params = placesParameters("11");
    params.rankingList = true;
    workspace = scored(std::move(workspace), params);
    // The reduction runs on the already scored primary class, and entry 5 (DNC) stays unranked.
    reduceToSecondaryClass(workspace, params, 7);

    EXPECT_EQ(sailNumbers(workspace), (QStringList{"2", "3", "5"}));
    EXPECT_EQ(workspace.rankedCount, 2);
    EXPECT_EQ(boat(workspace, 2).overallRank, 1);
    EXPECT_EQ(boat(workspace, 3).overallRank, 2);
    EXPECT_EQ(boat(workspace, 5).overallRank, 3);
    // ranking-list points as in the primary class: 100 × (4 + 1 − 2) ÷ 4
    EXPECT_EQ(boat(workspace, 2).rankingPoints, 75.0f);
    // The total of entry 2 is kept from the primary class: 2 + 2.
    EXPECT_EQ(boat(workspace, 2).totalPoints, 4.0f);
}

TEST(SingleRaceRanking, OrdersByThePointsOfThatRace)
{
    ScoringWorkspace workspace = placesClass({{"1", "3"}, {"2", "1"}, {"3", "2"}});
    ScoringParameters params = placesParameters("11");
    params.discards = 1;
    workspace = scored(std::move(workspace), params);
    // Race 1 holds places 1, 2, 3, giving the load order.
    rankSingleRace(workspace, params, 1);
    EXPECT_EQ(sailNumbers(workspace), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(boat(workspace, 1).overallRank, 1);
    rankSingleRace(workspace, params, 2); // discarded points count by their value
    // Entry 1 discarded its race-2 place 3, and it still ranks last by that 3.
    EXPECT_EQ(sailNumbers(workspace), (QStringList{"2", "3", "1"}));
}

TEST(Legend, OneLinePerKindMetInTheListLanguage)
{
    struct Case {
        ScoringFlags flags;
        ListLanguage language;
        QString text;
    };
    ScoringFlags all;
    // Setting dpi replaces the s line of SCP with the d line of DPI in both languages. The
    // DNF-group and DNA flags alone add no line, so the text is empty.
    all.discards = all.rdg = all.scpOrDpi = all.zfp = all.dnfGroup = all.dna = true;
    ScoringFlags withDpi = all;
    withDpi.dpi = true;
    ScoringFlags onlyDnf;
    onlyDnf.dnfGroup = onlyDnf.dna = true;
    const Case cases[] = {
        {all, ListLanguage::German,
         u"( ) = Streicher\rw = Wiedergutmachung (RDG)\rs = Wertungsstrafe (SCP)\rz = Z-Flaggenstrafe (ZFP)"_qs},
        {all, ListLanguage::English,
         u"( ) = Discards\rw = Redress given (RDG)\rs = Scoring Penalty (SCP)\rz = Z-Flag Penalty (ZFP)"_qs},
        {withDpi, ListLanguage::German,
         u"( ) = Streicher\rw = Wiedergutmachung (RDG)\rd = Discretionary Penalty (DPI)\rz = Z-Flaggenstrafe (ZFP)"_qs},
        {withDpi, ListLanguage::English,
         u"( ) = Discards\rw = Redress given (RDG)\rd = Discretionary Penalty (DPI)\rz = Z-Flag Penalty (ZFP)"_qs},
        {onlyDnf, ListLanguage::German, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(legendText(c.flags, c.language), c.text);
}

} // namespace
