#pragma once

#include <QStringList>
#include <QTextStream>

namespace kelvane {

class BatchUserInterface;
class FileGroup;

/// kelvane-cli: the program's models driven from the command line. Exit codes: 0 done,
/// 1 refused or aborted (its message was printed), 2 wrong usage.
class CliApp {
public:
    CliApp(QTextStream &out, QTextStream &err) : m_out(out), m_err(err) {}

    /// arguments without the program name
    int run(const QStringList &arguments);

    static QString usage();

private:
    int runCommand(const QStringList &arguments);
    int cmdNew(const QStringList &args, bool yes);
    int cmdInfo(const QStringList &args, bool yes);
    int cmdImportCsv(const QStringList &args, bool yes);
    int cmdExportCsv(const QStringList &args, bool yes);
    int cmdScore(const QStringList &args, bool yes);
    int cmdList(const QStringList &args, bool yes);
    int cmdPublish(const QStringList &args, bool yes);
    int usageError(const QString &why);
    /// Opens the group at path; false (its message printed) when it cannot be opened.
    bool openGroup(FileGroup &group, const QString &path);
    /// Saves a new group under target when filled, and closes it; the exit code.
    int saveNewGroup(BatchUserInterface &ui, FileGroup &group, const QString &target, bool filled);

    QTextStream &m_out;
    QTextStream &m_err;
    QString m_iniFolder;
};

} // namespace kelvane
