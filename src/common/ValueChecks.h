#pragma once

// Checks of typed values that many forms and record rules share: the digits test, the decimal
// parser with its kinds and messages, the decimal formatter, and the report of a race-protocol
// clock time.

#include <QString>
#include <QStringView>

namespace kelvane {

class UserInterface;

namespace ValueChecks {

/// Every character is a digit 0 to 9; the empty text passes.
bool isDigits(QStringView text);
/// As isDigits(), telling the person when the text fails.
bool checkDigits(const QString &text, UserInterface &ui);

/// What a decimal value is, which decides the example in the message and the upper limit.
enum class DecimalKind {
    Factor = 1,     ///< example 1,25
    Length = 2,     ///< example 13,0
    LengthMax = 3,  ///< example 13,0, at most 999,9
    Amount = 4,     ///< example 120,35
    Fee = 5,        ///< example 120,35, at most 999,99
    SmallMax = 6,   ///< example 8,50, at most 999,9
};

/// The value of a text written with the decimal comma, or -1 after telling the person why it
/// is refused (not a number, or above the kind's limit).
double parseDecimal(const QString &text, DecimalKind kind, UserInterface &ui);
/// The same without a message: -1 for anything that is not a number.
/// A number the person can read as one, below zero ("-5", "-0,5").
bool isNegativeNumber(const QString &text);
double parseDecimalQuiet(const QString &text);

/// value with the given number of decimals and the system's decimal separator, right-aligned
/// in width characters (0 = no padding); -1 is written as "-1".
QString formatDecimal(double value, int width, int decimals);
/// value with the decimal comma, as the forms show what is typed into them.
QString commaDecimal(double value, int decimals);

/// Why a race-protocol clock time "hh:mm" as typed is refused; "" when it is valid or empty
/// ("" or "  :").
QString clockRefusal(const QString &text);
/// As clockRefusal(), telling the person: true when valid or empty.
bool checkClockReported(const QString &text, UserInterface &ui);
/// Why a race-protocol date "dd.mm.yy" as typed is refused; "" when it is valid or empty
/// ("" or "  .  .").
QString dateRefusal(const QString &text);

} // namespace ValueChecks
} // namespace kelvane
