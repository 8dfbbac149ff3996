#pragma once

#include <QStringList>
#include <QTextStream>

namespace kelvane {

/// kelvane-cli: the program's models driven from the command line. Exit codes: 0 done,
/// 1 refused or aborted (its message was printed), 2 wrong usage.
class CliApp {
public:
    CliApp(QTextStream &out, QTextStream &err) : m_out(out), m_err(err) {}

    /// arguments without the program name
    int run(const QStringList &arguments);

    static QString usage();

private:
    int cmdNew(const QStringList &args, bool yes);
    int cmdInfo(const QStringList &args, bool yes);
    int cmdImportCsv(const QStringList &args, bool yes);
    int cmdExportCsv(const QStringList &args, bool yes);
    int cmdScore(const QStringList &args, bool yes);
    int usageError(const QString &why);

    QTextStream &m_out;
    QTextStream &m_err;
};

} // namespace kelvane
