/*
 * Stores a record inserted through a lookup cursor: a refused post or a database failure cancels
 * the insert, and a success refreshes the browsing grid over the same data.
 */
#include "entry/NewLookupRecord.h"

#include "common/UserInterface.h"
#include "data/TableView.h"

#include <exception>

namespace kelvane {

bool postNewLookupRecord(TableView &lookup, TableView &grid, UserInterface &ui)
{
    try {
        if (!lookup.post()) {
            lookup.cancel();
            return false;
        }
    } catch (const std::exception &e) {
        lookup.cancel();
        ui.message(MsgKind::Error, QString::fromLocal8Bit(e.what()), Buttons::Ok);
        return false;
    }
    refreshLookupGrid(grid);
    return true;
}

void refreshLookupGrid(TableView &grid)
{
    // A grid that is closed or not in browse state is left as it is, so a record being edited in
    // it is not disturbed.
    if (grid.isOpen() && grid.state() == ViewState::Browse)
        grid.refresh();
}

} // namespace kelvane
