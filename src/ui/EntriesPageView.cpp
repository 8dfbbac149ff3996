/*
 * Builds the entries tab and binds every widget to the EntriesPage model, which holds all texts,
 * visibility, enabled states, the working mode and the grid data. Line edits, check boxes, the
 * payment combo, mode buttons and grid selection call model setters, and double clicks open pick
 * lists or go to the model's double-click handling. The model answers through changed and
 * commandsChanged, which run sync over every registered control and then syncGrid, and through
 * focusChanged, which moves the keyboard. While the view writes widgets, m_syncing is set so their
 * own signals are not sent back.
 */
#include "ui/EntriesPageView.h"

#include "entry/EntriesPage.h"
#include "ui/CurrentCellFrame.h"
#include "ui/DialogStmAdrView.h"
#include "ui/PageBinding.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvane {

namespace {

// Index 0 stands for no payment type; for the others only the first letter reaches the model, and
// sync finds the item again by that letter, so a stored "U" shows item 3.
const QStringList PaymentItems{QString(), QStringLiteral("B  bar"), QStringLiteral("S  Scheck"), QStringLiteral("U  Überweisung"),
                               QStringLiteral("F  frei")};

// Maximum character count of a field: exact names first, then name patterns, else 30. Order
// counts: StmVName ends in both VName and Name and must get 15, not 20, and YachtName is listed so
// it gets 16 before the Name rule could give 20. SK1 to SK5 match the SK prefix and get 3.
int widthOf(const QString &field)
{
    static const QHash<QString, int> widths{
        {QStringLiteral("Nat"), 3},     {QStringLiteral("SNr"), 10},   {QStringLiteral("YachtName"), 16}, {QStringLiteral("BugNr"), 12},
        {QStringLiteral("Boot"), 30},   {QStringLiteral("Ystck"), 3},  {QStringLiteral("YstckK"), 3},
        {QStringLiteral("YKGrund"), 16}, {QStringLiteral("PKl"), 3},   {QStringLiteral("Team"), 1},
        {QStringLiteral("QualRg"), 3},  {QStringLiteral("ILC"), 7},    {QStringLiteral("GPH"), 6},
        {QStringLiteral("PLT"), 6},     {QStringLiteral("PLD"), 6},    {QStringLiteral("StGeld"), 7},
        {QStringLiteral("StGeld2"), 7},
    };
    if (widths.contains(field))
        return widths.value(field);
    if (field.startsWith(QLatin1String("SK")))
        return 3;
    if (field.endsWith(QLatin1String("VName")))
        return 15;
    if (field.endsWith(QLatin1String("Name")))
        return 20;
    if (field.endsWith(QLatin1String("JGL")))
        return 8;
    if (field.endsWith(QLatin1String("JG")))
        return 2;
    if (field.endsWith(QLatin1String("Club")))
        return 8;
    if (field.endsWith(QLatin1String("DSV")))
        return 5;
    return 30;
}

/// The grid's cell editors take no more characters than their field holds, as the panel's do.
class FieldWidthDelegate : public QStyledItemDelegate {
public:
    FieldWidthDelegate(const TableGridModel &grid, QObject *parent) : QStyledItemDelegate(parent), m_grid(grid) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only line-edit editors are limited; an editor of another kind comes back unchanged.
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            edit->setMaxLength(widthOf(m_grid.columns().value(index.column()).field));
        return editor;
    }

private:
    const TableGridModel &m_grid;
};

// Position i of each name is the integer value of the EntryGridMode its button selects: the click
// handler casts i to the mode and sync checks the button whose index equals the mode, so this
// order must follow the enum.
const QStringList CommandOrder{QStringLiteral("ActSegSearch"), QStringLiteral("ActSegEdit"), QStringLiteral("ActSegSingleSel"),
                               QStringLiteral("ActSegMultiSel")};

} // namespace

