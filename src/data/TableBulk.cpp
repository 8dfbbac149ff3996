/*
 * Reads and writes table files in bulk through prepared SQL statements instead of record views.
 * TableScan builds one SELECT of the asked fields plus rowid, so rows can be walked once and their
 * ids handed on. TableUpdate writes by primary key, optionally pinned to a scanned rowid, and
 * skips rows that already hold the values. TableRowWriter writes or deletes by rowid alone. Each
 * class maps field names to file positions once, at construction; the writers convert values with
 * storedValue and step through stepCountingChanges, which resets a statement for its next use even
 * when it throws.
 */
#include "data/TableBulk.h"

#include <algorithm>
#include <unordered_map>

#include "data/Filter.h"
#include "data/TableFile.h"

#include <vector>

namespace kelvane {

namespace {

QVector<int> positionsOf(const TableFile &file, const QStringList &fields)
{
    // Positions follow the order of the names given, which is the column order callers later read
    // or bind by. The first unknown name aborts with an EngineError naming it.
    QVector<int> positions;
    positions.reserve(fields.size());
    for (const QString &f : fields) {
        const int pos = file.fieldIndex(f);
        if (pos < 0)
            throw EngineError(file.path(), QStringLiteral("Feld '%1' nicht gefunden").arg(f));
        positions << pos;
    }
    return positions;
}

/// Steps a write statement once and makes it ready again; true when it changed a row.
bool stepCountingChanges(const TableFile &file, Statement &s)
{
    bool changed = false;
    // The statement is reset on both paths, so a failed step still leaves it ready to bind again.
    // The change count is read before the reset.
    try {
        s.step();
        changed = file.changes() > 0;
    } catch (...) {
        s.reset();
        throw;
    }
    s.reset();
    return changed;
}

} // namespace

// --- TableScan --------------------------------------------------------------------------------

TableScan::TableScan(const QString &path, const QStringList &fields, const QString &filter, Order orderBy)
    : m_file(TableFile::acquire(path))
{
    // m_views gets one text buffer per asked field, indexed like the columns.
    m_positions = positionsOf(*m_file, fields);
    m_views.resize(static_cast<size_t>(m_positions.size()));
    QStringList columns;
    for (int pos : std::as_const(m_positions))
        columns << TableFile::quote(m_file->fields()[pos].name);
    std::vector<QVariant> params;
    QString where;
    // A blank or whitespace-only filter adds no WHERE clause. Parameters of a parsed filter are
    // numbered from 1 and bound once the statement is prepared. A parse error is thrown again with
    // this file's path.
    if (!filter.trimmed().isEmpty()) {
        try {
            where = QStringLiteral(" WHERE ") + FilterExpr::parse(filter)->toSql(*m_file, false, params, 1);
        } catch (const EngineError &e) {
            throw EngineError(path, e.detail());
        }
    }
    // StoredOrder sorts by rowid.
    const QString order = orderBy == KeyOrder ? m_file->keyOrderSql() : QStringLiteral("rowid");
    // rowid is selected last. For fields {"A","B"} the query reads "A","B",rowid, and rowId()
    // takes column 2, which is m_positions.size().
    columns << QStringLiteral("rowid");
    const QString sql = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                            .arg(columns.join(QLatin1Char(',')), m_file->quotedTable(), where, order);
    m_statement.reset(new Statement(m_file->prepare(sql)));
    for (size_t i = 0; i < params.size(); ++i)
        m_statement->bind(static_cast<int>(i) + 1, params[i]);
}

TableScan::~TableScan() = default;

bool TableScan::next()
{
    // Each call advances the one statement; the columns of the row before are no longer readable
    // afterwards.
    return m_statement->step();
}

qint64 TableScan::rowId() const
{
    return m_statement->columnInt64(static_cast<int>(m_positions.size()));
}

QVariant TableScan::value(int column) const
{
    return shownValue(m_file->fields()[m_positions[column]], m_statement->column(column));
}

QString TableScan::text(int column) const
{
    // Text fields are most of what bulk readers read: straight from the statement.
    if (m_file->fields()[m_positions[column]].type == FieldType::Text)
        return m_statement->columnText(column);
    return shownText(value(column));
}

QStringView TableScan::textView(int column) const
{
    // Each column has its own buffer, so the views of different columns of one row stay valid
    // together; a new textView() of the same column overwrites the buffer.
    QVarLengthArray<char16_t, 32> &chars = m_views[static_cast<size_t>(column)];
    // A non-text field is copied into the buffer from text().
    if (m_file->fields()[m_positions[column]].type != FieldType::Text) {
        const QString shown = text(column);
        chars.clear();
        chars.append(reinterpret_cast<const char16_t *>(shown.utf16()), shown.size());
        return QStringView(chars.constData(), chars.size());
    }
    const QByteArrayView bytes = m_statement->columnUtf8(column);
    // Stored texts are nearly always ASCII: widened in one pass that also tells whether a byte
    // was not. Anything else is decoded as text() decodes it.
    const qsizetype n = bytes.size();
    chars.resize(n);
    const auto *from = reinterpret_cast<const unsigned char *>(bytes.data());
    char16_t *to = chars.data();
    unsigned char high = 0;
    // Each byte is copied to one char16_t and ORed into high. For "Kiel", high stays below 0x80
    // and the four widened bytes are the text. "Köln" has a byte with the top bit set, so its five
    // UTF-8 bytes are decoded again into four characters.
    for (qsizetype i = 0; i < n; ++i) {
        high |= from[i];
        to[i] = from[i];
    }
    if (high & 0x80) {
        const QString decoded = QString::fromUtf8(bytes);
        chars.clear();
        chars.append(reinterpret_cast<const char16_t *>(decoded.utf16()), decoded.size());
    }
    return QStringView(chars.constData(), chars.size());
}

int TableScan::integer(int column) const
{
    // A SmallInt stored as an SQL integer is read directly; anything else, such as a text, goes
    // through value() and shownInteger.
    if (m_file->fields()[m_positions[column]].type == FieldType::SmallInt && m_statement->columnIsInteger(column))
        return static_cast<int>(m_statement->columnInt64(column));
    return shownInteger(value(column));
}

double TableScan::real(int column) const
{
    return shownReal(value(column));
}

bool TableScan::logical(int column) const
{
    return shownLogical(value(column));
}

// --- TableUpdate ------------------------------------------------------------------------------

TableUpdate::TableUpdate(const QString &path, const QStringList &fields) : m_file(TableFile::acquire(path))
{
    // Without a primary index there is no key to find rows by, so construction fails.
    const IndexDef *pk = m_file->primaryIndex();
    if (!pk)
        throw EngineError(path, QStringLiteral("Tabelle ohne Primärindex"));
    m_positions = positionsOf(*m_file, fields);
    m_keyPositions = positionsOf(*m_file, pk->fields);
    QStringList sets, conds, differs;
    // One counter numbers the placeholders: values take ?1 to ?k, key fields ?k+1 onward, and the
    // row statement's rowid the next number. For fields {A,B} and key K the statement reads UPDATE
    // t SET A = ?1,B = ?2 WHERE K = ?3 AND (A IS NOT ?1 OR B IS NOT ?2).
    int n = 0;
    for (int pos : std::as_const(m_positions)) {
        const QString column = TableFile::quote(m_file->fields()[pos].name);
        ++n;
        sets << QStringLiteral("%1 = ?%2").arg(column).arg(n);
        // IS NOT is used rather than <> so that NULL against a value still counts as different.
        differs << QStringLiteral("%1 IS NOT ?%2").arg(column).arg(n);
    }
    for (int pos : std::as_const(m_keyPositions))
        conds << QStringLiteral("%1 = ?%2").arg(TableFile::quote(m_file->fields()[pos].name)).arg(++n);
    // A row that already holds the values is not written: re-scoring a class changes few rows,
    // and an unchanged row then costs a lookup instead of a write.
    const QString head = QStringLiteral("UPDATE %1 SET %2 WHERE ").arg(m_file->quotedTable(), sets.join(QLatin1Char(',')));
    const QString tail = conds.join(QLatin1String(" AND ")) + QStringLiteral(" AND (") + differs.join(QLatin1String(" OR ")) + u')';
    m_statement.reset(new Statement(m_file->prepare(head + tail)));
    // The row statement puts rowid = ?n+1 in front of the same key and difference conditions, so a
    // row whose key changed since the scan is not written.
    m_rowStatement.reset(new Statement(m_file->prepare(head + QStringLiteral("rowid = ?%1 AND ").arg(n + 1) + tail)));
}

TableUpdate::~TableUpdate() = default;

bool TableUpdate::apply(const QVariantList &key, const QVariantList &values)
{
    return run(*m_statement, -1, key, values);
}

bool TableUpdate::applyToRow(qint64 rowId, const QVariantList &key, const QVariantList &values)
{
    return run(*m_rowStatement, rowId, key, values);
}

bool TableUpdate::run(Statement &s, qint64 rowId, const QVariantList &key, const QVariantList &values)
{
    // Both lists must match the constructor's field and key counts exactly, or nothing is bound.
    if (key.size() != m_keyPositions.size() || values.size() != m_positions.size())
        throw EngineError(m_file->path(), QStringLiteral("Schlüssel oder Werte unvollständig"));
    const QVector<FieldDef> &fields = m_file->fields();
    int n = 0;
    for (int i = 0; i < values.size(); ++i)
        s.bind(++n, storedValue(fields[m_positions[i]], values[i], m_file->path()));
    for (int i = 0; i < key.size(); ++i)
        s.bind(++n, key[i]);
    // apply passes -1, so only the row statement gets a rowid.
    if (rowId >= 0)
        s.bind(++n, QVariant(rowId));
    // The result is false both when no row has the key and when every field already held its
    // value, since neither changes a row.
    return stepCountingChanges(*m_file, s);
}

// --- TableRowWriter ---------------------------------------------------------------------------

TableRowWriter::TableRowWriter(const QString &path, const QStringList &fields, KeyCheck check)
    : m_file(TableFile::acquire(path)), m_check(check)
{
    m_positions = positionsOf(*m_file, fields);
    QStringList sets;
    int n = 0;
    for (int pos : std::as_const(m_positions))
        sets << QStringLiteral("%1 = ?%2").arg(TableFile::quote(m_file->fields()[pos].name)).arg(++n);
    // The write statement binds the fields as ?1 to ?k and the rowid as ?k+1. Only this statement
    // is prepared with the key check; the delete statement is not.
    m_write.reset(new Statement(m_file->prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                                                    .arg(m_file->quotedTable(), sets.join(QLatin1Char(',')))
                                                    .arg(n + 1),
                                                check)));
    m_remove.reset(new Statement(m_file->prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(m_file->quotedTable()))));
}

