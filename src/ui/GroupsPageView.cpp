/*
 * Holds two views. DlgGrupView is a step-by-step QDialog over TDlgGrup whose numbered steps are
 * pages of a stack, and GroupsPageView is the groups tab, with an editable grid and a column of
 * action buttons over GroupsPage. Both write the person's input straight into their model and
 * rebuild themselves in sync() on changed(), with m_syncing keeping sync()'s own writes from being
 * taken as input. The tab owns the dialog and runs it modally when the dialog model asks for it.
 */
#include "ui/GroupsPageView.h"

#include "entry/GroupsPage.h"
#include "entry/TDlgGrup.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvane {

namespace {

// Turns each carriage return into a line break for the label; a "\r\n" pair therefore becomes two
// breaks.
QString lines(QString text)
{
    return text.replace(u'\r', u'\n');
}

} // namespace

// --- the dialog ------------------------------------------------------------------------------

QWidget *DlgGrupView::choicePage(int page, const QString &first, const QString &second)
{
    // Two radio buttons with ids 0 and 1; id 1, the second caption, stands for true in the model
    // field.
    auto *w = new QWidget(this);
    auto *layout = new QVBoxLayout(w);
    auto *group = new QButtonGroup(w);
    int id = 0;
    for (const QString &caption : {first, second}) {
        auto *button = new QRadioButton(caption, w);
        group->addButton(button, id++);
        layout->addWidget(button);
    }
    layout->addStretch();
    // Kept by step number so that sync() can tick the button matching the model.
    m_choices[page] = group;
    connect(group, &QButtonGroup::idClicked, this, [this, page](int chosen) {
        if (m_syncing)
            return;
        const bool second = chosen == 1;
        // Step 1 sets fixed, step 7 sets newLetters, and every other step built with choicePage
        // (11 and 12) sets manual. These are plain fields, so assigning one emits nothing; sync()
        // redraws by hand.
        switch (page) {
        case 1: m_model.fixed = second; break;
        case 7: m_model.newLetters = second; break;
        default: m_model.manual = second; break;
        }
        sync();
    });
    return w;
}

