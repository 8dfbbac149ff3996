/*
 * Answers the program's questions from a queue that answerNext fills, and its file and folder
 * dialogs from a second queue that fileNext fills. Every message and dialog is recorded for the
 * test to check. A question with an empty queue, or with an answer its buttons do not offer, fails
 * the test and gets the refusal for those buttons.
 */
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace kelvane {

namespace {

// Uses the same PrintTo as the failure output, so the control characters in a message are escaped
// and it stays on one line.
std::string shown(const QString &text)
{
    std::ostringstream out;
    PrintTo(text, &out);
    return out.str();
}

// RestoreDiscard is treated like YesNo: only Yes and No fit it.
bool offers(Buttons buttons, Answer answer)
{
    switch (buttons) {
    case Buttons::Ok:
        return answer == Answer::Ok;
    case Buttons::OkCancel:
        return answer == Answer::Ok || answer == Answer::Cancel;
    case Buttons::YesNo:
    case Buttons::RestoreDiscard:
        return answer == Answer::Yes || answer == Answer::No;
    case Buttons::YesNoCancel:
        return answer == Answer::Yes || answer == Answer::No || answer == Answer::Cancel;
    case Buttons::YesCancel:
        return answer == Answer::Yes || answer == Answer::Cancel;
    }
    return false;
}

// What a person who does not want the operation would press.
Answer refusal(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::RestoreDiscard:
        return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
    case Buttons::YesCancel:
        return Answer::Cancel;
    }
    return Answer::Cancel;
}

} // namespace

ScriptedUserInterface::~ScriptedUserInterface()
{
    if (!m_answers.empty()) {
        std::string list;
        for (Answer a : m_answers)
            list += std::string(" ") + toString(a);
        ADD_FAILURE() << m_answers.size() << " scripted answer(s) never asked for:" << list;
    }
    if (!m_files.empty())
        ADD_FAILURE() << m_files.size() << " scripted file dialog answer(s) never asked for";
}

void ScriptedUserInterface::answerNext(Answer answer)
{
    m_answers.push_back(answer);
}

void ScriptedUserInterface::fileNext(std::optional<QString> path)
{
    m_files.push_back(std::move(path));
}

void ScriptedUserInterface::discardPending()
{
    m_answers.clear();
    m_files.clear();
}

Answer ScriptedUserInterface::message(MsgKind kind, const QString &text, Buttons buttons)
{
    Answer answer = Answer::Ok;
    // An OK box pops a queued answer only when it is Ok, so a queued Yes waits for the next real
    // question. Example: queue [Ok, Yes], an OK box and then a YesNo question; the box pops Ok and
    // the question gets Yes.
    if (buttons == Buttons::Ok) {
        if (!m_answers.empty() && m_answers.front() == Answer::Ok)
            m_answers.pop_front();
    } else if (m_answers.empty()) {
        ADD_FAILURE() << "Unscripted question (" << toString(kind) << ", " << toString(buttons)
                      << "): " << shown(text);
        // The test still runs on, along the path that a person who declines would take.
        answer = refusal(buttons);
    } else {
        answer = m_answers.front();
        m_answers.pop_front();
        // The unfitting answer is already popped, so the answers queued after it keep their
        // places.
        if (!offers(buttons, answer)) {
            ADD_FAILURE() << "Scripted answer " << toString(answer) << " is not offered by "
                          << toString(buttons) << " for: " << shown(text);
            answer = refusal(buttons);
        }
    }
    // Recorded once the answer is settled, so each record holds what the calling code actually
    // received.
    messages.push_back({kind, text, buttons, answer});
    return answer;
}

std::optional<QString> ScriptedUserInterface::openFile(const FileDialogOptions &options)
{
    return nextFile(DialogKind::Open, options);
}

std::optional<QString> ScriptedUserInterface::saveFile(const FileDialogOptions &options)
{
    return nextFile(DialogKind::Save, options);
}

std::optional<QString> ScriptedUserInterface::chooseFolder(const QString &title, const QString &start)
{
    FileDialogOptions options;
    options.title = title;
    options.initialDir = start;
    return nextFile(DialogKind::Folder, options);
}

void ScriptedUserInterface::beginBusy()
{
    ++busyBegun;
}

void ScriptedUserInterface::endBusy()
{
    ++busyEnded;
}

QStringList ScriptedUserInterface::texts() const
{
    QStringList result;
    for (const Message &m : messages)
        result.append(m.text);
    return result;
}

std::optional<QString> ScriptedUserInterface::nextFile(DialogKind kind, const FileDialogOptions &options)
{
    // The dialog is recorded before the queue is checked, so an unscripted dialog is recorded too.
    fileDialogs.push_back({kind, options});
    if (m_files.empty()) {
        ADD_FAILURE() << "Unscripted file dialog: " << shown(options.title);
        return std::nullopt;
    }
    // An empty optional in the queue stands for a cancelled dialog; it is popped just like a path.
    const bool cancelled = !m_files.front().has_value();
    const QString path = cancelled ? QString() : *m_files.front();
    m_files.pop_front();
    if (cancelled)
        return std::nullopt;
    return path;
}

} // namespace kelvane
