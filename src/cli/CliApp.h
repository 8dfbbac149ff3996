#pragma once

#include <QStringList>
#include <QTextStream>

namespace kelvane {

/// kelvane-cli: the program's models driven from the command line. Reads the tool's own options
/// (`--ini-folder`, `--yes`, `--help`) and runs the command the registry knows by the name given.
class CliApp {
public:
    CliApp(QTextStream &out, QTextStream &err) : m_out(out), m_err(err) {}

    /// arguments without the program name; the exit code (see ExitCode)
    int run(const QStringList &arguments);

    /// The usage text, made from the commands of the registry.
    static QString usage();
    /// Whether the command the arguments name lays out printed lists and so needs the GUI
    /// application (see Command::drawsLists()); false for a wrong call.
    static bool drawsLists(const QStringList &arguments);

private:
    int runCommand(const QStringList &arguments);

    QTextStream &m_out;
    QTextStream &m_err;
};

} // namespace kelvane
