/*
 * Finds list rows for typed text, and runs a modal list that hands a chosen row to a
 * `LookupTarget`. `run` stores the target and resets the outcome before the modal loop; `choose`,
 * `SchliessenClick` and `requestNewItem` end it through `finish`, which records the outcome and
 * closes. Only after the loop returns is the new-item dialog opened, for a `NewItem` outcome, and
 * the target is released.
 */
#include "entry/LookupListModel.h"

namespace kelvane {

// Example with {"Alpha", "Beta", "Delta"}: "c" matches no prefix, and "delta" is the first name
// greater than "c", so it gives 1; "z" gives the last row, 2. The comparison is on lowered text.
int nearestRow(const QStringList &names, const QString &text)
{
    const QString wanted = text.trimmed().toLower();
    if (wanted.isEmpty() || names.isEmpty())
        return names.isEmpty() ? -1 : 0;
    for (int i = 0; i < names.size(); ++i)
        if (names[i].toLower().startsWith(wanted))
            return i;
    for (int i = 0; i < names.size(); ++i)
        if (names[i].toLower() > wanted)
            return i;
    return static_cast<int>(names.size()) - 1;
}

int matchingRow(const QStringList &names, const QString &text)
{
    const QString wanted = text.trimmed().toLower();
    if (wanted.isEmpty())
        return -1;
    for (int i = 0; i < names.size(); ++i)
        if (names[i].toLower().startsWith(wanted))
            return i;
    return -1;
}

void LookupListModel::clearRows()
{
    m_rows.clear();
    m_names.clear();
    m_numbers.clear();
}

void LookupListModel::appendRow(const QString &name, const QString &number, const QStringList &cells)
{
    // The three lists grow together, so a row index addresses the same entry in each.
    m_names << name;
    m_numbers << number;
    m_rows << cells.join(QLatin1Char('\t'));
}

void LookupListModel::setCurrentRow(int row)
{
    // -1 is allowed, meaning no current row; setting the same row again emits nothing.
    if (row < -1 || row >= m_rows.size() || row == m_current)
        return;
    m_current = row;
    emit changed();
}

ListOutcome LookupListModel::run(LookupTarget &target)
{
    m_target = &target;
    m_outcome = ListOutcome::None;
    runModal();
    // The new-item dialog opens only after the list has closed, on the same target.
    if (m_outcome == ListOutcome::NewItem)
        showNewItemDialog(target);
    // With the target released, later clicks fail the guards in `choose` and `SchliessenClick`.
    m_target = nullptr;
    return m_outcome;
}

void LookupListModel::finish(ListOutcome outcome)
{
    m_outcome = outcome;
    close();
}

void LookupListModel::choose(int row)
{
    if (!visible() || !m_target || row < 0 || row >= m_rows.size())
        return;
    takeRow(row, *m_target);
    finish(ListOutcome::Chosen);
}

void LookupListModel::SchliessenClick()
{
    if (!visible() || !m_target)
        return;
    // The target loses both name and number before the list closes.
    m_target->clear();
    finish(ListOutcome::Closed);
}

void LookupListModel::requestNewItem()
{
    if (visible())
        finish(ListOutcome::NewItem);
}

} // namespace kelvane
