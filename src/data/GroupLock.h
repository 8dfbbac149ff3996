#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace kelvane {

/// The lock of an open regatta group: a small file beside its working files that names the
/// process and the computer holding the group, since when, and whether it holds changes not
/// saved yet. A second program (or command) that finds a live lock keeps its hands off the group;
/// a lock whose process is gone is stale, and its working files may hold unsaved work.
class GroupLock {
public:
    struct Holder {
        qint64 pid = 0;
        QString host;
        QString bootId;
        QDateTime since;
        bool changed = false;
    };
    enum class Status { Free, Live, Stale, OtherComputer };
    /// NotWritable: the folder refuses files (permissions, read-only medium); WriteFailed: the
    /// file could not be written whole (a full disk), see lastError(); nothing is left behind.
    enum class Outcome { Acquired, Busy, NotWritable, WriteFailed };

    GroupLock() = default;
    ~GroupLock();
    GroupLock(const GroupLock &) = delete;
    GroupLock &operator=(const GroupLock &) = delete;

    /// The lock file of working files whose R file is `workingR`.
    static QString lockFileOf(const QString &workingR);
    /// Who holds the lock file `path`, if anyone (a lock file that cannot be read counts as a
    /// stale one of this computer).
    static std::optional<Holder> read(const QString &path);
    /// Whether the holder still runs: on this computer its process is alive, since the last
    /// start of the computer, and (for this process) the lock is one of ours.
    static Status statusOf(const QString &path, const std::optional<Holder> &holder);

    /// Takes the lock file `path` for this process; a stale lock is taken over. Busy when a
    /// live holder (or one on another computer) has it, NotWritable when the file cannot be made.
    Outcome acquire(const QString &path);
    /// Takes over the lock of a holder on another computer that the person declared gone.
    Outcome takeOver(const QString &path);
    void release();
    /// Forgets the lock without removing its file, which then stands as a stale lock (with the
    /// working files it guards) for the next open.
    void leave();
    bool held() const { return !m_path.isEmpty(); }
    const QString &path() const { return m_path; }
    /// Records whether the group holds unsaved changes (written only when it changes).
    void setChanged(bool changed);
    bool changed() const { return m_changed; }

    /// This computer's name as written into lock files.
    static QString hostName();
    /// The errno of the last write that failed.
    int lastError() const { return m_lastError; }
    /// Seam for tests: asked before a lock file is written; false fails the write as a full
    /// disk does.
    static std::function<bool(const QString &path)> &writeHook();

private:
    bool write(bool exclusive);

    QString m_path;
    QDateTime m_since;
    bool m_changed = false;
    int m_lastError = 0;
};

} // namespace kelvane
