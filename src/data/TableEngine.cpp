/*
 * Keeps each table in an SQLite file of its own: a data table named by the file's info row, a
 * field table with name, type and width of each field in column order, and a key/value info table.
 * TableFile objects are shared per absolute path through a registry of weak pointers. acquire()
 * opens and checks a file, precomputes its insert and update SQL and reads its indexes, and
 * prepare() hands out cached statements through Statement, which resets them when it goes. Indexes
 * may be deferred: they are shown as if built, and built by needIndexes() once a write could break
 * the key's uniqueness or an index is changed; a rolled-back build is deferred again. Transactions
 * nest by a counter, only the outermost level issuing BEGIN and COMMIT or ROLLBACK, and the Engine
 * functions wrap all this by path.
 */
#include "data/TableEngine.h"
#include "data/TableFile.h"

#include <limits>

#include <QFile>
#include <QFileInfo>
#include <optional>
#include <map>
#include <sqlite3.h>
#include <set>
#include <unistd.h>

namespace kelvane {

namespace {

// Field table: one row per field (pos, name, type, width); load() reads it ordered by pos, which
// gives the column order of the data table.
const char *MetaFields = "kelvane_fields";
// Key/value table: the row 'table' names the data table; createTable also writes a 'format' row.
const char *MetaInfo = "kelvane_info";
// SQL name of the unique primary index; readIndexes() turns it into an IndexDef with an empty
// name.
const char *PrimaryIndexName = "kelvane_pk";
// The primary key's fields with the texts compared without regard to case. A file that has it
// is read in that key order (the regatta's tables, whose keys are compared so); it is not
// unique and goes with the primary index.
const char *KeyOrderIndexName = "kelvane_pk_order";
// A secondary index called "X" by the program is the SQL index kelvane_ix_X; readIndexes() strips
// the prefix again.
const char *SecondaryPrefix = "kelvane_ix_";

// The word kept in the type column of the field table; typeFromName() must read each one back.
QString typeName(FieldType t)
{
    switch (t) {
    case FieldType::Text: return QStringLiteral("text");
    case FieldType::SmallInt: return QStringLiteral("smallint");
    case FieldType::Float: return QStringLiteral("float");
    case FieldType::Logical: return QStringLiteral("logical");
    }
    return {};
}

// An unknown word gives nullopt, on which load() fails with "unbekannter Feldtyp".
std::optional<FieldType> typeFromName(const QString &name)
{
    if (name == QLatin1String("text")) return FieldType::Text;
    if (name == QLatin1String("smallint")) return FieldType::SmallInt;
    if (name == QLatin1String("float")) return FieldType::Float;
    if (name == QLatin1String("logical")) return FieldType::Logical;
    return std::nullopt;
}

// SmallInt and Logical both become INTEGER columns: only the field table tells them apart.
QString sqlType(FieldType t)
{
    switch (t) {
    case FieldType::Text: return QStringLiteral("TEXT");
    case FieldType::Float: return QStringLiteral("REAL");
    default: return QStringLiteral("INTEGER");
    }
}

// Registry and declaration key: "data/x.db" and "./data/x.db" give the same absolute path and so
// share one connection.
QString key(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

// Files in use, by absolute path. Weak references: the file closes with its last view.
std::map<QString, std::weak_ptr<TableFile>> &registry()
{
    static std::map<QString, std::weak_ptr<TableFile>> files;
    return files;
}

// Files whose writes need not outlive a crash, by absolute path (see Engine::setScratch()).
std::set<QString> &scratchFiles()
{
    static std::set<QString> files;
    return files;
}

// Indexes declared for files to be built when first needed, by absolute path (see
// Engine::deferIndexes()): a file opened again after its last view closed defers them again.
struct IndexDeclaration {
    QStringList primary;
    QVector<QPair<QString, QString>> secondary;
    // False lets the build of the declared indexes run with synchronous=OFF.
    bool synced = true;
};
std::map<QString, IndexDeclaration> &declaredIndexes()
{
    static std::map<QString, IndexDeclaration> files;
    return files;
}

// Commits of a file that built indexes and nothing else (see Engine::indexOnlyCommits()), kept
// for the path as the declarations are.
std::map<QString, quint32> &indexOnlyCommitsOf()
{
    static std::map<QString, quint32> files;
    return files;
}

// The program uses its tables from one thread and asks SQLite for no memory statistics: without
// them every allocation of SQLite takes no lock. Set once, before the first connection.
void configureSqlite()
{
    // The lambda runs once per process; sqlite3_config is only allowed before SQLite is first
    // initialised, hence the call before every open.
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
}

// A scratch file never waits for the disk to sync; every other file syncs fully on each commit.
const char *syncPragma(const QString &key)
{
    return scratchFiles().count(key) ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=FULL";
}

// A scratch file is thrown away after a crash: its rollback journal may stay in memory, which
// spares writing every changed page twice. Any other file keeps it on disk.
const char *journalPragma(const QString &key)
{
    return scratchFiles().count(key) ? "PRAGMA journal_mode=MEMORY" : "PRAGMA journal_mode=DELETE";
}

// A sign, ASCII digits and at most one dot, with at least one digit: " -3.5 " gives -3.5, "+.5"
// gives 0.5, while "1e3", "." and "1.2.3" are no numbers.
bool isNumberText(const QString &s, double &out)
{
    const QString t = s.trimmed();
    if (t.isEmpty())
        return false;
    int i = 0;
    if (t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-'))
        ++i;
    bool digits = false, dot = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            digits = true;
        } else if (c == QLatin1Char('.') && !dot) {
            dot = true;
        } else {
            return false;
        }
    }
    if (!digits)
        return false;
    bool ok = false;
    out = t.toDouble(&ok);
    return ok;
}

// Bool counts as a number, so true compares as 1 and false as 0.
bool isNumberType(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// A NULL becomes 0 in a numeric column and "" in a text column, so an empty field compares like
// those values.
QVariant fromSqlite(sqlite3_value *v, bool numericColumn)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                          sqlite3_value_bytes(v)));
    case SQLITE_NULL:
    default:
        return numericColumn ? QVariant(0LL) : QVariant(QString());
    }
}

