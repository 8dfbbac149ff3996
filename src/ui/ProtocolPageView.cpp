/*
 * Builds the race protocol tab: a class bar, a table of protocols with frozen leading columns, a
 * record navigator, and a panel of fields laid out from the places and entries tables. Every
 * control is filed in m_controls under its object name, which is also the model's key. sync()
 * walks that map and copies each ControlState into its widget, while edits go back through
 * setText, setIndex and exitControl under the same name. Focus gains are reported to the model,
 * which can answer with focusChanged so that syncFocus moves the cursor. m_syncing is raised
 * during sync() so the change signals it causes are not sent back.
 */
#include "ui/ProtocolPageView.h"

#include "entry/ProtocolPage.h"
#include "ui/FrozenColumnsTable.h"
#include "ui/PageBinding.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvane {

namespace {

// Used both as the field's object name and as its key in the model.
const QString ClassField = QStringLiteral("EdWfKlNr");
const QString FactorField = QStringLiteral("EdWfStromFaktor");

/// Where each control of the panel stands: row and column pair (label, field). The three wind
/// fields share one place, as do the two course lengths: the options show one of each.
struct Place {
    const char *control;
    int row;
    int column;
};
// column counts label and field pairs, so column 1 means grid columns 2 and 3.
const Place places[] = {
    {"EdWfNr", 0, 0},      {"ComboWfArt", 0, 1},  {"EdStartDatum", 0, 2}, {"EdWfStart", 1, 0},   {"EdWfZiel1", 1, 1},
    {"EdWfEnde", 1, 2},    {"EdWfWind", 2, 0},    {"EdWfWnd", 2, 0},      {"EdWfWindKn", 2, 0},  {"EdWfWdRicht", 2, 1},
    {"EdWfBahn", 3, 0},    {"EdWfBhn", 3, 0},     {"EdWfStrom", 3, 1},    {"EdWfGemeld", 4, 0},  {"EdWfGestart", 4, 1},
    {"MemoWfBemerk", 5, 0},
};

/// Width in characters and entry pattern of the panel's edit fields.
struct Entry {
    const char *control;
    int maxLength;
    const char *mask;
};
// An empty mask means a plain field cut at maxLength. In a mask, the part after ';' sets the blank
// character, here a space.
const Entry entries[] = {
    {"EdWfNr", 2, ""},      {"EdStartDatum", 8, "00.00.00; "}, {"EdWfStart", 5, "00:00; "}, {"EdWfZiel1", 5, "00:00; "},
    {"EdWfEnde", 5, "00:00; "}, {"EdWfWind", 5, ""},        {"EdWfWnd", 5, ""},         {"EdWfWindKn", 5, ""},
    {"EdWfWdRicht", 5, ""}, {"EdWfBahn", 6, ""},           {"EdWfBhn", 6, ""},         {"EdWfStrom", 5, ""},
    {"EdWfGemeld", 3, ""},  {"EdWfGestart", 3, ""},
};

/// A masked field shows its pattern when empty; what it shows and what the model holds are the
/// same value when their digits and letters agree.
bool showsValue(const QLineEdit *edit, const QString &text)
{
    // Removes the spaces and then drops a text made only of separators. An empty time field
    // displays " : ", which becomes ":" and then an empty string, so it equals empty model text,
    // while "12:30" stays "12:30".
    auto core = [](QString t) {
        t.remove(u' ');
        for (QChar c : t)
            if (c != u':' && c != u'.')
                return t;
        return QString();
    };
    // displayText() includes the mask's separators and blanks, unlike text().
    return core(edit->displayText()) == core(text);
}

} // namespace

