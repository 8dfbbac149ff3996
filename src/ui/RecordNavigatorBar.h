#pragma once

#include <QHash>
#include <QString>

class QBoxLayout;
class QToolButton;
class QWidget;

namespace kelvane {

class RecordNavigation;

/// The navigator buttons "insert", "delete", "post" and "cancel" of a page, named prefix + button,
/// added to a layout and forwarded to the page.
class RecordNavigatorBar {
public:
    RecordNavigatorBar(RecordNavigation &page, QWidget *parent, QBoxLayout *layout, const QString &prefix,
                       const QString &insertTip, const QString &deleteTip);

    QToolButton *button(const QString &name) const { return m_buttons.value(name); }
    /// Buttons that never take the focus, so a field keeps it while its record is posted.
    void keepFocusAway();
    /// Each button usable as the page says.
    void syncEnabled();
    /// Usable and shown as the page says; hidden all when shown is false.
    void sync(bool shown = true);

private:
    RecordNavigation &m_page;
    QHash<QString, QToolButton *> m_buttons;
};

} // namespace kelvane
