#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace kelvane {

struct CliRun {
    int exitCode;
    QString out, err;
};

/// Runs the real kelvane-cli with a UTF-8 locale and gives its exit code and output.
inline CliRun runCli(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KELVANE_CLI_BINARY), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace kelvane
