/*
 * Builds the new-boat-type dialog as a view of a TDialogBoot model, with four line edits and two
 * combo boxes. Each edit is sent to the model under its field name, and the model's changed signal
 * drives sync, which copies the model's texts back. The model also moves the focus through
 * focusChanged and ends the dialog through closeRequested; saving is left to its SpeichernClick.
 */
#include "ui/DialogBootView.h"

#include "entry/TDialogBoot.h"
#include "ui/FieldDialogParts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvane {

using namespace FieldDialogParts;

DialogBootView::DialogBootView(TDialogBoot &model, QWidget *parent) : QDialog(parent), m_model(model)
{
    setObjectName(QStringLiteral("DialogBoot"));
    setWindowTitle(TDialogBoot::title());
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;

    // Only textEdited is forwarded, and it fires only on typing, so texts that sync writes do not
    // loop back into the model.
    auto lineEdit = [&](const QString &field) {
        QLineEdit *edit = newFieldEdit(field, TDialogBoot::maxLength(field), this);
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString &text) { m_model.setText(field, text); });
        // editingFinished fires on Enter or when the focus leaves, telling the model the field is
        // done.
        connect(edit, &QLineEdit::editingFinished, this, [this, field] { m_model.exitControl(field); });
        // Enter moves on like Tab, as everywhere in the program's dialogs.
        connect(edit, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
        return edit;
    };
    auto addRow = [&](const QString &field, QWidget *w) { addCaptionedRow(*form, TDialogBoot::caption(field), w); };

    m_boot = lineEdit(QStringLiteral("Boot"));
    addRow(QStringLiteral("Boot"), m_boot);
    m_yst = lineEdit(QStringLiteral("Yst"));
    m_yst->setMaximumWidth(60);
    addRow(QStringLiteral("Yst"), m_yst);
    m_ab = new QComboBox(this);
    m_ab->setObjectName(QStringLiteral("ComboAB"));
    m_ab->addItems(TDialogBoot::abItems());
    // currentTextChanged also fires when sync sets the combo, so the model then receives the text
    // it already holds.
    connect(m_ab, &QComboBox::currentTextChanged, this, [this](const QString &t) { m_model.setText(QStringLiteral("AB"), t); });
    addRow(QStringLiteral("AB"), m_ab);
    m_def = lineEdit(QStringLiteral("Def"));
    addRow(QStringLiteral("Def"), m_def);
    m_kategorie = new QComboBox(this);
    m_kategorie->setObjectName(QStringLiteral("ComboKategorie"));
    m_kategorie->setEditable(true);
    m_kategorie->addItems(TDialogBoot::categoryItems());
    // Index -1 leaves the category empty until sync puts in the model's text.
    m_kategorie->setCurrentIndex(-1);
    // The editable combo's own line edit gets the same length limit as the field.
    m_kategorie->lineEdit()->setMaxLength(TDialogBoot::maxLength(QStringLiteral("Kategorie")));
    connect(m_kategorie, &QComboBox::currentTextChanged, this,
            [this](const QString &t) { m_model.setText(QStringLiteral("Kategorie"), t); });
    addRow(QStringLiteral("Kategorie"), m_kategorie);
    m_bemerkung = lineEdit(QStringLiteral("Bemerkung"));
    m_bemerkung->setMinimumWidth(360);
    addRow(QStringLiteral("Bemerkung"), m_bemerkung);
    layout->addLayout(form);
    const SaveCancelButtons buttons = addSaveCancelButtons(*layout, QStringLiteral("A&bbrechen"), this);
    // SetFixedSize makes the dialog exactly as large as its rows need, and it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(buttons.save, &QPushButton::clicked, this, [this] { m_model.SpeichernClick(); });
    connect(buttons.cancel, &QPushButton::clicked, this, &DialogBootView::reject);
    connect(&m_model, &TDialogBoot::changed, this, &DialogBootView::sync);
    connect(&m_model, &TDialogBoot::focusChanged, this, [this](const QString &field) {
        if (QWidget *w = widgetOf(field))
            w->setFocus();
    });
    // done(Accepted) does not pass through reject, so no AbbrechenClick is sent when the model
    // closes the dialog itself.
    connect(&m_model, &TDialogBoot::closeRequested, this, [this] { done(QDialog::Accepted); });
    sync();
}

// Unknown field names give nullptr, which the focus handler skips.
QWidget *DialogBootView::widgetOf(const QString &field) const
{
    if (field == QLatin1String("Boot"))
        return m_boot;
    if (field == QLatin1String("Yst"))
        return m_yst;
    if (field == QLatin1String("AB"))
        return m_ab;
    if (field == QLatin1String("Def"))
        return m_def;
    if (field == QLatin1String("Kategorie"))
        return m_kategorie;
    if (field == QLatin1String("Bemerkung"))
        return m_bemerkung;
    return nullptr;
}

void DialogBootView::sync()
{
    for (QLineEdit *e : {m_boot, m_yst, m_def, m_bemerkung}) {
        // The field name is the edit's object name without its first two characters, so the names
        // given by newFieldEdit must have that form.
        const QString &text = m_model.control(e->objectName().mid(2)).text;
        // Writing only on a difference leaves an unchanged edit's cursor where it is.
        if (e->text() != text)
            e->setText(text);
    }
    const QString ab = m_model.control(QStringLiteral("AB")).text;
    if (m_ab->currentText() != ab)
        m_ab->setCurrentIndex(static_cast<int>(TDialogBoot::abItems().indexOf(ab)));
    const QString kategorie = m_model.control(QStringLiteral("Kategorie")).text;
    if (m_kategorie->currentText() != kategorie)
        m_kategorie->setEditText(kategorie);
}

void DialogBootView::reject()
{
    // AbbrechenClick is sent only while the model still reports the dialog as visible. Escape and
    // the window's close button also lead here.
    if (m_model.visible())
        m_model.AbbrechenClick();
    QDialog::reject();
}

} // namespace kelvane
