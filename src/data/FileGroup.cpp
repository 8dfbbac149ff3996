/*
 * Manages one regatta's group of table files, each named by a letter. Opening copies the saved
 * group (R47 plus K47, S47, E47, W47 and an optional C47) into working ".db" files, locks them,
 * and points the module's table views at them. Saving writes the working files back through
 * GroupFiles as one replacement, and closing deletes them again. The working base `m_workBase`
 * sits beside the group or in a folder of the program's own and drives every working, journal and
 * lock path. `m_lock` records whether the working files hold unsaved work, so a later run can
 * offer recovery after a crash, and `m_savedCopies` lets a save skip files unchanged since they
 * were copied or written.
 */
#include "data/FileGroup.h"

#include "common/ErrorReport.h"
#include "common/Numbers.h"
#include "common/TextFile.h"
#include "data/GroupFiles.h"
#include "data/TDataModule2.h"
#include "data/TableBulk.h"
#include "data/TableDefs.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kelvane {

namespace {

// The five table letters every group has; loops that also cover the optional crew file append 'C'.
const QString LettersRKSEW = QStringLiteral("RKSEW");

// Assumes a four-character extension such as ".r47": "/x/Lauf.r47" becomes "/x/Lauf". A path
// without one loses its last four characters regardless.
QString withoutExtension(const QString &path)
{
    return path.left(path.size() - 4);
}

// Used both for the folder of a picked group and for the folder that holds a group's working
// files.
QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

/// The saved file of a group for a table letter: base + ".K47". On a case-sensitive file system
/// a group written elsewhere may carry ".k47"; such a file is found as well.
QString savedFile(const QString &base, QChar letter)
{
    // An exact match wins outright; only when it is absent is the folder listed.
    const QString exact = base + QLatin1Char('.') + letter + QStringLiteral("47");
    if (QFileInfo::exists(exact))
        return exact;
    const QFileInfo info(exact);
    const QStringList hits = QDir(info.absolutePath()).entryList({info.fileName()}, QDir::Files | QDir::CaseSensitive);
    if (!hits.isEmpty())
        return exact;
    // Case-insensitive scan of the folder: "/x/Lauf" with 'K' finds "Lauf.k47" when only that
    // spelling exists. When nothing matches, the exact name is returned, so callers still test
    // existence.
    for (const QString &name : QDir(info.absolutePath()).entryList(QDir::Files))
        if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return info.absolutePath() + QLatin1Char('/') + name;
    return exact;
}

/// The saved name of a group's file for a letter, as written: base + ".K47", R the picked file.
QString targetFile(const QString &rFile, QChar letter)
{
    // 'R' maps to the picked file itself, so its own extension spelling is kept. Other letters are
    // built from it: "/x/Lauf.r47" with 'K' gives "/x/Lauf.K47".
    return letter == QLatin1Char('R') ? rFile : withoutExtension(rFile) + QLatin1Char('.') + letter + QStringLiteral("47");
}

/// Working files of a group whose folder cannot take them live in a folder of the program's
/// own, one per group, found again from the group's path after a crash.
QString alternateWorkBase(const QString &base, bool create = true)
{
    // A platform without a writable cache location falls back to the temporary folder.
    QString root = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (root.isEmpty())
        root = QDir::tempPath();
    // The folder name is the first 16 hex digits of the SHA-1 of the group's absolute path, so the
    // same group always maps to the same folder. This is how a later run finds the working files
    // and lock left behind by one that crashed.
    const QByteArray hash =
        QCryptographicHash::hash(QFileInfo(base).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    const QString folder = root + QStringLiteral("/kelvane/Arbeitsdateien/") + QString::fromLatin1(hash);
    // With create false the path is only computed, for callers that look for another program's
    // lock without leaving a folder behind.
    if (create)
        QDir().mkpath(folder);
    return folder + QStringLiteral("/Regatta");
}

/// Whether folder is one of `systemFolders` or lies below one.
bool inSystemFolder(const QString &folder, const QStringList &systemFolders)
{
    // Both sides are cleaned and made absolute before comparing. Appending '/' keeps
    // "/opt/appdata" from counting as lying below "/opt/app".
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    return std::any_of(systemFolders.begin(), systemFolders.end(), [&](const QString &system) {
        const QString root = QDir::cleanPath(QFileInfo(system).absoluteFilePath());
        return clean == root || clean.startsWith(root + QLatin1Char('/'));
    });
}

/// Whether the working files may be written into folder: the process may write there, and the
/// folder is neither marked read-only for everyone (root may write anyway) nor one of the
/// installation's own folders.
bool takesWorkingFiles(const QString &folder, const QStringList &systemFolders)
{
    // `access()` checks the real permissions of this process; the permission-bit test that follows
    // also rejects a folder with no write bit set, which root could still write.
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return false;
    const QFile::Permissions writeBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (!(QFileInfo(folder).permissions() & writeBits))
        return false;
    return !inSystemFolder(folder, systemFolders);
}

/// Where the working files of the group at base go: beside it, unless its folder cannot or
/// should not be written (see takesWorkingFiles()) or the longest name there (a working file's
/// journal) would pass 255 bytes.
QString workBaseFor(const QString &base, const QStringList &systemFolders, bool create = true)
{
    // An empty base stays empty, which makes workingPath() and lockPath() empty as well.
    if (base.isEmpty())
        return base;
    // The journal of the R working file is the longest name: base file name plus "R.db-journal"
    // (12 bytes), counted in UTF-8 bytes. A 243-byte base name fits exactly; 244 sends the working
    // files to the program's own folder.
    const bool fits = QFileInfo(base).fileName().toUtf8().size() + int(std::strlen("R.db-journal")) <= 255;
    if (fits && takesWorkingFiles(folderOf(base), systemFolders))
        return base;
    return alternateWorkBase(base, create);
}

QString lockPathFor(const QString &workBase)
{
    // The lock is derived from the R working file, so it lives wherever the working files do.
    return GroupLock::lockFileOf(workBase + QStringLiteral("R.db"));
}

/// The holder of the group at rFile when another program has it open; none when it is free,
/// stale or ours.
std::optional<GroupLock::Holder> openElsewhere(const QString &rFile, const QStringList &systemFolders)
{
    // Computes the work base without creating the program's folder, so probing a group never
    // leaves a folder behind.
    const QString lock = lockPathFor(workBaseFor(withoutExtension(rFile), systemFolders, false));
    const auto holder = GroupLock::read(lock);
    const auto status = GroupLock::statusOf(lock, holder);
    // A lock from another computer counts as held too, since its holder cannot be checked from
    // here.
    if (status == GroupLock::Status::Live || status == GroupLock::Status::OtherComputer)
        return holder;
    return std::nullopt;
}

QString lockHolderText(const GroupLock::Holder &h)
{
    return QStringLiteral("Programm-Nr. %1 auf dem Rechner \"%2\", seit %3")
        .arg(h.pid)
        .arg(h.host, h.since.toString(QStringLiteral("dd.MM.yyyy hh:mm")));
}

} // namespace

FileGroup::FileGroup(TDataModule2 &dm, UserInterface &ui) : m_dm(dm), m_ui(ui) {}

QString FileGroup::damagedIntentQuestion(const QString &file)
{
    return QStringLiteral("Die Datei \"%1\"\rist von einem abgebrochenen Speichern übrig geblieben und kann nicht gelesen werden.\r"
                          "Solange sie besteht, kann die Regatta nicht geöffnet werden.\r\r"
                          "Die Datei löschen und die Regatta öffnen?")
        .arg(file);
}

void FileGroup::setObserver(FileGroupObserver *observer)
{
    // A null observer is replaced by the built-in one that does nothing, so every `m_observer`
    // call below can go without a null check.
    m_observer = observer ? observer : &m_nullObserver;
}

QString FileGroup::workingPath(QChar letter) const
{
    // Working file for a letter is the work base with the letter and ".db" appended: "/x/Lauf" and
    // 'K' give "/x/LaufK.db". It is empty while no group is set.
    return m_workBase.isEmpty() ? QString() : m_workBase + letter + QStringLiteral(".db");
}

QString FileGroup::lockPath() const
{
    return m_workBase.isEmpty() ? QString() : lockPathFor(m_workBase);
}

QString FileGroup::groupName() const
{
    // Unlike title(), this gives a name even while the group is not yet open; the lock messages
    // use it during opening.
    return m_untitled ? QStringLiteral("Unbenannt.r47") : m_currentPath;
}

QString FileGroup::title() const
{
    // Empty while the group is closed, which the observer receives as "no title".
    if (!isOpen())
        return QString();
    return m_untitled ? QStringLiteral("Unbenannt.r47") : m_currentPath;
}

// Callers pass an empty string to drop the group and its working location.
void FileGroup::setBase(const QString &base)
{
    // A folder of working files of the program's own goes with its group.
    if (!m_workBase.isEmpty() && m_workBase != m_base)
        QDir().rmdir(folderOf(m_workBase));
    m_base = base;
    // Recomputed on every change, so a group moved into a read-only folder gets the program's own
    // folder without further checks.
    m_workBase = workBaseFor(base, m_systemFolders);
}

bool FileGroup::lockGroup()
{
    // At most two passes: the second runs only after the lock could not be written beside the
    // group, with the work base moved to the program's own folder.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QString lock = lockPath();
        // Kept in a member: startWorkingFiles() uses the previous holder to decide whether to
        // offer recovery.
        m_previousHolder = GroupLock::read(lock);
        const GroupLock::Status status = GroupLock::statusOf(lock, m_previousHolder);
        // A live lock in this computer leaves the outcome Busy, which falls through to the
        // "already open" handling at the end of the pass.
        GroupLock::Outcome outcome = GroupLock::Outcome::Busy;
        if (status == GroupLock::Status::OtherComputer) {
            const QString question =
                QStringLiteral("Die Regatta \"%1\" ist auf dem Rechner \"%2\" geöffnet (seit %3).\r"
                               "Ist sie dort nicht mehr geöffnet (z. B. nach einem Absturz), kann die Sperre aufgehoben werden.\r\r"
                               "Sperre aufheben und die Regatta öffnen?")
                    .arg(groupName(), m_previousHolder->host, m_previousHolder->since.toString(QStringLiteral("dd.MM.yyyy hh:mm")));
            // The lock is taken over only when the person confirms that the other computer no
            // longer has the group open; any other answer opens nothing.
            if (m_ui.message(MsgKind::Warning, question, Buttons::YesNo) != Answer::Yes)
                return false;
            outcome = m_lock.takeOver(lock);
        } else if (status != GroupLock::Status::Live) {
            outcome = m_lock.acquire(lock);
        }
        if (outcome == GroupLock::Outcome::Acquired)
            return true;
        // Only a work base beside the group is retried elsewhere. A lock that cannot be written in
        // the program's own folder ends with an error message.
        if (outcome == GroupLock::Outcome::NotWritable && m_workBase == m_base) {
            m_workBase = alternateWorkBase(m_base);
            continue;
        }
        if (outcome == GroupLock::Outcome::NotWritable) {
            m_ui.message(MsgKind::Warning, QStringLiteral("Beim Öffnen der Datei \"%1\"\rist ein Fehler aufgetreten!").arg(lock),
                         Buttons::Ok);
            return false;
        }
        if (outcome == GroupLock::Outcome::WriteFailed) {
            // A full disk: the lock could not be written whole (and was removed again).
            m_ui.message(MsgKind::Warning,
                         QStringLiteral("Beim Öffnen der Datei \"%1\"\rist ein Fehler aufgetreten!\r%2")
                             .arg(lock, TextFile::causeOf(m_lock.lastError())),
                         Buttons::Ok);
            return false;
        }
        // For an untitled group a busy lock fails silently, so NewFileGroup() can try a private
        // folder instead.
        if (m_untitled)
            return false; // a new group goes elsewhere; NewFileGroup decides
        // The lock is read again so the message names the current holder, not the one seen before
        // the attempt.
        const auto holder = GroupLock::read(lock);
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Die Regatta \"%1\" ist bereits geöffnet\r(%2).\r"
                                    "Eine Regatta kann nur in einem Programm zugleich geöffnet sein.")
                         .arg(groupName(), holder ? lockHolderText(*holder) : QStringLiteral("?")),
                     Buttons::Ok);
        return false;
    }
    return false;
}

