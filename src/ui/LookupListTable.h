#pragma once

#include <QTableWidget>

namespace kelvane {

/// The table of the club and boat-type lists: one row per tab-separated line, whole rows
/// selected, Enter and double click choose the current row.
class LookupListTable : public QTableWidget {
    Q_OBJECT
public:
    LookupListTable(const QStringList &headers, QWidget *parent = nullptr);
    /// Fills the rows and makes row current (scrolled to the top where possible).
    void setRows(const QStringList &rows, int current);

signals:
    void rowChosen(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
};

} // namespace kelvane
