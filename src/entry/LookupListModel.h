#pragma once

#include "common/ModalDialogModel.h"
#include "entry/LookupTarget.h"

#include <QStringList>

namespace kelvane {

/// How a club or boat-type list ended.
enum class ListOutcome {
    None,    ///< nobody answered (no window): the entry keeps what was typed
    Chosen,  ///< a row was chosen
    Closed,  ///< "Schließen" without a choice: the entry loses name and number
    NewItem, ///< the new-club or new-boat-type dialog ran; the target holds its outcome
};

/// Row of a sorted list where a typed text is found: the first row beginning with it (without
/// regard to case), else the first row after it, else the last row; 0 for an empty text.
int nearestRow(const QStringList &names, const QString &text);
/// The first row beginning with the text (without regard to case); -1 when none does or the
/// text is empty.
int matchingRow(const QStringList &names, const QString &text);

/// A list the entry's club or boat-type lookup opens modally: one tab-separated line per row,
/// each with the name and number a chosen row hands to the entry. "Schließen" leaves the entry
/// without name and number; the "new" button closes the list and opens the dialog that stores
/// a new item on the same target.
class LookupListModel : public ModalDialogModel {
    Q_OBJECT
public:
    using ModalDialogModel::ModalDialogModel;

    const QStringList &rows() const { return m_rows; }
    /// The row Enter takes: one that begins with the typed text, -1 when none does, so an
    /// unknown club or type never takes another's name.
    int currentRow() const { return m_current; }
    /// The row the list opens at: the nearest to the typed text, also where none matches.
    int firstShownRow() const { return m_firstShown; }
    void setCurrentRow(int row);

    /// Double click or Enter on a row.
    void choose(int row);
    /// "Schließen".
    void SchliessenClick();

protected:
    void clearRows();
    void appendRow(const QString &name, const QString &number, const QStringList &cells);
    /// Name and number of a row; empty outside the rows.
    QString name(int row) const { return m_names.value(row); }
    QString number(int row) const { return m_numbers.value(row); }
    /// Opens the list at the row nearest to the text; a row beginning with it becomes the
    /// current one.
    void placeAt(const QString &text)
    {
        m_firstShown = nearestRow(m_names, text);
        m_current = matchingRow(m_names, text);
    }

    /// Shows the rows read before on the target, then the new-item dialog when it was asked for.
    ListOutcome run(LookupTarget &target);
    /// The "new" button.
    void requestNewItem();

private:
    /// Hands a chosen row to the target.
    virtual void takeRow(int row, LookupTarget &target) = 0;
    virtual void showNewItemDialog(LookupTarget &target) = 0;
    void finish(ListOutcome outcome);

    QStringList m_rows;
    QStringList m_names, m_numbers;
    LookupTarget *m_target = nullptr;
    ListOutcome m_outcome = ListOutcome::None;
    int m_current = -1;
    int m_firstShown = -1;
};

} // namespace kelvane
