#pragma once

#include <QString>

namespace kelvane {

class UserInterface;

/// The step number of the numbered error report. Long operations set it as they advance
/// (each operation has its own numbers) so that a failure escaping them can tell the person
/// at the desk where it happened. 0 means no operation is running. The program has one user
/// interface thread, so this plain integer is all the state there is.
int stepNumber();
void setStepNumber(int step);

/// "Fehler-Nr.:  " followed by the number. Every numbered message begins with this; callers
/// append the rest of their text starting with its "\r".
QString numberedErrorPrefix(int number);

/// The standard report text for a step number.
QString numberedErrorText(int number);

/// Shows the standard report (error, OK) for the current step number and resets it to 0.
/// With step number 0 nothing is shown. Returns whether a message was shown.
bool showNumberedError(UserInterface &ui);

/// Like showNumberedError(), with a text of the operation's own: the message is
/// numberedErrorPrefix(step) + rest, so rest starts with "\r".
bool showNumberedError(UserInterface &ui, const QString &rest);

} // namespace kelvane
