/*
 * Implements the read-only row table of the lookup lists. setRows fills it from tab-separated
 * lines and sets the current and top rows, and chosenRow reports a row only while that row is
 * selected. Enter and a double click both emit rowChosen. The top row is kept so that showEvent
 * can scroll it up again once the table's height is known.
 */
#include "ui/LookupListTable.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace kelvane {

LookupListTable::LookupListTable(const QStringList &headers, QWidget *parent) : QTableWidget(parent)
{
    setColumnCount(static_cast<int>(headers.size()));
    setHorizontalHeaderLabels(headers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells cannot be edited, and Tab leaves the table rather than moving between its cells.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setStretchLastSection(true);
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { emit rowChosen(row); });
}

void LookupListTable::setRows(const QStringList &rows, int current, int firstShown)
{
    // Signals are blocked while the table is refilled, so the rebuild emits no current-cell or
    // selection changes.
    const QSignalBlocker block(this);
    clearContents();
    setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        // Missing cells become empty through value() and extra ones are dropped: the line "A\tB"
        // in a three-column table leaves the third cell empty.
        const QStringList cells = rows[r].split(QLatin1Char('\t'));
        for (int c = 0; c < columnCount(); ++c)
            setItem(r, c, new QTableWidgetItem(cells.value(c)));
    }
    resizeColumnsToContents();
    // An out-of-range firstShown becomes -1, so nothing is scrolled, here or on show.
    m_firstShown = firstShown >= 0 && firstShown < rowCount() ? firstShown : -1;
    if (current >= 0 && current < rowCount()) {
        setCurrentCell(current, 0);
    } else {
        clearSelection();
        setCurrentIndex(QModelIndex());
    }
    if (m_firstShown >= 0)
        scrollToItem(item(m_firstShown, 0), QAbstractItemView::PositionAtTop);
}

int LookupListTable::chosenRow() const
{
    const int row = currentRow();
    return row >= 0 && selectionModel()->isRowSelected(row, QModelIndex()) ? row : -1;
}

void LookupListTable::showEvent(QShowEvent *event)
{
    QTableWidget::showEvent(event);
    // Before the list is shown its height is unknown, so the found row only now goes to the top.
    if (m_firstShown >= 0 && m_firstShown < rowCount())
        scrollToItem(item(m_firstShown, 0), QAbstractItemView::PositionAtTop);
}

void LookupListTable::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Only a selected row is taken: focus alone gives the table a current cell but no choice.
        if (chosenRow() >= 0)
            emit rowChosen(chosenRow());
        return;
    }
    QTableWidget::keyPressEvent(event);
}

} // namespace kelvane
