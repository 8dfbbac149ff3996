#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kelvane {

/// The start list of a pursuit ("Känguruh") start: the boat with the highest yardstick (the
/// zero boat) starts first, every faster boat later by what its yardstick advantage is worth
/// over the planned duration, so that sailing to their yardsticks all would finish together.
namespace KangarooStart {

/// One boat of the class as its entry holds it.
struct Boat {
    QString yardstick;   ///< `Ystck` as stored
    QString correction;  ///< `YstckK` as stored; used only when the option is set
    QString sailNumber;  ///< `SNr`
    QString yachtName;   ///< empty unless the regatta lists yacht names beside sail numbers
    QString boatType;    ///< `Boot`
    QString helm;        ///< the helmsman's display name
};

struct Row {
    double yardstick = 0;  ///< with the individual correction where it applies
    int offset = 0;        ///< seconds after the zero boat's start
    QString yardstickText; ///< at least three digits ("095"), decimals with the comma
    QString offsetText;    ///< "hh:mm:ss"
    QString sailNumber;    ///< right-aligned in 10 characters
    QString yachtName, boatType, helm;
    bool firstOfGroup = false; ///< the first boat of its yardstick: printed bold

    /// The list box's line: the columns tab-separated, the boat type cut to 21 characters.
    QString line() const;
};

struct Result {
    std::vector<Row> rows; ///< by descending yardstick, then sail number, yacht name, boat type, helmsman
    double zeroYardstick = 0;
    bool yardstickMissing = false; ///< a boat has no yardstick: it is left out
    /// Sail numbers of boats whose yardstick (with its correction) is no number above 0: they
    /// are left out.
    QStringList invalidYardsticks;

    /// A start list that may be printed: every boat listed.
    bool complete() const { return !yardstickMissing && invalidYardsticks.isEmpty() && !rows.empty(); }
};

/// The planned duration "hh:mm" in seconds; std::nullopt for any other text, minutes above 59
/// and "00:00".
std::optional<int> durationSeconds(const QString &text);

/// The start list for a planned duration in seconds.
Result compute(const std::vector<Boat> &boats, int durationSeconds, bool individualCorrection);

// The program's texts.
QString listHeading();
QString zeroBoatNote();
QString noClassWarning();
QString minutesError();
QString missingYardstickWarning();
/// Boats whose yardstick is no number above 0, by sail number.
QString invalidYardstickWarning(const QStringList &sailNumbers);
QString noBoatsWarning(int classNumber);

} // namespace KangarooStart
} // namespace kelvane
