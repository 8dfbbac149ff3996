/*
 * Declares the print tab widget. Its build functions create the controls section by section, and
 * it keeps pointers to them so that sync() can refresh everything from the PrintPage model. The
 * model is held by reference, so it has to outlive the view.
 */
#pragma once

#include "output/Report.h"

#include <QWidget>

#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

namespace kelvane {

class PrintPage;

/// The `Drucken` tab: shows a PrintPage and forwards what the person does to it.
class PrintPageView : public QWidget {
    Q_OBJECT
public:
    explicit PrintPageView(PrintPage &page, QWidget *parent = nullptr);

private:
    QWidget *buildListChoice();
    QWidget *buildClassChoice();
    QWidget *buildOptions();
    QWidget *buildCommands();
    void sync();
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Not owned; every handler and sync() go through this reference.
    PrintPage &m_page;
    // Four buttons; the position in the vector is the group number that setGroup and sync() use.
    std::vector<QRadioButton *> m_groups;
    // One page per group, holding that group's list buttons; the current page index is the chosen
    // group.
    QStackedWidget *m_listStack = nullptr;
    std::vector<QRadioButton *> m_lists; ///< in the order of PrintPage::listButtons()
    QPlainTextEdit *m_description = nullptr;
    QLineEdit *m_classField = nullptr;
    QLabel *m_className = nullptr;
    QLabel *m_stale = nullptr; ///< classes changed after their last run
    // One button per status caption, in caption order, so the position equals RGrErgStatus.index.
    std::vector<QRadioButton *> m_status;
    QCheckBox *m_windCourse = nullptr, *m_raceTimes = nullptr, *m_noteFlag = nullptr;
    QPlainTextEdit *m_note = nullptr;
    QPushButton *m_noteOk = nullptr, *m_noteCancel = nullptr;
    QComboBox *m_language = nullptr;
    QLineEdit *m_race = nullptr;
    QLabel *m_raceLabel = nullptr;
    QComboBox *m_content = nullptr;
    QLabel *m_contentLabel = nullptr;
    QComboBox *m_sailors = nullptr;
    QLabel *m_sailorsLabel = nullptr;
    QLineEdit *m_boats = nullptr;
    QLabel *m_boatsLabel = nullptr;
    QSpinBox *m_emptyRows = nullptr;
    QLabel *m_emptyRowsLabel = nullptr;
    QSpinBox *m_teamDiscards = nullptr;
    QLabel *m_teamDiscardsLabel = nullptr;
    QComboBox *m_pageColumns = nullptr;
    QLabel *m_pageColumnsLabel = nullptr;
    QWidget *m_prizeGiving = nullptr; ///< "Drucken ..." of the prize-giving and press lists
    // One button per boat selection caption; the position is the index passed to setBoatSelection.
    std::vector<QRadioButton *> m_boatSelection;
    QSpinBox *m_firstBoats = nullptr;
    QCheckBox *m_withoutClub = nullptr, *m_homeTown = nullptr;
    QSpinBox *m_copies = nullptr;
    QPushButton *m_preview = nullptr, *m_print = nullptr, *m_text = nullptr, *m_html = nullptr;
    // True while sync() writes model values into the controls, so that value-change handlers do
    // not send them back.
    bool m_syncing = false;
};

} // namespace kelvane
