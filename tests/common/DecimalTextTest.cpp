#include "common/DecimalText.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kelvane;

namespace {

TEST(DecimalText, SevenSignificantDigitsFirstThenHalvesAwayFromZero)
{
    struct Case {
        double value;
        int decimals;
        const char *expected;
    };
    const Case cases[] = {
        {4.35f, 1, "4.4"},          // a shared bonus place, held as 4.3499999
        {4.35f, 2, "4.35"},
        {15.625, 2, "15.63"},       // exact half: away from zero, not to the even 15.62
        {2.25, 1, "2.3"},
        {-2.25, 1, "-2.3"},
        {0.15, 1, "0.2"},           // the double is 0.1499999…; 7 digits make it 0.15
        {2.675, 2, "2.68"},
        {99999.995, 2, "99999.99"}, // 7 digits end at the second decimal: no second rounding up
        {1234567.5f, 1, "1234568.0"},
        {9999999.6, 1, "10000000.0"},
        {12.0, 1, "12.0"},
        {125.0, 2, "125.00"},
        {6.25, 2, "6.25"},
        {0.0, 1, "0.0"},
        {-0.04, 1, "0.0"},          // no "-0.0"
        {0.05, 1, "0.1"},
        {0.004, 2, "0.00"},
        {2.5, 0, "3"},
        {359999.0, 0, "359999"},
        {-3.0, 1, "-3.0"},
        {-12345678.25, 1, "-12345680.0"}, // beyond 7 digits: zeros, not the digits of the double
        {1.5e20, 1, "150000000000000000000.0"},
        {1e-30, 2, "0.00"},
        {std::numeric_limits<double>::infinity(), 1, "inf"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decimalText(c.value, c.decimals), QString::fromLatin1(c.expected)) << c.value << " / " << c.decimals;
}

TEST(DecimalText, WritesTheGivenSeparator)
{
    EXPECT_EQ(decimalText(4.35f, 1, u','), QStringLiteral("4,4"));
    EXPECT_EQ(decimalText(15.625, 2, u','), QStringLiteral("15,63"));
}

} // namespace
