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

bool GroupLock::write(bool exclusive)
{
    const QByteArray text = QStringLiteral("pid=%1\nhost=%2\nboot=%3\nsince=%4\nchanged=%5\nend\n")
                                .arg(::getpid())
                                .arg(hostName(), bootId(), m_since.toString(Qt::ISODate), m_changed ? QStringLiteral("1") : QStringLiteral("0"))
                                .toUtf8();
    const int flags = O_WRONLY | O_CREAT | (exclusive ? O_EXCL : O_TRUNC);
    const int fd = ::open(QFile::encodeName(m_path).constData(), flags, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), static_cast<size_t>(text.size())) == text.size() && ::fsync(fd) == 0;
    ::close(fd);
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
                return Outcome::Acquired;
            }
            m_path.clear();
            return Outcome::Busy;
        }
        const int error = errno;
        const QString tried = m_path;
        m_path.clear();
        if (error != EEXIST)
            return Outcome::NotWritable;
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
    write(false);
}

} // namespace kelvane
