/*
 * Implements a tool window that lists the rows of the results page's finish model while finish
 * mode is on. A click on a row goes to the page, a click on the second header toggles the
 * sail-number order, and both the Ende button and closing the window end the mode. The page's
 * finishWindowShown signal shows or hides the window. When it is shown, the window is moved out of
 * the grid area returned by the needed callback and into the area returned by the room callback;
 * setGridAreas must set both callbacks first.
 */
#include "ui/SeglerWahlZEView.h"

#include "entry/ResultsPage.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace kelvane {

SeglerWahlZEView::SeglerWahlZEView(ResultsPage &page, QWidget *parent) : QWidget(parent, Qt::Tool), m_page(page)
{
    setObjectName(QStringLiteral("SeglerWahlZE"));
    setWindowTitle(TSeglerWahlZE::title());
    // Showing the window does not take focus, and neither the table nor the button can take focus,
    // so keyboard input stays in the working window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto *layout = new QVBoxLayout(this);
    m_table = new QTableView(this);
    m_table->setModel(&m_page.finishWindow());
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table, 1);
    m_hint = new QLabel(TSeglerWahlZE::text(), this);
    m_hint->setObjectName(QStringLiteral("SeglerWahlZEHinweis"));
    m_hint->setWordWrap(true);
    layout->addWidget(m_hint);
    auto *end = new QPushButton(QStringLiteral("Ende"), this);
    end->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(end);
    resize(520, 600);

    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex &index) { m_page.finishRowClicked(index.row()); });
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section == 1)
            m_page.finishWindow().toggleSailOrder();
    });
    connect(end, &QPushButton::clicked, this, [this] { m_page.setFinishMode(false); });
    connect(&m_page.finishWindow(), &QAbstractItemModel::modelReset, this, [this] {
        // After each model reset, the table is disabled if it is empty and its columns are refit.
        m_table->setEnabled(m_page.finishWindow().rowCount() > 0);
        m_table->resizeColumnsToContents();
        m_hint->setText(m_page.finishWindow().hint());
    });
    connect(&m_page, &ResultsPage::finishWindowShown, this, [this](bool shown) {
        m_hint->setText(m_page.finishWindow().hint());
        // Placed before its first showing; a place stored from an earlier session wins as long as
        // it leaves the needed columns free.
        if (shown && !m_placed) {
            placeInRoom();
            m_placed = true;
        }
        setVisible(shown);
        if (shown)
            keepOffNeededColumns();
    });
}

void SeglerWahlZEView::setGridAreas(std::function<QRect()> needed, std::function<QRect()> room)
{
    m_needed = std::move(needed);
    m_room = std::move(room);
}

void SeglerWahlZEView::keepOffNeededColumns()
{
    // Does nothing until setGridAreas has set both callbacks.
    if (!m_needed || !m_room)
        return;
    const QRect needed = m_needed();
    if (!needed.isEmpty() && frameGeometry().intersects(needed))
        placeInRoom();
}

void SeglerWahlZEView::placeInRoom()
{
    if (!m_room)
        return;
    // Into the room left of the needed columns, narrowed when needed; where that is too
    // small, beside the working window on the screen; else at the room's left edge.
    const QRect room = m_room();
    // frameExtra is how much wider the frame is than the client area. If the room is 400 wide and
    // frameExtra is 10, then 390 >= 300, so the width becomes at most 390 and the frame's right
    // edge is placed at room.right(). The y position is clamped so the frame's bottom stays within
    // the room.
    const int frameExtra = frameGeometry().width() - width();
    const int minimum = 300;
    if (room.width() - frameExtra >= minimum) {
        const int w = std::min(width(), room.width() - frameExtra);
        resize(w, height());
        move(room.right() - w - frameExtra + 1, std::max(room.top(), std::min(y(), room.bottom() - frameGeometry().height())));
        return;
    }
    const QRect window = parentWidget() ? parentWidget()->window()->frameGeometry() : QRect();
    const QScreen *screen = this->screen();
    // The window goes beside the parent's top-level window if the screen has space on its right
    // for the whole frame.
    if (screen && window.isValid() && screen->availableGeometry().right() - window.right() >= frameGeometry().width()) {
        move(window.right() + 1, window.top());
        return;
    }
    move(room.left(), y());
}

void SeglerWahlZEView::closeEvent(QCloseEvent *event)
{
    // Closing the window ends the mode, as "Ende" does.
    if (m_page.entry().finishMode())
        m_page.setFinishMode(false);
    event->accept();
}

} // namespace kelvane
