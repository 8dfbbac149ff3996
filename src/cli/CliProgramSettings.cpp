/*
 * Builds a SettingsFiles around the program folder, picks the ini folder (the one given, else the
 * one SettingsFiles finds) and loads the program ini from it. It then copies the values the
 * commands use into a CliProgramSettings.
 */
#include "cli/CliProgramSettings.h"

#include "data/LongLivedDatabases.h"
#include "settings/IniFile.h"
#include "settings/IniFolderRules.h"
#include "settings/ProgramOptions.h"
#include "settings/SettingsFiles.h"

#include <QCoreApplication>

namespace kelvane {

CliProgramSettings CliProgramSettings::read(const QString &iniFolder)
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    const SettingsFiles files(programFolder, programFolder + QStringLiteral("/kelvane"), SettingsFiles::defaultUserFolder());
    // The trailing separator lets the ini file name be appended directly to form its path.
    const QString folder = iniFolder.isEmpty() ? files.findIniFolder() : IniFolderRules::withTrailingSeparator(iniFolder);
    IniFile file = IniFile::load(folder + files.programIniName());
    const ProgramOptions ini(file);
    CliProgramSettings s;
    // A decimal comma is turned into a point first, so "1,5" gives 1.5; text that still does not
    // parse gives 0.0.
    s.currentFactor = ini.currentFactor().replace(u',', u'.').toDouble();
    s.organiserClub = ini.club(ProgramOptions::ClubName);
    s.organiserShort = ini.club(ProgramOptions::ClubAbbreviation);
    s.racingArea = ini.club(ProgramOptions::ClubArea);
    s.clubsDatabase = ini.folder(ProgramOptions::Folder::ClubsDatabase);
    if (s.clubsDatabase.isEmpty()) // the program opens its default club database then
        s.clubsDatabase = folder + QString::fromLatin1(LongLivedDatabases::DefaultClubsFile);
    s.graphicsFolder = ini.graphicsFolder(programFolder);
    return s;
}

ListSettings CliProgramSettings::listSettings() const
{
    return {organiserClub, organiserShort, racingArea, graphicsFolder, currentFactor};
}

} // namespace kelvane
