#include "data/GroupLock.h"

#include "data/GroupFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace kelvane {

namespace {

/// Lock files held by this process, so that a lock naming our own process id is told apart
/// from one a FileGroup of ours left behind.
QSet<QString> &heldHere()
{
    static QSet<QString> held;
    return held;
}

QString bootId()
{
    QFile f(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(f.readAll().trimmed());
}

} // namespace

GroupLock::~GroupLock()
{
    release();
}

QString GroupLock::hostName()
{
    const QString name = QSysInfo::machineHostName();
    return name.isEmpty() ? QStringLiteral("localhost") : name;
}

QString GroupLock::lockFileOf(const QString &workingR)
{
    return GroupFiles::besideName(workingR, QStringLiteral(".lock"));
}

std::optional<GroupLock::Holder> GroupLock::read(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    Holder h;
    h.host = hostName();
    h.changed = true; // a lock cut short by a crash may stand for unsaved work
    bool complete = false;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line == QLatin1String("end"))
            complete = true;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq), value = line.mid(eq + 1);
        if (key == QLatin1String("pid"))
            h.pid = value.toLongLong();
        else if (key == QLatin1String("host"))
            h.host = value;
        else if (key == QLatin1String("boot"))
            h.bootId = value;
        else if (key == QLatin1String("since"))
            h.since = QDateTime::fromString(value, Qt::ISODate);
        else if (key == QLatin1String("changed"))
            h.changed = value == QLatin1String("1");
    }
    if (!complete) {
        h.pid = 0; // no process named: the lock is stale
        h.changed = true;
    }
    return h;
}

GroupLock::Status GroupLock::statusOf(const QString &path, const std::optional<Holder> &holder)
{
    if (!holder)
        return Status::Free;
    if (holder->host != hostName())
        return Status::OtherComputer;
    if (holder->pid <= 0)
        return Status::Stale;
    const QString boot = bootId();
    if (!boot.isEmpty() && !holder->bootId.isEmpty() && boot != holder->bootId)
        return Status::Stale;
    if (holder->pid == ::getpid())
        return heldHere().contains(QFileInfo(path).absoluteFilePath()) ? Status::Live : Status::Stale;
    if (::kill(static_cast<pid_t>(holder->pid), 0) == 0 || errno == EPERM)
        return Status::Live;
    return Status::Stale;
}

std::function<bool(const QString &path)> &GroupLock::writeHook()
{
    static std::function<bool(const QString &)> hook;
    return hook;
}

bool GroupLock::write(bool exclusive)
{
    const QByteArray text = QStringLiteral("pid=%1\nhost=%2\nboot=%3\nsince=%4\nchanged=%5\nend\n")
                                .arg(::getpid())
                                .arg(hostName(), bootId(), m_since.toString(Qt::ISODate), m_changed ? QStringLiteral("1") : QStringLiteral("0"))
                                .toUtf8();
    // Taking the lock creates the file exclusively; rewriting it goes through a fresh file
    // renamed over it, so a full disk never leaves an empty or cut lock. A file that could
    // not be written whole is removed again.
    const QString file = exclusive ? m_path : GroupFiles::besideName(m_path, QStringLiteral(".neu"));
    const QByteArray name = QFile::encodeName(file);
    if (!exclusive)
        ::unlink(name.constData());
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        m_lastError = errno;
        return false;
    }
    errno = 0;
    bool ok = false;
    if (writeHook() && !writeHook()(m_path))
        errno = ENOSPC;
    else
        // Only "changed" must outlive a power cut: it offers the working files back. A lock
        // without changes that is lost or cut reads as a stale one, which is what it is then.
        ok = ::write(fd, text.constData(), static_cast<size_t>(text.size())) == text.size() && (!m_changed || ::fsync(fd) == 0);
    int cause = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        cause = errno;
    }
    if (ok && !exclusive && ::rename(name.constData(), QFile::encodeName(m_path).constData()) != 0) {
        ok = false;
        cause = errno;
    }
    if (!ok) {
        ::unlink(name.constData());
        if (cause == 0)
            cause = ENOSPC; // a short write sets no error
        errno = cause;
        m_lastError = cause;
    }
    return ok;
}

GroupLock::Outcome GroupLock::acquire(const QString &path)
{
    release();
    for (int attempt = 0; attempt < 2; ++attempt) {
        m_path = QFileInfo(path).absoluteFilePath();
        m_since = QDateTime::currentDateTime();
        m_changed = false;
        if (write(true)) {
            // Two programs taking over one stale lock at once: the later rename wins, so
            // read back whose it is.
            const auto back = read(m_path);
            if (back && back->pid == ::getpid()) {
                heldHere().insert(m_path);
                // A rewrite a crash interrupted left its fresh file: it is ours now.
                ::unlink(QFile::encodeName(GroupFiles::besideName(m_path, QStringLiteral(".neu"))).constData());
                return Outcome::Acquired;
            }
            m_path.clear();
            return Outcome::Busy;
        }
        const int error = errno;
        const QString tried = m_path;
        m_path.clear();
        if (error == EACCES || error == EPERM || error == EROFS)
            return Outcome::NotWritable;
        if (error != EEXIST)
            return Outcome::WriteFailed;
        if (statusOf(tried, read(tried)) != Status::Stale)
            return Outcome::Busy;
        QFile::remove(tried);
    }
    return Outcome::Busy;
}

GroupLock::Outcome GroupLock::takeOver(const QString &path)
{
    QFile::remove(path);
    return acquire(path);
}

void GroupLock::release()
{
    if (m_path.isEmpty())
        return;
    heldHere().remove(m_path);
    QFile::remove(m_path);
    m_path.clear();
}

void GroupLock::leave()
{
    heldHere().remove(m_path);
    m_path.clear();
}

void GroupLock::setChanged(bool changed)
{
    if (m_path.isEmpty() || changed == m_changed)
        return;
    m_changed = changed;
    // A lock that could not be rewritten keeps its last state; the next change tries again.
    if (!write(false))
        m_changed = !changed;
}

} // namespace kelvane
