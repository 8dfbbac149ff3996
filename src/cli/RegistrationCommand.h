#pragma once

#include "cli/RegattaCommand.h"
#include "exchange/RegistrationFieldMap.h"

namespace kelvane {

/// The arguments of `kelvane-cli import-registration GROUP.r47 FILE.csv [--online] [--map FILE.ini]`.
struct RegistrationOptions {
    QString csvPath;
    bool online = false;
    QString mapPath; ///< `--map`: the field map; empty: the one of the ini folder
};

/// Imports a registration file into the group through the same import as the window's, saves
/// the group and prints the error protocol to standard error. Exit code 0 when the file was
/// read and boats were imported (also with protocolled lines), 1 when nothing could be imported.
class RegistrationCommand : public RegattaCommand {
public:
    RegistrationCommand() : RegattaCommand(GroupUse::ChangeAndSave) {}

    QString name() const override { return QStringLiteral("import-registration"); }
    QStringList synopsis() const override { return {QStringLiteral("GRUPPE.r47 MELDUNGEN.csv [--online] [--map FELDER.ini]")}; }
    QStringList description() const override
    {
        return {QStringLiteral("Meldedaten importieren, speichern; Fehlerprotokoll auf stderr")};
    }
    QList<CommandOption> options() const override;
    ExitCode parse(CommandCall &call, const QStringList &words) override;

protected:
    ExitCode prepare(CommandCall &call) override;
    ExitCode work(CommandCall &call, OpenRegatta &regatta) override;

private:
    RegistrationOptions m_options;
    QString m_iniFolder;       ///< the settings folder, with its separator
    RegistrationFieldMap m_map;
};

} // namespace kelvane
