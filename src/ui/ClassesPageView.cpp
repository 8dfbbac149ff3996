/*
 * Builds the classes tab over a ClassesPage model and binds the two in both directions. Each
 * editable control is created under its object name and stored in m_controls, and its edits reach
 * the model under that name through setText, setChecked or setIndex. sync() reads every control's
 * ControlState back from the model, along with the jury field's visibility, the remark panel and
 * the grid's current row. m_syncing is set while sync() runs, so the signals fired by those
 * updates are not sent back to the model. The model's changed, focusChanged and grid-reset signals
 * drive sync() and syncFocus().
 */
#include "ui/ClassesPageView.h"

#include "entry/ClassesPage.h"
#include "ui/PageBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvane {

ClassesPageView::ClassesPageView(ClassesPage &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("ClassesPage"));
    auto *layout = new QVBoxLayout(this);

    // Regatta header.
    auto *header = new QGroupBox(QStringLiteral("Regatta"), this);
    auto *headerLayout = new QGridLayout(header);
    // Returns the label so that the caller can keep the jury label and show or hide it together
    // with its field.
    auto addHeader = [&](const QString &name, const QString &caption, int maxLength, int row, int column) {
        auto *label = new QLabel(caption, header);
        QLineEdit *edit = addLineEdit(name, maxLength);
        label->setBuddy(edit);
        headerLayout->addWidget(label, row, column);
        headerLayout->addWidget(edit, row, column + 1);
        return label;
    };
    // Each label goes in the given column and its edit in the next one, so the header uses columns
    // 0–1 and 2–3, and the remark button takes column 4.
    addHeader(QStringLiteral("EdRegName"), QStringLiteral("&Veranstaltung"), 40, 0, 0);
    addHeader(QStringLiteral("EdRegDatum"), QStringLiteral("Da&tum"), 18, 0, 2);
    addHeader(QStringLiteral("EdWfLtr"), QStringLiteral("&Wettfahrtleiter"), 30, 1, 0);
    m_juryLabel = addHeader(QStringLiteral("EdSchRichter"), QStringLiteral("Obmann Sc&hiedsgericht"), 30, 1, 2);
    // The lookup succeeds because addLineEdit has just registered EdWfLtr.
    m_controls.value(QStringLiteral("EdWfLtr"))->setToolTip(
        QStringLiteral("Name, bei einem auswärtigen Wettfahrtleiter auch das Club-Kürzel"));
    m_remarkButton = new QPushButton(QStringLiteral("Regatta-Bemer&kung..."), header);
    m_remarkButton->setObjectName(QStringLiteral("BtnRegBemerk"));
    headerLayout->addWidget(m_remarkButton, 0, 4);
    // Of the two edit columns, the first grows twice as fast as the second.
    headerLayout->setColumnStretch(1, 2);
    headerLayout->setColumnStretch(3, 1);
    connect(m_remarkButton, &QPushButton::clicked, this, [this] { m_model.ActKlBemerk(); });
    layout->addWidget(header);

    // Remark panel, shown by the remark command.
    m_remarkPanel = new QGroupBox(QStringLiteral("Regatta-Bemerkung (wird im Protokoll gedruckt)"), this);
    auto *remarkLayout = new QHBoxLayout(m_remarkPanel);
    m_memo = new QPlainTextEdit(m_remarkPanel);
    m_memo->setObjectName(QStringLiteral("MemoRgBemerk"));
    m_memo->setMaximumHeight(80);
    // The memo is registered by hand because it is not a QLineEdit; sync() handles it in its last
    // branch.
    m_controls.insert(m_memo->objectName(), m_memo);
    remarkLayout->addWidget(m_memo, 1);
    auto *ok = new QPushButton(QStringLiteral("OK"), m_remarkPanel);
    ok->setObjectName(QStringLiteral("BtnRemarkOk"));
    remarkLayout->addWidget(ok, 0, Qt::AlignTop);
    // textChanged also fires when sync() calls setPlainText, which is why m_syncing is checked
    // here.
    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_syncing)
            m_model.setText(QStringLiteral("MemoRgBemerk"), m_memo->toPlainText());
    });
    connect(ok, &QPushButton::clicked, this, [this] { m_model.BtnRemarkOkClick(); });
    layout->addWidget(m_remarkPanel);

    // Class grid with its navigator.
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("GridKlassen"));
    m_grid->setModel(&m_model.grid());
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Each row is one line of text plus 6 pixels high.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setMinimumHeight(140);
    layout->addWidget(m_grid, 1);
    // Only a row the user picks is passed to the model; the setCurrentIndex call inside sync() is
    // filtered out by m_syncing.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (!m_syncing && current.isValid())
            m_model.selectRow(current.row());
    });
    // When the model moves its current row, the whole view is resynchronised, which also moves the
    // grid's selection.
    connect(&m_model.grid(), &TableGridModel::currentRowChanged, this, [this](int) { sync(); });

    auto *navigator = new QHBoxLayout;
    m_navigator = std::make_unique<RecordNavigatorBar>(m_model, this, navigator, QStringLiteral("NavKlassen_"),
                                                       QStringLiteral("Neue Klasse einfügen"), QStringLiteral("Klasse löschen"));
    navigator->addStretch(1);
    layout->addLayout(navigator);

    // Class edit panel.
    auto *panel = new QGroupBox(QStringLiteral("Klasse"), this);
    auto *grid = new QGridLayout(panel);
    auto place = [&](const QString &caption, QWidget *w, int row, int column) {
        auto *label = new QLabel(caption, panel);
        label->setBuddy(w);
        grid->addWidget(label, row, column);
        grid->addWidget(w, row, column + 1);
    };
    QLineEdit *nr = addLineEdit(QStringLiteral("EdKlNr"), 2);
    nr->setMaximumWidth(50);
    place(QStringLiteral("Klassen-&Nr"), nr, 0, 0);
    place(QStringLiteral("K&lassenname"), addLineEdit(QStringLiteral("EdKlName"), 25), 0, 2);
    place(QStringLiteral("Wertun&gsart"), addCombo(QStringLiteral("Combo_WArt"), ClassesPage::scoringTypes()), 1, 0);
    place(QStringLiteral("&Ergebnisart"), addCombo(QStringLiteral("Combo_EArt"), ClassesPage::resultTypes()), 1, 2);
    place(QStringLiteral("P&unktsystem"), addCombo(QStringLiteral("ComboPSyst"), ClassesPage::pointSystems()), 2, 0);
    place(QStringLiteral("Primär/Sekundär"), addCombo(QStringLiteral("ComboPriSek"), ClassesPage::classKinds()), 2, 2);
    // The crew size is stored in the model as text within the spin box range of 1 to 6; sync()
    // shows empty text as 1.
    auto *crew = new QSpinBox(panel);
    crew->setObjectName(QStringLiteral("ComboMsch"));
    crew->setRange(1, 6);
    m_controls.insert(crew->objectName(), crew);
    connect(crew, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_syncing)
            m_model.setText(QStringLiteral("ComboMsch"), QString::number(v));
    });
    place(QStringLiteral("&Mannschaftsstärke"), crew, 3, 0);
    QLineEdit *factor = addLineEdit(QStringLiteral("EdQFakt"), 6);
    factor->setMaximumWidth(70);
    place(QStringLiteral("Ranglisten-&Faktor"), factor, 3, 2);
    auto *checks = new QHBoxLayout;
    checks->addWidget(addCheck(QStringLiteral("CheckEditRLWert"), QStringLiteral("Ranglisten-Wertung")));
    checks->addWidget(addCheck(QStringLiteral("CheckEditJahrg"), QStringLiteral("Jahrgang")));
    checks->addWidget(addCheck(QStringLiteral("CheckEditTeamW"), QStringLiteral("Team-Wertung")));
    checks->addWidget(addCheck(QStringLiteral("CheckEditGRWert"), QStringLiteral("Gruppen-Wertung")));
    checks->addWidget(addCheck(QStringLiteral("CheckEditMeister"), QStringLiteral("Meisterschaft mit Finale")));
    checks->addStretch(1);
    // The row of check boxes spans all four columns of row 4.
    grid->addLayout(checks, 4, 0, 1, 4);
    grid->setColumnStretch(3, 1);
    layout->addWidget(panel);

    // The filter is installed only on the controls registered at this point, so a control added to
    // m_controls later does not report its focus.
    auto *focus = new FocusReporter([this](const QString &name) { m_model.focusControl(name); }, this);
    for (QWidget *w : std::as_const(m_controls))
        w->installEventFilter(focus);
    EnterAsTab::install(this);

    connect(&m_model, &ClassesPage::changed, this, &ClassesPageView::sync);
    connect(&m_model, &ClassesPage::focusChanged, this, &ClassesPageView::syncFocus);
    connect(&m_model.grid(), &QAbstractItemModel::modelReset, this, &ClassesPageView::sync);
    // The first sync runs after every connection is made, so the view opens with the model's
    // state.
    sync();
}

