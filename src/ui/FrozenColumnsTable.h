#pragma once

#include <QTableView>

#include <vector>

namespace kelvane {

/// A table whose leading columns stay in place when it scrolls sideways. A second view lies
/// over the left edge of the viewport and shows only those columns; it shares the model and the
/// selection, and follows the rows, row heights and column widths of this table.
class FrozenColumnsTable : public QTableView {
    Q_OBJECT
public:
    explicit FrozenColumnsTable(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    void setSelectionModel(QItemSelectionModel *selectionModel) override;

    /// 0 removes the overlay. Columns beyond the model's count are ignored. The overlay takes
    /// over this table's delegate, grid and selection settings here and whenever the model resets.
    void setFrozenColumns(int count);
    int frozenColumns() const { return m_frozenCount; }
    /// The overlay; hidden while no column is frozen.
    QTableView *frozenView() const { return m_frozen; }
    /// Width the frozen columns take from the left edge of the viewport.
    int frozenWidth() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

private:
    void syncFrozenView();
    void placeFrozenView();

    QTableView *m_frozen = nullptr;
    int m_frozenCount = 0;
    std::vector<QMetaObject::Connection> m_modelConnections;
};

} // namespace kelvane
