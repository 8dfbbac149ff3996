#pragma once

#include <QString>
#include <QTextStream>

namespace kelvane {

class FileGroup;

/// Opens the regatta group at path (made absolute) for a command. Its messages are on err
/// (flushed) when it cannot be opened; returns whether it is open.
bool openGroupForCommand(FileGroup &group, const QString &path, QTextStream &err);

} // namespace kelvane
