#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace kelvane {

/// Team results of a class with team scoring: each boat's stored total points under its team
/// (teams 1 to 8), the worst boats of each team struck as team discards, and per team the
/// total, the average and the rank. Computed while the list is made; nothing is stored.
///
/// An entry may carry team 9 (the entries tab takes digits 1 to 9), but the list has eight
/// team columns: a boat of team 9 is listed as a boat without team, counts for no team and
/// the summary says so in a line of its own (nineNote()).
namespace TeamScoring {

inline constexpr int Teams = 8;
inline constexpr int MaxDiscards = 3;

/// The team digit of an entry's `Team` field: 1 to 9, 0 for none (blank or anything else).
int teamOf(const QString &stored);

/// Boats per team of the class (index 0 unused), counted over all its entries before the list
/// is made.
struct Count {
    std::array<int, Teams + 1> boats{};
    bool anyTeam = false;  ///< an entry of the class carries a team 1 to 8
    int ninthTeam = 0;     ///< entries of team 9

    void add(int team);
    /// A team whose boats would all be struck: the list is refused.
    bool refused(int discards) const;
};

/// One boat of the list in the final order: its team and its stored total (`GesamtPk`, as
/// stored; empty when the boat has none).
struct Boat {
    int team = 0;
    QString total;
};

struct Result {
    /// Per boat, in the order given: the team column it stands in (1 to 8, 0 for none) and the
    /// text there, in parentheses for a team discard.
    struct Cell {
        int team = 0;
        QString text;
    };
    std::vector<Cell> cells;
    int discards = 0;
    std::array<int, Teams + 1> counted{}; ///< boats minus discards
    std::array<int, Teams + 1> printed{}; ///< boats with a total listed so far
    std::array<float, Teams + 1> total{};
    /// Per team: total, average and rank where the team has a boat with a total (a total of 0
    /// is the best a team can have under the bonus-point system, so it is ranked too).
    std::array<std::optional<float>, Teams + 1> average{};
    std::array<int, Teams + 1> rank{};

    bool hasResult(int team) const { return average[static_cast<size_t>(team)].has_value(); }
};

/// Walks the boats in the final order. `count` gives the boats per team, which with the
/// discards fixes how many of each team count.
Result score(const std::vector<Boat> &boats, const Count &count, int discards);

/// A team number as printed: five significant digits, then one decimal.
QString number(float value, QChar separator);

// The program's texts.
QString classRefusal();
QString discardsRefusal();
QString noTeamWarning(const QString &className);
QString discardsHint();
QString legend();
QString totalCaption();
QString averageCaption();
QString rankCaption();
/// The summary's line when some boats carry team 9.
QString nineNote(int boats);
/// "T 1" to "T 8".
QStringList columnCaptions();

} // namespace TeamScoring
} // namespace kelvane
