#pragma once

#include "cli/RegattaCommand.h"

namespace kelvane {

/// What `kelvane-cli groups` is asked to do.
struct GroupsOptions {
    enum class Action { None, FirstMeander, FirstFixed, New, Final, RandomQuali, Reset };
    Action action = Action::None;
    int groups = 0;       ///< `--groups N`, 2 to 4
    int pairing = 0;      ///< `--pairing P`, 1 to 3; 0: the regatta's own
    bool newLetters = false;
    int goldBoats = 0;    ///< `--gold N`, 2 to 200
    int goldClass = 0;
    int silverClass = 0;
    bool seedGiven = false;
    unsigned seed = 0;
};

/// Builds the groups of a group regatta as the `Gruppen` tab and its dialog do (same checks,
/// questions and messages; the tool's `--yes` answers the questions) and saves the group.
class GroupsCommand : public RegattaCommand {
public:
    GroupsCommand() : RegattaCommand(GroupUse::ChangeAndSave) {}

    QString name() const override { return QStringLiteral("groups"); }
    QStringList synopsis() const override;
    QStringList description() const override;
    QList<CommandOption> options() const override;
    int maxPositionals() const override { return 1; }
    ExitCode parse(CommandCall &call, const QStringList &words) override;

protected:
    ExitCode work(CommandCall &call, OpenRegatta &regatta) override;

private:
    GroupsOptions m_options;
};

} // namespace kelvane
