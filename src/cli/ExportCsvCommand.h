#pragma once

#include "cli/RegattaCommand.h"

namespace kelvane {

/// `kelvane-cli export-csv GROUP.r47 TARGET.csv`: the group as a CSV exchange file
/// (TARGET_V4.7.csv).
class ExportCsvCommand : public RegattaCommand {
public:
    ExportCsvCommand() : RegattaCommand(GroupUse::Read) {}

    QString name() const override { return QStringLiteral("export-csv"); }
    QStringList synopsis() const override { return {QStringLiteral("GRUPPE.r47 ZIEL.csv")}; }
    QStringList description() const override { return {QStringLiteral("CSV-Austauschdatei schreiben (als ZIEL_V4.7.csv)")}; }
    ExitCode parse(CommandCall &call, const QStringList &words) override;

protected:
    ExitCode work(CommandCall &call, OpenRegatta &regatta) override;

private:
    QString m_target; ///< the file as given, made absolute
};

} // namespace kelvane
