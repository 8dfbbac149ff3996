#pragma once

#include "output/ListGraphics.h"
#include "output/ListSource.h"
#include "output/Report.h"
#include "output/TeamScoring.h"
#include "output/TextLists.h"

namespace kelvane {

/// The team results list (240): the class's series result with a column per team, each boat's
/// stored total under its team, and the teams' totals, averages and ranks after the boats.
namespace TeamList {

/// Boats per team of the class: for a primary class the entries whose `PKl` is the class, for
/// a secondary class those that name it in `SK1` to `SK5`.
TeamScoring::Count count(const ListSource &src, bool primaryClass);

/// The table as the text list writes it; without any team in the class, the results table
/// without team columns.
ListTable table(const ListSource &src, const ScoredClass &scored, const ListChoice &choice, QChar separator,
                const TeamScoring::Count &count, bool onPaper = false);

/// The summary rows under the team columns: a caption and eight cells (totals, averages,
/// ranks; empty where a team has no result).
QList<QStringList> summaryRows(const TeamScoring::Result &result, QChar separator);

/// The printed list: the results list's page header (for final results with the team title),
/// the boats with their team columns, the legend and the team summary.
Report::Definition printed(const ListSource &src, const ScoredClass &scored, const ListChoice &choice, QChar separator,
                           const QString &timeStamp, const TeamScoring::Count &count, const ListGraphics &graphics = {});

} // namespace TeamList
} // namespace kelvane