DlgGrupView::DlgGrupView(TDlgGrup &model, QWidget *parent) : QDialog(parent), m_model(model)
{
    setObjectName(QStringLiteral("DlgGrup"));
    setWindowTitle(TDlgGrup::caption());
    auto *layout = new QVBoxLayout(this);
    m_header = new QLabel(this);
    QFont bold = m_header->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    m_header->setFont(bold);
    layout->addWidget(m_header);
    m_text = new QLabel(this);
    m_text->setWordWrap(true);
    layout->addWidget(m_text);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages, 1);

    // Records each step number's index in the stack. Steps without a control get an empty page, so
    // every step from 1 to 15 has a page.
    auto add = [this](int page, QWidget *w) { m_pageIndex[page] = m_pages->addWidget(w); };
    auto empty = [this] { return new QWidget(this); };
    add(1, choicePage(1, QStringLiteral("Wechselnde Gruppenzuordnung der Boote nach dem Meandersystem."),
                      QStringLiteral("Feste Zuordnung der Boote zu den Gruppen B, G, R und Y.")));
    {
        auto *w = new QWidget(this);
        auto *form = new QFormLayout(w);
        m_groups = new QSpinBox(w);
        m_groups->setObjectName(QStringLiteral("SpinEdGruppen"));
        // Two to four groups; valueChanged during sync() is ignored through m_syncing.
        m_groups->setRange(2, 4);
        form->addRow(QStringLiteral("Anzahl der Gruppen:"), m_groups);
        connect(m_groups, &QSpinBox::valueChanged, this, [this](int n) {
            if (!m_syncing)
                m_model.groups = n;
        });
        add(2, w);
    }
    add(3, empty());
    add(4, empty());
    auto pairingPage = [this](int page) {
        auto *w = new QWidget(this);
        auto *layout = new QVBoxLayout(w);
        auto *group = new QButtonGroup(w);
        for (int p = 1; p <= 3; ++p) {
            // The three captions are kept in one string and cut at '|'. Button id p, from 1 to 3,
            // is the value stored in the model's pairing, for example id 2 for "B mit R".
            auto *button = new QRadioButton(QStringLiteral("B mit G    -    R mit Y|B mit R    -    G mit Y|B mit Y    -    G mit R")
                                                .section(u'|', p - 1, p - 1),
                                            w);
            group->addButton(button, p);
            layout->addWidget(button);
        }
        layout->addStretch();
        // The same builder serves steps 5 and 13, each with its own button group.
        m_pairings[page] = group;
        connect(group, &QButtonGroup::idClicked, this, [this](int p) {
            if (!m_syncing)
                m_model.pairing = p;
        });
        return w;
    };
    add(5, pairingPage(5));
    add(6, empty());
    add(7, choicePage(7, QStringLiteral("Nur neue Gruppenpaare bilden (die Gruppen B, G, R, Y bleiben)"),
                      QStringLiteral("Die Gruppen B, G, R, Y neu einteilen")));
    add(8, empty());
    {
        auto *w = new QWidget(this);
        auto *form = new QFormLayout(w);
        m_goldClass = new QLineEdit(w);
        m_goldClass->setObjectName(QStringLiteral("EdGoldKlasse"));
        m_silverClass = new QLineEdit(w);
        m_silverClass->setObjectName(QStringLiteral("EdSilberKlasse"));
        m_goldBoats = new QSpinBox(w);
        m_goldBoats->setObjectName(QStringLiteral("SpinEdGoldBoote"));
        m_goldBoats->setRange(2, 200);
        // Class numbers are at most two characters.
        for (QLineEdit *e : {m_goldClass, m_silverClass})
            e->setMaxLength(2);
        form->addRow(QStringLiteral("Klasse der Goldgruppe:"), m_goldClass);
        form->addRow(QStringLiteral("Klasse der Silbergruppe:"), m_silverClass);
        form->addRow(QStringLiteral("Anzahl der Boote in der Goldgruppe:"), m_goldBoats);
        // textEdited fires only on typing, not on setText in sync(), so no guard is needed. Empty
        // or non-numeric text gives 0; for example "a" stores 0, and the next sync() shows the
        // field empty.
        connect(m_goldClass, &QLineEdit::textEdited, this, [this](const QString &t) { m_model.goldClass = t.trimmed().toInt(); });
        connect(m_silverClass, &QLineEdit::textEdited, this, [this](const QString &t) { m_model.silverClass = t.trimmed().toInt(); });
        connect(m_goldBoats, &QSpinBox::valueChanged, this, [this](int n) {
            if (!m_syncing)
                m_model.goldBoats = n;
        });
        add(9, w);
    }
    {
        auto *w = new QWidget(this);
        auto *l = new QVBoxLayout(w);
        m_warningOff = new QCheckBox(QStringLiteral("Diese Warnung nicht mehr zeigen."), w);
        l->addWidget(m_warningOff);
        l->addStretch();
        connect(m_warningOff, &QCheckBox::toggled, this, [this](bool on) {
            if (!m_syncing)
                m_model.warningOff = on;
        });
        add(10, w);
    }
    add(11, choicePage(11, QStringLiteral("Automatische Gruppenbildung"), QStringLiteral("Manuelle Gruppenbildung")));
    add(12, choicePage(12, QStringLiteral("Automatische Gruppenbildung"), QStringLiteral("Manuelle Gruppenbildung")));
    add(13, pairingPage(13));
    add(14, empty());
    add(15, empty());

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_back = new QPushButton(QStringLiteral("Zurück"), this);
    m_next = new QPushButton(QStringLiteral("Weiter"), this);
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    // Makes Enter press Weiter.
    m_next->setDefault(true);
    for (QPushButton *b : {m_back, m_next, cancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    setMinimumSize(560, 320);
    connect(m_back, &QPushButton::clicked, this, [this] { m_model.ZurueckClick(); });
    connect(m_next, &QPushButton::clicked, this, [this] { m_model.WeiterClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { m_model.AbbrechenClick(); });
    // Closing the dialog with Escape or the window's close button cancels as well.
    connect(this, &QDialog::rejected, this, [this] { m_model.AbbrechenClick(); });
    connect(&m_model, &TDlgGrup::changed, this, &DlgGrupView::sync);
    // The model ends the dialog; exec() in the tab then returns Accepted.
    connect(&m_model, &TDlgGrup::closeRequested, this, [this] { done(QDialog::Accepted); });
    sync();
}

void DlgGrupView::sync()
{
    m_syncing = true;
    const int page = m_model.page();
    m_header->setText(m_model.header());
    m_text->setText(lines(m_model.text()));
    // An unknown step leaves the stack on its current page.
    if (auto it = m_pageIndex.find(page); it != m_pageIndex.end())
        m_pages->setCurrentIndex(it->second);
    if (auto it = m_choices.find(page); it != m_choices.end()) {
        // Uses the same step-to-field mapping as choicePage.
        const bool second = page == 1 ? m_model.fixed : page == 7 ? m_model.newLetters : m_model.manual;
        if (QAbstractButton *b = it->second->button(second ? 1 : 0))
            b->setChecked(true);
    }
    // A pairing outside 1 to 3 finds no button, and nothing is ticked.
    if (auto it = m_pairings.find(page); it != m_pairings.end())
        if (QAbstractButton *b = it->second->button(m_model.pairing))
            b->setChecked(true);
    // Every control is set on each sync, not only those on the shown page.
    m_groups->setValue(m_model.groups);
    m_goldBoats->setValue(m_model.goldBoats);
    // 0 is shown as an empty field, matching what textEdited stores for empty text.
    m_goldClass->setText(m_model.goldClass ? QString::number(m_model.goldClass) : QString());
    m_silverClass->setText(m_model.silverClass ? QString::number(m_model.silverClass) : QString());
    m_warningOff->setChecked(m_model.warningOff);
    m_back->setEnabled(m_model.backEnabled());
    m_next->setText(m_model.nextCaption());
    m_syncing = false;
}

// --- the tab ---------------------------------------------------------------------------------

GroupsPageView::GroupsPageView(GroupsPage &page, QWidget *parent) : QWidget(parent), m_page(page)
{
    // Grid on the left, with the button column and status text on its right.
    auto *layout = new QHBoxLayout(this);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("tvGridGruppen"));
    // Columns and captions come from GroupsPage; rows are set in sync().
    m_grid->setColumnCount(GroupsPage::ColumnCount);
    QStringList captions;
    for (int c = 0; c < GroupsPage::ColumnCount; ++c)
        captions << GroupsPage::columnCaption(c);
    m_grid->setHorizontalHeaderLabels(captions);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    layout->addWidget(m_grid, 1);

    auto *side = new QVBoxLayout;
    // One button per name, with its object name set to the name and its caption trimmed. m_buttons
    // is used for the connections below and for enabling in sync().
    for (const QString &name : GroupsPage::buttonNames()) {
        auto *button = new QPushButton(GroupsPage::buttonCaption(name).trimmed(), this);
        button->setObjectName(name);
        side->addWidget(button);
        m_buttons[name] = button;
    }
    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    side->addSpacing(12);
    side->addWidget(m_status);
    side->addStretch();
    layout->addLayout(side);

    connect(m_buttons[QStringLiteral("BtnAnfang")], &QPushButton::clicked, this, [this] { m_page.BtnAnfangClick(); });
    connect(m_buttons[QStringLiteral("BtnGrNeu")], &QPushButton::clicked, this, [this] { m_page.BtnGrNeuClick(); });
    connect(m_buttons[QStringLiteral("BtnFinal")], &QPushButton::clicked, this, [this] { m_page.BtnFinalClick(); });
    connect(m_buttons[QStringLiteral("BtnManualDone")], &QPushButton::clicked, this, [this] { m_page.BtnManualDoneClick(); });
    connect(m_buttons[QStringLiteral("BtnRandomizeQuali")], &QPushButton::clicked, this,
            [this] { m_page.BtnRandomizeQualiClick(); });
    connect(m_buttons[QStringLiteral("BtnReset")], &QPushButton::clicked, this, [this] { m_page.BtnResetClick(); });
    // sync()'s setText also emits itemChanged, so those edits are skipped.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (m_syncing)
            return;
        // Row, column and text are copied into the queued call, because sync() may have rewritten
        // the grid by the time it runs.
        const int row = item->row(), column = item->column();
        // The model answers with changed(), which fills the grid again: leave the item alone.
        QMetaObject::invokeMethod(this, [this, row, column, text = item->text()] { m_page.cellEdited(row, column, text); },
                                  Qt::QueuedConnection);
    });

    // Enter moves down the column, after a typed value as on a cell just looked at, so that a
    // column of qualifying ranks is typed in one go.
    connect(m_grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                // An editor committed with Enter closes with SubmitModelCache; Tab and Escape give
                // other hints and do not move down.
                if (hint == QAbstractItemDelegate::SubmitModelCache)
                    moveDown();
            });
    // Catches Enter on a cell that is not being edited.
    m_grid->installEventFilter(this);

    auto *dialog = new DlgGrupView(m_page.dialog(), this);
    connect(&m_page.dialog(), &TDlgGrup::showRequested, dialog, [dialog] { dialog->exec(); });
    connect(&m_page, &GroupsPage::changed, this, &GroupsPageView::sync);
    sync();
}

