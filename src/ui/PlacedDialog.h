#pragma once

#include "app/Program.h"
#include "ui/WindowPlacement.h"

#include <QString>

class QWidget;

namespace kelvane {

/// Runs the view of a modal dialog model until it closes, at the place the window stood last
/// (and in its size when the window is sizeable), and remembers where it stood.
template <typename View, typename Model>
void execPlaced(Program &program, Model &model, QWidget *parent, const QString &key, bool sizeable)
{
    View view(model, parent);
    WindowPositions &positions = program.settings().windowPositions();
    WindowPlacement::restore(view, positions, key, sizeable);
    view.exec();
    WindowPlacement::remember(view, positions, key);
}

} // namespace kelvane
