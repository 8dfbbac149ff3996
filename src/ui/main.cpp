#include "app/Program.h"
#include "ui/GuardedApplication.h"
#include "ui/MainFormView.h"
#include "ui/QtUserInterface.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QScreen>

namespace {

/// Dates and times the toolkit writes (the file dialogs' "Geändert" column) come out German in a
/// German program; numbers keep the system's convention, which the lists and files follow.
void useGermanDates()
{
    QByteArray all = qgetenv("LC_ALL");
    if (all.startsWith("de"))
        return;
    if (!all.isEmpty()) {
        // LC_ALL overrides every category: hand its value to each one but the dates.
        for (const char *category : {"LANG", "LC_CTYPE", "LC_NUMERIC", "LC_MONETARY", "LC_MESSAGES", "LC_COLLATE"})
            if (qEnvironmentVariableIsEmpty(category))
                qputenv(category, all);
        qunsetenv("LC_ALL");
    }
    qputenv("LC_TIME", "de_DE.UTF-8");
}

} // namespace

int main(int argc, char **argv)
{
    useGermanDates();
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
