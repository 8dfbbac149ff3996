/*
 * Builds the four navigator tool buttons of a page into the given layout and keeps them keyed by
 * "insert", "delete", "post" and "cancel". Clicks go straight to the RecordNavigation's nav
 * methods, and syncEnabled and sync ask the same object, key by key, whether each button is
 * enabled and shown. The buttons are children of parent; the bar holds only pointers to them.
 */
#include "ui/RecordNavigatorBar.h"

#include "entry/RecordNavigation.h"

#include <QBoxLayout>
#include <QStyle>
#include <QToolButton>

#include <tuple>

namespace kelvane {

RecordNavigatorBar::RecordNavigatorBar(RecordNavigation &page, QWidget *parent, QBoxLayout *layout, const QString &prefix,
                                       const QString &insertTip, const QString &deleteTip)
    : m_page(page)
{
    // The array order is the order in the layout; each object name is prefix + key, so a prefix
    // "Nav" gives "Navinsert" and so on.
    const std::tuple<const char *, QStyle::StandardPixmap, QString> buttons[] = {
        {"insert", QStyle::SP_FileDialogNewFolder, insertTip},
        {"delete", QStyle::SP_TrashIcon, deleteTip},
        {"post", QStyle::SP_DialogApplyButton, QStringLiteral("Änderungen speichern")},
        {"cancel", QStyle::SP_DialogCancelButton, QStringLiteral("Änderungen verwerfen")}};
    for (const auto &[name, icon, tip] : buttons) {
        auto *b = new QToolButton(parent);
        const QString key = QString::fromLatin1(name);
        b->setObjectName(prefix + key);
        b->setIcon(parent->style()->standardIcon(icon));
        b->setToolTip(tip);
        layout->addWidget(b);
        m_buttons.insert(key, b);
    }
    // The lambdas capture the page, not the bar, and use parent as context, so they do not depend
    // on the bar living on and stop firing once parent is destroyed.
    RecordNavigation *target = &m_page;
    QObject::connect(button(QStringLiteral("insert")), &QToolButton::clicked, parent, [target] { target->navInsert(); });
    QObject::connect(button(QStringLiteral("delete")), &QToolButton::clicked, parent, [target] { target->navDelete(); });
    QObject::connect(button(QStringLiteral("post")), &QToolButton::clicked, parent, [target] { target->navPost(); });
    QObject::connect(button(QStringLiteral("cancel")), &QToolButton::clicked, parent, [target] { target->navCancel(); });
}

void RecordNavigatorBar::keepFocusAway()
{
    for (QToolButton *b : std::as_const(m_buttons))
        b->setFocusPolicy(Qt::NoFocus);
}

void RecordNavigatorBar::syncEnabled()
{
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        it.value()->setEnabled(m_page.navigatorEnabled(it.key()));
}

void RecordNavigatorBar::sync(bool shown)
{
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        // Visibility needs both the shown flag and the page's consent; enabled state is set even
        // for hidden buttons.
        it.value()->setVisible(shown && m_page.navigatorShown(it.key()));
        it.value()->setEnabled(m_page.navigatorEnabled(it.key()));
    }
}

} // namespace kelvane
