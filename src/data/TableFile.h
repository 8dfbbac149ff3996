#pragma once

// Internal to the engine: one open SQLite connection on a table file, shared by every view
// that has the file open. Not for use outside src/data/TableEngine.cpp and TableView.cpp.

#include "data/TableEngine.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace kelvane {

/// A prepared statement from the file's cache; reset when the holder goes out of scope.
class Statement {
public:
    /// inUse is the cache's busy mark of a shared statement; null for a statement of its own,
    /// which the holder finalizes.
    Statement(sqlite3_stmt *stmt, const QString &file, bool *inUse);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(int index, const QVariant &value); // 1-based
    /// true while a row is available
    bool step();
    QVariant column(int index) const;
    qint64 columnInt64(int index) const;
    /// Typed reads without a QVariant, for bulk readers.
    bool columnIsNull(int index) const;
    bool columnIsInteger(int index) const;
    QString columnText(int index) const;
    /// Binds a text given in UTF-8 without a copy: the bytes must stay until the statement has
    /// been stepped.
    void bindUtf8(int index, QByteArrayView text);
    /// The column's text as the statement holds it, in UTF-8, without a copy: valid until the
    /// next step() or reset(). Empty for NULL.
    QByteArrayView columnUtf8(int index) const;
    /// Makes the statement ready to be stepped again with new bindings.
    void reset();

private:
    sqlite3_stmt *m_stmt;
    QString m_file;
    bool *m_inUse;
};

class TableFile {
public:
    /// The shared connection on path, opened on first use. Throws EngineError when the file is
    /// missing or is not a table file of this program.
    static std::shared_ptr<TableFile> acquire(const QString &path);
    static bool isInUse(const QString &path);

    ~TableFile();
    TableFile(const TableFile &) = delete;
    TableFile &operator=(const TableFile &) = delete;

    const QString &path() const { return m_path; }
    const QVector<FieldDef> &fields() const { return m_fields; }
    const QString &tableName() const { return m_table; }
    int fieldIndex(const QString &name) const; // -1 when unknown
    QString quotedTable() const;
    static QString quote(const QString &identifier);

    const QVector<IndexDef> &indexes() const { return m_indexes; }
    const IndexDef *primaryIndex() const;
    const IndexDef *findIndex(const QString &name) const; // case-insensitive
    void addPrimaryIndex(const QStringList &fields);
    void addSecondaryIndex(const QString &name, const QString &field);
    void dropPrimaryIndex();
    /// The ORDER BY of key order: the primary index's fields, then the row id; the row id alone
    /// without a primary index. In files indexed by ensureIndexes() the texts of the key are
    /// compared without regard to case.
    const QString &keyOrderSql() const { return m_keyOrderSql; }
    /// Creates what is missing of the primary and the named secondary indexes and of the index
    /// of the case-insensitive key order, in one transaction; not synced to disk when `synced`
    /// is false (a fresh copy that is thrown away after a crash).
    void ensureIndexes(const QStringList &primaryFields, const QVector<QPair<QString, QString>> &secondary, bool synced = true);
    /// The same indexes, built when first needed (see needIndexes()); until then the file reads
    /// as if they were there: views find them by name and order by the key as they would.
    void deferIndexes(const QStringList &primaryFields, const QVector<QPair<QString, QString>> &secondary, bool synced);
    /// Builds the deferred indexes now. Called before anything that needs them: a write that
    /// could break the key's uniqueness, a search of the key, a view's reload after its open.
    /// Built inside a transaction that is rolled back, they are deferred again.
    void needIndexes();
    bool indexesDeferred() const { return m_deferred.has_value(); }
    /// Deferred indexes are built synced from now on (the file holds work).
    void syncDeferredIndexes()
    {
        if (m_deferred)
            m_deferred->synced = true;
    }

    Statement prepare(const QString &sql, KeyCheck check = KeyCheck::ByIndex);
    /// The statements every view needs all the time, built once per file.
    const QString &selectRowsSql(int count); // rowid and all fields of `count` rows by rowid
    const QString &insertSql() const { return m_insertSql; }
    const QString &updateSql() const { return m_updateSql; } // last parameter: the rowid
    void exec(const QString &sql);
    qint64 lastInsertRowId() const;
    /// Rows changed by the last finished INSERT, UPDATE or DELETE.
    int changes() const;

    /// The outermost begin takes the file's write lock whole, so that the commit cannot be
    /// refused by another connection's lock afterwards.
    void beginTransaction();
    /// false when the transaction ended in a rollback (asked here or by an inner scope).
    bool endTransaction(bool rollback);
    bool inTransaction() const { return m_txDepth > 0; }

    [[noreturn]] void fail(const QString &what) const;

private:
    explicit TableFile(const QString &path);
    void load();
    void readIndexes();
    void addKeyOrderIndex();
    QStringList keyColumns(const IndexDef &pk, bool noCase) const;
    void showDeferredIndexes();
    bool writeNeedsIndexes(const QString &sql) const;

    QString m_path;
    sqlite3 *m_db = nullptr;
    QString m_table;
    QVector<FieldDef> m_fields;
    QHash<QString, int> m_fieldPos; // name as defined and in lower case -> position
    QVector<IndexDef> m_indexes;
    bool m_hasKeyOrderIndex = false;
    QString m_keyOrderSql = QStringLiteral("rowid");
    struct CachedStatement {
        sqlite3_stmt *stmt = nullptr;
        std::unique_ptr<bool> inUse = std::make_unique<bool>(false);
    };
    std::unordered_map<QString, CachedStatement> m_statements;
    QHash<int, QString> m_selectRowsSql;
    QString m_columnList, m_insertSql, m_updateSql;
    int m_txDepth = 0;
    bool m_rollback = false;
    struct DeferredIndexes {
        QStringList primary;
        QVector<QPair<QString, QString>> secondary;
        bool synced = true;
    };
    std::optional<DeferredIndexes> m_deferred;
    std::optional<DeferredIndexes> m_builtInTransaction; // to defer again after a rollback
};

/// A stored value as a view shows it: null when empty, else text, number or bool by field type.
QVariant shownValue(const FieldDef &def, const QVariant &stored);
/// A shown value as text: numbers as the shortest exact text, bools as "True" / "False".
QString shownText(const QVariant &shown);
int shownInteger(const QVariant &shown);
double shownReal(const QVariant &shown);
bool shownLogical(const QVariant &shown);
/// A value as a field stores it: text cut to the width, numbers checked. Throws EngineError
/// naming path when the value does not fit the field.
QVariant storedValue(const FieldDef &def, const QVariant &value, const QString &path);
/// "T", "TRUE", "1" and "J", without regard to case, are true.
bool logicalText(const QString &s);

/// Three-way comparison of two field or constant values with the engine's filter rules:
/// when one side is a number and the other a number or a text holding one, they compare as
/// numbers; otherwise as text, optionally without regard to case. An empty number is 0, an
/// empty text "".
int compareValues(const QVariant &a, const QVariant &b, bool noCase);

} // namespace kelvane
