#pragma once

#include "common/UserInterface.h"

#include <QTextStream>

#include <deque>
#include <memory>

namespace kelvane {

/// The user interface of the command-line tool: every message goes to standard error with
/// its kind in front ("Warnung: ", "Fehler: ", "Information: ", "Frage: "), questions get the
/// cautious answer (No, or Cancel where No is not offered) unless the user passed --yes,
/// and file dialogs take the paths the command queued from its arguments.
class BatchUserInterface : public UserInterface {
public:
    /// Writes to standard error (UTF-8) when no stream is given; the stream is not owned
    /// and must outlive this object.
    explicit BatchUserInterface(bool assumeYes = false, QTextStream *out = nullptr);
    ~BatchUserInterface() override;

    Answer message(MsgKind kind, const QString &text, Buttons buttons) override;
    std::optional<QString> openFile(const FileDialogOptions &options) override;
    std::optional<QString> saveFile(const FileDialogOptions &options) override;
    std::optional<QString> chooseFolder(const QString &title, const QString &start) override;

    /// The next open, save or folder dialog answers this path; with none queued a dialog
    /// counts as cancelled.
    void queueFile(const QString &path);

    bool assumesYes() const { return m_assumeYes; }

    static QString prefix(MsgKind kind);
    static Answer batchAnswer(Buttons buttons, bool assumeYes);

private:
    std::optional<QString> nextFile();

    bool m_assumeYes;
    std::unique_ptr<QTextStream> m_stderr;
    QTextStream *m_out;
    std::deque<QString> m_files;
};

} // namespace kelvane