EntriesPageView::EntriesPageView(EntriesPage &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("EntriesPage"));
    auto *layout = new QVBoxLayout(this);

    // Class selection and the working modes.
    auto *top = new QHBoxLayout;
    auto *classLabel = new QLabel(QStringLiteral("&Klasse:"), this);
    m_classNr = new QLineEdit(this);
    m_classNr->setObjectName(QStringLiteral("Ed2KlNr"));
    m_classNr->setMaxLength(3);
    m_classNr->setMaximumWidth(50);
    m_classNr->setToolTip(QStringLiteral("Klassen-Nr. 1 bis 15 oder \"A\" für alle Klassen; Doppelklick zeigt die Liste"));
    classLabel->setBuddy(m_classNr);
    // Registered with the panel's controls so sync and the double-click filter treat it like them,
    // though sync never hides it.
    m_controls.insert(m_classNr->objectName(), m_classNr);
    bindLineEdit(
        m_classNr, [this](const QString &t) { m_model.setText(QStringLiteral("Ed2KlNr"), t); },
        [this] { m_model.exitControl(QStringLiteral("Ed2KlNr")); });
    auto *pick = new QToolButton(this);
    pick->setObjectName(QStringLiteral("BtnKlassenListe"));
    pick->setText(QStringLiteral("..."));
    pick->setToolTip(QStringLiteral("Klassen-Liste"));
    connect(pick, &QToolButton::clicked, this, [this] { pickFromList(QStringLiteral("Ed2KlNr")); });
    m_className = new QLineEdit(this);
    m_className->setObjectName(QStringLiteral("KlName"));
    m_className->setReadOnly(true);
    // Display only: it takes no focus, so Tab and Enter skip it, and sync fills it from the
    // model's KlName.
    m_className->setFocusPolicy(Qt::NoFocus);
    m_className->setMinimumWidth(220);
    top->addWidget(classLabel);
    top->addWidget(m_classNr);
    top->addWidget(pick);
    top->addWidget(m_className);
    top->addSpacing(20);

    auto *modes = new QButtonGroup(this);
    modes->setExclusive(true);
    const QStringList modeCaptions{QStringLiteral("Suchen"), QStringLiteral("Editieren"), QStringLiteral("Einzel-Auswahl"),
                                   QStringLiteral("Multi-Auswahl")};
    const QStringList modeTips{QStringLiteral("S&uchen im Datengitter"), QStringLiteral("&Editieren im Datengitter"),
                               QStringLiteral("Segler &Einzel-Auswahl"), QStringLiteral("Segler &Multi-Auswahl")};
    for (int i = 0; i < CommandOrder.size(); ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(CommandOrder[i]);
        b->setText(modeCaptions[i]);
        // Strips the mnemonic ampersands, which a tooltip would show as characters: "S&uchen im
        // Datengitter" becomes "Suchen im Datengitter".
        b->setToolTip(QString(modeTips[i]).remove(u'&'));
        b->setCheckable(true);
        b->setAutoRaise(false);
        modes->addButton(b, i);
        top->addWidget(b);
        m_commands.insert(CommandOrder[i], b);
        // sync runs right after the model switches mode, so the buttons and the grid's edit and
        // selection rules change with it.
        connect(b, &QToolButton::clicked, this, [this, i] { m_model.setMode(static_cast<EntryGridMode>(i)); sync(); });
    }
    top->addSpacing(20);
    for (const auto &[name, caption] : {std::pair{QStringLiteral("ActMultSegDelete"), QStringLiteral("Markierte löschen")},
                                       std::pair{QStringLiteral("ActAllSegDelete"), QStringLiteral("Alle löschen")}}) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(caption);
        b->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        top->addWidget(b);
        m_commands.insert(name, b);
    }
    connect(m_commands.value(QStringLiteral("ActMultSegDelete")), &QToolButton::clicked, this, [this] { m_model.deleteMarked(); });
    connect(m_commands.value(QStringLiteral("ActAllSegDelete")), &QToolButton::clicked, this, [this] { m_model.deleteAll(); });
    top->addStretch(1);
    layout->addLayout(top);

    // The grid.
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("GridSegler"));
    m_grid->setModel(&m_model.grid());
    // The delegate is parented to the grid, which deletes it with itself; it limits typed length
    // per column through widthOf.
    m_grid->setItemDelegate(new FieldWidthDelegate(m_model.grid(), m_grid));
    showCurrentCellFrame(*m_grid);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->horizontalHeader()->setDefaultSectionSize(90);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->setMinimumHeight(150);
    layout->addWidget(m_grid, 1);
    // Outside multi-selection a user move of the current row picks that entry in the model; moves
    // made while syncing and invalid indexes are ignored, so syncGrid setting the row does not
    // echo back.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (!m_syncing && current.isValid() && m_model.mode() != EntryGridMode::Multi)
            m_model.selectRow(current.row());
    });
    // In multi-selection the marked set is rebuilt from all fully selected rows on each change;
    // sorting hands the model ascending row numbers, e.g. [2, 5] after clicks on 5 then 2.
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_syncing || m_model.mode() != EntryGridMode::Multi)
            return;
        QList<int> rows;
        for (const QModelIndex &i : m_grid->selectionModel()->selectedRows())
            rows << i.row();
        std::sort(rows.begin(), rows.end());
        m_model.setMarkedRows(rows);
    });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        m_model.headerClicked(m_model.grid().columns().value(column).field);
    });
    // In the grid only edit mode reacts, and only for the same name, club and boat fields that the
    // panel's eventFilter hands to doubleClick.
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        const QString field = m_model.grid().columns().value(index.column()).field;
        if (m_model.mode() == EntryGridMode::Edit && (field == QLatin1String("StmName") || field == QLatin1String("StmVName")
                                                      || field.endsWith(QLatin1String("Club")) || field == QLatin1String("Boot")))
            m_model.doubleClick(field);
    });
    // A reset or a moved current row in the grid model reselects the view's rows without a full
    // sync.
    connect(&m_model.grid(), &QAbstractItemModel::modelReset, this, &EntriesPageView::syncGrid);
    connect(&m_model.grid(), &TableGridModel::currentRowChanged, this, &EntriesPageView::syncGrid);

    // The navigator.
    auto *navigator = new QHBoxLayout;
    m_navigator = std::make_unique<RecordNavigatorBar>(m_model, this, navigator, QStringLiteral("NavSegler_"),
                                                       QStringLiteral("Neuen Segler einfügen"), QStringLiteral("Segler löschen"));
    navigator->addStretch(1);
    layout->addLayout(navigator);

    // The edit panel: boat line, one line per sailor, classes and fees beside them.
    m_panel = new QGroupBox(QStringLiteral("Segler"), this);
    auto *panelLayout = new QHBoxLayout(m_panel);
    auto *left = new QGridLayout;
    // Makes a caption label and its control, makes the label the control's buddy so its mnemonic
    // focuses it, and stores the label under the field name so sync can hide it with the control.
    auto addPair = [&](QGridLayout *grid, const QString &field, int row, int column, int span = 1) {
        auto *label = new QLabel(EntriesPage::caption(field), m_panel);
        QWidget *w = makeControl(field);
        label->setBuddy(w);
        m_labels.insert(field, label);
        grid->addWidget(label, row, column);
        grid->addWidget(w, row, column + 1, 1, span);
    };
    auto *boatLine = new QHBoxLayout;
    for (const QString &f : {QStringLiteral("Nat"), QStringLiteral("SNr"), QStringLiteral("YachtName"), QStringLiteral("Boot"),
                             QStringLiteral("Ystck"), QStringLiteral("YstckK"), QStringLiteral("YKGrund")}) {
        auto *label = new QLabel(EntriesPage::caption(f), m_panel);
        QWidget *w = makeControl(f);
        label->setBuddy(w);
        m_labels.insert(f, label);
        boatLine->addWidget(label);
        // Boat and yacht name take the spare width with stretch 2; the short fields keep their own
        // size.
        boatLine->addWidget(w, f == QLatin1String("Boot") || f == QLatin1String("YachtName") ? 2 : 0);
    }
    boatLine->addStretch(1);
    left->addLayout(boatLine, 0, 0, 1, 7);
    const QStringList items{QStringLiteral("Name"), QStringLiteral("VName"), QStringLiteral("JG"), QStringLiteral("JGL"),
                            QStringLiteral("Club"), QStringLiteral("DSV")};
    const QStringList itemCaptions{QStringLiteral("Name"), QStringLiteral("Vorname"), QStringLiteral("Jahrgang"),
                                   QStringLiteral("Geb.-Datum"), QStringLiteral("Club"), QStringLiteral("DSV-Nr")};
    // Grid column of each item's head and fields; JG and JGL both go to column 3, and sync shows
    // their heads by whether the helmsman's field of each is visible.
    const int itemColumn[] = {1, 2, 3, 3, 4, 5};
    for (int i = 0; i < items.size(); ++i) {
        auto *head = new QLabel(itemCaptions[i], m_panel);
        head->setObjectName(QStringLiteral("Head") + items[i]);
        m_labels.insert(QStringLiteral("Head") + items[i], head);
        left->addWidget(head, 1, itemColumn[i]);
    }
    const QStringList persons{QStringLiteral("Stm"), QStringLiteral("Vsch"), QStringLiteral("Vsch2"),
                              QStringLiteral("Crew4"), QStringLiteral("Crew5"), QStringLiteral("Crew6")};
    const QStringList personCaptions{QStringLiteral("Steuermann"), QStringLiteral("Vorschoter  ==>"), QStringLiteral("3. Crew  ==>"),
                                     QStringLiteral("4. Crew  ==>"), QStringLiteral("5. Crew  ==>"), QStringLiteral("6. Crew  ==>")};
    for (int p = 0; p < persons.size(); ++p) {
        auto *label = new QLabel(personCaptions[p], m_panel);
        m_labels.insert(persons[p] + QStringLiteral("Row"), label);
        left->addWidget(label, 2 + p, 0);
        for (int i = 0; i < items.size(); ++i)
            left->addWidget(makeControl(persons[p] + items[i]), 2 + p, itemColumn[i]);
    }
    left->setColumnStretch(1, 3);
    left->setColumnStretch(2, 2);
    left->setColumnStretch(4, 1);
    // Rows 0 to 7 hold the boat line, the heads and six persons; the empty row 9 takes the spare
    // height so they stay at the top.
    left->setRowStretch(9, 1);
    panelLayout->addLayout(left, 3);

    auto *right = new QGridLayout;
    int row = 0;
    // Two label-and-control columns fill from row 0 down: class fields in grid columns 0 and 1,
    // the StGeld to PLD fields in 2 and 3.
    addPair(right, QStringLiteral("PKl"), row++, 0);
    for (int i = 1; i <= 5; ++i)
        addPair(right, QStringLiteral("SK%1").arg(i), row++, 0);
    addPair(right, QStringLiteral("Team"), row++, 0);
    addPair(right, QStringLiteral("QualRg"), row++, 0);
    row = 0;
    for (const char *f : {"StGeld", "ZArt", "StGeld2", "ILC", "GPH", "PLT", "PLD"})
        addPair(right, QLatin1String(f), row++, 2);
    auto *checks = new QVBoxLayout;
    for (const char *f : {"MeldeKarte", "SegelAnw", "CheckIn"})
        checks->addWidget(makeControl(QLatin1String(f)));
    checks->addStretch(1);
    // row is 7 here, after seven fee fields, so the check boxes span rows 0 to 6 in column 4.
    right->addLayout(checks, 0, 4, row, 1);
    right->setRowStretch(8, 1);
    panelLayout->addLayout(right, 2);
    layout->addWidget(m_panel);

    auto *focus = new FocusReporter([this](const QString &name) { m_model.focusControl(name); }, this);
    // Every registered control reports focus to the model and sends double clicks to this view's
    // eventFilter; the read-only class name is not registered and does neither.
    for (QWidget *w : std::as_const(m_controls)) {
        w->installEventFilter(focus);
        w->installEventFilter(this); // double clicks
    }
    EnterAsTab::install(this);

    // Both changed and commandsChanged lead to a full sync; the address dialog model's changed
    // opens that dialog once it is visible.
    connect(&m_model, &EntriesPage::changed, this, &EntriesPageView::sync);
    connect(&m_model, &EntriesPage::commandsChanged, this, &EntriesPageView::sync);
    connect(&m_model, &EntriesPage::focusChanged, this, &EntriesPageView::syncFocus);
    connect(&m_model.addressDialog(), &DialogStmAdrModel::changed, this, &EntriesPageView::showAddressDialog);
    sync();
}

