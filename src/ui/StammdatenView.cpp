/*
 * Builds the master-data tab as a vertical splitter with two grids over the page's models: the
 * entries of the group above, the master database below with its mode and column buttons. Each
 * grid's column order, widths, visibility and sort indicator come from the page's GridColumnLayout
 * through applyLayout, and header moves and resizes flow back to it. m_applying keeps
 * applyLayout's own header changes from echoing back, and m_clearing keeps selection clearing by
 * the view or page from being reported as new marks. The page's signals drive sync and applyMode,
 * and an event filter on both grids handles Enter and Delete.
 */
#include "ui/StammdatenView.h"

#include "entry/StammdatenPage.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <set>

namespace kelvane {

namespace {

// Collects the distinct rows of all selected cells, sorted ascending by the set. In row selection
// every cell of a row is selected, so rows 5 and 2 of a four-column grid give eight indexes and
// the list {2, 5}.
QList<int> selectedRows(const QTableView *grid)
{
    std::set<int> rows;
    for (const QModelIndex &i : grid->selectionModel()->selectedIndexes())
        rows.insert(i.row());
    return QList<int>(rows.begin(), rows.end());
}

// Returns a label in the parent's font made bold; both grid headings are made with it.
QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QToolButton *textButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// Splits a hint at its first '|': the part before becomes the tooltip, the part after the status
// tip, and without a bar both get the whole text. "Kurz|Lang" gives tooltip "Kurz" and status tip
// "Lang".
void setHint(QWidget *w, const QString &hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    w->setToolTip(bar < 0 ? hint : hint.left(bar));
    w->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

} // namespace

// Creates a read-only, row-selecting grid on the page's model for which, and links its header with
// the page's column layout in both directions. The filter makes eventFilter see the grid's key
// presses.
QTableView *StammdatenView::makeGrid(const QString &name, StammGrid which)
{
    auto *grid = new QTableView(this);
    grid->setObjectName(name);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Row height is the font's line height plus 6 pixels.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->setAlternatingRowColors(true);
    grid->setModel(&m_page.grid(which));
    QHeaderView *header = grid->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setHighlightSections(false);
    // A header click only goes to the page, which decides the sorting; the indicator comes back
    // through applyLayout.
    connect(header, &QHeaderView::sectionClicked, this, [this, which](int column) { m_page.headerClicked(which, column); });
    connect(header, &QHeaderView::sectionMoved, this, [this, which] {
        if (!m_applying)
            takeHeaderLayout(which);
    });
    connect(header, &QHeaderView::sectionResized, this, [this, which](int column, int, int width) {
        // A section being hidden reports width 0; skipping it keeps the stored width for when the
        // column is shown again.
        if (!m_applying && width > 0)
            m_page.layout(which).setWidth(column, width);
    });
    // Any change of the stored layout, from the chooser or from this header, is applied to the
    // grid again.
    connect(&m_page.layout(which), &GridColumnLayout::changed, this, [this, which] { applyLayout(which); });
    // A reset forgets hidden sections of columns the model brings again.
    connect(&m_page.grid(which), &QAbstractItemModel::modelReset, this, [this, which] { applyLayout(which); });
    grid->installEventFilter(this);
    return grid;
}

// The upper part holds a heading, a column button and the entries grid; the lower part holds the
// database caption, the hint, the two mode buttons, a column button and the master grid. makeGrid
// parents each grid to this view, so setParent moves it into its part before it joins that layout.
// After the wiring, the layouts, the mode and the enabled states are applied once, so the view
// starts in step with the page.
StammdatenView::StammdatenView(StammdatenPage &page, QWidget *parent) : QWidget(parent), m_page(page)
{
    setObjectName(QStringLiteral("StammdatenView"));
    auto *layout = new QVBoxLayout(this);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    auto *upper = new QWidget(splitter);
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    auto *upperBar = new QHBoxLayout;
    upperBar->addWidget(heading(StammdatenPage::entriesHeading(), upper));
    upperBar->addStretch();
    auto *entryColumns = textButton(QStringLiteral("Spaltenanzeige ändern"), QStringLiteral("BtnSeSpalten"), upper);
    // The column button only asks the layout to show its chooser; what is picked returns through
    // the layout's changed signal.
    connect(entryColumns, &QToolButton::clicked, this, [this] { m_page.layout(StammGrid::Entries).showChooser(); });
    upperBar->addWidget(entryColumns);
    upperLayout->addLayout(upperBar);
    m_entries = makeGrid(QStringLiteral("tvGridSegler"), StammGrid::Entries);
    m_entries->setParent(upper);
    setHint(m_entries, StammdatenPage::entriesHint());
    upperLayout->addWidget(m_entries);

    auto *lower = new QWidget(splitter);
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    auto *lowerBar = new QHBoxLayout;
    // The master grid's heading is the database's caption: it names the open file.
    m_caption = heading(StammdatenPage::masterHeading(), lower);
    m_caption->setObjectName(QStringLiteral("Caption"));
    lowerBar->addWidget(m_caption);
    // Until a master database is open its grid stays grey; the hint says what fills it.
    m_masterHint = new QLabel(QStringLiteral("(keine Stammdatei geöffnet: Menü \"Stammdaten\", \"Oeffnen...\" oder \"Neue Stammdatei\")"),
                              lower);
    m_masterHint->setObjectName(QStringLiteral("MasterHint"));
    lowerBar->addWidget(m_masterHint);
    lowerBar->addStretch();
    // In the exclusive group, checking one mode button unchecks the other. applyMode still sets
    // both, since the page's mode can also change without a click.
    auto *modes = new QButtonGroup(this);
    modes->setExclusive(true);
    auto modeButton = [&](StammMode mode, const QString &name) {
        auto *b = textButton(StammdatenPage::modeCaption(mode), name, lower);
        b->setCheckable(true);
        setHint(b, StammdatenPage::modeHint(mode));
        modes->addButton(b);
        lowerBar->addWidget(b);
        // A click only asks the page to change mode; the buttons' checked state follows through
        // modeChanged and applyMode.
        connect(b, &QToolButton::clicked, this, [this, mode] { m_page.setMode(mode); });
        return b;
    };
    m_editMode = modeButton(StammMode::Edit, QStringLiteral("BtnStaEditieren"));
    m_multiMode = modeButton(StammMode::Multi, QStringLiteral("BtnStaMultiAuswahl"));
    lowerBar->addSpacing(12);
    auto *masterColumns = textButton(QStringLiteral("Spaltenanzeige ändern"), QStringLiteral("BtnStaSpalten"), lower);
    connect(masterColumns, &QToolButton::clicked, this, [this] { m_page.layout(StammGrid::Master).showChooser(); });
    lowerBar->addWidget(masterColumns);
    lowerLayout->addLayout(lowerBar);
    m_master = makeGrid(QStringLiteral("tvGridStamm"), StammGrid::Master);
    m_master->setParent(lower);
    setHint(m_master, StammdatenPage::masterHint());
    lowerLayout->addWidget(m_master);
    layout->addWidget(splitter, 1);

    // Each selection change sends the full sorted set of marked rows, not the difference.
    // m_clearing skips reports caused by clearing that the page or applyMode itself asked for.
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
    // The page has already dropped its marks; the flag keeps the two clearSelection calls from
    // reporting empty selections back to it.
    connect(&m_page, &StammdatenPage::marksCleared, this, [this] {
        m_clearing = true;
        m_entries->clearSelection();
        m_master->clearSelection();
        m_clearing = false;
    });
    connect(&m_page, &StammdatenPage::modeChanged, this, &StammdatenView::applyMode);
    connect(&m_page, &StammdatenPage::changed, this, &StammdatenView::sync);
    connect(&m_page, &StammdatenPage::commandsChanged, this, &StammdatenView::sync);
    applyLayout(StammGrid::Entries);
    applyLayout(StammGrid::Master);
    applyMode();
    sync();
}

// Any value other than Master yields the entries grid.
QTableView *StammdatenView::gridOf(StammGrid which) const
{
    return which == StammGrid::Master ? m_master : m_entries;
}

// Does nothing before the grid exists, or while the header's section count differs from the
// layout's columns. Visual positions are filled left to right: for order {2,0,1}, logical 2 moves
// to position 0, then 0 to position 1, after which 1 already stands at 2.
void StammdatenView::applyLayout(StammGrid which)
{
    QTableView *grid = gridOf(which);
    if (!grid)
        return;
    const GridColumnLayout &l = m_page.layout(which);
    const GridColumnLayout::State &s = l.state();
    QHeaderView *header = grid->horizontalHeader();
    if (header->count() != l.columns().size())
        return;
    // m_applying stays set through every move and resize, so the header's signals do not write
    // back into the layout being applied.
    m_applying = true;
    for (int visual = 0; visual < s.order.size(); ++visual) {
        const int from = header->visualIndex(s.order[visual]);
        if (from != visual)
            header->moveSection(from, visual);
    }
    for (int c = 0; c < l.columns().size(); ++c) {
        // Hidden columns are skipped before sizing, so their stored widths stay untouched.
        header->setSectionHidden(c, !s.visible[c]);
        if (!s.visible[c])
            continue;
        // A column without a stored width is sized to its contents plus 8 pixels, at most 240:
        // content 300 gives 240, content 50 gives 58.
        if (s.widths[c] > 0)
            header->resizeSection(c, s.widths[c]);
        else {
            grid->resizeColumnToContents(c);
            header->resizeSection(c, std::min(grid->columnWidth(c) + 8, 240));
        }
    }
    // The entry key is no column; its indicator stands on the sail number it sorts.
    const QString shown = s.sortField == QLatin1String("SSNr") ? QStringLiteral("SNr") : s.sortField;
    const int sortColumn = l.columnOf(shown);
    // A sort field that names no shown column clears the indicator with section -1.
    if (sortColumn >= 0)
        header->setSortIndicator(sortColumn, s.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    else
        header->setSortIndicator(-1, Qt::AscendingOrder);
    m_applying = false;
}

// Reads the logical index at each visual position and stores that as the layout's order, the form
// applyLayout moves sections by. Header order B, C, A over logical A=0, B=1, C=2 gives {1, 2, 0}.
void StammdatenView::takeHeaderLayout(StammGrid which)
{
    const QHeaderView *header = gridOf(which)->horizontalHeader();
    QVector<int> order;
    for (int visual = 0; visual < header->count(); ++visual)
        order << header->logicalIndex(visual);
    m_page.layout(which).setOrder(order);
}

// In edit mode the master grid selects one cell and opens editors on double click, the edit key or
// any key. In multi mode it selects whole rows, several at once, and edits nothing. The old
// selection is cleared first without reporting to the page, so nothing chosen under the other mode
// remains.
void StammdatenView::applyMode()
{
    const bool edit = m_page.mode() == StammMode::Edit;
    m_clearing = true;
    m_master->clearSelection();
    m_clearing = false;
    m_master->setSelectionMode(edit ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
    m_master->setSelectionBehavior(edit ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    m_master->setEditTriggers(edit ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                         | QAbstractItemView::AnyKeyPressed
                                   : QAbstractItemView::NoEditTriggers);
    m_editMode->setChecked(edit);
    m_multiMode->setChecked(!edit);
}

// Handles only key presses on the two grids; everything else goes to the base filter. Returning
// true consumes the key, so the grid never sees it.
bool StammdatenView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || (watched != m_master && watched != m_entries))
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && watched == m_entries) {
        // Only the master grid keeps Enter; elsewhere it moves on as Tab does.
        focusNextChild();
        return true;
    }
    if (enter && watched == m_master) {
        // Enter in an open editor first reaches the delegate, which commits after this event;
        // the move waits for that.
        const QWidget *focus = QApplication::focusWidget();
        if (focus && focus != m_master && m_master->isAncestorOf(focus))
            QTimer::singleShot(0, this, &StammdatenView::moveToNextMasterCell);
        else
            moveToNextMasterCell();
        return true;
    }
    // Delete in the master grid removes the marked rows only when the page allows it; otherwise
    // the key reaches the grid as usual.
    if (key->key() == Qt::Key_Delete && watched == m_master && m_page.gridDeleteAllowed()) {
        m_page.deleteMarked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Steps through columns in visual order, skipping hidden ones, and wraps to the first shown column
// of the next row. With visual columns A, B (hidden), C and the cursor on A of row 3, it lands on
// C of row 3; from C it goes to A of row 4. From the last shown cell of the last row it returns
// and the cursor stays.
void StammdatenView::moveToNextMasterCell()
{
    const QAbstractItemModel *model = m_master->model();
    const QModelIndex at = m_master->currentIndex();
    // With no current cell or no columns there is nothing to move from.
    if (!at.isValid() || model->columnCount() == 0)
        return;
    const QHeaderView *header = m_master->horizontalHeader();
    int visual = header->visualIndex(at.column());
    int row = at.row();
    do {
        if (++visual >= header->count()) {
            visual = 0;
            if (++row >= model->rowCount())
                return;
        }
    } while (header->isSectionHidden(header->logicalIndex(visual)));
    m_master->setCurrentIndex(model->index(row, header->logicalIndex(visual)));
}

// Enables each grid only while its database view is open and shows the hint exactly while the
// master database is closed; the caption text comes from the page.
void StammdatenView::sync()
{
    m_caption->setText(m_page.caption());
    m_entries->setEnabled(m_page.entriesGrid().view().isOpen());
    m_master->setEnabled(m_page.masterGrid().view().isOpen());
    m_masterHint->setVisible(!m_page.masterGrid().view().isOpen());
}

} // namespace kelvane
