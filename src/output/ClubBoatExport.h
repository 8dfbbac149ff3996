#pragma once

#include "data/LongLivedDatabases.h"

#include <QString>

class QAbstractItemModel;

namespace kelvane {

class UserInterface;

/// "Clubs nach Excel exportieren" and "Boote nach Excel exportieren": the grid of the clubs or
/// boat-type tab, with its visible columns in their order, to a spreadsheet file beside the
/// database file. There is no dialog: the file is the database's path with ".xls" in place of
/// its extension.
class ClubBoatExport {
public:
    /// ui must outlive the object.
    explicit ClubBoatExport(UserInterface &ui);

    /// The database path with its extension (if any) replaced by ".xls".
    static QString targetPath(const QString &databasePath);

    /// db is Clubs or Boats; grid is that tab's grid model, read row by row as it shows.
    /// Asks before replacing an existing file. Returns whether the file was written.
    bool run(LongLivedDb db, const QString &databasePath, const QAbstractItemModel &grid);

private:
    UserInterface &m_ui;
};

} // namespace kelvane
