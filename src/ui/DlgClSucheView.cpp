/*
 * Shows the club list as a LookupListTable filled once from a TDlgClSuche model. The take,
 * new-club and close buttons forward to the model. There is no sync: the rows are set only here,
 * and the model closes the dialog through closeRequested.
 */
#include "ui/DlgClSucheView.h"

#include "entry/TDlgClSuche.h"
#include "ui/LookupListButtons.h"
#include "ui/LookupListTable.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace kelvane {

DlgClSucheView::DlgClSucheView(TDlgClSuche &model, QWidget *parent) : QDialog(parent), m_model(model)
{
    setObjectName(QStringLiteral("DlgClSuche"));
    setWindowTitle(TDlgClSuche::title());
    resize(640, 420);
    auto *layout = new QVBoxLayout(this);
    m_table = new LookupListTable({QStringLiteral("Club"), QStringLiteral("DSV-Nr."), QStringLiteral("Club-Name"),
                                   QStringLiteral("Bemerkung")},
                                  this);
    m_table->setObjectName(QStringLiteral("LBoxClubs"));
    // The rows, the current row and the first shown row are read once; later model changes do not
    // reach the table.
    m_table->setRows(m_model.rows(), m_model.currentRow(), m_model.firstShownRow());
    layout->addWidget(m_table);

    const auto buttons = LookupListButtons::add(*layout, QStringLiteral("&Neuer Club"), QStringLiteral("BtnNeuerClub"), this);

    connect(m_table, &LookupListTable::rowChosen, &m_model, &TDlgClSuche::choose);
    // Each selection change tells the model the current row before any button is pressed.
    connect(m_table, &QTableWidget::itemSelectionChanged, this, [this] { m_model.setCurrentRow(m_table->chosenRow()); });
    connect(buttons.take, &QPushButton::clicked, this, [this] { m_model.choose(m_table->chosenRow()); });
    connect(buttons.newItem, &QPushButton::clicked, &m_model, &TDlgClSuche::NeuerClubClick);
    connect(buttons.close, &QPushButton::clicked, this, &DlgClSucheView::reject);
    connect(&m_model, &TDlgClSuche::closeRequested, this, [this] { done(QDialog::Accepted); });
    // The focus starts in the table, so the arrow keys move through the clubs at once.
    m_table->setFocus();
}

void DlgClSucheView::reject()
{
    // Closing the window is "Schließen".
    if (m_model.visible())
        m_model.SchliessenClick();
    QDialog::reject();
}

} // namespace kelvane
