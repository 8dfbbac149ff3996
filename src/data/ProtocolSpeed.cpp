/*
 * Stateless helpers for the race protocol: the first boat's elapsed minutes from two clock texts,
 * a course length converted between nautical miles and kilometres, and the average-speed text.
 */
#include "data/ProtocolSpeed.h"

#include "common/ValueChecks.h"

namespace kelvane::ProtocolSpeed {

std::optional<int> firstBoatMinutes(const QString &start, const QString &firstFinish, const QString &lengthNm)
{
    // A time counts once its second character is a digit, as the unfilled pattern has none.
    auto holdsTime = [](const QString &t) { return t.size() > 1 && t.at(1).isDigit(); };
    if (!holdsTime(start) || !holdsTime(firstFinish) || lengthNm.trimmed().isEmpty())
        return std::nullopt;
    // Reads "hh:mm" by position, so "10:05" gives 605; a finish after midnight, such as 00:10
    // against a 23:50 start, gives a negative difference.
    auto minutesOf = [](const QString &t) { return t.left(2).toInt() * 60 + t.mid(3, 2).toInt(); };
    return minutesOf(firstFinish) - minutesOf(start);
}

QString otherCourseLength(double value, bool fromNauticalMiles, int maxLength)
{
    constexpr double KmPerNauticalMile = 1.852;
    const double other = fromNauticalMiles ? value * KmPerNauticalMile : value / KmPerNauticalMile;
    QString text;
    // Tries two, then one, then no decimals; the last text is returned even if it is still longer
    // than maxLength.
    for (int decimals = 2; decimals >= 0; --decimals) {
        text = ValueChecks::commaDecimal(other, decimals);
        if (text.size() <= maxLength)
            break;
    }
    return text;
}

QString averageSpeedText(double lengthNm, int minutes)
{
    return ValueChecks::formatDecimal(lengthNm / minutes * 60.0, 0, 1);
}

} // namespace kelvane::ProtocolSpeed
