/*
 * Builds the scoring tab's widgets and keeps them in step with a ScoringPage. User actions go to
 * the page or to its run, and the page's changed signal calls sync, which rewrites the widgets
 * from that state. While sync runs, m_syncing is set so that signals emitted by the widget setters
 * are not sent back to the page as user actions. The class number field works through the event
 * filter: typing only marks it as edited, and the number goes to the page when the field loses
 * focus or Enter is pressed. The result grid is a fixed-pitch table whose column widths sync
 * computes from the cell texts.
 */
#include "ui/ScoringPageView.h"

#include "common/Numbers.h"
#include "data/TDataModule2.h"
#include "scoringrun/ScoringPage.h"
#include "ui/FrozenColumnsTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace kelvane {

namespace {

// Parallel to DetailNames and to the captions in the constructor: index i of each array refers to
// the same checkbox, and sync tests bit DetailBits[i] of the page's enabled and ticked masks for
// box i.
const int DetailBits[4] = {DetailClub, DetailBoat, DetailSailedTime, DetailCorrectedTime};
const char *const DetailNames[4] = {"ChBoxWeClub", "ChBoxWeBoot", "ChBoxWeGesZt", "ChBoxWeBerZt"};

/// The grid's header rows are rows of the model, so they are drawn as headers here.
class ResultGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Runs the base setup first so the text and palette are in place, then changes only the font
    // weight and background for rows above ResultGrid::HeaderRows; rows below keep the default
    // style.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.row() < ResultGrid::HeaderRows) {
            option->font.setBold(true);
            option->backgroundBrush = option->palette.button();
        }
    }
};

} // namespace

