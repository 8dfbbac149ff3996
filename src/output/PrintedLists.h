#pragma once

#include "output/ListChoice.h"
#include "output/ListGraphics.h"
#include "output/ListSource.h"
#include "output/Report.h"
#include "output/TextLists.h"

namespace kelvane {

/// The printed lists: the same tables as the text and HTML lists, laid out by the report engine.
namespace PrintedLists {

/// List types that print through the engine so far: the results lists, the prize-giving and
/// press lists, the entry list, the check lists (CheckLists.h), the clubs list, the entry-fee
/// statement and the finish order list.
bool isPrintable(int listType);

/// Results lists 131, 233, 235, 238, 245 and 246; 238 and 246 in landscape. Every page's
/// header holds the result title, organiser and event, officials, points system and scoring
/// and the time stamp; the summary the legend, the race data and the class note as the class's
/// print flags say, and for final results the fields to sign.
Report::Definition results(const ListSource &src, const ScoredClass &scored, const ListChoice &choice, QChar separator,
                           const QString &timeStamp, const ListGraphics &graphics = {});
/// The prize-giving list (249) and the press list (250): 9 pt, portrait, the persons of a boat
/// one under the other.
Report::Definition prizeGiving(const ListSource &src, const ScoredClass &scored, const ListChoice &choice, QChar separator,
                               const QString &timeStamp, const ListGraphics &graphics = {});
/// The entry list (12).
Report::Definition entries(const ListSource &src, const ListChoice &choice, QChar separator, const QString &timeStamp,
                           const ListGraphics &graphics = {});

/// A table as a report: title and class on every page, the header block on the first page,
/// the column captions repeated, one detail record per row with its crew lines as child band,
/// legend as summary and the list's last line in the footer.
Report::Definition fromTable(const ListTable &table, const ListSource &src, const QString &timeStamp);

/// The report's detail records: one per row, its crew lines as children.
std::function<std::optional<Report::Record>()> recordsOf(std::vector<ListTable::Row> rows);

/// The regatta's page settings: the enlarged top and bottom margins, the banner and the logo
/// (whichever of them `graphics` holds).
void applyPageSettings(Report::Definition &d, const ListRegatta &regatta, const ListGraphics &graphics);

/// The fields to sign under final results: the notice-board time, the race officer and, where
/// the regatta has a jury, the jury; each a caption with the name under it.
QList<QStringList> signatureFields(const ListRegatta &regatta);

/// The text broken into lines no wider than `widthPt` in the list font, at its own line breaks
/// and between words (a word wider than the line stands alone).
QStringList wrapped(const QString &text, double widthPt, double fontPt);

} // namespace PrintedLists
} // namespace kelvane
