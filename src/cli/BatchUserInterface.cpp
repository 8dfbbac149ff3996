/*
 * Implements UserInterface without any dialogs. message() prints the kind's prefix and the text to
 * one stream and returns the answer batchAnswer() picks for the buttons and the --yes setting. The
 * open, save and folder dialogs take the queued paths from the front, in the order queueFile()
 * added them.
 */
#include "cli/BatchUserInterface.h"

#include <QIODevice>

#include <cstdio>

namespace kelvane {

BatchUserInterface::BatchUserInterface(bool assumeYes, QTextStream *out)
    : m_assumeYes(assumeYes)
    , m_out(out)
{
    // Without a given stream this object owns a UTF-8 stream on stderr, and m_out points into it,
    // so the stream lives exactly as long as this object.
    if (!m_out) {
        m_stderr = std::make_unique<QTextStream>(stderr, QIODevice::WriteOnly);
        m_stderr->setEncoding(QStringConverter::Utf8);
        m_out = m_stderr.get();
    }
}

BatchUserInterface::~BatchUserInterface() = default;

QString BatchUserInterface::prefix(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Warning:
        return QStringLiteral("Warnung: ");
    case MsgKind::Error:
        return QStringLiteral("Fehler: ");
    case MsgKind::Information:
        return QStringLiteral("Information: ");
    case MsgKind::Confirmation:
        return QStringLiteral("Frage: ");
    }
    // Reached only for a value outside the listed kinds, which then prints with no prefix.
    return {};
}

Answer BatchUserInterface::batchAnswer(Buttons buttons, bool assumeYes)
{
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::OkCancel:
        // With a Cancel button and no --yes the answer is Cancel. For YesNoCancel it is No, as
        // shown below, because No is offered there.
        return assumeYes ? Answer::Ok : Answer::Cancel;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
    case Buttons::RestoreDiscard:
        return assumeYes ? Answer::Yes : Answer::No;
    case Buttons::YesCancel:
        return assumeYes ? Answer::Yes : Answer::Cancel;
    }
    return Answer::Cancel;
}

Answer BatchUserInterface::message(MsgKind kind, const QString &text, Buttons buttons)
{
    QString shown = text;
    // The program's texts break lines with CR alone, which a terminal would use to
    // overwrite the line.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // CRLF pairs are replaced first so that "a\r\nb" gives one line break, not two; a lone CR then
    // becomes LF.
    shown.replace(u'\r', u'\n');
    *m_out << prefix(kind) << shown << '\n';
    // Flushing each message keeps the messages in step with whatever else is written to the same
    // stream.
    m_out->flush();
    return batchAnswer(buttons, m_assumeYes);
}

std::optional<QString> BatchUserInterface::openFile(const FileDialogOptions &)
{
    return nextFile();
}

std::optional<QString> BatchUserInterface::saveFile(const FileDialogOptions &)
{
    return nextFile();
}

std::optional<QString> BatchUserInterface::chooseFolder(const QString &, const QString &)
{
    return nextFile();
}

void BatchUserInterface::queueFile(const QString &path)
{
    m_files.push_back(path);
}

std::optional<QString> BatchUserInterface::nextFile()
{
    // An empty queue answers nullopt, which callers take as a cancelled dialog.
    if (m_files.empty())
        return std::nullopt;
    QString path = m_files.front();
    m_files.pop_front();
    return path;
}

} // namespace kelvane
