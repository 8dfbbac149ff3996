#pragma once

#include <QTableView>

#include <vector>

namespace kelvane {

/// A table whose leading columns stay in place when it scrolls sideways, and whose leading rows
/// stay in place when it scrolls down. A second view lies over the left edge of the viewport and
/// shows only those columns, a third over the top edge shows only those rows, and a fourth covers
/// the corner where both meet; they share the model and the selection, and follow the rows, row
/// heights and column widths of this table.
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

    /// Leading rows that stay when the table scrolls down (header rows of the model); 0 none.
    void setFrozenRows(int count);
    int frozenRows() const { return m_frozenRowCount; }
    /// The overlay of the frozen rows; hidden while no row is frozen.
    QTableView *frozenRowsView() const { return m_frozenTop; }
    /// Height the frozen rows take from the top edge of the viewport.
    int frozenHeight() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void syncFrozenView();
    void placeFrozenView();

    QTableView *newOverlay(const QString &name);
    void syncOverlay(QTableView *overlay, int rows, int columns);

    QTableView *m_frozen = nullptr;
    QTableView *m_frozenTop = nullptr;
    QTableView *m_corner = nullptr;
    int m_frozenCount = 0;
    int m_frozenRowCount = 0;
    bool m_homePending = false; // Home goes back to the first column: the table scrolls back too
    std::vector<QMetaObject::Connection> m_modelConnections;
};

} // namespace kelvane
