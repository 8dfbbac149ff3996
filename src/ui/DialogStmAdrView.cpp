/*
 * Builds the helmsman's address dialog with one line edit per field of DialogStmAdrModel. The
 * edits are filled from the model once at construction and send their text back through
 * bindLineEdit. There is no sync from the model. OK calls the model's ok and Cancel its cancel,
 * both through the accept and reject overrides.
 */
#include "ui/DialogStmAdrView.h"

#include "entry/DialogStmAdrModel.h"
#include "ui/PageBinding.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvane {

DialogStmAdrView::DialogStmAdrView(DialogStmAdrModel &model, QWidget *parent) : QDialog(parent), m_model(model)
{
    setObjectName(QStringLiteral("DialogStmAdr"));
    setWindowTitle(DialogStmAdrModel::title());
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // Maximum input length of each field, looked up by field name below.
    const QHash<QString, int> widths{{QStringLiteral("StmName"), 20},    {QStringLiteral("StmVName"), 15},
                                     {QStringLiteral("StmStrasse"), 30}, {QStringLiteral("StmPLZOrt"), 30},
                                     {QStringLiteral("StmTel"), 16},     {QStringLiteral("StmEMail"), 35},
                                     {QStringLiteral("Sonstiges"), 12}};
    for (const QString &field : DialogStmAdrModel::fields()) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(field);
        edit->setMaxLength(widths.value(field));
        edit->setMinimumWidth(280);
        edit->setText(m_model.control(field).text);
        bindLineEdit(edit, [this, field](const QString &text) { m_model.setText(field, text); }, [] {});
        form->addRow(DialogStmAdrModel::caption(field), edit);
        m_edits.insert(field, edit);
    }
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Abbrechen"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Enter moves on to the next field; OK is a click.
    for (QPushButton *b : buttons->findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    EnterAsTab::install(this);
}

void DialogStmAdrView::accept()
{
    // The model is told first; only then does the dialog close as accepted.
    m_model.ok();
    QDialog::accept();
}

void DialogStmAdrView::reject()
{
    // QDialog also calls reject on Escape and when the window is closed, so each of these tells
    // the model cancel.
    m_model.cancel();
    QDialog::reject();
}

} // namespace kelvane
