#pragma once

// The kinds a class record stores as letters, as enums with their codes beside them. Letters
// are read once, where the record is read; everything after compares enums. The same letter
// can mean different things in different fields ("S" is a secondary class in `Kl_Art`, a
// yardstick with current in `Wert_Art` and an individual start in `Erg_Art`). Beside them the
// final-series role, a number the class cache keeps.

#include <QString>
#include <QStringView>

#include <optional>

namespace kelvane {

/// `Kl_Art` of a class.
enum class ClassKind {
    Primary,   ///< "P": the class an entry is entered in
    Secondary, ///< "S": a scoring class made of entries of primary classes
};

/// `Wert_Art` of a class.
enum class ScoringKind {
    ClassScoring,      ///< "K": finishing places or sailed times; also kangaroo starts
    Yardstick,         ///< "Y"
    YardstickCurrent,  ///< "S": yardstick with the Schabrod current formula
    TimeOnTime,        ///< "I": ORC club time-on-time
    TimeOnDistance,    ///< "G": ORC club time-on-distance
};

/// `Erg_Art` of a class.
enum class ResultKind {
    Place,           ///< "R": finishing place
    StoppedTime,     ///< "Z": stopwatch reading minus the class's time offset
    ClockTime,       ///< "U": time of day minus the class's start time
    IndividualStart, ///< "S": time of day minus the boat's own start time
};

namespace FinalRoles {
/// The part a class plays in a final series, kept in the class cache. The roles are numbered
/// (2 is unused), and the number is what converts to int.
enum FinalRole : int {
    NoRole = 0,     ///< no part in a final series
    Qualifying = 1, ///< the qualifying class
    Final = 3,      ///< the final class
    Fleet = 4,      ///< a fleet class, one per start group of the fleet final
    Combined = 5,   ///< the fleet overall class, the overall class and every other secondary class of the series
};
} // namespace FinalRoles
using FinalRoles::FinalRole;

/// The final class, a fleet class or a combined class: the classes scored in the final phase.
inline bool isFinalPhaseRole(FinalRole role)
{
    return role == FinalRole::Final || role == FinalRole::Fleet || role == FinalRole::Combined;
}

/// The letter codes as stored in the class record, blanks around them allowed; std::nullopt
/// for anything else.
std::optional<ClassKind> classKindFromCode(QStringView klArt);
std::optional<ScoringKind> scoringKindFromCode(QStringView wertArt);
std::optional<ResultKind> resultKindFromCode(QStringView ergArt);

/// The stored letter of a kind; "" for none.
QString classKindCode(std::optional<ClassKind> kind);
QString scoringKindCode(std::optional<ScoringKind> kind);
QString resultKindCode(std::optional<ResultKind> kind);

/// The results are times (stopwatch, clock time or individual start), not finishing places.
inline bool isTimed(std::optional<ResultKind> kind)
{
    return kind && *kind != ResultKind::Place;
}

/// ORC club scoring, time-on-time or time-on-distance.
inline bool isOrc(std::optional<ScoringKind> kind)
{
    return kind == ScoringKind::TimeOnTime || kind == ScoringKind::TimeOnDistance;
}

} // namespace kelvane
