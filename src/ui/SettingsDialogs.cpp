/*
 * Connects the showRequested signal of the options model and of the ini-folder model to
 * execPlaced. Each then runs its dialog view over parent, under the key "Option" or "UserPath".
 */
#include "ui/SettingsDialogs.h"

#include "app/Program.h"
#include "ui/OptionView.h"
#include "ui/PlacedDialog.h"
#include "ui/UserPathView.h"

#include <QWidget>

namespace kelvane {

void connectSettingsDialogs(Program &program, QWidget *parent)
{
    // With parent as the connection context, both connections end when parent is destroyed;
    // program is captured by reference and must outlive them.
    QObject::connect(&program.option(), &TOption::showRequested, parent, [&program, parent] {
        execPlaced<OptionView>(program, program.option(), parent, QStringLiteral("Option"), false);
    });
    QObject::connect(&program.userPath(), &TUserPath::showRequested, parent, [&program, parent] {
        execPlaced<UserPathView>(program, program.userPath(), parent, QStringLiteral("UserPath"), false);
    });
}

} // namespace kelvane
