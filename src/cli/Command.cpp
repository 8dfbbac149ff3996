/*
 * CommandCall bundles one call's streams, its ini folder, the usage text and a BatchUserInterface
 * that writes to the error stream with the --yes choice. wrongCall() and refuse() print and map to
 * their exit codes. readArguments() lets each command check its words against its own options and
 * positional limit.
 */
#include "cli/Command.h"

#include <algorithm>

namespace kelvane {

CommandCall::CommandCall(QTextStream &out, QTextStream &err, bool yes, const QString &iniFolder, const QString &usage)
    : m_out(out)
    , m_err(err)
    , m_iniFolder(iniFolder)
    , m_usage(usage)
    , m_ui(yes, &err)
{
}

ExitCode CommandCall::wrongCall(const QString &why)
{
    if (!why.isEmpty())
        m_err << "Fehler: " << why << '\n';
    m_err << m_usage;
    m_err.flush();
    return ExitCode::WrongCall;
}

ExitCode CommandCall::refuse(const QString &text)
{
    // Going through the batch interface gives the text the "Fehler: " prefix and turns its CRs
    // into line breaks.
    m_ui.message(MsgKind::Error, text, Buttons::Ok);
    m_err.flush();
    return ExitCode::Refused;
}

ExitCode Command::readArguments(CommandCall &call, const QStringList &words, const ArgumentHandler &take) const
{
    const QList<CommandOption> known = options();
    const int most = maxPositionals();
    int positionals = 0;
    for (int i = 0; i < words.size(); ++i) {
        const QString &word = words[i];
        const auto option = std::find_if(known.begin(), known.end(), [&](const CommandOption &o) { return o.name == word; });
        CommandArgument argument;
        // An option that needs a value but is the last word falls through to the next branches
        // and, since it starts with "--", is rejected: ["--class"] alone is an unknown argument.
        if (option != known.end() && (option->value.isEmpty() || i + 1 < words.size())) {
            argument.option = word;
            if (!option->value.isEmpty())
                argument.value = words[++i];
        } else if (!word.startsWith(QLatin1String("--")) && (most < 0 || positionals < most)) {
            ++positionals;
            argument.value = word;
        } else {
            return call.wrongCall(QStringLiteral("%1: unbekanntes Argument '%2'").arg(name(), word));
        }
        if (const ExitCode code = take(argument); code != ExitCode::Done)
            return code;
    }
    return ExitCode::Done;
}

bool isGroupFile(const QString &path)
{
    return path.endsWith(QLatin1String(".r47"), Qt::CaseInsensitive);
}

} // namespace kelvane
