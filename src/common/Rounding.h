#pragma once

#include <cfloat>
#include <climits>
#include <cmath>

namespace kelvane {

// The scoring rules keep points and corrected times in single precision, each step rounded
// to float before the next, and results must not move by the last digit between builds.
// C++ gives exactly that only when float expressions are evaluated in float and multiply and
// add are never fused (hence -ffp-contract=off in the build).
static_assert(FLT_EVAL_METHOD == 0, "single-precision scoring steps need float evaluation in float");

/// Marks a step whose result is kept in single precision: single(t / y * 100).
constexpr float single(double value)
{
    return static_cast<float>(value);
}

/// The nearest whole number as a double, halves to the even neighbour. Does not depend on
/// the floating-point rounding mode of the thread.
inline double roundHalfEvenWhole(double value)
{
    if (!std::isfinite(value))
        return value;
    const double below = std::floor(value);
    const double fraction = value - below; // exact for every double
    if (fraction > 0.5)
        return below + 1.0;
    if (fraction < 0.5)
        return below;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

/// Rounds to a whole number, halves to the even neighbour: 0.5 → 0, 1.5 → 2, 2.5 → 2,
/// -0.5 → 0, -1.5 → -2. Values outside the int range are clamped and NaN gives 0; points,
/// seconds and scaled totals of a regatta are far inside it.
inline int roundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    const double whole = roundHalfEvenWhole(value);
    if (whole >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (whole <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(whole);
}

/// A float converts to double exactly, so this rounds the float's own value.
inline int roundHalfEven(float value)
{
    return roundHalfEven(static_cast<double>(value));
}

/// Rounds to the given number of decimals (0 to 9), halves to the even neighbour, by scaling
/// in double: value × 10^decimals, rounded, divided back. So 2.25 → 2.2 and 2.75 → 2.8 at one
/// decimal. A value whose decimal text ends in 5 but which is not exactly representable
/// (0.15 is 0.1499999…) rounds as its scaled double does; this is the same rounding the
/// comparison of totals "× 100, rounded" uses.
inline double roundHalfEven(double value, int decimals)
{
    double scale = 1.0;
    for (int i = 0; i < decimals; ++i)
        scale *= 10.0;
    return roundHalfEvenWhole(value * scale) / scale;
}

/// The float variant scales the float's exact value in double and returns the nearest float.
inline float roundHalfEven(float value, int decimals)
{
    return static_cast<float>(roundHalfEven(static_cast<double>(value), decimals));
}

} // namespace kelvane