// kv_cmp(a, b, flags): the filter comparison inside SQLite. flags: 1 = without regard to
// case, 2 = a comes from a numeric column, 4 = b comes from a numeric column.
void sqlCompare(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Example: kv_cmp("Punkte", 'abc', 3) compares without regard to case with the first argument
    // taken from a numeric column.
    const int flags = sqlite3_value_int(argv[2]);
    const QVariant a = fromSqlite(argv[0], flags & 2);
    const QVariant b = fromSqlite(argv[1], flags & 4);
    // The SQL result is -1, 0 or 1, as compareValues() gives it.
    sqlite3_result_int(ctx, compareValues(a, b, flags & 1));
}

/// Runs a script on a connection of its own and closes it; `fail` reports a failing statement
/// (it closes the connection and throws).
template <typename Fail>
void runScriptAndClose(sqlite3 *db, const QString &path, const QString &sql, Fail fail)
{
    // sqlite3_exec runs every statement of the script in turn; fail must throw, since the close
    // below follows it otherwise.
    char *err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : QStringLiteral("SQLite-Fehler");
        sqlite3_free(err);
        fail(msg);
    }
    if (sqlite3_close(db) != SQLITE_OK)
        throw EngineError(path, QStringLiteral("Datei kann nicht geschlossen werden"));
}

} // namespace

// what() reads "path: detail", while file and detail also stay apart for callers.
EngineError::EngineError(const QString &file, const QString &what)
    : std::runtime_error((file + QStringLiteral(": ") + what).toStdString()), m_file(file), m_detail(what)
{
}

// Numbers win when one side is a number type and both sides read as numbers: 10 against "9" gives
// 1; two strings "10" and "9" compare as text and give -1; 5 against "abc" falls back to text too.
int compareValues(const QVariant &a, const QVariant &b, bool noCase)
{
    const bool aNum = isNumberType(a), bNum = isNumberType(b);
    if (aNum || bNum) {
        double x = 0, y = 0;
        bool okA = aNum, okB = bNum;
        if (aNum)
            x = a.toDouble();
        else
            okA = isNumberText(a.toString(), x);
        if (bNum)
            y = b.toDouble();
        else
            okB = isNumberText(b.toString(), y);
        if (okA && okB)
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    // With noCase "abc" and "ABC" give 0; any other result is squeezed to -1 or 1.
    const int c = QString::compare(a.toString(), b.toString(), noCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------

Statement::Statement(sqlite3_stmt *stmt, const QString &file, bool *inUse) : m_stmt(stmt), m_file(file), m_inUse(inUse)
{
    // A cached statement is marked taken until this Statement goes; a null flag means this
    // Statement owns its statement alone.
    if (m_inUse)
        *m_inUse = true;
}

// An owned statement is finalized; a cached one is reset, its bindings cleared, and released for
// the next prepare() of the same text.
Statement::~Statement()
{
    if (!m_inUse) {
        sqlite3_finalize(m_stmt);
        return;
    }
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    *m_inUse = false;
}

void Statement::bind(int index, const QVariant &value)
{
    int rc = SQLITE_OK;
    // A null QString is not bound as NULL: it falls through to the text case and binds "", so text
    // fields stay non-null.
    if (value.isNull() && value.typeId() != QMetaType::QString) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool: rc = sqlite3_bind_int(m_stmt, index, value.toBool() ? 1 : 0); break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        // Every integer kind binds as a 64-bit integer.
        case QMetaType::ULongLong: rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: rc = sqlite3_bind_double(m_stmt, index, value.toDouble()); break;
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is gone at the end of this
            // block.
            rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK)
        throw EngineError(m_file, QString::fromUtf8(sqlite3_errstr(rc)));
}

void Statement::bindUtf8(int index, QByteArrayView text)
{
    // SQLITE_STATIC keeps the pointer: the caller's bytes must outlive the step. A null view binds
    // "" rather than NULL.
    const int rc = sqlite3_bind_text(m_stmt, index, text.isNull() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    if (rc != SQLITE_OK)
        throw EngineError(m_file, QString::fromUtf8(sqlite3_errstr(rc)));
}

// True for a row, false when done; any other result throws with the connection's message.
bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw EngineError(m_file, QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_stmt))));
}

// NULL and blob columns give an invalid QVariant, unlike fromSqlite(), which turns NULL into 0 or
// "".
QVariant Statement::column(int index) const
{
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(m_stmt, index)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_stmt, index));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index)),
                                          sqlite3_column_bytes(m_stmt, index)));
    default: return QVariant();
    }
}

qint64 Statement::columnInt64(int index) const
{
    return sqlite3_column_int64(m_stmt, index);
}

bool Statement::columnIsNull(int index) const
{
    return sqlite3_column_type(m_stmt, index) == SQLITE_NULL;
}

bool Statement::columnIsInteger(int index) const
{
    return sqlite3_column_type(m_stmt, index) == SQLITE_INTEGER;
}

QString Statement::columnText(int index) const
{
    // The length first: an empty field, the most common of all, needs nothing else.
    const int bytes = sqlite3_column_bytes(m_stmt, index);
    if (bytes <= 0)
        return QString();
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
    return text ? QString::fromUtf8(text, bytes) : QString();
}

QByteArrayView Statement::columnUtf8(int index) const
{
    // The view points into SQLite's buffer and holds only until this statement steps or resets
    // again.
    const int bytes = sqlite3_column_bytes(m_stmt, index);
    if (bytes <= 0)
        return {};
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
    return text ? QByteArrayView(text, bytes) : QByteArrayView();
}

// Lets the statement run again from its first row with fresh bindings.
void Statement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

// ---------------------------------------------------------------------------------------------

std::shared_ptr<TableFile> TableFile::acquire(const QString &path)
{
    // A live object for the path is returned as is; an expired entry is dropped and a new
    // connection opened.
    const QString k = key(path);
    auto &reg = registry();
    auto it = reg.find(k);
    if (it != reg.end()) {
        if (auto file = it->second.lock())
            return file;
        reg.erase(it);
    }
    std::shared_ptr<TableFile> file(new TableFile(k));
    // load() throws before the registry entry is made, so a file that fails to open leaves no
    // entry.
    file->load();
    // Declarations outlive the connection: a file opened again defers the same indexes.
    if (auto declared = declaredIndexes().find(k); declared != declaredIndexes().end())
        file->deferIndexes(declared->second.primary, declared->second.secondary, declared->second.synced);
    reg[k] = file;
    return file;
}

