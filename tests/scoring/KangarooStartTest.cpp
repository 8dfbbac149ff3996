/*
 * Tests the Kangaroo start offsets: boat builds a Boat from yardstick, sail and optional
 * correction text, and compute orders the boats from the highest yardstick down. The highest
 * yardstick starts at offset zero, and each other boat starts later by duration × (zero − own) /
 * zero seconds, with halves rounded to the even second. For 3600 s, 120 and 110 give 3600 × 10 /
 * 120 = 300 s, printed 00:05:00. summary shows each row as the yardstick padded to three digits,
 * the offset as hh:mm:ss and the trimmed sail number, with "*" on the first row of each yardstick.
 */
#include "scoring/KangarooStart.h"

#include <gtest/gtest.h>

using namespace kelvane;
using namespace kelvane::KangarooStart;

namespace {

Boat boat(const char *yardstick, const char *sail, const char *correction = "")
{
    return Boat{QString::fromLatin1(yardstick), QString::fromLatin1(correction), QString::fromLatin1(sail), {}, {}, {}};
}

/// "yardstick offset sail" per row, bold rows marked with "*".
QStringList summary(const Result &r)
{
    QStringList out;
    for (const Row &row : r.rows)
        out << (row.firstOfGroup ? QStringLiteral("*") : QString()) + row.yardstickText + u' ' + row.offsetText + u' '
                + row.sailNumber.trimmed();
    return out;
}

TEST(KangarooStart, OffsetsFollowTheYardstickAdvantageOverTheDuration)
{
    struct Case {
        const char *duration;
        std::vector<Boat> boats;
        QStringList expected;
    };
    const Case cases[] = {
        {"01:00", {boat("110", "B"), boat("100", "C"), boat("120", "A")},
         {"*120 00:00:00 A", "*110 00:05:00 B", "*100 00:10:00 C"}},
        // 5940 / 118 = 50.3 seconds.
        {"01:39", {boat("117", "2"), boat("118", "1")}, {"*118 00:00:00 1", "*117 00:00:50 2"}},
        // Equal yardsticks by sail number; only the first of them is bold.
        {"01:00", {boat("95", "300"), boat("95", "1"), boat("100", "9")},
         {"*100 00:00:00 9", "*095 00:03:00 1", "095 00:03:00 300"}},
        // Yardsticks of 200 and more are numbers like the others.
        {"02:00", {boat("99", "S"), boat("200", "F"), boat("101", "M")},
         {"*200 00:00:00 F", "*101 00:59:24 M", "*099 01:00:36 S"}},
    };
    for (const Case &c : cases) {
        const std::optional<int> d = durationSeconds(QString::fromLatin1(c.duration));
        ASSERT_TRUE(d) << c.duration;
        // The third argument is false, so each boat's correction is ignored.
        const Result r = compute(c.boats, *d, false);
        EXPECT_EQ(summary(r), c.expected) << c.duration;
        EXPECT_TRUE(r.complete());
    }
}

TEST(KangarooStart, HalfSecondsGoToTheEvenSecond)
{
    // 60 s × 1 / 8 = 7.5 → 8; 60 × 5 / 8 = 37.5 → 38; 60 × 3 / 8 = 22.5 → 22.
    const Result r = compute({boat("8", "A"), boat("7", "B"), boat("3", "C"), boat("5", "D")}, 60, false);
    // Equal distance from the half puts 7.5 up to 8 but 22.5 down to 22, since the even second
    // wins.
    EXPECT_EQ(summary(r), (QStringList{"*008 00:00:00 A", "*007 00:00:08 B", "*005 00:00:22 D", "*003 00:00:38 C"}));
}

TEST(KangarooStart, TheIndividualCorrectionCountsOnlyWhenChosen)
{
    const std::vector<Boat> boats{boat("110", "A", "+12"), boat("120", "B", "-3")};
    // Without the correction, 120 is the zero boat and 110 starts 3600 × 10 / 120 = 300 s later.
    EXPECT_EQ(summary(compute(boats, 3600, false)), (QStringList{"*120 00:00:00 B", "*110 00:05:00 A"}));
    // With it A sails to 122 and is the zero boat; B to 117.
    const Result r = compute(boats, 3600, true);
    EXPECT_EQ(r.zeroYardstick, 122.0);
    // 3600 × (122 − 117) / 122 = 147.5 s, printed 00:02:28.
    EXPECT_EQ(summary(r), (QStringList{"*122 00:00:00 A", "*117 00:02:28 B"}));
}

TEST(KangarooStart, BoatsWithoutAUsableYardstickAreLeftOutAndTheListIsIncomplete)
{
    Result r = compute({boat("110", "A"), boat("", "B")}, 3600, false);
    // An empty yardstick is reported as missing, not as invalid, and the boat gets no row.
    EXPECT_TRUE(r.yardstickMissing);
    EXPECT_EQ(r.rows.size(), 1u);
    EXPECT_FALSE(r.complete());

    // A yardstick of 0 or one that is no number: told by sail number, never divided by.
    r = compute({boat("0", "Z"), boat("abc", "X"), boat("0", "Y")}, 3600, false);
    // The invalid boats are listed by sail number in input order.
    EXPECT_EQ(r.invalidYardsticks, (QStringList{"Z", "X", "Y"}));
    EXPECT_TRUE(r.rows.empty());
    EXPECT_FALSE(r.complete());
    EXPECT_EQ(invalidYardstickWarning(r.invalidYardsticks),
              QStringLiteral("Die Yardstick-Zahl dieser Boote ist keine Zahl über 0:\rZ, X, Y\r\r"
                             "Für sie kann keine Känguruh-Startzeit berechnet werden."));
}

TEST(KangarooStart, TheDurationIsHoursAndMinutes)
{
    struct Case {
        const char *text;
        std::optional<int> seconds;
    };
    // Only two-digit hours and minutes are accepted, with minutes up to 59 and a duration above
    // zero; 12:59 gives 12 × 3600 + 59 × 60 = 46740.
    const Case cases[] = {{"01:00", 3600}, {"00:45", 2700}, {"12:59", 46740}, {"01:75", std::nullopt},
                          {"00:00", std::nullopt}, {"1:00", std::nullopt}, {"  :  ", std::nullopt}, {"", std::nullopt}};
    for (const Case &c : cases)
        EXPECT_EQ(durationSeconds(QString::fromLatin1(c.text)), c.seconds) << c.text;
}

TEST(KangarooStart, TheListBoxLineCutsTheBoatType)
{
    Boat b = boat("105", "GER 12");
    b.boatType = QStringLiteral("Sehr langer Bootstyp-Name XL");
    b.helm = QStringLiteral("Pia Ahlers");
    const Result r = compute({b}, 3600, false);
    ASSERT_EQ(r.rows.size(), 1u);
    // Fields are tab-separated: the sail number is padded to ten characters, and the boat type is
    // cut to its first 21.
    EXPECT_EQ(r.rows[0].line(), QStringLiteral("105\t00:00:00\t    GER 12\t\tSehr langer Bootstyp-\tPia Ahlers"));
}

} // namespace
