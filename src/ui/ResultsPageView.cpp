/*
 * Widget for the results entry page: a bar with class, race and sail-number search fields, a table
 * over the ResultsPage's grid model, and a panel for the current line. Edits go to ResultsPage
 * handlers; the page's changed signal drives sync, which copies control states from the page by
 * control name and aligns the current row, and placeFocus then puts the keyboard where the page's
 * focus name says. m_syncing is set during sync and during programmatic row moves, so the widget
 * signals they cause are not sent back to the page. An event filter on the two bar fields and the
 * grid gives Enter, Tab and Delete their page-specific meaning. The finish window and start-time
 * dialog are created here as children.
 */
#include "ui/ResultsPageView.h"

#include "entry/ResultsPage.h"
#include "ui/CurrentCellFrame.h"
#include "ui/DlgStartZtView.h"
#include "ui/SeglerWahlZEView.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace kelvane {

namespace {

// The object name matters: placeFocus finds widgets through findChild by the page's focus name, so
// each field's name must equal the page's control name.
QLineEdit *smallField(const char *name, int maxLength, int width, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setMaxLength(maxLength);
    field->setFixedWidth(width);
    return field;
}

} // namespace

ResultsPageView::ResultsPageView(ResultsPage &page, QWidget *parent) : QWidget(parent), m_page(page)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildClassBar());
    layout->addWidget(buildGrid(), 1);
    layout->addWidget(buildLinePanel());
    connect(&m_page, &ResultsPage::changed, this, &ResultsPageView::sync);
    // A boat clicked in the finish window: the keyboard goes where its result is typed.
    connect(&m_page, &ResultsPage::focusMoved, this, &ResultsPageView::placeFocus);
    connect(&m_page.grid(), &QAbstractItemModel::modelReset, this, &ResultsPageView::applyColumns);
    // The page hands over a list of rows; the chooser returns the index of the entry picked, or -1
    // when the dialog is cancelled; with duplicate lines indexOf gives the first.
    m_page.setMatchChooser([this](const QStringList &rows) {
        bool ok = false;
        const QString chosen = QInputDialog::getItem(this, QStringLiteral("Segel-Nr."),
                                                     QStringLiteral("Den gesuchten Segler wählen. Dies kann mit Mausklick oder mit Pfeil- und Entertaste geschehen."),
                                                     rows, 0, false, &ok);
        return ok ? rows.indexOf(chosen) : -1;
    });
    auto *finishWindow = new SeglerWahlZEView(m_page, this);
    // The finish window gets callbacks rather than rectangles, so it reads the areas when it needs
    // them, after any resizing or scrolling of the grid.
    finishWindow->setGridAreas([this] { return neededArea(); }, [this] { return roomArea(); });
    finishWindow->hide();
    auto *startTimes = new DlgStartZtView(m_page.startTimes(), this);
    // The start-time dialog runs modally each time its model asks.
    connect(&m_page.startTimes(), &TDlgStartZt::showRequested, startTimes, [startTimes] { startTimes->exec(); });
    // Columns come first, so the grid is laid out before sync sets the current row.
    applyColumns();
    sync();
}