ScoringPageView::ScoringPageView(ScoringPage &page, QWidget *parent) : QWidget(parent), m_page(page)
{
    // The widgets are built top to bottom: the class row, the stale note, the race and fix
    // checkbox rows, the controls, and then the grid, which takes the remaining height with
    // stretch 1.
    auto *layout = new QVBoxLayout(this);

    auto *classRow = new QHBoxLayout;
    classRow->addWidget(new QLabel(QStringLiteral("Klassen-Nr.:"), this));
    m_classField = new QLineEdit(this);
    m_classField->setObjectName(QStringLiteral("EdWeKlNr"));
    // The combo list entries start with a two-character right-justified number, which is what the
    // list handler copies into this field.
    m_classField->setMaxLength(3);
    m_classField->setFixedWidth(40);
    m_classField->installEventFilter(this);
    classRow->addWidget(m_classField);
    m_classList = new QComboBox(this);
    m_classList->setObjectName(QStringLiteral("lbxWeKlNr"));
    m_classList->setMinimumWidth(200);
    classRow->addWidget(m_classList);
    m_className = new QLabel(this);
    m_className->setObjectName(QStringLiteral("KlName"));
    classRow->addWidget(m_className);
    m_classNote = new QPlainTextEdit(this);
    m_classNote->setObjectName(QStringLiteral("MemoKlHinweis"));
    m_classNote->setToolTip(QStringLiteral("Hinweis zur Klasse (wird unter der Ergebnisliste gedruckt)"));
    // Tab moves focus on instead of inserting a tab, so the note can be left by keyboard, and that
    // focus-out reaches classNoteLeft through the event filter.
    m_classNote->setTabChangesFocus(true);
    // Two text lines tall plus a margin: with a line spacing of 15 pixels, for example, this is
    // 15*2+12 = 42 pixels.
    m_classNote->setFixedHeight(m_classNote->fontMetrics().lineSpacing() * 2 + 12);
    m_classNote->installEventFilter(this);
    classRow->addWidget(m_classNote, 1);
    layout->addLayout(classRow);
    m_stale = new QLabel(this);
    m_stale->setObjectName(QStringLiteral("LblGeaendert"));
    m_stale->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
    m_stale->setVisible(false);
    layout->addWidget(m_stale);

    auto *boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("Wettfahrten:"), this), 0, 0);
    m_fixRow = new QLabel(QStringLiteral("Wettfahrten, deren Ergebnisse fixiert werden sollen"), this);
    // Races are numbered from 1 to MaxRaces. Box w goes in grid column w and array slot w-1, in
    // row 0 for the race and row 1 for fixing it, which leaves column 0 for the row captions.
    for (int w = 1; w <= MaxRaces; ++w) {
        auto *race = new QCheckBox(QString::number(w), this);
        race->setObjectName(QStringLiteral("ChBWeWf%1").arg(w));
        boxes->addWidget(race, 0, w);
        m_races[static_cast<size_t>(w - 1)] = race;
        // w is captured by value, so each box reports its own race number.
        connect(race, &QCheckBox::clicked, this, [this, w](bool on) {
            if (!m_syncing)
                m_page.raceBoxClicked(w, on);
        });
        auto *fix = new QCheckBox(QString::number(w), this);
        fix->setObjectName(QStringLiteral("ChBWeWf%1F").arg(w));
        boxes->addWidget(fix, 1, w);
        m_fixes[static_cast<size_t>(w - 1)] = fix;
        connect(fix, &QCheckBox::clicked, this, [this, w](bool on) {
            if (!m_syncing)
                m_page.fixBoxClicked(w, on);
        });
    }
    boxes->addWidget(m_fixRow, 1, 0);
    // The column after the last race takes the spare width, which keeps the checkboxes packed to
    // the left.
    boxes->setColumnStretch(MaxRaces + 1, 1);
    layout->addLayout(boxes);

    auto *controls = new QHBoxLayout;
    controls->addWidget(new QLabel(QStringLiteral("Streicher:"), this));
    m_discards = new QSpinBox(this);
    m_discards->setObjectName(QStringLiteral("SpinEdWeStreich"));
    // Allows zero to six discards; sync shows 0 when no class is loaded.
    m_discards->setRange(0, 6);
    // valueChanged also fires on sync's setValue, so the guard keeps sync's own value from being
    // written back to the run.
    connect(m_discards, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_syncing)
            m_page.run().setDiscards(v);
    });
    controls->addWidget(m_discards);
    m_takeOverBox = new QGroupBox(QStringLiteral("Wie Sekundärklasse werten? "), this);
    auto *takeOverLayout = new QVBoxLayout(m_takeOverBox);
    m_takeOver = new QRadioButton(QStringLiteral("Wertung von Primärklasse übernehmen  (empfohlen)"), m_takeOverBox);
    m_ownScoring = new QRadioButton(QStringLiteral("Sekundärklasse eigenständig werten"), m_takeOverBox);
    takeOverLayout->addWidget(m_takeOver);
    takeOverLayout->addWidget(m_ownScoring);
    // Only the first radio button is connected. Both buttons are auto-exclusive children of the
    // same group box, so its toggled signal reports either choice.
    connect(m_takeOver, &QRadioButton::toggled, this, [this](bool on) {
        if (!m_syncing)
            m_page.run().setTakeOverChosen(on);
    });
    controls->addWidget(m_takeOverBox);
    m_start = new QPushButton(QStringLiteral("&Start"), this);
    m_start->setObjectName(QStringLiteral("WeStart"));
    connect(m_start, &QPushButton::clicked, this, [this] { m_page.start(); });
    controls->addWidget(m_start);
    m_cancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("WeAbbrechen"));
    // After cancelling, focus returns to the class number field so a new class can be typed at
    // once.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_page.cancel();
        m_classField->setFocus();
    });
    controls->addWidget(m_cancel);

    auto *detailBox = new QGroupBox(QStringLiteral("Datails anzeigen"), this);
    auto *detailLayout = new QHBoxLayout(detailBox);
    const QString captions[4] = {QStringLiteral("Club"), QStringLiteral("Boot/Yardstick"),
                                 QStringLiteral("Gesegelte Zeit"), QStringLiteral("Berechnete Zeit")};
    for (int i = 0; i < 4; ++i) {
        auto *box = new QCheckBox(captions[i], detailBox);
        box->setObjectName(QString::fromLatin1(DetailNames[i]));
        detailLayout->addWidget(box);
        m_details[static_cast<size_t>(i)] = box;
        const int bit = DetailBits[i];
        // These boxes use clicked, which sync's setChecked does not emit, so no m_syncing check is
        // needed here.
        connect(box, &QCheckBox::clicked, this, [this, bit](bool on) { m_page.setDetail(bit, on); });
    }
    controls->addWidget(detailBox);
    controls->addStretch(1);
    layout->addLayout(controls);

    m_table = new FrozenColumnsTable(this);
    m_table->setObjectName(QStringLiteral("StrGridE"));
    // The view shows the page's grid model directly; cells cannot be edited, and whole rows are
    // selected.
    m_table->setModel(&m_page.grid());
    m_table->setToolTip(ResultGridModel::hint());
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The delegate is parented to the table, so it is deleted with it.
    m_table->setItemDelegate(new ResultGridDelegate(m_table));
    layout->addWidget(m_table, 1);

    connect(m_classNote, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_syncing)
            m_page.classNoteEdited(m_classNote->toPlainText());
    });
    // textEdited fires only for typing, not for sync's setText, so m_classEdited marks a typed
    // number that has not been handed to the page yet; classFieldEdited tells the page that typing
    // has started.
    connect(m_classField, &QLineEdit::textEdited, this, [this] {
        m_classEdited = true;
        m_page.classFieldEdited();
    });
    // activated fires only on a user's choice. The first two characters of an entry are its
    // right-justified number, so " 7 Name" gives " 7". That text is put in the field and handed to
    // the page at once, and the flag is cleared so a later focus-out does not hand it over again.
    connect(m_classList, &QComboBox::activated, this, [this](int index) {
        const QString line = m_classList->itemText(index);
        m_classField->setText(line.left(2));
        m_classEdited = false;
        m_page.classFieldLeft(line.left(2));
    });
    connect(&m_page, &ScoringPage::changed, this, &ScoringPageView::sync);
    // The first sync fills the widgets before the page has ever changed.
    sync();
}

