/*
 * Implements the two runners declared in CliRunner.h: one starts the built binary as a child
 * process, the other calls CliApp directly with string-backed streams.
 */
#include "support/CliRunner.h"

#include "cli/CliApp.h"

#include <QProcess>
#include <QTextStream>

#include <gtest/gtest.h>

namespace kelvane {

CliRun runCli(const QStringList &args, const QString &locale, const QString &workingDir)
{
    QProcess p;
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), locale);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KELVANE_CLI_BINARY), args);
    // On timeout the test fails, and the process is killed and waited for before its exit code and
    // streams are read.
    if (!p.waitForFinished(120000)) {
        ADD_FAILURE() << "kelvane-cli did not end: " << args.join(u' ').toStdString();
        p.kill();
        p.waitForFinished();
    }
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

CliRun runCliInProcess(const QStringList &args)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = CliApp(o, e).run(args);
    return {code, out, err};
}

} // namespace kelvane
