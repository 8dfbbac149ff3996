#include "ui/FrozenColumnsTable.h"

#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

namespace kelvane {

QTableView *FrozenColumnsTable::newOverlay(const QString &name)
{
    auto *overlay = new QTableView(this);
    overlay->setObjectName(name);
    overlay->setFocusPolicy(Qt::NoFocus);
    overlay->horizontalHeader()->hide();
    overlay->verticalHeader()->hide();
    overlay->setFrameShape(QFrame::NoFrame);
    overlay->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    overlay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    overlay->setHorizontalScrollMode(ScrollPerPixel);
    overlay->hide();
    return overlay;
}

FrozenColumnsTable::FrozenColumnsTable(QWidget *parent) : QTableView(parent)
{
    m_frozen = newOverlay(QStringLiteral("FrozenColumns"));
    m_frozenTop = newOverlay(QStringLiteral("FrozenRows"));
    m_corner = newOverlay(QStringLiteral("FrozenCorner"));
    // Above the viewport (made in this order: the corner lies on top of both others).
    viewport()->stackUnder(m_frozen);
    // Scrolling by whole columns would leave a column half under the overlay, and the last
    // columns could never come out from under it.
    setHorizontalScrollMode(ScrollPerPixel);

    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(), &QScrollBar::setValue);
    connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_frozenTop->horizontalScrollBar(), &QScrollBar::setValue);
    connect(m_frozenTop->horizontalScrollBar(), &QScrollBar::valueChanged, horizontalScrollBar(), &QScrollBar::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        m_frozenTop->setColumnWidth(column, size);
        if (column < m_frozenCount) {
            m_frozen->setColumnWidth(column, size);
            m_corner->setColumnWidth(column, size);
        }
        placeFrozenView();
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int size) {
        m_frozen->setRowHeight(row, size);
        if (row < m_frozenRowCount) {
            m_frozenTop->setRowHeight(row, size);
            m_corner->setRowHeight(row, size);
        }
        placeFrozenView();
    });
}

void FrozenColumnsTable::setModel(QAbstractItemModel *model)
{
    for (const QMetaObject::Connection &c : m_modelConnections)
        disconnect(c);
    m_modelConnections.clear();
    QTableView::setModel(model);
    for (QTableView *overlay : {m_frozen, m_frozenTop, m_corner}) {
        overlay->setModel(model);
        overlay->setSelectionModel(selectionModel());
    }
    if (model) {
        // Connected after the views' own handlers: the overlay's header keeps its hidden
        // sections through a reset, but columns the model gains come in shown.
        m_modelConnections.push_back(connect(model, &QAbstractItemModel::modelReset, this, &FrozenColumnsTable::syncFrozenView));
        m_modelConnections.push_back(connect(model, &QAbstractItemModel::columnsInserted, this, &FrozenColumnsTable::syncFrozenView));
        m_modelConnections.push_back(connect(model, &QAbstractItemModel::columnsRemoved, this, &FrozenColumnsTable::syncFrozenView));
    }
    syncFrozenView();
}

void FrozenColumnsTable::setSelectionModel(QItemSelectionModel *selectionModel)
{
    QTableView::setSelectionModel(selectionModel);
    // setModel() passes its new selection model here before the overlay has the new model.
    for (QTableView *overlay : {m_frozen, m_frozenTop, m_corner})
        if (overlay && selectionModel && overlay->model() == selectionModel->model())
            overlay->setSelectionModel(selectionModel);
}

void FrozenColumnsTable::setFrozenColumns(int count)
{
    m_frozenCount = std::max(count, 0);
    syncFrozenView();
}

int FrozenColumnsTable::frozenWidth() const
{
    const int columns = model() ? std::min(m_frozenCount, model()->columnCount(rootIndex())) : 0;
    int width = 0;
    for (int c = 0; c < columns; ++c)
        width += columnWidth(c);
    return width;
}

void FrozenColumnsTable::setFrozenRows(int count)
{
    m_frozenRowCount = std::max(count, 0);
    syncFrozenView();
}

int FrozenColumnsTable::frozenHeight() const
{
    const int rows = model() ? std::min(m_frozenRowCount, model()->rowCount(rootIndex())) : 0;
    int height = 0;
    for (int r = 0; r < rows; ++r)
        height += rowHeight(r);
    return height;
}

