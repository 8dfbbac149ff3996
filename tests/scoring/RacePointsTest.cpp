/*
 * Tests race scoring from place results and codes. scoreRaces repeats the per-race part of a run:
 * startRun once, then for each counting race countRace, followed by either takeFixedRace or, for
 * handicap kinds, corrected times and scoreRace. The series is never ranked, so the workspace
 * stays in the order of the last race. Each test builds a workspace, scores it with
 * placesParameters and checks points, computed ranks, race statistics, flags and stored texts of
 * boats looked up by sail number. Most expectations carry their derivation in a nearby comment.
 */
#include "scoring/RacePoints.h"
#include "scoring/RaceTimes.h"
#include "scoring/ScoreText.h"
#include "scoring/ScoringEngine.h"

#include "scoring/ScoringFixtures.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

using namespace kelvane;
using namespace kelvane::test;

namespace {

// Scores the marked races as a run does, without ranking the series: the workspace is left
// in the order of the last race.
ScoringWorkspace scoreRaces(ScoringWorkspace workspace, const ScoringParameters &params)
{
    startRun(workspace, params);
    std::vector<ScoringMessage> messages;
    // Races run in order from 1 to MaxRaces; races the marks do not count are skipped entirely and
    // get no statistics or points.
    for (int race = 1; race <= MaxRaces; ++race) {
        if (!params.marks.counts(race))
            continue;
        countRace(workspace, params, race);
        // A fixed race uses the points already stored on each entry, so it is counted but neither
        // timed nor scored from results.
        if (params.marks.isFixed(race)) {
            takeFixedRace(workspace, params, race);
            continue;
        }
        // Corrected times are computed only for handicap kinds and must exist before scoreRace
        // orders the race; a false return fails the test but does not stop the loop.
        if (isHandicap(params.scoringKind)) {
            EXPECT_TRUE(computeCorrectedTimes(workspace, params, race, messages));
        }
        scoreRace(workspace, params, race);
    }
    // Messages from every race are checked once at the end, so even a warning, such as a capped
    // corrected time, fails any test that uses this helper.
    EXPECT_TRUE(messages.empty());
    return workspace;
}

ScoringWorkspace finishersInOrder(int count)
{
    // Boat i gets sail number i and place i in race 1 and sits at index i - 1, so tests replace
    // single results through at(i - 1).
    ScoringWorkspace workspace;
    for (int i = 1; i <= count; ++i) {
        ScoringEntry entry;
        entry.sailNumber = QString::number(i);
        entry.race(1) = placeResult(QString::number(i));
        workspace.append(entry);
    }
    return workspace;
}

TEST(RacePoints, LowPointFinishingCodes)
{
    struct Case {
        const char *name;
        int entered;
        const char *result; // result of the boat under test; every other boat finishes
        int dnaBoats;       // boats with DNA besides
        float points;
        int rank;
    };
    // Rank 0 marks a boat scored from its code alone; ZFP, SCP, DPI and RDG get the rank that
    // matches their points, with halves going to the even rank (RDG 2.5 gives rank 2).
    const Case cases[] = {
        {"DNF gets n - d + 1", 10, "DNF", 1, 10.0f, 0},
        {"DNA gets n + 1", 10, "DNA", 0, 11.0f, 0},
        {"DNC is in the DNF group", 10, "DNC", 0, 11.0f, 0},
        // 0.2 × 12 = 2.4 → 2 places
        {"ZFP once", 12, "3 ZFP:1", 0, 5.0f, 5},
        // 0.2 × 12 × 2 = 4.8 → 5 places
        {"ZFP twice", 12, "3 ZFP:2", 0, 8.0f, 8},
        {"ZFP capped at the DNF value", 12, "11 ZFP:2", 0, 13.0f, 13},
        {"SCP", 10, "4 SCP:2", 0, 6.0f, 6},
        // 9 + 5 = 14 exceeds the DNF value 11
        {"SCP capped at the DNF value", 10, "9 SCP:5", 0, 11.0f, 11},
        {"DPI capped at the DNF value", 10, "9 DPI:5", 0, 11.0f, 11},
        {"SCP penalty rounded to even", 10, "2 SCP:2.5", 0, 4.0f, 4},
        {"RDG as entered", 10, "RDG:3.5", 0, 3.5f, 4},
        {"RDG rounded to even", 10, "RDG:2.5", 0, 2.5f, 2},
    };
    for (const Case &c : cases) {
        ScoringWorkspace workspace;
        ScoringEntry tested;
        tested.sailNumber = QStringLiteral("X");
        tested.race(1) = placeResult(QString::fromLatin1(c.result));
        workspace.append(tested);
        int place = 0;
        // The boat under test is already entered, so the loop adds the remaining entered - 1
        // boats.
        for (int i = 1; i < c.entered; ++i) {
            ScoringEntry other;
            other.sailNumber = QString::number(i);
            // place advances for DNA boats too: with 10 entered and 1 DNA, boat 1 takes DNA and
            // the others take places 2 to 9. Skipping the tested boat's sailed rank keeps two
            // boats from sharing a place.
            ++place;
            if (place == tested.race(1).sailedRank)
                ++place;
            other.race(1) = i <= c.dnaBoats ? placeResult(u"DNA"_qs) : placeResult(QString::number(place));
            workspace.append(other);
        }
        workspace = scoreRaces(std::move(workspace), placesParameters("1"));
        const RaceScore &score = boat(workspace, u"X"_qs).race(1);
        EXPECT_EQ(score.points, c.points) << c.name;
        EXPECT_EQ(score.computedRank, c.rank) << c.name;
        // There is one race and no discard, so the total must equal the race points.
        EXPECT_EQ(boat(workspace, u"X"_qs).totalPoints, c.points) << c.name;
    }
}

TEST(RacePoints, ZfpBoatKeepsItsPlaceAndTheBoatsBehindKeepTheirs)
{
    ScoringWorkspace workspace = finishersInOrder(12);
    // Index 2 holds sail number 3, which sails third. With 12 boats, 0.2 × 12 = 2.4 gives 2
    // places, so it scores as 5th.
    workspace.at(2).race(1) = placeResult(u"3 ZFP:1"_qs);
    workspace = scoreRaces(std::move(workspace), placesParameters("1"));
    // The ZFP boat keeps its sailed position, and boats 4 and 5 are not pushed back; boat 5 scores
    // 5 as well.
    EXPECT_EQ(sailNumbers(workspace).mid(0, 5), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(boat(workspace, 3).race(1).points, 5.0f);
    EXPECT_EQ(boat(workspace, 4).race(1).points, 4.0f);
    EXPECT_EQ(boat(workspace, 5).race(1).points, 5.0f);
    // A ZFP is stored with a trailing z, where a plain score has a blank.
    EXPECT_EQ(storedPointsText(boat(workspace, 3).race(1), u'.'), QStringLiteral("5.0z"));
}

TEST(RacePoints, RaceOrderPutsCodesBehindFinishersInCodeListOrder)
{
    // Boat i carries the i-th result, as the expected order shows: sail number "7" holds place 1.
    ScoringWorkspace workspace = placesClass({{"DNA"}, {"DNC"}, {"2"}, {"RDG:4"}, {"XYZ"}, {"DNF"}, {"1"}, {"3 SCP:1"}, {"SCP:2"}});
    workspace = scoreRaces(std::move(workspace), placesParameters("1"));
    // places 1, 2, SCP with place 3; then RDG, DNF, SCP without place, DNC, DNA; the unknown text last
    EXPECT_EQ(sailNumbers(workspace), (QStringList{"7", "3", "8", "4", "9", "6", "2", "1", "5"}));
    // Under scoreRaces the unknown text is not refused: it gets 0 points and rank 0, and its text
    // is shown in place of a rank.
    const RaceScore &unknown = boat(workspace, 5).race(1);
    EXPECT_EQ(unknown.points, 0.0f);
    EXPECT_EQ(unknown.computedRank, 0);
    EXPECT_EQ(computedRankText(unknown), QStringLiteral("XYZ"));
    // SCP without a place of its own takes its position in the order: 5th + 2
    EXPECT_EQ(boat(workspace, 9).race(1).points, 7.0f);
}

TEST(RacePoints, StatisticsAndFlagsOfARace)
{
    ScoringWorkspace workspace = placesClass({{"1"}, {"RDG:2"}, {"3 ZFP:1"}, {"SCP:1"}, {"DNF"}, {"DNS"}, {"DNC"}, {"DNA"}, {"DSQ"}});
    workspace = scoreRaces(std::move(workspace), placesParameters("1"));
    const RaceStatistics &statistics = workspace.statistics(1);
    EXPECT_EQ(statistics.entered, 9);
    EXPECT_EQ(statistics.timed, 2);   // the finisher and ZFP with its place
    EXPECT_EQ(statistics.started, 6); // plus RDG and SCP without place, DNF, DSQ
    EXPECT_EQ(statistics.dnaCount, 1);
    // n = 9 and d = 1: the DNF value is n - d + 1 = 9 and the DNA value is n + 1 = 10.
    EXPECT_EQ(statistics.dnfValue, 9.0f);
    EXPECT_EQ(statistics.dnaValue, 10.0f);
    EXPECT_EQ(raceValueText(statistics.dnfValue, u','), QStringLiteral("9,0"));
    const ScoringFlags &flags = workspace.flags;
    EXPECT_TRUE(flags.rdg && flags.zfp && flags.scpOrDpi && flags.dnfGroup && flags.dna);
    // No DPI was entered and no discards were set, so both flags stay false.
    EXPECT_FALSE(flags.dpi || flags.discards);
}

TEST(RacePoints, BonusPointTable)
{
    ScoringWorkspace workspace = finishersInOrder(20);
    // Index 19 is boat 20, the last boat, which is turned into a DNF.
    workspace.at(19).race(1) = placeResult(u"DNF"_qs);
    workspace = scoreRaces(std::move(workspace), placesParameters("1", PointsSystem::BonusPoint));
    const float expected[] = {0.0f, 3.0f, 5.7f, 8.0f, 10.0f, 11.7f, 13.0f, 14.0f};
    for (int place = 1; place <= 8; ++place) {
        EXPECT_EQ(boat(workspace, place).race(1).points, expected[place - 1]) << place;
        EXPECT_EQ(boat(workspace, place).race(1).computedRank, place);
    }
    // Below 7th place a bonus-point score is the place plus 6 (8th scores 14). The DNF boat takes
    // place 20 - 0 + 1 = 21 and scores 27.
    EXPECT_EQ(boat(workspace, 20).race(1).points, 27.0f);
}

TEST(RacePoints, BonusPointCodes)
{
    struct Case {
        const char *name;
        const char *result;
        float points;
        int rank;
    };
    // 10 boats, one of them DNA: n - d = 9; the boat under test is the third.
    const Case cases[] = {
        {"ZFP adds 0.2 × 9 = 1.8 → 2 places", "3 ZFP:1", 10.0f, 5},
        {"SCP landing exactly on the last finishing place n - d", "3 SCP:6", 15.0f, 9},
        {"SCP one beyond, on n - d + 1", "3 SCP:7", 16.0f, 10},
        {"SCP two beyond is lowered to n - d + 1", "3 SCP:8", 16.0f, 10},
        {"ZFP 0.2 × 9 × 4 = 7.2 → 7 places: one beyond, on n - d + 1", "3 ZFP:4", 16.0f, 10},
        {"ZFP 0.2 × 9 × 5 = 9 places is lowered to n - d + 1", "3 ZFP:5", 16.0f, 10},
        {"DNF scores as place n - d + 1", "DNF", 16.0f, 10},
        {"RDG 5.7 is third place", "RDG:5.7", 5.7f, 3},
        {"RDG above 11.7", "RDG:14.5", 14.5f, 8},
        {"RDG between table values keeps its position", "RDG:4", 4.0f, 9},
    };
    for (const Case &c : cases) {
        ScoringWorkspace workspace = finishersInOrder(10);
        // Index 9 is boat 10, set to DNA, and index 2 is boat 3, the boat under test.
        workspace.at(9).race(1) = placeResult(u"DNA"_qs);
        workspace.at(2).race(1) = placeResult(QString::fromLatin1(c.result));
        workspace = scoreRaces(std::move(workspace), placesParameters("1", PointsSystem::BonusPoint));
        EXPECT_EQ(boat(workspace, 3).race(1).points, c.points) << c.name;
        EXPECT_EQ(boat(workspace, 3).race(1).computedRank, c.rank) << c.name;
        EXPECT_EQ(boat(workspace, 10).race(1).points, 17.0f) << "DNA: n + 1 = 11 → 17";
    }
}

TEST(RacePoints, TiedFinishersShareThePlaceAndTheAverage)
{
    // Handicap class: places 4 and 5 on the same corrected time.
    ScoringParameters params = placesParameters("1");
    params.scoringKind = ScoringKind::TimeOnTime;
    params.resultKind = ResultKind::StoppedTime;
    ScoringWorkspace workspace;
    // Each boat has timeFactor 1, so its corrected time equals its sailed time. Boats 4 and 5 tie
    // on 3300 and share places 4 and 5: (4 + 5) ÷ 2 = 4.5, both ranked 4. Boat 6 keeps place 6.
    const int sailed[] = {3000, 3100, 3200, 3300, 3300, 3400};
    for (int i = 0; i < 6; ++i) {
        ScoringEntry entry;
        entry.sailNumber = QString::number(i + 1);
        entry.timeFactor = 1.0f;
        entry.race(1).sailedTime = sailed[i];
        workspace.append(entry);
    }
    workspace = scoreRaces(std::move(workspace), params);
    EXPECT_EQ(boat(workspace, 4).race(1).computedRank, 4);
    EXPECT_EQ(boat(workspace, 5).race(1).computedRank, 4);
    EXPECT_EQ(boat(workspace, 4).race(1).points, 4.5f);
    EXPECT_EQ(boat(workspace, 5).race(1).points, 4.5f);
    EXPECT_EQ(boat(workspace, 6).race(1).computedRank, 6);
    EXPECT_EQ(boat(workspace, 6).race(1).points, 6.0f);

    // Bonus point, places 2 and 3 tied: (3 + 5.7) ÷ 2, held as 4.3499999 and written 4.4.
    ScoringWorkspace bonus = placesClass({{"1"}, {"2"}, {"2"}, {"4"}});
    bonus = scoreRaces(std::move(bonus), placesParameters("1", PointsSystem::BonusPoint));
    EXPECT_EQ(boat(bonus, 2).race(1).points, 4.35f);
    EXPECT_EQ(boat(bonus, 3).race(1).points, 4.35f);
    EXPECT_EQ(boat(bonus, 3).race(1).computedRank, 2);
    // The trailing blank is the flag slot that holds z for a ZFP.
    EXPECT_EQ(storedPointsText(boat(bonus, 2).race(1), u'.'), QStringLiteral("4.4 "));

    // Coded boats are never tied, even on the same sailed place.
    ScoringWorkspace coded = placesClass({{"1"}, {"2"}, {"2 ZFP:1"}, {"3"}});
    coded = scoreRaces(std::move(coded), placesParameters("1"));
    EXPECT_EQ(boat(coded, 2).race(1).points, 2.0f);
    // The ZFP boat on sailed place 2 is not averaged with boat 2, which keeps a full 2 points.
    EXPECT_EQ(boat(coded, 3).race(1).points, 4.0f);
}

TEST(RacePoints, GroupRaceScoresDnfByTheLargestFleet)
{
    ScoringWorkspace workspace = finishersInOrder(14);
    // Index 13 is boat 14, a DNF; index 12 is boat 13, 13th with an SCP of 10 places.
    workspace.at(13).race(1) = placeResult(u"DNF"_qs);
    workspace.at(12).race(1) = placeResult(u"13 SCP:10"_qs);
    // Mark "12" scores race 1 from results and treats race 2 as fixed, so race 2 only adds its
    // stored 3 points.
    ScoringParameters params = placesParameters("12");
    params.largestFleet = 15; // fleets of 14, 15 and 15
    for (ScoringEntry &entry : workspace)
        entry.race(2).points = 3.0f; // fixed race: stored points
    workspace = scoreRaces(std::move(workspace), params);
    // The DNF value follows the largest fleet: 15 + 1 = 16. The SCP's 13 + 10 = 23 is capped at
    // that value.
    EXPECT_EQ(boat(workspace, 14).race(1).points, 16.0f);
    EXPECT_EQ(boat(workspace, 13).race(1).points, 16.0f);
    EXPECT_EQ(workspace.statistics(1).dnfValue, 16.0f);

    // Only races scored from their results: the bonus-point system ignores the fleets.
    ScoringWorkspace bonus = finishersInOrder(14);
    bonus.at(13).race(1) = placeResult(u"DNF"_qs);
    params.pointsSystem = PointsSystem::BonusPoint;
    bonus = scoreRaces(std::move(bonus), params);
    // Bonus point ignores largestFleet: the DNF is place 15 of 14 boats and scores 15 + 6 = 21.
    EXPECT_EQ(boat(bonus, 14).race(1).points, 21.0f);
}

TEST(RacePoints, FixedRaceKeepsOrderAndCountsItsStoredPoints)
{
    ScoringWorkspace workspace = placesClass({{"1", ""}, {"2", ""}});
    // The stored text is read as 12 points even though it is in parentheses and carries a flag
    // letter.
    workspace.at(0).race(2).points = *storedPointsValue(u" (12.0)s");
    workspace.at(0).race(2).code = FinishCode(u"SCP"_qs);
    // A comma decimal is accepted: "3,0 " reads as 3.
    workspace.at(1).race(2).points = *storedPointsValue(u"3,0 ");
    workspace.at(1).race(2).code = FinishCode(u"DNF"_qs);
    ScoringWorkspace scored = scoreRaces(workspace, placesParameters("12"));
    // Race 1 place plus race 2 stored points: 1 + 12 = 13 and 2 + 3 = 5.
    EXPECT_EQ(boat(scored, 1).totalPoints, 13.0f);
    EXPECT_EQ(boat(scored, 2).totalPoints, 5.0f);
    // In a fixed race the DNF value comes from the points stored on the DNF boat.
    EXPECT_EQ(scored.statistics(2).dnfValue, 3.0f);
    // The SCP code on the fixed race sets the flag, as a scored race would.
    EXPECT_TRUE(scored.flags.scpOrDpi);
}

TEST(RacePoints, FinalPhaseRaces)
{
    struct Case {
        const char *name;
        char mark;
        bool notHeld;
        float multiplier;
        float third;
        int thirdRank;
        float dnf;
    };
    const Case cases[] = {
        {"final race, multiplier 2", '3', false, 2.0f, 6.0f, 3, 14.0f},
        {"final race, multiplier 1.5", '3', false, 1.5f, 4.5f, 3, 10.5f},
        {"fleet final", '4', false, 2.0f, 26.0f, 3, 34.0f},
        {"fleet final not held", '4', true, 2.0f, 20.0f, 0, 20.0f},
    };
    for (const Case &c : cases) {
        ScoringWorkspace workspace = placesClass({{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"DNF"}});
        ScoringParameters params = placesParameters("1");
        // Mark '3' makes race 1 a final race scored as place × multiplier: the third scores 3 × 2
        // = 6, and the DNF, place 7, scores 7 × 2 = 14.
        params.marks.set(1, c.mark);
        params.finalMultiplier = c.multiplier;
        params.fleetFinalNotHeld = c.notHeld;
        workspace = scoreRaces(std::move(workspace), params);
        EXPECT_EQ(boat(workspace, 3).race(1).points, c.third) << c.name;
        EXPECT_EQ(boat(workspace, 3).race(1).computedRank, c.thirdRank) << c.name;
        EXPECT_EQ(boat(workspace, 6).race(1).points, c.dnf) << c.name;
        EXPECT_EQ(workspace.statistics(1).dnfValue, c.dnf) << c.name;
    }

    // Fleet final not held: boats without any result are not an error and all get 20.
    ScoringWorkspace empty = placesClass({{""}, {""}});
    ScoringParameters params = placesParameters("4");
    params.fleetFinalNotHeld = true;
    empty = scoreRaces(std::move(empty), params);
    EXPECT_EQ(boat(empty, 1).race(1).points, 20.0f);
    EXPECT_EQ(boat(empty, 2).race(1).points, 20.0f);
    // Boats of a fleet final that was not held get points but no rank.
    EXPECT_EQ(boat(empty, 2).race(1).computedRank, 0);
}

TEST(RacePoints, CodeIndex)
{
    EXPECT_EQ(codeIndex(u"RDG"), 0);
    // The index follows the code list named in refusal messages, from RDG at 0 to DPI, its 15th
    // entry, at 14.
    EXPECT_EQ(codeIndex(u"DPI"), 14);
    // A trailing blank still matches, while case must match exactly.
    EXPECT_EQ(codeIndex(u"DNF "), 3);
    EXPECT_EQ(codeIndex(u""), -1);
    EXPECT_EQ(codeIndex(u"dnf"), -1);
    EXPECT_EQ(codeIndex(u"XYZ"), -1);
}

} // namespace