FileGroup::WorkStart FileGroup::startWorkingFiles(const std::optional<GroupLock::Holder> &previous, bool offerRecovery)
{
    // `whole` stays true only if all five R, K, S, E, W working files exist. Journals and the crew
    // file are optional.
    bool whole = true;
    QDateTime lastChange;
    // `lastChange` is the newest modification time among all working files and journals found. It
    // is shown to the person as the time of the unsaved work.
    for (QChar letter : LettersRKSEW + QLatin1Char('C')) {
        for (const QString &file : {workingPath(letter), workingPath(letter) + QStringLiteral("-journal")}) {
            const QFileInfo info(file);
            if (info.exists())
                lastChange = std::max(lastChange, info.lastModified());
            else if (letter != QLatin1Char('C') && !file.endsWith(QLatin1String("-journal")))
                whole = false;
        }
    }
    // Recovery is offered only when the caller allows it, every table file survived, a previous
    // holder was recorded, and that holder had marked the files as changed.
    if (offerRecovery && whole && previous && previous->changed) {
        const QString question =
            QStringLiteral("Die Regatta \"%1\" wurde zuletzt nicht ordnungsgemäß geschlossen.\r"
                           "Ihre Arbeitsdateien enthalten Änderungen, die nicht gesichert wurden\r"
                           "(letzte Änderung am %2 um %3 Uhr).\r\r"
                           "Wiederherstellen: mit diesen Änderungen weiterarbeiten\r"
                           "Verwerfen: den zuletzt gesicherten Stand öffnen")
                .arg(groupName(), lastChange.toString(QStringLiteral("dd.MM.yyyy")), lastChange.toString(QStringLiteral("hh:mm:ss")));
        if (m_ui.message(MsgKind::Confirmation, question, Buttons::RestoreDiscard) == Answer::Yes) {
            // The lock keeps saying "changed", so a second crash before saving offers the same
            // work again.
            m_lock.setChanged(true);
            return WorkStart::Recovered;
        }
    }
    // Working files and journals of an earlier run are not this open's: a journal replayed into
    // fresh copies would bring back old pages.
    deleteWorkingFiles();
    return WorkStart::Fresh;
}

void FileGroup::abandonOpen(bool keepWork)
{
    // Tables are closed before their files are deleted or left behind.
    CloseAllTables();
    if (keepWork)
        m_lock.leave(); // the unsaved work stays on offer for the next open
    else
        deleteWorkingFiles();
    m_lock.release();
    m_complete = false;
    m_dm.classCache.reset();
    // Clearing the base also removes an emptied folder of the program's own (see setBase()).
    setBase(QString());
    m_currentPath.clear();
    // Marks the empty state as saved, so a following close or new group asks no question.
    MarkSaved();
    m_observer->titleChanged(QString());
    m_observer->groupClosed();
}

