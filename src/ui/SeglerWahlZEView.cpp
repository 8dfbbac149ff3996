#include "ui/SeglerWahlZEView.h"

#include "entry/ResultsPage.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kelvane {

SeglerWahlZEView::SeglerWahlZEView(ResultsPage &page, QWidget *parent) : QWidget(parent, Qt::Tool), m_page(page)
{
    setObjectName(QStringLiteral("SeglerWahlZE"));
    setWindowTitle(TSeglerWahlZE::title());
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
    auto *text = new QLabel(TSeglerWahlZE::text(), this);
    text->setWordWrap(true);
    layout->addWidget(text);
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
        m_table->setEnabled(m_page.finishWindow().rowCount() > 0);
        m_table->resizeColumnsToContents();
    });
    connect(&m_page, &ResultsPage::finishWindowShown, this, [this](bool shown) {
        // First shown at the right edge of the working window, where the results grid has room.
        if (shown && !m_placed && parentWidget()) {
            const QRect frame = parentWidget()->window()->geometry();
            move(frame.right() - width() - 20, frame.top() + 160);
            m_placed = true;
        }
        setVisible(shown);
    });
}

void SeglerWahlZEView::closeEvent(QCloseEvent *event)
{
    // Closing the window ends the mode, as "Ende" does.
    if (m_page.entry().finishMode())
        m_page.setFinishMode(false);
    event->accept();
}

} // namespace kelvane
