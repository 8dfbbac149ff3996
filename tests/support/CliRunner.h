#pragma once

#include <QString>
#include <QStringList>

namespace kelvane {

struct CliRun {
    int exitCode;
    QString out, err;
};

/// Runs the real kelvane-cli and gives its exit code and output, for what needs the process:
/// its start-up, its exit code and streams as a shell sees them, the system's locale. A UTF-8
/// system without national formats unless a test names another locale; a run that does not end
/// within two minutes fails the test.
CliRun runCli(const QStringList &args, const QString &locale = QStringLiteral("C.UTF-8"), const QString &workingDir = {});

/// The same command line in this process: same parser, same commands, streams captured.
CliRun runCliInProcess(const QStringList &args);

} // namespace kelvane
