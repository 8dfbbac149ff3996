/*
 * Finds the settings files on disk and keeps them in step. The constructor fixes the program
 * folder, the per-user folder and the program ini's name, and starts both the home folder and the
 * ini folder at the program folder. resolve() then picks the home folder by whether it can be
 * written, reads and repairs the two pointer files there to learn the ini folder, and applies the
 * IniFolderRules updates to the second pointer file and the program ini before saving them.
 * findIniFolder() reads the same pointers but writes nothing, and changeIniFolder() rewrites the
 * pointers and copies the carried files into a new folder. programIniPath() is built from
 * m_iniFolder, so resolve() has to run before the program ini is read.
 */
#include "settings/SettingsFiles.h"

#include "common/ProgramData.h"
#include "common/UserInterface.h"
#include "data/FileGroup.h"
#include "data/TableEngine.h"
#include "settings/IniFolderRules.h"
#include "settings/ProgramOptions.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace kelvane {

using namespace IniFolderRules;

// The members are initialised in their declaration order, so m_programFolder already holds its
// trailing separator when m_homeFolder and m_iniFolder copy it; programIniPath() therefore names a
// file in the program folder even before resolve() runs.
SettingsFiles::SettingsFiles(const QString &programFolder, const QString &programFileName, const QString &userFolder)
    : m_programFolder(withTrailingSeparator(programFolder)),
      m_programIniName(IniFolderRules::programIniName(programFileName)),
      m_userFolder(withTrailingSeparator(userFolder)),
      m_homeFolder(m_programFolder),
      m_iniFolder(m_programFolder)
{
}

QString SettingsFiles::sampleDataFolder() const
{
    return IniFolderRules::sampleDataFolder(m_programFolder);
}

QString SettingsFiles::defaultUserFolder()
{
    // An empty location gives an empty user folder, and resolve() then never leaves the program
    // folder; the constructor adds the trailing separator that this path lacks.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config.isEmpty() ? QString() : config + QStringLiteral("/Kelvane");
}

bool SettingsFiles::canWriteIn(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    // Checking that the folder exists does not show whether a file can be created in it, so a real
    // file is made; the XXXXXX part becomes unique characters, and QTemporaryFile deletes the file
    // again when probe goes out of scope.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".kelvane-probe-XXXXXX")));
    return probe.open();
}

void SettingsFiles::ResolveIniFolder(UserInterface &ui)
{
    // An installation's folder belongs to the system, whoever runs it.
    resolve(ui, canWriteIn(m_programFolder) && !ProgramData::isInstallation(m_programFolder));
}

void SettingsFiles::resolve(UserInterface &ui, bool programFolderWritable)
{
    // The home folder is reset on every call, so a second resolve() does not stay in a user folder
    // chosen earlier.
    m_homeFolder = m_programFolder;
    bool tellAboutUserFolder = false;
    // The per-user folder is taken only when the program folder cannot be written, a user folder
    // was given and mkpath succeeds (it also succeeds when the folder already exists); otherwise
    // the settings stay in the program folder even if it is read-only.
    if (!programFolderWritable && !m_userFolder.isEmpty() && QDir().mkpath(m_userFolder)) {
        m_homeFolder = m_userFolder;
        // An installed program keeps its settings per user as every desktop program does: only a
        // copy run from a folder of its own is worth a word.
        tellAboutUserFolder = !QFileInfo::exists(m_homeFolder + QString::fromLatin1(PointerFile))
            && !ProgramData::isInstallation(m_programFolder);
    }

    // Settings that cannot be written are simply not kept; the program runs on its defaults.
    IniFile pointer = IniFile::load(m_homeFolder + QString::fromLatin1(PointerFile));
    // Whatever resolvePointerFiles changes in pointer or backup is saved on the next line.
    IniFile backup = IniFile::load(m_homeFolder + QString::fromLatin1(PointerBackupFile));
    m_iniFolder = resolvePointerFiles(m_homeFolder, pointer, backup);
    // Because of &&, the backup is not saved when the pointer save fails; pointersWritten then
    // suppresses the message, so nobody is told about a folder where nothing could be kept.
    const bool pointersWritten = pointer.saveIfModified() && backup.saveIfModified();

    IniFile second = IniFile::load(m_iniFolder + QString::fromLatin1(SecondPointerFile));
    IniFile programIni = loadProgramIni();
    // Read before updateIniFolderFiles, so the comparison below sees whether that update moved the
    // group-save folder.
    const QString savedBefore = ProgramOptions(programIni).folder(ProgramOptions::Folder::GroupSave);
    updateIniFolderFiles(m_programFolder, m_iniFolder, programIniPath(), second, programIni);
    if (ProgramData::isInstallation(m_programFolder)) {
        ProgramOptions options(programIni);
        const QString saved = options.folder(ProgramOptions::Folder::GroupSave);
        // This applies only when the update has just pointed the group-save folder at the
        // read-only samples; a folder that already pointed there before is left alone.
        if (saved != savedBefore && sameFolder(saved, sampleDataFolder()))
            writeToOwnFolders(options);
    }
    // These are saved after the redirection above, so one save carries both the rule updates and
    // the user's own folders.
    second.saveIfModified();
    programIni.saveIfModified();

    if (tellAboutUserFolder && pointersWritten)
        ui.message(MsgKind::Information,
                   QStringLiteral("Im Programmordner\r%1\rkönnen keine Einstellungen gespeichert werden.\r"
                                  "Kelvane legt seine Ini-Dateien deshalb im Ordner\r%2\ran.")
                       .arg(QDir::toNativeSeparators(m_programFolder), QDir::toNativeSeparators(m_homeFolder)),
                   Buttons::Ok);
}