QLineEdit *ClassesPageView::addLineEdit(const QString &name, int maxLength)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    // QLineEdit enforces the limit itself, e.g. 2 characters for the class number.
    edit->setMaxLength(maxLength);
    m_controls.insert(name, edit);
    bindLineEdit(
        edit, [this, name](const QString &text) { m_model.setText(name, text); }, [this, name] { m_model.exitControl(name); });
    return edit;
}

QCheckBox *ClassesPageView::addCheck(const QString &name, const QString &caption)
{
    auto *check = new QCheckBox(caption, this);
    check->setObjectName(name);
    m_controls.insert(name, check);
    connect(check, &QCheckBox::toggled, this, [this, name](bool on) {
        if (!m_syncing)
            m_model.setChecked(name, on);
    });
    return check;
}

QComboBox *ClassesPageView::addCombo(const QString &name, const QStringList &items)
{
    auto *combo = new QComboBox(this);
    combo->setObjectName(name);
    combo->addItems(items);
    m_controls.insert(name, combo);
    // activated fires only for the user's choices, never for setCurrentIndex in sync(), so no
    // m_syncing check is needed here.
    connect(combo, &QComboBox::activated, this, [this, name](int index) { m_model.setIndex(name, index); });
    return combo;
}

void ClassesPageView::sync()
{
    // The flag stays set until the end, so none of the widget signals fired below reach the model.
    m_syncing = true;
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
        const ControlState &c = m_model.control(it.key());
        QWidget *w = it.value();
        w->setEnabled(c.enabled);
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            showText(edit, c.text);
        else if (auto *check = qobject_cast<QCheckBox *>(w))
            check->setChecked(c.checked);
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            combo->setCurrentIndex(c.index);
        else if (auto *spin = qobject_cast<QSpinBox *>(w))
            spin->setValue(c.text.isEmpty() ? 1 : c.text.toInt());
        else if (w == m_memo && m_memo->toPlainText() != c.text) {
            m_memo->setPlainText(c.text);
            m_memo->moveCursor(QTextCursor::End);
        }
    }
    // The jury edit and its label are shown or hidden together, following the model's visible
    // flag.
    const bool jury = m_model.control(QStringLiteral("EdSchRichter")).visible;
    m_controls.value(QStringLiteral("EdSchRichter"))->setVisible(jury);
    m_juryLabel->setVisible(jury);
    m_remarkPanel->setVisible(m_model.remarkPanelVisible());
    // The remark button follows the enabled state of the regatta name edit.
    m_remarkButton->setEnabled(m_model.control(QStringLiteral("EdRegName")).enabled);
    m_navigator->syncEnabled();
    const int row = m_model.grid().currentRow();
    // The grid's index is set only when the model has a current row and it differs from the one
    // shown.
    if (row >= 0 && m_grid->currentIndex().row() != row)
        m_grid->setCurrentIndex(m_model.grid().index(row, 0));
    m_syncing = false;
}

void ClassesPageView::syncFocus(const QString &name)
{
    // An unknown name gives nullptr from m_controls.value.
    moveFocusTo(m_controls.value(name));
}

} // namespace kelvane
