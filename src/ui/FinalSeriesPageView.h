#pragma once

#include <QWidget>

#include <array>

class QAbstractSpinBox;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QPushButton;
class QSpinBox;
class QTableView;

namespace kelvane {

class FinalSeriesGridModel;
class FinalSeriesPage;

/// The `Finale` tab ("Meisterschaft mit Finale"): the plan box, the group box of the final's
/// settings, its buttons, the fleet-final box and the entry grid. Mirrors a FinalSeriesPage and
/// forwards what the person does to it.
class FinalSeriesPageView : public QWidget {
    Q_OBJECT
public:
    FinalSeriesPageView(FinalSeriesPage &model, FinalSeriesGridModel &grid, QWidget *parent = nullptr);

    QTableView *grid() const { return m_grid; }

private:
    QSpinBox *addSpin(int field, const QString &name, int low, int high);
    void sync();
    void reloadGrid();

    FinalSeriesPage &m_model;
    FinalSeriesGridModel &m_gridModel;
    QCheckBox *m_plan = nullptr;
    QGroupBox *m_box = nullptr;
    std::array<QAbstractSpinBox *, 10> m_fields{};
    QDoubleSpinBox *m_multiplier = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_reset = nullptr;
    QPushButton *m_help = nullptr;
    QCheckBox *m_fleetNotHeld = nullptr;
    QTableView *m_grid = nullptr;
    bool m_syncing = false;
};

} // namespace kelvane
