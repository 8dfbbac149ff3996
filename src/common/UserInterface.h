#pragma once

#include <QString>
#include <optional>

namespace kelvane {

enum class MsgKind { Warning, Error, Information, Confirmation };
/// RestoreDiscard: "Wiederherstellen" answers Yes, "Verwerfen" No.
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, YesCancel, RestoreDiscard };
enum class Answer { Ok, Cancel, Yes, No };

struct FileDialogOptions {
    QString title;
    QString filter;      // "Regatta-Daten (*.r47)|*.r47": description and pattern separated by '|'
    QString defaultExt;  // without the dot
    QString initialDir;
    QString fileName;
};

/// The only way the models talk to the person at the desk. Texts are passed exactly as the
/// program words them; "\r" stands for a line break and is turned into one by the front end.
class UserInterface {
public:
    virtual ~UserInterface() = default;
    virtual Answer message(MsgKind kind, const QString &text, Buttons buttons) = 0;
    virtual std::optional<QString> openFile(const FileDialogOptions &options) = 0;
    virtual std::optional<QString> saveFile(const FileDialogOptions &options) = 0;
    virtual std::optional<QString> chooseFolder(const QString &title, const QString &start) = 0;
    /// Hourglass while a long operation runs; calls nest.
    virtual void beginBusy() {}
    virtual void endBusy() {}
};

/// The one question before a file of any kind is written over (Yes/No).
QString overwriteQuestion();

/// true when nothing stands at path, or the person answers the overwrite question with Yes.
bool mayOverwrite(UserInterface &ui, const QString &path);

/// Shows the hourglass for the lifetime of the object.
class BusyCursor {
public:
    explicit BusyCursor(UserInterface &ui) : m_ui(ui) { m_ui.beginBusy(); }
    ~BusyCursor() { m_ui.endBusy(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    UserInterface &m_ui;
};

} // namespace kelvane
