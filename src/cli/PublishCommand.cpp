#include "cli/PublishCommand.h"

#include "cli/CommandGroup.h"

#include "cli/BatchUserInterface.h"
#include "cli/CliProgramSettings.h"
#include "cli/ListCommand.h"
#include "common/Clock.h"
#include "data/FileGroup.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "output/Publisher.h"

#include <QFileInfo>

namespace kelvane {

int runPublishCommand(const QStringList &args, const QString &iniFolder, bool yes, QTextStream &out, QTextStream &err,
                      QString &usageError)
{
    QString groupPath, folder;
    ListChoice choice;
    bool pdf = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--out") && i + 1 < args.size()) {
            folder = args[++i];
        } else if (a == QLatin1String("--pdf")) {
            pdf = true;
        } else if (a == QLatin1String("--lang") && i + 1 < args.size()) {
            if (!parseListLanguage(args[++i], choice)) {
                err << "Fehler: --lang erwartet de oder en, nicht '" << args[i] << "'.\n";
                err.flush();
                return 1;
            }
        } else if (groupPath.isEmpty() && !a.startsWith(QLatin1String("--"))) {
            groupPath = a;
        } else {
            usageError = QStringLiteral("publish: unbekanntes Argument '%1'").arg(a);
            return 2;
        }
    }
    if (!groupPath.endsWith(QLatin1String(".r47"), Qt::CaseInsensitive) || folder.isEmpty()) {
        usageError = QStringLiteral("publish erwartet GRUPPE.r47 --out ORDNER [--pdf]");
        return 2;
    }

    BatchUserInterface ui(yes, &err);
    if (const QString refusal = Publisher::folderRefusal(folder); !refusal.isEmpty()) {
        ui.message(MsgKind::Error, refusal, Buttons::Ok);
        err.flush();
        return 1;
    }
    TDataModule2 dm;
    FileGroup group(dm, ui);
    if (!openGroupForCommand(group, groupPath, err))
        return 1;
    int exitCode = 1;
    {
        RecordRules rules{dm, group, ui};
        rules.reloadClassCache();
        const CliProgramSettings settings = CliProgramSettings::read(iniFolder);
        SystemClock clock;
        Publisher publisher(dm, ui, &group, clock);
        publisher.setLanguage(choice.language);
        publisher.writer().setSettings(settings.listSettings());
        const Publisher::Outcome outcome = publisher.publish(QFileInfo(folder).absoluteFilePath(), pdf);
        for (const QString &path : outcome.written)
            out << path << '\n';
        out.flush();
        for (const QString &path : outcome.notWritten)
            ui.message(MsgKind::Error, notOverwrittenMessage(path), Buttons::Ok);
        exitCode = outcome.ok ? 0 : 1;
    }
    group.MarkSaved();
    group.CloseFileGroup();
    err.flush();
    return exitCode;
}

} // namespace kelvane
