#pragma once

// The texts of the race-protocol fields that are worked out rather than typed: wind in its
// three units, course length in its two, and why a typed class or race number is refused.

#include <QString>

namespace kelvane::ProtocolTexts {

/// The eight ways a protocol value is carried over into another unit.
enum class Conversion {
    BeaufortToMs,
    BeaufortToKnots,
    MsToBeaufort,
    MsToKnots,
    KnotsToBeaufort,
    KnotsToMs,
    NauticalMilesToKm,
    KmToNauticalMiles,
};

/// One wind number in another unit (a whole number; negative numbers are not wind).
int convertWindNumber(Conversion conversion, int value);

/// A wind text as typed ("3", "3-4", " 3 - 4 ", "ca. 5") in another unit. Blanks go, leading
/// characters that are not digits are dropped; the leading digits are the first number and the
/// digits after the first non-digit the second. Each is converted; the second follows the first
/// after "-" only when it differs from it ("4-4" Beaufort gives "7" m/s). No digits give "".
QString convertWind(Conversion conversion, const QString &text);

/// A course length in the other unit, with two decimals and the decimal comma; at most
/// maxLength characters (a field's width): a longer value loses decimals rather than digits.
QString convertCourseLength(Conversion conversion, double value, int maxLength = 6);

/// The refusal of a typed race number; "" for 1 to 15 and for an empty field.
QString raceNumberRefusal(const QString &text);
/// A class number that is not 1 to 15, and one of a class the regatta does not have.
QString invalidClassNumber(const QString &text);
QString missingClass(int classNr);

/// The warning shown while a remark stands at its 250 characters.
QString remarkFull();

} // namespace kelvane::ProtocolTexts
