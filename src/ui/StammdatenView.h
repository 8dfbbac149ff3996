#pragma once

#include <QWidget>

class QLabel;
class QTableView;
class QToolButton;

namespace kelvane {

class StammdatenPage;
enum class StammGrid;

/// The master-data tab: the entries of the open group above, the master database below with its
/// two mode buttons; rows are marked with the mouse (Shift, Ctrl) for copying. The grids' column
/// layouts are the page's: the headers show them and report moves and widths back.
class StammdatenView : public QWidget {
    Q_OBJECT
public:
    explicit StammdatenView(StammdatenPage &page, QWidget *parent = nullptr);

    QTableView *entriesGrid() const { return m_entries; }
    QTableView *masterGrid() const { return m_master; }
    QTableView *gridOf(StammGrid which) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sync();
    void applyMode();
    void applyLayout(StammGrid which);
    void takeHeaderLayout(StammGrid which);
    /// Enter in the master grid: the next shown cell, the first of the next row after the last.
    void moveToNextMasterCell();
    QTableView *makeGrid(const QString &name, StammGrid which);

    StammdatenPage &m_page;
    QLabel *m_caption = nullptr;
    QLabel *m_masterHint = nullptr;
    QTableView *m_entries = nullptr;
    QTableView *m_master = nullptr;
    QToolButton *m_editMode = nullptr;
    QToolButton *m_multiMode = nullptr;
    bool m_clearing = false;
    bool m_applying = false;
};

} // namespace kelvane
