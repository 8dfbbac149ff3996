#pragma once

// The rules of a result line that need no table: the finishing codes and their groups, the
// checks of typed times, and the texts the results tab shows. Checks return the message that
// refuses a value, so the tab and the command line word every refusal alike.

#include "common/ClassKinds.h"
#include "data/RulesEdition.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kelvane {

namespace ResultChecks {

/// The codes result entry accepts, in the code list's order: the 15 from RDG to DPI, and under
/// a racing-rules edition UFD and NSC after them.
const QStringList &codes(RulesEdition edition = RulesEdition::Legacy);
bool isCode(const QString &code, RulesEdition edition = RulesEdition::Legacy);
/// DNF, OCS, BFD, UFD, SRS, DNS, DNC, DNA, DGM: no finishing place.
bool isNoPlaceCode(const QString &code);
/// DNF, OCS, BFD, UFD, DNS, DNC, DNA: no finish time.
bool isNoFinishCode(const QString &code);
/// OCS, BFD, UFD, DNS, DNC, DNA: no individual start time.
bool isNotStartedCode(const QString &code);
/// RDG, SCP and DPI carry a value.
bool isValueCode(const QString &code);

/// The pick list of codes: "code\texplanation", in the order the list shows them; UFD and NSC
/// under a racing-rules edition.
const QStringList &codePickList(RulesEdition edition = RulesEdition::Legacy);

/// Refusal of a typed code (upper case already), or nothing for a valid or empty code. UFD and
/// NSC are refused as before unless the regatta is scored under a racing-rules edition.
std::optional<QString> checkCode(const QString &code, RulesEdition edition = RulesEdition::Legacy);

/// Highest place a line can hold (the field has three digits).
inline constexpr int MaxRank = 999;
/// A typed rank: only digits, from 1 to MaxRank.
std::optional<QString> checkRankText(const QString &rank);
/// A rank for a line that already has a code of the no-place group.
QString rankWithCodeMessage(const QString &code);

/// The individual start time of a line: empty pattern passes (it clears the start).
std::optional<QString> checkStartTime(const QString &time, const QString &code);
/// The finish time of a line of a class of the given result kind; empty pattern passes.
std::optional<QString> checkFinishTime(const QString &time, const QString &code, ResultKind kind);

/// Sailed time "hh:mm:ss" of finish minus start; empty when either is empty. A negative
/// difference gives "00:00:00" and sets negative.
QString sailedTime(const QString &start, const QString &finish, bool *negative = nullptr);

/// A time field's text as stored: the empty pattern and blanks become "".
QString normalTime(const QString &time);

/// Messages the result checks share with their callers.
QString negativeTimeMessage();
QString rankAboveEntriesQuestion();
QString rankTieQuestion();
QString rankInsertQuestion();
QString rankDeletedQuestion();
QString timeTieQuestion();
QString valueAboveEntriesMessage(int entries);
/// A value typed with a minus sign: redress points and penalty places are never below 0.
QString negativeValueMessage(const QString &value);
QString redressZeroMessage();

/// The number of ZFP penalties of a line: empty (the line keeps what it has) or 1 to 5.
inline constexpr int MaxZfpCount = 5;
std::optional<QString> checkZfpCount(const QString &count);
QString clockStartMissingMessage(int classNr);

} // namespace ResultChecks
} // namespace kelvane
