#include "app/Program.h"
#include "ui/MainFormView.h"
#include "ui/QtUserInterface.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvane"));
    QApplication::setApplicationVersion(QStringLiteral("4.7"));

    kelvane::QtUserInterface ui;
    kelvane::Program program(ui, kelvane::ProgramLocation::current());
    kelvane::MainFormView frame(program);
    ui.setParentWidget(&frame);

    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen)
        program.formA().checkScreenWidth(screen->size().width());
    if (kelvane::WindowPlacement::restore(frame, program.settings().windowPositions(), QStringLiteral("FormA"), true)) {
        frame.show();
    } else {
        // Without a window manager "maximised" means nothing; fill the screen ourselves.
        if (screen)
            frame.setGeometry(screen->availableGeometry());
        frame.showMaximized();
    }
    return app.exec();
}
