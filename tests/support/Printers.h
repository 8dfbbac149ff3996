#pragma once

// Readable values in GoogleTest failure output for Qt strings and the UserInterface enums.
// Include this in a test that compares QStrings, so a failed comparison of a German message
// shows the text instead of a byte dump.

#include "common/UserInterface.h"

#include <QString>

#include <ostream>

// Line breaks and tabs are shown escaped: the program's messages break lines with a bare CR,
// which would overwrite the failure output on a terminal.
inline void PrintTo(const QString &text, std::ostream *os)
{
    QString shown = text;
    shown.replace(u'\\', QLatin1String("\\\\"));
    shown.replace(u'\r', QLatin1String("\\r"));
    shown.replace(u'\n', QLatin1String("\\n"));
    shown.replace(u'\t', QLatin1String("\\t"));
    *os << '"' << shown.toStdString() << '"';
}

namespace kelvane {

inline const char *toString(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Warning: return "Warning";
    case MsgKind::Error: return "Error";
    case MsgKind::Information: return "Information";
    case MsgKind::Confirmation: return "Confirmation";
    }
    return "?";
}

inline const char *toString(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return "Ok";
    case Buttons::OkCancel: return "OkCancel";
    case Buttons::YesNo: return "YesNo";
    case Buttons::YesNoCancel: return "YesNoCancel";
    case Buttons::YesCancel: return "YesCancel";
    case Buttons::RestoreDiscard: return "RestoreDiscard";
    }
    return "?";
}

inline const char *toString(Answer answer)
{
    switch (answer) {
    case Answer::Ok: return "Ok";
    case Answer::Cancel: return "Cancel";
    case Answer::Yes: return "Yes";
    case Answer::No: return "No";
    }
    return "?";
}

inline void PrintTo(MsgKind kind, std::ostream *os) { *os << toString(kind); }
inline void PrintTo(Buttons buttons, std::ostream *os) { *os << toString(buttons); }
inline void PrintTo(Answer answer, std::ostream *os) { *os << toString(answer); }

} // namespace kelvane
