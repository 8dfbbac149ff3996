#pragma once

#include <QDialog>

class QListWidget;

namespace kelvane {

class GridColumnLayout;

/// The column chooser of a grid: one tickable item per optional column; every tick shows or
/// hides its column at once, while the window is still open.
class ColumnChooserView : public QDialog {
    Q_OBJECT
public:
    ColumnChooserView(GridColumnLayout &layout, QWidget *parent = nullptr);

    QListWidget *items() const { return m_items; }

private:
    void sync();

    GridColumnLayout &m_layout;
    QListWidget *m_items = nullptr;
    bool m_syncing = false;
};

} // namespace kelvane
