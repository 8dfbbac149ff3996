#include "app/ProgramSettings.h"

#include "app/IniFile.h"
#include "app/IniFolderRules.h"
#include "app/SettingsFiles.h"
#include "data/FileGroup.h"

namespace kelvane {

namespace {

const QString Folders = QStringLiteral("Verzeichnis");
const QString Html = QStringLiteral("HTML");
const QString Printing = QStringLiteral("Drucken");

struct FolderKey {
    const char *key;
    QString DialogFolders::*member;
};

const FolderKey folderKeys[] = {
    {"TextDatei", &DialogFolders::textList},
    {"HtmlDatei", &DialogFolders::htmlList},
    {"CSVImportDatei", &DialogFolders::csvImport},
    {"CSVExportDatei", &DialogFolders::csvExport},
    {"MeldeCSVDatei", &DialogFolders::registrationCsv},
    {"StammLesen", &DialogFolders::masterOpen},
    {"StammSpeichern", &DialogFolders::masterSaveAs},
    {"StammLoeschen", &DialogFolders::masterDelete},
    {"StammExport", &DialogFolders::masterExport},
    {"Veroeffentlichen", &DialogFolders::publish},
    {"ClubLesen", &DialogFolders::clubsDatabase},
    {"BootLesen", &DialogFolders::boatsDatabase},
};

struct GroupFolderKey {
    const char *key;
    QString FileGroup::*member;
};

const GroupFolderKey groupFolderKeys[] = {
    {"DatenLesen", &FileGroup::openDialogDir},
    {"DatenSpeichern", &FileGroup::saveDialogDir},
    {"BackupInput", &FileGroup::copySourceDir},
    {"BackupOutput", &FileGroup::copyTargetDir},
};

QString fontSizesOrDefault(const QString &digits)
{
    return digits.size() < 9 ? QStringLiteral("111111111") : digits.left(9);
}

} // namespace

ProgramSettings::ProgramSettings(SettingsFiles &files, FileGroup &fileGroup) : m_files(files), m_fileGroup(fileGroup) {}

void ProgramSettings::ReadProgramSettings()
{
    const IniFile ini = m_files.loadProgramIni();
    m_positions.read(ini);
    for (const GroupFolderKey &k : groupFolderKeys)
        m_fileGroup.*k.member = ini.value(Folders, QString::fromLatin1(k.key));
    for (const FolderKey &k : folderKeys)
        folders.*k.member = ini.value(Folders, QString::fromLatin1(k.key));
    htmlFontSizes = fontSizesOrDefault(ini.value(Html, QStringLiteral("FontGroesse")));
    prizeGivingChoice = ini.intValue(Printing, QStringLiteral("Siegerehrung"), 1);
    teamDiscards = ini.intValue(Printing, QStringLiteral("TeamStreicher"), -1);
}

bool ProgramSettings::WriteProgramSettings(QString *error)
{
    IniFile ini = m_files.loadProgramIni();
    m_positions.write(ini);
    // Folders end with their separator, as the defaults do; the two database keys are files.
    for (const GroupFolderKey &k : groupFolderKeys)
        ini.setValue(Folders, QString::fromLatin1(k.key), IniFolderRules::withTrailingSeparator(m_fileGroup.*k.member));
    for (const FolderKey &k : folderKeys) {
        const bool file = k.member == &DialogFolders::clubsDatabase || k.member == &DialogFolders::boatsDatabase;
        ini.setValue(Folders, QString::fromLatin1(k.key), file ? folders.*k.member : IniFolderRules::withTrailingSeparator(folders.*k.member));
    }
    ini.setValue(Html, QStringLiteral("FontGroesse"), fontSizesOrDefault(htmlFontSizes));
    ini.setInt(Printing, QStringLiteral("Siegerehrung"), prizeGivingChoice == 2 || prizeGivingChoice == 3 ? prizeGivingChoice : 1);
    ini.setInt(Printing, QStringLiteral("TeamStreicher"), teamDiscards);
    return ini.saveIfModified(error);
}

bool ProgramSettings::storeValue(const QString &section, const QString &key, const QString &value)
{
    IniFile ini = m_files.loadProgramIni();
    ini.setValue(section, key, value);
    return ini.saveIfModified();
}

} // namespace kelvane
