#pragma once

#include "cli/RegattaCommand.h"

namespace kelvane {

/// `kelvane-cli import-csv EXCHANGE.csv GROUP.r47`: a new group filled from a CSV exchange
/// file, saved as GROUP.r47.
class ImportCsvCommand : public RegattaCommand {
public:
    ImportCsvCommand() : RegattaCommand(GroupUse::Create) {}

    QString name() const override { return QStringLiteral("import-csv"); }
    QStringList synopsis() const override { return {QStringLiteral("AUSTAUSCH.csv GRUPPE.r47")}; }
    QStringList description() const override
    {
        return {QStringLiteral("neue Dateigruppe aus einer CSV-Austauschdatei, gespeichert als GRUPPE.r47")};
    }
    ExitCode parse(CommandCall &call, const QStringList &words) override;

protected:
    ExitCode prepare(CommandCall &call) override;
    ExitCode work(CommandCall &call, OpenRegatta &regatta) override;

private:
    QString m_source; ///< the exchange file, made absolute
};

} // namespace kelvane
