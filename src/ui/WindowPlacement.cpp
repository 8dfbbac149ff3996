/*
 * Stores and restores window places in WindowPositions under a key. restore and remember each do
 * one of the two steps. follow attaches a filter object that runs restore on every non-spontaneous
 * show and remember on every non-spontaneous hide, so a window shown again and again returns to
 * where it was last hidden.
 */
#include "ui/WindowPlacement.h"

#include "app/WindowPositions.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kelvane::WindowPlacement {

bool restore(QWidget &window, const WindowPositions &positions, const QString &key, bool sizeable)
{
    const auto p = positions.position(key);
    if (!p)
        return false;
    // A place on a screen that is no longer attached would hide the window.
    if (!QGuiApplication::screenAt(QPoint(p->left + 20, p->top + 20)))
        return false;
    window.move(p->left, p->top);
    if (sizeable) {
        // A size stored at another scale factor or on a larger screen is cut to this one.
        if (p->width > 0 && p->height > 0)
            resizeWithinScreen(window, p->width, p->height);
        if (p->state == WindowPosition::Maximised)
            window.setWindowState(window.windowState() | Qt::WindowMaximized);
    }
    return true;
}

void resizeWithinScreen(QWidget &window, int width, int height)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    QSize size(width, height);
    if (screen) {
        const QSize room = screen->availableGeometry().size();
        // The height is capped at 19/20 of the available height and the width at the whole: with
        // 1000 pixels available, a stored height of 1200 becomes 950.
        size = size.boundedTo(QSize(room.width(), room.height() * 19 / 20));
    }
    window.resize(size);
}

void remember(const QWidget &window, WindowPositions &positions, const QString &key)
{
    WindowPosition p;
    // A minimised state is stored as such; restore only brings back maximised.
    p.state = window.isMaximized() ? WindowPosition::Maximised
              : window.isMinimized() ? WindowPosition::Minimised
                                     : WindowPosition::Normal;
    const QRect normal = window.normalGeometry();
    // A maximised or minimised window's current geometry is not where it should come back to, so
    // its normal geometry is stored instead.
    if (p.state != WindowPosition::Normal && normal.isValid()) {
        // normalGeometry() is the client area; the stored edge is the frame's, like pos().
        const QPoint frameOffset = window.geometry().topLeft() - window.pos();
        p.left = normal.x() - frameOffset.x();
        p.top = normal.y() - frameOffset.y();
        p.width = normal.width();
        p.height = normal.height();
    } else {
        p.left = window.x();
        p.top = window.y();
        p.width = window.width();
        p.height = window.height();
    }
    positions.setPosition(key, p);
}

namespace {

class Follower : public QObject {
public:
    Follower(QWidget &window, WindowPositions &positions, QString key, bool sizeable)
        : QObject(&window), m_positions(positions), m_key(std::move(key)), m_sizeable(sizeable)
    {
        window.installEventFilter(this);
    }

protected:
    // Spontaneous show and hide events come from the window system, such as minimising, and are
    // ignored. Returning false lets the window handle every event as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(watched);
        // Placed before the window manager shows it; remembered as it goes.
        if (event->type() == QEvent::Show && !event->spontaneous())
            restore(*window, m_positions, m_key, m_sizeable);
        else if (event->type() == QEvent::Hide && !event->spontaneous())
            remember(*window, m_positions, m_key);
        return false;
    }

private:
    WindowPositions &m_positions;
    QString m_key;
    bool m_sizeable;
};

} // namespace

void follow(QWidget &window, WindowPositions &positions, const QString &key, bool sizeable)
{
    // The follower is parented to the window and is deleted with it, so the caller keeps no
    // pointer.
    new Follower(window, positions, key, sizeable);
}

} // namespace kelvane::WindowPlacement
