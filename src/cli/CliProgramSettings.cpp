#include "cli/CliProgramSettings.h"

#include "app/IniFile.h"
#include "app/IniFolderRules.h"
#include "app/SettingsFiles.h"
#include "app/TOption.h"
#include "data/LongLivedDatabases.h"

#include <QCoreApplication>

namespace kelvane {

CliProgramSettings CliProgramSettings::read(const QString &iniFolder)
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    const SettingsFiles files(programFolder, programFolder + QStringLiteral("/kelvane"), QString());
    const QString folder = iniFolder.isEmpty() ? files.findIniFolder() : IniFolderRules::withTrailingSeparator(iniFolder);
    const IniFile ini = IniFile::load(folder + files.programIniName());
    CliProgramSettings s;
    s.currentFactor = TOption::storedCurrentFactor(ini).replace(u',', u'.').toDouble();
    s.organiserClub = ini.value(QStringLiteral("Club"), QStringLiteral("Name"));
    s.organiserShort = ini.value(QStringLiteral("Club"), QStringLiteral("Abkuerzung"));
    s.racingArea = ini.value(QStringLiteral("Club"), QStringLiteral("Revier"));
    s.clubsDatabase = ini.value(QStringLiteral("Verzeichnis"), QStringLiteral("ClubLesen"));
    if (s.clubsDatabase.isEmpty()) // the program opens its default club database then
        s.clubsDatabase = folder + QString::fromLatin1(LongLivedDatabases::DefaultClubsFile);
    const QString graphics = ini.value(QStringLiteral("Drucken"), QStringLiteral("GrafikDir")).trimmed();
    s.graphicsFolder = IniFolderRules::withTrailingSeparator(graphics.isEmpty() ? programFolder : graphics);
    return s;
}

} // namespace kelvane
