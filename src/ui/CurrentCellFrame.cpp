/*
 * Draws a dark orange frame around the current index of an item view, using a child widget of the
 * view's viewport, so the view's own painting and delegate are left as they are.
 * showCurrentCellFrame creates the layer and parents it to the viewport. The layer ignores the
 * mouse and follows the viewport's size through an event filter. It repaints when the current
 * index, the model's rows or layout, either scroll bar, or a table's header sections change. All
 * connections are made once in the constructor, so the view's model and selection model must
 * already be set.
 */
#include "ui/CurrentCellFrame.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

namespace kelvane {

namespace {

class CellFrameLayer : public QWidget {
public:
    explicit CellFrameLayer(QAbstractItemView &view) : QWidget(view.viewport()), m_view(view)
    {
        setObjectName(QStringLiteral("CurrentCellFrame"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        resize(view.viewport()->size());
        view.viewport()->installEventFilter(this);
        const auto repaint = [this] { update(); };
        // A view without a model has no selection model either, so both are checked. Connections
        // made here do not follow a later setModel.
        if (QItemSelectionModel *selection = view.selectionModel())
            connect(selection, &QItemSelectionModel::currentChanged, this, repaint);
        if (QAbstractItemModel *model = view.model()) {
            connect(model, &QAbstractItemModel::modelReset, this, repaint);
            connect(model, &QAbstractItemModel::layoutChanged, this, repaint);
            connect(model, &QAbstractItemModel::rowsInserted, this, repaint);
            connect(model, &QAbstractItemModel::rowsRemoved, this, repaint);
        }
        connect(view.horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
        connect(view.verticalScrollBar(), &QScrollBar::valueChanged, this, repaint);
        if (auto *table = qobject_cast<QTableView *>(&view)) {
            connect(table->horizontalHeader(), &QHeaderView::sectionResized, this, repaint);
            connect(table->horizontalHeader(), &QHeaderView::sectionMoved, this, repaint);
            connect(table->verticalHeader(), &QHeaderView::sectionResized, this, repaint);
        }
        show();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_view.viewport() && event->type() == QEvent::Resize)
            resize(m_view.viewport()->size());
        // Returning false lets the viewport handle its own resize as usual; the filter only
        // watches.
        return false;
    }

    void paintEvent(QPaintEvent *) override
    {
        const QModelIndex current = m_view.currentIndex();
        if (!current.isValid() || !m_view.isEnabled())
            return;
        // visualRect is in viewport coordinates, which are also the layer's because the layer sits
        // at the viewport's origin at its full size.
        const QRect cell = m_view.visualRect(current);
        // An empty rect, for example a cell whose column has zero width, leaves nothing to frame.
        if (cell.isEmpty())
            return;
        QPainter painter(this);
        // Dark orange stands out on white cells and on the blue of a selected row alike.
        QPen pen(QColor(0xd0, 0x60, 0x00), 2);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        // Shrinking by one pixel on each side keeps the 2-pixel pen inside the cell. For a cell at
        // 0,0 sized 100 by 20, the frame runs from 1,1 to 98,18.
        painter.drawRect(cell.adjusted(1, 1, -1, -1));
    }

private:
    QAbstractItemView &m_view;
};

} // namespace

void showCurrentCellFrame(QAbstractItemView &view)
{
    // The layer is not kept anywhere; as a child of the viewport it is owned by it.
    new CellFrameLayer(view);
}

} // namespace kelvane
