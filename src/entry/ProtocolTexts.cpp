/*
 * Converts wind and course-length values between units and builds the refusal texts of the
 * protocol fields. Wind numbers go through the Beaufort tables or a fixed factor, and convertWind
 * splits a typed wind text into at most two digit runs and converts each one with
 * convertWindNumber. Course lengths are handed on to ProtocolSpeed.
 */
#include "entry/ProtocolTexts.h"

#include "data/ProtocolSpeed.h"

#include "common/Numbers.h"
#include "common/Rounding.h"
#include "common/ValueChecks.h"

#include <array>
#include <utility>

namespace kelvane::ProtocolTexts {

namespace {

// Beaufort → m/s and → knots, indexed by the Beaufort number.
constexpr std::array<int, 16> BeaufortMs{0, 1, 2, 4, 7, 9, 12, 16, 19, 22, 26, 30, 34, 34, 34, 34};
// Only Beaufort 0 to 12 has a knots value, so fromTable returns 13 and above unchanged.
constexpr std::array<int, 13> BeaufortKnots{0, 2, 5, 8, 13, 18, 24, 30, 37, 44, 52, 60, 70};

// m/s → Beaufort and knots → Beaufort: the highest value of each Beaufort number.
constexpr std::array<int, 13> MsUpTo{0, 1, 3, 5, 7, 10, 13, 17, 20, 24, 28, 32, 99};
// A value above the last entry, 99, is returned as it stands by toBeaufort.
constexpr std::array<int, 13> KnotsUpTo{0, 3, 6, 10, 15, 21, 27, 33, 40, 47, 55, 63, 99};

constexpr double KnotsPerMs = 1.9438445;
constexpr double MsPerKnot = 0.5144444;

template <size_t N>
int fromTable(const std::array<int, N> &table, int value)
{
    return value >= 0 && value < static_cast<int>(N) ? table[static_cast<size_t>(value)] : value;
}

// Counts up until the value no longer exceeds that Beaufort number's upper bound. For example, 5
// m/s passes 0, 1 and 3 and stops at 5, giving 3, while 8 m/s stops at 10, giving 5.
template <size_t N>
int toBeaufort(const std::array<int, N> &upTo, int value)
{
    if (value < 0 || value > upTo.back())
        return value;
    int bft = 0;
    while (value > upTo[static_cast<size_t>(bft)])
        ++bft;
    return bft;
}

/// The run of digits starting at pos; "" when there is none. Runs longer than nine digits
/// are no wind and are cut so that they still read as a number.
QString digitRun(const QString &text, qsizetype &pos)
{
    const qsizetype start = pos;
    while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9')
        ++pos;
    // pos stays behind the whole run even when the text is cut, so the search for the second
    // number starts after all of these digits.
    return text.mid(start, pos - start).left(9);
}

} // namespace

int convertWindNumber(Conversion conversion, int value)
{
    switch (conversion) {
    case Conversion::BeaufortToMs: return fromTable(BeaufortMs, value);
    case Conversion::BeaufortToKnots: return fromTable(BeaufortKnots, value);
    case Conversion::MsToBeaufort: return toBeaufort(MsUpTo, value);
    case Conversion::KnotsToBeaufort: return toBeaufort(KnotsUpTo, value);
    // The product is rounded, not truncated: 10 m/s times 1.9438445 is 19.44, which gives 19
    // knots.
    case Conversion::MsToKnots: return roundHalfEven(value * KnotsPerMs);
    case Conversion::KnotsToMs: return roundHalfEven(value * MsPerKnot);
    // Course-length conversions have no wind meaning, so the number passes through unchanged.
    case Conversion::NauticalMilesToKm:
    case Conversion::KmToNauticalMiles: break;
    }
    return value;
}

QString convertWind(Conversion conversion, const QString &text)
{
    QString t = text;
    t.remove(u' ');
    qsizetype pos = 0;
    while (pos < t.size() && !(t[pos] >= u'0' && t[pos] <= u'9'))
        ++pos;
    const QString first = digitRun(t, pos);
    if (first.isEmpty())
        return {};
    while (pos < t.size() && !(t[pos] >= u'0' && t[pos] <= u'9'))
        ++pos;
    const QString second = digitRun(t, pos);
    // Any digits after the second run are ignored, so "3-4-5" converts as "3-4".
    const QString a = QString::number(convertWindNumber(conversion, first.toInt()));
    if (second.isEmpty())
        return a;
    const QString b = QString::number(convertWindNumber(conversion, second.toInt()));
    return a == b ? a : a + QLatin1Char('-') + b;
}

QString convertCourseLength(Conversion conversion, double value, int maxLength)
{
    // Every conversion other than NauticalMilesToKm is passed on as the km-to-nautical-miles
    // direction.
    return ProtocolSpeed::otherCourseLength(value, conversion == Conversion::NauticalMilesToKm, maxLength);
}

QString raceNumberRefusal(const QString &text)
{
    if (text.isEmpty() || parseRaceNumber(text))
        return {};
    return QStringLiteral("\"%1\"  ist eine ungültige WettFahrt-Nummer!\rGültige Wettfahrt-Nummern sind  1  bis  15!").arg(text);
}

QString invalidClassNumber(const QString &text)
{
    return QStringLiteral("\"%1\"  ist keine gültige Klassen-Nr.! \rGültige Klassennummern sind 1 bis 15 ").arg(text);
}

QString missingClass(int classNr)
{
    return QStringLiteral("Die Klassen-Nr. \"%1\"  existiert nicht!").arg(classNr);
}

QString remarkFull()
{
    return QStringLiteral("Sie haben für diese Bemerkung 250 Zeichen eingegeben.\rDies ist leider die maximal mögliche Anzahl!");
}

} // namespace kelvane::ProtocolTexts
