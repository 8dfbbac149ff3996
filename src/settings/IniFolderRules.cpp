/*
 * Decides which folder holds the settings, and keeps the pointer files and the program ini's
 * stored folders in step when the installation's drive letter changes. It works only on path
 * strings and IniFile contents. The path helpers treat the first character as the drive and pick
 * '\' or '/' by the path's style; comparisons ignore case when either side is Windows-style.
 * resolvePointerFiles() yields the ini folder from the pointer file and its back-up.
 * updateIniFolderFiles() then reads that folder's second pointer file to choose between writing
 * fresh defaults and moving every stored folder to the new drive.
 */
#include "settings/IniFolderRules.h"

#include "common/ProgramData.h"
#include "settings/IniFile.h"
#include "settings/ProgramOptions.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace kelvane::IniFolderRules {

namespace {

const QString Common = QStringLiteral("Gemeinsamer");
const QString Folder = QStringLiteral("Ordner");
const QString FirstStart = QStringLiteral("ErsterStart");
const QString LastDrive = QStringLiteral("LetztesLW");
const QString KelvIni = QStringLiteral("KelvIni");
const QString IniPath = QStringLiteral("IniDatei");
using OptionFolder = ProgramOptions::Folder;

Qt::CaseSensitivity caseOf(const QString &a, const QString &b)
{
    // A Windows-style path on either side makes the comparison case-insensitive; two POSIX paths
    // compare exactly.
    return isWindowsStyle(a) || isWindowsStyle(b) ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

bool sameDrive(const QString &a, const QString &b)
{
    // The first characters are compared ignoring case, so "e:\" and "E:\" are on one drive.
    return driveLetter(a).toUpper() == driveLetter(b).toUpper();
}

/// The folder, moved to home's drive when it is home apart from the drive letter.
QString followDrive(const QString &folder, const QString &home)
{
    // Example: folder "D:\Kelvane\" with home "E:\Kelvane\" gives "E:\Kelvane\". A folder
    // elsewhere, or one already on home's drive, comes back unchanged.
    if (sameApartFromDrive(folder, home) && !sameDrive(folder, home))
        return withDriveLetter(folder, driveLetter(home));
    return folder;
}

void pointAtHome(IniFile &file, const QString &home)
{
    file.setValue(Common, Folder, home);
    // Clearing FirstStart, written as "0", makes the next start take Folder as it stands instead
    // of resetting it to home.
    file.setBool(Common, FirstStart, false);
}

// The two keys of the CSV exchange files are not among the folders that follow the drive;
// older installations never moved them either.
const OptionFolder drivenFolders[] = {
    OptionFolder::GroupOpen,    OptionFolder::GroupSave,     OptionFolder::TextList,
    OptionFolder::HtmlList,     OptionFolder::RegistrationCsv, OptionFolder::MasterOpen,
    OptionFolder::MasterSaveAs, OptionFolder::MasterDelete,  OptionFolder::MasterExport,
    OptionFolder::BackupSource, OptionFolder::BackupTarget,  OptionFolder::ClubsDatabase,
    OptionFolder::BoatsDatabase};

} // namespace

QString driveLetter(const QString &path)
{
    // Every absolute POSIX path gives "/", so such paths never count as a drive change.
    return path.left(1);
}

QString withDriveLetter(const QString &path, const QString &drive)
{
    if (path.isEmpty())
        return path;
    // Only the first character of drive is used: "E" applied to "D:\Data\" gives "E:\Data\".
    return drive.left(1) + path.mid(1);
}

bool isWindowsStyle(const QString &path)
{
    // A colon as the second character makes a path Windows-style even with forward slashes.
    // Otherwise backslashes count only when no slash appears.
    if (path.size() >= 2 && path[1] == QLatin1Char(':'))
        return true;
    return path.contains(QLatin1Char('\\')) && !path.contains(QLatin1Char('/'));
}

QChar separatorOf(const QString &path)
{
    return isWindowsStyle(path) ? QLatin1Char('\\') : QLatin1Char('/');
}

QString withTrailingSeparator(const QString &folder)
{
    // An empty folder stays empty instead of becoming a bare separator.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + separatorOf(folder);
}

QString subFolder(const QString &folder, const QString &name)
{
    const QString f = withTrailingSeparator(folder);
    // Example: "E:\Kelv" and "SegStamm" give "E:\Kelv\SegStamm\".
    return f + name + separatorOf(f);
}

bool sameApartFromDrive(const QString &a, const QString &b)
{
    // Both sides get a trailing separator before the first character is cut off, so "D:\A" and
    // "e:\a\" compare as "\A\" and "\a\" and count as equal.
    return withTrailingSeparator(a).mid(1).compare(withTrailingSeparator(b).mid(1), caseOf(a, b)) == 0;
}

bool sameFolder(const QString &a, const QString &b)
{
    return withTrailingSeparator(a).compare(withTrailingSeparator(b), caseOf(a, b)) == 0;
}

QString sampleDataFolder(const QString &programFolder)
{
    // An installation keeps the samples in its shared data folder, a build beside the program.
    const QString name = QString::fromLatin1(SampleDataFolderName);
    const QString found = ProgramData::find(programFolder, name);
    // The shared data folder is used only when it exists and is not the program folder's own
    // sample subfolder. Otherwise the path beside the program is returned, even if it does not
    // exist.
    if (QFileInfo(found).isDir() && !sameFolder(found, subFolder(programFolder, name)))
        return withTrailingSeparator(found);
    return subFolder(programFolder, name);
}

QString programIniName(const QString &programFileName)
{
    // Either separator ends the folder part. With neither, both searches give -1 and the whole
    // name is kept.
    const qsizetype slash = std::max(programFileName.lastIndexOf(QLatin1Char('/')),
                                     programFileName.lastIndexOf(QLatin1Char('\\')));
    QString name = programFileName.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only a dot after the first character starts an extension: "Kelvane.exe" gives "Kelvane.ini"
    // and ".cfg" gives ".cfg.ini".
    if (dot > 0)
        name.truncate(dot);
    return name + QStringLiteral(".ini");
}

QString resolvePointerFiles(const QString &homeFolder, IniFile &pointer, IniFile &backup)
{
    const QString home = withTrailingSeparator(homeFolder);

    // A pointer file that names a folder is used as it stands, apart from following the drive; the
    // back-up is consulted only when the pointer names none.
    const QString folder = pointer.value(Common, Folder).trimmed();
    if (!folder.isEmpty()) {
        QString iniFolder;
        // If FirstStart is still set, the settings go to home whatever Folder says.
        if (pointer.boolValue(Common, FirstStart)) {
            pointAtHome(pointer, home);
            iniFolder = home;
        } else {
            iniFolder = followDrive(folder, home);
            if (iniFolder != folder)
                pointer.setValue(Common, Folder, iniFolder);
        }
        // After this branch the back-up mirrors the pointer, so a lost pointer file can later be
        // rebuilt from it.
        backup.copyContentFrom(pointer);
        return withTrailingSeparator(iniFolder);
    }

    // The pointer file is gone or empty: its back-up knows where the settings were.
    const QString saved = backup.value(Common, Folder).trimmed();
    if (!saved.isEmpty()) {
        // A back-up that points anywhere but home (apart from the drive) is not followed: both
        // files are reset to home.
        if (backup.boolValue(Common, FirstStart) || !sameApartFromDrive(saved, home)) {
            pointAtHome(backup, home);
            pointer.copyContentFrom(backup);
            return home;
        }
        const QString iniFolder = followDrive(saved, home);
        // Example: saved "D:\Kelvane\" with home "E:\Kelvane\" returns "E:\Kelvane\" and rewrites
        // the back-up's Folder.
        if (iniFolder != saved)
            backup.setValue(Common, Folder, iniFolder);
        return withTrailingSeparator(iniFolder);
    }

    // When neither file names a folder, home is used and both files get it.
    pointAtHome(backup, home);
    pointer.copyContentFrom(backup);
    return home;
}

void writeSecondPointer(const QString &programFolder, const QString &iniFolder, const QString &programIniPath,
                        IniFile &second)
{
    // On each call Folder, LastDrive and the program ini path are all rewritten, and LastDrive
    // records the program folder's drive for the next comparison.
    second.setValue(Common, Folder, withTrailingSeparator(iniFolder));
    second.setValue(Common, LastDrive, driveLetter(programFolder));
    second.setValue(KelvIni, IniPath, programIniPath);
}

void updateIniFolderFiles(const QString &programFolder, const QString &iniFolder, const QString &programIniPath,
                          IniFile &second, IniFile &programIni)
{
    const QString drive = driveLetter(programFolder);
    // A second pointer file with no Folder means this ini folder was never set up.
    if (second.value(Common, Folder).trimmed().isEmpty()) {
        // A folder that holds no settings at all has never been used: it gets the folders of a
        // fresh installation, so the dialogs open on the sample data and not somewhere at random.
        const bool nothingYet = programIni.sections().isEmpty();
        writeSecondPointer(programFolder, iniFolder, programIniPath, second);
        if (nothingYet)
            writeFreshFolderDefaults(programFolder, iniFolder, programIni);
        return;
    }
    // LastDrive has to be read before writeSecondPointer() overwrites it with the current drive;
    // otherwise a move would never be noticed.
    const QString lastDrive = second.value(Common, LastDrive).trimmed();
    writeSecondPointer(programFolder, iniFolder, programIniPath, second);
    // "*" asks for fresh defaults. Any other letter that differs from the program's drive,
    // ignoring case, triggers the move.
    if (lastDrive == QLatin1String("*"))
        writeFreshFolderDefaults(programFolder, iniFolder, programIni);
    else if (lastDrive.toUpper() != drive.toUpper())
        moveToDrive(drive, programIni);
}

void writeFreshFolderDefaults(const QString &programFolder, const QString &iniFolder, IniFile &programIni)
{
    const QString sample = sampleDataFolder(programFolder);
    const QString master = subFolder(sample, QStringLiteral("SegStamm"));
    const QString ini = withTrailingSeparator(iniFolder);
    // CsvImport, CsvExport and Publish get no default here and keep what the program ini holds.
    const std::pair<OptionFolder, QString> defaults[] = {
        {OptionFolder::GroupOpen, sample},
        {OptionFolder::GroupSave, sample},
        {OptionFolder::TextList, sample},
        {OptionFolder::HtmlList, sample},
        {OptionFolder::RegistrationCsv, subFolder(sample, QStringLiteral("Meldedaten-Import"))},
        {OptionFolder::MasterOpen, master},
        {OptionFolder::MasterSaveAs, master},
        {OptionFolder::MasterDelete, master},
        {OptionFolder::MasterExport, master},
        {OptionFolder::BackupSource, sample},
        {OptionFolder::BackupTarget, sample},
        {OptionFolder::ClubsDatabase, ini + QStringLiteral("Clubs-4_2013.db")},
        {OptionFolder::BoatsDatabase, ini + QStringLiteral("Boote-4_2013.db")},
    };
    ProgramOptions options(programIni);
    for (const auto &[folder, value] : defaults)
        options.setFolder(folder, value);
    // The graphics folder is the program folder itself, ending with its separator.
    options.setGraphicsFolder(withTrailingSeparator(programFolder));
}

void moveToDrive(const QString &drive, IniFile &programIni)
{
    auto move = [&](const ProgramOptions::Key &k) {
        const QString value = programIni.value(k.section, k.key);
        // Empty values stay empty, so an unset folder does not turn into a bare drive letter.
        if (!value.isEmpty())
            programIni.setValue(k.section, k.key, withDriveLetter(value, drive));
    };
    // Only the folders in drivenFolders and the graphics folder follow the drive; CsvImport,
    // CsvExport and Publish keep their letter.
    for (OptionFolder folder : drivenFolders)
        move(ProgramOptions::folderKey(folder));
    move(ProgramOptions::graphicsFolderKey());
}

} // namespace kelvane::IniFolderRules