QWidget *ResultsPageView::buildClassBar()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Klassen-Nr.:"), bar));
    m_classField = smallField("EdEKlNr", 3, 40, bar);
    row->addWidget(m_classField);
    m_className = new QLabel(bar);
    m_className->setObjectName(QStringLiteral("EdEKlName"));
    m_className->setMinimumWidth(180);
    row->addWidget(m_className);
    row->addWidget(new QLabel(QStringLiteral("Wettfahrt:"), bar));
    m_raceField = smallField("EdEWfNr", 2, 32, bar);
    row->addWidget(m_raceField);
    row->addSpacing(20);
    row->addWidget(new QLabel(QStringLiteral("Segel-Nr. suchen:"), bar));
    m_searchField = smallField("EdESNr", 10, 90, bar);
    m_searchField->setToolTip(QStringLiteral("Segel-Nr. eingeben und Enter drücken: der Cursor springt in die Zeile des Bootes."));
    row->addWidget(m_searchField);
    row->addStretch(1);
    m_dnc = new QPushButton(QStringLiteral("DNC"), bar);
    m_dnc->setObjectName(QStringLiteral("BtnDNC"));
    m_dnc->setToolTip(QStringLiteral("wird allen Booten automatisch zugeordnet, die in der gewählten Wettfahrt noch kein Ergebnis haben"));
    m_dna = new QPushButton(QStringLiteral("DNA"), bar);
    m_dna->setObjectName(QStringLiteral("BtnDNA"));
    m_dna->setToolTip(QStringLiteral("wird bei einer längeren Wettfahrt-Serie allen Booten zugeordnet, die noch kein Ergebnis haben"));
    row->addWidget(m_dnc);
    row->addWidget(m_dna);

    // handler is a pointer to a ResultsPage member taking the field's text; focus leaving without
    // typing is skipped, and the modified flag is cleared before the call, so a second
    // editingFinished does not repeat it.
    const auto leftAfterChange = [this](QLineEdit *field, auto handler) {
        connect(field, &QLineEdit::editingFinished, this, [this, field, handler] {
            if (m_syncing || !field->isModified())
                return;
            field->setModified(false);
            (m_page.*handler)(field->text());
            placeFocus();
        });
    };
    leftAfterChange(m_classField, &ResultsPage::classFieldLeft);
    // A number kept over a class change is loaded by Enter or Tab only (see eventFilter): a
    // click elsewhere leaves it unloaded and the focus where the person clicked.
    leftAfterChange(m_raceField, &ResultsPage::raceFieldConfirmed);
    // Only Enter searches; leaving the field another way does nothing.
    connect(m_searchField, &QLineEdit::returnPressed, this, [this] {
        m_searchField->setModified(false);
        m_page.searchLeft(m_searchField->text());
        placeFocus();
    });
    connect(m_dnc, &QPushButton::clicked, this, [this] { m_page.dncClicked(); });
    connect(m_dna, &QPushButton::clicked, this, [this] { m_page.dnaClicked(); });
    m_classField->installEventFilter(this);
    m_raceField->installEventFilter(this);
    return bar;
}

QWidget *ResultsPageView::buildGrid()
{
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("tvGrid"));
    m_grid->setModel(&m_page.grid());
    showCurrentCellFrame(*m_grid);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing in a cell starts its editor; a click on the current cell edits it, and any other
    // click only selects.
    m_grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->installEventFilter(this);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { m_page.headerClicked(static_cast<ResultColumn>(section)); });
    // A row change goes through the page; if the page refuses it, placeFocus runs once control
    // returns to the event loop, after the view has finished its own change, and moves the focus
    // where the page wants it.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (m_syncing || !current.isValid())
            return;
        if (!m_page.currentRowChosen(current.row()))
            QTimer::singleShot(0, this, &ResultsPageView::placeFocus);
    });
    // Enter in a cell editor posts the line and moves on; the grid has closed the editor by
    // now, as it hears the delegate first.
    connect(m_grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                // Only SubmitModelCache, which Enter in the editor gives, posts the line; other
                // hints such as Escape's revert leave it.
                if (hint == QAbstractItemDelegate::SubmitModelCache) {
                    m_page.gridEnter();
                    placeFocus();
                }
            });
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        // Only the code column opens the code list on a double-click.
        if (index.column() == static_cast<int>(ResultColumn::Code))
            chooseCode();
    });
    return m_grid;
}

QWidget *ResultsPageView::buildLinePanel()
{
    auto *panel = new QWidget(this);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Klasse:"), panel));
    m_classOfLine = new QLabel(panel);
    m_classOfLine->setObjectName(QStringLiteral("EdEKl"));
    m_classOfLine->setMinimumWidth(30);
    row->addWidget(m_classOfLine);
    m_startCaption = new QLabel(QStringLiteral("Startzeit"), panel);
    row->addWidget(m_startCaption);
    m_startField = smallField("EdEStartZt", 8, 80, panel);
    m_startField->setReadOnly(true);
    m_startField->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_startField);
    m_valueHint = new QLabel(panel);
    m_valueHint->setObjectName(QStringLiteral("EdEWiedGut"));
    row->addWidget(m_valueHint, 1);
    return panel;
}

