/*
 * Shows one check box per class number for the TDlgMehrKl model and keeps the two in step. A user
 * toggle goes straight to the model's setTicked, and each changed signal from the model rewrites
 * every box's caption, tick, enabled state and tooltip through sync. connectClassSelection opens
 * the dialog each time the program's class selection asks to be shown.
 */
#include "ui/DlgMehrKlView.h"

#include "app/Program.h"
#include "entry/TDlgMehrKl.h"
#include "ui/PageBinding.h"
#include "ui/PlacedDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvane {

DlgMehrKlView::DlgMehrKlView(TDlgMehrKl &model, QWidget *parent) : QDialog(parent), m_model(model)
{
    setObjectName(QStringLiteral("DlgMehrKl"));
    setWindowTitle(TDlgMehrKl::title());
    auto *layout = new QVBoxLayout(this);
    m_heading = new QLabel(this);
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    layout->addWidget(m_heading);

    auto *grid = new QGridLayout;
    constexpr int Rows = 5;
    for (int n = 1; n <= TDlgMehrKl::Boxes; ++n) {
        auto *box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(n));
        box->setMinimumWidth(200);
        connect(box, &QCheckBox::toggled, this, [this, n](bool on) { m_model.setTicked(n, on); });
        // Fills columns of five from top to bottom: box 7 lands in row (7-1)%5 = 1, column (7-1)/5
        // = 1.
        grid->addWidget(box, (n - 1) % Rows, (n - 1) / Rows);
        m_boxes[n - 1] = box;
    }
    layout->addLayout(grid);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setToolTip(TDlgMehrKl::okHint());
    QPushButton *cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    cancel->setToolTip(TDlgMehrKl::cancelHint());
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Enter moves on like Tab; OK is a click (Escape still cancels).
    for (QPushButton *b : {ok, cancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    EnterAsTab::install(this);

    connect(&m_model, &TDlgMehrKl::changed, this, &DlgMehrKlView::sync);
    connect(&m_model, &TDlgMehrKl::closeRequested, this, [this] { done(QDialog::Accepted); });
    // Without this first sync the boxes stay blank until the model next changes.
    sync();
}

void DlgMehrKlView::sync()
{
    m_heading->setText(m_model.heading());
    for (int n = 1; n <= TDlgMehrKl::Boxes; ++n) {
        QCheckBox *box = m_boxes[n - 1];
        const TDlgMehrKl::Box &state = m_model.box(n);
        // Blocks toggled while the box is written, so setting the model's own tick does not call
        // setTicked again.
        const QSignalBlocker quiet(box);
        box->setText(state.caption);
        box->setChecked(state.ticked);
        box->setEnabled(state.enabled);
        box->setToolTip(m_model.hint(n));
    }
}

// Both buttons close the dialog through the model (closeRequested).
void DlgMehrKlView::accept()
{
    m_model.OKClick();
}

void DlgMehrKlView::reject()
{
    m_model.AbbrechenClick();
}

void connectClassSelection(Program &program, QWidget *parent)
{
    // parent is the connection's context, so the connection ends when parent is destroyed; program
    // is captured by reference and must outlive it.
    QObject::connect(&program.classSelection(), &TDlgMehrKl::showRequested, parent, [&program, parent] {
        execPlaced<DlgMehrKlView>(program, program.classSelection(), parent, QStringLiteral("DlgMehrKl"), false);
    });
}

} // namespace kelvane
