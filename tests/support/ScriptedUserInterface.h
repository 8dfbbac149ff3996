#pragma once

#include "common/UserInterface.h"
#include "support/Printers.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

namespace kelvane {

/// The user interface of the tests. Every message is recorded with its exact text; questions
/// are answered from a queue the test fills beforehand, and a question nobody scripted fails
/// the test. OK boxes need no script: they answer Ok, and take a queued Ok only when one is
/// at the front of the queue.
///
/// Answers or file answers still queued when the object is destroyed fail the test too:
/// a question the test expected was never asked. Call discardPending() where that is meant.
class ScriptedUserInterface : public UserInterface {
public:
    struct Message {
        MsgKind kind;
        QString text;
        Buttons buttons;
        Answer answer;
    };

    enum class DialogKind { Open, Save, Folder };
    struct FileDialog {
        DialogKind kind;
        FileDialogOptions options; ///< for a folder dialog: title and initialDir (the start)
    };

    ScriptedUserInterface() = default;
    ~ScriptedUserInterface() override;
    ScriptedUserInterface(const ScriptedUserInterface &) = delete;
    ScriptedUserInterface &operator=(const ScriptedUserInterface &) = delete;

    /// The answer to the next question (or OK box, see above).
    void answerNext(Answer answer);
    /// The result of the next open, save or folder dialog; std::nullopt means cancelled.
    void fileNext(std::optional<QString> path);
    void discardPending();

    Answer message(MsgKind kind, const QString &text, Buttons buttons) override;
    std::optional<QString> openFile(const FileDialogOptions &options) override;
    std::optional<QString> saveFile(const FileDialogOptions &options) override;
    std::optional<QString> chooseFolder(const QString &title, const QString &start) override;
    void beginBusy() override;
    void endBusy() override;

    /// The texts of all messages so far, in order.
    QStringList texts() const;

    std::vector<Message> messages;
    std::vector<FileDialog> fileDialogs;
    int busyBegun = 0;
    int busyEnded = 0;

private:
    std::optional<QString> nextFile(DialogKind kind, const FileDialogOptions &options);

    std::deque<Answer> m_answers;
    std::deque<std::optional<QString>> m_files;
};

} // namespace kelvane
