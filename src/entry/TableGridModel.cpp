/*
 * Mirrors a TableView as a grid from a snapshot read by m_reader, a second cursor opened on the
 * same file with the view's index and filter only for the time of reload(). The view's watcher
 * calls viewChanged(), which reads again only when the content version or the insert state
 * changed; a cursor move or the start or end of an edit just repaints rows and emits
 * currentRowChanged(). Grid rows map to snapshot positions through viewPosition(), which flips
 * them while reversed, and an insert adds one row after the snapshot. The row being edited is read
 * live from the view's record buffer.
 */
#include "entry/TableGridModel.h"

namespace kelvane {

TableGridModel::TableGridModel(TableView &view, const QString &keyField, QObject *parent)
    : QAbstractTableModel(parent), m_view(view), m_keyField(keyField), m_reader(view.name() + QStringLiteral("Grid"))
{
    // The watcher id is kept so the destructor can remove it again.
    m_watcher = m_view.addWatcher([this] { viewChanged(); });
}

TableGridModel::~TableGridModel()
{
    m_view.removeWatcher(m_watcher);
}

void TableGridModel::setColumns(const QVector<Column> &columns)
{
    // Equal columns leave the model untouched, with no reset.
    if (columns == m_columns)
        return;
    beginResetModel();
    m_columns = columns;
    const bool later = m_view.isOpen() && m_view.controlsDisabled();
    if (later) {
        // The view is in the middle of something (a class being chosen): the rows are read
        // once when it speaks again.
        m_rows.clear();
        m_keys.clear();
        // With the snapshot emptied and m_readVersion set to the all-ones marker, viewChanged()
        // reads the rows on the view's next report instead of trusting the empty snapshot.
        m_readVersion = ~quint64(0);
    }
    endResetModel();
    if (!later)
        reload();
}

int TableGridModel::columnOf(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool TableGridModel::inserting() const
{
    return m_view.isOpen() && m_view.state() == ViewState::Insert;
}

QString TableGridModel::displayText(const TableView &record, const QString &field) const
{
    return record.text(field);
}

QStringList TableGridModel::readRow(const TableView &record) const
{
    QStringList row;
    row.reserve(m_columns.size());
    for (const Column &c : m_columns)
        row << displayText(record, c.field);
    return row;
}

void TableGridModel::viewChanged()
{
    // Example: 3 records in Browse, then an insert begins: inserting() turns true while
    // m_hasInsertRow is still false, so the rows are read again and a 4th row appears.
    const bool sameRows = m_view.isOpen() && m_view.contentVersion() == m_readVersion && inserting() == m_hasInsertRow;
    if (!sameRows) {
        reload();
        return;
    }
    // The cursor moved, or an edit began or ended in place: the snapshot stands. The row whose
    // edit state changed shows the view's buffer or the snapshot again.
    const ViewState state = m_view.state();
    if (state != m_lastState) {
        m_lastState = state;
        // m_lastCurrent still names the row from before any move, so the row that left or entered
        // editing repaints from the snapshot or buffer, and currentRowEdited() repaints the
        // current row.
        const int previous = m_lastCurrent;
        if (previous >= 0 && previous < rowCount() && columnCount() > 0)
            emit dataChanged(index(previous, 0), index(previous, columnCount() - 1));
        currentRowEdited();
    }
    followCurrent();
}

void TableGridModel::followCurrent()
{
    // m_lastCurrent starts at -2, which currentRow() never returns, so the first call always
    // emits, even for -1.
    const int current = currentRow();
    if (current != m_lastCurrent) {
        m_lastCurrent = current;
        emit currentRowChanged(current);
    }
}

void TableGridModel::reload()
{
    ++m_reloads;
    m_readVersion = m_view.isOpen() ? m_view.contentVersion() : ~quint64(0);
    m_lastState = m_view.isOpen() ? m_view.state() : ViewState::Inactive;
    QVector<QStringList> rows;
    QStringList keys;
    if (m_view.isOpen()) {
        // The reader is opened for the snapshot only: no connection of ours stays on a working
        // file the file group may copy, replace or delete.
        m_reader.setFilePath(m_view.filePath());
        m_reader.setCaseInsensitiveFilter(m_view.caseInsensitiveFilter());
        m_reader.setIndexAndFilter(m_view.indexName(), m_view.filter(), m_view.filtered());
        if (!m_view.indexFieldNames().isEmpty())
            m_reader.setIndexFieldNames(m_view.indexFieldNames());
        m_reader.open();
        rows.reserve(m_reader.recordCount());
        for (m_reader.first(); !m_reader.eof(); m_reader.next()) {
            rows << readRow(m_reader);
            keys << m_reader.text(m_keyField);
            if (m_reader.recNo() >= m_reader.recordCount() - 1)
                break;
        }
        m_reader.close();
    }
    const bool insertRow = inserting();
    // Same keys in the same order and the same insert state mean only texts may differ, so one
    // dataChanged over the whole grid avoids a reset. An empty column list takes the reset path,
    // since index(…, -1) would be invalid.
    if (keys == m_keys && insertRow == m_hasInsertRow && !m_columns.isEmpty()) {
        m_rows = rows;
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    } else {
        beginResetModel();
        m_rows = rows;
        m_keys = keys;
        m_hasInsertRow = insertRow;
        endResetModel();
    }
    followCurrent();
}

void TableGridModel::currentRowEdited()
{
    const int row = currentRow();
    if (row >= 0 && columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int TableGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // Example: 3 records while inserting give 4 rows; row 3 is the record being inserted and has
    // no snapshot position.
    return static_cast<int>(m_rows.size()) + (m_hasInsertRow ? 1 : 0);
}

int TableGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

int TableGridModel::viewPosition(int row) const
{
    const int n = static_cast<int>(m_rows.size());
    if (row < 0 || row >= n)
        return -1;
    // Example: 5 rows reversed: grid row 0 is view position 4 and row 4 is position 0. The insert
    // row and anything outside give -1, so keyAt() returns an empty key for them.
    return m_reversed ? n - 1 - row : row;
}

QString TableGridModel::keyAt(int row) const
{
    const int pos = viewPosition(row);
    return pos < 0 ? QString() : m_keys.value(pos);
}

int TableGridModel::rowOfKey(const QString &key) const
{
    const int pos = static_cast<int>(m_keys.indexOf(key));
    if (pos < 0)
        return -1;
    // The inverse of viewPosition(): the key's snapshot position, flipped while reversed.
    return m_reversed ? static_cast<int>(m_keys.size()) - 1 - pos : pos;
}

int TableGridModel::currentRow() const
{
    if (!m_view.isOpen())
        return -1;
    // While inserting, the current row is the extra last row whatever recNo() says.
    if (m_hasInsertRow)
        return static_cast<int>(m_rows.size());
    const int pos = m_view.recNo();
    // A cursor position outside the snapshot gives -1.
    if (pos < 0 || pos >= m_rows.size())
        return -1;
    return m_reversed ? static_cast<int>(m_rows.size()) - 1 - pos : pos;
}

void TableGridModel::setReversed(bool reversed)
{
    if (m_reversed == reversed)
        return;
    beginResetModel();
    m_reversed = reversed;
    endResetModel();
    // Row numbers have flipped, so -2 makes the followCurrent() in reload() report the current row
    // even if its number stays the same.
    m_lastCurrent = -2;
    reload();
}

QVariant TableGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const int row = index.row();
    // The row being edited or inserted shows the view's record buffer rather than the snapshot;
    // for the insert row it is the only source, since viewPosition() gives it -1.
    const bool editedRow = m_view.isOpen() && m_view.state() != ViewState::Browse && row == currentRow();
    if (editedRow)
        return displayText(m_view, m_columns[index.column()].field);
    const int pos = viewPosition(row);
    if (pos < 0)
        return {};
    return m_rows[pos].value(index.column());
}

QVariant TableGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_columns.size() ? QVariant(m_columns[section].caption) : QVariant();
    // Vertically only the insert row gets a label, "*"; every other row header is empty.
    return section == static_cast<int>(m_rows.size()) && m_hasInsertRow ? QVariant(QStringLiteral("*")) : QVariant();
}

} // namespace kelvane