// True only while some holder keeps the shared pointer alive.
bool TableFile::isInUse(const QString &path)
{
    auto &reg = registry();
    auto it = reg.find(key(path));
    return it != reg.end() && !it->second.expired();
}

TableFile::TableFile(const QString &path) : m_path(path) {}

// A transaction still open ends by its flag: rolled back if any level asked for it, committed
// otherwise.
TableFile::~TableFile()
{
    if (m_txDepth > 0)
        sqlite3_exec(m_db, m_rollback ? "ROLLBACK" : "COMMIT", nullptr, nullptr, nullptr);
    for (auto &entry : m_statements)
        sqlite3_finalize(entry.second.stmt);
    if (m_db)
        sqlite3_close(m_db);
    auto &reg = registry();
    auto it = reg.find(m_path);
    // Only an expired entry goes: acquire() may already have registered a new object for this
    // path.
    if (it != reg.end() && it->second.expired())
        reg.erase(it);
}

// Throws always, so callers may treat it as the end of their path.
void TableFile::fail(const QString &what) const
{
    throw EngineError(m_path, what);
}

void TableFile::load()
{
    // The connection opens without SQLITE_OPEN_CREATE, so a missing file is refused here with its
    // own message instead of being created.
    if (!QFileInfo::exists(m_path))
        fail(QStringLiteral("Datei nicht gefunden"));
    const QByteArray native = QFile::encodeName(m_path);
    // The program reads and writes its tables on one thread only: the connection takes no lock
    // of its own on every call.
    configureSqlite();
    if (sqlite3_open_v2(native.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        const QString msg = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("kein Speicher");
        fail(msg);
    }
    // Another connection's lock is waited for up to 2000 ms before SQLite reports the file busy.
    sqlite3_busy_timeout(m_db, 2000);
    // Registers kv_cmp on this connection, so SQL filters compare exactly as compareValues() does.
    sqlite3_create_function(m_db, "kv_cmp", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqlCompare, nullptr, nullptr);
    // A file that is not a database fails here already; one of another program below.
    exec(QString::fromLatin1(journalPragma(m_path)));
    exec(QString::fromLatin1(syncPragma(m_path)));
    {
        // A file without the info table fails in prepare() with SQLite's message; one with it but
        // without a 'table' row fails here.
        Statement s = prepare(QStringLiteral("SELECT value FROM %1 WHERE key='table'").arg(QLatin1String(MetaInfo)));
        if (!s.step())
            fail(QStringLiteral("keine Tabellendatei"));
        m_table = s.column(0).toString();
    }
    {
        Statement s = prepare(QStringLiteral("SELECT name, type, width FROM %1 ORDER BY pos").arg(QLatin1String(MetaFields)));
        while (s.step()) {
            const auto type = typeFromName(s.column(1).toString());
            if (!type)
                fail(QStringLiteral("unbekannter Feldtyp"));
            FieldDef def{s.column(0).toString(), *type, s.column(2).toInt()};
            // Both spellings map to the position: for "Name", "name" and "Name" give 0, so
            // fieldIndex() finds most names without folding case.
            m_fieldPos.insert(def.name.toLower(), static_cast<int>(m_fields.size()));
            m_fieldPos.insert(def.name, static_cast<int>(m_fields.size()));
            m_fields.push_back(def);
        }
    }
    if (m_fields.isEmpty())
        fail(QStringLiteral("keine Felder"));
    // The data table must really have the recorded columns in their order.
    {
        // table_info gives one row per column in declaration order, column 1 being its name; names
        // must match exactly, and counts too.
        Statement s = prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quotedTable()));
        int n = 0;
        while (s.step()) {
            if (n >= m_fields.size() || s.column(1).toString() != m_fields[n].name)
                fail(QStringLiteral("Felder passen nicht zur Tabelle"));
            ++n;
        }
        if (n != m_fields.size())
            fail(QStringLiteral("Felder passen nicht zur Tabelle"));
    }
    QStringList cols, marks, sets;
    for (int i = 0; i < m_fields.size(); ++i) {
        cols << quote(m_fields[i].name);
        // Numbered placeholders: with 3 fields the insert reads VALUES (?1,?2,?3) and the update
        // SET "a" = ?1,… WHERE rowid = ?4.
        marks << QStringLiteral("?%1").arg(i + 1);
        sets << cols.back() + QStringLiteral(" = ") + marks.back();
    }
    m_columnList = cols.join(QLatin1Char(','));
    m_insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quotedTable(), m_columnList, marks.join(QLatin1Char(',')));
    m_updateSql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3").arg(quotedTable(), sets.join(QLatin1Char(','))).arg(m_fields.size() + 1);
    readIndexes();
}

void TableFile::readIndexes()
{
    // Rebuilds the index list from the file: primary index first, then the secondary ones in the
    // rowid order of sqlite_master.
    m_indexes.clear();
    m_hasKeyOrderIndex = false;
    Statement list = prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name=?1 ORDER BY rowid"));
    list.bind(1, m_table);
    QStringList names;
    while (list.step())
        names << list.column(0).toString();
    for (const QString &sqlName : names) {
        IndexDef def;
        if (sqlName == QLatin1String(KeyOrderIndexName)) {
            m_hasKeyOrderIndex = true;
            continue;
        }
        if (sqlName == QLatin1String(PrimaryIndexName))
            def.name.clear();
        else if (sqlName.startsWith(QLatin1String(SecondaryPrefix)))
            def.name = sqlName.mid(static_cast<int>(qstrlen(SecondaryPrefix)));
        else
            continue;
        Statement info = prepare(QStringLiteral("PRAGMA index_info(%1)").arg(quote(sqlName)));
        // Column 2 of index_info is the name of the indexed column.
        while (info.step())
            def.fields << info.column(2).toString();
        if (def.primary())
            m_indexes.prepend(def);
        else
            m_indexes.push_back(def);
    }
    // Key order for reads: the key's columns, with COLLATE NOCASE on text columns only if the key
    // order index exists, then rowid so equal keys still have a fixed order. Example: key Name;Nr
    // with that index and Nr numeric gives "Name" COLLATE NOCASE,"Nr",rowid.
    QStringList order;
    if (const IndexDef *pk = primaryIndex())
        order = keyColumns(*pk, m_hasKeyOrderIndex);
    order << QStringLiteral("rowid");
    m_keyOrderSql = order.join(QLatin1Char(','));
}