ProtocolPageView::ProtocolPageView(ProtocolPage &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("ProtocolPage"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildClassBar());
    layout->addWidget(buildGrid(), 1);
    layout->addLayout(buildNavigator());
    layout->addWidget(buildPanel());

    // The reporter is installed only on controls already filed in m_controls, so it has to come
    // after all the build functions.
    auto *focus = new FocusReporter([this](const QString &name) { m_model.focusControl(name); }, this);
    for (QWidget *w : std::as_const(m_controls))
        w->installEventFilter(focus);
    // Also runs after building, as install only reaches children that exist now.
    EnterAsTab::install(this);

    connect(&m_model, &ProtocolPage::changed, this, &ProtocolPageView::sync);
    connect(&m_model, &ProtocolPage::focusChanged, this, &ProtocolPageView::syncFocus);
    // A reset of the table model redraws the page as well.
    connect(&m_model.grid(), &QAbstractItemModel::modelReset, this, &ProtocolPageView::sync);
    sync();
}

QWidget *ProtocolPageView::buildClassBar()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    QLineEdit *nr = addLineEdit(ClassField, 3);
    // Six average characters plus 16 pixels for the frame.
    nr->setMaximumWidth(nr->fontMetrics().averageCharWidth() * 6 + 16);
    nr->setToolTip(QStringLiteral("Klassen-Nr. oder \"M\" für mehrere Klassen (Doppelklick: Auswahlliste)"));
    // This view's eventFilter turns a double click here into the class pick list.
    nr->installEventFilter(this);
    auto *label = new QLabel(QStringLiteral("&Klasse"), bar);
    label->setBuddy(nr);
    auto *name = new QLineEdit(bar);
    name->setObjectName(QStringLiteral("EdWfKlName"));
    name->setReadOnly(true);
    // The name field is not focusable, so Tab and Enter skip it, but it is filed in m_controls so
    // that sync() fills it.
    name->setFocusPolicy(Qt::NoFocus);
    m_controls.insert(name->objectName(), name);
    row->addWidget(label);
    row->addWidget(nr);
    row->addWidget(name, 1);
    return bar;
}

QWidget *ProtocolPageView::buildGrid()
{
    m_grid = new FrozenColumnsTable(this);
    m_grid->setObjectName(QStringLiteral("GridWfProtokoll"));
    m_grid->setModel(&m_model.grid());
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // ClickFocus keeps the Tab and Enter walk out of the grid.
    m_grid->setFocusPolicy(Qt::ClickFocus);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setFrozenColumns(2);
    m_grid->setMinimumHeight(120);
    // Only row changes made by the person reach the model. The row set by sync() is ignored
    // through m_syncing, and an invalid index means no row.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (!m_syncing && current.isValid())
            m_model.selectRow(current.row());
    });
    // A row change in the model refreshes the whole page, since the panel shows the current
    // protocol.
    connect(&m_model.grid(), &TableGridModel::currentRowChanged, this, [this](int) { sync(); });
    return m_grid;
}

QLayout *ProtocolPageView::buildNavigator()
{
    auto *navigator = new QHBoxLayout;
    m_navigator = std::make_unique<RecordNavigatorBar>(m_model, this, navigator, QStringLiteral("NavWf_"),
                                                       QStringLiteral("Neues Wettfahrt-Protokoll einfügen"),
                                                       QStringLiteral("Wettfahrt-Protokoll löschen"));
    m_navigator->keepFocusAway();
    navigator->addStretch(1);
    return navigator;
}

