/*
 * Keeps one process-wide step number that long operations advance and turns it into a numbered
 * error message: the prefix with the number, then the standard text or a caller's own rest, shown
 * as an error with an OK button. Showing clears the number.
 */
#include "common/ErrorReport.h"

#include "common/UserInterface.h"

namespace kelvane {

namespace {
int g_stepNumber = 0;

// Starts with "\r" like every rest appended to numberedErrorPrefix(), and is built once on first
// use.
const QString &standardRest()
{
    static const QString rest = QStringLiteral(
        "\rIn der Kelvane-Anwendung ist ein Fehler aufgetreten!"
        "\rBitte notieren Sie die Fehler-Nr. und die Umstände unter denen der"
        "\rFehler auftrat, bzw. unter denen sich der Fehler reproduzieren lässt.");
    return rest;
}
} // namespace

int stepNumber()
{
    return g_stepNumber;
}

void setStepNumber(int step)
{
    g_stepNumber = step;
}

QString numberedErrorPrefix(int number)
{
    return QStringLiteral("Fehler-Nr.:  ") + QString::number(number);
}

QString numberedErrorText(int number)
{
    return numberedErrorPrefix(number) + standardRest();
}

bool showNumberedError(UserInterface &ui)
{
    return showNumberedError(ui, standardRest());
}

bool showNumberedError(UserInterface &ui, const QString &rest)
{
    const int step = g_stepNumber;
    if (step == 0)
        return false;
    // Reset before showing: whatever happens while the box is open must not report the
    // same step again.
    g_stepNumber = 0;
    ui.message(MsgKind::Error, numberedErrorPrefix(step) + rest, Buttons::Ok);
    return true;
}

} // namespace kelvane
