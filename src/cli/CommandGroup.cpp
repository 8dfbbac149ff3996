#include "cli/CommandGroup.h"

#include "data/FileGroup.h"

#include <QFileInfo>

namespace kelvane {

// Opens the group by its absolute path and flushes err so its messages appear before the caller's.
bool openGroupForCommand(FileGroup &group, const QString &path, QTextStream &err)
{
    group.OpenFileGroupPath(QFileInfo(path).absoluteFilePath());
    err.flush();
    return group.isOpen();
}

} // namespace kelvane
