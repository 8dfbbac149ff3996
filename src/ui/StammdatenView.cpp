#include "ui/StammdatenView.h"

#include "entry/StammdatenPage.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <set>

namespace kelvane {

namespace {

QList<int> selectedRows(const QTableView *grid)
{
    std::set<int> rows;
    for (const QModelIndex &i : grid->selectionModel()->selectedIndexes())
        rows.insert(i.row());
    return QList<int>(rows.begin(), rows.end());
}

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

QTableView *StammdatenView::makeGrid(const QString &name)
{
    auto *grid = new QTableView(this);
    grid->setObjectName(name);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->setAlternatingRowColors(true);
    return grid;
}

StammdatenView::StammdatenView(StammdatenPage &page, QWidget *parent) : QWidget(parent), m_page(page)
{
    setObjectName(QStringLiteral("StammdatenView"));
    auto *layout = new QVBoxLayout(this);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    auto *upper = new QWidget(splitter);
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->addWidget(heading(StammdatenPage::entriesHeading(), upper));
    m_entries = makeGrid(QStringLiteral("tvGridSegler"));
    m_entries->setParent(upper);
    m_entries->setModel(&m_page.entriesGrid());
    m_entries->setToolTip(QStringLiteral("Alle Segler der geöffneten Dateigruppe werden angezeigt."));
    upperLayout->addWidget(m_entries);
    auto *lower = new QWidget(splitter);
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    // The master grid's heading is the database's caption: it names the open file.
    m_caption = heading(StammdatenPage::masterHeading(), lower);
    m_caption->setObjectName(QStringLiteral("Caption"));
    lowerLayout->addWidget(m_caption);
    m_master = makeGrid(QStringLiteral("tvGridStamm"));
    m_master->setParent(lower);
    m_master->setModel(&m_page.masterGrid());
    m_master->setToolTip(QStringLiteral("Alle Segler der geöffneten Stammdatei werden angezeigt."));
    lowerLayout->addWidget(m_master);
    layout->addWidget(splitter, 1);

    connect(m_entries->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_clearing)
            m_page.setMarkedEntries(selectedRows(m_entries));
    });
    connect(m_master->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_clearing)
            m_page.setMarkedMaster(selectedRows(m_master));
    });
    // A model reset replaces the selection model's rows; the marks go with them.
    connect(&m_page.entriesGrid(), &QAbstractItemModel::modelReset, this, [this] { m_page.setMarkedEntries({}); });
    connect(&m_page.masterGrid(), &QAbstractItemModel::modelReset, this, [this] { m_page.setMarkedMaster({}); });
    connect(&m_page, &StammdatenPage::marksCleared, this, [this] {
        m_clearing = true;
        m_entries->clearSelection();
        m_master->clearSelection();
        m_clearing = false;
    });
    connect(&m_page, &StammdatenPage::changed, this, &StammdatenView::sync);
    connect(&m_page, &StammdatenPage::commandsChanged, this, &StammdatenView::sync);
    sync();
}

void StammdatenView::sync()
{
    m_caption->setText(m_page.caption());
    m_entries->setEnabled(m_page.entriesGrid().view().isOpen());
    m_master->setEnabled(m_page.masterGrid().view().isOpen());
}

} // namespace kelvane
