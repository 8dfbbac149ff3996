#include "data/GroupFiles.h"

#include "common/TextFile.h"
#include "data/TableEngine.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvane::GroupFiles {

namespace {

const QByteArray IntentHeader = "Kelvane-Speichern 1";
const QByteArray StatePrepare = "prepare";
const QByteArray StateCommit = "commit";
constexpr int MaxNameBytes = 255;

struct Item {
    QString target, temp, backup; // temp empty: removal; backup empty: no target before
};

void step(const QString &name)
{
    if (hooks().step)
        hooks().step(name);
}

bool renameFile(const QString &from, const QString &to)
{
    if (hooks().rename)
        return hooks().rename(from, to);
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

void syncFolder(const QString &file)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void removeFile(const QString &path)
{
    if (!path.isEmpty())
        QFile::remove(path);
}

/// Creates `path` new for writing. Whatever stands at the name (a temporary of a crash, a
/// link someone planted) is removed first and never written through.
int createFresh(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    ::unlink(name.constData());
    return ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

bool writeChecked(int fd, const QString &file, const char *data, qint64 size)
{
    while (size > 0) {
        if (hooks().write && !hooks().write(file)) {
            errno = ENOSPC;
            return false;
        }
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

/// Copies `source` to `target` (made new, see createFresh()); the copy is not synced (see
/// syncFile()).
void copyFresh(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw EngineError(source, in.errorString());
    const int fd = createFresh(target);
    if (fd < 0)
        throw EngineError(target, TextFile::causeOf(errno));
    auto fail = [&](const QString &file, const QString &cause) {
        ::close(fd);
        ::unlink(QFile::encodeName(target).constData());
        throw EngineError(file, cause);
    };
    constexpr qint64 Block = 1 << 20;
    // The kernel copies from file to file without passing the bytes through here; where it
    // cannot (another file system, an error), the rest goes through one buffer, whose read
    // and write name the file that failed.
    for (qint64 left = in.size(); left > 0;) {
        if (hooks().write && !hooks().write(target)) {
            errno = ENOSPC;
            fail(target, TextFile::causeOf(errno));
        }
        const ssize_t n = ::copy_file_range(in.handle(), nullptr, fd, nullptr, static_cast<size_t>(std::min(left, Block)), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        left -= n;
    }
    static thread_local QByteArray buffer;
    if (buffer.size() < Block)
        buffer.resize(Block);
    for (;;) {
        const qint64 n = ::read(in.handle(), buffer.data(), Block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail(source, TextFile::causeOf(errno));
        if (n == 0)
            break;
        if (!writeChecked(fd, target, buffer.constData(), n))
            fail(target, TextFile::causeOf(errno));
    }
    if (::close(fd) != 0) {
        const int cause = errno;
        ::unlink(QFile::encodeName(target).constData());
        throw EngineError(target, TextFile::causeOf(cause));
    }
}

/// Puts what was written to `file` on disk, once it is complete.
void syncFile(const QString &file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        throw EngineError(file, TextFile::causeOf(errno));
    const bool synced = ::fsync(fd) == 0;
    const int cause = errno;
    ::close(fd);
    if (!synced)
        throw EngineError(file, TextFile::causeOf(cause));
}

/// Failures name the group's first target: the intent file is ours, not the person's.
/// Only the commit is made durable: a prepare lost in a power cut leaves temporaries and
/// backups that the next replace removes, never a target touched.
void writeIntent(const QString &intent, const QByteArray &state, const std::vector<Item> &items)
{
    const bool durable = state == StateCommit;
    const QString named = items.front().target;
    QByteArray text = IntentHeader + '\n' + state + '\n';
    for (const Item &i : items)
        text += i.target.toUtf8() + '\t' + i.temp.toUtf8() + '\t' + i.backup.toUtf8() + '\n';
    const QString fresh = besideName(intent, QStringLiteral(".neu"));
    const QByteArray freshName = QFile::encodeName(fresh);
    const int fd = createFresh(fresh);
    bool ok = fd >= 0 && writeChecked(fd, fresh, text.constData(), text.size()) && (!durable || ::fsync(fd) == 0);
    if (fd >= 0 && ::close(fd) != 0)
        ok = false;
    if (!ok || std::rename(freshName.constData(), QFile::encodeName(intent).constData()) != 0) {
        ::unlink(freshName.constData()); // never left behind, whatever failed
        throw EngineError(named, QStringLiteral("Datei kann nicht geschrieben werden"));
    }
    if (durable)
        syncFolder(intent);
}

bool readIntent(const QString &intent, QByteArray &state, std::vector<Item> &items)
{
    QFile in(intent);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = in.readAll().split('\n');
    if (lines.size() < 2 || lines[0] != IntentHeader)
        return false;
    state = lines[1];
    for (int n = 2; n < lines.size(); ++n) {
        if (lines[n].isEmpty())
            continue;
        const QList<QByteArray> parts = lines[n].split('\t');
        if (parts.size() != 3 || parts[0].isEmpty())
            return false;
        items.push_back({QString::fromUtf8(parts[0]), QString::fromUtf8(parts[1]), QString::fromUtf8(parts[2])});
    }
    return true;
}

void makeBackup(const Item &item)
{
    QFile::remove(item.backup);
    if (::link(QFile::encodeName(item.target).constData(), QFile::encodeName(item.backup).constData()) == 0)
        return;
    copyFresh(item.target, item.backup);
    syncFile(item.backup);
}

/// Puts the targets back as they were before a commit, as far as the renames got.
void rollBack(const std::vector<Item> &items, const QString &intent)
{
    for (const Item &i : items) {
        const bool replaced = i.temp.isEmpty() || !QFileInfo::exists(i.temp);
        if (replaced) {
            if (i.backup.isEmpty()) {
                QFile::remove(i.target);
            } else if (QFileInfo::exists(i.backup) && !renameFile(i.backup, i.target)) {
                throw EngineError(i.target, QStringLiteral("Datei kann nicht wiederhergestellt werden"));
            }
        }
        removeFile(i.temp);
        removeFile(i.backup);
    }
    syncFolder(intent);
    QFile::remove(intent);
}

/// Renames every remaining temporary over its target; on a failure the targets are rolled
/// back and the failing target is named.
void rollForward(const std::vector<Item> &items, const QString &intent)
{
    for (size_t n = 0; n < items.size(); ++n) {
        const Item &i = items[n];
        step(QStringLiteral("rename %1").arg(n));
        if (i.temp.isEmpty()) {
            QFile::remove(i.target);
        } else if (QFileInfo::exists(i.temp) && !renameFile(i.temp, i.target)) {
            rollBack(items, intent);
            throw EngineError(i.target, QStringLiteral("Datei kann nicht ersetzt werden"));
        }
    }
    syncFolder(intent);
    step(QStringLiteral("cleanup"));
    for (const Item &i : items)
        removeFile(i.backup);
    // Not synced: an intent that comes back after a power cut finds every temporary renamed
    // and only removes the backups.
    QFile::remove(intent);
}

} // namespace

Hooks &hooks()
{
    static Hooks h;
    return h;
}

QString besideName(const QString &file, const QString &suffix)
{
    const QFileInfo info(file);
    const QString name = info.fileName() + suffix;
    if (name.toUtf8().size() <= MaxNameBytes)
        return file + suffix;
    const QByteArray hash = QCryptographicHash::hash(info.absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return info.absolutePath() + QStringLiteral("/~kv") + QString::fromLatin1(hash) + suffix;
}

QString intentFile(const QString &anchor)
{
    return besideName(anchor, QStringLiteral(".kvsave"));
}

void replaceTogether(const std::vector<Replacement> &replacements, const std::function<void(const QString &)> &finish,
                     bool keepDates)
{
    if (replacements.empty())
        return;
    const QString intent = intentFile(replacements.front().target);
    std::vector<Item> items;
    for (const Replacement &r : replacements)
        items.push_back({r.target, r.source.isEmpty() ? QString() : besideName(r.target, QStringLiteral(".kvtmp")),
                         QFileInfo::exists(r.target) ? besideName(r.target, QStringLiteral(".kvalt")) : QString()});
    auto undo = [&] {
        for (const Item &i : items) {
            removeFile(i.temp);
            removeFile(i.backup);
        }
        QFile::remove(intent);
    };

    step(QStringLiteral("prepare"));
    writeIntent(intent, StatePrepare, items);
    try {
        for (size_t n = 0; n < items.size(); ++n) {
            if (items[n].temp.isEmpty())
                continue;
            step(QStringLiteral("temp %1").arg(n));
            copyFresh(replacements[n].source, items[n].temp);
            if (finish) {
                try {
                    finish(items[n].temp);
                } catch (const EngineError &) {
                    throw EngineError(items[n].target, QStringLiteral("Datei kann nicht geschrieben werden"));
                }
            }
            if (keepDates) {
                QFile f(items[n].temp);
                if (f.open(QIODevice::ReadWrite))
                    f.setFileTime(QFileInfo(replacements[n].source).lastModified(), QFileDevice::FileModificationTime);
            }
            // A target keeps its permissions, set last: the temporary may be written
            // until here (a read-only group stays read-only).
            if (struct stat old {}; ::lstat(QFile::encodeName(items[n].target).constData(), &old) == 0 && S_ISREG(old.st_mode))
                ::chmod(QFile::encodeName(items[n].temp).constData(), old.st_mode & 07777);
            // Synced once, complete: after what `finish` wrote.
            syncFile(items[n].temp);
        }
        for (size_t n = 0; n < items.size(); ++n) {
            if (items[n].backup.isEmpty())
                continue;
            step(QStringLiteral("backup %1").arg(n));
            makeBackup(items[n]);
        }
        syncFolder(intent);
        step(QStringLiteral("commit"));
        writeIntent(intent, StateCommit, items);
    } catch (const EngineError &e) {
        undo();
        // A temporary or backup is named by the target it stands for.
        for (const Item &i : items)
            if (e.file() == i.temp || e.file() == i.backup)
                throw EngineError(i.target, e.detail());
        throw;
    }
    rollForward(items, intent);
}

bool recoverInterruptedReplace(const QString &anchor)
{
    const QString intent = intentFile(anchor);
    QFile::remove(besideName(intent, QStringLiteral(".neu")));
    if (!QFileInfo::exists(intent))
        return false;
    QByteArray state;
    std::vector<Item> items;
    if (!readIntent(intent, state, items))
        throw DamagedIntent(intent, QStringLiteral("Datei ist beschädigt"));
    if (state == StateCommit) {
        rollForward(items, intent);
    } else {
        for (const Item &i : items) {
            removeFile(i.temp);
            removeFile(i.backup);
        }
        QFile::remove(intent);
        syncFolder(intent);
    }
    return true;
}

void copyWorkingFiles(const std::vector<Replacement> &copies)
{
    std::vector<QString> made;
    try {
        for (const Replacement &c : copies) {
            copyFresh(c.source, c.target);
            made.push_back(c.target);
        }
    } catch (const EngineError &) {
        for (const QString &file : made)
            QFile::remove(file);
        throw;
    }
}

bool removeIntent(const QString &anchor)
{
    const QString intent = intentFile(anchor);
    if (!QFile::remove(intent) && QFileInfo(intent).exists())
        return false;
    syncFolder(intent);
    return true;
}

} // namespace kelvane::GroupFiles
