/*
 * Runs the score command. parse fills ScoreOptions and the group path. work runs on the group
 * opened with the record rules and the class cache: it may change the racing-rules edition, sets
 * up a ScoringRun for the class with the chosen races and discards, and starts it. It then fills a
 * ResultGrid, saves the group and only after that writes the grid to standard output. Any refusal
 * before the save returns non-Done, and run then drops the changes, the rules edition included.
 */
#include "cli/ScoreCommand.h"

#include "cli/CliProgramSettings.h"
#include "common/Numbers.h"
#include "data/FileGroup.h"
#include "data/TDataModule2.h"
#include "scoring/ResultGrid.h"
#include "scoringrun/ScoringRun.h"

namespace kelvane {

namespace {

// Each comma-separated part is one race or a from-to range, appended in order: `1-3,5` gives 1, 2,
// 3, 5. A part such as `-3` splits into an empty bound and 3, and fails on the empty one. Empty
// parts are skipped, and races are only appended, so a second --races adds to the first.
bool parseRaceList(const QString &text, QList<int> &races)
{
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringList bounds = part.split(u'-');
        bool ok1 = false, ok2 = true;
        const int from = bounds.value(0).trimmed().toInt(&ok1);
        const int to = bounds.size() == 2 ? bounds[1].trimmed().toInt(&ok2) : from;
        if (!ok1 || !ok2 || bounds.size() > 2 || from < 1 || to > MaxRaces || from > to)
            return false;
        for (int w = from; w <= to; ++w)
            races << w;
    }
    return true;
}

/// Why `--discards K` is not what the run uses; the run goes on with its own number.
QString discardsNotApplied(const ScoringRun &run, int discards)
{
    // When discards are enabled, the second text is used, naming the number the run takes instead.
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

QList<CommandOption> ScoreCommand::options() const
{
    return {{QStringLiteral("--class"), QStringLiteral("N")},
            {QStringLiteral("--races"), QStringLiteral("LISTE")},
            {QStringLiteral("--discards"), QStringLiteral("K")},
            {QStringLiteral("--rules"), QStringLiteral("2025|2021|bisher")}};
}

ExitCode ScoreCommand::parse(CommandCall &call, const QStringList &words)
{
    ScoreOptions &o = m_options;
    const ExitCode read = readArguments(call, words, [&](const CommandArgument &a) {
        if (a.option == QLatin1String("--class")) {
            // 0 marks a failed class number. The check after reading also refuses a call without
            // --class, since 0 is the default.
            o.classNumber = parseClassNumber(a.value).value_or(0);
            if (o.classNumber == 0)
                return call.wrongCall(QStringLiteral("--class erwartet eine Klassen-Nr. von 1 bis 15"));
        } else if (a.option == QLatin1String("--races")) {
            o.racesGiven = true;
            if (!parseRaceList(a.value, o.races))
                return call.wrongCall(QStringLiteral("--races erwartet Wettfahrten 1 bis 15, z. B. 1-3,5"));
        } else if (a.option == QLatin1String("--discards")) {
            bool ok = false;
            o.discards = a.value.toInt(&ok);
            // The default -1 remains only when --discards is absent, and it means the class's own
            // number.
            if (!ok || o.discards < 0 || o.discards > 6)
                return call.wrongCall(QStringLiteral("--discards erwartet 0 bis 6"));
        } else if (a.option == QLatin1String("--rules")) {
            o.rules = rulesEditionFromWord(a.value);
            if (!o.rules)
                return call.wrongCall(QStringLiteral("--rules erwartet 2025, 2021 oder bisher"));
        } else {
            // The one positional word is taken as the group file.
            m_groupPath = a.value;
        }
        return ExitCode::Done;
    });
    if (read != ExitCode::Done)
        return read;
    if (!isGroupFile(m_groupPath) || o.classNumber == 0)
        return call.wrongCall(QStringLiteral("score erwartet GRUPPE.r47 und --class N"));
    return ExitCode::Done;
}

ExitCode ScoreCommand::work(CommandCall &call, OpenRegatta &regatta)
{
    const ScoreOptions &options = m_options;
    auto &[ui, dm, group, rules] = regatta;
    QTextStream &out = call.out();
    if (options.rules && rulesEditionOf(dm.Regatta) != *options.rules) {
        // Saved with the group only when the run succeeds (a refused run keeps nothing).
        if (dm.Regatta.edit()) {
            setRulesEdition(dm.Regatta, *options.rules);
            dm.Regatta.post();
        }
    }
    ScoringRun run(dm, ui, &group);
    run.setCurrentFactor(CliProgramSettings::read(call.iniFolder()).currentFactor);
    // The class is selected by its number as text; a class the run does not take refuses the
    // command.
    if (!run.selectClass(QString::number(options.classNumber)))
        return ExitCode::Refused;
    bool usable = true;
    // The class cache is filled here because run reloads it for ChangeAndSave.
    const ClassCacheEntry &cls = dm.classCache[options.classNumber];
    if (options.racesGiven && cls.groupScoring && !cls.finalSeries) {
        // As clicks on the tab: a race left out that the groups fixed is asked about (taken out
        // with --yes only), a race ticked in the overall class is fixed, a fixed race listed
        // stays fixed.
        for (int w = 1; w <= MaxRaces; ++w) {
            const bool listed = options.races.contains(w);
            if (listed && !run.raceBoxEnabled(w)) {
                ui.message(MsgKind::Error, QStringLiteral("Wettfahrt %1 hat in Klasse %2 keine Ergebnisse.").arg(w).arg(options.classNumber),
                           Buttons::Ok);
                usable = false;
            } else if (listed != run.raceChecked(w)) {
                // Only races whose listed state differs from the tab are clicked. For example,
                // with races 1-3 listed and race 4 checked and fixed, the click on race 4 leaves
                // it checked, so the error is reported and the run is not started.
                run.clickRaceBox(w, listed);
                if (!listed && run.raceChecked(w)) {
                    ui.message(MsgKind::Error,
                               QStringLiteral("Wettfahrt %1 ist fixiert und bleibt in der Wertung: sie wird nur mit --yes herausgenommen.").arg(w),
                               Buttons::Ok);
                    usable = false;
                }
            }
        }
    } else if (options.racesGiven) {
        // Outside group scoring, the list replaces the ticks outright: all races are cleared, then
        // each listed one is set.
        for (int w = 1; w <= MaxRaces; ++w)
            run.setRaceChecked(w, false);
        for (int w : options.races) {
            // A listed race without results is still ticked but marks the call unusable, so every
            // such race is reported before the run is refused.
            if (!run.raceBoxEnabled(w)) {
                ui.message(MsgKind::Error, QStringLiteral("Wettfahrt %1 hat in Klasse %2 keine Ergebnisse.").arg(w).arg(options.classNumber),
                           Buttons::Ok);
                usable = false;
            }
            run.setRaceChecked(w, true);
        }
    }
    if (options.discards >= 0) {
        run.setDiscards(options.discards);
        // A different number is only warned about; it does not refuse the call.
        if (run.discardsForRun() != options.discards)
            ui.message(MsgKind::Warning, discardsNotApplied(run, options.discards), Buttons::Ok);
    }
    // An unusable list skips start(). The refusal then leaves run to drop the rules edition set
    // above.
    if (!usable || !run.start())
        return ExitCode::Refused;
    ResultGridOptions gridOptions;
    // The display flags come from the first regatta record. WeDetails is taken only when the class
    // record is found; otherwise the grid's default stays.
    dm.Regatta.first();
    gridOptions.nationality = dm.Regatta.logical(QStringLiteral("Land"));
    gridOptions.yachtNames = dm.Regatta.logical(QStringLiteral("YachtNa_SNr"));
    gridOptions.kangaroo = dm.classCache[options.classNumber].kangaroo;
    if (dm.Klassen.findKey({options.classNumber}))
        gridOptions.details = dm.Klassen.integer(QStringLiteral("WeDetails"));
    ResultGrid grid;
    grid.fill(run.workspace(), run.parameters(), gridOptions);
    // Saving closes the group: the tables are not needed again, so they are not reopened
    // after the copy.
    if (!group.saveAndClose())
        return ExitCode::Refused;
    // A line per row, the cells separated by tabs, handed on in pieces of a few pages through
    // one buffer.
    QString text;
    // Rows are gathered in one reserved buffer, which is written out once it passes 12 K
    // characters, so the 16 K reserve usually holds the row that crosses the limit.
    text.reserve(16 * 1024);
    for (int r = 0; r < grid.rowCount(); ++r) {
        const QStringList &row = grid.row(r);
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0)
                text += u'\t';
            text += row[c];
        }
        text += u'\n';
        if (text.size() > 12 * 1024) {
            out << text;
            text.clear();
        }
    }
    // The remainder, possibly empty, is written and the stream flushed before Done.
    out << text;
    out.flush();
    return ExitCode::Done;
}

} // namespace kelvane
