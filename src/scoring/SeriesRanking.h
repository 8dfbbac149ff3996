#pragma once

#include "scoring/ScoringParameters.h"
#include "scoring/ScoringWorkspace.h"

#include <QString>
#include <QStringList>

namespace kelvane {

/// N: entries with, in at least one race marked "1" to "5", a result without code or with
/// RDG, SCP, ZFP or DPI. Entries without any such result share the last rank N + 1.
int rankedEntryCount(const ScoringWorkspace &workspace, const RaceMarks &marks);

/// Removes the discards from the totals, `Anz_Strei` passes over every entry. Each pass takes
/// the race marked "1" or "2" with the highest points above 0 whose code is neither DNE nor
/// DGM (the lowest race number among equals), subtracts its points and marks it discarded by
/// negating them. The final phase is never discarded.
void discardRaces(ScoringWorkspace &workspace, const ScoringParameters &params);

/// The place a result counts as when ties are broken by counting places: the computed rank of
/// a plain result, the rounded redress of RDG, the rounded points of ZFP, SCP and DPI (turned
/// back into a place under the bonus-point system), n + 1 for the DNF group, n + 2 for DNA.
/// 0 when the result counts as no place.
int tieBreakPlace(const RaceScore &score, int entered, PointsSystem system);

/// Ranks the class after its races are scored and discarded: sorts by total points at two
/// decimals, breaks ties by counting places and then by the last races, assigns the overall
/// ranks (offset, N / N + 1, shared ranks of a qualifying class), the ranking-list points and
/// the legend text. Sets the workspace's N.
void rankSeries(ScoringWorkspace &workspace, const ScoringParameters &params);

/// The ranking of one race for its result list: ordered by the absolute points of `race` at
/// two decimals, no tie-breaks; overall ranks, ranking-list points and legend as rankSeries().
void rankSingleRace(ScoringWorkspace &workspace, const ScoringParameters &params, int race);

/// Finishes the take-over of a secondary class from its primary class after the primary class
/// has been scored and ranked (with the secondary class's discards and ranking-list settings):
/// keeps only the entries whose `SK1` to `SK5` name `secondaryClass` and ranks them anew by
/// position, p or N' + 1, N' counting the remaining entries with a finishing result in a race
/// marked "1" or "2". Ranking-list points stay as the primary class gave them.
void reduceToSecondaryClass(ScoringWorkspace &workspace, const ScoringParameters &params,
                            int secondaryClass);

/// Legend of the score markers, one line per kind met, joined with "\r"; empty when nothing
/// was met.
QString legendText(const ScoringFlags &flags, ListLanguage language);

/// The legend lines a rules edition adds: UFD and NSC when met, then the edition the class was
/// scored under. None for a regatta scored as before.
QStringList rulesLegendLines(const ScoringFlags &flags, ListLanguage language);

} // namespace kelvane
