/*
 * Checks the conversions in ProtocolTexts on their own. convertWind carries a wind text from one
 * unit into another, and convertCourseLength gives a course length in the other unit as text with
 * a decimal comma. Each wind case is named after the rule it shows.
 */
#include "entry/ProtocolTexts.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

using ProtocolTexts::Conversion;

TEST(ProtocolTextsTest, WindIsCarriedIntoTheOtherUnitsNumberByNumber)
{
    struct Case {
        const char *name;
        Conversion conversion;
        const char *typed;
        const char *expected;
    };
    // Read the cases this way: a range converts each end; ends that become equal give one number;
    // values beyond a unit's steps come back unchanged; leading words and blanks are dropped; any
    // separator starts the second number; and text without digits gives an empty result.
    const Case cases[] = {
        {"range Bft to m/s", Conversion::BeaufortToMs, "3-4", "4-7"},
        {"range Bft to knots", Conversion::BeaufortToKnots, "3-4", "8-13"},
        {"equal ends give one number", Conversion::BeaufortToMs, "4-4", "7"},
        {"ends equal only once converted", Conversion::BeaufortToMs, "13-15", "34"},
        {"knots to Bft", Conversion::KnotsToBeaufort, "25", "6"},
        {"knots to m/s, rounded", Conversion::KnotsToMs, "25", "13"},
        {"m/s to Bft at a step's top", Conversion::MsToBeaufort, "10", "5"},
        {"m/s to Bft at the next step", Conversion::MsToBeaufort, "11", "6"},
        {"m/s to knots, rounded", Conversion::MsToKnots, "10", "19"},
        {"m/s up to 99 is force 12", Conversion::MsToBeaufort, "99", "12"},
        {"m/s above 99 unchanged", Conversion::MsToBeaufort, "120", "120"},
        {"Bft above 12 has no knots", Conversion::BeaufortToKnots, "13", "13"},
        {"Bft above 15 unchanged", Conversion::BeaufortToMs, "16", "16"},
        {"blanks and leading words go", Conversion::BeaufortToMs, "ca. 3 - 4", "4-7"},
        {"second number after any separator", Conversion::KnotsToBeaufort, "12bis18", "4-5"},
        {"no digits, no wind", Conversion::BeaufortToMs, "W", ""},
        {"zero is calm", Conversion::KnotsToBeaufort, "0", "0"},
    };
    // The case name is added to each failure so a broken rule can be found.
    for (const Case &c : cases)
        EXPECT_EQ(ProtocolTexts::convertWind(c.conversion, QString::fromUtf8(c.typed)), QString::fromUtf8(c.expected)) << c.name;
}

TEST(ProtocolTextsTest, CourseLengthIsCarriedIntoTheOtherUnitWithTwoDecimals)
{
    // The factor is 1,852 each way: 10 sm gives 18,52 km, and 10 km gives 10 / 1,852 ≈ 5,40 sm.
    EXPECT_EQ(ProtocolTexts::convertCourseLength(Conversion::NauticalMilesToKm, 10.0), "18,52");
    EXPECT_EQ(ProtocolTexts::convertCourseLength(Conversion::KmToNauticalMiles, 18.52), "10,00");
    EXPECT_EQ(ProtocolTexts::convertCourseLength(Conversion::KmToNauticalMiles, 10.0), "5,40");
    // 999,9 sm are 1851,81 km: the field of six characters keeps the kilometres, not the hundredths.
    EXPECT_EQ(ProtocolTexts::convertCourseLength(Conversion::NauticalMilesToKm, 999.9), "1851,8");
}

} // namespace
} // namespace kelvane
