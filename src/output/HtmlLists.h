#pragma once

#include "output/ListChoice.h"
#include "output/ListSource.h"
#include "output/TextLists.h"

#include <QStringList>

namespace kelvane {

/// The HTML lists: one string per line of the page, Windows-1252 with CR LF when written.
namespace HtmlLists {

/// Every text from the regatta as text, never as markup: the five markup characters and the
/// German umlauts and "ß" become entities.
QString escaped(const QString &text);

/// Results lists 131, 233, 235, 238, 245 and 246.
/// `timeStamp` is the list time stamp of the page head.
QStringList results(const ListSource &src, const ScoredClass &scored, const ListChoice &choice, QChar separator,
                    const QString &timeStamp);
/// The prize-giving list (249) and the press list (250): rank, persons, the helmsman's full
/// club name and the total points of the first boats of the choice's boat selection.
QStringList prizeGiving(const ListSource &src, const ScoredClass &scored, const ListChoice &choice, QChar separator,
                        const QString &timeStamp);
/// How many boats the boat selection lists out of `boats`, and the title's suffix.
int selectedBoats(const ListChoice &choice, int boats);
QString boatSelectionSuffix(const ListChoice &choice, int listed, int boats, const ListCaptions &captions);
/// The entry list (12).
QStringList entries(const ListSource &src, const ListChoice &choice, QChar separator, const QString &timeStamp);

} // namespace HtmlLists
} // namespace kelvane
