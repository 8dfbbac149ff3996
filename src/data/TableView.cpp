/*
 * Implements a cursor over a table file. open() gets the TableFile for the path and puts off
 * reading rows. Readers call ensureRows, which runs reload: a rowid query built from whereClause
 * (filter, master link) and orderClause. loadCurrent then fills m_buffer from a read-ahead row
 * cache. Editing moves Browse to Edit or Insert, and before-hooks can stop it by throwing Abort.
 * post writes the buffer, then either reads the rows again or patches the cache, depending on
 * whether the record may have moved and on HeldOrder holds. afterMove and notify make open details
 * follow and call watchers unless controls are disabled. TransactionScope begins one transaction
 * per distinct file.
 */
#include "data/TableView.h"
#include "data/Filter.h"
#include "data/TableFile.h"

#include <algorithm>
#include <optional>
#include <limits>

namespace kelvane {

TableView::TableView(QString name) : m_name(std::move(name)) {}

// Unlinks this view from its master's detail list and clears each detail's master pointer, so
// neither side keeps a pointer to a destroyed view.
TableView::~TableView()
{
    if (m_master) {
        auto &d = m_master->m_details;
        d.erase(std::remove(d.begin(), d.end(), this), d.end());
    }
    for (TableView *detail : m_details)
        detail->m_master = nullptr;
}

// --- file -----------------------------------------------------------------------------------

void TableView::setFilePath(const QString &path)
{
    // Only a different path closes an open view; setting the same path again leaves it open.
    if (isOpen() && path != m_path)
        close();
    m_path = path;
}

bool TableView::isOpen() const
{
    return m_state != ViewState::Inactive;
}

void TableView::open()
{
    if (isOpen())
        return;
    if (m_path.isEmpty())
        throw EngineError(m_name, QStringLiteral("kein Dateiname"));
    // m_file is set before the index is applied. setIndexName and setIndexFieldNames go past their
    // early return when a file is present, so a stored index is resolved against this file while
    // the state is still Inactive, which also keeps them from refreshing.
    auto file = TableFile::acquire(m_path);
    m_file = file;
    try {
        // Order fields are rebuilt from the stored index name or field list. An unknown one
        // throws, and the catch below makes the view Inactive again.
        m_orderFields.clear();
        if (!m_indexName.isEmpty())
            setIndexName(m_indexName);
        else if (!m_indexFields.isEmpty())
            setIndexFieldNames(m_indexFields);
        m_state = ViewState::Browse;
        // No rows are read yet; the first reader reads them through ensureRows.
        putOffRows(false);
    } catch (...) {
        m_state = ViewState::Inactive;
        m_file.reset();
        throw;
    }
    m_bof = true;
    afterMove();
}

void TableView::close()
{
    if (!isOpen())
        return;
    // The pending Edit or Insert buffer is dropped, not posted.
    run(events.beforeClose);
    if (m_state == ViewState::Edit || m_state == ViewState::Insert)
        m_state = ViewState::Browse;
    m_state = ViewState::Inactive;
    m_file.reset();
    m_rowsPutOff = RowsPutOff::No;
    m_rowIds.clear();
    m_buffer.clear();
    m_pos = -1;
    m_eof = m_bof = true;
    run(events.afterClose);
    // Open details follow the closed master. Their whereClause then adds the condition "0", so
    // they show no rows.
    for (TableView *detail : m_details)
        if (detail->isOpen())
            detail->followMaster();
    ++m_contentVersion;
    notify();
}

void TableView::requireOpen() const
{
    // The error names the path, or the view's name when no path is set.
    if (!isOpen())
        throw EngineError(m_path.isEmpty() ? m_name : m_path, QStringLiteral("Tabelle %1 ist nicht geöffnet").arg(m_name));
}

void TableView::requireEditing(const char *op) const
{
    requireOpen();
    if (m_state != ViewState::Edit && m_state != ViewState::Insert)
        throw EngineError(m_path, QStringLiteral("%1: Tabelle %2 ist nicht im Bearbeitungsmodus").arg(QLatin1String(op), m_name));
}

// --- fields ---------------------------------------------------------------------------------

const QVector<FieldDef> &TableView::fieldDefs() const
{
    requireOpen();
    return m_file->fields();
}

int TableView::fieldCount() const
{
    // Unlike fieldDefs, these answer 0 or -1 without a file instead of throwing.
    return m_file ? static_cast<int>(m_file->fields().size()) : 0;
}

int TableView::fieldIndex(const QString &name) const
{
    return m_file ? m_file->fieldIndex(name) : -1;
}

const FieldDef &TableView::fieldDef(int pos) const
{
    return fieldDefs().at(pos);
}

int TableView::checkedField(const QString &name) const
{
    requireOpen();
    const int pos = m_file->fieldIndex(name);
    if (pos < 0)
        throw EngineError(m_path, QStringLiteral("Feld '%1' nicht gefunden").arg(name));
    return pos;
}

QVariant TableView::value(const QString &field) const
{
    const int pos = checkedField(field);
    // Reads put-off rows first, so a view just opened answers with its first record.
    ensureRows();
    // A buffer shorter than the field list reads as null rather than failing.
    if (pos >= m_buffer.size())
        return QVariant();
    return shownValue(m_file->fields()[pos], m_buffer[pos]);
}

QString TableView::text(const QString &field) const
{
    return shownText(value(field));
}

int TableView::integer(const QString &field) const
{
    return shownInteger(value(field));
}

double TableView::real(const QString &field) const
{
    return shownReal(value(field));
}

bool TableView::logical(const QString &field) const
{
    return shownLogical(value(field));
}

bool TableView::isNull(const QString &field) const
{
    return value(field).isNull();
}

void TableView::setValue(const QString &field, const QVariant &v)
{
    // The field is checked before the state, so an unknown field throws even outside editing.
    const int pos = checkedField(field);
    requireEditing("Feld setzen");
    const FieldDef &def = m_file->fields()[pos];
    m_buffer[pos] = storedValue(def, v, m_path);
    // The hook receives the name as the definition spells it, not as the caller passed it.
    if (events.onFieldChange)
        events.onFieldChange(*this, def.name);
}

// --- order and filter -----------------------------------------------------------------------

void TableView::setIndexName(const QString &name)
{
    m_indexName = name;
    m_indexFields.clear();
    m_orderFields.clear();
    // Before open, only the name is stored; open() applies it.
    if (!isOpen() && !m_file)
        return;
    if (!name.isEmpty()) {
        const IndexDef *idx = m_file->findIndex(name);
        if (!idx)
            throw EngineError(m_path, QStringLiteral("Index '%1' nicht gefunden").arg(name));
        m_orderFields = idx->fields;
    }
    // The order only takes effect through a refresh in Browse state. In Edit or Insert, the next
    // reload uses it.
    if (m_state == ViewState::Browse)
        refresh();
}

void TableView::setIndexFieldNames(const QString &fields)
{
    m_indexFields = fields;
    m_indexName.clear();
    m_orderFields.clear();
    if (!isOpen() && !m_file)
        return;
    // Names are split on ';' and trimmed, with empty parts skipped. For example, "PKl; SNr;" gives
    // the two fields PKl and SNr, each stored in the file's own spelling.
    for (const QString &f : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int pos = m_file->fieldIndex(f.trimmed());
        if (pos < 0)
            throw EngineError(m_path, QStringLiteral("Feld '%1' nicht gefunden").arg(f));
        m_orderFields << m_file->fields()[pos].name;
    }
    if (m_state == ViewState::Browse)
        refresh();
}

void TableView::setIndexAndFilter(const QString &indexName, const QString &expression, bool filtered)
{
    // The expression is parsed and the index resolved before any member is assigned, so a failure
    // in either leaves the view's order and filter unchanged. Without a file, the index name is
    // stored unchecked and the order stays empty.
    auto expr = expression.trimmed().isEmpty() ? nullptr : FilterExpr::parse(expression);
    QStringList order;
    if (m_file && !indexName.isEmpty()) {
        const IndexDef *idx = m_file->findIndex(indexName);
        if (!idx)
            throw EngineError(m_path, QStringLiteral("Index '%1' nicht gefunden").arg(indexName));
        order = idx->fields;
    }
    m_indexName = indexName;
    m_indexFields.clear();
    m_orderFields = order;
    m_filterExpr = expr;
    m_filterText = expression;
    m_filtered = filtered;
    if (m_state == ViewState::Browse)
        refresh();
}

void TableView::setFilter(const QString &expression)
{
    // A whitespace-only expression clears the parsed filter but still keeps the text.
    m_filterExpr = expression.trimmed().isEmpty() ? nullptr : FilterExpr::parse(expression);
    m_filterText = expression;
    // The new filter only changes the rows when filtering is on.
    if (m_filtered && m_state == ViewState::Browse)
        refresh();
}

void TableView::setFiltered(bool on)
{
    if (m_filtered == on)
        return;
    m_filtered = on;
    if (m_state == ViewState::Browse)
        refresh();
}

void TableView::setCaseInsensitiveFilter(bool on)
{
    if (m_filterNoCase == on)
        return;
    m_filterNoCase = on;
    if (m_filtered && m_state == ViewState::Browse)
        refresh();
}

QString TableView::orderClause() const
{
    // With no order fields, the file's key order is used.
    if (m_orderFields.isEmpty())
        return m_file->keyOrderSql();
    // Secondary indexes regard case.
    QStringList cols;
    for (const QString &f : m_orderFields)
        cols << TableFile::quote(f);
    // rowid is the last sort key, so rows with equal values keep the same relative order between
    // reloads. For example, fields PKl and SNr give quote(PKl),quote(SNr),rowid.
    cols << QStringLiteral("rowid");
    return cols.join(QLatin1Char(','));
}

QString TableView::whereClause(std::vector<QVariant> &params) const
{
    QStringList conds;
    // The filter may push its own parameters into params. The link condition numbers its
    // placeholder after them: two filter parameters make the link "= ?3".
    if (m_filtered && m_filterExpr)
        conds << QLatin1Char('(') + m_filterExpr->toSql(*m_file, m_filterNoCase, params, 1) + QLatin1Char(')');
    if (m_master && m_linkActive) {
        const int pos = m_file->fieldIndex(m_detailField);
        if (pos < 0)
            throw EngineError(m_path, QStringLiteral("Feld '%1' nicht gefunden").arg(m_detailField));
        // A closed master, or an empty one not inserting, gives the condition "0", so the detail
        // shows no rows.
        if (!m_master->isOpen() || (m_master->isEmpty() && m_master->state() != ViewState::Insert)) {
            conds << QStringLiteral("0");
        } else {
            QVariant v = m_master->value(m_masterField);
            // A null master value is compared as an empty string.
            if (v.isNull())
                v = QString(QLatin1String(""));
            params.push_back(v);
            conds << QStringLiteral("%1 = ?%2").arg(TableFile::quote(m_file->fields()[pos].name)).arg(params.size());
        }
    }
    return conds.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conds.join(QLatin1String(" AND "));
}

// --- cursor ---------------------------------------------------------------------------------

void TableView::reload(qint64 keepRowId, bool first)
{
    // A view that is only opened and read once (a command that reports) reads without the
    // file's deferred indexes; one that is worked with has them from its first reload on.
    if (!first)
        m_file->needIndexes();
    // From here on the rows are loaded, so ensureRows stops reloading.
    m_rowsPutOff = RowsPutOff::No;
    std::vector<QVariant> params;
    const QString sql = QStringLiteral("SELECT rowid FROM %1%2 ORDER BY %3").arg(m_file->quotedTable(), whereClause(params), orderClause());
    std::vector<qint64> ids;
    {
        // The statement lives in its own block, so it is released before loadCurrent prepares
        // another.
        Statement s = m_file->prepare(sql);
        for (size_t i = 0; i < params.size(); ++i)
            s.bind(static_cast<int>(i) + 1, params[i]);
        while (s.step())
            ids.push_back(s.columnInt64(0));
    }
    const int oldPos = m_pos;
    m_rowIds = std::move(ids);
    m_orderStale = false;
    // Cached rows and read-ahead start over because positions now refer to the new id list.
    m_rowCache.clear();
    m_readAhead = 1;
    const int count = static_cast<int>(m_rowIds.size());
    int pos = -1;
    // The kept row wins if it is still shown. Otherwise the old position is clamped: old position
    // 7 with 5 rows left gives 4.
    if (keepRowId >= 0) {
        auto it = std::find(m_rowIds.begin(), m_rowIds.end(), keepRowId);
        if (it != m_rowIds.end())
            pos = static_cast<int>(it - m_rowIds.begin());
    }
    if (pos < 0 && count > 0)
        pos = std::clamp(oldPos, 0, count - 1);
    m_pos = count > 0 ? pos : -1;
    m_eof = count == 0;
    m_bof = count == 0;
    loadCurrent();
}

void TableView::loadCurrent(bool fresh)
{
    const int n = static_cast<int>(m_file->fields().size());
    // With no current row, the buffer is all null with one slot per field.
    if (m_pos < 0) {
        m_buffer = QVector<QVariant>(n);
        return;
    }
    const qint64 id = m_rowIds[static_cast<size_t>(m_pos)];
    if (!fresh) {
        auto hit = m_rowCache.find(id);
        if (hit != m_rowCache.end()) {
            m_buffer = hit->second;
            return;
        }
    }
    // Walking a view row by row is the common case (lists, recounts, grids): read the rows
    // ahead in one statement instead of one statement per row. The block grows with every
    // read that goes on where the last one ended or a few rows past it (the boats of one class
    // among others), so a view that is only opened or positioned reads one row, also after a
    // walk: a run of lookups by key in another order reads the rows it finds, not a block
    // behind each, and keeps what it read (up to a bound). A fresh read of the current row only
    // renews that row.
    constexpr size_t WalkGap = 16;
    const size_t from = static_cast<size_t>(m_pos);
    if (!fresh) {
        // A walk is a read starting at or up to 16 rows past the end of the last block. With the
        // block ending at 40, positions 40 to 56 continue the walk, and the cache is dropped
        // because the walk has moved past it.
        const bool walk = from >= m_blockEnd && from - m_blockEnd <= WalkGap;
        // Outside a walk the cache is kept for later lookups, until it holds 512 rows (4 ×
        // RowBlock).
        if (walk || m_rowCache.size() >= 4 * RowBlock)
            m_rowCache.clear();
        if (!walk)
            m_readAhead = 1;
    }
    // Read-ahead doubles per walking read up to 128. Position 0 reads 1 row, position 1 reads rows
    // 1–2, position 2 is a cache hit, and position 3 reads rows 3–6.
    const size_t to = fresh ? from + 1 : std::min(m_rowIds.size(), from + m_readAhead);
    if (!fresh) {
        m_readAhead = std::min(RowBlock, m_readAhead * 2);
        m_blockEnd = to;
    }
    Statement s = m_file->prepare(m_file->selectRowsSql(static_cast<int>(to - from)));
    // Rowids bind to ?1..?k; result column 0 is the rowid and the fields start at column 1.
    for (size_t i = from; i < to; ++i)
        s.bind(static_cast<int>(i - from + 1), QVariant(static_cast<qlonglong>(m_rowIds[i])));
    while (s.step()) {
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i)
            row[i] = s.column(i + 1);
        m_rowCache.insert_or_assign(s.columnInt64(0), std::move(row));
    }
    auto hit = m_rowCache.find(id);
    // A row missing from the result (deleted meanwhile) leaves an all-null buffer.
    m_buffer = hit != m_rowCache.end() ? hit->second : QVector<QVariant>(n);
}