void ResultsPageView::applyColumns()
{
    ResultsPage &p = m_page;
    p.grid().setBowNumbers(p.bowNumbers());
    // Column visibility is asked of ResultRows::columnShown per column; this runs again on each
    // model reset, as connected in the constructor.
    for (int c = 0; c < ResultColumnCount; ++c)
        m_grid->setColumnHidden(c, !ResultRows::columnShown(p.entry(), static_cast<ResultColumn>(c), p.nationalityShown(), p.yachtColumnShown()));
    m_grid->resizeColumnsToContents();
    // Lines may come after this (finish recording starts empty): columns get room for what
    // they hold.
    const QFontMetrics metrics = m_grid->fontMetrics();
    const std::pair<ResultColumn, const char *> widest[] = {
        {ResultColumn::Nat, "WWW"},           {ResultColumn::SailNr, "GER 88888"}, {ResultColumn::Yacht, "Wappen von Eutin"},
        {ResultColumn::StartTime, "00:00:00"}, {ResultColumn::FinishTime, "00:00:00"}, {ResultColumn::SailedTime, "00:00:00"}};
    for (const auto &[column, text] : widest) {
        const int c = static_cast<int>(column);
        // Each listed column gets the wider of its content width and its sample text plus 16
        // pixels: a sample of 50 pixels against content of 40 gives 66.
        m_grid->setColumnWidth(c, std::max(metrics.horizontalAdvance(QLatin1String(text)) + 16, m_grid->columnWidth(c)));
    }
    // Helm takes whatever width the other columns leave.
    m_grid->horizontalHeader()->setSectionResizeMode(static_cast<int>(ResultColumn::Helm), QHeaderView::Stretch);
}

namespace {

/// Columns a recorded boat's line is completed in.
constexpr ResultColumn NeededColumns[] = {ResultColumn::Rank,       ResultColumn::StartTime, ResultColumn::FinishTime,
                                          ResultColumn::SailedTime, ResultColumn::Code,      ResultColumn::Value,
                                          ResultColumn::ZfpCount};

} // namespace

QRect ResultsPageView::neededArea() const
{
    // -1 marks that no visible needed column was found yet.
    int left = -1, right = -1;
    for (ResultColumn column : NeededColumns) {
        const int c = static_cast<int>(column);
        if (m_grid->isColumnHidden(c))
            continue;
        const int x = m_grid->columnViewportPosition(c);
        if (left < 0 || x < left)
            left = x;
        right = std::max(right, x + m_grid->columnWidth(c));
    }
    // With every needed column hidden the area is empty, and roomArea then reaches to the
    // viewport's right edge.
    if (left < 0)
        return {};
    const QWidget *viewport = m_grid->viewport();
    // Viewport positions are given in global coordinates for the finish window.
    return {viewport->mapToGlobal(QPoint(left, 0)), viewport->mapToGlobal(QPoint(right, viewport->height()))};
}

QRect ResultsPageView::roomArea() const
{
    const QRect needed = neededArea();
    const QWidget *viewport = m_grid->viewport();
    // The boat's sail number stays in sight; name and yacht may be covered.
    const int sail = static_cast<int>(ResultColumn::SailNr);
    // left is the right edge of the sail-number column; max with 0 keeps it inside the viewport
    // when that column is scrolled off to the left.
    const int left = m_grid->columnViewportPosition(sail) + m_grid->columnWidth(sail);
    const QPoint topLeft = viewport->mapToGlobal(QPoint(std::max(0, left), 0));
    // The room ends one pixel left of the needed area, so the two never overlap.
    const int right = needed.isEmpty() ? viewport->mapToGlobal(QPoint(viewport->width(), 0)).x() : needed.left() - 1;
    return {topLeft, QPoint(right, viewport->mapToGlobal(QPoint(0, viewport->height())).y())};
}

