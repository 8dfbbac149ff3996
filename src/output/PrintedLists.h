#pragma once

#include "output/ListChoice.h"
#include "output/ListSource.h"
#include "output/Report.h"
#include "output/TextLists.h"

namespace kelvane {

/// The printed lists: the same tables as the text lists, laid out by the report engine.
namespace PrintedLists {

/// List types that print through the engine so far: the results lists, the entry list, the
/// check lists (CheckLists.h), the clubs list, the entry-fee statement and the finish order list.
bool isPrintable(int listType);

/// Results lists 131, 233, 235, 238, 245 and 246; 238 and 246 in landscape.
/// `timeStamp` stands right in the page header.
Report::Definition results(const ListSource &src, const ScoredClass &scored, const ListChoice &choice, QChar separator,
                           const QString &timeStamp);
/// The entry list (12).
Report::Definition entries(const ListSource &src, const ListChoice &choice, QChar separator, const QString &timeStamp);

/// A table as a report: title and class on every page, the header block on the first page,
/// the column captions repeated, one detail record per row with its crew lines as child band,
/// legend as summary and the list's last line in the footer.
Report::Definition fromTable(const ListTable &table, const ListSource &src, const QString &timeStamp);

} // namespace PrintedLists
} // namespace kelvane
