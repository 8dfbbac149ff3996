#pragma once

#include "output/ListSource.h"
#include "scoring/RaceMarks.h"
#include "scoring/ScoringWorkspace.h"

#include <QStringList>

namespace kelvane {

/// The cells the text and HTML lists share: identity columns, person blocks and race cells.
namespace ListCells {

enum class Identity { Nationality, SailNumber, Yacht };
/// The identity columns in force: only the yacht column in only mode, else nationality (when
/// `Land` is set), sail number and, in yacht mode, the yacht column.
QList<Identity> identityColumns(const ListRegatta &r);
QString identityHeader(Identity column, const ListRegatta &r, const ListCaptions &captions);
QString identityCell(Identity column, const ListRegatta &r, const ListEntry &e);

/// Caption of the helmsman's column: 6 with crews side by side, else 78 for one person and 56
/// for more.
int personCaption(const ListRegatta &r, const ListClass &c);
/// Person caption, then caption 10 (birth years), "Club", "DSV-Nr" (federation numbers).
QStringList personHeaders(int caption, const ListRegatta &r, const ListClass &c, const ListCaptions &captions);
/// Display name, birth year, club, federation number as the headers above.
QStringList personCells(const ListPerson &p, const ListRegatta &r, const ListClass &c);
QString displayName(const ListPerson &p, const ListRegatta &r);

/// The further persons of a boat with a name, crew 2 to the class's crew size (1 to 5).
QList<int> crewWithNames(const ListEntry &e, const ListRegatta &r, const ListClass &c);

/// Header of the handicap value: "TMF" for "I", "GPH" for "G", else "Yst".
QString handicapHeader(const ListClass &c);
/// `ILC` with 4 decimals, `GPH` with 1, else the yardstick (with its correction when
/// `IndYstK` is set).
QString handicapCell(const ListEntry &e, const ListRegatta &r, const ListClass &c, QChar separator);

/// The code when there is one, else the computed place when above 0.
QString placeCell(const RaceScore &s);
/// "hh:mm:ss", hours growing beyond two digits; empty for none.
QString timeCell(int seconds);
/// Points with one decimal, a discard in parentheses, followed by the mark letter. With
/// codeForPoints (15-race lists) a code other than the place-keeping ones stands instead of
/// the points.
QString pointsCell(const RaceScore &s, QChar separator, bool codeForPoints);
/// Races 1 to 15 marked "1" to "5": every scored race, as the text and HTML lists show them.
QList<int> listedRaces(const RaceMarks &marks);
/// The listed races a printed list has room for: the first 3, 4 or 6 on the 3-, 4- and 6-race
/// lists (the user was asked before), all on the others.
QList<int> racesOnPaper(const RaceMarks &marks, int listType);

/// The rank, total and ranking-list points of a scored boat.
QString rankCell(const ScoringEntry &e);

/// The legend of the marks that occurred in the class (redress, scoring or discretionary
/// penalty, Z flag), in the list language; empty when none did.
QStringList legendLines(const ScoringFlags &flags, const ListCaptions &captions);

/// The race data under a results list, one column per listed race. The rows follow the
/// class's print flags: race times, wind and course, the average speed when both are ticked,
/// and the current of a yardstick-with-current class; nothing when neither flag is ticked.
struct RaceDataTable {
    QString corner;    ///< caption 4, above the row captions
    QStringList races; ///< "W 1" (German) or "R 1" (English) per race
    struct Row {
        QString caption;
        QStringList values; ///< at most 6 characters, empty where the race has no protocol
    };
    QList<Row> rows;
};
RaceDataTable raceDataTable(const ListSource &src, const QList<int> &races);

} // namespace ListCells
} // namespace kelvane
