/*
 * Asks the shared overwrite question, and only when the target exists.
 */
#include "common/UserInterface.h"

#include <QFileInfo>

namespace kelvane {

QString overwriteQuestion()
{
    return QStringLiteral("Eine Datei mit diesem Namen existiert bereits!  Überschreiben?");
}

bool mayOverwrite(UserInterface &ui, const QString &path)
{
    // Short-circuit: no dialog appears for a free name.
    return !QFileInfo::exists(path) || ui.message(MsgKind::Warning, overwriteQuestion(), Buttons::YesNo) == Answer::Yes;
}

} // namespace kelvane