int TableFile::fieldIndex(const QString &name) const
{
    // Most callers spell the name as the table does; only others pay for the case folding.
    const auto exact = m_fieldPos.constFind(name);
    if (exact != m_fieldPos.constEnd())
        return *exact;
    // -1 for a name the table lacks.
    return m_fieldPos.value(name.toLower(), -1);
}

// Double quotes are doubled inside: my"col becomes "my""col".
QString TableFile::quote(const QString &identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString TableFile::quotedTable() const
{
    return quote(m_table);
}

const IndexDef *TableFile::primaryIndex() const
{
    for (const auto &idx : m_indexes)
        if (idx.primary())
            return &idx;
    return nullptr;
}

const IndexDef *TableFile::findIndex(const QString &name) const
{
    for (const auto &idx : m_indexes)
        if (!idx.primary() && idx.name.compare(name, Qt::CaseInsensitive) == 0)
            return &idx;
    return nullptr;
}

void TableFile::addPrimaryIndex(const QStringList &fields)
{
    // A deferred primary index is built first, so the check below then refuses it as existing.
    needIndexes();
    if (primaryIndex())
        fail(QStringLiteral("Primärindex besteht bereits"));
    QStringList cols;
    for (const QString &f : fields) {
        // Names are trimmed, so "Name; Nr" works.
        const int pos = fieldIndex(f.trimmed());
        if (pos < 0)
            fail(QStringLiteral("Feld %1 nicht gefunden").arg(f));
        cols << quote(m_fields[pos].name);
    }
    // UNIQUE: rows that share a key make the creation fail with SQLite's message, thrown by
    // exec().
    exec(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
             .arg(quote(QLatin1String(PrimaryIndexName)), quotedTable(), cols.join(QLatin1Char(','))));
    // Refreshes the index list and the key order.
    readIndexes();
}

void TableFile::addKeyOrderIndex()
{
    const IndexDef *pk = primaryIndex();
    // Without a primary index there is no key order; an existing one is kept.
    if (!pk || m_hasKeyOrderIndex)
        return;
    exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
             .arg(quote(QLatin1String(KeyOrderIndexName)), quotedTable(), keyColumns(*pk, true).join(QLatin1Char(','))));
    readIndexes();
}

// A field the table lacks stays in the list, quoted as given, with no collation.
QStringList TableFile::keyColumns(const IndexDef &pk, bool noCase) const
{
    QStringList cols;
    for (const QString &f : pk.fields) {
        const int pos = fieldIndex(f);
        const bool text = noCase && pos >= 0 && m_fields[pos].type == FieldType::Text;
        cols << quote(pos >= 0 ? m_fields[pos].name : f) + (text ? QStringLiteral(" COLLATE NOCASE") : QString());
    }
    return cols;
}

void TableFile::addSecondaryIndex(const QString &name, const QString &field)
{
    needIndexes();
    // A secondary index needs a primary one; an empty name or one already used (case not regarded)
    // is refused.
    if (!primaryIndex())
        fail(QStringLiteral("Sekundärindex ohne Primärindex"));
    if (name.isEmpty() || findIndex(name))
        fail(QStringLiteral("Index %1 besteht bereits").arg(name));
    const int pos = fieldIndex(field);
    if (pos < 0)
        fail(QStringLiteral("Feld %1 nicht gefunden").arg(field));
    exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
             .arg(quote(QLatin1String(SecondaryPrefix) + name), quotedTable(), quote(m_fields[pos].name)));
    readIndexes();
}

void TableFile::dropPrimaryIndex()
{
    // Once needIndexes() returns, nothing is deferred, so no exec() below rebuilds m_indexes while
    // the loop walks it.
    needIndexes();
    // One transaction for all indexes: one sync instead of one per index.
    beginTransaction();
    try {
        for (const auto &idx : m_indexes) {
            const QString sqlName = idx.primary() ? QString::fromLatin1(PrimaryIndexName) : QLatin1String(SecondaryPrefix) + idx.name;
            exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(quote(sqlName)));
        }
        exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(quote(QLatin1String(KeyOrderIndexName))));
    } catch (...) {
        endTransaction(true);
        readIndexes();
        throw;
    }
    endTransaction(false);
    readIndexes();
}

void TableFile::ensureIndexes(const QStringList &primaryFields, const QVector<QPair<QString, QString>> &secondary, bool synced)
{
    // Builds only what is missing and returns at once when nothing is; synced false runs the build
    // with synchronous=OFF.
    needIndexes();
    const bool hasPrimary = primaryIndex() != nullptr;
    bool missing = !hasPrimary || !m_hasKeyOrderIndex;
    for (const auto &[name, field] : secondary)
        missing = missing || !findIndex(name);
    if (!missing)
        return;
    // Inside a transaction the pragma cannot change; the commit syncs as the transaction's would.
    synced = synced || m_txDepth > 0;
    if (!synced)
        exec(QStringLiteral("PRAGMA synchronous=OFF"));
    struct SyncAgain {
        TableFile &file;
        bool restore;
        // Uses sqlite3_exec, not exec(), so nothing is thrown from the destructor; it runs on a
        // throw too.
        ~SyncAgain()
        {
            if (restore)
                sqlite3_exec(file.m_db, syncPragma(file.m_path), nullptr, nullptr, nullptr);
        }
    } syncAgain{*this, !synced};
    // Built in a transaction of their own, the indexes are the commit's only change.
    const bool own = m_txDepth == 0;
    beginTransaction();
    try {
        if (!hasPrimary)
            addPrimaryIndex(primaryFields);
        addKeyOrderIndex(); // also for a file indexed before key order disregarded case
        for (const auto &[name, field] : secondary)
            if (!findIndex(name))
                addSecondaryIndex(name, field);
    } catch (...) {
        endTransaction(true);
        readIndexes();
        throw;
    }
    // With own the depth was 0, so true here means the commit happened; the count is kept per
    // path.
    if (endTransaction(false) && own)
        ++indexOnlyCommitsOf()[m_path];
}

