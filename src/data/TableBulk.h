#pragma once

#include "data/TableEngine.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

namespace kelvane {

class Statement;
class TableFile;

/// Reads chosen fields of a table file's rows in one statement, by default in primary-key order
/// (then insertion order), optionally narrowed by a filter expression as views take it. For readers
/// that walk a whole table once, such as the scoring run: no cursor, no record buffer, no events,
/// and only the fields asked for. Values read as a view's do (an empty field is "", 0 or false).
class TableScan {
public:
    enum Order {
        KeyOrder,   ///< primary key, then insertion order
        StoredOrder ///< as the rows lie in the file: fastest, for readers that need no order
    };
    /// Throws EngineError for an unknown field or a filter it cannot read.
    TableScan(const QString &path, const QStringList &fields, const QString &filter = {}, Order order = KeyOrder);
    ~TableScan();
    TableScan(const TableScan &) = delete;
    TableScan &operator=(const TableScan &) = delete;

    /// Moves to the next row; false after the last.
    bool next();

    /// The row's id in the file; stays with the row until it is deleted.
    qint64 rowId() const;
    /// By position in the field list given to the constructor.
    QString text(int column) const;
    /// The same text as text(), read without a string of its own: for readers that only
    /// compare, parse or copy it. Valid until next() or the next textView() of the column.
    QStringView textView(int column) const;
    int integer(int column) const;
    double real(int column) const;
    bool logical(int column) const;

private:
    QVariant value(int column) const;

    std::shared_ptr<TableFile> m_file;
    std::unique_ptr<Statement> m_statement;
    QVector<int> m_positions; // field positions in the file
    mutable std::vector<QVarLengthArray<char16_t, 32>> m_views; // per column, for textView()
};

/// Writes chosen fields into the rows found by their primary key, through one prepared
/// statement for every row. Values are converted and cut to the field width as a view's
/// setValue() does; a row that already holds them is left unwritten. Views on the file see the changes after their refresh(); wrap a long run of
/// updates in a TransactionScope of a view on the same file.
class TableUpdate {
public:
    /// Throws EngineError for an unknown field or a table without primary key.
    TableUpdate(const QString &path, const QStringList &fields);
    ~TableUpdate();
    TableUpdate(const TableUpdate &) = delete;
    TableUpdate &operator=(const TableUpdate &) = delete;

    /// key: the primary key's values in key order; values: one per field. true when a row was
    /// changed; false when no row has the key or the row held the values already.
    bool apply(const QVariantList &key, const QVariantList &values);
    /// The same for a row whose id a TableScan gave: found without a search of the key, and
    /// written only when it still has the key.
    bool applyToRow(qint64 rowId, const QVariantList &key, const QVariantList &values);

private:
    bool run(Statement &statement, qint64 rowId, const QVariantList &key, const QVariantList &values);

    std::shared_ptr<TableFile> m_file;
    std::unique_ptr<Statement> m_statement;
    std::unique_ptr<Statement> m_rowStatement;
    QVector<int> m_positions;
    QVector<int> m_keyPositions;
};

/// Rewrites chosen fields of rows, or deletes rows, found by the row ids a TableScan gave, whatever
/// their key holds: for moving many rows from one key to another in one pass (the results and
/// crews of boats that change class). Values are converted and cut to the field width as
/// TableUpdate's are. No record rules run; views see the changes after refresh(); wrap a long run
/// in a TransactionScope of a view on the same file. A write that breaks the primary index
/// throws EngineError.
class TableRowWriter {
public:
    /// Throws EngineError for an unknown field. With KeyCheck::ByCaller the caller has made
    /// sure that the keys it writes stay unique, and the file's indexes are not built for it
    /// when they are still put off.
    TableRowWriter(const QString &path, const QStringList &fields, KeyCheck check = KeyCheck::ByIndex);
    ~TableRowWriter();
    TableRowWriter(const TableRowWriter &) = delete;
    TableRowWriter &operator=(const TableRowWriter &) = delete;

    /// values: one per field. false when no row has the id.
    bool write(qint64 rowId, const QVariantList &values);
    /// The same for many rows, a few dozen per statement, in no particular order among them:
    /// none of them may take a key another of them still holds. valuesOf(i) gives the values of
    /// rowIds[i], as a list that stays in place until the call returns; rows given the same
    /// list (the same address) get the same values, made ready for the statements once.
    void writeAll(const std::vector<qint64> &rowIds, const std::function<const QVariantList &(size_t)> &valuesOf);
    /// false when no row has the id.
    bool remove(qint64 rowId);

private:
    bool run(Statement &statement);

    std::shared_ptr<TableFile> m_file;
    std::unique_ptr<Statement> m_write;
    std::unique_ptr<Statement> m_remove;
    QVector<int> m_positions;
    KeyCheck m_check;
};

} // namespace kelvane
