/*
 * Turns ResultEntry's signals into Qt table-model notifications and hands every cell read and edit
 * to the entry. The model keeps only the bow-number flag and the keys it records across a reorder.
 * Reset, append and remove map one to one onto begin/end pairs, so the entry must emit each "about
 * to" signal before it changes its lines and the matching signal afterwards. Edits go through
 * setCurrentRow, so a pending line is posted before another row takes typing.
 */
#include "entry/ResultLinesModel.h"

namespace kelvane {

ResultLinesModel::ResultLinesModel(ResultEntry &entry, QObject *parent) : QAbstractTableModel(parent), m_entry(entry)
{
    connect(&m_entry, &ResultEntry::aboutToReset, this, [this] { beginResetModel(); });
    connect(&m_entry, &ResultEntry::resetDone, this, [this] { endResetModel(); });
    connect(&m_entry, &ResultEntry::linesChanged, this, [this](int first, int last) {
        // A range starting below zero or ending before its start is dropped instead of being sent
        // as invalid indexes.
        if (first >= 0 && last >= first)
            emit dataChanged(index(first, 0), index(last, ResultColumnCount - 1));
    });
    connect(&m_entry, &ResultEntry::aboutToAppendRow, this, [this](int row) { beginInsertRows({}, row, row); });
    connect(&m_entry, &ResultEntry::rowAppended, this, [this] { endInsertRows(); });
    connect(&m_entry, &ResultEntry::aboutToRemoveRow, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(&m_entry, &ResultEntry::rowRemoved, this, [this] { endRemoveRows(); });
    // Rows are about to mean other lines, so the key of the line under each persistent index is
    // recorded, in the order of persistentIndexList.
    connect(&m_entry, &ResultEntry::aboutToReorder, this, [this] {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        m_keysBeforeReorder.clear();
        for (const QModelIndex &i : persistentIndexList())
            m_keysBeforeReorder << m_entry.line(i.row()).key;
    });
    // Each old persistent index moves to the row that now holds the same key, keeping its column.
    // This relies on persistentIndexList returning the indexes in the order they had at
    // aboutToReorder.
    connect(&m_entry, &ResultEntry::reordered, this, [this] {
        const QModelIndexList old = persistentIndexList();
        QModelIndexList moved;
        for (int i = 0; i < old.size(); ++i)
            moved << index(m_entry.rowOfKey(m_keysBeforeReorder.value(i)), old[i].column());
        changePersistentIndexList(old, moved);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    });
}

void ResultLinesModel::setBowNumbers(bool on)
{
    // An unchanged flag sends no header signal.
    if (on == m_bowNumbers)
        return;
    m_bowNumbers = on;
    // Only the Yacht caption depends on the flag, yet the whole header range is announced.
    emit headerDataChanged(Qt::Horizontal, 0, ResultColumnCount - 1);
}

int ResultLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_entry.rowCount();
}

int ResultLinesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ResultColumnCount;
}

QVariant ResultLinesModel::data(const QModelIndex &index, int role) const
{
    // A row past the entry's current count gets no data.
    if (!index.isValid() || index.row() >= m_entry.rowCount())
        return {};
    const auto column = static_cast<ResultColumn>(index.column());
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return ResultRows::cell(m_entry.line(index.row()), column, m_bowNumbers);
    // Helm and yacht names keep the default alignment; every other column is centred.
    if (role == Qt::TextAlignmentRole && column != ResultColumn::Helm && column != ResultColumn::Yacht)
        return int(Qt::AlignCenter);
    return {};
}

QVariant ResultLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return ResultRows::caption(static_cast<ResultColumn>(section), m_bowNumbers);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ResultLinesModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const auto field = ResultRows::fieldOf(static_cast<ResultColumn>(index.column()));
    // Only a column mapped to a typed field can be editable, and only where the entry allows that
    // field on that row.
    if (field && m_entry.fieldEnabled(index.row(), *field))
        f |= Qt::ItemIsEditable;
    return f;
}

bool ResultLinesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    const auto field = ResultRows::fieldOf(static_cast<ResultColumn>(index.column()));
    // setCurrentRow posts a pending line first. If that post is refused, or the current row ends
    // up elsewhere, the edit is rejected, so the typed text never lands on another line.
    if (!field || !m_entry.setCurrentRow(index.row()) || m_entry.currentRow() != index.row())
        return false;
    // Text equal to what the cell already shows returns true without calling setField, so leaving
    // a cell untouched marks no field for the next check.
    if (ResultRows::cell(m_entry.line(index.row()), static_cast<ResultColumn>(index.column()), m_bowNumbers) == value.toString())
        return true;
    m_entry.setField(*field, value.toString(), false);
    return true;
}

} // namespace kelvane