qint64 TableView::currentRowId() const
{
    // Returns -1 when there is no current row.
    return m_pos >= 0 && m_pos < static_cast<int>(m_rowIds.size()) ? m_rowIds[static_cast<size_t>(m_pos)] : -1;
}

bool TableView::isEmpty() const
{
    ensureRows();
    return m_rowIds.empty();
}

int TableView::recordCount() const
{
    ensureRows();
    return static_cast<int>(m_rowIds.size());
}

void TableView::putOffRows(bool followingMaster)
{
    // Which kind of put-off it is decides whether the later reload is the first read of an open.
    m_rowsPutOff = followingMaster ? RowsPutOff::FollowingMaster : RowsPutOff::AtOpen;
    m_rowIds.clear();
    m_rowCache.clear();
    m_pos = -1;
    m_eof = m_bof = true;
    m_buffer = QVector<QVariant>(static_cast<int>(m_file->fields().size()));
}

void TableView::ensureRows() const
{
    if (m_rowsPutOff == RowsPutOff::No)
        return;
    // Readers are const, but loading rows changes cursor state, hence the cast.
    auto *self = const_cast<TableView *>(this);
    // The load of an open is read once in the file's order; a detail's by its master's key,
    // which the file's indexes serve.
    self->reload(-1, m_rowsPutOff == RowsPutOff::AtOpen);
    // Unlike reload's clamped position, a first load always starts on the first row.
    self->m_pos = m_rowIds.empty() ? -1 : 0;
    self->m_bof = true;
    self->m_eof = m_rowIds.empty();
    self->loadCurrent();
}

