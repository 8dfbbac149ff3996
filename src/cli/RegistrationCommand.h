#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace kelvane {

/// The arguments of `kelvane-cli import-registration GROUP.r47 FILE.csv [--online] [--map FILE.ini]`.
struct RegistrationOptions {
    QString groupPath;
    QString csvPath;
    bool online = false;
    QString mapPath;   ///< `--map`: the field map; empty: the one of the ini folder
    QString iniFolder; ///< `--ini-folder`; empty: found as the program finds it
    QString error;     ///< why the arguments were refused; empty when fine
};

RegistrationOptions parseRegistrationOptions(const QStringList &args);

/// Imports a registration file into the group through the same import as the window's, saves
/// the group and prints the error protocol to `err`. Exit code 0 when the file was read and
/// boats were imported (also with protocolled lines), 1 when nothing could be imported.
int runRegistrationCommand(const RegistrationOptions &options, bool yes, QTextStream &out, QTextStream &err);

} // namespace kelvane
