#pragma once

#include "app/Command.h"

#include <QHash>
#include <QMap>
#include <QMainWindow>
#include <memory>

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;

namespace kelvane {

class Clock;
class FormAView;
class Program;

/// The frame window: menu bar and tool bar built from the frame's model, the working window
/// as central widget, and a status bar with the hint pane and the clock.
class MainFormView : public QMainWindow {
    Q_OBJECT
public:
    /// clock: where the status-bar clock reads the time; the system's when null. Both the
    /// program and the clock must outlive the view.
    explicit MainFormView(Program &program, const Clock *clock = nullptr, QWidget *parent = nullptr);
    ~MainFormView() override;

    /// The action of a command by its name (ActFileNew, MnBeenden …); null when unknown.
    QAction *action(const QString &name) const { return m_actions.value(name); }
    QMenu *menu(Menu menu) const { return m_menus.value(menu); }
    QToolBar *toolBar() const { return m_toolBar; }
    FormAView *formA() const { return m_formA; }
    QLabel *hintPane() const { return m_hint; }
    QLabel *clockPane() const { return m_clock; }

    /// Reads the clock into its pane now (the timer does it every second).
    void updateClock();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    /// The enabled command of the frame whose Ctrl key this is; none for any other key.
    QAction *frameShortcut(const QKeyEvent &key) const;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    QAction *makeAction(const Command &command);
    /// The enabled menu whose accelerator the key is (Alt and the menu title's letter).
    QMenu *menuOfAccelerator(const QKeyEvent &key) const;
    void sync();

    Program &m_program;
    std::unique_ptr<Clock> m_ownClock;
    const Clock *m_clockSource = nullptr;

    QHash<QString, QAction *> m_actions;
    QMap<Menu, QMenu *> m_menus;
    QToolBar *m_toolBar = nullptr;
    FormAView *m_formA = nullptr;
    QLabel *m_hint = nullptr;
    QLabel *m_clock = nullptr;
    QTimer *m_clockTimer = nullptr;
};

} // namespace kelvane