// Builds the widget for one entry field by name: three names become check boxes, ZArt the payment
// combo and every other field a line edit. The widget takes the field name as object name, which
// eventFilter relies on, and is registered in m_controls under it for sync.
QWidget *EntriesPageView::makeControl(const QString &field)
{
    QWidget *w = nullptr;
    if (field == QLatin1String("MeldeKarte") || field == QLatin1String("SegelAnw") || field == QLatin1String("CheckIn")) {
        auto *check = new QCheckBox(EntriesPage::caption(field), m_panel);
        connect(check, &QCheckBox::toggled, this, [this, field](bool on) {
            // sync sets check states without blocking signals, so this guard keeps those changes
            // from returning to the model.
            if (!m_syncing)
                m_model.setChecked(field, on);
        });
        w = check;
    } else if (field == QLatin1String("ZArt")) {
        auto *combo = new QComboBox(m_panel);
        combo->addItems(PaymentItems);
        // activated fires only on a user choice; the model gets the item's first letter, or an
        // empty string for item 0, followed at once by the field's exit.
        connect(combo, &QComboBox::activated, this, [this, field](int index) {
            m_model.setText(field, PaymentItems.value(index).left(1));
            m_model.exitControl(field);
        });
        w = combo;
    } else {
        auto *edit = new QLineEdit(m_panel);
        edit->setMaxLength(widthOf(field));
        if (field.endsWith(QLatin1String("JGL")))
            edit->setInputMask(QStringLiteral("99/99/99"));
        if (field == QLatin1String("Ystck"))
            edit->setReadOnly(true);
        // Fields of up to ten characters are capped near their size: width 3 with an average
        // character of 7 pixels gives 7 * (3 + 4) + 16 = 65 pixels.
        if (widthOf(field) <= 10)
            edit->setMaximumWidth(edit->fontMetrics().averageCharWidth() * (widthOf(field) + 4) + 16);
        bindLineEdit(
            edit, [this, field](const QString &t) { m_model.setText(field, t); }, [this, field] { m_model.exitControl(field); });
        w = edit;
    }
    w->setObjectName(field);
    m_controls.insert(field, w);
    return w;
}

