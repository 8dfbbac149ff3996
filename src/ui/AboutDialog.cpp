/*
 * Builds the modal info box: the application title in a bold label one and a half times the
 * default font size, a fixed German description of the program, and a single OK button that
 * accepts the dialog.
 */
#include "ui/AboutDialog.h"

#include "app/MainFormModel.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvane {

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Info"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *name = new QLabel(MainFormModel::applicationTitle(), this);
    name->setObjectName(QStringLiteral("ProductName"));
    QFont big = name->font();
    big.setBold(true);
    // For example, a 9 pt default font becomes 13.5 pt.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);

    auto *comment = new QLabel(
        QStringLiteral("Regatta-Verwaltung für das Wettfahrtbüro:\n"
                       "Meldungen, Ergebnisse, Wertung und Listen\n"
                       "einer Segel- oder Windsurf-Regatta."),
        this);
    comment->setAlignment(Qt::AlignCenter);
    layout->addWidget(comment);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // SetFixedSize gives the dialog the size of its layout's size hint and keeps it from being
    // resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace kelvane
