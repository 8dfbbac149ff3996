#pragma once

// The one check that every numeric field of the working window runs when it is left: the
// classes page, the entries panel and grid, and the master-data grid. A refused text never
// reaches the record: the field shows the stored value again, and that value stays.

#include "common/ValueChecks.h"

#include <QString>

namespace kelvane {

class TableView;
class UserInterface;
struct ControlState;

/// How a numeric field reads and shows its value.
struct NumberFormat {
    bool whole = false; ///< digits only, stored as an integer
    ValueChecks::DecimalKind kind = ValueChecks::DecimalKind::Factor;
    int decimals = 0;   ///< shown with this many decimals and the decimal comma
    int wholeMax = 0;   ///< whole numbers: the largest the field holds (its width in digits)

    static NumberFormat decimal(ValueChecks::DecimalKind kind, int decimals) { return {false, kind, decimals, 0}; }
    static NumberFormat wholeNumber(int max) { return {true, ValueChecks::DecimalKind::Factor, 0, max}; }
};

/// What a typed number came to.
enum class TypedNumber { Empty, Number, Refused };

/// Reads the text of a numeric field; a refused text is reported through ui with the message of
/// its kind. value receives the number.
TypedNumber readTypedNumber(const QString &text, const NumberFormat &format, double &value, UserInterface &ui);

/// The stored value as its field shows it; "" when the field is empty.
QString shownNumber(const TableView &view, const QString &field, const NumberFormat &format);

/// Leaving a numeric field bound to field of view, which is being edited: an empty text clears
/// the field, a number is stored and shown in the field's form, a refused text is reported and the
/// control shows the stored value again, which is left as it was. false when refused.
bool leaveNumberField(ControlState &control, TableView &view, const QString &field, const NumberFormat &format,
                      UserInterface &ui);

} // namespace kelvane
