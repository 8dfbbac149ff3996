/*
 * Builds the parts the small field dialogs share: a length-capped line edit named after its field,
 * a form row whose label is that edit's buddy, and a right-aligned pair of save and cancel buttons
 * added to a given box layout.
 */
#include "ui/FieldDialogParts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kelvane::FieldDialogParts {

QLineEdit *newFieldEdit(const QString &field, int maxLength, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("Ed") + field);
    edit->setMaxLength(maxLength);
    return edit;
}

void addCaptionedRow(QFormLayout &form, const QString &caption, QWidget *widget)
{
    // The label takes the widget's parent, and setBuddy lets an '&' mnemonic in the caption move
    // the focus to the widget.
    auto *label = new QLabel(caption, widget->parentWidget());
    label->setBuddy(widget);
    form.addRow(label, widget);
}

SaveCancelButtons addSaveCancelButtons(QBoxLayout &layout, const QString &cancelCaption, QWidget *parent)
{
    // Plain buttons: a button box would make "Speichern" the default button, and Enter must move
    // on like Tab instead.
    auto *buttons = new QHBoxLayout;
    // The stretch comes first, so it takes the spare width and pushes both buttons to the right
    // edge.
    buttons->addStretch(1);
    SaveCancelButtons b;
    b.save = new QPushButton(QStringLiteral("&Speichern"), parent);
    buttons->addWidget(b.save);
    b.save->setObjectName(QStringLiteral("BtnSpeichern"));
    b.cancel = new QPushButton(cancelCaption, parent);
    buttons->addWidget(b.cancel);
    b.cancel->setObjectName(QStringLiteral("BtnAbbrechen"));
    // Without this, whichever button has the focus in a dialog acts as default and Enter would
    // press it.
    b.save->setAutoDefault(false);
    b.cancel->setAutoDefault(false);
    layout.addLayout(buttons);
    return b;
}

} // namespace kelvane::FieldDialogParts
