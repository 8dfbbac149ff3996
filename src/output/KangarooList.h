#pragma once

#include "output/Report.h"
#include "scoring/KangarooStart.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kelvane {

class ClassCache;
class TDataModule2;

/// The pursuit start list of a kangaroo class: its boats read from the tables, the printed
/// start list and the rows as text.
namespace KangarooList {

/// The first class, by ascending number, that starts as a kangaroo class; 0 when none does.
int kangarooClass(const ClassCache &cache);

struct Source {
    int classNumber = 0;
    QString className;
    QString regattaDate;              ///< `RegDatum`
    bool individualCorrection = false; ///< `IndYstK`: the yardstick correction of each boat counts
    std::vector<KangarooStart::Boat> boats; ///< the entries whose primary class it is, in stored order
};

/// Reads the class and its boats; the views keep their cursors.
Source load(TDataModule2 &dm, int classNumber);

/// What the printed list's header names beside the class.
struct Header {
    QString printedAt;      ///< date and time of printing
    QString organiserShort; ///< the organiser's club abbreviation
    int race = 1;
    QString duration;       ///< "hh:mm"
};

/// The printed start list: header, then a line per boat; yardstick and start time bold on the
/// first line of each yardstick.
Report::Definition printed(const Source &src, const KangarooStart::Result &result, const Header &header);

/// The rows tab-separated, one line per boat: yardstick, start time, sail number, yacht name,
/// boat type, helmsman.
QStringList textLines(const KangarooStart::Result &result);

/// The PDF file's proposed name: "Kaenguruh_<class>_Wf<race>.pdf".
QString proposedName(const Source &src, int race);

} // namespace KangarooList
} // namespace kelvane
