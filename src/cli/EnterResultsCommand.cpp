/*
 * Enters one race's results for one class from a text file, through the ResultEntry model that the
 * results tab uses. parse fills m_options and the group path. prepare reads the file into m_lines.
 * work selects the class and race, clears the race and posts the lines one by one, stopping at the
 * first refusal. The race is finished and the group saved only when every line was posted;
 * otherwise the command exits Refused without saving.
 */
#include "cli/EnterResultsCommand.h"

#include "common/Numbers.h"
#include "data/FileGroup.h"
#include "data/TDataModule2.h"
#include "entry/ResultEntry.h"

#include <QFile>
#include <QHash>

namespace kelvane {

QList<CommandOption> EnterResultsCommand::options() const
{
    return {{QStringLiteral("--class"), QStringLiteral("N")}, {QStringLiteral("--race"), QStringLiteral("W")}};
}

ExitCode EnterResultsCommand::parse(CommandCall &call, const QStringList &words)
{
    EnterResultsOptions &o = m_options;
    const ExitCode read = readArguments(call, words, [&](const CommandArgument &a) {
        if (a.option == QLatin1String("--class")) {
            // 0 stands for both an unreadable and a missing number, so the check after reading
            // treats an option that was never given the same way as a bad value.
            o.classNumber = parseClassNumber(a.value).value_or(0);
            if (o.classNumber == 0)
                return call.wrongCall(QStringLiteral("--class erwartet eine Klassen-Nr. von 1 bis 15"));
        } else if (a.option == QLatin1String("--race")) {
            o.race = parseRaceNumber(a.value).value_or(0);
            if (o.race == 0)
                return call.wrongCall(QStringLiteral("--race erwartet eine Wettfahrt-Nr. von 1 bis 15"));
        } else if (m_groupPath.isEmpty()) {
            // Arguments that are not options are taken in order: the first is the group file and
            // any later one the result file. For example, `G.r47 --class 3 --race 2 erg.txt` gives
            // "G.r47" and "erg.txt".
            m_groupPath = a.value;
        } else {
            o.file = a.value;
        }
        return ExitCode::Done;
    });
    if (read != ExitCode::Done)
        return read;
    if (!isGroupFile(m_groupPath) || o.classNumber == 0 || o.race == 0 || o.file.isEmpty())
        return call.wrongCall(QStringLiteral("enter-results erwartet GRUPPE.r47, --class N, --race W und eine Ergebnisdatei"));
    return ExitCode::Done;
}

ExitCode EnterResultsCommand::prepare(CommandCall &call)
{
    const EnterResultsOptions &options = m_options;
    QFile file(options.file);
    if (!file.open(QIODevice::ReadOnly))
        return call.refuse(QStringLiteral("Die Ergebnisdatei \"%1\" kann nicht gelesen werden.").arg(options.file));
    // The whole file is read at once, and the parsed lines are kept for work, which matches them
    // against the boats.
    m_lines = parseResultFile(file.readAll());
    return ExitCode::Done;
}

namespace {

// Sets the race's mark in the class's Gewert_Wf text to '2'. The text is first padded with '0' or
// cut to MaxRaces characters, so the index race - 1 is inside it when race is at least 1 and at
// most MaxRaces. For example, "11" with race 3 becomes "112" followed by zeros. The function
// returns silently if the table is closed, has no row for the class, or cannot be edited. A failed
// post is cancelled.
void keepRaceFixed(TDataModule2 &dm, int classNumber, int race)
{
    TableView &k = dm.Klassen;
    if (!k.isOpen() || !k.findKey({classNumber}) || !k.edit())
        return;
    QString marks = k.text(QStringLiteral("Gewert_Wf")).leftJustified(MaxRaces, u'0', true);
    marks[race - 1] = u'2';
    k.setText(QStringLiteral("Gewert_Wf"), marks);
    if (!k.post())
        k.cancel();
}

} // namespace

ExitCode EnterResultsCommand::work(CommandCall &call, OpenRegatta &regatta)
{
    const EnterResultsOptions &options = m_options;
    const QList<ResultFileLine> &lines = m_lines;
    auto &[ui, dm, group, rules] = regatta;
    QTextStream &out = call.out();
    { // the entry lives while the race is entered and saved
        ResultEntry entry(dm, group, *rules, ui);
        dm.ruleFlags.resultsEntryActive = true;
        // If choosing a single class, choosing the race or clearing the race fails, ok is false
        // and the loop posts no line.
        bool ok = entry.selectClassText(QString::number(options.classNumber)) == ResultEntry::ClassChoice::Single
                  && entry.selectRace(QString::number(options.race)) && entry.clearAll(false);
        // Each refusal prints the line number and reason and clears ok. This ends the loop and
        // skips the finishing and the save.
        const auto refuse = [&](int lineNumber, const QString &why) {
            call.refuse(QStringLiteral("Zeile %1: %2").arg(lineNumber).arg(why));
            ok = false;
        };
        QHash<QString, int> firstLineOf; // entry key -> line that named the boat first
        for (const ResultFileLine &l : lines) {
            if (!ok)
                break;
            QList<int> rows;
            // The candidates are the boats with this sail number whose nation, trimmed and
            // compared case-insensitively, matches the line's nation. A line without a nation
            // keeps every match.
            for (int row : entry.findSailNumber(l.sailNumber))
                if (l.nationality.isEmpty() || entry.line(row).nat.trimmed().compare(l.nationality, Qt::CaseInsensitive) == 0)
                    rows << row;
            // If nothing matched, the nation and number are tried as one sail number: "GER" and
            // "123" look up "GER 123".
            if (rows.isEmpty() && !l.nationality.isEmpty())
                rows = entry.findSailNumber(l.nationality + u' ' + l.sailNumber);
            if (rows.isEmpty()) {
                refuse(l.lineNumber, QStringLiteral("Segel-Nr. \"%1\" ist in Klasse %2 nicht gemeldet.")
                                         .arg((l.nationality + u' ' + l.sailNumber).trimmed())
                                         .arg(options.classNumber));
                break;
            }
            if (rows.size() > 1) {
                QStringList boats;
                for (int row : rows)
                    boats << entry.line(row).nat.trimmed() + u' ' + entry.line(row).sailNr.trimmed();
                refuse(l.lineNumber, QStringLiteral("Segel-Nr. \"%1\" haben mehrere Boote: %2. Bitte die Nation voranstellen.")
                                         .arg(l.sailNumber, boats.join(QStringLiteral(", "))));
                break;
            }
            const ResultLine &boat = entry.line(rows.front());
            const QString label = (boat.nat.trimmed() + u' ' + boat.sailNr.trimmed()).trimmed();
            // A boat already posted from an earlier line is refused, naming that earlier line.
            if (const auto first = firstLineOf.constFind(boat.key); first != firstLineOf.constEnd()) {
                refuse(l.lineNumber, boatTwiceMessage(label, *first));
                break;
            }
            firstLineOf.insert(boat.key, l.lineNumber);
            const ResultKind type = entry.typeOf(boat);
            if (const auto why = checkResultFileLine(l, type)) {
                refuse(l.lineNumber, *why);
                break;
            }
            entry.setCurrentRow(rows.front());
            const bool byPlace = type == ResultKind::Place;
            // Fields are typed in order and typing stops at the first one rejected. The start time
            // is typed only for an individual start, then the rank for a placing or else the
            // finish time.
            bool typed = entry.setField(ResultField::Code, l.code, false) && entry.setField(ResultField::Value, l.value, false)
                         && entry.setField(ResultField::ZfpCount, l.zfpCount, false);
            if (typed && type == ResultKind::IndividualStart)
                typed = entry.setField(ResultField::StartTime, l.startTime, false);
            if (typed)
                typed = entry.setField(byPlace ? ResultField::Rank : ResultField::FinishTime, l.placeOrTime, false);
            // There is no break here; the cleared ok ends the loop before the next line.
            if (!typed || !entry.post()) {
                entry.cancel();
                refuse(l.lineNumber, QStringLiteral("Ergebnis abgelehnt."));
            }
        }
        if (ok) {
            entry.flushWorkingCopy();
            // A race of an earlier group split gets new results: it is scored again in that
            // split and stays fixed in its class, as it was before it was replaced.
            const bool earlierSplit = entry.groupRaceOpen() == options.race;
            entry.finishGroupRace();
            if (earlierSplit)
                keepRaceFixed(dm, options.classNumber, options.race);
        }
        if (ok && group.saveAndClose()) {
            out << lines.size() << " Ergebnisse für Klasse " << options.classNumber << ", Wettfahrt " << options.race << " eingegeben.\n";
            out.flush();
            return ExitCode::Done;
        }
    }
    return ExitCode::Refused;
}

} // namespace kelvane
