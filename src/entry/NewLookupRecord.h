#pragma once

namespace kelvane {

class TableView;
class UserInterface;

/// Posts the record a new-club or new-boat-type dialog inserted through the lookup cursor. A
/// refused record is dropped; one the database fails on is dropped with the failure's message.
/// Returns whether it was stored; then the grid over the same database shows it.
bool postNewLookupRecord(TableView &lookup, TableView &grid, UserInterface &ui);

/// The grid over a lookup database shows what the lookup cursor wrote, unless a record is
/// being edited in it.
void refreshLookupGrid(TableView &grid);

} // namespace kelvane
