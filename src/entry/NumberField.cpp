/*
 * Checks the typed text of a numeric field, shows stored values in the field's form, and on
 * leaving the field writes the result into the view. `leaveNumberField` calls `readTypedNumber`
 * and, whatever the outcome, resets the control's text from `shownNumber` and clears its modified
 * flag.
 */
#include "entry/NumberField.h"

#include "data/TableView.h"
#include "entry/ControlState.h"

namespace kelvane {

TypedNumber readTypedNumber(const QString &text, const NumberFormat &format, double &value, UserInterface &ui)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return TypedNumber::Empty;
    // Whole numbers must pass the digit check before their size and value are looked at.
    if (format.whole) {
        if (!ValueChecks::checkDigits(t, ui))
            return TypedNumber::Refused;
        // More digits than the field holds cannot be typed into its edit; a grid cell refuses them.
        if (t.size() > 9 || t.toInt() > format.wholeMax)
            return TypedNumber::Refused;
        value = t.toInt();
        return TypedNumber::Number;
    }
    const double v = ValueChecks::parseDecimal(t, format.kind, ui);
    // A negative result from `parseDecimal` is how refusal arrives, so no negative decimal is
    // stored.
    if (v < 0)
        return TypedNumber::Refused;
    value = v;
    return TypedNumber::Number;
}

QString shownNumber(const TableView &view, const QString &field, const NumberFormat &format)
{
    if (view.isNull(field))
        return {};
    return format.whole ? QString::number(view.integer(field)) : ValueChecks::commaDecimal(view.real(field), format.decimals);
}

bool leaveNumberField(ControlState &control, TableView &view, const QString &field, const NumberFormat &format,
                      UserInterface &ui)
{
    double value = 0;
    // `value` is set only for the Number outcome.
    switch (readTypedNumber(control.text, format, value, ui)) {
    case TypedNumber::Empty:
        view.clearField(field);
        control.text.clear();
        break;
    case TypedNumber::Number:
        if (format.whole)
            view.setInteger(field, static_cast<int>(value));
        else
            view.setReal(field, value);
        // The control is refilled from what the view now holds, not from the typed text.
        control.text = shownNumber(view, field, format);
        break;
    case TypedNumber::Refused:
        // The control shows the unchanged stored value again, and the modified flag is cleared so
        // the refused text is not checked a second time.
        control.text = shownNumber(view, field, format);
        control.modified = false;
        return false;
    }
    control.modified = false;
    return true;
}

} // namespace kelvane
