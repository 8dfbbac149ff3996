/*
 * Implements the program's UserInterface calls with Qt widgets: message boxes, open, save and
 * folder dialogs, and the busy cursor, all belonging to the parent window given at construction or
 * later through setParentWidget. message and the file dialogs run modally on the stack, and each
 * holds a KeepActiveWindow until it returns, so the window active before them gets its activation
 * back. fileDialog prepares every open and save dialog through giveRoom and turns the program's
 * "description|pattern" filter into Qt's form with qtFilter; message converts the program's line
 * breaks with displayText. beginBusy and endBusy push and pop one override cursor each, so their
 * calls must pair.
 */
#include "ui/QtUserInterface.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QHeaderView>
#include <QTreeView>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace kelvane {

QtUserInterface::QtUserInterface(QWidget *parent) : m_parent(parent) {}

namespace {

/// The toolkit's own file dialog opens narrow, cutting sizes and dates short: it gets room for
/// its columns, and its detail list shows them whole.
/// Gives the window that was active before a dialog its activation back when the dialog is
/// gone, so its keys, the menu shortcuts among them, work at once again. Window managers do
/// this themselves; without one, the window would wait for a click.
class KeepActiveWindow {
public:
    // The window active at construction is captured; the QPointer turns null if that window is
    // destroyed while the dialog runs, so the destructor never reaches a deleted widget.
    KeepActiveWindow() : m_window(QApplication::activeWindow()) {}
    ~KeepActiveWindow()
    {
        // Only a window that still exists, is still visible and is not already active is activated
        // again.
        if (m_window && m_window->isVisible() && QApplication::activeWindow() != m_window)
            m_window->activateWindow();
    }
    // Copying is removed so that exactly one object restores the activation.
    KeepActiveWindow(const KeepActiveWindow &) = delete;
    KeepActiveWindow &operator=(const KeepActiveWindow &) = delete;

private:
    QPointer<QWidget> m_window;
};

void giveRoom(QFileDialog &dialog)
{
    // The named child "treeView" and the Detail view belong to Qt's own dialog, so the native one
    // is switched off first; otherwise findChild would find nothing to widen.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(900, 560);
    // Without a tree view of that name the dialog keeps its new size, but its columns stay as they
    // are.
    if (auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = list->header();
        // The last section would otherwise take the spare width; instead the name column (0)
        // stretches and every later column is sized to its contents.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int c = 1; c < header->count(); ++c)
            header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }
}

} // namespace

QString QtUserInterface::displayText(const QString &text)
{
    QString shown = text;
    // "\r\n" is replaced before a lone "\r", so a pair becomes one "\n" rather than two: "a\r\nb"
    // and "a\rb" both give "a\nb".
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

QString QtUserInterface::qtFilter(const QString &filter)
{
    // The fields alternate description and pattern, so i steps over pairs:
    // "Regatta-Daten|*.r47;*.bak|Alle|*.*" gives "Regatta-Daten (*.r47 *.bak);;Alle (*.*)".
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        // A trailing description with no pattern field after it gets an empty pattern.
        QString patterns = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
        // Qt separates the patterns of one entry by spaces, the program by ';'.
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A pair empty on both sides, as from "||", is dropped.
        if (description.isEmpty() && patterns.isEmpty())
            continue;
        // A description that already holds "(" is kept as it stands, as is one with no pattern; a
        // pattern with no description stands alone.
        if (patterns.isEmpty() || description.contains(QLatin1Char('(')))
            entries << description;
        else if (description.isEmpty())
            entries << patterns;
        else
            entries << description + QLatin1String(" (") + patterns + QLatin1Char(')');
    }
    // Empty input gives no entries and so an empty string, which fileDialog treats as no filter at
    // all.
    return entries.join(QLatin1String(";;"));
}