void ResultsPageView::sync()
{
    m_syncing = true;
    const auto text = [this](const char *name) { return m_page.control(QLatin1String(name)).text; };
    // The class field is not overwritten while the person types in it and the page's focus is on
    // it.
    if (!m_classField->hasFocus() || m_page.focus() != QLatin1String("EdEKlNr"))
        m_classField->setText(text("EdEKlNr"));
    m_className->setText(text("EdEKlName"));
    m_raceField->setText(text("EdEWfNr"));
    m_raceField->setEnabled(m_page.control(QStringLiteral("EdEWfNr")).enabled);
    m_searchField->setText(text("EdESNr"));
    m_searchField->setEnabled(m_page.control(QStringLiteral("EdESNr")).enabled);
    m_grid->setEnabled(m_page.control(QStringLiteral("tvGrid")).enabled);
    m_dnc->setEnabled(m_page.control(QStringLiteral("BtnDNC")).enabled);
    m_dna->setEnabled(m_page.control(QStringLiteral("BtnDNA")).enabled);
    const ControlState &start = m_page.control(QStringLiteral("EdEStartZt"));
    m_classOfLine->setText(text("EdEKl"));
    m_startCaption->setText(start.caption);
    m_startCaption->setVisible(start.visible);
    m_startField->setText(start.text);
    m_startField->setVisible(start.visible);
    const ControlState &value = m_page.control(QStringLiteral("EdEWiedGut"));
    // The '&' marker is removed from the caption, and the hint shows only while enabled: caption
    // "&Wert" and text "3" give "Wert: 3".
    m_valueHint->setText(value.enabled ? QString(value.caption).remove(u'&') + QStringLiteral(": ") + value.text : QString());
    const int row = m_page.entry().currentRow();
    // The row is set only when it differs, keeping the current column, or the page's focus column
    // when there is no valid current cell; m_syncing makes the row-change handler ignore it.
    if (row >= 0 && m_grid->currentIndex().row() != row)
        m_grid->setCurrentIndex(m_page.grid().index(row, m_grid->currentIndex().isValid() ? m_grid->currentIndex().column()
                                                                                       : static_cast<int>(m_page.focusColumn())));
    m_syncing = false;
}

void ResultsPageView::placeFocus()
{
    // sync runs first, so enabled states are current before the focus moves.
    sync();
    const QString &focus = m_page.focus();
    if (focus == QLatin1String("tvGrid")) {
        const int row = m_page.entry().currentRow();
        if (row >= 0) {
            // The row move is wrapped in m_syncing, so it is not reported to the page as a row
            // chosen.
            m_syncing = true;
            m_grid->setCurrentIndex(m_page.grid().index(row, static_cast<int>(m_page.focusColumn())));
            m_syncing = false;
            m_grid->scrollTo(m_grid->currentIndex());
        }
        m_grid->setFocus();
    } else if (auto *w = findChild<QWidget *>(focus)) {
        w->setFocus();
        // The text is selected, so typing replaces it.
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            edit->selectAll();
    }
}

void ResultsPageView::chooseCode()
{
    bool ok = false;
    const QString chosen = QInputDialog::getItem(this, QStringLiteral("DNF.."), QStringLiteral("Ergebnis-Code wählen"),
                                                 m_page.codePickList(), 0, false, &ok);
    // Cancelling leaves the code as it was; the focus is placed again either way, since the dialog
    // took it.
    if (ok)
        m_page.codeChosen(chosen);
    placeFocus();
}

bool ResultsPageView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // A Return the open cell editor passed on is the editor's: its close posts the line.
    if (watched == m_grid && enter && QApplication::focusWidget() == m_grid) {
        m_page.gridEnter();
        placeFocus();
        return true;
    }
    if (watched == m_classField && enter) {
        // Enter acts as Tab: the field is left, its handler runs, the focus follows the page.
        if (m_classField->isModified()) {
            m_classField->setModified(false);
            m_page.classFieldLeft(m_classField->text());
        }
        placeFocus();
        return true;
    }
    const bool tab = key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier;
    // Tab with modifiers passes through, and a plain Tab on an unchanged, loaded race moves the
    // focus in the usual way.
    if (watched == m_raceField && (enter || (tab && (m_raceField->isModified() || !m_page.entry().loaded())))) {
        // Enter loads the race shown (or goes on to the lines of the one loaded); so does Tab
        // while the race shown is not loaded yet.
        m_raceField->setModified(false);
        m_page.raceFieldConfirmed(m_raceField->text());
        placeFocus();
        return true;
    }
    const bool clearKey = key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace;
    // Only an unmodified key on the grid itself, not in an editor, with a valid current cell
    // clears; the column index is taken as the ResultColumn.
    if (watched == m_grid && clearKey && key->modifiers() == Qt::NoModifier && QApplication::focusWidget() == m_grid
        && m_grid->currentIndex().isValid()) {
        // The cursor stays in the cell that was cleared.
        m_page.clearCell(static_cast<ResultColumn>(m_grid->currentIndex().column()));
        // Only sync, not placeFocus, so the current cell and focus stay where they are.
        sync();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kelvane
