#pragma once

#include "cli/RegattaCommand.h"
#include "data/RulesEdition.h"

#include <QList>

#include <optional>

namespace kelvane {

/// The arguments of `kelvane-cli score GROUP.r47 --class N [--races LIST] [--discards K]
/// [--rules 2025|2021|bisher]`.
struct ScoreOptions {
    int classNumber = 0;
    bool racesGiven = false;
    QList<int> races;   ///< "1,2,5" or "1-3,5"
    int discards = -1;  ///< -1: the class's own number
    /// `--rules`: the regatta's racing-rules edition from now on (stored with the scored
    /// points, so that lists and later runs agree with them); none: the regatta's own.
    std::optional<RulesEdition> rules;
};

/// Opens the group, scores the class through the same run as the `Wertung` tab (record rules
/// installed), saves the group and prints the result grid tab-separated to standard output.
class ScoreCommand : public RegattaCommand {
public:
    ScoreCommand() : RegattaCommand(GroupUse::ChangeAndSave) {}

    QString name() const override { return QStringLiteral("score"); }
    QStringList synopsis() const override
    {
        return {QStringLiteral("GRUPPE.r47 --class N [--races LISTE] [--discards K] [--rules 2025|2021|bisher]")};
    }
    QStringList description() const override
    {
        return {QStringLiteral("Klasse N werten, zurückschreiben, speichern; Ergebnistabelle (Tab-getrennt)")};
    }
    QList<CommandOption> options() const override;
    int maxPositionals() const override { return 1; }
    ExitCode parse(CommandCall &call, const QStringList &words) override;

protected:
    ExitCode work(CommandCall &call, OpenRegatta &regatta) override;

private:
    ScoreOptions m_options;
};

} // namespace kelvane