void TableFile::deferIndexes(const QStringList &primaryFields, const QVector<QPair<QString, QString>> &secondary, bool synced)
{
    // Drops the shown placeholders of the old declaration, so the check below sees only indexes
    // the file really has.
    if (m_deferred) { // a new declaration replaces one not built yet
        m_deferred.reset();
        readIndexes();
    }
    bool missing = !primaryIndex() || !m_hasKeyOrderIndex;
    for (const auto &[name, field] : secondary)
        missing = missing || !findIndex(name);
    // A file that already has every index defers nothing.
    if (!missing)
        return;
    // Fields are checked now, so showDeferredIndexes() and the later build may use positions
    // without checking them again.
    for (const QString &f : primaryFields)
        if (fieldIndex(f.trimmed()) < 0)
            fail(QStringLiteral("Feld %1 nicht gefunden").arg(f));
    for (const auto &[name, field] : secondary)
        if (fieldIndex(field) < 0)
            fail(QStringLiteral("Feld %1 nicht gefunden").arg(field));
    m_deferred = DeferredIndexes{primaryFields, secondary, synced};
    showDeferredIndexes();
}

void TableFile::showDeferredIndexes()
{
    // What readIndexes() will find once they are built.
    const DeferredIndexes &d = *m_deferred;
    // Shows the declared indexes as if built, so index lists and key order match what the build
    // will leave.
    if (!primaryIndex()) {
        IndexDef pk;
        for (const QString &f : d.primary)
            pk.fields << m_fields[fieldIndex(f.trimmed())].name;
        m_indexes.prepend(pk);
    }
    for (const auto &[name, field] : d.secondary) {
        if (findIndex(name))
            continue;
        IndexDef def;
        def.name = name;
        def.fields << m_fields[fieldIndex(field)].name;
        m_indexes.push_back(def);
    }
    // Key order uses NOCASE at once, as it will once the key order index is built.
    m_hasKeyOrderIndex = true;
    QStringList order = keyColumns(*primaryIndex(), true);
    order << QStringLiteral("rowid");
    m_keyOrderSql = order.join(QLatin1Char(','));
}

void TableFile::needIndexes()
{
    if (!m_deferred)
        return;
    // Moved out and cleared before the build, so the prepare() and exec() calls inside it do not
    // start the build again.
    const DeferredIndexes d = std::move(*m_deferred);
    m_deferred.reset();
    readIndexes();
    try {
        ensureIndexes(d.primary, d.secondary, d.synced);
    } catch (...) {
        // A file whose keys are not unique keeps refusing what needs them, with this error.
        m_deferred = d;
        showDeferredIndexes();
        throw;
    }
    // A build inside an outer transaction is remembered, so a rollback of that transaction can
    // defer it again.
    if (m_txDepth > 0 && !m_builtInTransaction)
        m_builtInTransaction = d;
}

bool TableFile::writeNeedsIndexes(const QString &sql) const
{
    // Only statements this engine writes come here: an insert, or an update that sets a field
    // of the key, could break the key's uniqueness, which the primary index keeps.
    const QStringView text = QStringView(sql).trimmed();
    if (text.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive) || text.startsWith(QLatin1String("REPLACE"), Qt::CaseInsensitive))
        return true;
    if (text.startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive) || text.startsWith(QLatin1String("DROP"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("ALTER"), Qt::CaseInsensitive))
        return true;
    if (!text.startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive))
        return false;
    // Example with key Name: UPDATE "t" SET "Name" = ?1 WHERE rowid = ?2 returns true; one setting
    // only "Punkte" returns false.
    const qsizetype set = text.indexOf(QLatin1String(" SET "), 0, Qt::CaseInsensitive);
    const qsizetype where = text.indexOf(QLatin1String(" WHERE "), 0, Qt::CaseInsensitive);
    // Without " SET " the whole text is searched for the quoted key fields.
    const QStringView sets = set < 0 ? text : text.mid(set, where < 0 ? -1 : where - set);
    for (const QString &f : m_deferred->primary) {
        const int pos = fieldIndex(f.trimmed());
        if (pos >= 0 && sets.contains(quote(m_fields[pos].name), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

Statement TableFile::prepare(const QString &sql, KeyCheck check)
{
    // Any check other than KeyCheck::ByIndex leaves the deferred indexes alone.
    if (m_deferred && check == KeyCheck::ByIndex && writeNeedsIndexes(sql))
        needIndexes();
    auto compile = [&] {
        sqlite3_stmt *stmt = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr) != SQLITE_OK)
            fail(QString::fromUtf8(sqlite3_errmsg(m_db)));
        return stmt;
    };
    // The cache is keyed by the exact SQL text; each text is compiled once per connection.
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        CachedStatement entry;
        entry.stmt = compile();
        it = m_statements.emplace(sql, std::move(entry)).first;
    }
    // The same text may be wanted again while the first holder still steps through its rows
    // (an event handler reading the same table): that caller gets a statement of its own.
    if (*it->second.inUse)
        return Statement(compile(), m_path, nullptr);
    return Statement(it->second.stmt, m_path, it->second.inUse.get());
}

const QString &TableFile::selectRowsSql(int count)
{
    // Cached per row count: 3 gives SELECT rowid,<columns> FROM t WHERE rowid IN (?1,?2,?3).
    auto it = m_selectRowsSql.find(count);
    if (it == m_selectRowsSql.end()) {
        QStringList marks;
        for (int i = 1; i <= count; ++i)
            marks << QStringLiteral("?%1").arg(i);
        it = m_selectRowsSql.insert(count, QStringLiteral("SELECT rowid,%1 FROM %2 WHERE rowid IN (%3)")
                                               .arg(m_columnList, quotedTable(), marks.join(QLatin1Char(','))));
    }
    return *it;
}

