/*
 * Runs the scoring of one class through its stages in a fixed order. startRun() resets the results
 * of computed races, and scoringInputProblem() then looks for invalid finish codes and
 * uncorrectable handicap races. Each counted race is then counted and either computed (corrected
 * times first for handicap classes) or taken with its fixed points. Discards and the series
 * ranking come last. The reset comes before the input check, so a refused run still leaves
 * computed races cleared.
 */
#include "scoring/ScoringEngine.h"

#include "scoring/RacePoints.h"
#include "scoring/RaceTimes.h"
#include "scoring/ScoreText.h"
#include "scoring/SeriesRanking.h"

namespace kelvane {

void startRun(ScoringWorkspace &workspace, const ScoringParameters &params)
{
    // Flags are reset as a whole before the rules are copied in, so no flag survives from an
    // earlier run.
    workspace.flags = {};
    workspace.flags.rules = params.rules;
    workspace.clearStatistics();
    workspace.legend.clear();
    workspace.countedRaceCount = params.marks.countedRaces();
    workspace.rankedCount = rankedEntryCount(workspace, params.marks);
    for (ScoringEntry &entry : workspace) {
        // Only computed races are reset; the others keep their stored points for takeFixedRace().
        // In a combined final the overall rank is kept.
        for (int race = 1; race <= MaxRaces; ++race) {
            if (!params.marks.isComputed(race))
                continue;
            RaceScore &score = entry.race(race);
            score.points = 0.0f;
            score.computedRank = 0;
            score.correctedTime = 0;
        }
        entry.totalPoints = 0.0f;
        entry.rankingPoints = 0.0f;
        if (params.finalRole != FinalRole::Combined)
            entry.overallRank = 0;
    }
}

std::optional<ScoringMessage> scoringInputProblem(const ScoringWorkspace &workspace,
                                                  const ScoringParameters &params)
{
    // Reports only the first problem: the lowest race, and within it the first entry in workspace
    // order. The code check for a race runs before its correction check.
    for (int race = 1; race <= MaxRaces; ++race) {
        if (!params.marks.isComputed(race))
            continue;
        for (const ScoringEntry &entry : workspace) {
            const FinishCode &code = entry.race(race).code;
            if (!code.isUnknown())
                continue;
            return ScoringMessage{
                MsgKind::Error,
                classBoatRaceLabel(params.classNumber, entry, race)
                    + QStringLiteral("\rDas Kennzeichen  \"%1\"  ist kein gültiges Kennzeichen!\r"
                                     "Gültig sind %2.\r\r"
                                     "Die Auswertung wird abgebrochen!")
                          .arg(code.text().trimmed(), validCodesText(params.rules)),
                Buttons::Ok};
        }
        if (isHandicap(params.scoringKind)) {
            if (auto problem = correctionProblem(workspace, params, race))
                return problem;
        }
    }
    return std::nullopt;
}

bool scoreClass(ScoringWorkspace &workspace, const ScoringParameters &params,
                std::vector<ScoringMessage> &messages)
{
    startRun(workspace, params);
    if (auto problem = scoringInputProblem(workspace, params)) {
        messages.push_back(std::move(*problem));
        return false;
    }
    const bool handicap = isHandicap(params.scoringKind);
    for (int race = 1; race <= MaxRaces; ++race) {
        // Races that do not count are skipped entirely, even when computed; their results stay as
        // startRun() left them.
        if (!params.marks.counts(race))
            continue;
        countRace(workspace, params, race);
        if (params.marks.isComputed(race)) {
            // A refused correction ends the run at once. Races scored before it keep their new
            // values, and the refusal message is the one computeCorrectedTimes() appends.
            if (handicap && !computeCorrectedTimes(workspace, params, race, messages))
                return false;
            scoreRace(workspace, params, race);
        } else {
            takeFixedRace(workspace, params, race);
        }
    }
    // Discards need the race points of all counted races, and the ranking needs the totals, so
    // both run after the race loop.
    if (params.discards > 0)
        discardRaces(workspace, params);
    rankSeries(workspace, params);
    return true;
}

} // namespace kelvane
