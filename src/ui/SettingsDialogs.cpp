#include "ui/SettingsDialogs.h"

#include "app/Program.h"
#include "ui/OptionView.h"
#include "ui/UserPathView.h"
#include "ui/WindowPlacement.h"

#include <QWidget>

namespace kelvane {

namespace {

template <typename View, typename Model>
void runModal(Program &program, Model &model, QWidget *parent, const QString &key)
{
    View view(model, parent);
    WindowPositions &positions = program.settings().windowPositions();
    WindowPlacement::restore(view, positions, key, false);
    view.exec();
    WindowPlacement::remember(view, positions, key);
}

} // namespace

void connectSettingsDialogs(Program &program, QWidget *parent)
{
    QObject::connect(&program.option(), &TOption::showRequested, parent, [&program, parent] {
        runModal<OptionView>(program, program.option(), parent, QStringLiteral("Option"));
    });
    QObject::connect(&program.userPath(), &TUserPath::showRequested, parent, [&program, parent] {
        runModal<UserPathView>(program, program.userPath(), parent, QStringLiteral("UserPath"));
    });
}

} // namespace kelvane
