#pragma once

#include "ui/RecordNavigatorBar.h"

#include <QHash>
#include <QWidget>

#include <memory>

class QLabel;
class QTableView;
class QToolButton;

namespace kelvane {

class DatabaseTabPage;

/// The clubs or boat-type tab: caption, the two mode buttons, the navigator and the grid.
class DatabaseTabView : public QWidget {
    Q_OBJECT
public:
    explicit DatabaseTabView(DatabaseTabPage &page, QWidget *parent = nullptr);

    QTableView *grid() const { return m_grid; }
    QLabel *caption() const { return m_caption; }

private:
    void sync();
    void applyMode();
    /// Columns as wide as what they hold, but no remark pushes the others off the screen.
    void fitColumns();
    void followCurrentRow(int row);
    void focusControl(const QString &control);

    DatabaseTabPage &m_page;
    QLabel *m_caption = nullptr;
    QToolButton *m_editMode = nullptr;
    QToolButton *m_multiMode = nullptr;
    std::unique_ptr<RecordNavigatorBar> m_navigator;
    QTableView *m_grid = nullptr;
    bool m_syncing = false;
};

} // namespace kelvane
