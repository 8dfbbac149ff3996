#pragma once

#include "cli/RegattaCommand.h"
#include "entry/ResultFile.h"

#include <QList>

namespace kelvane {

/// The arguments of `kelvane-cli enter-results GROUP.r47 --class N --race W FILE`.
struct EnterResultsOptions {
    int classNumber = 0;
    int race = 0;
    QString file;
};

/// Opens the group, clears the race of the class and enters the file's lines one by one
/// through the results tab's model with its checks and messages; saves and exits 0, or saves
/// nothing and exits 1 at the first refused line, naming its number. A boat named twice in the
/// file is refused as well: the later line would silently replace the earlier one.
class EnterResultsCommand : public RegattaCommand {
public:
    EnterResultsCommand() : RegattaCommand(GroupUse::ChangeAndSave) {}

    QString name() const override { return QStringLiteral("enter-results"); }
    QStringList synopsis() const override { return {QStringLiteral("GRUPPE.r47 --class N --race W DATEI")}; }
    QStringList description() const override
    {
        return {QStringLiteral("Ergebnisse einer Wettfahrt aus DATEI eingeben (ersetzt die Wettfahrt), speichern")};
    }
    QList<CommandOption> options() const override;
    int maxPositionals() const override { return 2; }
    ExitCode parse(CommandCall &call, const QStringList &words) override;

protected:
    ExitCode prepare(CommandCall &call) override;
    ExitCode work(CommandCall &call, OpenRegatta &regatta) override;

private:
    EnterResultsOptions m_options;
    QList<ResultFileLine> m_lines;
};

} // namespace kelvane
