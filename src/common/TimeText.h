#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>

#include <optional>

namespace kelvane {

class TextBuffer;

/// Times, clock times and dates as the program keeps them: fixed-width text read by
/// position, the way the entry patterns "99:99:99", "99:99" and "99.99.99" leave them.
/// Reading looks only at the digit positions, whatever stands between them.
///
/// A position holding a blank makes the text no time at all, unless every digit position
/// is blank: that is the unfilled pattern, which means "no value". A time like " 9:30:00"
/// is therefore refused rather than read as 09:30:00, because the fields demand two digits
/// for every part.
namespace TimeText {

/// What an unfilled "99:99:99" field holds (stored texts may also be padded to 8 characters).
inline constexpr QStringView EmptyTime = u"  :  :";
inline constexpr QStringView ZeroTime = u"00:00:00";
inline constexpr QStringView EmptyClock = u"  :";
inline constexpr QStringView EmptyDate = u"  .  .";

inline constexpr int TimeOfDayMaxHours = 23;
inline constexpr int StopwatchMaxHours = 99;

enum class TimeCheck {
    Valid,
    Empty,
    NotTwoDigits,             ///< not 8 characters, or a digit position without a digit
    HoursTooLarge,            ///< above the given limit
    MinutesOrSecondsTooLarge, ///< above 59
};

/// "hh:mm:ss": empty for "", "  :  :", "  :  :  " (blanks wherever digits go).
bool isEmptyTime(QStringView text);

/// The time rules in the order the messages are given: format, hours, minutes and seconds.
TimeCheck checkTime(QStringView text, int maxHours);

/// hours × 3600 + minutes × 60 + seconds, without range checks; an empty time counts as 0.
/// std::nullopt when the text is neither empty nor has digits in all six positions.
std::optional<int> toSeconds(QStringView text);

/// "hh:mm:ss", every part with at least two digits: 100 hours and more give three hour
/// digits rather than being cut, so a sailed time is never shown wrong. Callers store
/// negative sailed times as 00:00:00; a negative value here is written with a leading '-'.
QString fromSeconds(int seconds);
/// fromSeconds() appended to `out`.
void appendFromSeconds(TextBuffer &out, int seconds);

enum class FieldCheck {
    Valid,
    Empty,
    NotTwoDigits, ///< wrong length, or a digit position without a digit
    OutOfRange,   ///< clock: hours above 23 or minutes above 59; date: day not 01-31 or month not 01-12
};

/// Race-protocol clock time "hh:mm" (5 characters); "  :" is empty.
bool isEmptyClock(QStringView text);
FieldCheck checkClock(QStringView text);
/// hours × 60 + minutes when all four digit positions hold digits, else std::nullopt
/// (also for the empty pattern).
std::optional<int> clockToMinutes(QStringView text);
QString clockText(QTime time);

/// Race-protocol date "dd.mm.yy" (8 characters); "  .  ." is empty. The day is not checked
/// against the month: 31.02.24 passes.
bool isEmptyDate(QStringView text);
FieldCheck checkDate(QStringView text);
QString dateText(QDate date);

} // namespace TimeText
} // namespace kelvane
