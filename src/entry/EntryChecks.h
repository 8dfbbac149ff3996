#pragma once

// The checks of the entries tab that need no table: the class chosen for the tab, the class
// fields of an entry, the birth year and date, the yardstick correction and the team digit.
// A check returns the refusal it would show, so the tab shows it through the user interface
// and a command line can word every refusal alike.

#include "common/UserInterface.h"
#include "common/ClassKinds.h"

#include <QString>

#include <optional>

namespace kelvane {

class ClassCache;

/// A message a check leaves for its caller to show.
struct EntryRefusal {
    MsgKind kind = MsgKind::Error;
    QString text;

    friend bool operator==(const EntryRefusal &, const EntryRefusal &) = default;
};

/// A typed value as it is to be stored, or the refusal that keeps it out.
struct CheckedValue {
    QString value;
    std::optional<EntryRefusal> refusal;

    bool ok() const { return !refusal; }
};

namespace EntryChecks {

/// The class chosen at the top of the tab, upper case without blanks: "A" for all classes or
/// the number of an existing class.
std::optional<EntryRefusal> checkClassChoice(const QString &typed, const ClassCache &classes);

/// Shown when the tab was set to a secondary class: its entries are only shown there.
EntryRefusal secondaryClassChosen(int classNr);

/// A class field of an entry: the primary class (`PKl`) wants a primary class, the secondary
/// fields a secondary one. Blanks are removed; empty means no class and passes.
CheckedValue checkClassField(const QString &typed, ClassKind wanted, const ClassCache &classes);

/// The two-digit birth year: digits only (empty passes).
std::optional<EntryRefusal> checkBirthYear(const QString &typed);

/// A birth date "dd.mm.yy" and the birth year taken from it. A date with no digit at all is the
/// unfilled pattern and stored empty; the year is set only from a full date.
struct BirthDate {
    QString date;
    QString year;
};
BirthDate birthDateOf(const QString &typed);

/// Key that sorts the entries by the helmsman's birth: "yyyymmdd" from a full long date, or
/// "yyyy" from a two-digit year; years up to 30 belong to this century. "" when not readable.
QString birthSortKey(const QString &date, const QString &year, bool longDates);

/// The yardstick correction: "+1" to "+9" or "-1" to "-9"; a bare digit counts as positive.
CheckedValue checkYardstickCorrection(const QString &typed);

/// The team mark starts with a digit 1 to 9 (empty passes).
std::optional<EntryRefusal> checkTeam(const QString &typed);

} // namespace EntryChecks

/// Shows a refusal with an Ok button.
void showRefusal(UserInterface &ui, const EntryRefusal &refusal);

} // namespace kelvane
