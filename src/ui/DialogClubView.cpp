/*
 * Builds the new-club dialog from the field list of TDialogClub, with one line edit per field.
 * Each edit is forwarded to the model, and on every changed signal sync copies the model's text
 * and enabled state back. Save and cancel go to the model's SpeichernClick and AbbrechenClick, and
 * the model ends the dialog as accepted through closeRequested.
 */
#include "ui/DialogClubView.h"

#include "entry/TDialogClub.h"
#include "ui/FieldDialogParts.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvane {

using namespace FieldDialogParts;

DialogClubView::DialogClubView(TDialogClub &model, QWidget *parent) : QDialog(parent), m_model(model)
{
    setObjectName(QStringLiteral("DialogClub"));
    setWindowTitle(TDialogClub::title());
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // Rows follow the order of fields(); m_edits maps each name to its edit for sync.
    for (const QString &field : TDialogClub::fields()) {
        QLineEdit *edit = newFieldEdit(field, TDialogClub::maxLength(field), this);
        if (field == QLatin1String("ClubName") || field == QLatin1String("Bemerkung"))
            edit->setMinimumWidth(380);
        addCaptionedRow(*form, TDialogClub::caption(field), edit);
        m_edits.insert(field, edit);
        // textEdited fires only on typing, so sync's setText does not echo back into the model.
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString &text) { m_model.setText(field, text); });
        // Enter moves on like Tab, as everywhere in the program's dialogs.
        connect(edit, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    }
    layout->addLayout(form);
    const SaveCancelButtons buttons = addSaveCancelButtons(*layout, QStringLiteral("&Abbrechen"), this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(buttons.save, &QPushButton::clicked, this, [this] { m_model.SpeichernClick(); });
    connect(buttons.cancel, &QPushButton::clicked, this, &DialogClubView::reject);
    connect(&m_model, &TDialogClub::changed, this, &DialogClubView::sync);
    connect(&m_model, &TDialogClub::closeRequested, this, [this] { done(QDialog::Accepted); });
    sync();
}

void DialogClubView::sync()
{
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
        const auto &c = m_model.control(it.key());
        if (it.value()->text() != c.text)
            it.value()->setText(c.text);
        // The enabled state is applied every time, while the text is written only when it differs,
        // so an unchanged edit keeps its cursor.
        it.value()->setEnabled(c.enabled);
    }
}

void DialogClubView::reject()
{
    // Closing the window is "Abbrechen": the entry is told the club was not stored.
    if (m_model.visible())
        m_model.AbbrechenClick();
    QDialog::reject();
}

} // namespace kelvane
