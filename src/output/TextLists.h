#pragma once

#include "output/ListChoice.h"
#include "output/ListSource.h"
#include "scoring/RaceMarks.h"
#include "scoring/ScoringWorkspace.h"

#include <QStringList>

namespace kelvane {

/// A scored class as the results lists read it: the workspace in final order and the marks it
/// was scored with.
struct ScoredClass {
    const ScoringWorkspace &workspace;
    const RaceMarks &marks;
};

/// The tab-separated text lists, one string per line (the writer ends each with CR LF).
namespace TextLists {

/// Results lists 131, 233, 235, 238, 245 and 246.
QStringList results(const ListSource &src, const ScoredClass &scored, const ListChoice &choice, QChar separator);
/// The entry list (12).
QStringList entries(const ListSource &src, const ListChoice &choice, QChar separator);
/// Certificate data (248), German whatever the list language.
QStringList certificates(const ListSource &src, const ScoredClass &scored, QChar separator);

/// The header block under the title: event, class, date, race officer, jury, points-system
/// and scoring lines, two empty lines; nothing without the regatta record.
QStringList headerBlock(const ListSource &src, bool singleRace, QChar separator);

} // namespace TextLists
} // namespace kelvane
