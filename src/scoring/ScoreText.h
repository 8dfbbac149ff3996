#pragma once

#include "scoring/ScoringWorkspace.h"

#include <QChar>
#include <QString>
#include <QStringView>

#include <optional>

namespace kelvane {

/// The decimal separator of written numbers, as the race office's system uses it.
QChar scoringDecimalSeparator();

/// How the scoring results are written as text into the tables and read back from them.
/// Every number with decimals goes through decimalText(): 7 significant digits, then the
/// decimals, halves away from zero.

/// The helm as the result lists show it: `StmName`, two blanks, the first letter of
/// `StmVName` and "."; only `StmName` when the first name is empty.
QString helmText(QStringView name, QStringView firstName);

/// "Segel-Nr. " + nationality + " " + sail number: how messages name a boat.
QString sailNumberLabel(const ScoringEntry &entry);

/// "Klasse 3   Segel-Nr. GER 1234   Wettfahrt 2": the first line of the engine's refusals.
QString classBoatRaceLabel(int classNumber, const ScoringEntry &entry, int race);

/// The character written after race points: "w" for RDG, "s" for SCP, "d" for DPI with a
/// redress value entered, "z" for ZFP, else a blank.
QChar scoreMarker(const RaceScore &score);

/// `WfPkt`: the points with one decimal and the score marker, a discarded race as
/// " (" + absolute value + ")" + marker, e.g. "12.0 ", "4.4 ", " (12.0)s".
QString storedPointsText(const RaceScore &score, QChar separator);

/// Reads stored points back (races taken with their stored points, races left out of a run):
/// the forms storedPointsText() writes, with "," or "." as decimal mark whatever the system
/// uses. The parentheses of a discarded race and the marker are not part of the value, which
/// is always positive. An empty text is 0; std::nullopt for a text that is no points.
std::optional<float> storedPointsValue(QStringView text);

/// `BerechRang`: the code text when the race has a code, else the computed rank when it is
/// above 0, else empty.
QString computedRankText(const RaceScore &score);

/// `BerechZeit`: "hh:mm:ss" when the corrected time is at least 1 second, else empty.
QString correctedTimeText(int seconds);
/// `GesegZeit`: "hh:mm:ss" when the sailed time is above 0, else empty.
QString sailedTimeText(int seconds);

class TextBuffer;
/// The texts above appended to `out`, for readers that compare or combine them without
/// allocating a string for each.
void appendStoredPointsText(TextBuffer &out, const RaceScore &score, QChar separator);
void appendComputedRankText(TextBuffer &out, const RaceScore &score);
void appendCorrectedTimeText(TextBuffer &out, int seconds);
void appendSailedTimeText(TextBuffer &out, int seconds);

/// `GesamtPk`: the total with one decimal.
QString totalPointsText(float total, QChar separator);
/// `RLPk`: ranking-list points with two decimals.
QString rankingPointsText(float points, QChar separator);
/// `PkDnf`, `PkDna` of the race protocol: one decimal, empty when not above 0.
QString raceValueText(float value, QChar separator);

} // namespace kelvane
