#pragma once

#include "settings/IniFile.h"

#include <QString>

namespace kelvane {

class ProgramOptions;
class UserInterface;

/// The settings files on disk: the pointer files, the ini folder and the program ini in it.
///
/// The pointer files "IniDateiOrdner.ini" and "IniDateiOrdnerBU.ini" live in the home folder:
/// the program folder, or — when the program folder cannot be written, as for an installed
/// program — the per-user folder. The ini folder is the home folder unless the person chose
/// another one. Every folder returned here ends with its separator (see IniFolderRules).
class SettingsFiles {
public:
    /// userFolder: the per-user configuration folder used when programFolder cannot be written;
    /// empty to keep the settings in the program folder whatever happens.
    SettingsFiles(const QString &programFolder, const QString &programFileName, const QString &userFolder);

    /// At start, before any setting is read: finds the ini folder, repairs and updates the
    /// pointer files and brings the program ini's folders up to date. The first time the
    /// per-user folder takes over, the person is told once.
    void ResolveIniFolder(UserInterface &ui);
    /// The same with the writability of the program folder given, not probed.
    void resolve(UserInterface &ui, bool programFolderWritable);
    /// For readers that must not change any file (the command line): the ini folder as the
    /// pointer files name it now, from the program folder's pointer files, else the per-user
    /// folder's, else the program folder. Writes nothing.
    QString findIniFolder() const;

    /// The last step of choosing another ini folder: the pointer files point at newFolder, and
    /// the program ini, the registration field maps and the grid layouts are copied there. The
    /// folder must exist. Returns false, with the cause in error, when a file could not be
    /// written; the ini folder has changed as far as the pointer files got.
    bool changeIniFolder(const QString &newFolder, QString *error = nullptr);

    const QString &programFolder() const { return m_programFolder; }
    const QString &homeFolder() const { return m_homeFolder; }
    bool usesUserFolder() const { return m_homeFolder != m_programFolder; }
    const QString &iniFolder() const { return m_iniFolder; }
    const QString &programIniName() const { return m_programIniName; }
    QString programIniPath() const { return m_iniFolder + m_programIniName; }
    /// A file of the ini folder ("GridView.ini", "MeldeDaten.ini" …).
    QString iniFolderFile(const QString &name) const { return m_iniFolder + name; }
    QString sampleDataFolder() const;

    IniFile loadProgramIni() const { return IniFile::load(programIniPath()); }

    /// The per-user folder of the program and the command line alike: the desktop's folder of
    /// configuration files + "Kelvane" ("~/.config/Kelvane").
    static QString defaultUserFolder();

    /// Whether a file can be created in folder (the folder must exist).
    static bool canWriteIn(const QString &folder);

private:
    /// A fresh installation's folders for what is written: the user's own, not the samples'.
    static void writeToOwnFolders(ProgramOptions &options);

    QString m_programFolder;
    QString m_programIniName;
    QString m_userFolder;
    QString m_homeFolder;
    QString m_iniFolder;
};

} // namespace kelvane