// Passes every event on to the base filter, except Enter in an edited class field, which is
// consumed so that the line edit does not handle it as well.
bool ScoringPageView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_classNote && event->type() == QEvent::FocusOut)
        m_page.classNoteLeft();
    // The combo list is rebuilt each time the field gains focus, so classes that now exist in the
    // cache appear in it.
    if (watched == m_classField && event->type() == QEvent::FocusIn)
        fillClassList();
    // Focus-out and Enter hand the typed text over only if it was edited; clearing the flag first
    // keeps the two from handing it over twice.
    if (watched == m_classField && event->type() == QEvent::FocusOut && m_classEdited) {
        m_classEdited = false;
        m_page.classFieldLeft(m_classField->text());
    }
    if (watched == m_classField && event->type() == QEvent::KeyPress && m_classEdited) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_classEdited = false;
            m_page.classFieldLeft(m_classField->text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ScoringPageView::fillClassList()
{
    // Lists each class number from 1 to MaxClasses that exists in the cache, as a two-wide
    // right-justified number, a space and the name: class 3 named A becomes " 3 A".
    m_classList->clear();
    for (int k = 1; k <= MaxClasses; ++k) {
        // The class list reads the class cache the record rules keep up to date.
        const ClassCache &cache = m_page.run().classCache();
        if (cache.exists(k))
            m_classList->addItem(QString::number(k).rightJustified(2, u' ') + u' ' + cache[k].name);
    }
    // Clearing the list also cleared its selection, so the loaded class is selected again.
    showLoadedClass();
}

void ScoringPageView::showLoadedClass()
{
    // The class list shows the loaded class however it was chosen, by number or from the list.
    const ScoringRun &run = m_page.run();
    // Stays -1 when no class is loaded or the loaded class is not listed, and setCurrentIndex(-1)
    // leaves the combo with no current item.
    int row = -1;
    if (run.hasClass()) {
        // Uses the same two-character right-justified form that fillClassList writes: class 12
        // gives "12" and class 4 gives " 4".
        const QString number = QString::number(run.classNumber()).rightJustified(2, u' ');
        for (int i = 0; i < m_classList->count() && row < 0; ++i)
            if (m_classList->itemText(i).left(2) == number)
                row = i;
    }
    m_classList->setCurrentIndex(row);
}

void ScoringPageView::sync()
{
    // The setters below may emit change signals, and the flag stops the connected lambdas from
    // forwarding them to the page.
    m_syncing = true;
    ScoringRun &run = m_page.run();
    const bool loaded = run.hasClass();
    // With no class loaded, a number the user is still typing is kept; the field is cleared only
    // when there is no such number.
    if (loaded)
        m_classField->setText(run.classFieldText());
    else if (!m_classEdited)
        m_classField->clear();
    m_className->setText(run.className());
    m_stale->setText(m_page.staleNote());
    m_stale->setVisible(!m_stale->text().isEmpty());
    // The list is filled the first time it is needed after a class loads. After that it is only
    // reselected, because gaining focus refills it.
    if (loaded && m_classList->count() == 0)
        fillClassList();
    else
        showLoadedClass();
    m_classNote->setEnabled(loaded);
    // The note is rewritten only when it differs, because setPlainText resets the cursor and would
    // disturb typing; after a rewrite, the cursor is put at the end.
    if (m_classNote->toPlainText() != m_page.classNote()) {
        m_classNote->setPlainText(m_page.classNote());
        m_classNote->moveCursor(QTextCursor::End);
    }
    // Fix boxes and their caption show only when a class is loaded and the run asks for them, and
    // a hidden box is left unticked.
    const bool fix = loaded && run.fixBoxesVisible();
    for (int w = 1; w <= MaxRaces; ++w) {
        QCheckBox *race = m_races[static_cast<size_t>(w - 1)];
        race->setEnabled(run.raceBoxEnabled(w));
        race->setChecked(loaded && run.raceChecked(w));
        QCheckBox *f = m_fixes[static_cast<size_t>(w - 1)];
        f->setVisible(fix);
        f->setEnabled(run.raceBoxEnabled(w));
        f->setChecked(fix && run.fixChecked(w));
    }
    m_fixRow->setVisible(fix);
    m_discards->setEnabled(run.discardsEnabled());
    // This also emits valueChanged, and m_syncing keeps it from reaching setDiscards.
    m_discards->setValue(loaded ? run.discards() : 0);
    m_takeOverBox->setVisible(run.takeOverChoiceVisible());
    m_takeOver->setChecked(run.takeOverChosen());
    m_ownScoring->setChecked(!run.takeOverChosen());
    m_start->setEnabled(loaded);
    m_cancel->setEnabled(run.cancelEnabled());
    const int enabled = m_page.enabledDetails();
    const int ticked = m_page.details();
    // The second detail box takes its caption from the page.
    m_details[1]->setText(m_page.boatDetailCaption());
    for (int i = 0; i < 4; ++i) {
        m_details[static_cast<size_t>(i)]->setEnabled(enabled & DetailBits[i]);
        m_details[static_cast<size_t>(i)]->setChecked(ticked & DetailBits[i]);
    }
    const ResultGrid &grid = m_page.grid().grid();
    // The cells are texts in a fixed-pitch font: a column is as wide as its longest text (in the
    // bold of the header rows, to be safe), never below the grid's own width. Asking the view
    // to size columns by their contents measured every cell and took longer than the run.
    QFont bold = m_table->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // The focus frame margin plus one on each side, plus 2: a margin of 2 gives 2*(2+1)+2 = 8
    // pixels.
    const int padding = 2 * (m_table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_table) + 1) + 2;
    for (int c = 0; c < grid.columnCount(); ++c) {
        qsizetype longest = 0;
        for (int r = 0; r < grid.rowCount(); ++r)
            longest = std::max(longest, grid.cell(r, c).size());
        // Measures a run of zeros as long as the longest text; in a fixed-pitch font, a
        // 6-character text measures as six zeros, plus the padding.
        const int width = metrics.horizontalAdvance(QString(longest, QLatin1Char('0'))) + padding;
        // The grid's own column width is the lower limit.
        m_table->setColumnWidth(c, std::max(width, grid.column(c).width));
    }
    m_table->setFrozenColumns(grid.fixedColumns());
    // Only the header rows are frozen, and only when the grid has rows, so an empty grid freezes
    // nothing.
    m_table->setFrozenRows(grid.rowCount() > 0 ? ResultGrid::HeaderRows : 0);
    m_syncing = false;
}

} // namespace kelvane
