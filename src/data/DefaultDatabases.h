#pragma once

#include <QString>
#include <QStringList>

namespace kelvane::DefaultDatabases {

/// The clubs and boat-type databases a fresh installation starts with are built from the text
/// lists "Clubs-4_2013.csv" and "Boote-4_2013.csv" (UTF-8, ';'-separated, a header line naming
/// the fields, '#' lines are comments). They are sample data that the race office replaces with
/// its federation's current lists.

/// Folders searched for the text lists and the field-map templates: those of ProgramData (the
/// program's folder, then the shared data folder beside it; a build copies them there too).
QStringList sourceFolders(const QString &programFolder);

/// Builds a clubs database file from a text list (keys numbered as the record rules number
/// them). The file is written beside the target first and renamed when complete. Returns the
/// number of clubs; throws EngineError when the list cannot be read or the file not written.
int buildClubs(const QString &csvPath, const QString &dbPath);
/// The same for boat types (`Ystick` follows `Yst`).
int buildBoats(const QString &csvPath, const QString &dbPath);

/// At start: builds whichever of the two default files is missing from the given paths, when
/// the path is the default file of the ini folder and a text list is found. A file that exists
/// is never touched. Returns the files built.
QStringList ensureDefaults(const QString &iniFolder, const QString &programFolder, const QString &clubsPath,
                           const QString &boatsPath);

} // namespace kelvane::DefaultDatabases
