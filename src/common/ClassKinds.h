#pragma once

// The kinds a class record stores as letters, as enums with their codes beside them. Letters
// are read once, where the record is read; everything after compares enums. The same letter
// can mean different things in different fields ("S" is a secondary class in `Kl_Art`, a
// yardstick with current in `Wert_Art` and an individual start in `Erg_Art`).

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
