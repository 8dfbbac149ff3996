/*
 * Reads, checks and writes fixed-width times "hh:mm:ss", clock times "hh:mm" and dates "dd.mm.yy"
 * by position. isUnfilled recognises the "no value" pattern, twoDigits reads each part as a number
 * or -1, and appendTwoDigits writes a zero-padded part. Every check tests the empty pattern first,
 * then length and digits, then ranges, so the first failing rule decides the answer.
 */
#include "common/TimeText.h"

#include "common/TextBuffer.h"

#include <cstdlib>

namespace kelvane::TimeText {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Blanks wherever a digit would go, the separators present or not, at most full length.
bool isUnfilled(QStringView text, qsizetype fullLength, QChar separator)
{
    if (text.size() > fullLength)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Positions 2 and 5 (i % 3 == 2) may hold a blank or the separator; every other position
        // only a blank. So "  :  :" and "  :  :  " pass, "  : 0:" fails, and the empty text passes
        // too.
        const bool separatorPosition = (i % 3 == 2);
        if (text[i] != u' ' && !(separatorPosition && text[i] == separator))
            return false;
    }
    return true;
}

// Two digits at pos, pos + 1; -1 when either is not a digit.
int twoDigits(QStringView text, qsizetype pos)
{
    // The bounds test comes first, so callers may read past a short text and simply get -1.
    if (pos + 1 >= text.size() || !isAsciiDigit(text[pos]) || !isAsciiDigit(text[pos + 1]))
        return -1;
    return (text[pos].unicode() - u'0') * 10 + (text[pos + 1].unicode() - u'0');
}

void appendTwoDigits(TextBuffer &out, int value)
{
    out << static_cast<char16_t>(u'0' + value / 10) << static_cast<char16_t>(u'0' + value % 10);
}

} // namespace

bool isEmptyTime(QStringView text)
{
    return isUnfilled(text, 8, u':');
}

TimeCheck checkTime(QStringView text, int maxHours)
{
    if (isEmptyTime(text))
        return TimeCheck::Empty;
    // Length is checked only after the empty test, so "" is Empty but "12:00" is NotTwoDigits.
    // Separator places are never read: "12x30y00" is Valid.
    if (text.size() != 8)
        return TimeCheck::NotTwoDigits;
    const int hours = twoDigits(text, 0);
    const int minutes = twoDigits(text, 3);
    const int seconds = twoDigits(text, 6);
    if (hours < 0 || minutes < 0 || seconds < 0)
        return TimeCheck::NotTwoDigits;
    // "24:00:00" gives HoursTooLarge with TimeOfDayMaxHours and Valid with StopwatchMaxHours.
    if (hours > maxHours)
        return TimeCheck::HoursTooLarge;
    if (minutes > 59 || seconds > 59)
        return TimeCheck::MinutesOrSecondsTooLarge;
    return TimeCheck::Valid;
}

std::optional<int> toSeconds(QStringView text)
{
    if (isEmptyTime(text))
        return 0;
    const int hours = twoDigits(text, 0);
    const int minutes = twoDigits(text, 3);
    const int seconds = twoDigits(text, 6);
    if (text.size() != 8 || hours < 0 || minutes < 0 || seconds < 0)
        return std::nullopt;
    // Example: "01:02:03" gives 3600 + 120 + 3 = 3723.
    return hours * 3600 + minutes * 60 + seconds;
}

QString fromSeconds(int seconds)
{
    TextBuffer text;
    appendFromSeconds(text, seconds);
    return text.toString();
}

void appendFromSeconds(TextBuffer &out, int seconds)
{
    // The sign is written once before the magnitude, so -75 gives "-00:01:15". Hours are padded to
    // two digits but never cut: 360000 gives "100:00:00".
    const int magnitude = std::abs(seconds);
    if (seconds < 0)
        out << u'-';
    const int hours = magnitude / 3600;
    if (hours < 10)
        out << u'0';
    out << hours << u':';
    appendTwoDigits(out, magnitude / 60 % 60);
    out << u':';
    appendTwoDigits(out, magnitude % 60);
}

bool isEmptyClock(QStringView text)
{
    return isUnfilled(text, 5, u':');
}

FieldCheck checkClock(QStringView text)
{
    if (isEmptyClock(text))
        return FieldCheck::Empty;
    const int hours = twoDigits(text, 0);
    const int minutes = twoDigits(text, 3);
    if (text.size() != 5 || hours < 0 || minutes < 0)
        return FieldCheck::NotTwoDigits;
    if (hours > 23 || minutes > 59)
        return FieldCheck::OutOfRange;
    return FieldCheck::Valid;
}

std::optional<int> clockToMinutes(QStringView text)
{
    // There is no empty test: "  :" fails the digit reading and gives std::nullopt. "07:45" gives
    // 7 × 60 + 45 = 465.
    const int hours = twoDigits(text, 0);
    const int minutes = twoDigits(text, 3);
    if (text.size() != 5 || hours < 0 || minutes < 0)
        return std::nullopt;
    return hours * 60 + minutes;
}

QString clockText(QTime time)
{
    return time.toString(QStringLiteral("HH:mm"));
}

bool isEmptyDate(QStringView text)
{
    return isUnfilled(text, 8, u'.');
}

FieldCheck checkDate(QStringView text)
{
    if (isEmptyDate(text))
        return FieldCheck::Empty;
    const int day = twoDigits(text, 0);
    const int month = twoDigits(text, 3);
    const int year = twoDigits(text, 6);
    if (text.size() != 8 || day < 0 || month < 0 || year < 0)
        return FieldCheck::NotTwoDigits;
    // The year may be any two digits; "00.05.24" fails on the day.
    if (day < 1 || day > 31 || month < 1 || month > 12)
        return FieldCheck::OutOfRange;
    return FieldCheck::Valid;
}

QString dateText(QDate date)
{
    return date.toString(QStringLiteral("dd.MM.yy"));
}

} // namespace kelvane::TimeText