QWidget *ProtocolPageView::buildPanel()
{
    auto *panel = new QGroupBox(QStringLiteral("Wettfahrt-Protokoll"), this);
    auto *grid = new QGridLayout(panel);
    // Created in the order the Tab and Enter keys walk them.
    for (const auto &[name, caption] : ProtocolPage::panelControls()) {
        QWidget *w = nullptr;
        if (name == QLatin1String("ComboWfArt")) {
            m_status = new QComboBox(panel);
            m_status->addItems(ProtocolPage::statuses());
            connect(m_status, &QComboBox::activated, this, [this](int index) { m_model.setIndex(QStringLiteral("ComboWfArt"), index); });
            w = m_status;
        } else if (name == QLatin1String("MemoWfBemerk")) {
            m_memo = new QPlainTextEdit(panel);
            m_memo->setMaximumHeight(m_memo->fontMetrics().height() * 3 + 12);
            // With tabChangesFocus, Tab leaves the memo. Enter still gives a new line, since
            // EnterAsTab is not installed on plain text edits.
            m_memo->setTabChangesFocus(true);
            // A plain text edit has no editingFinished signal, so its focus loss is caught in
            // eventFilter to run exitControl.
            m_memo->installEventFilter(this);
            connect(m_memo, &QPlainTextEdit::textChanged, this, [this] {
                if (!m_syncing)
                    m_model.setText(QStringLiteral("MemoWfBemerk"), m_memo->toPlainText());
            });
            w = m_memo;
        } else {
            // The field's width and mask are looked up by name in entries.
            for (const Entry &e : entries)
                if (name == QLatin1String(e.control))
                    w = addLineEdit(name, e.maxLength, QString::fromLatin1(e.mask));
        }
        // Also names the combo box and the memo, which get their names only here.
        w->setObjectName(name);
        m_controls.insert(name, w);
        auto *label = new QLabel(caption, panel);
        label->setBuddy(w);
        m_labels.insert(name, label);
        // For example, EdWfGestart at row 4, column 1 puts its label in grid column 2 and its
        // field in column 3.
        for (const Place &p : places) {
            if (name != QLatin1String(p.control))
                continue;
            const bool memo = w == m_memo;
            // The memo's label is aligned to the top because the memo is three lines tall.
            grid->addWidget(label, p.row, p.column * 2, memo ? Qt::AlignTop : Qt::Alignment());
            // The memo spans five grid columns, from 1 to 5.
            grid->addWidget(w, p.row, p.column * 2 + 1, 1, memo ? 5 : 1);
        }
        if (name == QLatin1String("EdWfStrom")) {
            // The current factor stands beside the current and belongs to the program, not the protocol.
            m_factor = new QDoubleSpinBox(panel);
            m_factor->setObjectName(FactorField);
            // The German locale shows and sends the value with a decimal comma.
            m_factor->setLocale(QLocale(QLocale::German, QLocale::Germany));
            // The factor runs from 0.75 to 1.0 in steps of 0.05.
            m_factor->setRange(0.75, 1.0);
            m_factor->setSingleStep(0.05);
            m_factor->setDecimals(2);
            // With keyboard tracking off, valueChanged waits until typing ends instead of firing
            // on each keystroke.
            m_factor->setKeyboardTracking(false);
            m_factor->setToolTip(QStringLiteral("Strom-Faktor für die Stromwertung (gilt für das ganze Programm)"));
            m_controls.insert(FactorField, m_factor);
            connect(m_factor, &QDoubleSpinBox::valueChanged, this, [this](double v) {
                if (!m_syncing)
                    m_model.setText(FactorField, m_factor->locale().toString(v, 'f', 2));
            });
            auto *factorLabel = new QLabel(QStringLiteral("Strom-&Faktor"), panel);
            factorLabel->setBuddy(m_factor);
            m_labels.insert(FactorField, factorLabel);
            // Pair column 2 of row 3, beside the current field.
            grid->addWidget(factorLabel, 3, 4);
            grid->addWidget(m_factor, 3, 5);
        }
    }
    // Stretching column 6 keeps the label and field pairs packed to the left.
    grid->setColumnStretch(6, 1);
    return panel;
}

QLineEdit *ProtocolPageView::addLineEdit(const QString &name, int maxLength, const QString &mask)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    // A mask fixes the length on its own, so maxLength only limits plain fields; it still sets the
    // width below.
    if (mask.isEmpty())
        edit->setMaxLength(maxLength);
    else
        edit->setInputMask(mask);
    // The width is maxLength + 4 average characters plus 16 pixels, so a time of 5 characters gets
    // room for 9.
    edit->setMaximumWidth(edit->fontMetrics().averageCharWidth() * (maxLength + 4) + 16);
    m_controls.insert(name, edit);
    // A masked field hands on what it shows, blanks and separators included, as its checks
    // read the digit positions.
    connect(edit, &QLineEdit::textEdited, this, [this, name, edit](const QString &text) {
        m_model.setText(name, edit->inputMask().isEmpty() ? text : edit->displayText());
    });
    // editingFinished fires on Enter or focus loss and lets the model check the field.
    connect(edit, &QLineEdit::editingFinished, this, [this, name] { m_model.exitControl(name); });
    return edit;
}

