#pragma once

#include "scoring/ScoringParameters.h"
#include "scoring/ScoringWorkspace.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace kelvane {

/// Times are kept below 100 hours: the fields hold 8 characters "hh:mm:ss".
inline constexpr int MaxTimeSeconds = 359999;

/// Seconds of a time text read by position: hours from characters 1-2, minutes from 4-5,
/// seconds from 7-8, a blank (or a missing character) counting as "0". An empty text and the
/// unfilled pattern "  :  :" are 0.
int timeTextSeconds(QStringView text);

/// Slot `race` (1 to 15) of a class's `StartZeit`: characters 8w-7 to 8w, the field first
/// padded with "00:00:00" until it is long enough.
QString startTimeSlot(QStringView startZeit, int race);

/// Shown when a finish lies before its start; the sailed time is stored as 00:00:00.
QString negativeSailedTimeMessage();

struct SailedTime {
    int seconds = 0;
    /// Finish before start: the time is 0 and the caller shows the negative-time message.
    bool negative = false;
};

/// Sailed time of one result. `finish` is `GestopZeit`; the start is `individualStart`
/// (`IndStartZt`) for result type "S", slot `race` of the primary class's `StartZeit` for
/// "Z" and "U"; result type "R" has no sailed time. Empty finish or start: 0.
SailedTime sailedTime(ResultKind kind, QStringView finish, QStringView individualStart,
                      QStringView classStartTimes, int race);

/// The yardstick the correction divides by: `Ystck`, plus `YstckK` when the regatta uses
/// individual yardstick corrections.
int effectiveYardstick(const ScoringEntry &entry, const ScoringParameters &params);

/// Corrected time of one entry in one race, in whole seconds, not yet limited to 99:59:59.
/// Expects inputs that correctionProblem() accepts.
int correctedTime(const ScoringEntry &entry, int race, const ScoringParameters &params);

/// Why race `race` cannot be corrected: a course length not above 0 (yardstick with current,
/// time-on-distance), a yardstick not above 0, or a Schabrod denominator
/// Y × (1 − k × A × H ÷ L) that is 0 or negative for a boat. The message names class, race and
/// boat. std::nullopt when the race can be corrected.
std::optional<ScoringMessage> correctionProblem(const ScoringWorkspace &workspace,
                                                const ScoringParameters &params, int race);

/// Computes the corrected time of race `race` for every entry of a handicap class. A time
/// above 99:59:59 is limited to it and a warning is appended to `messages` (the run goes on).
/// Refuses the race with correctionProblem()'s message and changes nothing when the inputs
/// would divide by zero or give a meaningless time; returns false then.
bool computeCorrectedTimes(ScoringWorkspace &workspace, const ScoringParameters &params, int race,
                           std::vector<ScoringMessage> &messages);

} // namespace kelvane
