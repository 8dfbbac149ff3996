#pragma once

#include "cli/RegattaCommand.h"

namespace kelvane {

/// `kelvane-cli info GROUP.r47`: the regatta header and the classes with their entry counts,
/// tab-separated.
class InfoCommand : public RegattaCommand {
public:
    InfoCommand() : RegattaCommand(GroupUse::Read) {}

    QString name() const override { return QStringLiteral("info"); }
    QStringList synopsis() const override { return {QStringLiteral("GRUPPE.r47")}; }
    QStringList description() const override
    {
        return {QStringLiteral("Regatta-Kopf und Klassen mit Anzahl der Segler (Tab-getrennt)")};
    }
    ExitCode parse(CommandCall &call, const QStringList &words) override;

protected:
    ExitCode work(CommandCall &call, OpenRegatta &regatta) override;
};

} // namespace kelvane