void SettingsFiles::writeToOwnFolders(ProgramOptions &options)
{
    // The installed samples cannot be written: what the person saves, exports or keeps (regattas,
    // lists, the master database, bitmaps) starts in their documents, else their home.
    QString own = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the platform gives no documents folder or that folder
    // does not exist.
    if (own.isEmpty() || !QFileInfo(own).isDir())
        own = QDir::homePath();
    own = withTrailingSeparator(own);
    using F = ProgramOptions::Folder;
    // The folders missing from this list, which are read from or are full file paths, keep
    // whatever value the update set.
    for (F folder : {F::GroupSave, F::TextList, F::HtmlList, F::RegistrationCsv, F::MasterOpen, F::MasterSaveAs,
                     F::MasterDelete, F::MasterExport, F::BackupTarget})
        options.setFolder(folder, own);
    options.setGraphicsFolder(own);
}

QString SettingsFiles::findIniFolder() const
{
    QString home = m_programFolder;
    // The program folder's pointer file wins, and the user folder is consulted only when there is
    // none; when neither folder has one, the program folder is the ini folder.
    if (!QFileInfo::exists(home + QString::fromLatin1(PointerFile)) && !m_userFolder.isEmpty()
        && QFileInfo::exists(m_userFolder + QString::fromLatin1(PointerFile)))
        home = m_userFolder;
    if (!QFileInfo::exists(home + QString::fromLatin1(PointerFile)))
        return m_programFolder;
    IniFile pointer = IniFile::load(home + QString::fromLatin1(PointerFile));
    IniFile backup = IniFile::load(home + QString::fromLatin1(PointerBackupFile));
    // The IniFile objects are never saved, so any repair that resolvePointerFiles makes stays in
    // memory.
    return resolvePointerFiles(home, pointer, backup);
}

bool SettingsFiles::changeIniFolder(const QString &newFolder, QString *error)
{
    // The copies below read from the old folder, so it is kept before m_iniFolder changes.
    const QString oldFolder = m_iniFolder;
    const QString target = withTrailingSeparator(newFolder);

    IniFile pointer = IniFile::load(m_homeFolder + QString::fromLatin1(PointerFile));
    pointer.setValue(QStringLiteral("Gemeinsamer"), QStringLiteral("Ordner"), target);
    // For example, a newFolder of "/data/kelv" gives Ordner "/data/kelv/" and IniDatei
    // "/data/kelv/" followed by the program ini's name.
    pointer.setValue(QStringLiteral("KelvIni"), QStringLiteral("IniDatei"), target + m_programIniName);
    if (!pointer.saveIfModified(error))
        return false;
    IniFile backup = IniFile::load(m_homeFolder + QString::fromLatin1(PointerBackupFile));
    // The backup becomes a copy of the pointer, so the two files name the same folder.
    backup.copyContentFrom(pointer);
    if (!backup.saveIfModified(error))
        return false;
    // Set only after both pointer files were saved; an earlier failure leaves m_iniFolder at the
    // old folder.
    m_iniFolder = target;

    struct Carried {
        QString name;
        bool keepDate;
    };
    const Carried carried[] = {
        {m_programIniName, false},
        {QStringLiteral("MeldeDaten.ini"), false},
        {QString::fromLatin1(GridViewFile), false},
        {QStringLiteral("MeldeDatenRaceOffice.ini"), true},
        {QStringLiteral("MeldeDatenRaceOfficeBU.ini"), true},
    };
    // A failed copy throws EngineError and ends the loop; files copied before it stay in the
    // target, and the pointers already name the target.
    try {
        for (const Carried &c : carried) {
            const QString source = oldFolder + c.name;
            // A file that does not exist in the old folder is skipped, so a folder that never had
            // the registration files can still be changed.
            if (!QFileInfo::exists(source))
                continue;
            if (c.keepDate)
                FileGroup::CopyFileKeepDate(source, target + c.name);
            else
                FileGroup::CopyFile(source, target + c.name);
        }
    } catch (const EngineError &e) {
        if (error)
            *error = e.file() + QStringLiteral(": ") + e.detail();
        return false;
    }

    IniFile second = IniFile::load(target + QString::fromLatin1(SecondPointerFile));
    // The second pointer is written only when its Ordner entry is blank, so one that already
    // exists in the target folder is kept; programIniPath() already uses the new folder here.
    if (second.value(QStringLiteral("Gemeinsamer"), QStringLiteral("Ordner")).trimmed().isEmpty())
        writeSecondPointer(m_programFolder, target, programIniPath(), second);
    return second.saveIfModified(error);
}

} // namespace kelvane
