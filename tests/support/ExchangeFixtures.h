#pragma once

#include <QByteArray>
#include <QString>

namespace kelvane {

class FileGroup;
class TDataModule2;

/// Path of an exchange file under tests/fixtures/ ("Kleinregatta_V4.7.csv").
QString fixturePath(const QString &name);

/// Imports a fixture into the open group, so a test starts from a whole regatta instead of
/// building one in code. The import's own messages go to a user interface of their own and do
/// not show up in the test's. Returns whether the whole file was imported.
bool importFixture(TDataModule2 &dm, FileGroup &group, const QString &name);

/// An exchange file's bytes with its entry lines in the order of their keys, as the export
/// writes them; the fixtures list their entries in the order they were typed.
QByteArray entriesInKeyOrder(const QByteArray &file);

} // namespace kelvane
