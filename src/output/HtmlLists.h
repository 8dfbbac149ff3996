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
/// The entry list (12).
QStringList entries(const ListSource &src, const ListChoice &choice, QChar separator, const QString &timeStamp);

} // namespace HtmlLists
} // namespace kelvane