bool ProtocolPageView::eventFilter(QObject *watched, QEvent *event)
{
    // The field is matched by object name, so this works for whichever widget carries that name.
    if (event->type() == QEvent::MouseButtonDblClick && watched->objectName() == ClassField) {
        pickClass();
        return true;
    }
    // The memo's exit runs, but the focus event still passes on.
    if (event->type() == QEvent::FocusOut && watched == m_memo)
        m_model.exitControl(QStringLiteral("MemoWfBemerk"));
    return QWidget::eventFilter(watched, event);
}

void ProtocolPageView::pickClass()
{
    // While the class field is disabled, no list is offered.
    if (!m_model.control(ClassField).enabled)
        return;
    QStringList shown = m_model.classPickList();
    // Tabs become three spaces for display. The choice is mapped back by its position in this
    // list, which keeps the model's order; with duplicate lines, the first match wins.
    shown.replaceInStrings(QStringLiteral("\t"), QStringLiteral("   "));
    bool ok = false;
    const QString choice =
        QInputDialog::getItem(this, QStringLiteral("Klasse wählen"), QStringLiteral("Klasse:"), shown, 0, false, &ok);
    if (ok)
        m_model.pickClass(static_cast<int>(shown.indexOf(choice)));
}

void ProtocolPageView::sync()
{
    m_syncing = true;
    // Walks every filed control, including the class bar and the factor.
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
        const ControlState &c = m_model.control(it.key());
        QWidget *w = it.value();
        w->setEnabled(c.enabled);
        w->setVisible(c.visible);
        // Only controls created with a label have one; for the others value() returns null.
        if (QLabel *label = m_labels.value(it.key()))
            label->setVisible(c.visible);
        if (w == m_status) {
            m_status->setCurrentIndex(c.index);
            // A protocol of an older file may carry another status ("Kurz-Wf"): it is shown as is.
            m_status->setPlaceholderText(c.index < 0 ? c.text : QString());
        } else if (w == m_memo) {
            if (m_memo->toPlainText() != c.text) {
                m_memo->setPlainText(c.text);
                // After the text is replaced, the cursor goes to the end for continued typing.
                m_memo->moveCursor(QTextCursor::End);
            }
        } else if (w == m_factor) {
            m_factor->setValue(QString(c.text).replace(u',', u'.').toDouble());
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            // An equal value is left alone, so the cursor of a field being typed in does not jump.
            if (!showsValue(edit, c.text))
                edit->setText(c.text);
        }
    }
    m_navigator->syncEnabled();
    // The table can only be used once a class is chosen.
    m_grid->setEnabled(m_model.classChosen());
    const int row = m_model.grid().currentRow();
    // The row is set only when it differs. Under m_syncing, the resulting row signal is not sent
    // back to selectRow.
    if (row >= 0 && m_grid->currentIndex().row() != row)
        m_grid->setCurrentIndex(m_model.grid().index(row, 0));
    m_syncing = false;
}

void ProtocolPageView::syncFocus(const QString &name)
{
    QWidget *w = m_controls.value(name);
    // A control that already has the focus keeps it untouched.
    moveFocusTo(w);
    // A date or time is typed over from its first digit, also when a refusal emptied it while
    // the person was still in it.
    if (auto *edit = qobject_cast<QLineEdit *>(w); edit && !edit->inputMask().isEmpty())
        edit->setCursorPosition(0);
}

} // namespace kelvane
