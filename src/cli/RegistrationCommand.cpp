/*
 * Runs import-registration in three steps that RegattaCommand::run calls in order. parse takes the
 * group path, the CSV path and the options. prepare runs before the group is opened: it settles
 * which field map to use, loads it and keeps it with the ini folder in m_map and m_iniFolder. work
 * then imports the CSV into the open group with the record rules, prints the import protocol to
 * standard error and saves the group.
 */
#include "cli/RegistrationCommand.h"

#include "cli/CliProgramSettings.h"
#include "data/FileGroup.h"
#include "data/TDataModule2.h"
#include "exchange/RegistrationImport.h"
#include "exchange/RegistrationProtocol.h"
#include "settings/IniFolderRules.h"
#include "settings/SettingsFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kelvane {

QList<CommandOption> RegistrationCommand::options() const
{
    return {{QStringLiteral("--online"), QString()}, {QStringLiteral("--map"), QStringLiteral("FELDER.ini")}};
}

// Every word that is not an option value counts as a file. Exactly two are needed and the first
// must pass isGroupFile, so `a.r47 b.csv` gives the group and the CSV, while `b.csv a.r47` is a
// wrong call.
ExitCode RegistrationCommand::parse(CommandCall &call, const QStringList &words)
{
    RegistrationOptions &o = m_options;
    QStringList files;
    const ExitCode read = readArguments(call, words, [&](const CommandArgument &a) {
        if (a.option == QLatin1String("--online"))
            o.online = true;
        else if (a.option == QLatin1String("--map"))
            o.mapPath = a.value;
        else
            files << a.value;
        return ExitCode::Done;
    });
    if (read != ExitCode::Done)
        return read;
    if (files.size() != 2 || !isGroupFile(files[0]))
        return call.wrongCall(QStringLiteral("import-registration erwartet GRUPPE.r47 und eine CSV-Datei mit Meldedaten"));
    m_groupPath = files[0];
    o.csvPath = files[1];
    return ExitCode::Done;
}

ExitCode RegistrationCommand::prepare(CommandCall &call)
{
    const RegistrationOptions &options = m_options;
    BatchUserInterface &ui = call.ui();
    QTextStream &err = call.err();
    // The settings as the program reads them: the ini folder given, else the one the pointer
    // files name.
    const QString programFolder = QCoreApplication::applicationDirPath();
    const SettingsFiles files(programFolder, programFolder + QStringLiteral("/kelvane"), SettingsFiles::defaultUserFolder());
    // An ini folder given on the call gets its trailing separator here, so the map file names
    // below can be appended to it directly.
    const QString iniFolder = call.iniFolder().isEmpty() ? files.findIniFolder() : IniFolderRules::withTrailingSeparator(call.iniFolder());

    // There are three cases. A map named with --map is made absolute; without one, --online takes
    // the ini folder's online map; otherwise the ini folder's default map is used, and it is
    // created and refused while it is still missing.
    QString mapPath = options.mapPath.isEmpty() ? QString() : QFileInfo(options.mapPath).absoluteFilePath();
    if (mapPath.isEmpty() && options.online) {
        RegistrationFieldMap::ensureOnlineMap(iniFolder, programFolder, ui);
        mapPath = iniFolder + QString::fromLatin1(RegistrationFieldMap::OnlineFileName);
    } else if (mapPath.isEmpty()) {
        mapPath = iniFolder + QString::fromLatin1(RegistrationFieldMap::FileName);
        if (!QFileInfo::exists(mapPath)) {
            // A fresh map names no column yet: it is made for the person to fill in.
            RegistrationFieldMap::ensureExists(mapPath, ui);
            // run returns at once on a refused prepare without flushing, so the messages are
            // flushed here.
            err.flush();
            return ExitCode::Refused;
        }
    }
    // Only a map named with --map is checked for existence here.
    if (!options.mapPath.isEmpty() && !QFileInfo::exists(mapPath)) {
        ui.message(MsgKind::Warning, QStringLiteral("Die Ini-Datei\r") + QDir::toNativeSeparators(mapPath) + QStringLiteral("\rwurde nicht gefunden!"),
                   Buttons::Ok);
        err.flush();
        return ExitCode::Refused;
    }
    m_map = RegistrationFieldMap::load(mapPath);
    m_iniFolder = iniFolder;
    return ExitCode::Done;
}

ExitCode RegistrationCommand::work(CommandCall &call, OpenRegatta &regatta)
{
    const RegistrationOptions &options = m_options;
    auto &[ui, dm, group, rules] = regatta;
    QTextStream &err = call.err();
    const QString &iniFolder = m_iniFolder;
    RegistrationProtocol protocol;
    // rules is not null here, because run installs the record rules for ChangeAndSave.
    RegistrationImport import(dm, group, ui, *rules, protocol);
    import.setClubs(RegistrationImport::clubsOfFile(CliProgramSettings::read(iniFolder).clubsDatabase));
    const RegistrationImportResult result = import.importFile(QFileInfo(options.csvPath).absoluteFilePath(), m_map, true);
    if (!protocol.isEmpty()) {
        err << QString::fromUtf8(RegistrationProtocol::WindowTitle) << '\n';
        for (const QString &line : protocol.printLines())
            err << line << '\n';
    }
    // saveAndClose is reached only when the file was read and gave boats. Otherwise run marks the
    // group saved, and nothing of the import is kept.
    return result.read && result.boats() > 0 && group.saveAndClose() ? ExitCode::Done : ExitCode::Refused;
}

} // namespace kelvane
