/*
 * Declares the scoring tab's view. It keeps the page it mirrors and pointers to child widgets,
 * which the constructor creates with the view as their parent. MaxRaces sizes the race and fix
 * checkbox arrays, and the four detail checkboxes are kept in a fixed order. m_syncing stops
 * sync's own updates from being sent back to the page, and m_classEdited marks a typed class
 * number that has not yet been handed to the page.
 */
#pragma once

#include "common/Numbers.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kelvane {

class FrozenColumnsTable;
class ScoringPage;

/// The `Wertung` tab: shows a ScoringPage and forwards what the person does to it.
class ScoringPageView : public QWidget {
    Q_OBJECT
public:
    explicit ScoringPageView(ScoringPage &page, QWidget *parent = nullptr);

private:
    void sync();
    void fillClassList();
    void showLoadedClass();
    bool eventFilter(QObject *watched, QEvent *event) override;

    ScoringPage &m_page;
    QLineEdit *m_classField = nullptr;
    QComboBox *m_classList = nullptr;
    QLabel *m_className = nullptr;
    QLabel *m_stale = nullptr; ///< the class changed after its last run
    QPlainTextEdit *m_classNote = nullptr;
    std::array<QCheckBox *, MaxRaces> m_races{};
    std::array<QCheckBox *, MaxRaces> m_fixes{};
    QWidget *m_fixRow = nullptr;
    QSpinBox *m_discards = nullptr;
    QGroupBox *m_takeOverBox = nullptr;
    QRadioButton *m_takeOver = nullptr;
    QRadioButton *m_ownScoring = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_cancel = nullptr;
    std::array<QCheckBox *, 4> m_details{};
    FrozenColumnsTable *m_table = nullptr;
    bool m_syncing = false;
    bool m_classEdited = false;
};

} // namespace kelvane
