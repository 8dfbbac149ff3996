#pragma once

#include "scoring/ScoringParameters.h"
#include "scoring/ScoringWorkspace.h"

namespace kelvane {

/// Sort key of an entry in the order of one race: its corrected time (handicap classes), its
/// sailed time (class scoring with times) or its sailed rank (class scoring by places). A coded
/// entry gets 999980 + its code index, behind every finisher, unless it is RDG, ZFP, SCP or DPI
/// with a key value of its own: then it keeps its sailed place. An unknown code sorts last.
qint32 raceOrderKey(const RaceScore &score, const ScoringParameters &params);

/// Bonus-point system: points of computed rank r (1 → 0, 2 → 3, 3 → 5.7, 4 → 8, 5 → 10,
/// 6 → 11.7, else r + 6).
float bonusPoints(int rank);

/// The inverse for redress points under the bonus-point system: 0 → 1, 3 → 2, 5.7 → 3, 8 → 4,
/// 10 → 5, 11.7 → 6, above 11.7 the value truncated minus 6; any other value leaves `rank`.
int bonusRankOfPoints(float points, int rank);

/// Z, the places a ZFP penalty adds as before the rules editions: 0.2 × (n − d) × ZFP count in
/// single precision, rounded half to even.
int zfpPlaces(int entered, int dnaCount, int zfpCount);

/// The places one 20 % penalty (a ZFP, or an SCP without stated places) adds: as before
/// zfpPlaces() of one ZFP; under the 2021–2024 rules 20 % of the DNF score (`dnfScore`), whole
/// places with halves upward (13 → 3).
int penaltyPlaces(int entered, int dnaCount, float dnfScore, RulesEdition rules);

/// Under the 2025–2028 rules one 20 % penalty is 20 % of the DNF score in tenths of a point,
/// halves upward (13 → 26, i.e. 2.6 points).
int penaltyTenths(float dnfScore);

/// `points` worsened by `count` penalties of 20 %, each computed on its own and added, before
/// the cap at the DNF score: as before by zfpPlaces() of all of them together, under 2021–2024
/// by whole places, under 2025–2028 by points in tenths.
float penalisedPoints(float points, int count, int entered, int dnaCount, float dnfScore, RulesEdition rules);

/// Fills the statistics of race `race` (entered, started, timed, DNA count) and clears its
/// DNF and DNA values. For every race marked "1" to "5", before it is scored or taken.
void countRace(ScoringWorkspace &workspace, const ScoringParameters &params, int race);

/// Scores race `race` (marked "1", "3" or "4"): sorts the workspace into race order, gives
/// every entry its points and computed rank under the class's points system, applies the
/// final-phase points, records the DNF and DNA values and the flags, shares tied places,
/// scores redress and adds the points to the totals. Handicap classes need the corrected
/// times of the race first (computeCorrectedTimes()).
void scoreRace(ScoringWorkspace &workspace, const ScoringParameters &params, int race);

/// Takes race `race` (marked "2" or "5") with its stored points: adds them to the totals,
/// sets the flags of the codes met and records the DNF and DNA values. The order is not
/// changed.
void takeFixedRace(ScoringWorkspace &workspace, const ScoringParameters &params, int race);

} // namespace kelvane
