#include "app/Program.h"
#include "common/GermanDates.h"
#include "ui/GuardedApplication.h"
#include "ui/MainFormView.h"
#include "ui/QtUserInterface.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>
#include <QScreen>
#include <QTimer>

int main(int argc, char **argv)
{
    kelvane::useGermanDates();
    kelvane::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvane"));
    QApplication::setApplicationVersion(QStringLiteral("4.7"));
    // The menu entry and the window belong together (kelvane.desktop); the icon is the
    // desktop theme's where installed, else the built-in one.
    QApplication::setDesktopFileName(QStringLiteral("kelvane"));
    QIcon builtIn;
    for (int size : {16, 32, 48, 64, 128, 256})
        builtIn.addFile(QStringLiteral(":/kelvane/icons/%1x%1/kelvane.png").arg(size));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("kelvane"), builtIn));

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
    // A regatta named on the command line (the file manager's double click) opens once the
    // window stands, so its questions and the busy cursor have a window to belong to.
    QString startPath;
    for (const QString &argument : QApplication::arguments().mid(1)) {
        if (!argument.startsWith(u'-')) {
            startPath = argument;
            break;
        }
    }
    if (!startPath.isEmpty())
        QTimer::singleShot(0, &frame, [&program, startPath] { program.openAtStart(startPath); });
    const int exitCode = app.exec();
    app.setUserInterface(nullptr);
    return exitCode;
}