bool TableView::leaveEditing()
{
    // Returns false only when beforePost aborted; engine failures in post still throw.
    if (m_state == ViewState::Edit || m_state == ViewState::Insert)
        return post();
    return true;
}

bool TableView::scrollTo(int pos)
{
    requireOpen();
    // A pending edit is posted before any move, and a move is refused if that post is aborted.
    if (!leaveEditing())
        return false;
    if (!runBefore(events.beforeScroll))
        return false;
    const int count = recordCount();
    // Positions clamp into range, so -1 on an empty view stays -1. Callers set bof/eof after a
    // move.
    m_pos = count > 0 ? std::clamp(pos, 0, count - 1) : -1;
    loadCurrent();
    run(events.afterScroll);
    // A move alone does not count as a content change.
    afterMove(false);
    return true;
}

void TableView::first()
{
    if (scrollTo(0)) {
        m_bof = true;
        // An empty view is at both ends.
        m_eof = isEmpty();
    }
}

void TableView::last()
{
    // On an empty view, count - 1 is -1, which scrollTo keeps as no current row.
    if (scrollTo(recordCount() - 1)) {
        m_eof = true;
        m_bof = isEmpty();
    }
}

void TableView::next()
{
    requireOpen();
    // Rows are read before comparing with recordCount, so m_pos is valid.
    ensureRows();
    // At the last row the cursor stays. eof is set only if a pending edit posted, so an aborted
    // post leaves eof as it was.
    if (m_pos + 1 >= recordCount()) {
        if (leaveEditing())
            m_eof = true;
        return;
    }
    if (scrollTo(m_pos + 1)) {
        m_bof = false;
        m_eof = false;
    }
}

