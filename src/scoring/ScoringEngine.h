#pragma once

#include "scoring/ScoringParameters.h"
#include "scoring/ScoringWorkspace.h"

#include <optional>
#include <vector>

namespace kelvane {

/// The scoring of one class as a run performs it once the workspace is loaded and the
/// pre-checks have passed. The steps are also callable one by one (RaceTimes.h, RacePoints.h,
/// SeriesRanking.h) for runs that arrange their races differently.

/// Starts a run: clears the flags, the race statistics and the legend, counts N and S, and
/// resets every race marked "1", "3" or "4" (points, computed rank, corrected time) and every
/// entry's total, ranking-list points and overall rank (the overall rank is kept for a
/// combined final-series class, role 5).
void startRun(ScoringWorkspace &workspace, const ScoringParameters &params);

/// What the engine refuses to score, checked for every race marked "1", "3" or "4" before
/// anything is computed: a finishing code outside the code list (it would score no points
/// and so lead the series), and for handicap classes what correctionProblem() refuses. The
/// message names class, race and boat; std::nullopt when the class can be scored.
std::optional<ScoringMessage> scoringInputProblem(const ScoringWorkspace &workspace,
                                                  const ScoringParameters &params);

/// startRun(), then race by race: races marked "1" to "5" are counted; races marked "1",
/// "3" and "4" get their corrected times (handicap classes) and are scored; races marked
/// "2" and "5" are taken with their stored points. Then the discards and the ranking.
///
/// scoringInputProblem() is asked first: when it refuses, its message is appended, nothing
/// is scored (the workspace keeps the reset of startRun()) and false is returned. Warnings of the run (times limited to 99:59:59) are
/// appended in the order they arise; the caller shows them.
bool scoreClass(ScoringWorkspace &workspace, const ScoringParameters &params,
                std::vector<ScoringMessage> &messages);

} // namespace kelvane
