#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <optional>

namespace kelvane {

/// Writes a number with a fixed count of decimals (0 to 9), the way stored fields and lists
/// show points, totals, ranking-list points and race statistics. The value is first taken to
/// 7 significant digits, all a single-precision number carries, and only then rounded to
/// `decimals` places, each time with halves away from zero. So the float nearest 4.35
/// (4.3499999…, a shared bonus-point place) is written "4.4" and 15.625 "15.63", as a person
/// reading the result list expects. Whole-number roundings of the scoring rules are a
/// different rule (half to even, Rounding.h).
///
/// No minus sign is written for a value that rounds to zero. `separator` is the decimal
/// separator; callers pass the system's (QLocale::system().decimalPoint()).
QString decimalText(double value, int decimals, QChar separator = u'.');

class TextBuffer;
/// decimalText() appended to `out`, for texts put together of several parts.
void appendDecimalText(TextBuffer &out, double value, int decimals, QChar separator = u'.');

/// Reads a stored number back: digits with at most one decimal mark, "," and "." alike, with
/// blanks around it. A number written on a system with either separator reads the same on any
/// other. std::nullopt for anything else, an empty text included: a text that is no number is
/// not guessed at.
std::optional<double> readDecimalText(QStringView text);

} // namespace kelvane
