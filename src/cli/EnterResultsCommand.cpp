#include "cli/EnterResultsCommand.h"

#include "cli/CommandGroup.h"

#include "cli/BatchUserInterface.h"
#include "common/Numbers.h"
#include "data/FileGroup.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "entry/ResultEntry.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace kelvane {

EnterResultsOptions parseEnterResultsOptions(const QStringList &args)
{
    EnterResultsOptions o;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--class") && hasValue) {
            o.classNumber = parseClassNumber(args[++i]).value_or(0);
            if (o.classNumber == 0)
                o.error = QStringLiteral("--class erwartet eine Klassen-Nr. von 1 bis 15");
        } else if (a == QLatin1String("--race") && hasValue) {
            o.race = parseRaceNumber(args[++i]).value_or(0);
            if (o.race == 0)
                o.error = QStringLiteral("--race erwartet eine Wettfahrt-Nr. von 1 bis 15");
        } else if (a.startsWith(QLatin1String("--"))) {
            o.error = QStringLiteral("enter-results: unbekanntes Argument '%1'").arg(a);
        } else if (o.groupPath.isEmpty()) {
            o.groupPath = a;
        } else if (o.file.isEmpty()) {
            o.file = a;
        } else {
            o.error = QStringLiteral("enter-results: unbekanntes Argument '%1'").arg(a);
        }
        if (!o.error.isEmpty())
            return o;
    }
    if (!o.groupPath.endsWith(QLatin1String(".r47"), Qt::CaseInsensitive) || o.classNumber == 0 || o.race == 0 || o.file.isEmpty())
        o.error = QStringLiteral("enter-results erwartet GRUPPE.r47, --class N, --race W und eine Ergebnisdatei");
    return o;
}

int runEnterResultsCommand(const EnterResultsOptions &options, bool yes, QTextStream &out, QTextStream &err)
{
    QFile file(options.file);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "Fehler: Die Ergebnisdatei \"" << options.file << "\" kann nicht gelesen werden.\n";
        err.flush();
        return 1;
    }
    const QList<ResultFileLine> lines = parseResultFile(file.readAll());

    BatchUserInterface ui(yes, &err);
    TDataModule2 dm;
    FileGroup group(dm, ui);
    if (!openGroupForCommand(group, options.groupPath, err))
        return 1;
    int exitCode = 1;
    {
        RecordRules rules{dm, group, ui};
        rules.reloadClassCache();
        ResultEntry entry(dm, group, rules, ui);
        dm.ruleFlags.resultsEntryActive = true;
        bool ok = entry.selectClassText(QString::number(options.classNumber)) == ResultEntry::ClassChoice::Single
                  && entry.selectRace(QString::number(options.race)) && entry.clearAll(false);
        const auto refuse = [&](int lineNumber, const QString &why) {
            err << "Fehler: Zeile " << lineNumber << ": " << why << '\n';
            ok = false;
        };
        QHash<QString, int> firstLineOf; // entry key -> line that named the boat first
        for (const ResultFileLine &l : lines) {
            if (!ok)
                break;
            QList<int> rows;
            for (int row : entry.findSailNumber(l.sailNumber))
                if (l.nationality.isEmpty() || entry.line(row).nat.trimmed().compare(l.nationality, Qt::CaseInsensitive) == 0)
                    rows << row;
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
            if (const auto first = firstLineOf.constFind(boat.key); first != firstLineOf.constEnd()) {
                refuse(l.lineNumber, boatTwiceMessage(label, *first));
                break;
            }
            firstLineOf.insert(boat.key, l.lineNumber);
            const ResultType type = entry.typeOf(boat);
            if (const auto why = checkResultFileLine(l, type)) {
                refuse(l.lineNumber, QString(*why).replace(u'\r', u'\n'));
                break;
            }
            entry.setCurrentRow(rows.front());
            const bool byPlace = type == ResultType::Rank;
            bool typed = entry.setField(ResultField::Code, l.code, false) && entry.setField(ResultField::Value, l.value, false)
                         && entry.setField(ResultField::ZfpCount, l.zfpCount, false);
            if (typed && type == ResultType::IndividualStart)
                typed = entry.setField(ResultField::StartTime, l.startTime, false);
            if (typed)
                typed = entry.setField(byPlace ? ResultField::Rank : ResultField::FinishTime, l.placeOrTime, false);
            if (!typed || !entry.post()) {
                entry.cancel();
                refuse(l.lineNumber, QStringLiteral("Ergebnis abgelehnt."));
            }
        }
        if (ok)
            entry.flushWorkingCopy();
        if (ok && group.SaveAndCloseFileGroup()) {
            exitCode = 0;
            out << lines.size() << " Ergebnisse für Klasse " << options.classNumber << ", Wettfahrt " << options.race << " eingegeben.\n";
            out.flush();
        }
    }
    if (exitCode != 0)
        group.MarkSaved(); // a refused file keeps nothing
    group.CloseFileGroup();
    err.flush();
    return exitCode;
}

} // namespace kelvane