/// The overlay shows rows below `rows` and columns below `columns` only; -1 shows them all.
void FrozenColumnsTable::syncOverlay(QTableView *overlay, int rows, int columns)
{
    overlay->setItemDelegate(itemDelegate());
    overlay->setSelectionBehavior(selectionBehavior());
    overlay->setSelectionMode(selectionMode());
    overlay->setEditTriggers(editTriggers());
    overlay->setShowGrid(showGrid());
    overlay->setGridStyle(gridStyle());
    overlay->setWordWrap(wordWrap());
    overlay->setVerticalScrollMode(verticalScrollMode());
    overlay->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());

    const int columnCount = model() ? model()->columnCount(rootIndex()) : 0;
    const int rowCount = model() ? model()->rowCount(rootIndex()) : 0;
    for (int c = 0; c < columnCount; ++c) {
        const bool shown = columns < 0 || c < columns;
        overlay->setColumnHidden(c, !shown);
        if (shown)
            overlay->setColumnWidth(c, columnWidth(c));
    }
    for (int r = 0; r < rowCount; ++r) {
        const bool shown = rows < 0 || r < rows;
        overlay->setRowHidden(r, !shown);
        if (shown && overlay->rowHeight(r) != rowHeight(r))
            overlay->setRowHeight(r, rowHeight(r));
    }
}

void FrozenColumnsTable::syncFrozenView()
{
    const int columns = model() ? model()->columnCount(rootIndex()) : 0;
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    const int frozen = std::min(m_frozenCount, columns);
    const int frozenRows = std::min(m_frozenRowCount, rows);
    syncOverlay(m_frozen, -1, frozen);
    syncOverlay(m_frozenTop, frozenRows, -1);
    syncOverlay(m_corner, frozenRows, frozen);
    m_frozen->setVisible(frozen > 0);
    m_frozenTop->setVisible(frozenRows > 0);
    m_corner->setVisible(frozen > 0 && frozenRows > 0);
    placeFrozenView();
    m_frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
    m_frozenTop->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
}

void FrozenColumnsTable::placeFrozenView()
{
    const QRect area = viewport()->geometry();
    const int width = std::min(frozenWidth(), area.width());
    const int height = std::min(frozenHeight(), area.height());
    m_frozen->setGeometry(area.x(), area.y(), width, area.height());
    m_frozenTop->setGeometry(area.x(), area.y(), area.width(), height);
    m_corner->setGeometry(area.x(), area.y(), width, height);
    // The top overlay scrolls sideways with the table; its range must reach the table's.
    m_frozenTop->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
}

void FrozenColumnsTable::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    placeFrozenView();
}

void FrozenColumnsTable::updateGeometries()
{
    QTableView::updateGeometries();
    placeFrozenView();
}

QModelIndex FrozenColumnsTable::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    m_homePending = cursorAction == MoveHome;
    return QTableView::moveCursor(cursorAction, modifiers);
}

void FrozenColumnsTable::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // The viewport moves its pixels; the overlays lie on top of it and must be drawn anew, or
    // pieces of the scrolled cells show beside the fixed columns.
    if (dx != 0) {
        m_frozen->viewport()->update();
        m_corner->viewport()->update();
    }
    if (dy != 0)
        m_frozenTop->viewport()->update();
}

void FrozenColumnsTable::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    const int sideways = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (index.isValid() && index.row() >= m_frozenRowCount && m_frozenRowCount > 0) {
        // A row that came to the top edge would lie under the frozen rows: scroll it below them.
        while (visualRect(index).top() < frozenHeight() && verticalScrollBar()->value() > verticalScrollBar()->minimum())
            verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
    }
    if (!index.isValid() || m_frozenCount <= 0)
        return;
    if (index.column() < m_frozenCount) {
        // The overlay shows the cell already; only the row had to come into view. Home is the
        // way back to the start of the line: there the table scrolls back as well.
        horizontalScrollBar()->setValue(m_homePending ? horizontalScrollBar()->minimum() : sideways);
        m_homePending = false;
        return;
    }
    m_homePending = false;
    const int hidden = frozenWidth() - visualRect(index).left();
    if (hidden > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
}

} // namespace kelvane
