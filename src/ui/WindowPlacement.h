#pragma once

#include <QString>

class QWidget;

namespace kelvane {

class WindowPositions;

/// Puts windows where they stood last time and remembers where they stand now.
namespace WindowPlacement {

/// Moves the window to its stored left and top edge; a window with a sizeable border also gets
/// its stored size and, when it was maximised, is maximised again. A window stored minimised
/// comes back normal: a program that starts minimised looks as if it had not started. Returns
/// whether the window was placed: false when no position was stored or it lies on no screen.
/// Call it before the window is shown.
bool restore(QWidget &window, const WindowPositions &positions, const QString &key, bool sizeable);

/// Gives the window the wanted size, or less where its screen has no room for it (a large
/// scale factor: 1000 pixels are 2000 at 200 %), leaving room for the title bar.
void resizeWithinScreen(QWidget &window, int width, int height);

/// Stores where the window stands: its normal place and size, and whether it is maximised.
void remember(const QWidget &window, WindowPositions &positions, const QString &key);

/// For a window that is shown and hidden again and again (a tool window, a dialog made once):
/// every time it is shown it goes to its stored place, and every time it is hidden its place
/// is stored. `positions` must outlive the window.
void follow(QWidget &window, WindowPositions &positions, const QString &key, bool sizeable);

} // namespace WindowPlacement
} // namespace kelvane
