#include "cli/NewCommand.h"

#include "data/RulesEdition.h"
#include "data/TDataModule2.h"

namespace kelvane {

ExitCode NewCommand::parse(CommandCall &call, const QStringList &words)
{
    if (words.size() != 1 || !isGroupFile(words[0]))
        return call.wrongCall(QStringLiteral("new erwartet genau eine Datei GRUPPE.r47"));
    m_groupPath = words[0];
    return ExitCode::Done;
}

ExitCode NewCommand::work(CommandCall &, OpenRegatta &regatta)
{
    // As the program's new regatta: scored under the rules in force.
    TableView &r = regatta.dm.Regatta;
    if (r.edit()) {
        setRulesEdition(r, NewRegattaEdition);
        r.post();
    }
    return ExitCode::Done;
}

} // namespace kelvane
