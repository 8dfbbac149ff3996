#include "cli/RegistrationCommand.h"

#include "cli/CliProgramSettings.h"
#include "cli/CommandGroup.h"

#include "cli/BatchUserInterface.h"
#include "data/FileGroup.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "exchange/RegistrationFieldMap.h"
#include "exchange/RegistrationImport.h"
#include "exchange/RegistrationProtocol.h"
#include "settings/IniFolderRules.h"
#include "settings/SettingsFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kelvane {

RegistrationOptions parseRegistrationOptions(const QStringList &args)
{
    RegistrationOptions o;
    QStringList files;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--online")) {
            o.online = true;
        } else if (a == QLatin1String("--map") && i + 1 < args.size()) {
            o.mapPath = args[++i];
        } else if (!a.startsWith(QLatin1String("--"))) {
            files << a;
        } else {
            o.error = QStringLiteral("import-registration: unbekanntes Argument '%1'").arg(a);
            return o;
        }
    }
    if (files.size() != 2 || !files[0].endsWith(QLatin1String(".r47"), Qt::CaseInsensitive)) {
        o.error = QStringLiteral("import-registration erwartet GRUPPE.r47 und eine CSV-Datei mit Meldedaten");
        return o;
    }
    o.groupPath = files[0];
    o.csvPath = files[1];
    return o;
}

int runRegistrationCommand(const RegistrationOptions &options, bool yes, QTextStream &out, QTextStream &err)
{
    Q_UNUSED(out)
    BatchUserInterface ui(yes, &err);
    // The settings as the program reads them: the ini folder given, else the one the pointer
    // files name.
    const QString programFolder = QCoreApplication::applicationDirPath();
    const SettingsFiles files(programFolder, programFolder + QStringLiteral("/kelvane"), QString());
    const QString iniFolder = options.iniFolder.isEmpty() ? files.findIniFolder() : IniFolderRules::withTrailingSeparator(options.iniFolder);

    QString mapPath = options.mapPath.isEmpty() ? QString() : QFileInfo(options.mapPath).absoluteFilePath();
    if (mapPath.isEmpty() && options.online) {
        RegistrationFieldMap::ensureOnlineMap(iniFolder, programFolder, ui);
        mapPath = iniFolder + QString::fromLatin1(RegistrationFieldMap::OnlineFileName);
    } else if (mapPath.isEmpty()) {
        mapPath = iniFolder + QString::fromLatin1(RegistrationFieldMap::FileName);
        if (!QFileInfo::exists(mapPath)) {
            // A fresh map names no column yet: it is made for the person to fill in.
            RegistrationFieldMap::ensureExists(mapPath, ui);
            err.flush();
            return 1;
        }
    }
    if (!options.mapPath.isEmpty() && !QFileInfo::exists(mapPath)) {
        ui.message(MsgKind::Warning, QStringLiteral("Die Ini-Datei\r") + QDir::toNativeSeparators(mapPath) + QStringLiteral("\rwurde nicht gefunden!"),
                   Buttons::Ok);
        err.flush();
        return 1;
    }
    const RegistrationFieldMap map = RegistrationFieldMap::load(mapPath);

    TDataModule2 dm;
    FileGroup group(dm, ui);
    if (!openGroupForCommand(group, options.groupPath, err))
        return 1;
    int exitCode = 1;
    RegistrationProtocol protocol;
    {
        RecordRules rules{dm, group, ui};
        rules.reloadClassCache();
        RegistrationImport import(dm, group, ui, rules, protocol);
        import.setClubs(RegistrationImport::clubsOfFile(CliProgramSettings::read(options.iniFolder).clubsDatabase));
        const RegistrationImportResult result = import.importFile(QFileInfo(options.csvPath).absoluteFilePath(), map, true);
        if (!protocol.isEmpty()) {
            err << QString::fromUtf8(RegistrationProtocol::WindowTitle) << '\n';
            for (const QString &line : protocol.printLines())
                err << line << '\n';
        }
        if (result.read && result.boats() > 0 && group.SaveAndCloseFileGroup())
            exitCode = 0;
    }
    if (exitCode != 0)
        group.MarkSaved(); // nothing imported, nothing kept
    group.CloseFileGroup();
    err.flush();
    return exitCode;
}

} // namespace kelvane
