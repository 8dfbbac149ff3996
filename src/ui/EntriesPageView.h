/*
 * Declares the entries tab view: it reads and writes one EntriesPage model, keeps its widgets in
 * name-keyed tables that sync walks, and exposes controls, the grid and buttons by name through
 * public getters.
 */
#pragma once

#include "ui/RecordNavigatorBar.h"

#include <QHash>
#include <QStringList>
#include <QWidget>

#include <memory>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;

namespace kelvane {

class EntriesPage;

/// The entries tab: class selection, the working modes, the entries grid with its navigator
/// and the edit panel with every entry field and the crew members 4 to 6.
class EntriesPageView : public QWidget {
    Q_OBJECT
public:
    explicit EntriesPageView(EntriesPage &model, QWidget *parent = nullptr);

    QWidget *control(const QString &name) const { return m_controls.value(name); }
    QTableView *grid() const { return m_grid; }
    QToolButton *navigatorButton(const QString &button) const { return m_navigator->button(button); }
    QToolButton *commandButton(const QString &command) const { return m_commands.value(command); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *makeControl(const QString &field);
    void sync();
    void syncGrid();
    void syncFocus(const QString &name);
    void pickFromList(const QString &field);
    void showAddressDialog();

    EntriesPage &m_model;
    // Keyed by field or object name; sync reads the model's state for each key.
    QHash<QString, QWidget *> m_controls;
    // Keys are field names, Head plus an item, or a person plus Row.
    QHash<QString, QLabel *> m_labels;
    std::unique_ptr<RecordNavigatorBar> m_navigator;
    QHash<QString, QToolButton *> m_commands;
    QList<QLabel *> m_personLabels;
    QTableView *m_grid = nullptr;
    QLineEdit *m_classNr = nullptr;
    QLineEdit *m_className = nullptr;
    QGroupBox *m_panel = nullptr;
    QStringList m_sizedColumns;
    // Set while the view writes widgets, so their signals are not sent back to the model.
    bool m_syncing = false;
    bool m_dialogOpen = false;
};

} // namespace kelvane
