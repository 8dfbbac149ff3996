#include "cli/CliApp.h"
#include "common/GermanDates.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    // The printed lists measure and draw text, which needs the GUI application; without a
    // display the offscreen platform does.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Start-up notes of the platform (a server without XDG_RUNTIME_DIR) are not the command's
    // output: stderr carries the program's messages only.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // The lists carry the same German time stamp as those the program prints.
    kelvane::useGermanDates();
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(previous);
    QCoreApplication::setApplicationName(QStringLiteral("kelvane-cli"));
    QTextStream out(stdout), err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return kelvane::CliApp(out, err).run(args);
}