// Handles double clicks on registered controls by object name: the class number, PKl and SK fields
// open a pick list, and the helmsman's names, the clubs and the boat go to the model's
// doubleClick. Handled clicks are consumed so the line edit does not also act on them; all other
// events pass on.
bool EntriesPageView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        const QString name = watched->objectName();
        if (name == QLatin1String("Ed2KlNr") || name == QLatin1String("PKl") || name.startsWith(QLatin1String("SK"))) {
            pickFromList(name);
            return true;
        }
        if (name == QLatin1String("StmName") || name == QLatin1String("StmVName") || name.endsWith(QLatin1String("Club"))
            || name == QLatin1String("Boot")) {
            m_model.doubleClick(name);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Shows the class list for the class number field, or the field's own list otherwise, as a
// non-editable choice and passes the chosen row index to the model. Nothing opens when the list is
// empty or, for other fields, when the field is disabled.
void EntriesPageView::pickFromList(const QString &field)
{
    const bool classSelection = field == QLatin1String("Ed2KlNr");
    const QStringList rows = classSelection ? m_model.classPickList() : m_model.classFieldPickList(field);
    if (rows.isEmpty() || (!classSelection && !m_model.control(field).enabled))
        return;
    QStringList shown = rows;
    // Tabs become three spaces for display only; the model receives the index, not the text.
    shown.replaceInStrings(QStringLiteral("\t"), QStringLiteral("   "));
    bool ok = false;
    const QString choice = QInputDialog::getItem(this, classSelection ? QStringLiteral("Klasse wählen") : EntriesPage::caption(field),
                                                 QStringLiteral("Klasse:"), shown, 0, false, &ok);
    if (!ok)
        return;
    // The index is looked up in the shown list; if two rows show the same text, indexOf returns
    // the first of them.
    const int row = static_cast<int>(shown.indexOf(choice));
    if (classSelection)
        m_model.pickClass(row);
    else
        m_model.pickClassField(field, row);
}

void EntriesPageView::showAddressDialog()
{
    DialogStmAdrModel &dialog = m_model.addressDialog();
    // exec runs a nested event loop, so the dialog model's changed can arrive again while the
    // dialog is open; m_dialogOpen keeps that from opening a second dialog.
    if (!dialog.visible() || m_dialogOpen)
        return;
    m_dialogOpen = true;
    DialogStmAdrView view(dialog, this);
    view.exec();
    m_dialogOpen = false;
    // Once the dialog closes, the page is synced with whatever it left in the model.
    sync();
}

// Copies the model's state of every registered control into its widget, then person rows, column
// heads, command buttons and the navigator, and ends with syncGrid.
void EntriesPageView::sync()
{
    m_syncing = true;
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
        const ControlState &c = m_model.control(it.key());
        QWidget *w = it.value();
        // The class number field takes only its text and enabled state from the model; it is never
        // hidden here and has no label in m_labels.
        if (w == m_classNr) {
            showText(m_classNr, c.text);
            w->setEnabled(c.enabled);
            continue;
        }
        w->setVisible(c.visible);
        w->setEnabled(c.enabled);
        if (QLabel *label = m_labels.value(it.key())) {
            label->setVisible(c.visible);
            if (!c.caption.isEmpty())
                label->setText(c.caption.trimmed());
        }
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            // A masked field with no model text is cleared directly instead of going through
            // showText.
            if (!edit->inputMask().isEmpty() && c.text.isEmpty())
                edit->clear();
            else
                showText(edit, c.text);
        } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
            check->setChecked(c.checked);
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            // Picks the last item whose first letter matches the model text's first letter; empty
            // text keeps item 0.
            int index = 0;
            for (int i = 1; i < PaymentItems.size(); ++i)
                if (!c.text.isEmpty() && PaymentItems[i].startsWith(c.text.left(1)))
                    index = i;
            combo->setCurrentIndex(index);
        }
    }
    showText(m_className, m_model.control(QStringLiteral("KlName")).text);

    // Person rows and column heads follow their fields.
    for (const QString &p : {QStringLiteral("Stm"), QStringLiteral("Vsch"), QStringLiteral("Vsch2"), QStringLiteral("Crew4"),
                             QStringLiteral("Crew5"), QStringLiteral("Crew6")})
        m_labels.value(p + QStringLiteral("Row"))->setVisible(m_model.control(p + QStringLiteral("Name")).visible);
    for (const QString &i : {QStringLiteral("JG"), QStringLiteral("JGL"), QStringLiteral("DSV")})
        m_labels.value(QStringLiteral("Head") + i)->setVisible(m_model.control(QStringLiteral("Stm") + i).visible);

    for (int i = 0; i < CommandOrder.size(); ++i) {
        QToolButton *b = m_commands.value(CommandOrder[i]);
        b->setEnabled(m_model.commandAllowed(CommandOrder[i]));
        // Each mode button is set explicitly, checked only where its index equals the mode's
        // value.
        b->setChecked(static_cast<int>(m_model.mode()) == i);
    }
    for (const QString &name : {QStringLiteral("ActMultSegDelete"), QStringLiteral("ActAllSegDelete")})
        m_commands.value(name)->setEnabled(m_model.commandAllowed(name));
    m_navigator->sync();
    m_syncing = false;
    syncGrid();
}

