#include "cli/CliApp.h"
#include "common/GermanDates.h"

#include <QGuiApplication>
#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // The lists carry the same German time stamp as those the program prints.
    kelvane::useGermanDates();
    // Only the printed lists measure and draw text, which needs the GUI application (without a
    // display the offscreen platform); every other command starts without it.
    std::unique_ptr<QCoreApplication> app;
    if (kelvane::CliApp::drawsLists(args)) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Start-up notes of the platform (a server without XDG_RUNTIME_DIR) are not the
        // command's output: stderr carries the program's messages only.
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        app = std::make_unique<QGuiApplication>(argc, argv);
        qInstallMessageHandler(previous);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("kelvane-cli"));
    QTextStream out(stdout), err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    args = QCoreApplication::arguments();
    args.removeFirst();
    return kelvane::CliApp(out, err).run(args);
}