void TableView::prior()
{
    requireOpen();
    ensureRows();
    // At the first row, or with none, the cursor stays and bof is set after a successful post.
    if (m_pos <= 0) {
        if (leaveEditing())
            m_bof = true;
        return;
    }
    if (scrollTo(m_pos - 1)) {
        m_bof = false;
        m_eof = false;
    }
}

void TableView::moveTo(int pos)
{
    if (scrollTo(pos)) {
        // eof is true only for an empty view, not on reaching the last row.
        m_bof = m_pos <= 0;
        m_eof = isEmpty();
    }
}

void TableView::refresh()
{
    requireOpen();
    if (!leaveEditing())
        return;
    // Rows not read yet are read fresh at their first use anyway.
    if (m_rowsPutOff != RowsPutOff::No)
        return;
    // Reading again keeps the current record when it is still shown. afterMove then counts as a
    // content change.
    reload(currentRowId());
    afterMove();
}

bool TableView::positionOn(qint64 rowId)
{
    // Searches only the view's loaded ids, so a row hidden by filter or link gives false.
    auto it = std::find(m_rowIds.begin(), m_rowIds.end(), rowId);
    if (it == m_rowIds.end())
        return false;
    const int pos = static_cast<int>(it - m_rowIds.begin());
    if (!scrollTo(pos))
        return false;
    m_bof = m_eof = false;
    return true;
}

