#pragma once

#include <QRect>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace kelvane {

class ResultsPage;

/// The `Ergebnisse` tab: shows a ResultsPage and forwards what the person does to it. Built for
/// the keyboard: Enter moves on, a sail number typed into the search jumps to its line, and the
/// grid keeps the cell being typed into when a line is posted and sorted anew.
class ResultsPageView : public QWidget {
    Q_OBJECT
public:
    explicit ResultsPageView(ResultsPage &page, QWidget *parent = nullptr);

    QTableView *grid() const { return m_grid; }

private:
    QWidget *buildClassBar();
    QWidget *buildGrid();
    QWidget *buildLinePanel();
    void sync();
    void applyColumns();
    void placeFocus();
    void chooseCode();
    /// On the screen: the grid's columns of places, times and codes, and the room left of
    /// them beside the sail numbers (for the finish window).
    QRect neededArea() const;
    QRect roomArea() const;
    bool eventFilter(QObject *watched, QEvent *event) override;

    ResultsPage &m_page;
    QLineEdit *m_classField = nullptr;
    QLabel *m_className = nullptr;
    QLineEdit *m_raceField = nullptr;
    QLineEdit *m_searchField = nullptr;
    QPushButton *m_dnc = nullptr;
    QPushButton *m_dna = nullptr;
    QTableView *m_grid = nullptr;
    QLabel *m_classOfLine = nullptr;
    QLabel *m_startCaption = nullptr;
    QLineEdit *m_startField = nullptr;
    QLabel *m_valueHint = nullptr;
    bool m_syncing = false;
};

} // namespace kelvane
