/*
 * Presents a ResultGrid as a flat Qt table model. setGrid and clear swap the whole grid between
 * beginResetModel and endResetModel, so attached views reload everything. data serves cell text
 * for display and the same fixed hint as every tooltip.
 */
#include "scoringrun/ResultGridModel.h"

namespace kelvane {

void ResultGridModel::setGrid(ResultGrid grid)
{
    beginResetModel();
    m_grid = std::move(grid);
    endResetModel();
}

void ResultGridModel::clear()
{
    beginResetModel();
    m_grid.clear();
    endResetModel();
}

int ResultGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid.rowCount();
}

int ResultGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid.columnCount();
}

QVariant ResultGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_grid.rowCount() || index.column() >= m_grid.columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_grid.cell(index.row(), index.column());
    if (role == Qt::ToolTipRole)
        return hint();
    return {};
}

} // namespace kelvane
