/*
 * Builds the clubs or boat-type tab over a DatabaseTabPage: a bold caption, two exclusive mode
 * buttons, a record navigator, and a table on the page's grid model. In Edit mode the table
 * selects single cells and follows the page's current row. In Multi mode it selects whole rows,
 * and each selection change is sent to the page as a sorted list of marked rows. The page's
 * changed signal drives sync, which refreshes the caption, buttons, navigator and selection mode.
 * m_syncing is raised whenever the view moves the selection itself, so the selection handlers
 * ignore those moves.
 */
#include "ui/DatabaseTabView.h"

#include "entry/DatabaseTabPage.h"
#include "ui/CurrentCellFrame.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <set>

namespace kelvane {

DatabaseTabView::DatabaseTabView(DatabaseTabPage &page, QWidget *parent) : QWidget(parent), m_page(page)
{
    // The page's database decides only the object name; the rest is built the same for both tabs.
    const bool clubs = page.db() == LongLivedDb::Clubs;
    setObjectName(clubs ? QStringLiteral("ClubsView") : QStringLiteral("BooteView"));
    auto *layout = new QVBoxLayout(this);

    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("Caption"));
    m_caption->setTextFormat(Qt::PlainText);
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    layout->addWidget(m_caption);

    auto *bar = new QHBoxLayout;
    auto *modes = new QButtonGroup(this);
    modes->setExclusive(true);
    // Captures the local button group and bar by reference, so it is called only inside this
    // constructor.
    auto modeButton = [&](DatabaseGridMode mode, const QString &name) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(m_page.modeCaption(mode));
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        modes->addButton(b);
        bar->addWidget(b);
        // A click only asks the page for the mode; sync then sets both buttons from the mode the
        // page keeps.
        connect(b, &QToolButton::clicked, this, [this, mode] { m_page.setMode(mode); });
        return b;
    };
    m_editMode = modeButton(DatabaseGridMode::Edit, QStringLiteral("BtnEditieren"));
    m_multiMode = modeButton(DatabaseGridMode::Multi, QStringLiteral("BtnMultiAuswahl"));
    bar->addSpacing(24);
    // The same navigator as on the classes tab.
    m_navigator = std::make_unique<RecordNavigatorBar>(m_page, this, bar, QStringLiteral("Nav"), QStringLiteral("Datensatz einfügen"),
                                                       QStringLiteral("Datensatz löschen"));
    bar->addStretch();
    layout->addLayout(bar);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("tvGrid"));
    m_grid->setModel(&m_page.grid());
    // Must follow setModel, because the frame connects to the model and the selection model only
    // once.
    showCurrentCellFrame(*m_grid);
    // Row height is the font's line height plus 6 pixels, e.g. 22 for a 16-pixel line.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setAlternatingRowColors(true);
    layout->addWidget(m_grid, 1);

    // selectionModel exists only after setModel, so these connections must come after it.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (m_syncing || !current.isValid())
            return;
        // If the page refuses the row, the table is moved back to the page's current row.
        if (m_page.mode() == DatabaseGridMode::Edit && !m_page.selectRow(current.row()))
            followCurrentRow(m_page.grid().currentRow());
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Edit mode selects single cells, so only Multi mode turns the selection into marks.
        if (m_syncing || m_page.mode() != DatabaseGridMode::Multi)
            return;
        // A std::set merges the one index per column of each selected row and sorts the rows. Rows
        // 4 and 2 over three columns give six indexes and the list 2, 4.
        std::set<int> rows;
        for (const QModelIndex &i : m_grid->selectionModel()->selectedIndexes())
            rows.insert(i.row());
        m_page.setMarkedRows(QList<int>(rows.begin(), rows.end()));
    });
    connect(&m_page.grid(), &TableGridModel::currentRowChanged, this, &DatabaseTabView::followCurrentRow);
    // Widths are fitted again after each reset, when the grid's contents may differ.
    connect(&m_page.grid(), &QAbstractItemModel::modelReset, this, &DatabaseTabView::fitColumns);
    fitColumns();
    connect(&m_page, &DatabaseTabPage::changed, this, &DatabaseTabView::sync);
    connect(&m_page, &DatabaseTabPage::marksCleared, this, [this] {
        if (m_page.mode() == DatabaseGridMode::Multi) {
            m_syncing = true;
            // Raising the flag keeps the cleared selection from being sent back as an empty mark
            // list.
            m_grid->clearSelection();
            m_syncing = false;
        }
    });
    connect(&m_page, &DatabaseTabPage::focusChanged, this, &DatabaseTabView::focusControl);
    sync();
}

void DatabaseTabView::fitColumns()
{
    // Each column gets its content width plus 12 pixels, capped at 360. Content of 80 gives 92;
    // content of 400 gives 360.
    m_grid->resizeColumnsToContents();
    for (int c = 0; c < m_grid->model()->columnCount(); ++c)
        m_grid->setColumnWidth(c, std::min(m_grid->columnWidth(c) + 12, 360));
}

void DatabaseTabView::followCurrentRow(int row)
{
    // A negative row means there is no current row, and in Multi mode the selection is left to the
    // person.
    if (row < 0 || m_page.mode() != DatabaseGridMode::Edit)
        return;
    m_syncing = true;
    // Keeps the cursor's column. Without a current index, column() is -1, so column 0 is used.
    const int column = std::max(0, m_grid->currentIndex().column());
    m_grid->setCurrentIndex(m_page.grid().index(row, column));
    m_syncing = false;
}

void DatabaseTabView::focusControl(const QString &control)
{
    // Only names of the form "grid:" followed by a column name concern this view; mid(5) drops the
    // five-character prefix.
    if (!control.startsWith(QLatin1String("grid:")))
        return;
    const int column = std::max(0, m_page.grid().columnOf(control.mid(5)));
    const int row = m_page.grid().currentRow();
    // Without a current row the cursor does not move, but the grid still takes the focus.
    if (row >= 0) {
        m_syncing = true;
        m_grid->setCurrentIndex(m_page.grid().index(row, column));
        m_syncing = false;
    }
    m_grid->setFocus();
}

void DatabaseTabView::applyMode()
{
    const bool edit = m_page.mode() == DatabaseGridMode::Edit;
    // Edit mode works on one cell at a time and edits on double click, the platform edit key or
    // typing. Multi mode works on whole rows, allows extended selection and never edits.
    m_grid->setSelectionMode(edit ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
    m_grid->setSelectionBehavior(edit ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(edit ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                       | QAbstractItemView::AnyKeyPressed
                                 : QAbstractItemView::NoEditTriggers);
}

void DatabaseTabView::sync()
{
    m_caption->setText(m_page.caption());
    const bool edit = m_page.mode() == DatabaseGridMode::Edit;
    // The selection is cleared only when the buttons still show the other mode, that is on a mode
    // switch, so a cell selection or marks from one mode do not carry into the other.
    if (m_editMode->isChecked() != edit || m_multiMode->isChecked() == edit) {
        m_syncing = true;
        m_grid->clearSelection();
        m_syncing = false;
    }
    m_editMode->setChecked(edit);
    m_multiMode->setChecked(!edit);
    // The mode buttons need an open, non-empty view; the grid itself only needs the view open.
    const bool usable = m_page.view().isOpen() && !m_page.view().isEmpty();
    m_editMode->setEnabled(usable);
    m_multiMode->setEnabled(usable);
    m_navigator->sync(edit);
    applyMode();
    m_grid->setEnabled(m_page.view().isOpen());
}

} // namespace kelvane
