#pragma once

// The table engine: one SQLite database file per table file. Each file holds one data table whose
// columns are named as the table's fields in field order, plus a small table of field definitions
// (name, type, width, position) so that format checks can read widths back. Files use the
// rollback journal, never WAL, so a closed table is exactly one file that can be copied alone.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>
#include <stdexcept>

namespace kelvane {

enum class FieldType { Text, SmallInt, Float, Logical };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int width = 0; // characters, text fields only
};

/// An index as the table carries it. The primary index has an empty name.
struct IndexDef {
    QString name;
    QStringList fields;
    bool primary() const { return name.isEmpty(); }
};

/// A table file could not be created, opened, read or written. Carries the file's path; callers
/// turn it into their own message.
class EngineError : public std::runtime_error {
public:
    EngineError(const QString &file, const QString &what);
    const QString &file() const { return m_file; }
    const QString &detail() const { return m_detail; }

private:
    QString m_file;
    QString m_detail;
};

/// Thrown by a before-event to stop the operation silently (no further message).
struct Abort {};

class TableFile;

/// Who keeps a table's key unique while a statement writes it: the primary index (built first
/// when its building was put off), or the caller, who has checked the keys it writes against
/// every row of the table.
enum class KeyCheck { ByIndex, ByCaller };

/// Keeps a table file's connection open while it lives, so that a run of operations on the file
/// (indexes, then opening its views) shares one connection instead of opening it each time.
class FileHold {
public:
    explicit FileHold(const QString &path); // throws EngineError
    ~FileHold();
    FileHold(const FileHold &) = delete;
    FileHold &operator=(const FileHold &) = delete;

private:
    std::shared_ptr<TableFile> m_file;
};

/// While alive, a commit on the file syncs its rollback journal once and the file once,
/// instead of the journal twice and the file: for writes of values the program derives again
/// whenever it needs them (the running numbers of the entries). A power cut may lose such a
/// commit, never the file: the journal is still on disk before the file is overwritten, and
/// the file before the journal goes. `holdsWork` false: nothing depends on the file after a
/// crash (a working file before the group's first change), so the commit is not synced at all.
/// Scratch files stay unsynced. Inside a transaction that began before it, the outer commit
/// decides, and nothing changes.
class LighterSync {
public:
    explicit LighterSync(const QString &path, bool holdsWork = true); // throws EngineError
    ~LighterSync();
    LighterSync(const LighterSync &) = delete;
    LighterSync &operator=(const LighterSync &) = delete;

private:
    std::shared_ptr<TableFile> m_file;
    bool m_active = false;
};

/// Operations on a table file as a whole (no view needed).
namespace Engine {
/// Creates the table, replacing any file of that name. Throws EngineError.
void createTable(const QString &path, const QVector<FieldDef> &fields,
                 const QString &tableName = QStringLiteral("Daten"));
QVector<FieldDef> fieldDefs(const QString &path);
/// The name of the table the file holds ("Klassen"), as written when it was created.
QString tableName(const QString &path);
QVector<IndexDef> indexDefs(const QString &path);
/// fields separated by ';' ("SSNr;Wfx"). The primary index is unique.
void addPrimaryIndex(const QString &path, const QString &fields);
/// A maintained, case-sensitive index on one field, under its own name.
void addSecondaryIndex(const QString &path, const QString &name, const QString &field);
/// Drops the primary index and every secondary index with it.
void dropPrimaryIndex(const QString &path);
/// Creates the primary index and the named secondary indexes (name, field) the file lacks, in
/// one transaction and through one connection. A file indexed here is read in key order with
/// its keys compared without regard to case (the regatta's tables); addPrimaryIndex() alone
/// keeps the key order case-sensitive. `synced` false: the indexes are not synced to disk (a
/// fresh copy that nothing needs after a crash); later posts are synced as always.
void ensureIndexes(const QString &path, const QString &primaryFields, const QVector<QPair<QString, QString>> &secondary,
                   bool synced = true);
/// Declares the same indexes to be built when first needed: a write that could break the key's
/// uniqueness, a search of the key, a view's reload after its open. Until then the file is read
/// as if they were there, so a command that only reads a large table never pays for them. The
/// declaration holds for the path until forgetDeferredIndexes(), also if the file is closed and
/// opened again.
void deferIndexes(const QString &path, const QString &primaryFields, const QVector<QPair<QString, QString>> &secondary,
                  bool synced = true);
void forgetDeferredIndexes(const QString &path);
/// Indexes still deferred for the file are built synced from now on: declared unsynced for a
/// fresh copy that holds no work, they must be synced once it does.
void syncDeferredIndexes(const QString &path);
/// The change counter in a table file's header, which every committed write moves on; none
/// for a file that cannot be read or is not a database.
std::optional<quint32> changeCounter(const QString &path);
/// How many of those commits built indexes and wrote nothing else, since the path's indexes
/// were declared (see deferIndexes(); counted until forgetDeferredIndexes()). The saved files
/// carry no index: a working file whose only commits built them holds what was saved.
quint32 indexOnlyCommits(const QString &path);
/// Drops every index of a scratch copy that nothing else has open, without a rollback journal
/// (the copy is thrown away if this fails); not synced: the caller syncs the finished copy.
void stripIndexesOfCopy(const QString &path);
/// Widens every text field of the file that is narrower than the field of that name in
/// `fields`, for files written before a field was widened. The stored values stay as they are;
/// only what the field takes from now on grows. Never narrows. The file must not be open.
/// Returns whether anything was widened. Throws EngineError.
bool widenTextFields(const QString &path, const QVector<FieldDef> &fields);
/// Appends the fields at the end of `fields` that the file lacks, for files written before a
/// field was added. Acts only when the file's fields are the first ones of `fields` in order
/// (name and type); the new fields are empty in every record. The file must not be open.
/// Returns whether anything was added. Throws EngineError.
bool appendMissingFields(const QString &path, const QVector<FieldDef> &fields);
/// widenTextFields() and appendMissingFields() through one connection, which the returned hold
/// keeps for the file's views (a fresh one when the fields changed). The file must not be open.
/// Throws EngineError.
std::unique_ptr<FileHold> upgradeFieldsAndHold(const QString &path, const QVector<FieldDef> &fields);
/// True while a view holds the file open.
bool isInUse(const QString &path);
/// Marks a file as scratch: its writes need not outlive a crash (the working files of a command
/// whose changes only serve its output), so its connections commit without syncing and keep
/// their rollback journal in memory. A crash may leave such a file damaged; it must be thrown
/// away then. false: synced again, and journalled on disk, from now on.
void setScratch(const QString &path, bool scratch);
} // namespace Engine

} // namespace kelvane
