#pragma once

#include "common/ProgramData.h"

#include <QString>
#include <QStringList>

namespace kelvane {

class IniFile;

/// Where the settings live and how they follow an installation that moves to another drive.
///
/// Everything here works on path strings and on IniFile contents in memory, never on the disk,
/// so the rules hold for Windows-style paths ("E:\Kelvane\") as well as for POSIX ones; the
/// caller loads and saves the files. The "drive letter" of a path is its first character: "E"
/// of "E:\Kelvane\", "/" of any absolute POSIX path (which therefore never changes drive).
///
/// A folder ends with a separator. It keeps the style it is written in: a path with a drive
/// letter or with backslashes and no slashes ends with '\', every other path with '/'.
namespace IniFolderRules {

inline constexpr const char *PointerFile = "IniDateiOrdner.ini";
inline constexpr const char *PointerBackupFile = "IniDateiOrdnerBU.ini";
inline constexpr const char *SecondPointerFile = "IniDateiOrdner_2.ini";
inline constexpr const char *GridViewFile = "GridView.ini";
inline constexpr const char *SampleDataFolderName = ProgramData::SamplesFolder;

QString driveLetter(const QString &path);
/// path with its first character replaced by drive; an empty path stays empty.
QString withDriveLetter(const QString &path, const QString &drive);
bool isWindowsStyle(const QString &path);
QChar separatorOf(const QString &path);
QString withTrailingSeparator(const QString &folder);
/// folder + name + separator, in the folder's style.
QString subFolder(const QString &folder, const QString &name);
/// Equal when the first characters (the drive letters) are ignored; trailing separators count
/// as written by withTrailingSeparator().
bool sameApartFromDrive(const QString &a, const QString &b);
bool sameFolder(const QString &a, const QString &b);

/// program folder + "Beisp-Daten" + separator; for an installation, whose program folder has no
/// samples, the "Beisp-Daten" of its shared data folder (ProgramData).
QString sampleDataFolder(const QString &programFolder);

/// The program ini's file name: the program's file name with ".ini" instead of its extension.
QString programIniName(const QString &programFileName);

/// Finds the ini folder from the pointer file and its back-up (which live in homeFolder: the
/// program folder, or the per-user folder when the program folder cannot be written) and brings
/// both up to date in memory: a fresh installation and a lost pointer file fall back to
/// homeFolder, a pointer to homeFolder on another drive follows the drive. Returns the ini
/// folder, ending with its separator.
QString resolvePointerFiles(const QString &homeFolder, IniFile &pointer, IniFile &backup);

/// Brings "IniDateiOrdner_2.ini" of the ini folder up to date and, from what it remembered, the
/// program ini's folders: the fresh-installation defaults when it says "*" (or when neither it
/// nor the program ini hold anything yet), the new drive letter when the program folder moved.
void updateIniFolderFiles(const QString &programFolder, const QString &iniFolder, const QString &programIniPath,
                          IniFile &second, IniFile &programIni);

/// The folders a fresh installation starts with: the sample data beside the program, the clubs
/// and boat-type databases in the ini folder, the graphics in the program folder.
void writeFreshFolderDefaults(const QString &programFolder, const QString &iniFolder, IniFile &programIni);

/// Gives every stored folder (section "Verzeichnis" and GrafikDir) the drive letter drive.
void moveToDrive(const QString &drive, IniFile &programIni);

/// Ordner, LetztesLW and IniDatei of "IniDateiOrdner_2.ini".
void writeSecondPointer(const QString &programFolder, const QString &iniFolder, const QString &programIniPath,
                        IniFile &second);

} // namespace IniFolderRules
} // namespace kelvane
