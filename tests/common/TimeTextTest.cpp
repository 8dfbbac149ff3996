/*
 * Tests TimeText, which works on fixed-position texts. Times are HH:MM:SS and may have more hours,
 * clock times are HH:MM and dates are DD.MM.YY. It checks these texts, converts them to seconds or
 * minutes and formats them back. Each check reports the first problem in a fixed order: empty,
 * then format, then range.
 */
#include "common/TimeText.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

using namespace kelvane;
using TimeText::FieldCheck;
using TimeText::TimeCheck;

namespace {

TEST(TimeText, UnfilledPatternsAreEmpty)
{
    // An entry counts as empty only if it is blank apart from colons at the pattern's places and
    // is no longer than the 8-character pattern. So "  :  :   " and "::" are not empty.
    for (const char *text : {"", "  :  :", "  :  :  ", "        ", "  "})
        EXPECT_TRUE(TimeText::isEmptyTime(QString::fromLatin1(text))) << '"' << text << '"';
    for (const char *text : {"00:00:00", "  :  : 1", "0 :  :  ", "  :  :   ", "::"})
        EXPECT_FALSE(TimeText::isEmptyTime(QString::fromLatin1(text))) << '"' << text << '"';

    EXPECT_TRUE(TimeText::isEmptyClock(u"  :"));
    EXPECT_FALSE(TimeText::isEmptyClock(u"  :0"));
    EXPECT_TRUE(TimeText::isEmptyDate(u"  .  ."));
    EXPECT_FALSE(TimeText::isEmptyDate(u"  :  :")); // a time's separators are no date's
}

struct TimeCheckCase {
    const char *text;
    int maxHours;
    TimeCheck expected;
};

TEST(TimeText, ChecksFormatThenHoursThenMinutesAndSeconds)
{
    // The hours are checked before the minutes and seconds, so "25:61:00" reports the hours. The
    // limit comes from maxHours: "26:10:00" passes with 99 but fails with 23.
    const TimeCheckCase cases[] = {
        {"12:34:56", 23, TimeCheck::Valid},
        {"23:59:59", 23, TimeCheck::Valid},
        {"  :  :", 23, TimeCheck::Empty},
        {"  :  :  ", 99, TimeCheck::Empty},
        {"1 :00:00", 23, TimeCheck::NotTwoDigits},
        {" 9:30:00", 23, TimeCheck::NotTwoDigits},
        {"12:30:0", 23, TimeCheck::NotTwoDigits},
        {"12:30:00 ", 23, TimeCheck::NotTwoDigits},
        {"12:30", 23, TimeCheck::NotTwoDigits},
        {"ab:cd:ef", 99, TimeCheck::NotTwoDigits},
        {"24:00:00", 23, TimeCheck::HoursTooLarge},
        {"26:10:00", 23, TimeCheck::HoursTooLarge},
        {"26:10:00", 99, TimeCheck::Valid},
        {"25:61:00", 23, TimeCheck::HoursTooLarge},
        {"23:60:00", 23, TimeCheck::MinutesOrSecondsTooLarge},
        {"00:00:60", 99, TimeCheck::MinutesOrSecondsTooLarge},
    };
    for (const TimeCheckCase &c : cases)
        EXPECT_EQ(TimeText::checkTime(QString::fromLatin1(c.text), c.maxHours), c.expected)
            << '"' << c.text << "\" max " << c.maxHours;
}

struct SecondsCase {
    const char *text;
    std::optional<int> seconds;
};

TEST(TimeText, ConvertsToSecondsByPosition)
{
    // The digits are read from fixed positions and the separators are not checked. "10.00.30"
    // gives 10*3600 + 0*60 + 30 = 36030, and the empty pattern gives 0.
    const SecondsCase cases[] = {
        {"01:02:03", 3723},
        {"00:00:00", 0},
        {"  :  :", 0},
        {"99:59:59", 359999},
        {"00:75:00", 4500}, // conversion does not check ranges; the entry fields do
        {"10.00.30", 36030},
        {" 9:30:00", std::nullopt},
        {"09:30", std::nullopt},
        {"09:30:0x", std::nullopt},
    };
    for (const SecondsCase &c : cases)
        EXPECT_EQ(TimeText::toSeconds(QString::fromLatin1(c.text)), c.seconds) << c.text;
}

TEST(TimeText, FormatsSecondsWithAtLeastTwoDigitsEach)
{
    // The hours are not capped: 360000 seconds are 100 hours and take three digits. 94200 gives
    // 26*3600 + 10*60.
    const std::pair<int, const char *> cases[] = {
        {0, "00:00:00"},
        {59, "00:00:59"},
        {3723, "01:02:03"},
        {86399, "23:59:59"},
        {94200, "26:10:00"},
        {359999, "99:59:59"},
        {360000, "100:00:00"},
    };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(TimeText::fromSeconds(seconds), QString::fromLatin1(text)) << seconds;
}

struct FieldCase {
    const char *text;
    FieldCheck expected;
};

TEST(TimeText, ChecksRaceProtocolClockTimes)
{
    // A text of the wrong length is a format error, so "12:30:00" is NotTwoDigits rather than a
    // valid clock time.
    const FieldCase cases[] = {
        {"00:00", FieldCheck::Valid},    {"23:59", FieldCheck::Valid},
        {"  :", FieldCheck::Empty},      {"", FieldCheck::Empty},
        {"24:00", FieldCheck::OutOfRange}, {"12:60", FieldCheck::OutOfRange},
        {"1 :30", FieldCheck::NotTwoDigits}, {"12:3", FieldCheck::NotTwoDigits},
        {"12:30:00", FieldCheck::NotTwoDigits},
    };
    for (const FieldCase &c : cases)
        EXPECT_EQ(TimeText::checkClock(QString::fromLatin1(c.text)), c.expected) << c.text;

    EXPECT_EQ(TimeText::clockToMinutes(u"10:05"), 605);
    EXPECT_FALSE(TimeText::clockToMinutes(u"  :").has_value());
    // The seconds are dropped, not rounded, so 09:05:59 becomes "09:05".
    EXPECT_EQ(TimeText::clockText(QTime(9, 5, 59)), QStringLiteral("09:05"));
}

TEST(TimeText, ChecksRaceProtocolDates)
{
    // Days are checked only against 01 to 31 and months against 01 to 12, so "31.02.24" is
    // accepted. The year must have exactly two digits.
    const FieldCase cases[] = {
        {"07.03.24", FieldCheck::Valid},      {"31.02.24", FieldCheck::Valid},
        {"  .  .", FieldCheck::Empty},        {"32.01.24", FieldCheck::OutOfRange},
        {"01.13.24", FieldCheck::OutOfRange}, {"00.01.24", FieldCheck::OutOfRange},
        {"01.00.24", FieldCheck::OutOfRange}, {"1.1.24", FieldCheck::NotTwoDigits},
        {"01.01.2024", FieldCheck::NotTwoDigits}, {"01.01. 4", FieldCheck::NotTwoDigits},
    };
    for (const FieldCase &c : cases)
        EXPECT_EQ(TimeText::checkDate(QString::fromLatin1(c.text)), c.expected) << c.text;

    EXPECT_EQ(TimeText::dateText(QDate(2024, 3, 7)), QStringLiteral("07.03.24"));
}

} // namespace
