#include "app/Program.h"
#include "ui/MainFormView.h"
#include "ui/QtUserInterface.h"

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

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        program.formA().checkScreenWidth(screen->size().width());
        // Without a window manager "maximised" means nothing; fill the screen ourselves.
        frame.setGeometry(screen->availableGeometry());
    }

    frame.showMaximized();
    return app.exec();
}
