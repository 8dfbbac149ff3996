/*
 * Builds the final-series tab from a fixed table of spin-box fields and keeps it a mirror of
 * FinalSeriesPage. Each edit the person makes is forwarded to the model, and each changed() signal
 * runs sync(), which writes every control back from the model. The m_syncing flag and
 * QSignalBlockers stop sync()'s own writes from being forwarded again. Leaving a field calls one
 * of the model's leave handlers, entriesChanged reloads the grid, and after a sync the model may
 * name one field to receive the focus.
 */
#include "ui/FinalSeriesPageView.h"

#include "entry/FinalSeriesGridModel.h"
#include "entry/FinalSeriesPage.h"
#include "ui/PageBinding.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace kelvane {

namespace {

// One row per spin box: the model field it edits, its object name, its form caption and its
// integer range from low to high.
struct FieldText {
    FinalField field;
    const char *name;
    const char *label;
    int low, high;
};

// The order here is the form's row order. Each entry is stored in m_fields at its enum value, so
// every FinalField listed must be below that array's size of 10. The Multiplier's 0, 0 range is
// never used: that field gets a double spin box with its own range.
const FieldText Fields[] = {
    {FinalField::FinalRace, "SpinEdFinalWF", "Wettfahrt-Nr. für das Finale", 0, 15},
    {FinalField::FinalBoats, "SpinEdFinalBoote", "Boote für das Finale", 2, 99},
    {FinalField::Multiplier, "SpinEdPktMulti", "Multiplikator für Punkte der Finalwettfahrt", 0, 0},
    {FinalField::FinalClass, "SpinEdFinalPKl", "Primärklassen-Nr. für das Finale", 0, 15},
    {FinalField::FleetGroups, "SpinEdFlottGrup", "Anzahl Gruppen für das Flottenfinale", 1, 3},
    {FinalField::Fleet1, "SpinEdFlott1PKl", "Primärklassen-Nr. für Flotten-Gruppe 1", 0, 15},
    {FinalField::Fleet2, "SpinEdFlott2PKl", "Primärklassen-Nr. für Flotten-Gruppe 2", 0, 15},
    {FinalField::Fleet3, "SpinEdFlott3PKl", "Primärklassen-Nr. für Flotten-Gruppe 3", 0, 15},
    {FinalField::FleetOverall, "SpinEdFlottenSKl", "Sekundärklassen-Nr. für Flotten-Gesamtergebnis", 0, 15},
    {FinalField::Overall, "SpinEdGesamtSKl", "Sekundärklassen-Nr. für Gesamtergebnis", 0, 15},
};

} // namespace

