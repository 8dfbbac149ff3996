#pragma once

#include "cli/RegattaCommand.h"

namespace kelvane {

/// `kelvane-cli new GROUP.r47`: an empty regatta file group, saved; scored under the racing
/// rules in force like the program's new regatta.
class NewCommand : public RegattaCommand {
public:
    NewCommand() : RegattaCommand(GroupUse::Create) {}

    QString name() const override { return QStringLiteral("new"); }
    QStringList synopsis() const override { return {QStringLiteral("GRUPPE.r47")}; }
    QStringList description() const override { return {QStringLiteral("leere Regatta-Dateigruppe anlegen und speichern")}; }
    ExitCode parse(CommandCall &call, const QStringList &words) override;

protected:
    ExitCode work(CommandCall &call, OpenRegatta &regatta) override;
};

} // namespace kelvane