bool FileGroup::crewFileMissingAccepted()
{
    // No question when the crew file exists, or when no class has four or more aboard (largest
    // crew 3 or less).
    if (QFileInfo::exists(savedFile(m_base, QLatin1Char('C'))) || largestCrewSize() < 4)
        return true;
    const QString question =
        QStringLiteral("Die Datei  \"%1\"\rwurde nicht gefunden!\r"
                       "Die Regatta hat Klassen mit mehr als drei Personen an Bord; ohne diese Datei sind ihre Mannschaften leer.\r\r"
                       "Die Regatta trotzdem öffnen?")
            .arg(m_base + QStringLiteral(".C47"));
    return m_ui.message(MsgKind::Warning, question, Buttons::YesNo) == Answer::Yes;
}

QString FileGroup::describeFailure(const QString &path) const
{
    // A failing working file is named by the saved file it came from, which is what the person
    // at the desk knows.
    if (!m_untitled && !m_base.isEmpty()) {
        for (QChar letter : LettersRKSEW + QLatin1Char('C'))
            if (path == workingPath(letter))
                return letter == QLatin1Char('R') ? m_currentPath : savedFile(m_base, letter);
    }
    return path;
}

// --- changed state ----------------------------------------------------------------------------

void FileGroup::MarkChanged()
{
    // The saved flag changes even for scratch working files; only the lock stays untouched for
    // them.
    m_saved = false;
    // Scratch working files hold nothing worth recovering; others were copied and indexed
    // without syncing, so before the lock says they hold work they are made whole on disk.
    if (!m_scratch) {
        // Runs once per stretch of unsaved work: the lock changes to "changed" at the end of the
        // first call, and later calls skip the flushing.
        if (isOpen() && m_lock.held() && !m_lock.changed()) {
            for (QChar letter : LettersRKSEW + QLatin1Char('C'))
                Engine::syncDeferredIndexes(workingPath(letter));
            syncWorkingFiles();
        }
        m_lock.setChanged(true);
    }
    m_observer->savedStateChanged(false);
}

void FileGroup::MarkSaved()
{
    m_saved = true;
    // The lock goes back to "no unsaved work", so a crash from here on discards the working files
    // instead of offering them.
    m_lock.setChanged(false);
    m_observer->savedStateChanged(true);
}

// --- copying ----------------------------------------------------------------------------------

void FileGroup::CopyFile(const QString &source, const QString &target)
{
    // A single source and target pair through the same replacement the saves use.
    GroupFiles::replaceTogether({{source, target}});
}

void FileGroup::CopyFileKeepDate(const QString &source, const QString &target)
{
    // As CopyFile(), but with `true` as the third argument of replaceTogether.
    GroupFiles::replaceTogether({{source, target}}, {}, true);
}

// --- tables -----------------------------------------------------------------------------------

void FileGroup::PostAll()
{
    // An optional hook, run before any view is posted, for edits held outside the table views.
    if (m_postPendingEdits)
        m_postPendingEdits();
    TDataModule2 &d = m_dm;
    // These six views are posted first. recountEntries() reads the entry file straight from disk,
    // so edits to it must already be written.
    for (TableView *v : {&d.Regatta, &d.Segler, &d.Seg, &d.SeGr, &d.SeMei, &d.SeSta})
        if (v->isOpen())
            v->postIfEditing();
    // The counts are refreshed only while the group holds unsaved changes.
    if (!IsSaved())
        recountEntries();
    // The views after Crew are not named by the original order; their pending edits would be
    // lost when the tables are closed, so they are posted last.
    for (TableView *v : {&d.Klassen, &d.Ergeb, &d.Wf, &d.Crew, &d.Klass, &d.KlassDr, &d.SegZE, &d.SegDr, &d.ErgDr, &d.WfDr})
        if (v->isOpen())
            v->postIfEditing();
}

void FileGroup::recountEntries()
{
    TableView &seg = m_dm.Seg;
    TableView &kl = m_dm.Klassen;
    if (!seg.isOpen() || !kl.isOpen())
        return;
    // Indexed by class number directly; slot 0 stays unused.
    std::array<int, MaxClasses + 1> counts{};
    // Only six fields of every entry matter: read them straight from the file.
    TableScan scan(seg.filePath(), {QStringLiteral("PKl"), QStringLiteral("SK1"), QStringLiteral("SK2"),
                                    QStringLiteral("SK3"), QStringLiteral("SK4"), QStringLiteral("SK5")},
                   QString(), TableScan::StoredOrder);
    // An entry may name up to six classes (PKl and SK1 to SK5), and each named class gains one.
    // For example, PKl "3" with SK2 "7" adds one to classes 3 and 7. Empty fields are skipped, and
    // text that does not parse gives 0, which is out of range and ignored.
    while (scan.next()) {
        for (int f = 0; f < 6; ++f) {
            const QString t = scan.text(f).trimmed();
            if (t.isEmpty())
                continue;
            const int n = t.toInt();
            if (n >= 1 && n <= MaxClasses)
                ++counts[static_cast<size_t>(n)];
        }
    }

    // The class view is walked with its controls disabled and its position restored afterwards, so
    // the screen neither flickers nor jumps.
    kl.disableControls();
    const int keepPos = kl.recNo();
    for (kl.first(); !kl.eof(); kl.next()) {
        const int nr = kl.integer(QStringLiteral("KlNr"));
        if (nr < 1 || nr > MaxClasses)
            continue;
        const int count = counts[static_cast<size_t>(nr)];
        // The cache is updated for every class in range, but the record is edited only when its
        // stored count is null or differs. An unchanged count leaves the class file untouched.
        m_dm.classCache[nr].entryCount = count;
        if (kl.isNull(QStringLiteral("Anz_Segler")) || kl.integer(QStringLiteral("Anz_Segler")) != count) {
            if (kl.edit()) {
                kl.setInteger(QStringLiteral("Anz_Segler"), count);
                kl.post();
            }
        }
    }
    // A negative record number means no current record, and then the view stays where the walk
    // left it.
    if (keepPos >= 0)
        kl.moveTo(keepPos);
    kl.enableControls();
}

void FileGroup::CloseAllTables()
{
    // The working files keep their indexes: the saved copies lose theirs as they are written
    // (writeSavedFiles), and a reopen need not build them again.
    for (QChar letter : LettersRKSEW + QLatin1Char('C')) {
        // Crew views are skipped when the group has no crew working file; they were never opened
        // on one.
        if (letter == QLatin1Char('C') && !QFileInfo::exists(workingPath(letter)))
            continue;
        for (TableView *v : m_dm.viewsOf(letter)) {
            v->close();
            // Clearing the index name leaves the next open to pick its index afresh.
            v->setIndexName(QString());
        }
    }
}

void FileGroup::ensureIndexes(QChar letter)
{
    // Letters without a primary index get no indexes at all.
    const QString primary = TableDefs::primaryIndex(letter);
    // Built when first needed: unsynced while the working files hold no work (a crash then
    // copies them afresh), synced once they do (see MarkChanged()).
    if (!primary.isEmpty())
        Engine::deferIndexes(workingPath(letter), primary, TableDefs::secondaryIndexes(letter),
                             !m_lock.held() || m_lock.changed());
}

