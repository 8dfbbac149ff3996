#pragma once

#include <QString>

#include <optional>

namespace kelvane::ProtocolSpeed {

/// Minutes from the start to the first boat's finish ("hh:mm" each; finish minus start), when
/// both hold a time and a course length in nautical miles is entered: then the protocol gets
/// an average speed. std::nullopt otherwise. Below 1 the first boat finished before the start.
std::optional<int> firstBoatMinutes(const QString &start, const QString &firstFinish, const QString &lengthNm);

/// A course length in the other unit (nautical miles to kilometres or back), written with the
/// decimal comma and as many of two decimals as fit `maxLength` characters.
QString otherCourseLength(double value, bool fromNauticalMiles, int maxLength = 6);

/// `MGeschw`: nautical miles per hour with one decimal.
QString averageSpeedText(double lengthNm, int minutes);

} // namespace kelvane::ProtocolSpeed
