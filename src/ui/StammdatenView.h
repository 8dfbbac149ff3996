#pragma once

#include <QWidget>

class QLabel;
class QTableView;

namespace kelvane {

class StammdatenPage;

/// The master-data tab: the entries of the open group above, the master database below; rows
/// are marked with the mouse (Shift, Ctrl) for copying.
class StammdatenView : public QWidget {
    Q_OBJECT
public:
    explicit StammdatenView(StammdatenPage &page, QWidget *parent = nullptr);

    QTableView *entriesGrid() const { return m_entries; }
    QTableView *masterGrid() const { return m_master; }

private:
    void sync();
    QTableView *makeGrid(const QString &name);

    StammdatenPage &m_page;
    QLabel *m_caption = nullptr;
    QTableView *m_entries = nullptr;
    QTableView *m_master = nullptr;
    bool m_clearing = false;
};

} // namespace kelvane
