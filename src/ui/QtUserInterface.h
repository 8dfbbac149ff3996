#pragma once

#include "common/UserInterface.h"

#include <QPointer>
#include <QWidget>

namespace kelvane {

/// The port's Qt implementation: message boxes with German buttons, the file dialogs and the
/// hourglass cursor.
class QtUserInterface : public UserInterface {
public:
    explicit QtUserInterface(QWidget *parent = nullptr);

    /// The window the boxes and dialogs belong to (the frame, once it exists).
    void setParentWidget(QWidget *parent) { m_parent = parent; }

    Answer message(MsgKind kind, const QString &text, Buttons buttons) override;
    std::optional<QString> openFile(const FileDialogOptions &options) override;
    std::optional<QString> saveFile(const FileDialogOptions &options) override;
    std::optional<QString> chooseFolder(const QString &title, const QString &start) override;
    void beginBusy() override;
    void endBusy() override;

    /// "Regatta-Daten (*.r47)|*.r47" → "Regatta-Daten (*.r47)"; pairs become ";;"-separated
    /// entries, and a description without its pattern gets it appended.
    static QString qtFilter(const QString &filter);
    /// The program writes line breaks as "\r"; Qt's boxes want "\n".
    static QString displayText(const QString &text);

private:
    std::optional<QString> fileDialog(bool save, const FileDialogOptions &options);

    QPointer<QWidget> m_parent;
};

} // namespace kelvane