bool TableView::findKey(const QVariantList &keyValues)
{
    requireOpen();
    const IndexDef *pk = m_file->primaryIndex();
    if (!pk)
        throw EngineError(m_path, QStringLiteral("Tabelle %1 hat keinen Primärindex").arg(m_name));
    // The file's deferred indexes are built before the key query.
    m_file->needIndexes();
    ensureRows();
    QStringList conds;
    // Only the first min(key fields, values) fields are compared. With key (PKl,SNr) and one
    // value, the match is the first record in view order with that PKl.
    for (int i = 0; i < pk->fields.size() && i < keyValues.size(); ++i)
        conds << QStringLiteral("%1 = ?%2").arg(TableFile::quote(pk->fields[i])).arg(i + 1);
    Statement s = m_file->prepare(QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY %3")
                                      .arg(m_file->quotedTable(), conds.join(QLatin1String(" AND ")), orderClause()));
    for (int i = 0; i < pk->fields.size() && i < keyValues.size(); ++i)
        s.bind(i + 1, keyValues[i]);
    std::vector<qint64> hits;
    while (s.step())
        hits.push_back(s.columnInt64(0));
    // The query ignores this view's filter and link, so each hit is checked against the view's own
    // ids in order.
    for (qint64 id : hits)
        if (std::find(m_rowIds.begin(), m_rowIds.end(), id) != m_rowIds.end())
            return positionOn(id);
    return false;
}

