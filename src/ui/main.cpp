#include "app/Program.h"
#include "common/GermanDates.h"
#include "ui/GuardedApplication.h"
#include "ui/MainFormView.h"
#include "ui/QtUserInterface.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QScreen>

int main(int argc, char **argv)
{
    kelvane::useGermanDates();
    kelvane::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvane"));
    QApplication::setApplicationVersion(QStringLiteral("4.7"));

    // The program speaks German whatever the system's language: Qt's own dialogs (file
    // dialogs, standard buttons) too.
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    kelvane::QtUserInterface ui;
    app.setUserInterface(&ui);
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
    const int exitCode = app.exec();
    app.setUserInterface(nullptr);
    return exitCode;
}
