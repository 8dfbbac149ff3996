#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kelvane {

class IniFile;

/// Where a window stood: its left and top edge, its size and its state.
struct WindowPosition {
    enum State { Normal = 0, Minimised = 1, Maximised = 2 };

    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int state = Normal;

    /// "left,top,width,height,state"; anything but five integers with a known state is no
    /// position at all (the program only ever writes complete ones).
    static std::optional<WindowPosition> parse(const QString &text);
    QString toString() const;

    bool operator==(const WindowPosition &) const = default;
};

/// The positions of every window and dialog by its key (section "Fenster" of the program ini).
/// Each window asks for its position when it is created and leaves its position here when it
/// closes; all of them are written when the program ends. Keys are compared without regard to
/// case, like every ini key.
class WindowPositions {
public:
    /// The keys of the windows and dialogs, in the order they are written.
    static const QStringList &keys();

    /// Takes every position of section "Fenster"; absent, empty or damaged keys change nothing.
    void read(const IniFile &ini);
    /// Writes every position known; a window that never stood anywhere keeps its key absent.
    void write(IniFile &ini) const;

    std::optional<WindowPosition> position(const QString &key) const;
    void setPosition(const QString &key, const WindowPosition &position);

private:
    std::vector<std::pair<QString, WindowPosition>> m_positions;
};

} // namespace kelvane