Answer QtUserInterface::message(MsgKind kind, const QString &text, Buttons buttons)
{
    QMessageBox box(m_parent);
    switch (kind) {
    case MsgKind::Warning:
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(QStringLiteral("Warnung"));
        break;
    case MsgKind::Error:
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle(QStringLiteral("Fehler"));
        break;
    case MsgKind::Information:
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle(QStringLiteral("Information"));
        break;
    case MsgKind::Confirmation:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(QStringLiteral("Bestätigen"));
        break;
    }
    // Plain text, so characters such as '<' in a message are never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(text));

    // Each button is kept with its Answer, so the button clicked can be mapped back to an answer
    // after exec.
    struct Choice {
        QPushButton *button;
        Answer answer;
    };
    std::vector<Choice> choices;
    auto add = [&](const char *caption, QMessageBox::ButtonRole role, Answer answer) {
        choices.push_back({box.addButton(QString::fromUtf8(caption), role), answer});
        return choices.back().button;
    };
    // Each case sets escape to the last button it adds: the Cancel or No button, or OK when it is
    // the only one.
    QPushButton *escape = nullptr;
    switch (buttons) {
    case Buttons::Ok:
        escape = add("OK", QMessageBox::AcceptRole, Answer::Ok);
        break;
    case Buttons::OkCancel:
        add("OK", QMessageBox::AcceptRole, Answer::Ok);
        escape = add("Abbrechen", QMessageBox::RejectRole, Answer::Cancel);
        break;
    case Buttons::YesNo:
        add("Ja", QMessageBox::YesRole, Answer::Yes);
        escape = add("Nein", QMessageBox::NoRole, Answer::No);
        break;
    case Buttons::YesNoCancel:
        add("Ja", QMessageBox::YesRole, Answer::Yes);
        add("Nein", QMessageBox::NoRole, Answer::No);
        escape = add("Abbrechen", QMessageBox::RejectRole, Answer::Cancel);
        break;
    case Buttons::YesCancel:
        add("Ja", QMessageBox::YesRole, Answer::Yes);
        escape = add("Abbrechen", QMessageBox::RejectRole, Answer::Cancel);
        break;
    case Buttons::RestoreDiscard:
        add("Wiederherstellen", QMessageBox::YesRole, Answer::Yes);
        escape = add("Verwerfen", QMessageBox::NoRole, Answer::No);
        break;
    }
    // The first button each case adds (OK, Ja or Wiederherstellen) answers Enter.
    box.setDefaultButton(choices.front().button);
    box.setEscapeButton(escape);

    // Override cursors stack: this arrow lies over any wait cursor from beginBusy and is popped
    // right after exec, leaving the busy cursor as it was.
    QApplication::setOverrideCursor(Qt::ArrowCursor); // a box inside a busy operation is still answerable
    const KeepActiveWindow keep;
    box.exec();
    QApplication::restoreOverrideCursor();

    // If no remembered button was clicked, the answer is the one the Escape button stands for,
    // e.g. Cancel for OkCancel.
    for (const Choice &c : choices)
        if (box.clickedButton() == c.button)
            return c.answer;
    for (const Choice &c : choices)
        if (c.button == escape)
            return c.answer;
    return Answer::Cancel;
}

std::optional<QString> QtUserInterface::fileDialog(bool save, const FileDialogOptions &options)
{
    QFileDialog dialog(m_parent, options.title);
    giveRoom(dialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Opening demands an existing file; saving accepts a new name.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save) // the overwrite question is the program's own
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QString filter = qtFilter(options.filter);
    if (!filter.isEmpty())
        dialog.setNameFilter(filter);
    if (!options.defaultExt.isEmpty())
        dialog.setDefaultSuffix(options.defaultExt);
    if (!options.initialDir.isEmpty())
        dialog.setDirectory(options.initialDir);
    if (!options.fileName.isEmpty())
        dialog.selectFile(options.fileName);
    const KeepActiveWindow keep;
    // Cancelling gives nullopt, while an accepted dialog with no selection gives an empty string,
    // so callers can tell the two apart.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return QString();
    // Only the first selected file is returned.
    return files.first();
}

std::optional<QString> QtUserInterface::openFile(const FileDialogOptions &options)
{
    return fileDialog(false, options);
}

std::optional<QString> QtUserInterface::saveFile(const FileDialogOptions &options)
{
    return fileDialog(true, options);
}

std::optional<QString> QtUserInterface::chooseFolder(const QString &title, const QString &start)
{
    const KeepActiveWindow keep;
    // The folder dialog does not go through giveRoom; its empty result on cancel becomes nullopt.
    const QString folder = QFileDialog::getExistingDirectory(m_parent, title, start);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

void QtUserInterface::beginBusy()
{
    // Each beginBusy needs exactly one endBusy; the cursor stack is the same one message pushes
    // its arrow on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtUserInterface::endBusy()
{
    QApplication::restoreOverrideCursor();
}

} // namespace kelvane
