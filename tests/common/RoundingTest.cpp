/*
 * Checks roundHalfEven for whole numbers and for a given count of decimals. An exact half goes to
 * the even neighbour, from double or float input, whatever the floating-point rounding mode.
 */
#include "common/Rounding.h"

#include <gtest/gtest.h>

#include <cfenv>

using namespace kelvane;

namespace {

TEST(RoundingHalfEven, HalvesGoToTheEvenNeighbour)
{
    const std::pair<double, int> cases[] = {
        {0.5, 0},   {1.5, 2},   {2.5, 2},   {3.5, 4},    {-0.5, 0},  {-1.5, -2},
        {-2.5, -2}, {2.4, 2},   {2.6, 3},   {-2.6, -3},  {0.0, 0},   {7.0, 7},
        {0.49999999999999994, 0}, // the largest double below 0.5: floor(x + 0.5) gets 1
        {1234567.5, 1234568},
    };
    for (const auto &[value, expected] : cases) {
        EXPECT_EQ(roundHalfEven(value), expected) << value;
        EXPECT_EQ(roundHalfEven(static_cast<float>(value)), expected) << value << "f";
    }
    // 2^22 + 0.5 is a float's last step with a half.
    EXPECT_EQ(roundHalfEven(4194304.5f), 4194304);
    EXPECT_EQ(roundHalfEven(4194305.5f), 4194306);
}

TEST(RoundingHalfEven, DoesNotDependOnTheRoundingMode)
{
    const int saved = std::fegetround();
    std::fesetround(FE_UPWARD);
    // With the mode set upward, 2.5 must still give 2, and with it set downward, -1.5 must still
    // give -2.
    const int up = roundHalfEven(2.5);
    std::fesetround(FE_DOWNWARD);
    const int down = roundHalfEven(-1.5);
    // The saved mode is restored before the EXPECTs, so a failure cannot leave the other tests
    // running under a changed mode.
    std::fesetround(saved);
    EXPECT_EQ(up, 2);
    EXPECT_EQ(down, -2);
}

TEST(RoundingHalfEven, RoundsToDecimals)
{
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    // 2.25 and 0.125 are exact halves in binary, so they go to the even digit (2.2, 0.12). 12.34
    // is no half and simply goes to 12.3.
    const Case cases[] = {
        {2.25, 1, 2.2},    {2.75, 1, 2.8},     {-2.25, 1, -2.2}, {12.0, 1, 12.0},
        {0.125, 2, 0.12},  {0.375, 2, 0.38},   {12.34, 1, 12.3}, {12.36, 1, 12.4},
        {2.5, 0, 2.0},     {1.0 / 3.0, 2, 0.33},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(roundHalfEven(c.value, c.decimals), c.expected)
            << c.value << " to " << c.decimals;

    EXPECT_FLOAT_EQ(roundHalfEven(2.25f, 1), 2.2f);
    EXPECT_FLOAT_EQ(roundHalfEven(0.125f, 2), 0.12f);
}

} // namespace
