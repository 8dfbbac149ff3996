#include "ui/FrozenColumnsTable.h"

#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

namespace kelvane {

FrozenColumnsTable::FrozenColumnsTable(QWidget *parent) : QTableView(parent)
{
    m_frozen = new QTableView(this);
    m_frozen->setObjectName(QStringLiteral("FrozenColumns"));
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->horizontalHeader()->hide();
    m_frozen->verticalHeader()->hide();
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->hide();
    // Above the viewport but below the scroll bars, so both stay usable.
    viewport()->stackUnder(m_frozen);
    // Scrolling by whole columns would leave a column half under the overlay, and the last
    // columns could never come out from under it.
    setHorizontalScrollMode(ScrollPerPixel);

    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(), &QScrollBar::setValue);
    connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column < m_frozenCount) {
            m_frozen->setColumnWidth(column, size);
            placeFrozenView();
        }
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int size) { m_frozen->setRowHeight(row, size); });
}

void FrozenColumnsTable::setModel(QAbstractItemModel *model)
{
    for (const QMetaObject::Connection &c : m_modelConnections)
        disconnect(c);
    m_modelConnections.clear();
    QTableView::setModel(model);
    m_frozen->setModel(model);
    m_frozen->setSelectionModel(selectionModel());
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
    if (m_frozen && selectionModel && m_frozen->model() == selectionModel->model())
        m_frozen->setSelectionModel(selectionModel);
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

void FrozenColumnsTable::syncFrozenView()
{
    m_frozen->setItemDelegate(itemDelegate());
    m_frozen->setSelectionBehavior(selectionBehavior());
    m_frozen->setSelectionMode(selectionMode());
    m_frozen->setEditTriggers(editTriggers());
    m_frozen->setShowGrid(showGrid());
    m_frozen->setGridStyle(gridStyle());
    m_frozen->setWordWrap(wordWrap());
    m_frozen->setVerticalScrollMode(verticalScrollMode());
    m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());

    const int columns = model() ? model()->columnCount(rootIndex()) : 0;
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    const int frozen = std::min(m_frozenCount, columns);
    for (int c = 0; c < columns; ++c) {
        m_frozen->setColumnHidden(c, c >= frozen);
        if (c < frozen)
            m_frozen->setColumnWidth(c, columnWidth(c));
    }
    for (int r = 0; r < rows; ++r) {
        if (m_frozen->rowHeight(r) != rowHeight(r))
            m_frozen->setRowHeight(r, rowHeight(r));
    }
    m_frozen->setVisible(frozen > 0);
    placeFrozenView();
    m_frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void FrozenColumnsTable::placeFrozenView()
{
    const QRect area = viewport()->geometry();
    m_frozen->setGeometry(area.x(), area.y(), std::min(frozenWidth(), area.width()), area.height());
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

void FrozenColumnsTable::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    const int sideways = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (!index.isValid() || m_frozenCount <= 0)
        return;
    if (index.column() < m_frozenCount) {
        // The overlay shows the cell already; only the row had to come into view.
        horizontalScrollBar()->setValue(sideways);
        return;
    }
    const int hidden = frozenWidth() - visualRect(index).left();
    if (hidden > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
}

} // namespace kelvane
