#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace kelvane {

/// The menus of the frame window, left to right. `None` holds commands that only have a
/// tool-bar button.
enum class Menu { None, Datei, Bearbeiten, Stammdaten, Clubs, Boote, Optionen, Hilfe };

/// Which program state a command's enabled state follows.
enum class EnableRule {
    Always,       ///< whenever its menu is enabled
    GroupOpen,    ///< a regatta file group is open
    GroupChanged, ///< the open group is changed and not saved
};

/// One menu item or tool-bar button of the frame window.
struct Command {
    /// The action name (ActFileNew …) where the command is an action, else the menu item's
    /// name (Mn…); unique, used to find and wire the command.
    QString name;
    Menu menu = Menu::None;
    QString caption;
    /// Every key that triggers the command; the first one is the one the menu shows.
    QStringList shortcuts;
    /// "short|long": the short part is the tool tip, the long part goes to the status bar.
    QString hint;
    EnableRule rule = EnableRule::Always;
    /// Bearbeiten items: the tab they belong to (1 classes, 2 entries, 3 results).
    int tabCode = 0;
    bool separatorBefore = false;
    /// A heading above the command's group in its menu (shown in place of the separator).
    QString section;
    /// A pending re-scoring of an earlier group split is carried out before the command runs.
    bool rescoreFirst = false;
    /// Runs the command. Empty while the feature behind it is not built: the command then
    /// stays disabled whatever its rule says.
    std::function<void()> handler;
    /// The owning page's own condition (grid mode, marked rows …); true unless it says otherwise.
    bool allowed = true;

    bool wired() const { return static_cast<bool>(handler); }
    bool isAction() const { return name.startsWith(QLatin1String("Act")); }
};

} // namespace kelvane