bool TableView::locate(const QString &field, const QVariant &value)
{
    const int pos = checkedField(field);
    m_file->needIndexes();
    ensureRows();
    std::vector<QVariant> params;
    QString where = whereClause(params);
    // The value is bound after whereClause's parameters, so only rows the view shows can match,
    // and LIMIT 1 takes the first in view order.
    params.push_back(value);
    // Flag 2 is added for every field type except Text.
    const int flags = 1 | (m_file->fields()[pos].type != FieldType::Text ? 2 : 0);
    const QString cond = QStringLiteral("kv_cmp(%1, ?%2, %3) = 0").arg(TableFile::quote(m_file->fields()[pos].name)).arg(params.size()).arg(flags);
    where = where.isEmpty() ? QStringLiteral(" WHERE ") + cond : where + QStringLiteral(" AND ") + cond;
    Statement s = m_file->prepare(QStringLiteral("SELECT rowid FROM %1%2 ORDER BY %3 LIMIT 1").arg(m_file->quotedTable(), where, orderClause()));
    for (size_t i = 0; i < params.size(); ++i)
        s.bind(static_cast<int>(i) + 1, params[i]);
    if (!s.step())
        return false;
    const qint64 id = s.columnInt64(0);
    return positionOn(id);
}

// --- editing --------------------------------------------------------------------------------

bool TableView::runBefore(const Hook &hook)
{
    if (!hook)
        return true;
    try {
        // Only Abort means "stop"; any other exception from a hook propagates.
        hook(*this);
    } catch (const Abort &) {
        return false;
    }
    return true;
}

void TableView::run(const Hook &hook)
{
    if (hook)
        hook(*this);
}

bool TableView::edit()
{
    requireOpen();
    ensureRows();
    // Already editing counts as success and keeps the current buffer.
    if (m_state == ViewState::Edit || m_state == ViewState::Insert)
        return true;
    // An empty view starts an insert instead.
    if (isEmpty())
        return insert();
    if (!runBefore(events.beforeEdit))
        return false;
    loadCurrent(true); // edit what is on disk now, not a stale copy
    // This snapshot lets post skip unchanged writes, and lets editMovesRecord see changed order,
    // filter or link fields.
    m_editOriginal = m_buffer;
    m_state = ViewState::Edit;
    // The row id is remembered so post and remove target this row.
    m_editRowId = currentRowId();
    run(events.afterEdit);
    // Starting an edit only notifies. Details do not follow and the content version is unchanged.
    notify();
    return true;
}

bool TableView::insert()
{
    requireOpen();
    ensureRows();
    // A pending edit is posted first; if that post is aborted, no insert starts.
    if (!leaveEditing())
        return false;
    if (!runBefore(events.beforeInsert))
        return false;
    m_buffer = QVector<QVariant>(static_cast<int>(m_file->fields().size()));
    // Text fields start as empty strings; other types start null.
    for (int i = 0; i < m_buffer.size(); ++i)
        if (m_file->fields()[i].type == FieldType::Text)
            m_buffer[i] = QString(QLatin1String(""));
    m_state = ViewState::Insert;
    m_editRowId = -1;
    if (m_master && m_linkActive && m_master->isOpen()) {
        const int pos = m_file->fieldIndex(m_detailField);
        if (pos >= 0)
            m_buffer[pos] = m_master->value(m_masterField).toString();
    }
    // onNewRecord runs before afterInsert, so both see the linked value.
    run(events.onNewRecord);
    run(events.afterInsert);
    ++m_contentVersion;
    notify();
    return true;
}

