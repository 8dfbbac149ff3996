/*
 * Reads and writes the program-wide part of the program ini through ProgramOptions: window
 * positions, dialog folders, the HTML font sizes, the prize-giving choice and the team discards.
 * Two tables pair each folder key with a pointer to the member that holds it. Reading and writing
 * loop over the same pairs, so one entry serves both directions. Most folders land in
 * DialogFolders; the file group's four land directly in FileGroup's fields. Each call loads the
 * ini afresh, changes only its own keys and saves only if something changed.
 */
#include "app/ProgramSettings.h"

#include "data/FileGroup.h"
#include "settings/IniFile.h"
#include "settings/IniFolderRules.h"
#include "settings/ProgramOptions.h"
#include "settings/SettingsFiles.h"

namespace kelvane {

namespace {

using Folder = ProgramOptions::Folder;

struct FolderMember {
    Folder folder;
    QString DialogFolders::*member;
};

// Adding a pair here adds the folder to both ReadProgramSettings and WriteProgramSettings; the
// member receives ini.folder(key) verbatim.
const FolderMember folderMembers[] = {
    {Folder::TextList, &DialogFolders::textList},
    {Folder::HtmlList, &DialogFolders::htmlList},
    {Folder::CsvImport, &DialogFolders::csvImport},
    {Folder::CsvExport, &DialogFolders::csvExport},
    {Folder::RegistrationCsv, &DialogFolders::registrationCsv},
    {Folder::MasterOpen, &DialogFolders::masterOpen},
    {Folder::MasterSaveAs, &DialogFolders::masterSaveAs},
    {Folder::MasterDelete, &DialogFolders::masterDelete},
    {Folder::MasterExport, &DialogFolders::masterExport},
    {Folder::Publish, &DialogFolders::publish},
    {Folder::ClubsDatabase, &DialogFolders::clubsDatabase},
    {Folder::BoatsDatabase, &DialogFolders::boatsDatabase},
};

struct GroupFolderMember {
    Folder folder;
    QString FileGroup::*member;
};

// These members belong to the file group, so reading the settings overwrites its dialog folders
// directly. It must therefore run after the file group is built and before its dialogs are used.
const GroupFolderMember groupFolderMembers[] = {
    {Folder::GroupOpen, &FileGroup::openDialogDir},
    {Folder::GroupSave, &FileGroup::saveDialogDir},
    {Folder::BackupSource, &FileGroup::copySourceDir},
    {Folder::BackupTarget, &FileGroup::copyTargetDir},
};

QString fontSizesOrDefault(const QString &digits)
{
    // Shorter than nine characters falls back to nine ones; longer strings are cut, e.g.
    // "1234567890" gives "123456789".
    return digits.size() < 9 ? QStringLiteral("111111111") : digits.left(9);
}

} // namespace

ProgramSettings::ProgramSettings(SettingsFiles &files, FileGroup &fileGroup) : m_files(files), m_fileGroup(fileGroup) {}

void ProgramSettings::ReadProgramSettings()
{
    IniFile file = m_files.loadProgramIni();
    const ProgramOptions ini(file);
    m_positions.read(file);
    for (const GroupFolderMember &k : groupFolderMembers)
        m_fileGroup.*k.member = ini.folder(k.folder);
    for (const FolderMember &k : folderMembers)
        folders.*k.member = ini.folder(k.folder);
    htmlFontSizes = fontSizesOrDefault(ini.htmlFontSizes());
    prizeGivingChoice = ini.prizeGivingChoice();
    teamDiscards = ini.teamDiscards();
}

bool ProgramSettings::WriteProgramSettings(QString *error)
{
    IniFile file = m_files.loadProgramIni();
    ProgramOptions ini(file);
    m_positions.write(file);
    // Folders end with their separator, as the defaults do; the two database keys are files.
    for (const GroupFolderMember &k : groupFolderMembers)
        ini.setFolder(k.folder, IniFolderRules::withTrailingSeparator(m_fileGroup.*k.member));
    for (const FolderMember &k : folderMembers) {
        // Every other folder gets its separator appended, e.g. "C:/Listen" is written as
        // "C:/Listen/".
        const bool isFile = k.folder == Folder::ClubsDatabase || k.folder == Folder::BoatsDatabase;
        ini.setFolder(k.folder, isFile ? folders.*k.member : IniFolderRules::withTrailingSeparator(folders.*k.member));
    }
    ini.setHtmlFontSizes(fontSizesOrDefault(htmlFontSizes));
    // Only 2 and 3 are kept; 0, 1, 4 or any other stored value is written as 1 (all boats).
    ini.setPrizeGivingChoice(prizeGivingChoice == 2 || prizeGivingChoice == 3 ? prizeGivingChoice : 1);
    ini.setTeamDiscards(teamDiscards);
    // The result is what the caller reports. On false, error carries the cause when a pointer was
    // given.
    return file.saveIfModified(error);
}

bool ProgramSettings::storeOptions(const std::function<void(ProgramOptions &)> &change)
{
    // The file is loaded anew for every change, so keys written elsewhere since start are kept and
    // only what change touches differs.
    IniFile file = m_files.loadProgramIni();
    ProgramOptions ini(file);
    change(ini);
    return file.saveIfModified();
}

} // namespace kelvane
