/*
 * Creates the three-button box under a lookup list and adds it to the given layout. It returns the
 * buttons so the caller can connect them.
 */
#include "ui/LookupListButtons.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QPushButton>

namespace kelvane {

LookupListButtons LookupListButtons::add(QBoxLayout &layout, const QString &newCaption, const QString &newObjectName, QWidget *parent)
{
    auto *box = new QDialogButtonBox(parent);
    LookupListButtons b;
    // The roles set each button's place in the box's platform order; nothing is connected here.
    b.take = box->addButton(QStringLiteral("Ü&bernehmen"), QDialogButtonBox::AcceptRole);
    b.take->setObjectName(QStringLiteral("BtnUebernehmen"));
    b.newItem = box->addButton(newCaption, QDialogButtonBox::ActionRole);
    b.newItem->setObjectName(newObjectName);
    b.close = box->addButton(QStringLiteral("&Schließen"), QDialogButtonBox::RejectRole);
    b.close->setObjectName(QStringLiteral("BtnSchliessen"));
    for (QPushButton *button : {b.take, b.newItem, b.close})
        button->setAutoDefault(false);
    layout.addWidget(box);
    return b;
}

} // namespace kelvane