bool TableView::post()
{
    requireOpen();
    if (m_state != ViewState::Edit && m_state != ViewState::Insert)
        return true;
    if (!runBefore(events.beforePost))
        return false;
    const auto &fields = m_file->fields();
    qint64 rowId = m_editRowId;
    if (m_state == ViewState::Insert) {
        Statement s = m_file->prepare(m_file->insertSql());
        for (int i = 0; i < fields.size(); ++i)
            s.bind(i + 1, m_buffer[i]);
        try {
            s.step();
        } catch (const EngineError &e) {
            // A UNIQUE failure is reported as a key violation naming this view.
            throw EngineError(m_path, keyViolation(e.detail()));
        }
        rowId = m_file->lastInsertRowId();
    } else if (m_buffer != m_editOriginal) {
        // An edit that changed nothing writes nothing: the file stays as it was (and a save
        // leaves it alone), and what another writer put into the row meanwhile stays too.
        Statement s = m_file->prepare(m_file->updateSql());
        for (int i = 0; i < fields.size(); ++i)
            s.bind(i + 1, m_buffer[i]);
        // The rowid is the last parameter, numbered one past the fields.
        s.bind(static_cast<int>(fields.size()) + 1, QVariant(static_cast<qlonglong>(rowId)));
        try {
            s.step();
        } catch (const EngineError &e) {
            throw EngineError(m_path, keyViolation(e.detail()));
        }
    }
    const bool inserted = m_state == ViewState::Insert;
    // An insert always counts as moved because its place in the order is unknown.
    const bool moved = inserted || editMovesRecord();
    m_state = ViewState::Browse;
    m_editRowId = -1;
    // An insert always reloads. A moved or stale edit reloads only when no HeldOrder is alive.
    // With a hold alive, a changed key only sets m_orderStale, and the last hold's end refreshes.
    if ((moved || m_orderStale) && (inserted || m_orderHolds == 0)) {
        reload(rowId);
    } else {
        m_orderStale = m_orderStale || moved;
        // The record keeps its place in this view: no need to read the rows again, which
        // would make a long run of edits (scoring write-back) quadratic.
        auto cached = m_rowCache.find(rowId);
        if (cached != m_rowCache.end())
            cached->second = m_buffer;
    }
    run(events.afterPost);
    afterMove();
    return true;
}

bool TableView::editMovesRecord() const
{
    // The fields that place a record are its order fields (or the primary key in natural order),
    // the filter's fields and the link field.
    QStringList relevant = m_orderFields;
    if (relevant.isEmpty())
        if (const IndexDef *pk = m_file->primaryIndex())
            relevant = pk->fields;
    if (m_filtered && m_filterExpr)
        m_filterExpr->collectFields(relevant);
    if (m_master && m_linkActive)
        relevant << m_detailField;
    for (const QString &name : relevant) {
        const int pos = m_file->fieldIndex(name);
        // A field that cannot be compared counts as moved, which leads to a reload.
        if (pos < 0 || pos >= m_editOriginal.size() || pos >= m_buffer.size())
            return true;
        if (m_editOriginal[pos] != m_buffer[pos])
            return true;
    }
    return false;
}

QString TableView::keyViolation(const QString &detail) const
{
    // Details that do not mention a UNIQUE violation pass through unchanged.
    return detail.contains(QLatin1String("UNIQUE")) ? QStringLiteral("Schlüsselverletzung in Tabelle %1").arg(m_name) : detail;
}

bool TableView::postIfEditing()
{
    return leaveEditing();
}

bool TableView::cancel()
{
    requireOpen();
    if (m_state != ViewState::Edit && m_state != ViewState::Insert)
        return true;
    if (!runBefore(events.beforeCancel))
        return false;
    m_state = ViewState::Browse;
    m_editRowId = -1;
    // The buffer is read back from the cache or the file, discarding changes. After an insert, it
    // shows the row at the cursor again.
    loadCurrent();
    run(events.afterCancel);
    // Counts as a content change, which also undoes the count of the started insert.
    afterMove();
    return true;
}

bool TableView::remove()
{
    requireOpen();
    ensureRows();
    if (m_state == ViewState::Insert)
        return cancel();
    if (isEmpty())
        throw EngineError(m_path, QStringLiteral("Tabelle %1 ist leer").arg(m_name));
    if (!runBefore(events.beforeDelete))
        return false;
    // In Edit state the edited row is deleted, not whatever row the cursor shows.
    const qint64 rowId = m_state == ViewState::Edit ? m_editRowId : currentRowId();
    m_state = ViewState::Browse;
    m_editRowId = -1;
    {
        Statement s = m_file->prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(m_file->quotedTable()));
        s.bind(1, QVariant(static_cast<qlonglong>(rowId)));
        s.step();
    }
    // Reloading with no kept row clamps the old position. Deleting position 2 of 5 shows the next
    // row at 2; deleting position 4 of 5 moves to the new last row, 3.
    reload(-1);
    run(events.afterDelete);
    afterMove();
    return true;
}

// --- master/detail and display --------------------------------------------------------------

void TableView::setMaster(TableView *master, const QString &masterField, const QString &detailField)
{
    // The view leaves its old master's list before joining the new one. A null master only
    // unlinks.
    if (m_master) {
        auto &d = m_master->m_details;
        d.erase(std::remove(d.begin(), d.end(), this), d.end());
    }
    m_master = master;
    m_masterField = masterField;
    m_detailField = detailField;
    if (m_master)
        m_master->m_details.push_back(this);
    if (m_state == ViewState::Browse)
        refresh();
}