void FileGroup::syncWorkingFiles()
{
    for (QChar letter : LettersRKSEW + QLatin1Char('C')) {
        // A file that does not exist cannot be opened and is skipped, as the crew file often is.
        const int fd = ::open(QFile::encodeName(workingPath(letter)).constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
    // The folder is flushed too, so newly created or renamed working files keep their directory
    // entries after a crash.
    const int folder = ::open(QFile::encodeName(folderOf(workingPath(QLatin1Char('R')))).constData(), O_RDONLY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

void FileGroup::pointViews()
{
    // Only paths are set here; nothing is opened.
    for (QChar letter : LettersRKSEW)
        for (TableView *v : m_dm.viewsOf(letter))
            v->setFilePath(workingPath(letter));
    // With no crew working file the crew view gets an empty path, and OpenAllTables() leaves it
    // closed.
    m_dm.Crew.setFilePath(QFileInfo::exists(workingPath(QLatin1Char('C'))) ? workingPath(QLatin1Char('C')) : QString());
    m_dm.setDatabaseFolder(folderOf(workingPath(QLatin1Char('R'))));
}

void FileGroup::OpenAllTables()
{
    BusyCursor busy(m_ui);
    pointViews();
    TDataModule2 &d = m_dm;
    // `step` holds the letter being opened, so the catch can name the file that failed.
    QChar step = QLatin1Char('R');
    // Each file's connection is held from its indexes to its last view.
    auto indexAndOpen = [&](QChar letter, std::initializer_list<TableView *> views) {
        // The hold lives until the lambda returns, covering the table check, the index build and
        // every view open.
        const FileHold hold(workingPath(letter));
        // A table file of the group in the place of another (K47 copied over R47) opens, but
        // its fields are not the ones the views ask for.
        if (Engine::tableName(workingPath(letter)) != TableDefs::tableName(letter))
            throw EngineError(workingPath(letter), QStringLiteral("falsche Tabelle"));
        ensureIndexes(letter);
        for (TableView *v : views)
            v->open();
    };
    // Order R, K, S, (C), E, W. The first failure stops the rest, which stay closed. Callers learn
    // of it only through `m_failedPath`, which this method sets but never clears.
    try {
        indexAndOpen(step, {&d.Regatta});
        step = QLatin1Char('K');
        indexAndOpen(step, {&d.Klassen, &d.Klass});
        step = QLatin1Char('S');
        indexAndOpen(step, {&d.Segler, &d.Seg, &d.SeGr, &d.SeMei, &d.SeSta, &d.SegZE, &d.SegDr});
        // The crew file is optional, so it is opened only when present.
        if (QFileInfo::exists(workingPath(QLatin1Char('C')))) {
            step = QLatin1Char('C');
            indexAndOpen(step, {&d.Crew});
        }
        step = QLatin1Char('E');
        indexAndOpen(step, {&d.Ergeb, &d.ErgDr});
        step = QLatin1Char('W');
        indexAndOpen(step, {&d.Wf});
    } catch (const EngineError &) {
        m_failedPath = workingPath(step);
    }
}

void FileGroup::createTables()
{
    // Each letter is tried on its own. A failure records its path and goes on with the next
    // letter, so with several failures the last one is what `m_failedPath` names.
    for (QChar letter : LettersRKSEW + QLatin1Char('C')) {
        const QString path = workingPath(letter);
        try {
            Engine::createTable(path, TableDefs::fields(letter), TableDefs::tableName(letter));
            ensureIndexes(letter);
            const auto views = m_dm.viewsOf(letter);
            for (TableView *v : views)
                v->setFilePath(path);
            // The print views are opened by the list code when it needs them.
            for (TableView *v : views)
                if (v != &m_dm.KlassDr && v != &m_dm.WfDr)
                    v->open();
        } catch (const EngineError &) {
            m_failedPath = path;
        }
    }
    // Set even after a failure; callers check `m_failedPath` and abandon the open.
    m_dm.setDatabaseFolder(folderOf(workingPath(QLatin1Char('R'))));
}

void FileGroup::deleteWorkingFiles()
{
    // The records describe the working files being removed, so they would be wrong for any copied
    // later.
    m_savedCopies.clear();
    for (QChar letter : LettersRKSEW + QLatin1Char('C')) {
        const QString path = workingPath(letter);
        if (!path.isEmpty()) {
            QFile::remove(path);
            QFile::remove(path + QStringLiteral("-journal"));
            Engine::forgetDeferredIndexes(path);
            // Only scratch files were marked, so only they need the mark taken off their path.
            if (m_scratch)
                Engine::setScratch(path, false);
        }
    }
    // The next working files start as regular ones until openGroupAt() decides otherwise.
    m_scratch = false;
}

bool FileGroup::writeSavedFiles(const QString &targetBase, bool withCrew)
{
    // A saved file whose working copy nobody wrote since it was copied or saved is left as it
    // is: a command that changes the class records does not copy and sync 15,000 results again.
    std::vector<std::pair<QChar, GroupFiles::Replacement>> written;
    // K, S, E, W and C are written only when savedCopyCurrent() cannot confirm the target already
    // holds their content.
    auto add = [&](QChar letter, const QString &target) {
        if (!savedCopyCurrent(letter, target))
            written.push_back({letter, {workingPath(letter), target}});
    };
    // The regatta record always: its target anchors the save's intent, where a crash recovery
    // looks for it.
    written.push_back({QLatin1Char('R'), {workingPath(QLatin1Char('R')), m_savedPath}});
    for (QChar letter : QStringLiteral("KSEW"))
        add(letter, targetBase + QLatin1Char('.') + letter + QStringLiteral("47"));
    const QString crewTarget = targetBase + QStringLiteral(".C47");
    if (withCrew)
        add(QLatin1Char('C'), crewTarget);
    else if (QFileInfo::exists(savedFile(targetBase, QLatin1Char('C'))))
        written.push_back({QLatin1Char('C'), {QString(), savedFile(targetBase, QLatin1Char('C'))}}); // an older group's crew file is not this one's
    std::vector<GroupFiles::Replacement> items;
    for (const auto &w : written)
        items.push_back(w.second);
    try {
        // A replacement left half done at this group is settled first, so the new one starts from
        // a known state.
        GroupFiles::recoverInterruptedReplace(m_savedPath);
        // The saved files carry no index: the copies lose theirs, and the working files keep
        // them, so reopening after a save need not build them again.
        GroupFiles::replaceTogether(items, [](const QString &temp) { Engine::stripIndexesOfCopy(temp); });
    } catch (const EngineError &e) {
        // Nothing in `m_savedCopies` changes on failure, so the records still describe what was
        // there before.
        m_ui.message(MsgKind::Warning, QStringLiteral("Beim Speichern der Datei \"%1\"\rist ein Fehler aufgetreten!").arg(e.file()),
                     Buttons::Ok);
        return false;
    }
    // Entries with an empty source drop their record; every written file records the new saved
    // copy to compare against on the next save.
    for (const auto &[letter, item] : written) {
        if (item.source.isEmpty())
            m_savedCopies.erase(letter);
        else
            rememberSavedCopy(letter, item.target);
    }
    return true;
}

void FileGroup::rememberSavedCopies(const std::vector<GroupFiles::Replacement> &copies)
{
    // Matches by working-file target; the source of each pair is the saved file the record
    // describes.
    for (QChar letter : LettersRKSEW + QLatin1Char('C'))
        for (const GroupFiles::Replacement &c : copies)
            if (c.target == workingPath(letter))
                rememberSavedCopy(letter, c.source);
}

void FileGroup::rememberSavedCopy(QChar letter, const QString &saved)
{
    // Without a change counter or an existing saved file there is nothing to compare later, so any
    // old record is dropped.
    const std::optional<quint32> counter = Engine::changeCounter(workingPath(letter));
    const QFileInfo info(saved);
    if (!counter || !info.exists()) {
        m_savedCopies.erase(letter);
        return;
    }
    // Stores the saved file's absolute path, size and modification time together with the working
    // file's change counter and index-only commit count.
    m_savedCopies[letter] = SavedCopy{info.absoluteFilePath(), *counter, Engine::indexOnlyCommits(workingPath(letter)), info.size(),
                                      info.lastModified().toMSecsSinceEpoch()};
}

bool FileGroup::savedCopyCurrent(QChar letter, const QString &saved) const
{
    const auto it = m_savedCopies.find(letter);
    // No record means the file is always written.
    if (it == m_savedCopies.end())
        return false;
    const QFileInfo info(saved);
    // Any change to the saved file by path, size or modification time voids the record.
    if (!info.exists() || info.absoluteFilePath() != it->second.saved || info.size() != it->second.size
        || info.lastModified().toMSecsSinceEpoch() != it->second.modified)
        return false;
    // Commits that only built the working file's indexes leave what a save would write as it was.
    const QString working = workingPath(letter);
    // Index-only commits since the record are taken off the current counter before comparing.
    // Record 10 (2 index-only), now 13 (5 index-only) gives 13 − 3 = 10, which is current.
    // Unsigned arithmetic keeps this consistent if the counters wrap.
    const quint32 indexCommits = Engine::indexOnlyCommits(working) - it->second.indexOnlyCommits;
    const std::optional<quint32> counter = Engine::changeCounter(working);
    return counter && *counter - indexCommits == it->second.changeCounter;
}

bool FileGroup::crewRecordsEmpty()
{
    TableView &crew = m_dm.Crew;
    // A closed crew view counts as empty.
    if (!crew.isOpen())
        return true;
    // The master link is switched off so the walk visits every crew record, not just the current
    // sailor's. It is restored afterwards.
    const bool link = crew.masterLinkActive();
    crew.disableControls();
    crew.setMasterLinkActive(false);
    bool empty = true;
    for (crew.first(); !crew.eof() && empty; crew.next()) {
        for (const FieldDef &f : crew.fieldDefs()) {
            // Any non-null field other than the sailor key SSNr makes the file non-empty; the walk
            // stops at the first such record.
            if (f.name.compare(QLatin1String("SSNr"), Qt::CaseInsensitive) != 0 && !crew.isNull(f.name)) {
                empty = false;
                break;
            }
        }
    }
    crew.setMasterLinkActive(link);
    crew.enableControls();
    return empty;
}

int FileGroup::largestCrewSize()
{
    // The cache value is the floor of the result. When the class view is closed or a pending edit
    // cannot be posted, it is the whole result.
    int largest = m_dm.classCache.largestCrewSize();
    TableView &kl = m_dm.Klass;
    if (!kl.isOpen() || !kl.postIfEditing())
        return largest;
    // Read past the view: its refresh would build the class file's indexes for nothing, and a
    // save would then take the file for changed.
    for (TableScan scan(kl.filePath(), {QStringLiteral("Msch_St")}, QString(), TableScan::StoredOrder); scan.next();)
        largest = std::max(largest, scan.text(0).trimmed().toInt());
    return largest;
}

void FileGroup::EnsureCrewTable()
{
    const QString path = workingPath(QLatin1Char('C'));
    // Nothing to do without an open group, or when the crew working file already exists.
    if (!isOpen() || QFileInfo::exists(path))
        return;
    TableView &seg = m_dm.Segler;
    TableView &crew = m_dm.Crew;
    setStepNumber(180);
    // The sailor view's index and filter are saved, then the filter is switched off so every
    // sailor gets a crew record.
    const QString index = seg.indexName(), filter = seg.filter();
    const bool filtered = seg.filtered();
    seg.disableControls();
    try {
        Engine::createTable(path, TableDefs::fields(QLatin1Char('C')), TableDefs::tableName(QLatin1Char('C')));
        ensureIndexes(QLatin1Char('C'));
        crew.setFilePath(path);
        crew.open();
        // An empty index and a disabled filter let the walk cover all sailors.
        seg.setIndexAndFilter(QString(), filter, false);
        // With the master link off, findKey() searches all crew records, not only those linked to
        // the current sailor.
        crew.setMasterLinkActive(false);
        {
            // All inserts run inside one transaction scope on the crew view.
            TransactionScope tx{&crew};
            for (seg.first(); !seg.eof(); seg.next()) {
                const QString key = seg.text(QStringLiteral("SSNr"));
                // A sailor key already present gets no second record, which also covers duplicate
                // keys among the sailors.
                if (crew.findKey({key}))
                    continue;
                crew.insert();
                crew.setText(QStringLiteral("SSNr"), key);
                crew.post();
            }
        }
        crew.setMasterLinkActive(true);
        seg.setIndexAndFilter(index, filter, filtered);
        seg.enableControls();
        // The step number is reset only on success; the catch reports the error through
        // showNumberedError().
        setStepNumber(0);
    } catch (const std::exception &) {
        crew.setMasterLinkActive(true);
        seg.enableControls();
        showNumberedError(m_ui);
    }
}

// --- life cycle -------------------------------------------------------------------------------

void FileGroup::NewFileGroup(bool offerRecovery)
{
    // A group still open after the close, because the close was cancelled or left unsaved, stops
    // the new one.
    CloseFileGroup();
    if (!IsSaved() || m_closeCancelled)
        return;
    m_untitled = true;
    m_savedPath.clear();
    m_failedPath.clear();
    m_complete = false;
    // The name "Unbenannt" is what SaveCommand() later recognises to route to Save As.
    setBase(QDir(m_dataFolder).filePath(QStringLiteral("Unbenannt")));
    if (!lockGroup()) {
        // Another program works on a new group in this folder: this one gets a folder of its own.
        static int counter = 0;
        // The process id in the folder name keeps two programs sharing the temporary folder apart.
        const QString own = QDir::temp().filePath(QStringLiteral("kelvane-%1-%2").arg(::getpid()).arg(++counter));
        QDir().mkpath(own);
        setBase(QDir(own).filePath(QStringLiteral("Unbenannt")));
        if (!lockGroup()) {
            setBase(QString());
            return;
        }
    }
    // An untitled group's current path is its R working file; title() and groupName() show the
    // placeholder name instead.
    m_currentPath = workingPath(QLatin1Char('R'));
    m_observer->resetRegattaState();
    m_dm.classCache.reset();
    WorkStart start;
    {
        BusyCursor busy(m_ui);
        // An untitled group left by a crashed run can be recovered too, when the caller allows it.
        start = startWorkingFiles(m_previousHolder, offerRecovery);
        // Recovered files are reopened as they are; otherwise fresh empty tables are created.
        if (start == WorkStart::Recovered)
            OpenAllTables();
        else
            createTables();
    }
    m_observer->openLongLivedDatabases();
    if (!m_failedPath.isEmpty()) {
        m_ui.message(MsgKind::Warning,
                     QStringLiteral("Beim Erzeugen der neuen Datei \"%1\"\rist ein Fehler aufgetreten!").arg(m_failedPath),
                     Buttons::Ok);
        // A failed recovery keeps the working files on offer; a failed fresh creation deletes
        // them.
        abandonOpen(start == WorkStart::Recovered);
        return;
    }
    m_complete = true;
    if (start == WorkStart::Recovered) {
        m_observer->applyRegattaSettings();
        // Recovered work counts as unsaved, so closing asks whether to save it.
        MarkChanged();
    } else {
        m_observer->fillNewRegattaSettings();
        MarkSaved();
    }
    m_observer->groupOpened(true);
    m_observer->titleChanged(title());
}

void FileGroup::OpenFileGroup()
{
    FileDialogOptions options{QStringLiteral("Datei-Gruppe öffnen..."), QString::fromLatin1(FileFilter), QStringLiteral("r47"),
                              openDialogDir, openDialogFileName};
    const auto picked = m_ui.openFile(options);
    // No result means the dialog was dismissed: nothing changes.
    if (!picked)
        return;
    if (picked->isEmpty()) {
        // An empty pick is recorded in `m_failedPath`, where callers can see that nothing was
        // opened.
        m_failedPath = QStringLiteral("Abbruch");
        return;
    }
    openGroupAt(*picked);
}

void FileGroup::openGroupAt(const QString &picked)
{
    m_failedPath.clear();
    // The current group is closed first; a cancelled or still-unsaved close stops the open.
    CloseFileGroup();
    if (!IsSaved() || m_closeCancelled)
        return;
    m_currentPath = picked;
    m_dataFolder = folderOf(picked);
    openDialogDir = saveDialogDir = m_dataFolder;
    m_observer->resetRegattaState();
    m_dm.classCache.reset();
    // Marked saved before the lock is tried, so a failed open leaves nothing that asks to be
    // saved.
    MarkSaved();
    setBase(withoutExtension(m_currentPath));
    m_untitled = false;
    m_complete = false;
    // Undoes the lock and the paths for every early exit below.
    auto giveUp = [&] {
        m_lock.release();
        setBase(QString());
        m_currentPath.clear();
    };
    if (!lockGroup()) {
        giveUp();
        return;
    }
    // A save that a crash interrupted is finished (or undone) before anything is read.
    try {
        try {
            // An interrupted save of this group is settled before any saved file is checked or
            // copied.
            GroupFiles::recoverInterruptedReplace(m_currentPath);
        } catch (const GroupFiles::DamagedIntent &e) {
            // What is left of an interrupted save cannot be read: it would bar the group for
            // good, so it goes when the person agrees.
            if (m_ui.message(MsgKind::Warning, damagedIntentQuestion(e.file()), Buttons::YesNo) != Answer::Yes
                || !GroupFiles::removeIntent(m_currentPath))
                throw;
        }
    } catch (const EngineError &e) {
        m_ui.message(MsgKind::Warning, QStringLiteral("Beim Öffnen der Datei \"%1\"\rist ein Fehler aufgetreten!").arg(e.file()),
                     Buttons::Ok);
        giveUp();
        return;
    }

    // All five table files must exist before anything is copied; a missing crew file is handled
    // later by crewFileMissingAccepted().
    for (QChar letter : LettersRKSEW) {
        const QString file = letter == QLatin1Char('R') ? m_currentPath : savedFile(m_base, letter);
        if (!QFileInfo::exists(file)) {
            // The message names the exact ".K47"-style spelling, not whatever case savedFile()
            // looked for.
            const QString named = letter == QLatin1Char('R') ? m_currentPath : m_base + QLatin1Char('.') + letter + QStringLiteral("47");
            m_ui.message(MsgKind::Warning, QStringLiteral("Die Datei  \"%1\"\rwurde nicht gefunden!").arg(named), Buttons::Ok);
            giveUp();
            return;
        }
    }

    WorkStart start;
    {
        BusyCursor busy(m_ui);
        // No recovery flag is passed here, so the method's default applies.
        start = startWorkingFiles(m_previousHolder);
        try {
            // Recovered working files are used as they are; only a fresh start copies the saved
            // files.
            if (start == WorkStart::Fresh) {
                std::vector<GroupFiles::Replacement> copies;
                copies.push_back({m_currentPath, workingPath(QLatin1Char('R'))});
                for (QChar letter : QStringLiteral("KSEW"))
                    copies.push_back({savedFile(m_base, letter), workingPath(letter)});
                const QString crew = savedFile(m_base, QLatin1Char('C'));
                if (QFileInfo::exists(crew))
                    copies.push_back({crew, workingPath(QLatin1Char('C'))});
                GroupFiles::copyWorkingFiles(copies);
                // These records let the next save skip files unchanged since this copy.
                rememberSavedCopies(copies);
            }
            // Set either way: a program that died left its paths as they were.
            m_scratch = m_keepsNothing && start == WorkStart::Fresh;
            for (QChar letter : LettersRKSEW + QLatin1Char('C'))
                Engine::setScratch(workingPath(letter), m_scratch);
            // Groups written before a field was widened or added; each file's connection is
            // held on for its indexes and views.
            std::vector<std::unique_ptr<FileHold>> holds;
            for (QChar letter : LettersRKSEW)
                holds.push_back(Engine::upgradeFieldsAndHold(workingPath(letter), TableDefs::fields(letter)));
            OpenAllTables();
        } catch (const EngineError &e) {
            m_failedPath = e.file();
        }
    }
    // The crew question is asked only after an open that did not fail; declining abandons the open
    // like a failure.
    if (m_failedPath.isEmpty() && !crewFileMissingAccepted()) {
        abandonOpen(start == WorkStart::Recovered);
        return;
    }
    m_observer->openLongLivedDatabases();
    if (!m_failedPath.isEmpty()) {
        m_ui.message(MsgKind::Warning,
                     QStringLiteral("Beim Öffnen der Datei \"%1\"\rist ein Fehler aufgetreten!").arg(describeFailure(m_failedPath)),
                     Buttons::Ok);
        abandonOpen(start == WorkStart::Recovered);
        return;
    }
    // The saved path is set only after a complete open, so a failed one never points a later save
    // at this group.
    m_savedPath = m_currentPath;
    m_complete = true;
    if (start == WorkStart::Recovered)
        MarkChanged();
    else
        MarkSaved();
    // Settings are applied after the saved state is set.
    m_observer->applyRegattaSettings();
    m_observer->groupOpened(false);
    m_observer->titleChanged(title());
}

void FileGroup::SaveFileGroupAs()
{
    FileDialogOptions options{QStringLiteral("Datei-Gruppe Speichern unter..."), QString::fromLatin1(FileFilter),
                              QStringLiteral("r47"), saveDialogDir, m_untitled ? QString() : m_currentPath};
    const auto picked = m_ui.saveFile(options);
    // Untitled groups have no saved path of their own to return to.
    const QString keptSavedPath = m_untitled ? QString() : m_currentPath;
    if (!picked || picked->isEmpty()) {
        m_savedPath = keptSavedPath;
        return;
    }
    // Targets on drive A: are refused before any other check.
    if (picked->startsWith(QLatin1String("A:")) || picked->startsWith(QLatin1String("a:"))) {
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Das Speichern der Dateigruppe mit \"Speichern unter..\" auf ein\rDiskettenlaufwerk ist nicht möglich!\r\r"
                                    "Bitte schließen Sie die Dateigruppe in Kelvane, und kopieren Sie\rdann die Dateigruppe (5 oder 6 Dateien) "
                                    "mit dem Explorer auf die Diskette."),
                     Buttons::Ok);
        return;
    }
    if (!mayOverwrite(m_ui, *picked)) {
        m_savedPath = keptSavedPath;
        return;
    }
    // Checked only when the target is another group than the one open here.
    if (withoutExtension(*picked) != m_base) {
        if (const auto holder = openElsewhere(*picked, m_systemFolders)) {
            m_ui.message(MsgKind::Error,
                         QStringLiteral("Die Regatta \"%1\" ist in einem anderen Programm geöffnet\r(%2)\r"
                                        "und kann jetzt nicht überschrieben werden.")
                             .arg(*picked, lockHolderText(*holder)),
                         Buttons::Ok);
            m_savedPath = keptSavedPath;
            return;
        }
    }
    const QString previousCurrent = m_currentPath, previousSaved = m_savedPath;
    // Both paths must point at the target before SaveFileGroup(true) runs, because
    // writeSavedFiles() writes the R file to `m_savedPath`.
    m_savedPath = m_currentPath = *picked;
    saveDialogDir = openDialogDir = folderOf(*picked);
    openDialogFileName = *picked;
    if (SaveFileGroup(true)) {
        m_untitled = false;
        m_observer->titleChanged(title());
    } else if (isOpen()) {
        m_currentPath = previousCurrent;
        m_savedPath = previousSaved;
    }
}

bool FileGroup::SaveFileGroup(bool saveAsMode)
{
    if (!isOpen())
        return false;
    TDataModule2 &d = m_dm;
    m_observer->rememberSelections();
    // These views are kept quiet from posting until the tables are reopened; enableAll() turns
    // them on again on every path.
    const std::vector<TableView *> quiet{&d.Klassen, &d.Segler, &d.Seg, &d.SegZE};
    for (TableView *v : quiet)
        v->disableControls();
    auto enableAll = [&] {
        for (TableView *v : quiet)
            v->enableControls();
    };

    PostAll();
    // Tables are closed before the working files are read for writing.
    CloseAllTables();
    const QString newBase = withoutExtension(m_savedPath);
    // The crew file is written only if the group has a crew working file.
    const bool hasCrew = QFileInfo::exists(workingPath(QLatin1Char('C')));
    {
        BusyCursor busy(m_ui);
        if (!writeSavedFiles(newBase, hasCrew)) {
            // Nothing was replaced: the working files are untouched, so the group simply stays
            // open and changed, and the person can save elsewhere.
            m_failedPath.clear();
            // The working files are reopened where they are; only a failure to reopen them is
            // reported here.
            OpenAllTables();
            enableAll();
            if (!m_failedPath.isEmpty()) {
                m_ui.message(MsgKind::Warning,
                             QStringLiteral("Beim Öffnen der Datei \"%1\"\rist ein Fehler aufgetreten!").arg(m_failedPath), Buttons::Ok);
                return false;
            }
            m_observer->restoreSelections();
            // The group stays changed, so the changes are still offered at close.
            MarkChanged();
            return false;
        }
    }

    m_failedPath.clear();
    // Save As to another base moves the group: the old working files and lock go, and fresh
    // working files are copied from the new saved files under a new lock.
    if (saveAsMode && newBase != m_base) {
        deleteWorkingFiles();
        m_lock.release();
        m_currentPath = m_savedPath;
        // The new base may put the working files in another folder (see workBaseFor()).
        setBase(newBase);
        const bool locked = lockGroup();
        std::vector<GroupFiles::Replacement> copies;
        copies.push_back({m_savedPath, workingPath(QLatin1Char('R'))});
        for (QChar letter : QStringLiteral("KSEW"))
            copies.push_back({targetFile(m_savedPath, letter), workingPath(letter)});
        if (QFileInfo::exists(newBase + QStringLiteral(".C47")))
            copies.push_back({newBase + QStringLiteral(".C47"), workingPath(QLatin1Char('C'))});
        // Without the lock nothing is copied, and the failure is reported against the R working
        // file.
        if (!locked) {
            m_failedPath = workingPath(QLatin1Char('R'));
        } else {
            deleteWorkingFiles(); // and any journal an earlier run left beside them
            try {
                GroupFiles::copyWorkingFiles(copies);
                rememberSavedCopies(copies);
            } catch (const EngineError &e) {
                m_failedPath = e.file();
            }
        }
        m_untitled = false;
    } else if (saveAsMode) {
        m_currentPath = m_savedPath;
        m_untitled = false;
    }
    // Tables are reopened only when the working files are in place.
    if (m_failedPath.isEmpty())
        OpenAllTables();
    enableAll();
    if (!m_failedPath.isEmpty()) {
        m_ui.message(MsgKind::Warning,
                     QStringLiteral("Beim Öffnen der Datei \"%1\"\rist ein Fehler aufgetreten!").arg(describeFailure(m_failedPath)),
                     Buttons::Ok);
        MarkSaved(); // the saved files are complete; the close may remove the working files
        // A group whose working files cannot be opened after the save is closed. The saved files
        // already hold everything.
        CloseFileGroup();
        return false;
    }
    // The class view is refreshed before the selections are restored.
    d.Klassen.refresh();
    m_observer->restoreSelections();
    m_observer->titleChanged(title());
    MarkSaved();
    return true;
}

void FileGroup::SaveCommand()
{
    if (!isOpen())
        return;
    PostAll();
    // Any group whose base file name is "Unbenannt", including one in the private temporary
    // folder, goes through Save As.
    if (QFileInfo(m_base).fileName() == QLatin1String("Unbenannt"))
        SaveFileGroupAs();
    else
        SaveFileGroup();
}

void FileGroup::CloseFileGroup()
{
    m_closeCancelled = false;
    // With no group open, closing only resets the saved state and tells the observer.
    if (!isOpen()) {
        MarkSaved();
        m_observer->groupClosed();
        return;
    }
    // Crew state is gathered before PostAll(). finishClose() uses it to decide whether the saved
    // crew file goes.
    const bool crewExists = QFileInfo::exists(workingPath(QLatin1Char('C')));
    const bool crewEmpty = crewExists ? crewRecordsEmpty() : true;
    PostAll();
    const int crewSize = largestCrewSize();

    bool writeBack = false;
    bool ranSaveAs = false;
    if (!IsSaved()) {
        // A group never saved is named by the placeholder.
        const QString name = m_savedPath.isEmpty() ? QStringLiteral("Unbenannt.R47") : QFileInfo(m_savedPath).fileName();
        const Answer a = m_ui.message(MsgKind::Confirmation,
                                      QStringLiteral("Daten in  '%1'  geändert und  n i c h t  gesichert!   Sichern?").arg(name),
                                      Buttons::YesNoCancel);
        if (a == Answer::Cancel) {
            m_closeCancelled = true;
            return;
        }
        // Declining discards the changes; finishClose() then deletes the working files without
        // writing.
        if (a == Answer::No) {
            if (m_untitled)
                m_untitled = false;
            MarkSaved();
        } else if (m_untitled) {
            ranSaveAs = true;
            SaveFileGroupAs();
        } else {
            // A titled group is written in finishClose(), after its tables are closed.
            writeBack = true;
        }
    }
    // After Save As the close goes on only if the group is still open and saved. A cancelled or
    // failed Save As keeps it open and cancels the close. A Save As that closed the group ends
    // here.
    if (ranSaveAs && (!IsSaved() || !isOpen())) {
        if (isOpen())
            m_closeCancelled = true;
        return;
    }
    finishClose(writeBack, crewExists, crewEmpty, crewSize);
}

bool FileGroup::saveAndClose()
{
    m_closeCancelled = false;
    // Untitled groups have no saved files to write to; the caller must use Save As.
    if (!isOpen() || m_untitled)
        return false;
    const bool crewExists = QFileInfo::exists(workingPath(QLatin1Char('C')));
    const bool crewEmpty = crewExists ? crewRecordsEmpty() : true;
    PostAll();
    const int crewSize = largestCrewSize();
    finishClose(true, crewExists, crewEmpty, crewSize);
    // True only if the group actually closed; a failed write keeps it open.
    return !isOpen();
}

void FileGroup::finishClose(bool writeBack, bool crewExists, bool crewEmpty, int crewSize)
{
    CloseAllTables();

    if (writeBack) {
        // Writes to the group's own base.
        if (!writeSavedFiles(m_base, crewExists)) {
            // The working files keep the only copy of the changes: reopen them instead of
            // deleting them, and keep the group open and changed.
            m_failedPath.clear();
            OpenAllTables();
            // The close counts as cancelled, so callers such as NewFileGroup() and openGroupAt()
            // stop.
            m_closeCancelled = true;
            return;
        }
        MarkSaved();
    }

    deleteWorkingFiles();
    // Only a group that was opened whole can tell that its crew file is empty: after a failed
    // open the crews were never read.
    if (m_complete && crewSize < 4 && crewEmpty) {
        const QString crewSaved = savedFile(m_base, QLatin1Char('C'));
        // Untitled groups have no saved crew file of their own.
        if (!m_untitled && QFileInfo::exists(crewSaved))
            QFile::remove(crewSaved);
    }
    m_lock.release();
    m_complete = false;
    m_observer->closeFinishWindow();
    m_dm.classCache.reset();
    // Clears the working location, and any emptied folder of the program's own goes with it.
    setBase(QString());
    m_observer->titleChanged(QString());
    m_observer->groupClosed();
}

void FileGroup::DeleteFileGroup()
{
    FileDialogOptions options{QStringLiteral("Datei-Gruppe löschen..."), QString::fromLatin1(FileFilter), QStringLiteral("r47"),
                              openDialogDir, deleteDialogFileName};
    const auto picked = m_ui.openFile(options);
    if (!picked || picked->isEmpty())
        return;
    // The open group is compared by its exact current path.
    if (isOpen() && *picked == m_currentPath) {
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Die zu löschende Regatta-Datei ist geöffnet!\rBitte schliessen Sie die Datei und wiederholen Sie dann den Löschvorgang."),
                     Buttons::Ok);
        return;
    }
    if (!QFileInfo::exists(*picked))
        return;
    // A group locked by a live program here or by another computer is not deleted.
    if (openElsewhere(*picked, m_systemFolders)) {
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Die zu löschende Regatta-Datei ist geöffnet!\rBitte schliessen Sie die Datei und wiederholen Sie dann den Löschvorgang."),
                     Buttons::Ok);
        return;
    }
    if (m_ui.message(MsgKind::Warning, QStringLiteral("Wollen Sie die Datei \"%1\" wirklich löschen?").arg(*picked), Buttons::YesNo)
        != Answer::Yes)
        return;
    // The R file is removed by its picked name; the other files are found in any extension case.
    QFile::remove(*picked);
    const QString base = withoutExtension(*picked);
    for (QChar letter : QStringLiteral("KSEWC")) {
        const QString f = savedFile(base, letter);
        if (QFileInfo::exists(f))
            QFile::remove(f);
    }
    deleteDialogFileName.clear();
}

