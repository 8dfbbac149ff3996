#pragma once

#include "scoring/ResultGrid.h"

#include <QAbstractTableModel>

namespace kelvane {

/// `StrGridE`: the result grid of the `Wertung` tab as a table model. Its first two rows are
/// the header rows, as the grid shows them.
class ResultGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setGrid(ResultGrid grid);
    void clear();
    const ResultGrid &grid() const { return m_grid; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    /// Hint text of the grid.
    static QString hint() { return QStringLiteral("Hier werden die Ergenisse des Wertungslaufs angezeigt."); }

private:
    ResultGrid m_grid;
};

} // namespace kelvane
