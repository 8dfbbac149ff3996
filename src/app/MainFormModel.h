#pragma once

#include "app/Command.h"
#include "app/FormAModel.h"
#include "common/UserInterface.h"

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

namespace kelvane {

class FileGroup;
class TDataModule2;

/// The frame window (TMainForm): its menus, tool bar and commands with their enabled and
/// visible state, and the frame's own commands (file group, quit, help, about).
///
/// The state inputs (group open, group changed, tab shown) are set by the program object as the
/// file group and the working window report them; every change is announced by changed(). Whether
/// the classes view is open is read from the data module whenever it matters.
class MainFormModel : public QObject {
    Q_OBJECT
public:
    /// The user guide as an HTML page, built with the program and installed beside it.
    static constexpr const char *HelpFileName = "Kelvane47Hilfe.html";

    /// The references must outlive the model.
    MainFormModel(UserInterface &ui, FileGroup &fileGroup, TDataModule2 &dm, QObject *parent = nullptr);

    /// "Kelvane Version 4.7": the application title and the frame's caption.
    static QString applicationTitle();
    static QString menuTitle(Menu menu);
    /// The menus in the order they stand in the menu bar.
    static const std::vector<Menu> &menus();

    // --- commands ---
    const std::vector<Command> &commands() const { return m_commands; }
    /// The commands of one menu, in menu order.
    std::vector<const Command *> commands(Menu menu) const;
    /// nullptr for an unknown name.
    const Command *command(const QString &name) const;
    /// Tool-bar buttons, left to right, by command name.
    const QStringList &toolBar() const { return m_toolBar; }

    /// Connects a command to the code that carries it out; an empty handler unwires it.
    void wire(const QString &name, std::function<void()> handler);
    /// The owning page's extra condition for one command (entries grid mode, marked rows …).
    void setAllowed(const QString &name, bool allowed);

    bool isEnabled(const QString &name) const;
    bool isVisible(const QString &name) const;
    bool isMenuEnabled(Menu menu) const;
    /// Runs the command when it is enabled; returns whether it ran.
    bool trigger(const QString &name);

    // --- state inputs ---
    bool groupOpen() const { return m_groupOpen; }
    void setGroupOpen(bool open);
    bool groupChanged() const { return m_groupChanged; }
    void setGroupChanged(bool changed);
    Tab shownTab() const { return m_shownTab; }
    void setShownTab(Tab tab);

    // --- the frame's own commands ---
    /// The program's folder and file name, for the help file and its message. Defaults to the
    /// running program's.
    void setProgramLocation(const QString &folder, const QString &fileName);
    const QString &programFolder() const { return m_programFolder; }
    QString helpFilePath() const;
    /// Opens a document with the system's viewer; set by the view (QtGui owns that service).
    /// When no viewer can be started, or the one started gives up, the view calls
    /// helpNotOpened().
    void setOpenDocumentHandler(std::function<void(const QString &path)> handler);
    /// The help file could not be shown: says so and names the file, to be opened by hand.
    void helpNotOpened(const QString &path);
    static QString helpNotOpenedText(const QString &path);
    void setAboutHandler(std::function<void()> handler);
    /// Runs before every command marked rescoreFirst: the pending re-scoring of a group split.
    void setBeforeGroupCommand(std::function<void()> hook);
    /// Runs when the program is about to end, after the group was closed.
    void setShutdownHandler(std::function<void()> handler);

    /// "Kelvane-Hilfe": opens the help file, or says where it was expected.
    void showHelp();
    /// Closing the frame window: asks, closes the group and returns true when the program may end.
    bool requestQuit();

signals:
    void changed();
    /// "Beenden": the frame window should close (and so ask requestQuit()).
    void closeRequested();

private:
    void buildCommands();
    void wireOwnCommands();
    Command *find(const QString &name);
    bool ruleHolds(const Command &command) const;

    UserInterface &m_ui;
    FileGroup &m_fileGroup;
    TDataModule2 &m_dm;

    std::vector<Command> m_commands;
    QStringList m_toolBar;

    bool m_groupOpen = false;
    bool m_groupChanged = false;
    Tab m_shownTab = Tab::Klassen;

    QString m_programFolder;
    QString m_programFileName;
    std::function<void(const QString &)> m_openDocument;
    std::function<void()> m_about;
    std::function<void()> m_beforeGroupCommand;
    std::function<void()> m_shutdown;
};

} // namespace kelvane