void FileGroup::CopyFileGroup()
{
    const auto source = m_ui.openFile({QStringLiteral("Welche Datei-Gruppe soll kopiert/gesichert werden?"), QString::fromLatin1(FileFilter),
                                       QStringLiteral("r47"), copySourceDir, QString()});
    // A source that no longer exists ends the command silently.
    if (!source || source->isEmpty() || !QFileInfo::exists(*source))
        return;
    if (isOpen() && *source == m_currentPath) {
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Die zu kopierende Datei-Gruppe ist geöffnet!\rBitte schliessen Sie die Datei-Grupe in Kelvane und "
                                    "wiederholen Sie dann den Kopiervorgang."),
                     Buttons::Ok);
        return;
    }
    const auto target = m_ui.saveFile({QStringLiteral("Pfad/Dateiname der kopierten/gesicherten Datei-Gruppe?"), QString::fromLatin1(FileFilter),
                                       QStringLiteral("r47"), copyTargetDir, QFileInfo(*source).fileName()});
    if (!target || target->isEmpty())
        return;
    // Compared as text only; two spellings of the same path pass this check.
    if (*target == *source) {
        m_ui.message(MsgKind::Error,
                     QStringLiteral("Die Datei  %1\rkann nicht unter gleichem Namen in das gleiche Verzeichnis kopiert werden!\r"
                                    "Quell-Datei und Ziel-Datei sind gleich!").arg(*source),
                     Buttons::Ok);
        return;
    }
    if (!mayOverwrite(m_ui, *target))
        return;
    // A group another program has open is read or overwritten only when it is closed there.
    for (const QString &side : {*source, *target}) {
        if (openElsewhere(side, m_systemFolders)) {
            m_ui.message(MsgKind::Error,
                         QStringLiteral("Die zu kopierende Datei-Gruppe ist geöffnet!\rBitte schliessen Sie die Datei-Grupe in Kelvane und "
                                        "wiederholen Sie dann den Kopiervorgang."),
                         Buttons::Ok);
            return;
        }
    }

    const QString sourceBase = withoutExtension(*source);
    setStepNumber(621);
    try {
        copySourceDir = folderOf(*source);
        copyTargetDir = folderOf(*target);
        BusyCursor busy(m_ui);
        // Interrupted saves of both groups are settled before any file is checked.
        GroupFiles::recoverInterruptedReplace(*source);
        GroupFiles::recoverInterruptedReplace(*target);
        setStepNumber(622);
        // Every file of the group or none: a missing file is found before anything is written,
        // and the target group is replaced as a whole.
        std::vector<GroupFiles::Replacement> copies;
        QString missing;
        // Every missing file is recorded, but only the last one found is reported.
        for (QChar letter : LettersRKSEW) {
            const QString file = letter == QLatin1Char('R') ? *source : savedFile(sourceBase, letter);
            if (QFileInfo::exists(file))
                copies.push_back({file, targetFile(*target, letter)});
            else
                missing = sourceBase + QLatin1Char('.') + letter + QStringLiteral("47");
        }
        const QString crew = savedFile(sourceBase, QLatin1Char('C'));
        if (QFileInfo::exists(crew))
            copies.push_back({crew, targetFile(*target, QLatin1Char('C'))});
        else if (QFileInfo::exists(targetFile(*target, QLatin1Char('C'))))
            copies.push_back({QString(), targetFile(*target, QLatin1Char('C'))}); // an older group's crew file must not join this copy
        if (!missing.isEmpty()) {
            setStepNumber(0);
            m_ui.message(MsgKind::Error, QStringLiteral("Die zu kopierende Datei \r%1\rwurde nicht gefunden!").arg(missing), Buttons::Ok);
            return;
        }
        // Runs only after all files are found, so a missing file leaves the target group
        // untouched.
        GroupFiles::replaceTogether(copies, {}, true);
        setStepNumber(0);
    } catch (const std::exception &) {
        // Any failure, including from the recovery calls, is reported through showNumberedError().
        showNumberedError(m_ui);
    }
}

} // namespace kelvane
