/*
 * Implements the publish command, which writes the regatta's published files into a folder, as PDF
 * files too when --pdf is given. parse reads --out, --pdf, --lang and the group path, and requires
 * the path and the folder. prepare checks the folder through Publisher. work builds a Publisher
 * over the opened regatta with the chosen language and the list settings from the ini folder. It
 * publishes into the absolute folder, prints every written path, reports each kept file, and takes
 * the exit code from the outcome.
 */
#include "cli/PublishCommand.h"

#include "cli/CliProgramSettings.h"
#include "cli/ListCommand.h"
#include "common/Clock.h"
#include "data/FileGroup.h"
#include "data/TDataModule2.h"
#include "output/Publisher.h"

#include <QFileInfo>

namespace kelvane {

QList<CommandOption> PublishCommand::options() const
{
    return {{QStringLiteral("--out"), QStringLiteral("ORDNER")},
            {QStringLiteral("--pdf"), QString()},
            {QStringLiteral("--lang"), QStringLiteral("de|en")}};
}

ExitCode PublishCommand::parse(CommandCall &call, const QStringList &words)
{
    const ExitCode read = readArguments(call, words, [&](const CommandArgument &a) {
        if (a.option == QLatin1String("--out")) {
            m_folder = a.value;
        } else if (a.option == QLatin1String("--pdf")) {
            m_pdf = true;
        } else if (a.option == QLatin1String("--lang")) {
            // An unknown language is refused straight from the callback; every other argument
            // returns Done.
            if (!parseListLanguage(a.value, m_choice))
                return call.refuse(QStringLiteral("--lang erwartet de oder en, nicht '%1'.").arg(a.value));
        } else {
            m_groupPath = a.value;
        }
        return ExitCode::Done;
    });
    if (read != ExitCode::Done)
        return read;
    // Only the group file and --out are required; without --lang the language is whatever m_choice
    // already holds.
    if (!isGroupFile(m_groupPath) || m_folder.isEmpty())
        return call.wrongCall(QStringLiteral("publish erwartet GRUPPE.r47 --out ORDNER [--pdf]"));
    return ExitCode::Done;
}

ExitCode PublishCommand::prepare(CommandCall &call)
{
    if (const QString refusal = Publisher::folderRefusal(m_folder); !refusal.isEmpty())
        return call.refuse(refusal);
    return ExitCode::Done;
}

ExitCode PublishCommand::work(CommandCall &call, OpenRegatta &regatta)
{
    QTextStream &out = call.out();
    const CliProgramSettings settings = CliProgramSettings::read(call.iniFolder());
    SystemClock clock;
    Publisher publisher(regatta.dm, regatta.ui, &regatta.group, clock);
    publisher.setLanguage(m_choice.language);
    publisher.writer().setSettings(settings.listSettings());
    // The folder is made absolute, and m_pdf decides whether PDF files are written too.
    const Publisher::Outcome outcome = publisher.publish(QFileInfo(m_folder).absoluteFilePath(), m_pdf);
    for (const QString &path : outcome.written)
        out << path << '\n';
    out.flush();
    for (const QString &path : outcome.notWritten)
        regatta.ui.message(MsgKind::Error, notOverwrittenMessage(path), Buttons::Ok);
    // Kept files have already been reported whatever the outcome; only outcome.ok decides between
    // Done and Refused.
    return outcome.ok ? ExitCode::Done : ExitCode::Refused;
}

} // namespace kelvane
