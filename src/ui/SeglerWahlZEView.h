#pragma once

#include <QWidget>

class QPushButton;
class QTableView;

namespace kelvane {

class ResultsPage;

/// The finish window "Seglerwahl für Zieleinlauf": the boats still racing, one click each in
/// the order they cross the line. It stands beside the working window and keeps no focus.
class SeglerWahlZEView : public QWidget {
    Q_OBJECT
public:
    explicit SeglerWahlZEView(ResultsPage &page, QWidget *parent = nullptr);

    QTableView *table() const { return m_table; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    ResultsPage &m_page;
    QTableView *m_table = nullptr;
    bool m_placed = false;
};

} // namespace kelvane
