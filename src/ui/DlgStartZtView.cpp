/*
 * Lets the user type one time per class number into masked fields and forwards each edit to the
 * TDlgStartZt model, which owns the texts, labels and enabled states. sync copies them back
 * whenever the model reports a change. Enter in a field moves focus onward instead of confirming.
 * OK hands over to the model's OkClick, and the window closes when the model emits closeRequested;
 * Cancel and Escape go through reject.
 */
#include "ui/DlgStartZtView.h"

#include "common/Numbers.h"
#include "entry/TDlgStartZt.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvane {

DlgStartZtView::DlgStartZtView(TDlgStartZt &model, QWidget *parent) : QDialog(parent), m_model(model)
{
    setObjectName(QStringLiteral("DlgStartZt"));
    setWindowTitle(QStringLiteral("Startzeit / Zeitversatz eingeben"));
    auto *layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setToolTip(TDlgStartZt::hint());
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    layout->addWidget(m_title);
    auto *grid = new QGridLayout;
    for (int k = 1; k <= MaxClasses; ++k) {
        auto *label = new QLabel(this);
        auto *field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("EdStartZt%1").arg(k));
        field->setInputMask(QStringLiteral("99:99:99"));
        field->setFixedWidth(90);
        grid->addWidget(label, k - 1, 0);
        grid->addWidget(field, k - 1, 1);
        m_labels[static_cast<size_t>(k - 1)] = label;
        m_fields[static_cast<size_t>(k - 1)] = field;
        // textEdited fires only for user edits, not for the setText calls in sync, so the model's
        // values do not loop back into setTime.
        connect(field, &QLineEdit::textEdited, this, [this, k](const QString &text) { m_model.setTime(k, text); });
        // Enter moves on like Tab (see eventFilter).
        field->installEventFilter(this);
    }
    layout->addLayout(grid);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    layout->addWidget(buttons);
    // The dialog takes its layout's size and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // OK is wired to the model rather than to accept; the button box's accepted signal is left
    // unconnected.
    connect(ok, &QPushButton::clicked, this, [this] { m_model.OkClick(); });
    connect(cancel, &QPushButton::clicked, this, &DlgStartZtView::reject);
    connect(&m_model, &TDlgStartZt::changed, this, &DlgStartZtView::sync);
    connect(&m_model, &TDlgStartZt::closeRequested, this, [this] { done(QDialog::Accepted); });
    sync();
}

void DlgStartZtView::sync()
{
    m_title->setText(m_model.title());
    for (int k = 1; k <= MaxClasses; ++k) {
        const TDlgStartZt::Row &r = m_model.row(k);
        m_labels[static_cast<size_t>(k - 1)]->setText(r.label);
        m_labels[static_cast<size_t>(k - 1)]->setEnabled(r.enabled);
        QLineEdit *field = m_fields[static_cast<size_t>(k - 1)];
        // Rewrites only when the text differs: setText on a line edit moves its cursor, which
        // would disturb a field being typed in.
        if (field->text() != r.time)
            field->setText(r.time);
        field->setEnabled(r.enabled);
    }
}

void DlgStartZtView::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // With no enabled field, focus stays wherever Qt put it.
    for (QLineEdit *field : m_fields) {
        if (!field->isEnabled())
            continue;
        field->setFocus(Qt::OtherFocusReason);
        field->setCursorPosition(0);
        break;
    }
}

bool DlgStartZtView::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in a time field moves on, as Tab does: it must not press the button box's default
    // OK, which would store the times before the person has typed them all.
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(watched)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DlgStartZtView::reject()
{
    // Only a visible model is told of the cancel; the window closes either way.
    if (m_model.visible())
        m_model.AbbrechenClick();
    QDialog::reject();
}

} // namespace kelvane
