/*
 * Locates the program's read-only files by trying its own folder first and the shared data folder
 * beside it second, and tells an installation from a build folder by where the sample regattas
 * are.
 */
#include "common/ProgramData.h"

#include <QDir>
#include <QFileInfo>

namespace kelvane::ProgramData {

QStringList folders(const QString &programFolder)
{
    const QDir program(programFolder);
    return {QDir::cleanPath(program.absolutePath()),
            QDir::cleanPath(program.absoluteFilePath(QString::fromLatin1(InstalledFolder)))};
}

QString find(const QString &programFolder, const QString &name)
{
    const QStringList candidates = folders(programFolder);
    for (const QString &folder : candidates) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo::exists(path))
            return path;
    }
    return QDir(candidates.first()).filePath(name);
}

bool isInstallation(const QString &programFolder)
{
    const QStringList candidates = folders(programFolder);
    const QString samples = QString::fromLatin1(SamplesFolder);
    // Both conditions are needed: samples beside the program mean a build even when the shared
    // folder has them too.
    return !QFileInfo(QDir(candidates.at(0)).filePath(samples)).isDir()
        && QFileInfo(QDir(candidates.at(1)).filePath(samples)).isDir();
}

QStringList systemFolders(const QString &programFolder)
{
    return isInstallation(programFolder) ? folders(programFolder) : QStringList();
}

} // namespace kelvane::ProgramData
