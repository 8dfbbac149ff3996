#pragma once

#include <QString>

class QBoxLayout;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kelvane {

/// Building blocks of the small dialogs that store a new club or boat type: one captioned row
/// per field, "&Speichern" and a cancel button below.
namespace FieldDialogParts {

/// The line edit of a field, named "Ed" + field.
QLineEdit *newFieldEdit(const QString &field, int maxLength, QWidget *parent);

/// A row whose caption's mnemonic moves the focus to the widget.
void addCaptionedRow(QFormLayout &form, const QString &caption, QWidget *widget);

struct SaveCancelButtons {
    QPushButton *save = nullptr;
    QPushButton *cancel = nullptr;
};

/// "&Speichern" ("BtnSpeichern") and the cancel button ("BtnAbbrechen"), right-aligned.
SaveCancelButtons addSaveCancelButtons(QBoxLayout &layout, const QString &cancelCaption, QWidget *parent);

} // namespace FieldDialogParts
} // namespace kelvane