void TableFile::exec(const QString &sql)
{
    // A write that may break the key's uniqueness builds the deferred indexes first.
    if (m_deferred && writeNeedsIndexes(sql))
        needIndexes();
    char *err = nullptr;
    // Runs every statement of the text in turn, uncached.
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : QStringLiteral("SQLite-Fehler");
        sqlite3_free(err);
        fail(msg);
    }
}

qint64 TableFile::lastInsertRowId() const
{
    // The rowid of the last insert by any statement on this connection.
    return sqlite3_last_insert_rowid(m_db);
}

int TableFile::changes() const
{
    // Rows changed by the last finished statement on this connection.
    return sqlite3_changes(m_db);
}

// ---------------------------------------------------------------------------------------------

QVariant shownValue(const FieldDef &def, const QVariant &v)
{
    // Null and empty text both show as no value; SmallInt shows as int, Logical as bool.
    if (v.isNull())
        return QVariant();
    switch (def.type) {
    case FieldType::Text: {
        QString s = v.toString();
        return s.isEmpty() ? QVariant() : QVariant(std::move(s));
    }
    case FieldType::SmallInt: return QVariant(v.toInt());
    case FieldType::Float: return QVariant(v.toDouble());
    case FieldType::Logical: return QVariant(v.toLongLong() != 0);
    }
    return v;
}

QString shownText(const QVariant &v)
{
    if (v.isNull())
        return QString();
    // Doubles keep 15 significant digits, so a stored 0.1 shows as "0.1"; bools show as "True" or
    // "False".
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

int shownInteger(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed().toInt();
    return v.toInt();
}

double shownReal(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed().toDouble();
    return v.toDouble();
}

// Accepts T, TRUE and 1 in any case; unlike logicalText() it does not accept J.
bool shownLogical(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toUpper();
        return t == QLatin1String("T") || t == QLatin1String("TRUE") || t == QLatin1String("1");
    }
    return v.toBool();
}

bool logicalText(const QString &s)
{
    const QString t = s.trimmed().toUpper();
    return t == QLatin1String("T") || t == QLatin1String("TRUE") || t == QLatin1String("1") || t == QLatin1String("J");
}

QVariant storedValue(const FieldDef &def, const QVariant &v, const QString &path)
{
    // blank, for numeric and SmallInt fields only: null, or text of spaces only, stores NULL.
    const bool blank = v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
    switch (def.type) {
    case FieldType::Text: {
        // Text is never NULL: null becomes "", and text over the width is cut, so width 5 turns
        // "Regatta" into "Regat".
        QString s = v.isNull() ? QString() : v.toString();
        if (def.width > 0 && s.size() > def.width)
            s.truncate(def.width);
        return s.isNull() ? QString(QLatin1String("")) : s;
    }
    case FieldType::SmallInt: {
        if (blank)
            return QVariant();
        bool ok = true;
        qlonglong n = 0;
        if (v.typeId() == QMetaType::QString)
            n = v.toString().trimmed().toLongLong(&ok);
        else if (v.typeId() == QMetaType::Double)
            n = static_cast<qlonglong>(v.toDouble());
        else
            n = v.toLongLong(&ok);
        if (!ok)
            throw EngineError(path, QStringLiteral("'%1' ist kein gültiger Integerwert für Feld '%2'").arg(v.toString(), def.name));
        // Range of a 16-bit integer: 40000 throws, -32768 and 32767 pass.
        if (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max())
            throw EngineError(path, QStringLiteral("%1 liegt außerhalb des Bereichs von Feld '%2'").arg(n).arg(def.name));
        return n;
    }
    case FieldType::Float: {
        if (blank)
            return QVariant();
        bool ok = true;
        const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble();
        if (!ok)
            throw EngineError(path, QStringLiteral("'%1' ist kein gültiger Gleitkommawert für Feld '%2'").arg(v.toString(), def.name));
        return d;
    }
    case FieldType::Logical:
        if (v.isNull())
            return QVariant();
        // Text goes through logicalText(), so "j" stores 1; other values store 1 or 0 as bool.
        return v.typeId() == QMetaType::QString ? QVariant(qlonglong(logicalText(v.toString()))) : QVariant(qlonglong(v.toBool() ? 1 : 0));
    }
    return QVariant();
}

void TableFile::beginTransaction()
{
    // Only the outermost level begins: it resets the rollback flag and the record of indexes built
    // inside it. If BEGIN throws, the depth stays unchanged.
    if (m_txDepth == 0) {
        m_rollback = false;
        m_builtInTransaction.reset();
        exec(QStringLiteral("BEGIN EXCLUSIVE")); // a refused lock leaves no transaction begun
    }
    ++m_txDepth;
}

// A rollback asked at any level rolls back the whole: begin, begin, end(true) returns true at
// depth 1, then end(false) issues ROLLBACK and returns false. Without a transaction it does
// nothing and returns true.
bool TableFile::endTransaction(bool rollback)
{
    if (m_txDepth == 0)
        return true;
    m_rollback = m_rollback || rollback;
    if (--m_txDepth > 0)
        return true;
    // Indexes built in a transaction that is rolled back are gone with it: deferred again.
    auto deferAgain = [this] {
        if (m_builtInTransaction) {
            m_deferred = std::move(m_builtInTransaction);
            m_builtInTransaction.reset();
            readIndexes();
            showDeferredIndexes();
        }
    };
    if (m_rollback) {
        exec(QStringLiteral("ROLLBACK"));
        deferAgain();
        return false;
    }
    try {
        exec(QStringLiteral("COMMIT"));
    } catch (const EngineError &) {
        // A commit that failed may leave the transaction open: nothing of it stays.
        if (!sqlite3_get_autocommit(m_db)) {
            try {
                exec(QStringLiteral("ROLLBACK"));
            } catch (const EngineError &) {
            }
        }
        deferAgain();
        throw;
    }
    // Indexes built in a committed transaction stay; nothing to defer again.
    m_builtInTransaction.reset();
    return true;
}

// ---------------------------------------------------------------------------------------------

FileHold::FileHold(const QString &path) : m_file(TableFile::acquire(path)) {}

FileHold::~FileHold() = default;

