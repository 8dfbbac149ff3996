#pragma once

#include "common/ClassKinds.h"
#include "common/Numbers.h"
#include "common/RulesEdition.h"
#include "common/UserInterface.h"
#include "scoring/RaceMarks.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace kelvane {

/// `Pkt_System` of a class.
enum class PointsSystem { LowPoint /* "LPS" */, BonusPoint /* "BPS" */ };

/// The regatta's list language (`Sprache`); it decides the words of the legend.
enum class ListLanguage { German, English };

/// "BPS" is the bonus-point system, everything else low point.
PointsSystem pointsSystemFromCode(QStringView pktSystem);

/// Handicap classes are ordered by corrected time.
inline bool isHandicap(ScoringKind kind)
{
    return kind != ScoringKind::ClassScoring;
}

/// The race-protocol values a handicap class needs, per race, already converted from their
/// text (the loader reads them with the system's decimal separator).
struct RaceProtocolValues {
    double courseLengthKm = 0.0; ///< `BahnL`, yardstick with current
    double currentKmh = 0.0;     ///< `StromG`, yardstick with current
    double courseLengthNm = 0.0; ///< `BahnLaenge`, time-on-distance
};

/// Everything a scoring run of one class needs besides the entries: the class's settings,
/// the regatta options that touch scoring, the protocol values of its races and the values
/// the group and final-series rules set for a run. The loader of the scoring run fills it
/// from the tables; the engine never reads a table.
struct ScoringParameters {
    int classNumber = 0; ///< named in the engine's messages
    ScoringKind scoringKind = ScoringKind::ClassScoring;
    ResultKind resultKind = ResultKind::Place;
    PointsSystem pointsSystem = PointsSystem::LowPoint;
    RaceMarks marks;              ///< the working copy of `Gewert_Wf`
    int discards = 0;             ///< `Anz_Strei`, 0 to 6
    bool rankingList = false;     ///< `RL_Wert`
    double rankingFactor = 0.0;   ///< `Q_Fakt`; 0 leaves the ranking-list points as they are
    bool yardstickCorrection = false; ///< regatta field `IndYstK`: add `YstckK` to the yardstick
    double currentFactor = 1.0;   ///< program setting `StromFaktor`, 0.75 to 1.00
    std::array<RaceProtocolValues, MaxRaces> protocol{};

    /// Group scoring: the largest `Anz_Segler` of the classes of the group split, F. Races
    /// marked "1" then give every DNF-group boat F + 1 points under low point, so that every
    /// group scores a DNF alike. 0 for a class without group scoring.
    int largestFleet = 0;

    /// Final-series role of the class. The qualifying class lets fully tied entries share a
    /// rank; a combined class keeps the loaded overall ranks when a run starts.
    FinalRole finalRole = FinalRole::NoRole;
    /// Multiplier of the final-phase race points (races marked "3" and "4"): 1.0, 1.5 or 2.0.
    float finalMultiplier = 2.0f;
    /// The fleet final was not sailed: every entry of a race marked "4" gets 20 points.
    bool fleetFinalNotHeld = false;

    /// When set, the entry at position p gets the overall rank offset + p, without the cap at
    /// the number of ranked entries: the silver group behind the gold boats, fleet classes
    /// behind the finalists, or 0 for the overall class of a final series.
    std::optional<int> rankOffset;
    /// Overall class of group racing once the fleet is split into gold and silver: the gold
    /// group's class (the entries' `PKl`). Every gold boat ranks ahead of every other boat,
    /// whatever the totals, and the ranks run on without the cap at the ranked entries, so
    /// a silver boat's overall rank is the number of gold boats plus its place among the
    /// silver boats. 0 otherwise.
    int goldClass = 0;

    ListLanguage language = ListLanguage::German;

    /// The racing-rules edition of the regatta (`Regelwerk`): how ZFP and an SCP without
    /// stated places are computed and whether UFD and NSC are codes.
    RulesEdition rules = RulesEdition::Legacy;
};

/// A message the engine leaves for the caller to show, in the order it arose. The engine
/// never talks to the person itself.
struct ScoringMessage {
    MsgKind kind = MsgKind::Warning;
    QString text;
    Buttons buttons = Buttons::Ok;

    friend bool operator==(const ScoringMessage &, const ScoringMessage &) = default;
};

} // namespace kelvane
