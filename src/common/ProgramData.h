#pragma once

#include <QString>
#include <QStringList>

/// The files the program brings along and only reads: the help, the sample regattas, the text
/// lists of the default databases, the templates of the registration field maps. They are found
/// from the program's own folder, never from a path of the machine that built it, so a build
/// folder and an installation (moved or not) behave alike:
///
///   build folder          build/bin/kelvane, build/bin/Beisp-Daten, build/share/kelvane/…
///   installation          <prefix>/bin/kelvane, <prefix>/share/kelvane/…
namespace kelvane::ProgramData {

/// The folder of the sample regattas.
inline constexpr const char *SamplesFolder = "Beisp-Daten";
/// The shared data folder of an installation, relative to its bin folder.
inline constexpr const char *InstalledFolder = "../share/kelvane";

/// The folders searched, in this order: the program's folder, then the shared data folder beside
/// it. Both are absolute and clean, without a trailing separator.
QStringList folders(const QString &programFolder);

/// The first of folders() that holds name (a file or a folder); when none does, name in the
/// program's folder, so that a message about a missing file names where it is expected first.
QString find(const QString &programFolder, const QString &name);

/// Whether the program runs from an installation: its folder holds no samples and the shared
/// data folder beside it does (a build keeps them beside the program). An installation keeps
/// what it writes in the user's folders, even when its own folder could be written (root).
bool isInstallation(const QString &programFolder);

/// The folders that belong to an installation (folders(), when isInstallation()): nothing of a
/// person's work is written into them, even by root. Empty for a build folder.
QStringList systemFolders(const QString &programFolder);

} // namespace kelvane::ProgramData
