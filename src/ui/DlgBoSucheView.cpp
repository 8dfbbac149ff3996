/*
 * Shows the boat-type list as a LookupListTable with two check boxes and the lookup buttons, all
 * forwarding to a TDlgBoSuche model. Choosing a row or pressing the take button passes the row to
 * the model, which may close the dialog through closeRequested. The model's changed signal drives
 * sync, which mirrors both check boxes and reloads the table only when the model's rows differ
 * from those last shown.
 */
#include "ui/DlgBoSucheView.h"

#include "entry/TDlgBoSuche.h"
#include "ui/LookupListButtons.h"
#include "ui/LookupListTable.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvane {

DlgBoSucheView::DlgBoSucheView(TDlgBoSuche &model, QWidget *parent) : QDialog(parent), m_model(model)
{
    setObjectName(QStringLiteral("DlgBoSuche"));
    setWindowTitle(TDlgBoSuche::title());
    resize(720, 460);
    auto *layout = new QVBoxLayout(this);
    m_table = new LookupListTable({QStringLiteral("Bootstyp"), QStringLiteral("Yardstick"), QStringLiteral("A/B"),
                                   QStringLiteral("Definition"), QStringLiteral("Kategorie"), QStringLiteral("Bemerkung")},
                                  this);
    m_table->setObjectName(QStringLiteral("LBoxBoote"));
    layout->addWidget(m_table);

    auto *checks = new QHBoxLayout;
    m_onlyActive = new QCheckBox(TDlgBoSuche::onlyActiveCaption(), this);
    m_onlyActive->setObjectName(QStringLiteral("ChBNurAktive"));
    m_autoActivate = new QCheckBox(TDlgBoSuche::autoActivateCaption(), this);
    m_autoActivate->setObjectName(QStringLiteral("ChBAktivieren"));
    checks->addWidget(m_onlyActive);
    checks->addWidget(m_autoActivate);
    checks->addStretch();
    layout->addLayout(checks);

    const auto buttons = LookupListButtons::add(*layout, QStringLiteral("&Neuer Bootstyp"), QStringLiteral("BtnNeuerBootstyp"), this);

    // rowChosen goes straight to choose; the take button sends the same chosenRow that the
    // selection handler reports.
    connect(m_table, &LookupListTable::rowChosen, &m_model, &TDlgBoSuche::choose);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, [this] { m_model.setCurrentRow(m_table->chosenRow()); });
    // sync writing the same value back does not loop: setChecked emits toggled only when the state
    // actually changes.
    connect(m_onlyActive, &QCheckBox::toggled, &m_model, &TDlgBoSuche::setOnlyActive);
    connect(m_autoActivate, &QCheckBox::toggled, &m_model, &TDlgBoSuche::setAutoActivate);
    connect(buttons.take, &QPushButton::clicked, this, [this] { m_model.choose(m_table->chosenRow()); });
    connect(buttons.newItem, &QPushButton::clicked, &m_model, &TDlgBoSuche::NeuerBootstypClick);
    connect(buttons.close, &QPushButton::clicked, this, &DlgBoSucheView::reject);
    connect(&m_model, &TDlgBoSuche::changed, this, &DlgBoSucheView::sync);
    connect(&m_model, &TDlgBoSuche::closeRequested, this, [this] { done(QDialog::Accepted); });
    sync();
    m_table->setFocus();
}

void DlgBoSucheView::sync()
{
    m_onlyActive->setChecked(m_model.onlyActive());
    m_autoActivate->setChecked(m_model.autoActivate());
    // Comparing with a copy of the rows last shown avoids refilling the table on changes that only
    // touch the check boxes. Rows are not loaded while the model is not visible.
    if (m_shownRows != m_model.rows() && m_model.visible()) {
        m_shownRows = m_model.rows();
        m_table->setRows(m_shownRows, m_model.currentRow(), m_model.firstShownRow());
    }
}

void DlgBoSucheView::reject()
{
    // Escape and the window's close button also lead here, so each sends SchliessenClick while the
    // model is still visible.
    if (m_model.visible())
        m_model.SchliessenClick();
    QDialog::reject();
}

} // namespace kelvane
