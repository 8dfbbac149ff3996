#pragma once

#include "ui/RecordNavigatorBar.h"

#include <QHash>
#include <QWidget>

#include <memory>

class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace kelvane {

class FrozenColumnsTable;
class ProtocolPage;

/// The `Wf-Protokoll` tab: class bar, protocol grid, navigator and protocol panel. Mirrors a
/// ProtocolPage and forwards what the person does to it; Enter moves on to the next field.
class ProtocolPageView : public QWidget {
    Q_OBJECT
public:
    explicit ProtocolPageView(ProtocolPage &model, QWidget *parent = nullptr);

    QWidget *control(const QString &name) const { return m_controls.value(name); }
    FrozenColumnsTable *grid() const { return m_grid; }
    QToolButton *navigatorButton(const QString &button) const { return m_navigator->button(button); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildClassBar();
    QWidget *buildGrid();
    QLayout *buildNavigator();
    QWidget *buildPanel();
    QLineEdit *addLineEdit(const QString &name, int maxLength, const QString &mask = {});
    void pickClass();
    void sync();
    void syncFocus(const QString &name);

    ProtocolPage &m_model;
    QHash<QString, QWidget *> m_controls;
    QHash<QString, QLabel *> m_labels;
    std::unique_ptr<RecordNavigatorBar> m_navigator;
    FrozenColumnsTable *m_grid = nullptr;
    QComboBox *m_status = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    QDoubleSpinBox *m_factor = nullptr;
    bool m_syncing = false;
};

} // namespace kelvane
