/*
 * Holds one instance of each command, and their order here is the order the usage lists them in.
 * find() matches the exact name, case included, and gives null for an unknown one. usage() lays
 * each command out as its name with its synopsis lines, then its description lines indented to a
 * fixed column. It ends with the meanings of the exit codes.
 */
#include "cli/CommandRegistry.h"

#include "cli/EnterResultsCommand.h"
#include "cli/ExportCsvCommand.h"
#include "cli/GroupsCommand.h"
#include "cli/FinalCommand.h"
#include "cli/ImportCsvCommand.h"
#include "cli/InfoCommand.h"
#include "cli/KangarooCommand.h"
#include "cli/ListCommand.h"
#include "cli/NewCommand.h"
#include "cli/PublishCommand.h"
#include "cli/RegistrationCommand.h"
#include "cli/ScoreCommand.h"

namespace kelvane {

namespace {

/// The column the descriptions begin in; a short synopsis has its description beside it.
constexpr qsizetype DescriptionColumn = 21;

} // namespace

CommandRegistry::CommandRegistry()
{
    m_commands.push_back(std::make_unique<NewCommand>());
    m_commands.push_back(std::make_unique<InfoCommand>());
    m_commands.push_back(std::make_unique<ImportCsvCommand>());
    m_commands.push_back(std::make_unique<ExportCsvCommand>());
    m_commands.push_back(std::make_unique<ScoreCommand>());
    m_commands.push_back(std::make_unique<EnterResultsCommand>());
    m_commands.push_back(std::make_unique<GroupsCommand>());
    m_commands.push_back(std::make_unique<ListCommand>());
    m_commands.push_back(std::make_unique<KangarooCommand>());
    m_commands.push_back(std::make_unique<PublishCommand>());
    m_commands.push_back(std::make_unique<RegistrationCommand>());
    m_commands.push_back(std::make_unique<FinalCommand>());
}

Command *CommandRegistry::find(const QString &name) const
{
    for (const auto &command : m_commands)
        if (command->name() == name)
            return command.get();
    return nullptr;
}

QString CommandRegistry::usage() const
{
    QString text = QStringLiteral("Aufruf: kelvane-cli [--ini-folder ORDNER] [--yes] BEFEHL …\n");
    const QString descriptionIndent(DescriptionColumn, u' ');
    for (const auto &command : m_commands) {
        const QStringList synopsis = command->synopsis();
        const QStringList description = command->description();
        // Further synopsis lines line up with the first argument.
        const QString continuation(2 + command->name().size() + 1, u' ');
        QString line = QStringLiteral("  ") + command->name();
        for (int i = 0; i < synopsis.size(); ++i) {
            if (i > 0) {
                text += line + u'\n';
                line = continuation + synopsis[i];
            } else {
                line += u' ' + synopsis[i];
            }
        }
        int from = 0;
        // Only a single synopsis line that leaves at least two spaces before the column shares its
        // line with the description. For example, a line of 11 characters is padded to 21 and
        // followed by the first description line; a command with no synopsis lines starts its
        // description on the next line.
        if (synopsis.size() == 1 && line.size() + 2 <= DescriptionColumn && !description.isEmpty()) {
            line = line.leftJustified(DescriptionColumn) + description.front();
            from = 1;
        }
        text += line + u'\n';
        for (int i = from; i < description.size(); ++i)
            text += descriptionIndent + description[i] + u'\n';
    }
    // The numbers are taken from ExitCode, so the text follows the enum's values.
    text += QStringLiteral("Rückgabe: %1 erledigt, %2 abgelehnt oder abgebrochen, %3 falscher Aufruf.\n")
                .arg(int(ExitCode::Done))
                .arg(int(ExitCode::Refused))
                .arg(int(ExitCode::WrongCall));
    return text;
}

} // namespace kelvane
