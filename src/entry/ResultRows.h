#pragma once

#include "entry/ResultEntry.h"

#include <QString>

namespace kelvane {

/// The columns of the results grid, in the order they stand.
enum class ResultColumn { Nat, SailNr, Yacht, Helm, Class, Rank, StartTime, FinishTime, SailedTime, Code, Value, ZfpCount };
inline constexpr int ResultColumnCount = 12;

/// The results grid as text: captions, cells and which columns show, for the tab and the
/// command line alike.
namespace ResultRows {

QString caption(ResultColumn column, bool bowNumbers);
QString cell(const ResultLine &line, ResultColumn column, bool bowNumbers);
/// Over the selected classes and the regatta's options.
bool columnShown(const ResultEntry &entry, ResultColumn column, bool nationality, bool yachtColumn);
/// The field a column edits; nothing for the columns that only show.
std::optional<ResultField> fieldOf(ResultColumn column);
/// The column of a field.
ResultColumn columnOf(ResultField field);

} // namespace ResultRows
} // namespace kelvane