void TableView::setMasterLinkActive(bool on)
{
    if (m_linkActive == on)
        return;
    m_linkActive = on;
    if (m_state == ViewState::Browse)
        refresh();
}

void TableView::followMaster()
{
    // A detail that is editing or has its link off keeps its rows.
    if (m_state != ViewState::Browse || !m_linkActive)
        return;
    putOffRows(true);
    // Goes on to this detail's own details.
    afterMove();
}

void TableView::afterMove(bool contentChanged)
{
    // The content version is counted even while disabled; only notifying and following wait.
    if (contentChanged)
        ++m_contentVersion;
    if (m_disableCount > 0) {
        m_pendingNotify = true;
        return;
    }
    // Details follow before watchers hear, so a watcher sees consistent details.
    for (TableView *detail : m_details)
        if (detail->isOpen())
            detail->followMaster();
    notify();
}

void TableView::notify()
{
    if (m_disableCount > 0) {
        m_pendingNotify = true;
        return;
    }
    for (auto &w : m_watchers)
        w.second();
}

void TableView::disableControls()
{
    ++m_disableCount;
}

void TableView::enableControls()
{
    // An extra enable at zero is ignored.
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0 && m_pendingNotify) {
        m_pendingNotify = false;
        // Every change while disabled counted itself already; a walk that only moved the
        // cursor leaves the content as it was.
        afterMove(false);
    }
}

int TableView::addWatcher(std::function<void()> watcher)
{
    // Ids start at 1 and only increase, so a removed id never comes back.
    const int id = m_nextWatcher++;
    m_watchers.emplace_back(id, std::move(watcher));
    return id;
}

void TableView::removeWatcher(int id)
{
    // An unknown id removes nothing.
    m_watchers.erase(std::remove_if(m_watchers.begin(), m_watchers.end(), [id](const auto &w) { return w.first == id; }), m_watchers.end());
}

// --- transactions ---------------------------------------------------------------------------

HeldOrder::~HeldOrder()
{
    // Only the end of the last hold reads again, and only if an edit was kept in its old place
    // while the view was open.
    if (--m_view.m_orderHolds > 0 || !m_view.m_orderStale || !m_view.isOpen())
        return;
    try {
        // If the view is editing, m_orderStale stays set, so its next post reloads because no hold
        // is left.
        if (m_view.state() == ViewState::Browse)
            m_view.refresh();
    } catch (const EngineError &) {
        // The rows are read again by the view's next reload.
    }
}

TransactionScope::TransactionScope(std::initializer_list<TableView *> views)
{
    try {
        for (TableView *v : views) {
            // Null or closed views are skipped.
            if (!v || !v->isOpen())
                continue;
            auto file = TableFile::acquire(v->filePath());
            // Several views on one file begin its transaction once.
            if (std::find(m_files.begin(), m_files.end(), file) != m_files.end())
                continue;
            file->beginTransaction();
            m_files.push_back(file);
        }
    } catch (...) {
        // A file that cannot be locked: the ones begun before it end unchanged.
        for (auto &file : m_files) {
            try {
                // true rolls back; each failure is ignored so the others still end.
                file->endTransaction(true);
            } catch (const EngineError &) {
            }
        }
        m_files.clear();
        throw;
    }
}

void TransactionScope::commit()
{
    std::vector<std::shared_ptr<TableFile>> files;
    // The list is taken first, so the destructor finds nothing even if this throws.
    files.swap(m_files);
    std::optional<EngineError> failure;
    for (auto &file : files) {
        try {
            // A rollback of an inner scope takes this one with it: nothing was committed.
            if (!file->endTransaction(m_rollback || failure.has_value()) && !m_rollback && !failure)
                failure = EngineError(file->path(), QStringLiteral("Die Transaktion wurde zurückgesetzt."));
        } catch (const EngineError &e) {
            if (!failure)
                failure = e;
        }
    }
    if (failure)
        throw *failure;
}

TransactionScope::~TransactionScope()
{
    for (auto &file : m_files) {
        try {
            // Ends each remaining transaction, committing unless rollback() was called.
            file->endTransaction(m_rollback);
        } catch (const EngineError &) {
            // A failed commit leaves the file as it was before the scope; nothing to add here.
        }
    }
}

} // namespace kelvane
