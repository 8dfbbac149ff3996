/*
 * Scores one race of a class. countRace fills the race's statistics, then either scoreRace or
 * takeFixedRace runs. scoreRace sorts the workspace by raceOrderKey and gives points and computed
 * ranks under low-point or bonus-point scoring. It then applies final-phase points, records the
 * DNF and DNA values and code flags, averages ties, settles redress and adds to the totals.
 * takeFixedRace adds stored points in the current order. The penalty helpers turn 20 % penalties
 * into places or tenths of a point depending on the rules edition.
 */
#include "scoring/RacePoints.h"

#include "common/Rounding.h"

#include <algorithm>
#include <cmath>

namespace kelvane {

namespace {

// Coded entries sort after every finisher in code-index order (base + 0 to 16). An unknown code
// gets base + 17, behind every known code.
constexpr qint32 CodedKeyBase = 999980;
constexpr qint32 UnknownCodeKey = CodedKeyBase + CodeCount;

// The key two finishers are tied on: the same value the race order sorts by.
qint32 ownKey(const RaceScore &score, const ScoringParameters &params)
{
    // Handicap classes tie on corrected time, class scoring with times on sailed time, and class
    // scoring by places on sailed rank.
    if (isHandicap(params.scoringKind))
        return score.correctedTime;
    if (params.resultKind != ResultKind::Place)
        return score.sailedTime;
    return score.sailedRank;
}

// Counts DNA over every entry of the workspace for this race.
int dnaCountOf(const ScoringWorkspace &workspace, int race)
{
    int count = 0;
    for (const ScoringEntry &entry : workspace)
        count += entry.race(race).code.is(Code::DNA) ? 1 : 0;
    return count;
}

// Flags are only ever set here, never cleared, so they gather over every race passed through.
void noteCode(ScoringFlags &flags, const FinishCode &code)
{
    if (code.is(Code::RDG))
        flags.rdg = true;
    if (code.is(Code::SCP) || code.is(Code::DPI))
        flags.scpOrDpi = true;
    if (code.is(Code::DPI))
        flags.dpi = true;
    if (code.is(Code::ZFP))
        flags.zfp = true;
    if (code.isDnfGroup())
        flags.dnfGroup = true;
    if (code.is(Code::DNA))
        flags.dna = true;
    if (code.is(Code::UFD))
        flags.ufd = true;
    if (code.is(Code::NSC))
        flags.nsc = true;
}

// A stated penalty of SCP or DPI in places; under a rules edition an SCP without stated places
// takes the rule's 20 % instead (penaltyWithoutPlaces).
bool takesRulePenalty(const RaceScore &score, RulesEdition rules)
{
    // Legacy: only ZFP. Under an edition, ZFP or an SCP that has no redress value.
    if (rules == RulesEdition::Legacy)
        return score.code.is(Code::ZFP);
    return score.code.is(Code::ZFP) || (score.code.is(Code::SCP) && !score.hasRedress());
}

int penaltyCount(const RaceScore &score)
{
    // A ZFP may carry several penalties (zfpCount); every other code counts as one.
    return score.code.is(Code::ZFP) ? score.zfpCount : 1;
}

// Under an edition a DPI without a value adds nothing; as before it adds the rounded -1.
int statedPlaces(const RaceScore &score, RulesEdition rules)
{
    if (rules != RulesEdition::Legacy && !score.hasRedress())
        return 0;
    return roundHalfEven(score.redress);
}

// The score in tenths of a point, so that sums of tenths stay exact.
int tenthsOf(float points)
{
    // Example: 5.7 → 57 and 12.0 → 120. lround sends halves away from zero.
    return static_cast<int>(std::lround(static_cast<double>(points) * 10.0));
}

// Finishers get their position. RDG gets its redress. Rule penalties and SCP/DPI places are capped
// at dnfValue. The DNF group gets dnfValue and DNA gets entered + 1, both with rank 0. An unknown
// code gets 0. Legacy ZFP example: position 5, 20 entered, no DNA: zfpPlaces = 0.2 × 20 × 1 = 4,
// so 9 points, under the cap of 21.
void scoreLowPoint(RaceScore &score, int position, int entered, int dnaCount, float dnfValue, RulesEdition rules)
{
    const FinishCode &code = score.code;
    if (code.isNone()) {
        score.points = static_cast<float>(position);
        score.computedRank = static_cast<qint16>(position);
    } else if (code.is(Code::RDG)) {
        score.points = score.redress;
        score.computedRank = static_cast<qint16>(roundHalfEven(score.points));
    } else if (takesRulePenalty(score, rules)) {
        score.points = std::min(penalisedPoints(static_cast<float>(position), penaltyCount(score), entered, dnaCount,
                                                dnfValue, rules),
                                dnfValue);
        score.computedRank = static_cast<qint16>(roundHalfEven(score.points));
    } else if (code.is(Code::SCP) || code.is(Code::DPI)) {
        const int places = position + statedPlaces(score, rules);
        score.points = std::min(static_cast<float>(places), dnfValue);
        score.computedRank = static_cast<qint16>(roundHalfEven(score.points));
    } else if (code.isDnfGroup()) {
        score.points = dnfValue;
        score.computedRank = 0;
    } else if (code.is(Code::DNA)) {
        score.points = static_cast<float>(entered + 1);
        score.computedRank = 0;
    } else {
        score.points = 0.0f;
        score.computedRank = 0;
    }
}

void scoreBonusPoint(RaceScore &score, int position, int entered, int dnaCount, RulesEdition rules)
{
    const FinishCode &code = score.code;
    // The place just after every boat that counts for the race. Example: 10 entered, 1 DNA → 10.
    const int lastPlace = entered - dnaCount + 1;
    if (rules == RulesEdition::Wr2025 && takesRulePenalty(score, rules)) {
        // Points added to the points of the place sailed, never beyond the DNF score; the
        // computed rank is the last place whose points the score reaches.
        const float dnfScore = bonusPoints(lastPlace);
        // Example with 10 entered, no DNA, position 3: dnfScore = bonusPoints(11) = 17, and
        // penaltyTenths gives 34. Then 57 + 34 = 91, i.e. 9.1 points. The loop below moves the
        // rank to 4 (8 ≤ 9.1) and stops at 5 (10 > 9.1).
        score.points = std::min(penalisedPoints(bonusPoints(position), penaltyCount(score), entered, dnaCount, dnfScore, rules),
                                dnfScore);
        int rank = std::min(position, lastPlace);
        while (rank < lastPlace && bonusPoints(rank + 1) <= score.points)
            ++rank;
        score.computedRank = static_cast<qint16>(rank);
        return;
    }
    // RDG keeps its sailed position here. Its redress points replace these points at the end of
    // scoreRace.
    int rank = position; // also RDG until its redress is scored
    if (takesRulePenalty(score, rules)) {
        if (rules == RulesEdition::Legacy)
            rank = position + zfpPlaces(entered, dnaCount, score.zfpCount);
        else
            rank = position + penaltyCount(score) * penaltyPlaces(entered, dnaCount, bonusPoints(lastPlace), rules);
    } else if (code.is(Code::SCP) || code.is(Code::DPI))
        rank = position + statedPlaces(score, rules);
    else if (code.isDnfGroup())
        rank = lastPlace;
    else if (code.is(Code::DNA))
        rank = entered + 1;
    else if (code.isUnknown()) {
        score.points = 0.0f;
        score.computedRank = 0;
        return;
    }
    // Penalised SCP, DPI and ZFP ranks past the boats that count are brought back to lastPlace.
    // Example: 10 entered, no DNA, rank 12 → 11.
    if (code.keepsPlace() && !code.is(Code::RDG) && rank > entered - dnaCount)
        rank = lastPlace;
    score.points = bonusPoints(rank);
    score.computedRank = static_cast<qint16>(rank);
}

void applyFinalPhasePoints(ScoringWorkspace &workspace, const ScoringParameters &params, int race)
{
    // Called only under low point, for marks '3' and '4'. Mark '3' only multiplies. For mark '4',
    // a fleet final not held gives every entry 20 points and rank 0; otherwise the points are
    // multiplied and 20 is added.
    const char mark = params.marks.at(race);
    for (ScoringEntry &entry : workspace) {
        RaceScore &score = entry.race(race);
        if (mark == '3') {
            score.points = score.points * params.finalMultiplier;
        } else if (params.fleetFinalNotHeld) {
            score.points = 20.0f;
            score.computedRank = 0;
        } else {
            score.points = score.points * params.finalMultiplier + 20.0f;
        }
    }
}

// Finishers on the same key share the place of the first of them and the average of their
// points.
void shareTiedPlaces(ScoringWorkspace &workspace, const ScoringParameters &params, int race)
{
    // The workspace is already in race order, so tied finishers are adjacent. Only uncoded entries
    // form groups, and a coded entry is always a group of one. Example: low-point places 3 and 4
    // on one key both get 3.5 points and rank 3.
    const int n = workspace.size();
    int first = 0;
    while (first < n) {
        const RaceScore &head = workspace.at(first).race(race);
        int last = first + 1;
        if (head.code.isNone()) {
            const qint32 key = ownKey(head, params);
            while (last < n) {
                const RaceScore &next = workspace.at(last).race(race);
                if (!next.code.isNone() || ownKey(next, params) != key)
                    break;
                ++last;
            }
        }
        if (last - first > 1) {
            float sum = 0.0f;
            for (int i = first; i < last; ++i)
                sum = sum + workspace.at(i).race(race).points;
            const float average = sum / static_cast<float>(last - first);
            const qint16 rank = head.computedRank;
            for (int i = first; i < last; ++i) {
                RaceScore &score = workspace.at(i).race(race);
                score.points = average;
                score.computedRank = rank;
            }
        }
        first = last;
    }
}

} // namespace

qint32 raceOrderKey(const RaceScore &score, const ScoringParameters &params)
{
    const FinishCode &code = score.code;
    if (code.isNone())
        return ownKey(score, params);
    if (code.isUnknown())
        return UnknownCodeKey;
    // A place-keeping code without a sailed value (key 0) falls through to the coded key like any
    // other code.
    if (code.keepsPlace()) {
        const qint32 key = ownKey(score, params);
        if (key != 0)
            return key;
    }
    return CodedKeyBase + code.index();
}

float bonusPoints(int rank)
{
    switch (rank) {
    case 1: return 0.0f;
    case 2: return 3.0f;
    case 3: return 5.7f;
    case 4: return 8.0f;
    case 5: return 10.0f;
    case 6: return 11.7f;
    // The table continues without a gap: rank 7 → 13, rank 8 → 14.
    default: return static_cast<float>(rank + 6);
    }
}

int bonusRankOfPoints(float points, int rank)
{
    // Exact float comparisons with the same literals bonusPoints returns. Above 11.7 the points
    // are truncated: 14.0 and 14.9 both give 8. Any other value below keeps the rank passed in.
    if (points == 0.0f)
        return 1;
    if (points == 3.0f)
        return 2;
    if (points == 5.7f)
        return 3;
    if (points == 8.0f)
        return 4;
    if (points == 10.0f)
        return 5;
    if (points == 11.7f)
        return 6;
    if (points > 11.7f)
        return static_cast<int>(points) - 6;
    return rank;
}

int zfpPlaces(int entered, int dnaCount, int zfpCount)
{
    // Example: 13 counted boats, one ZFP: 0.2 × 13 = 2.6 → 3 places; with 15 boats, 3.0 → 3.
    const float places = 0.2f * static_cast<float>(entered - dnaCount) * static_cast<float>(zfpCount);
    return roundHalfEven(places);
}

int penaltyPlaces(int entered, int dnaCount, float dnfScore, RulesEdition rules)
{
    if (rules == RulesEdition::Legacy)
        return zfpPlaces(entered, dnaCount, 1);
    // 20 % of the DNF score in whole places, halves upward; worked in tenths of a point so
    // that no binary fraction decides a half.
    return (2 * tenthsOf(dnfScore) + 50) / 100;
}

int penaltyTenths(float dnfScore)
{
    // 20 % of the DNF score to the nearest tenth of a point, halves upward.
    return (2 * tenthsOf(dnfScore) + 5) / 10;
}

float penalisedPoints(float points, int count, int entered, int dnaCount, float dnfScore, RulesEdition rules)
{
    switch (rules) {
    case RulesEdition::Legacy:
        // Legacy passes the count into zfpPlaces, so the product of all penalties is rounded once.
        // Wr2021 rounds one penalty and multiplies it by the count.
        return points + static_cast<float>(zfpPlaces(entered, dnaCount, count));
    case RulesEdition::Wr2021:
        return points + static_cast<float>(count * penaltyPlaces(entered, dnaCount, dnfScore, rules));
    case RulesEdition::Wr2025:
        // Summed in whole tenths and divided back, so 5.7 + 3.4 gives 9.1 from the integers 57 +
        // 34.
        return static_cast<float>(tenthsOf(points) + count * penaltyTenths(dnfScore)) / 10.0f;
    }
    return points;
}

void countRace(ScoringWorkspace &workspace, const ScoringParameters &, int race)
{
    RaceStatistics statistics;
    // Every entry counts as entered, DNA included.
    statistics.entered = workspace.size();
    for (const ScoringEntry &entry : workspace) {
        const RaceScore &score = entry.race(race);
        const FinishCode &code = score.code;
        if (code.isNone()) {
            ++statistics.timed;
            ++statistics.started;
        } else if (code.keepsPlace()) {
            // A place-keeping code counts as timed only when a sailed rank or sailed time was
            // recorded.
            if (score.sailedRank > 0 || score.sailedTime > 0)
                ++statistics.timed;
            ++statistics.started;
        } else if (code.isDnfGroup() && !code.is(Code::DNS) && !code.is(Code::DNC)) {
            ++statistics.started;
        } else if (code.is(Code::DNA)) {
            ++statistics.dnaCount;
        }
    }
    workspace.statistics(race) = statistics;
}

void scoreRace(ScoringWorkspace &workspace, const ScoringParameters &params, int race)
{
    const int entered = workspace.size();
    const int dnaCount = dnaCountOf(workspace, race);
    const char mark = params.marks.at(race);
    // The largest fleet applies only to races marked '1'. Example: largest fleet 25 → DNF value
    // 26; otherwise 20 entered with 2 DNA → 19.
    const int largestFleet = mark == '1' ? params.largestFleet : 0;
    const float dnfValue = static_cast<float>(largestFleet > 0 ? largestFleet + 1 : entered - dnaCount + 1);
    const bool lowPoint = params.pointsSystem == PointsSystem::LowPoint;

    // After this sort, the loop's running position is each entry's place in the race.
    workspace.sortBy([&](const ScoringEntry &entry) { return raceOrderKey(entry.race(race), params); });

    int position = 0;
    for (ScoringEntry &entry : workspace) {
        ++position;
        RaceScore &score = entry.race(race);
        if (lowPoint)
            scoreLowPoint(score, position, entered, dnaCount, dnfValue, params.rules);
        else
            scoreBonusPoint(score, position, entered, dnaCount, params.rules);
    }

    if (lowPoint && (mark == '3' || mark == '4'))
        applyFinalPhasePoints(workspace, params, race);

    RaceStatistics &statistics = workspace.statistics(race);
    // Both values are cleared and then set from the last matching entry, after any final-phase
    // change to the points.
    statistics.dnfValue = 0.0f;
    statistics.dnaValue = 0.0f;
    for (const ScoringEntry &entry : workspace) {
        const RaceScore &score = entry.race(race);
        if (score.code.isDnfGroup())
            statistics.dnfValue = score.points;
        else if (score.code.is(Code::DNA))
            statistics.dnaValue = score.points;
        noteCode(workspace.flags, score.code);
    }

    // Runs after the DNF/DNA values are taken, so tied averages never feed them, and before
    // redress is settled.
    shareTiedPlaces(workspace, params, race);

    for (ScoringEntry &entry : workspace) {
        RaceScore &score = entry.race(race);
        // Under low point the points already hold the redress and any final-phase change, so only
        // the rank is derived again. Under bonus point the redress replaces the points, and the
        // rank comes from bonusRankOfPoints.
        if (score.code.is(Code::RDG) && score.hasRedress()) {
            if (lowPoint) {
                score.computedRank = static_cast<qint16>(roundHalfEven(score.points));
            } else {
                score.points = score.redress;
                score.computedRank = static_cast<qint16>(bonusRankOfPoints(score.points, score.computedRank));
            }
        }
        // Adds to the running total and never resets it, so totals gather over every race scored
        // or taken.
        entry.totalPoints = entry.totalPoints + score.points;
    }
}

void takeFixedRace(ScoringWorkspace &workspace, const ScoringParameters &, int race)
{
    RaceStatistics &statistics = workspace.statistics(race);
    for (ScoringEntry &entry : workspace) {
        const RaceScore &score = entry.race(race);
        // Stored points count as read from their text, which has no sign.
        const float points = std::fabs(score.points);
        entry.totalPoints = entry.totalPoints + points;
        noteCode(workspace.flags, score.code);
        if (score.code.isDnfGroup())
            statistics.dnfValue = points;
        else if (score.code.is(Code::DNA))
            statistics.dnaValue = points;
    }
}

} // namespace kelvane
