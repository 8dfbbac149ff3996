/*
 * Turns the bytes of a results file into numbered lines of trimmed fields, then checks a single
 * parsed line for what the results tab cannot see in it alone. The text is read as UTF-8 when a
 * UTF-8 byte-order mark leads or when the bytes decode without error, and as Windows-1252
 * otherwise. A caller parses the whole file first and checks each line with its class's type.
 * boatTwiceMessage only words the refusal for a repeated boat.
 */
#include "entry/ResultFile.h"

#include "common/TextFile.h"

#include <QStringDecoder>

#include <algorithm>

namespace kelvane {

namespace {

constexpr int LineFields = 6;

QString decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // A stateless decoder makes hasError describe this buffer alone, so a single byte sequence
    // that is not valid UTF-8 sends the whole text to the Windows-1252 path.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? TextFile::fromCp1252(bytes) : text;
}

} // namespace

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
        // The number counts every text line, skipped blank and "#" lines included, and starts at
        // 1, so it matches the line a user sees in an editor.
        r.lineNumber = i + 1;
        const QString boat = f.value(0).trimmed();
        // "GER 27588": three letters and a blank before the number name the nationality; a sail
        // number with a blank of its own ("G 7") stays whole.
        const qsizetype blank = boat.indexOf(u' ');
        // With no blank, indexOf gives -1 and left(-1) returns the whole text, which the blank ==
        // 3 test then rejects.
        const QString prefix = boat.left(blank);
        if (blank == 3 && std::all_of(prefix.begin(), prefix.end(), [](QChar c) { return c.isLetter(); })) {
            r.nationality = boat.left(blank).trimmed();
            r.sailNumber = boat.mid(blank + 1).trimmed();
        } else {
            r.sailNumber = boat;
        }
        // value() gives an empty string for an absent field, so "GER 1;3" leaves code, value, ZFP
        // count and start time empty.
        r.placeOrTime = f.value(1).trimmed();
        r.code = f.value(2).trimmed();
        r.value = f.value(3).trimmed();
        r.zfpCount = f.value(4).trimmed();
        r.startTime = f.value(5).trimmed();
        // "G 7;2;;;;" splits into 6 fields and drops to 2 here; "a;b;c;d;e;f;g" keeps 7 and is
        // refused by the check.
        r.usedFields = static_cast<int>(f.size());
        while (r.usedFields > 0 && f[r.usedFields - 1].trimmed().isEmpty())
            --r.usedFields;
        lines << r;
    }
    return lines;
}

std::optional<QString> checkResultFileLine(const ResultFileLine &line, ResultKind classType)
{
    // The field count comes first, so an overlong line is refused on that alone before its
    // contents are read.
    if (line.usedFields > LineFields)
        return QStringLiteral("Die Zeile hat %1 Felder; eine Ergebniszeile hat höchstens %2:\r"
                              "Segel-Nr.;Rang oder Zielzeit;Code;Wert;Anzahl ZFP;Startzeit")
            .arg(line.usedFields)
            .arg(LineFields);
    if (const auto msg = ResultChecks::checkZfpCount(line.zfpCount))
        return msg;
    // Upper-casing accepts "zfp". An unknown code skips the pairing rules below and is left to the
    // tab's own message.
    const QString code = line.code.toUpper();
    if (code.isEmpty() || ResultChecks::isCode(code)) {
        if (!line.zfpCount.isEmpty() && code != QLatin1String("ZFP"))
            return QStringLiteral("Eine Anzahl ZFP-Strafen gehört nur zum Code ZFP.");
        if (!line.value.isEmpty() && !ResultChecks::isValueCode(code))
            return QStringLiteral("Ein Wert (Wiedergutmachung oder Strafplätze) gehört nur zu den Codes RDG, SCP und DPI.");
    }
    if (!line.startTime.isEmpty() && classType != ResultKind::IndividualStart)
        return QStringLiteral("Eine Startzeit je Boot gehört nur zu einer Klasse mit Einzelstart.");
    return std::nullopt;
}

QString boatTwiceMessage(const QString &boat, int firstLine)
{
    return QStringLiteral("Das Boot \"%1\" steht schon in Zeile %2.").arg(boat).arg(firstLine);
}

} // namespace kelvane
