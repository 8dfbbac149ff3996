#pragma once

#include <QTableWidget>

namespace kelvane {

/// The table of the club and boat-type lists: one row per tab-separated line, whole rows
/// selected, Enter and double click choose the current row.
class LookupListTable : public QTableWidget {
    Q_OBJECT
public:
    LookupListTable(const QStringList &headers, QWidget *parent = nullptr);
    /// Fills the rows, shows firstShown at the top where possible and selects current; with
    /// current -1 no row is selected and Enter takes none until one is picked.
    void setRows(const QStringList &rows, int current, int firstShown);

    /// The selected row, -1 while none is: what Enter and the take button hand on.
    int chosenRow() const;

signals:
    void rowChosen(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    int m_firstShown = -1;
};

} // namespace kelvane
