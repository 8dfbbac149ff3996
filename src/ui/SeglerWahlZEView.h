#pragma once

#include <QRect>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QTableView;

namespace kelvane {

class ResultsPage;

/// The finish window "Seglerwahl für Zieleinlauf": the boats still racing, one click each in
/// the order they cross the line. It stands beside the grid columns of the places and times
/// and keeps no focus.
class SeglerWahlZEView : public QWidget {
    Q_OBJECT
public:
    explicit SeglerWahlZEView(ResultsPage &page, QWidget *parent = nullptr);

    QTableView *table() const { return m_table; }
    QLabel *hintLabel() const { return m_hint; }

    /// Where the results grid shows what the recorded boats need (places, times, codes) and
    /// where it has room, both on the screen. Whenever the window is shown over the first, it
    /// moves into the second.
    void setGridAreas(std::function<QRect()> needed, std::function<QRect()> room);
    /// Moves the window off the columns the results grid needs, when it stands on them.
    void keepOffNeededColumns();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void placeInRoom();

    ResultsPage &m_page;
    QTableView *m_table = nullptr;
    QLabel *m_hint = nullptr;
    std::function<QRect()> m_needed, m_room;
    bool m_placed = false;
};

} // namespace kelvane