// Lowers syncing while held: NORMAL if holdsWork, OFF otherwise; inside a transaction or on a
// scratch file it changes nothing.
LighterSync::LighterSync(const QString &path, bool holdsWork) : m_file(TableFile::acquire(path))
{
    if (m_file->inTransaction() || scratchFiles().count(key(path)))
        return;
    m_file->exec(holdsWork ? QStringLiteral("PRAGMA synchronous=NORMAL") : QStringLiteral("PRAGMA synchronous=OFF"));
    m_active = true;
}

LighterSync::~LighterSync()
{
    if (!m_active)
        return;
    try {
        m_file->exec(QString::fromLatin1(syncPragma(key(m_file->path()))));
    } catch (const EngineError &) {
        // A connection that cannot take a pragma cannot commit either; the next post reports it.
    }
}

namespace Engine {

void createTable(const QString &path, const QVector<FieldDef> &fields, const QString &tableName)
{
    // An open file keeps its connection, so it cannot be replaced.
    if (TableFile::isInUse(path))
        throw EngineError(path, QStringLiteral("Datei ist geöffnet"));
    if (fields.isEmpty())
        throw EngineError(path, QStringLiteral("keine Felder"));
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw EngineError(path, QStringLiteral("Datei kann nicht ersetzt werden"));
    // A journal left beside the old file could be taken by SQLite for one of the new file.
    QFile::remove(path + QStringLiteral("-journal"));

    sqlite3 *db = nullptr;
    const QByteArray native = QFile::encodeName(path);
    // Closes the connection and removes the half-made file before throwing, so a failure leaves no
    // file.
    auto failWith = [&](const QString &msg) {
        if (db)
            sqlite3_close(db);
        QFile::remove(path);
        throw EngineError(path, msg);
    };
    configureSqlite();
    if (sqlite3_open_v2(native.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        failWith(db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("kein Speicher"));

    QStringList cols;
    QString meta;
    int pos = 0;
    for (const FieldDef &f : fields) {
        cols << TableFile::quote(f.name) + QLatin1Char(' ') + sqlType(f.type);
        QString name = f.name;
        // Quotes inside names are doubled for the SQL literal: O'Neil becomes 'O''Neil'.
        name.replace(QLatin1Char('\''), QLatin1String("''"));
        meta += QStringLiteral("INSERT INTO %1 VALUES(%2,'%3','%4',%5);")
                    .arg(QLatin1String(MetaFields)).arg(pos++).arg(name, typeName(f.type)).arg(f.width);
    }
    QString table = tableName;
    table.replace(QLatin1Char('\''), QLatin1String("''"));
    // One transaction: the file gets all three tables and its rows, or failWith removes it.
    const QString sql =
        QStringLiteral("PRAGMA journal_mode=DELETE; BEGIN;"
                       "CREATE TABLE %1 (%2);"
                       "CREATE TABLE %3 (pos INTEGER PRIMARY KEY, name TEXT NOT NULL, type TEXT NOT NULL, width INTEGER NOT NULL);"
                       "CREATE TABLE %4 (key TEXT PRIMARY KEY, value TEXT);"
                       "INSERT INTO %4 VALUES('table','%5');"
                       "INSERT INTO %4 VALUES('format','1');"
                       "%6 COMMIT;")
            .arg(TableFile::quote(tableName), cols.join(QLatin1Char(',')), QLatin1String(MetaFields),
                 QLatin1String(MetaInfo), table, meta);
    runScriptAndClose(db, path, sql, failWith);
}

QString tableName(const QString &path)
{
    // Without another holder the file opens for this call only and closes when the temporary
    // pointer goes.
    return TableFile::acquire(path)->tableName();
}

QVector<FieldDef> fieldDefs(const QString &path)
{
    return TableFile::acquire(path)->fields();
}

QVector<IndexDef> indexDefs(const QString &path)
{
    return TableFile::acquire(path)->indexes();
}

void addPrimaryIndex(const QString &path, const QString &fields)
{
    // Fields separated by ';', empty parts skipped: "Name;;Nr;" gives Name and Nr.
    TableFile::acquire(path)->addPrimaryIndex(fields.split(QLatin1Char(';'), Qt::SkipEmptyParts));
}

void addSecondaryIndex(const QString &path, const QString &name, const QString &field)
{
    TableFile::acquire(path)->addSecondaryIndex(name, field);
}

void dropPrimaryIndex(const QString &path)
{
    TableFile::acquire(path)->dropPrimaryIndex();
}

void ensureIndexes(const QString &path, const QString &primaryFields, const QVector<QPair<QString, QString>> &secondary, bool synced)
{
    TableFile::acquire(path)->ensureIndexes(primaryFields.split(QLatin1Char(';'), Qt::SkipEmptyParts), secondary, synced);
}

void deferIndexes(const QString &path, const QString &primaryFields, const QVector<QPair<QString, QString>> &secondary, bool synced)
{
    const QStringList primary = primaryFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Recorded for the path only if the file accepted the declaration; a refused field throws
    // first.
    TableFile::acquire(path)->deferIndexes(primary, secondary, synced);
    declaredIndexes()[key(path)] = IndexDeclaration{primary, secondary, synced};
}

void forgetDeferredIndexes(const QString &path)
{
    // An open file keeps what it already deferred; only later opens and the counter forget.
    declaredIndexes().erase(key(path));
    indexOnlyCommitsOf().erase(key(path));
}

quint32 indexOnlyCommits(const QString &path)
{
    const auto it = indexOnlyCommitsOf().find(key(path));
    // 0 for a path that never built indexes on their own.
    return it == indexOnlyCommitsOf().end() ? 0 : it->second;
}

void syncDeferredIndexes(const QString &path)
{
    const QString k = key(path);
    // Later builds of the declared indexes, on this connection and later ones, sync fully.
    if (auto declared = declaredIndexes().find(k); declared != declaredIndexes().end())
        declared->second.synced = true;
    if (auto it = registry().find(k); it != registry().end())
        if (auto file = it->second.lock())
            file->syncDeferredIndexes();
}

std::optional<quint32> changeCounter(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The SQLite header begins with a 16-byte magic text and holds at offset 24 a 4-byte
    // big-endian file change counter: bytes 00 00 01 02 give 258. Files missing, short or not
    // SQLite give nullopt.
    const QByteArray head = file.read(28);
    if (head.size() < 28 || !head.startsWith(QByteArrayView("SQLite format 3\0", 16)))
        return std::nullopt;
    const auto *b = reinterpret_cast<const uchar *>(head.constData()) + 24;
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

void stripIndexesOfCopy(const QString &path)
{
    if (TableFile::isInUse(path))
        throw EngineError(path, QStringLiteral("Datei ist geöffnet"));
    sqlite3 *db = nullptr;
    const QByteArray native = QFile::encodeName(path);
    auto failWith = [&](const QString &what) {
        if (db)
            sqlite3_close(db);
        throw EngineError(path, what);
    };
    configureSqlite();
    if (sqlite3_open_v2(native.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        failWith(db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("kein Speicher"));
    QStringList names;
    {
        sqlite3_stmt *stmt = nullptr;
        // Every index made by a statement (those of the keys) goes; the ones SQLite keeps for
        // its own constraints have no statement and stay.
        const char *sql = "SELECT name FROM sqlite_master WHERE type='index' AND sql IS NOT NULL";
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            failWith(QString::fromUtf8(sqlite3_errmsg(db)));
        // Names are collected before any index is dropped.
        while (sqlite3_step(stmt) == SQLITE_ROW)
            names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    // No journal and no syncing: a crash during the drop may spoil the copy.
    QString sql = QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;");
    for (const QString &name : std::as_const(names))
        sql += QStringLiteral("DROP INDEX %1;").arg(TableFile::quote(name));
    sql += QStringLiteral("COMMIT;");
    runScriptAndClose(db, path, sql, failWith);
}

namespace {

// The widths live in the field table only; a connection that changed them must go, so that
// the next one reads the new widths.
bool widenTextFieldsOf(TableFile &file, const QVector<FieldDef> &fields)
{
    // Only text fields of the same name (case not regarded) whose new width is larger: Name at 20
    // wanted at 30 becomes 30. Widths never shrink and types never change; the stored texts stay
    // as they are.
    QStringList updates;
    for (const FieldDef &have : file.fields()) {
        for (const FieldDef &want : fields) {
            if (have.type == FieldType::Text && want.type == FieldType::Text && want.width > have.width
                && have.name.compare(want.name, Qt::CaseInsensitive) == 0) {
                QString name = have.name;
                name.replace(QLatin1Char('\''), QLatin1String("''"));
                updates << QStringLiteral("UPDATE %1 SET width = %2 WHERE name = '%3'")
                               .arg(QLatin1String(MetaFields)).arg(want.width).arg(name);
            }
        }
    }
    if (updates.isEmpty())
        return false;
    // All widths change in one transaction or none.
    file.beginTransaction();
    try {
        for (const QString &sql : std::as_const(updates))
            file.exec(sql);
    } catch (const EngineError &) {
        file.endTransaction(true);
        throw;
    }
    file.endTransaction(false);
    return true;
}

bool appendMissingFieldsOf(TableFile &file, const QVector<FieldDef> &fields)
{
    const QVector<FieldDef> have = file.fields();
    // Only a file whose fields are the first ones of the list, in order, is one of ours that
    // lacks the later ones; anything else is left to fail where its fields are asked for.
    if (have.size() >= fields.size())
        return false;
    for (qsizetype i = 0; i < have.size(); ++i)
        if (have[i].name.compare(fields[i].name, Qt::CaseInsensitive) != 0 || have[i].type != fields[i].type)
            return false;
    file.beginTransaction();
    try {
        for (qsizetype i = have.size(); i < fields.size(); ++i) {
            const FieldDef &f = fields[i];
            QString name = f.name;
            name.replace(QLatin1Char('\''), QLatin1String("''"));
            // Existing rows hold NULL in the new column, read back as 0 or "" by the comparison.
            // ALTER and INSERT build any deferred indexes first.
            file.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                          .arg(file.quotedTable(), TableFile::quote(f.name), sqlType(f.type)));
            file.exec(QStringLiteral("INSERT INTO %1 VALUES(%2,'%3','%4',%5)")
                          .arg(QLatin1String(MetaFields)).arg(i).arg(name, typeName(f.type)).arg(f.width));
        }
    } catch (const EngineError &) {
        file.endTransaction(true);
        throw;
    }
    file.endTransaction(false);
    return true;
}

void refuseIfInUse(const QString &path)
{
    if (TableFile::isInUse(path))
        throw EngineError(path, QStringLiteral("Datei ist geöffnet"));
}

} // namespace

bool widenTextFields(const QString &path, const QVector<FieldDef> &fields)
{
    // Refused for an open file: the acquired connection closes after the call, and the next one
    // reads the new widths.
    refuseIfInUse(path);
    return widenTextFieldsOf(*TableFile::acquire(path), fields);
}

bool appendMissingFields(const QString &path, const QVector<FieldDef> &fields)
{
    refuseIfInUse(path);
    return appendMissingFieldsOf(*TableFile::acquire(path), fields);
}

std::unique_ptr<FileHold> upgradeFieldsAndHold(const QString &path, const QVector<FieldDef> &fields)
{
    // The inner scope ends the connection that changed the fields before the new hold opens the
    // file again.
    refuseIfInUse(path);
    {
        auto file = TableFile::acquire(path);
        const bool widened = widenTextFieldsOf(*file, fields);
        const bool appended = appendMissingFieldsOf(*file, fields);
        if (!widened && !appended)
            return std::make_unique<FileHold>(path); // the connection just used
    }
    return std::make_unique<FileHold>(path); // a new one, reading the changed fields
}

bool isInUse(const QString &path)
{
    return TableFile::isInUse(path);
}

void setScratch(const QString &path, bool scratch)
{
    // Applies at once to an open connection; otherwise the next load() picks it up.
    const QString k = key(path);
    if (scratch)
        scratchFiles().insert(k);
    else
        scratchFiles().erase(k);
    auto &reg = registry();
    if (auto it = reg.find(k); it != reg.end())
        if (auto file = it->second.lock()) {
            file->exec(QString::fromLatin1(journalPragma(k)));
            file->exec(QString::fromLatin1(syncPragma(k)));
        }
}

} // namespace Engine

} // namespace kelvane
