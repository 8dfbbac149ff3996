#include "scoring/ScoringParameters.h"

namespace kelvane {

std::optional<ScoringKind> scoringKindFromCode(QStringView wertArt)
{
    const QStringView code = wertArt.trimmed();
    if (code == u"K")
        return ScoringKind::ClassScoring;
    if (code == u"Y")
        return ScoringKind::Yardstick;
    if (code == u"S")
        return ScoringKind::YardstickCurrent;
    if (code == u"I")
        return ScoringKind::TimeOnTime;
    if (code == u"G")
        return ScoringKind::TimeOnDistance;
    return std::nullopt;
}

std::optional<ResultKind> resultKindFromCode(QStringView ergArt)
{
    const QStringView code = ergArt.trimmed();
    if (code == u"R")
        return ResultKind::Place;
    if (code == u"Z")
        return ResultKind::StoppedTime;
    if (code == u"U")
        return ResultKind::ClockTime;
    if (code == u"S")
        return ResultKind::IndividualStart;
    return std::nullopt;
}

PointsSystem pointsSystemFromCode(QStringView pktSystem)
{
    return pktSystem.trimmed() == u"BPS" ? PointsSystem::BonusPoint : PointsSystem::LowPoint;
}

} // namespace kelvane