FinalSeriesPageView::FinalSeriesPageView(FinalSeriesPage &model, FinalSeriesGridModel &grid, QWidget *parent)
    : QWidget(parent), m_model(model), m_gridModel(grid)
{
    setObjectName(QStringLiteral("FinalSeriesPageView"));
    auto *layout = new QVBoxLayout(this);

    auto *title = new QLabel(QStringLiteral("Meisterschaft mit Finale"), this);
    QFont bold = title->font();
    bold.setBold(true);
    // The title is bold and 1.2 times the normal point size, for example 9 pt becomes 10.8 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);
    layout->addWidget(title);

    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    m_plan = new QCheckBox(QStringLiteral("Soll die nächste Wettfahrt als Finale gesegelt werden?"), this);
    m_plan->setObjectName(QStringLiteral("CbFinalParam"));
    left->addWidget(m_plan);

    m_box = new QGroupBox(QStringLiteral("  Informationen zum Finale  "), this);
    m_box->setObjectName(QStringLiteral("GroupBoxFinale"));
    auto *form = new QFormLayout(m_box);
    for (const FieldText &f : Fields) {
        QAbstractSpinBox *control = nullptr;
        if (f.field == FinalField::Multiplier) {
            m_multiplier = new QDoubleSpinBox(m_box);
            // With a step of 0.5 and one decimal, the only reachable values are 1.0, 1.5 and 2.0.
            m_multiplier->setRange(1.0, 2.0);
            m_multiplier->setSingleStep(0.5);
            m_multiplier->setDecimals(1);
            // Changed with the arrows only.
            m_multiplier->findChild<QLineEdit *>()->setReadOnly(true);
            // Forwards the value as a float, except while sync() is writing model values into the
            // box.
            connect(m_multiplier, &QDoubleSpinBox::valueChanged, this, [this](double v) {
                if (!m_syncing)
                    m_model.setMultiplier(static_cast<float>(v));
            });
            control = m_multiplier;
        } else {
            auto *spin = new QSpinBox(m_box);
            spin->setRange(f.low, f.high);
            // The field is copied into both lambdas, so each spin box reports its own field.
            const FinalField field = f.field;
            connect(spin, &QSpinBox::valueChanged, this, [this, field](int v) {
                if (!m_syncing)
                    m_model.setValue(field, v);
            });
            // editingFinished fires when the box loses focus or Enter is pressed. FinalBoats has
            // its own leave handler; every other integer field goes to leaveClassField.
            connect(spin, &QSpinBox::editingFinished, this, [this, field] {
                if (m_syncing)
                    return;
                if (field == FinalField::FinalBoats)
                    m_model.leaveFinalBoats();
                else
                    m_model.leaveClassField(field);
            });
            control = spin;
        }
        control->setObjectName(QString::fromLatin1(f.name));
        control->setMaximumWidth(80);
        // Stored by enum value, so sync() and the focus request can find a control from its field.
        m_fields[static_cast<size_t>(f.field)] = control;
        // The captions contain umlauts and are decoded from UTF-8; the object names are plain
        // ASCII and are read as Latin-1.
        form->addRow(QString::fromUtf8(f.label), control);
    }
    left->addWidget(m_box);

    auto *buttons = new QHBoxLayout;
    m_apply = new QPushButton(QStringLiteral("Übernehmen"), this);
    m_apply->setObjectName(QStringLiteral("BtnFinalUebernehmen"));
    m_reset = new QPushButton(QStringLiteral("Zurücksetzen"), this);
    m_reset->setObjectName(QStringLiteral("BtnFinalAbbr"));
    m_help = new QPushButton(QStringLiteral("Hilfe"), this);
    m_help->setObjectName(QStringLiteral("BtnFinalHilfe"));
    // Enter moves through the fields to "Übernehmen"; Enter on a button presses it.
    for (QPushButton *b : {m_apply, m_reset, m_help})
        b->setAutoDefault(true);
    buttons->addWidget(m_apply);
    buttons->addWidget(m_reset);
    buttons->addWidget(m_help);
    buttons->addStretch(1);
    left->addLayout(buttons);

    auto *fleetLabel = new QLabel(QStringLiteral("Nach Beendigung der Finalwettfahrt ggf. bestätigen:"), this);
    m_fleetNotHeld = new QCheckBox(QStringLiteral("Das Flottenfinale wurde  n i c h t  durchgeführt !"), this);
    m_fleetNotHeld->setObjectName(QStringLiteral("ChBoxFinalFlotte"));
    left->addWidget(fleetLabel);
    left->addWidget(m_fleetNotHeld);
    left->addStretch(1);
    top->addLayout(left);

    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Bisheriges Ergebnis der Meisterschaft "), this));
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("tvGridSeMei"));
    m_grid->setModel(&m_gridModel);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows are the font height plus 6 pixels, for example 13 + 6 = 19.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->verticalHeader()->hide();
    // Editing starts on a double-click, the platform edit key or any typed key.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    right->addWidget(m_grid, 1);
    top->addLayout(right, 1);
    layout->addLayout(top, 1);

    connect(m_plan, &QCheckBox::clicked, this, [this](bool on) { m_model.planClicked(on); });
    connect(m_apply, &QPushButton::clicked, this, [this] { m_model.takeOver(); });
    connect(m_reset, &QPushButton::clicked, this, [this] { m_model.resetClicked(); });
    connect(m_help, &QPushButton::clicked, this, [this] { m_model.help(); });
    connect(m_fleetNotHeld, &QCheckBox::clicked, this, [this](bool on) { m_model.fleetNotHeldClicked(on); });
    // Only a click on the header of the column whose field is "SNr" does anything.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (m_gridModel.fieldOf(section) == QLatin1String("SNr"))
            m_gridModel.sailHeadingClicked();
    });
    // Any model change redraws every control; a change to the entries rebuilds only the grid.
    connect(&m_model, &FinalSeriesPage::changed, this, &FinalSeriesPageView::sync);
    connect(&m_model, &FinalSeriesPage::entriesChanged, this, &FinalSeriesPageView::reloadGrid);
    EnterAsTab::install(this);
    // Brings the controls to the model's state before the model emits its first signal.
    sync();
}

void FinalSeriesPageView::reloadGrid()
{
    // Each reload puts the grid back in rank order, which drops an order picked by clicking the
    // "SNr" heading.
    m_gridModel.setOrder(FinalSeriesGridModel::Order::Rank);
    m_gridModel.reload();
    // Columns are hidden per the model before resizing, so only the shown columns are fitted to
    // their contents.
    for (int c = 0; c < m_gridModel.columnCount(); ++c)
        m_grid->setColumnHidden(c, !m_gridModel.columnVisible(c));
    m_grid->resizeColumnsToContents();
}

void FinalSeriesPageView::sync()
{
    // Guards the valueChanged and editingFinished lambdas; the signal blockers below also keep
    // each control quiet while it is written.
    m_syncing = true;
    {
        const QSignalBlocker b(m_plan);
        m_plan->setChecked(m_model.planTicked());
    }
    // Disabling the group box also disables every spin box inside it, whatever fieldEnabled says.
    m_box->setEnabled(m_model.groupBoxOpen());
    for (const FieldText &f : Fields) {
        QAbstractSpinBox *control = m_fields[static_cast<size_t>(f.field)];
        const QSignalBlocker b(control);
        if (f.field == FinalField::Multiplier)
            m_multiplier->setValue(m_model.multiplier());
        else
            static_cast<QSpinBox *>(control)->setValue(m_model.value(f.field));
        control->setEnabled(m_model.fieldEnabled(f.field));
    }
    // Übernehmen needs both an open group box and the model's consent.
    m_apply->setEnabled(m_model.groupBoxOpen() && m_model.applyEnabled());
    m_reset->setEnabled(m_model.planTicked());
    {
        const QSignalBlocker b(m_fleetNotHeld);
        m_fleetNotHeld->setChecked(m_model.fleetNotHeld());
    }
    m_fleetNotHeld->setEnabled(m_model.fleetBoxEnabled());
    // Cleared before the focus move, because moving the focus can end editing in another field,
    // and that must reach the model.
    m_syncing = false;
    // Only an index inside the ten controls is used; a negative index means no request.
    // focusTaken() is called first, so the request is served once.
    if (const int focus = m_model.focusField(); focus >= 0 && focus < static_cast<int>(m_fields.size()))
    {
        m_model.focusTaken();
        moveFocusTo(m_fields[static_cast<size_t>(focus)]);
    }
}

} // namespace kelvane
