/*
 * Declares the classes tab widget. The constructor builds every control, and each one is kept
 * under its object name in m_controls, so that the model and outside code can reach it by that
 * name. The accessors expose the controls, the grid, the navigator buttons and the remark button.
 * m_syncing guards the two-way binding while sync() writes the model's state into the widgets.
 */
#pragma once

#include "ui/RecordNavigatorBar.h"

#include <QHash>
#include <QWidget>

#include <memory>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QToolButton;

namespace kelvane {

class ClassesPage;

/// The classes tab: regatta header, remark panel, class grid with navigator, class edit panel.
class ClassesPageView : public QWidget {
    Q_OBJECT
public:
    explicit ClassesPageView(ClassesPage &model, QWidget *parent = nullptr);

    // Returns nullptr for a name that no control was registered under.
    QWidget *control(const QString &name) const { return m_controls.value(name); }
    QTableView *grid() const { return m_grid; }
    QToolButton *navigatorButton(const QString &button) const { return m_navigator->button(button); }
    QPushButton *remarkButton() const { return m_remarkButton; }

private:
    QLineEdit *addLineEdit(const QString &name, int maxLength);
    QCheckBox *addCheck(const QString &name, const QString &caption);
    QComboBox *addCombo(const QString &name, const QStringList &items);
    void sync();
    void syncFocus(const QString &name);

    ClassesPage &m_model;
    // Keys are the object names the model uses in setText, setChecked, setIndex and control().
    QHash<QString, QWidget *> m_controls;
    std::unique_ptr<RecordNavigatorBar> m_navigator;
    QTableView *m_grid = nullptr;
    QGroupBox *m_remarkPanel = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    QPushButton *m_remarkButton = nullptr;
    QLabel *m_juryLabel = nullptr;
    // True only while sync() runs; the widget handlers check it so that they do not write back to
    // the model.
    bool m_syncing = false;
};

} // namespace kelvane
