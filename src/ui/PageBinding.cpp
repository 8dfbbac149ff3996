/*
 * Ties page controls to their models. EnterAsTab turns a bare Enter into Tab on edit fields, combo
 * boxes, spin fields and checkable buttons. FocusReporter reports each focus gain by object name.
 * The free functions connect an edit field to a model, show text in it and move the focus.
 * EnterAsTab::install only reaches the children that exist when it runs, so it has to be called
 * after the page has built its controls.
 */
#include "ui/PageBinding.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace kelvane {

void EnterAsTab::install(QWidget *page)
{
    // The page parents a single filter that serves every matching child, so the filter lives
    // exactly as long as the page.
    auto *filter = new EnterAsTab(page);
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w)
            || (qobject_cast<QAbstractButton *>(w) && qobject_cast<QAbstractButton *>(w)->isCheckable()))
            w->installEventFilter(filter);
    }
}

bool EnterAsTab::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only a plain Return or keypad Enter is converted; with Shift, Ctrl or any other modifier
        // the key passes through unchanged.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            // A combo box whose list is open takes Enter as the choice.
            if (auto *combo = qobject_cast<QComboBox *>(watched); combo && combo->view() && combo->view()->isVisible())
                return false;
            // The Tab goes to the same control, so the control's own Tab handling moves the focus
            // on; returning true then swallows the original Enter.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(watched, &tab);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool FocusReporter::eventFilter(QObject *watched, QEvent *event)
{
    // Controls without an object name are never reported, so the model only hears of named fields.
    if (event->type() == QEvent::FocusIn && !watched->objectName().isEmpty())
        m_report(watched->objectName());
    return QObject::eventFilter(watched, event);
}

void bindLineEdit(QLineEdit *edit, std::function<void(const QString &)> typed, std::function<void()> left)
{
    // textEdited fires only for the person's edits and not for setText, so filling the field from
    // the model is not echoed back as typing.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [typed](const QString &text) { typed(text); });
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [left] { left(); });
}

void showText(QLineEdit *edit, const QString &text)
{
    // Skipping an equal text keeps the cursor and selection, which setText would reset.
    if (edit->text() != text)
        edit->setText(text);
}

void moveFocusTo(QWidget *control)
{
    if (!control || control->hasFocus())
        return; // the person is typing there
    control->setFocus();
    // Selecting the whole text lets the next keystroke replace the old value.
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->selectAll();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(control))
        spin->selectAll();
}

} // namespace kelvane
