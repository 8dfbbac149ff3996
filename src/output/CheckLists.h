#pragma once

#include "output/CheckListSource.h"
#include "output/ListChoice.h"
#include "output/Report.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kelvane {

/// The check lists of race office and race committee, printed once for all chosen classes
/// with their boats mixed on the same sheets. They exist only on paper: ruled forms with room
/// to tick, sign and write in by hand.
namespace CheckLists {

/// The class names joined by ",  ": on a first line as long as the next name keeps it within
/// 75 characters, the rest on a second line.
QStringList classNameLines(const QStringList &names);

/// The order of the check-in, start and mark lists: by yacht name or by bow number where
/// that column stands alone on the lists (a bow number that begins with a digit counts as
/// padded with blanks to 12 characters, so 9 comes before 10), otherwise as loaded.
std::vector<const CheckListEntry *> entryOrder(const CheckListSource &src);

/// The page columns "Auto" gives the finish list (22) and the mark list without sail numbers
/// (24) for `rows` rows, with the class names on one or two header lines.
int autoPageColumns(int listType, int rows, bool twoClassLines);

/// Rows per page column of the finish list (22) and the mark list without sail numbers (24).
int formRowsPerPageColumn(int listType, bool twoClassLines);

/// The list of `choice.listType` (11, 21, 22, 23, 24 or 26). `separator` is the decimal
/// separator of the entry fees, `timeStamp` the list time stamp of the page header.
Report::Definition build(const CheckListSource &src, const ListChoice &choice, QChar separator,
                         const QString &timeStamp);

/// The page columns a list of 21 to 24 is printed in: the chosen number, or what "Auto"
/// decides.
int pageColumns(const CheckListSource &src, const ListChoice &choice);

} // namespace CheckLists
} // namespace kelvane
