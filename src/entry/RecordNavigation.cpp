/*
 * Decides each navigator button from the view's state alone: insert is always usable, and the
 * others depend on content and editing.
 */
#include "entry/RecordNavigation.h"

#include "data/TableView.h"

namespace kelvane {

bool recordNavigatorEnabled(const QString &button, const TableView &view)
{
    const bool editing = view.state() != ViewState::Browse;
    if (button == QLatin1String("insert"))
        return true;
    if (button == QLatin1String("delete"))
        return !view.isEmpty() || editing;
    return editing; // post, cancel
}

} // namespace kelvane
