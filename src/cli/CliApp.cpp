/*
 * Entry point of the command-line tool. run() wraps runCommand() so that any exception ends the
 * call with an error message and the Refused code. runCommand() separates the tool's own options,
 * wherever they stand, from the other words; the first of these names the command, which then
 * parses and runs. drawsLists() scans the arguments the same way, only to tell whether the named
 * command needs the GUI application.
 */
#include "cli/CliApp.h"

#include "cli/CommandRegistry.h"
#include "data/TableEngine.h"

namespace kelvane {

QString CliApp::usage()
{
    return CommandRegistry().usage();
}

bool CliApp::drawsLists(const QStringList &arguments)
{
    // The value after --ini-folder is skipped. The first other word apart from --yes is the
    // command name, and only the words after it reach the command; for example "--yes NAME a b"
    // asks NAME about [a, b].
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--ini-folder"))
            ++i;
        else if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            return false;
        else if (a != QLatin1String("--yes")) {
            const CommandRegistry registry;
            const Command *command = registry.find(a);
            return command && command->drawsLists(arguments.mid(i + 1));
        }
    }
    return false;
}

int CliApp::run(const QStringList &arguments)
{
    // Whatever a command meets that it does not expect (a damaged or foreign file read halfway)
    // ends it with the program's message, never with an abort.
    try {
        return runCommand(arguments);
    } catch (const EngineError &e) {
        // Standard output is flushed before the error is written, so that what the command printed
        // comes first.
        m_out.flush();
        // CRs become LFs, as BatchUserInterface does for every other message.
        m_err << "Fehler: " << QStringLiteral("Beim Lesen der Datei \"%1\"\rist ein Fehler aufgetreten!").arg(e.file()).replace(u'\r', u'\n')
              << '\n';
    } catch (const std::exception &e) {
        m_out.flush();
        m_err << "Fehler: " << QString::fromLocal8Bit(e.what()) << '\n';
    }
    m_err.flush();
    return int(ExitCode::Refused);
}

int CliApp::runCommand(const QStringList &arguments)
{
    const CommandRegistry registry;
    QStringList words;
    bool yes = false;
    QString iniFolder;
    bool wrong = false;
    // Options may stand before or after the command name: "NAME --yes a" gives yes set and words
    // [NAME, a]. --help anywhere prints the usage to standard output and ends with Done.
    for (int i = 0; i < arguments.size() && !wrong; ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--yes")) {
            yes = true;
        } else if (a == QLatin1String("--ini-folder")) {
            // The settings folder only matters to commands that read program settings.
            if (++i >= arguments.size())
                wrong = true;
            else
                iniFolder = arguments[i];
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            m_out << registry.usage();
            m_out.flush();
            return int(ExitCode::Done);
        } else {
            words << a;
        }
    }
    CommandCall call(m_out, m_err, yes, iniFolder, registry.usage());
    if (wrong)
        return int(call.wrongCall(QStringLiteral("--ini-folder ohne Ordner")));
    // An empty reason gives the usage alone, without a "Fehler:" line.
    if (words.isEmpty())
        return int(call.wrongCall(QString()));
    const QString name = words.takeFirst();
    Command *command = registry.find(name);
    if (!command)
        return int(call.wrongCall(QStringLiteral("unbekannter Befehl '%1'").arg(name)));
    // run() is called only when parse() returns Done; any other code from parse() is returned
    // unchanged.
    ExitCode code = command->parse(call, words);
    if (code == ExitCode::Done)
        code = command->run(call);
    return int(code);
}

} // namespace kelvane