// Applies the mode's edit and selection rules to the grid, sizes its columns when their set
// changes, and shows the model's current or marked rows, all with m_syncing set.
void EntriesPageView::syncGrid()
{
    m_syncing = true;
    const EntryGridMode mode = m_model.mode();
    m_grid->setEditTriggers(mode == EntryGridMode::Edit
                                // A double click belongs to the address dialog and the pick lists.
                                ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                                : QAbstractItemView::NoEditTriggers);
    // Multi-selection as in every desktop list: Ctrl+click toggles a row, Shift+click marks a range.
    m_grid->setSelectionMode(mode == EntryGridMode::Multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    const TableGridModel &grid = m_model.grid();
    QStringList shownColumns;
    for (const auto &c : grid.columns())
        shownColumns << c.field;
    // Widths are set only when the column list differs from the one last sized, so a width the
    // user dragged stays until the columns change.
    if (shownColumns != m_sizedColumns) {
        // Wide enough for the caption and for what the field holds; the person may widen it.
        m_sizedColumns = shownColumns;
        // Digits are wider than the font's average character: a sail number of ten digits or a
        // running number of five must show whole.
        const QFontMetrics header(m_grid->horizontalHeader()->font());
        const QFontMetrics cells = m_grid->fontMetrics();
        const int charWidth = std::max(cells.averageCharWidth(), cells.horizontalAdvance(QLatin1Char('0')));
        for (int c = 0; c < grid.columnCount(); ++c) {
            const QString field = grid.columns().value(c).field;
            // LNr gets 5 characters, other fields 3 to 16. For Boot, widthOf 30 clamps to 16; with
            // an 8-pixel digit that needs 8 * 16 + 16 = 144 pixels, used unless the caption plus
            // 18 is wider.
            const int chars = field == QLatin1String("LNr") ? 5 : std::clamp(widthOf(field), 3, 16);
            m_grid->setColumnWidth(c, std::max(header.horizontalAdvance(grid.columns().value(c).caption) + 18, charWidth * chars + 16));
        }
    }
    if (mode == EntryGridMode::Multi) {
        QItemSelection selection;
        for (const QString &key : m_model.markedKeys()) {
            const int row = grid.rowOfKey(key);
            // Marked keys whose row the grid model no longer has (row -1) are skipped.
            if (row >= 0)
                selection.select(grid.index(row, 0), grid.index(row, grid.columnCount() - 1));
        }
        m_grid->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    } else {
        const int row = grid.currentRow();
        // The current index is set only when it sits on another row or that row is not selected,
        // so a sync that changes nothing leaves the user's position alone.
        if (row >= 0 && (m_grid->currentIndex().row() != row || !m_grid->selectionModel()->isRowSelected(row, QModelIndex()))) {
            // Keeps the user's column; with no current index its column is -1 and the first column
            // is used.
            const int column = std::max(0, m_grid->currentIndex().column());
            m_grid->selectionModel()->setCurrentIndex(grid.index(row, column),
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    }
    m_syncing = false;
}

// Names starting with grid carry a field after a colon, e.g. grid:SNr puts focus in the grid at
// the SNr column of the model's current row; the index is set under m_syncing so currentRowChanged
// does not send the row back. Any other name moves focus to that registered control.
void EntriesPageView::syncFocus(const QString &name)
{
    if (name.startsWith(QLatin1String("grid"))) {
        m_grid->setFocus();
        const int column = m_model.grid().columnOf(name.section(u':', 1));
        const int row = m_model.grid().currentRow();
        if (column >= 0 && row >= 0) {
            m_syncing = true;
            m_grid->setCurrentIndex(m_model.grid().index(row, column));
            m_syncing = false;
        }
        return;
    }
    moveFocusTo(m_controls.value(name));
}

} // namespace kelvane
