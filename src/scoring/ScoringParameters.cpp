/*
 * Reads a class's points-system code, ignoring leading and trailing spaces.
 */
#include "scoring/ScoringParameters.h"

namespace kelvane {

PointsSystem pointsSystemFromCode(QStringView pktSystem)
{
    return pktSystem.trimmed() == u"BPS" ? PointsSystem::BonusPoint : PointsSystem::LowPoint;
}

} // namespace kelvane
