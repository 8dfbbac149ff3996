#include "cli/EnterResultsCommand.h"

#include "common/Numbers.h"
#include "common/TextFile.h"
#include "data/FileGroup.h"
#include "data/TDataModule2.h"
#include "entry/ResultEntry.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace kelvane {

namespace {

QString decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? TextFile::fromCp1252(bytes) : text;
}

} // namespace

QList<CommandOption> EnterResultsCommand::options() const
{
    return {{QStringLiteral("--class"), QStringLiteral("N")}, {QStringLiteral("--race"), QStringLiteral("W")}};
}

ExitCode EnterResultsCommand::parse(CommandCall &call, const QStringList &words)
{
    EnterResultsOptions &o = m_options;
    const ExitCode read = readArguments(call, words, [&](const CommandArgument &a) {
        if (a.option == QLatin1String("--class")) {
            o.classNumber = parseClassNumber(a.value).value_or(0);
            if (o.classNumber == 0)
                return call.wrongCall(QStringLiteral("--class erwartet eine Klassen-Nr. von 1 bis 15"));
        } else if (a.option == QLatin1String("--race")) {
            o.race = parseRaceNumber(a.value).value_or(0);
            if (o.race == 0)
                return call.wrongCall(QStringLiteral("--race erwartet eine Wettfahrt-Nr. von 1 bis 15"));
        } else if (m_groupPath.isEmpty()) {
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

QList<ResultFileLine> parseResultFile(const QByteArray &bytes)
{
    QList<ResultFileLine> lines;
    const QStringList text = TextFile::splitLines(decode(bytes));
    for (int i = 0; i < text.size(); ++i) {
        const QString line = text[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList f = line.split(u';');
        ResultFileLine r;
        r.lineNumber = i + 1;
        const QString boat = f.value(0).trimmed();
        // "GER 27588": three letters and a blank before the number name the nationality; a sail
        // number with a blank of its own ("G 7") stays whole.
        const qsizetype blank = boat.indexOf(u' ');
        const QString prefix = boat.left(blank);
        if (blank == 3 && std::all_of(prefix.begin(), prefix.end(), [](QChar c) { return c.isLetter(); })) {
            r.nationality = boat.left(blank).trimmed();
            r.sailNumber = boat.mid(blank + 1).trimmed();
        } else {
            r.sailNumber = boat;
        }
        r.placeOrTime = f.value(1).trimmed();
        r.code = f.value(2).trimmed();
        r.value = f.value(3).trimmed();
        r.zfpCount = f.value(4).trimmed();
        r.startTime = f.value(5).trimmed();
        lines << r;
    }
    return lines;
}

ExitCode EnterResultsCommand::prepare(CommandCall &call)
{
    const EnterResultsOptions &options = m_options;
    QTextStream &err = call.err();
    QFile file(options.file);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "Fehler: Die Ergebnisdatei \"" << options.file << "\" kann nicht gelesen werden.\n";
        err.flush();
        return ExitCode::Refused;
    }
    m_lines = parseResultFile(file.readAll());
    return ExitCode::Done;
}

ExitCode EnterResultsCommand::work(CommandCall &call, OpenRegatta &regatta)
{
    const EnterResultsOptions &options = m_options;
    const QList<ResultFileLine> &lines = m_lines;
    auto &[ui, dm, group, rules] = regatta;
    QTextStream &out = call.out(), &err = call.err();
    { // the entry lives while the race is entered and saved
        ResultEntry entry(dm, group, *rules, ui);
        dm.ruleFlags.resultsEntryActive = true;
        bool ok = entry.selectClassText(QString::number(options.classNumber)) == ResultEntry::ClassChoice::Single
                  && entry.selectRace(QString::number(options.race)) && entry.clearAll(false);
        const auto refuse = [&](int lineNumber, const QString &why) {
            err << "Fehler: Zeile " << lineNumber << ": " << why << '\n';
            ok = false;
        };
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
            entry.setCurrentRow(rows.front());
            const bool byPlace = entry.typeOf(entry.line(rows.front())) == ResultType::Rank;
            entry.setField(ResultField::Code, l.code, false);
            entry.setField(ResultField::Value, l.value, false);
            entry.setField(ResultField::ZfpCount, l.zfpCount, false);
            if (!byPlace)
                entry.setField(ResultField::StartTime, l.startTime, false);
            entry.setField(byPlace ? ResultField::Rank : ResultField::FinishTime, l.placeOrTime, false);
            if (!entry.post()) {
                entry.cancel();
                refuse(l.lineNumber, QStringLiteral("Ergebnis abgelehnt."));
            }
        }
        if (ok)
            entry.flushWorkingCopy();
        if (ok && group.SaveAndCloseFileGroup()) {
            out << lines.size() << " Ergebnisse für Klasse " << options.classNumber << ", Wettfahrt " << options.race << " eingegeben.\n";
            out.flush();
            return ExitCode::Done;
        }
    }
    return ExitCode::Refused;
}

} // namespace kelvane
