#pragma once

#include <QDialog>
#include <QWidget>

#include <map>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;

namespace kelvane {

class GroupsPage;
class TDlgGrup;

/// The dialog "Gruppen bilden für Gruppenwertung": one widget per page, mirrored from the
/// dialog's model.
class DlgGrupView : public QDialog {
    Q_OBJECT
public:
    explicit DlgGrupView(TDlgGrup &model, QWidget *parent = nullptr);

private:
    void sync();
    QWidget *choicePage(int page, const QString &first, const QString &second);

    TDlgGrup &m_model;
    QLabel *m_header = nullptr;
    QLabel *m_text = nullptr;
    QStackedWidget *m_pages = nullptr;
    std::map<int, int> m_pageIndex;
    std::map<int, QButtonGroup *> m_choices;
    QSpinBox *m_groups = nullptr;
    std::map<int, QButtonGroup *> m_pairings;
    QSpinBox *m_goldBoats = nullptr;
    QLineEdit *m_goldClass = nullptr;
    QLineEdit *m_silverClass = nullptr;
    QCheckBox *m_warningOff = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_next = nullptr;
    bool m_syncing = false;
};

/// The `Gruppen` tab: the grid of the group boats and the six buttons.
class GroupsPageView : public QWidget {
    Q_OBJECT
public:
    explicit GroupsPageView(GroupsPage &page, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sync();
    /// The next row's cell of the same column becomes current (Enter moves down the column).
    void moveDown();

    GroupsPage &m_page;
    QTableWidget *m_grid = nullptr;
    QLabel *m_status = nullptr;
    std::map<QString, QPushButton *> m_buttons;
    bool m_syncing = false;
};

} // namespace kelvane