bool GroupsPageView::eventFilter(QObject *watched, QEvent *event)
{
    // The focus check keeps this to the grid itself; an open editor has the focus and handles its
    // own keys.
    if (watched == m_grid && event->type() == QEvent::KeyPress && QApplication::focusWidget() == m_grid) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only Enter without modifiers is taken; any other key goes on to the grid.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            moveDown();
            // Returning true ends the key here, so the grid does not also act on it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void GroupsPageView::moveDown()
{
    const int row = m_grid->currentRow();
    // The last row stays current; there is no wrap to the top, and the column is kept.
    if (row >= 0 && row + 1 < m_grid->rowCount())
        m_grid->setCurrentCell(row + 1, m_grid->currentColumn());
}

void GroupsPageView::sync()
{
    m_syncing = true;
    // The cursor is saved before refilling, so it can be restored after setRowCount.
    const int current = m_grid->currentRow(), currentColumn = m_grid->currentColumn();
    m_grid->setRowCount(m_page.rowCount());
    for (int r = 0; r < m_page.rowCount(); ++r) {
        for (int c = 0; c < GroupsPage::ColumnCount; ++c) {
            auto *item = m_grid->item(r, c);
            // Items are made once per cell and reused; later syncs only reset their text and
            // flags.
            if (!item) {
                item = new QTableWidgetItem;
                m_grid->setItem(r, c, item);
            }
            item->setText(m_page.cell(r, c));
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // Editability depends only on the column.
            if (m_page.cellEditable(c))
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            // Columns from Quali onward are centred.
            if (c >= GroupsPage::Quali)
                item->setTextAlignment(Qt::AlignCenter);
        }
    }
    // The cursor is restored only if its row still exists after the row count changes.
    if (current >= 0 && current < m_grid->rowCount())
        m_grid->setCurrentCell(current, currentColumn);
    m_grid->resizeColumnsToContents();
    // Each button is enabled by its name, so the model decides per action.
    for (const auto &[name, button] : m_buttons)
        button->setEnabled(m_page.buttonEnabled(name));
    m_status->setText(m_page.status());
    m_syncing = false;
}

} // namespace kelvane