TableRowWriter::~TableRowWriter() = default;

bool TableRowWriter::write(qint64 rowId, const QVariantList &values)
{
    if (values.size() != m_positions.size())
        throw EngineError(m_file->path(), QStringLiteral("Werte unvollständig"));
    int n = 0;
    for (int i = 0; i < values.size(); ++i)
        m_write->bind(++n, storedValue(m_file->fields()[m_positions[i]], values[i], m_file->path()));
    m_write->bind(++n, QVariant(rowId));
    return run(*m_write);
}

void TableRowWriter::writeAll(const std::vector<qint64> &rowIds, const std::function<const QVariantList &(size_t)> &valuesOf)
{
    if (rowIds.empty())
        return;
    // One statement per block of rows: the rows are joined to a list of values by their ids.
    constexpr size_t Block = 64;
    const QVector<FieldDef> &fields = m_file->fields();
    // Each row binds its rowid first and then one value per field, hence perRow = fields + 1.
    const int perRow = static_cast<int>(m_positions.size()) + 1;
    // Many rows take the same values (a boat's results its new key): each list of values is made
    // ready for the statements once.
    struct Ready {
        QVector<QVariant> values;
        QVector<QByteArray> texts; // UTF-8 of the text fields
    };
    // Prepared values are keyed by the address of the caller's list, not by its contents, so two
    // equal lists at different addresses are converted twice.
    std::unordered_map<const QVariantList *, Ready> ready;
    QStringList sets;
    for (int i = 0; i < m_positions.size(); ++i)
        sets << QStringLiteral("%1 = v.column%2").arg(TableFile::quote(fields[m_positions[i]].name)).arg(i + 2);
    // With two fields a row reads "(?,?,?)".
    const QString row = u'(' + QStringLiteral("?,").repeated(perRow - 1) + QStringLiteral("?)");
    auto statementFor = [&](size_t count) {
        QStringList rows;
        for (size_t r = 0; r < count; ++r)
            rows << row;
        return QStringLiteral("UPDATE %1 SET %2 FROM (VALUES %3) AS v WHERE %1.rowid = v.column1")
            .arg(m_file->quotedTable(), sets.join(QLatin1Char(',')), rows.join(QLatin1Char(',')));
    };
    // The 64-row text is built once; a shorter last block gets its own. 150 rows run as blocks of
    // 64, 64 and 22. Each block binds count × perRow parameters, which is 192 for a full block
    // with two fields.
    const QString fullBlock = statementFor(Block);
    for (size_t from = 0; from < rowIds.size(); from += Block) {
        const size_t count = std::min(Block, rowIds.size() - from);
        // Each block prepares its statement anew and steps it once. A block already stepped is not
        // undone here if a later one throws.
        Statement s = m_file->prepare(count == Block ? fullBlock : statementFor(count), m_check);
        int n = 0;
        for (size_t r = from; r < from + count; ++r) {
            const QVariantList &values = valuesOf(r);
            auto [it, fresh] = ready.try_emplace(&values);
            Ready &v = it->second;
            // The size check and the conversion run only the first time a list is seen. Text
            // fields are kept as UTF-8 and bound through bindUtf8.
            if (fresh) {
                if (values.size() != m_positions.size())
                    throw EngineError(m_file->path(), QStringLiteral("Werte unvollständig"));
                v.values.resize(values.size());
                v.texts.resize(values.size());
                for (int i = 0; i < values.size(); ++i) {
                    const FieldDef &def = fields[m_positions[i]];
                    v.values[i] = storedValue(def, values[i], m_file->path());
                    if (def.type == FieldType::Text)
                        v.texts[i] = v.values[i].toString().toUtf8();
                }
            }
            s.bind(++n, QVariant(rowIds[r]));
            for (int i = 0; i < v.values.size(); ++i) {
                if (fields[m_positions[i]].type == FieldType::Text)
                    s.bindUtf8(++n, v.texts[i]);
                else
                    s.bind(++n, v.values[i]);
            }
        }
        // The change count of each block is discarded; writeAll reports nothing per row.
        stepCountingChanges(*m_file, s);
    }
}

bool TableRowWriter::remove(qint64 rowId)
{
    // The delete binds only the rowid; as with write(), false means no row had it.
    m_remove->bind(1, QVariant(rowId));
    return run(*m_remove);
}

bool TableRowWriter::run(Statement &s)
{
    return stepCountingChanges(*m_file, s);
}

} // namespace kelvane
