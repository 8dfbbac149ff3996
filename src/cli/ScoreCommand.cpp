#include "cli/ScoreCommand.h"

#include "cli/CommandGroup.h"

#include "cli/BatchUserInterface.h"
#include "cli/CliProgramSettings.h"
#include "data/FileGroup.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "scoring/ResultGrid.h"
#include "scoringrun/ScoringRun.h"

#include <QFileInfo>

namespace kelvane {

namespace {

bool parseRaceList(const QString &text, QList<int> &races)
{
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringList bounds = part.split(u'-');
        bool ok1 = false, ok2 = true;
        const int from = bounds.value(0).trimmed().toInt(&ok1);
        const int to = bounds.size() == 2 ? bounds[1].trimmed().toInt(&ok2) : from;
        if (!ok1 || !ok2 || bounds.size() > 2 || from < 1 || to > 15 || from > to)
            return false;
        for (int w = from; w <= to; ++w)
            races << w;
    }
    return true;
}

/// Why `--discards K` is not what the run uses; the run goes on with its own number.
QString discardsNotApplied(const ScoringRun &run, int discards)
{
    const int n = run.classNumber();
    if (!run.discardsEnabled())
        return QStringLiteral("Klasse %1 hat erst Ergebnisse einer Wettfahrt; über eine Wettfahrt wird nicht gestrichen: "
                              "--discards %2 gilt nicht, gewertet wird mit 0 Streichern.")
            .arg(n)
            .arg(discards);
    return QStringLiteral("Klasse %1 übernimmt die Wertung ihrer Primärklasse mit den Streichern ihres Klassensatzes: "
                          "--discards %2 gilt nicht, gewertet wird mit %3 Streichern.")
        .arg(n)
        .arg(discards)
        .arg(run.discardsForRun());
}

} // namespace

ScoreOptions parseScoreOptions(const QStringList &args)
{
    ScoreOptions o;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--class") && hasValue) {
            bool ok = false;
            o.classNumber = args[++i].toInt(&ok);
            if (!ok || o.classNumber < 1 || o.classNumber > 15)
                o.error = QStringLiteral("--class erwartet eine Klassen-Nr. von 1 bis 15");
        } else if (a == QLatin1String("--races") && hasValue) {
            o.racesGiven = true;
            if (!parseRaceList(args[++i], o.races))
                o.error = QStringLiteral("--races erwartet Wettfahrten 1 bis 15, z. B. 1-3,5");
        } else if (a == QLatin1String("--discards") && hasValue) {
            bool ok = false;
            o.discards = args[++i].toInt(&ok);
            if (!ok || o.discards < 0 || o.discards > 6)
                o.error = QStringLiteral("--discards erwartet 0 bis 6");
        } else if (a == QLatin1String("--rules") && hasValue) {
            o.rules = rulesEditionFromWord(args[++i]);
            if (!o.rules)
                o.error = QStringLiteral("--rules erwartet 2025, 2021 oder bisher");
        } else if (o.groupPath.isEmpty() && !a.startsWith(QLatin1String("--"))) {
            o.groupPath = a;
        } else {
            o.error = QStringLiteral("score: unbekanntes Argument '%1'").arg(a);
        }
        if (!o.error.isEmpty())
            return o;
    }
    if (!o.groupPath.endsWith(QLatin1String(".r47"), Qt::CaseInsensitive) || o.classNumber == 0)
        o.error = QStringLiteral("score erwartet GRUPPE.r47 und --class N");
    return o;
}

int runScoreCommand(const ScoreOptions &options, bool yes, QTextStream &out, QTextStream &err)
{
    BatchUserInterface ui(yes, &err);
    TDataModule2 dm;
    FileGroup group(dm, ui);
    if (!openGroupForCommand(group, options.groupPath, err))
        return 1;
    int exitCode = 1;
    {
        RecordRules rules{dm, group, ui};
        rules.reloadClassCache();
        if (options.rules && rulesEditionOf(dm.Regatta) != *options.rules) {
            // Saved with the group only when the run succeeds (a refused run keeps nothing).
            if (dm.Regatta.edit()) {
                setRulesEdition(dm.Regatta, *options.rules);
                dm.Regatta.post();
            }
        }
        ScoringRun run(dm, ui, &group);
        run.setCurrentFactor(CliProgramSettings::read(options.iniFolder).currentFactor);
        if (run.selectClass(QString::number(options.classNumber))) {
            bool usable = true;
            if (options.racesGiven) {
                for (int w = 1; w <= 15; ++w)
                    run.setRaceChecked(w, false);
                for (int w : options.races) {
                    if (!run.raceBoxEnabled(w)) {
                        err << "Fehler: Wettfahrt " << w << " hat in Klasse " << options.classNumber
                            << " keine Ergebnisse.\n";
                        usable = false;
                    }
                    run.setRaceChecked(w, true);
                }
            }
            if (options.discards >= 0) {
                run.setDiscards(options.discards);
                if (run.discardsForRun() != options.discards)
                    err << "Warnung: " << discardsNotApplied(run, options.discards) << '\n';
            }
            if (usable && run.start()) {
                ResultGridOptions gridOptions;
                dm.Regatta.first();
                gridOptions.nationality = dm.Regatta.logical(QStringLiteral("Land"));
                gridOptions.yachtNames = dm.Regatta.logical(QStringLiteral("YachtNa_SNr"));
                gridOptions.kangaroo = dm.classCache[options.classNumber].kangaroo;
                if (dm.Klassen.findKey({options.classNumber}))
                    gridOptions.details = dm.Klassen.integer(QStringLiteral("WeDetails"));
                ResultGrid grid;
                grid.fill(run.workspace(), run.parameters(), gridOptions);
                // Saving closes the group: the tables are not needed again, so they are not
                // reopened after the copy.
                if (group.SaveAndCloseFileGroup()) {
                    exitCode = 0;
                    for (int r = 0; r < grid.rowCount(); ++r)
                        out << grid.row(r).join(u'\t') << '\n';
                    out.flush();
                }
            }
        }
    }
    if (exitCode != 0)
        group.MarkSaved(); // an aborted or refused run keeps nothing
    group.CloseFileGroup();
    err.flush();
    return exitCode;
}

} // namespace kelvane
