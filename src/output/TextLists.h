#pragma once

#include "output/ListChoice.h"
#include "output/ListSource.h"
#include "scoring/RaceMarks.h"
#include "scoring/ScoringWorkspace.h"

#include <QStringList>

#include <vector>

namespace kelvane {

/// A scored class as the results lists read it: the workspace in final order and the marks it
/// was scored with.
struct ScoredClass {
    const ScoringWorkspace &workspace;
    const RaceMarks &marks;
};

/// A list as a table: the text list writes it line by line, the printed list lays it out.
struct ListTable {
    QString title;
    QStringList headBlock; ///< the header block under the title
    QStringList columns;   ///< the column captions
    /// A boat or an entry: its line and the crew lines under it (their leading cells empty).
    struct Row {
        QStringList cells;
        QList<QStringList> children;
    };
    std::vector<Row> rows;
    QStringList closing; ///< legend and last line, as the text list writes them

    /// The lines of the text list.
    QStringList lines() const;
};

/// The tab-separated text lists, one string per line (the writer ends each with CR LF).
namespace TextLists {

/// Results lists 131, 233, 235, 238, 245 and 246.
QStringList results(const ListSource &src, const ScoredClass &scored, const ListChoice &choice, QChar separator);
/// The entry list (12).
QStringList entries(const ListSource &src, const ListChoice &choice, QChar separator);
/// The tables behind results() and entries(). On paper a results table holds no more races
/// than the list type has room for; as a file it holds every scored race.
ListTable resultsTable(const ListSource &src, const ScoredClass &scored, const ListChoice &choice, QChar separator,
                       bool onPaper = false);
ListTable entriesTable(const ListSource &src, const ListChoice &choice, QChar separator);
/// Certificate data (248), German whatever the list language.
QStringList certificates(const ListSource &src, const ScoredClass &scored, QChar separator);

/// The header block under the title: event, class, date, race officer, jury, points-system
/// and scoring lines, two empty lines; nothing without the regatta record.
QStringList headerBlock(const ListSource &src, bool singleRace, QChar separator);
/// The scoring line of a results list; on the single-race list of a time-on-distance class
/// it names the race's course length.
QString resultsScoringLine(const ListSource &src, const ListChoice &choice, QChar separator);

} // namespace TextLists
} // namespace kelvane
