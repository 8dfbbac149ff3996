#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace kelvane {

inline constexpr int MaxClasses = 15;
inline constexpr int MaxRaces = 15;

/// A class number as typed: "1" to "9" or "10" to "15", nothing else. Leading zeros, signs
/// and blanks make the text invalid; fields that tolerate blanks remove them first.
std::optional<int> parseClassNumber(QStringView text);
/// A text of one to maxDigits (at most 9) ASCII digits as its number; nothing else (no blank,
/// no sign).
std::optional<int> plainDigits(QStringView text, qsizetype maxDigits = 9);

/// Race numbers are typed and read like class numbers.
std::optional<int> parseRaceNumber(QStringView text);

/// A whole number stored as text, blanks around it allowed: `fallback` when the text is empty
/// or no number. For reading stored fields leniently, not for checking what is typed.
int storedInteger(QStringView text, int fallback = 0);

} // namespace kelvane
