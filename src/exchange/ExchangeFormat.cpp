/*
 * Holds the fixed column lists of the exchange file's six sections and the helpers that turn
 * single values and lines into text and back. Each list is one string of name#type items, which
 * parseColumns() turns into FieldDescriptors once, on the first call of descriptors().
 * fieldCount() shortens those lists for old-version files, while tag(), sectionOfName() and
 * tableLetter() link sections to line tags and table letters. The format and parse functions
 * handle logical, real, small-integer and text values, and takeValue() reads back what
 * encodeText() writes. decodeFile() chooses between UTF-8 and Windows-1252 for a whole file.
 */
#include "exchange/ExchangeFormat.h"

#include "common/TextFile.h"

#include <QStringDecoder>
#include <QStringList>

#include <cmath>
#include <limits>

namespace kelvane::ExchangeFormat {

namespace {

// Each list written the way the format describes its columns: name '#' type, where the type is
// "B" (yes/no), "F" (real), "SI" (small integer) or the width of a text.
const char *const RegattaColumns =
    "RegName#40 RegDatum#18 WfLeiter#30 Schiedsrichter#B SchiedsrName#30 Land#B LastLK#3 "
    "YachtNa_SNr#B YNameListe#B IndYstK#B JGLang#B KombiWert#SI CheckIn#B Meldekarte#B SegelAnw#B "
    "Wind#1 Bahn#1 NamenStrukt#1 NamenNeben#B MarginsErweit#B TopMargin#F BottomMargin#F DSV#B "
    "Sprache#8 Grafik#B GrafikName#30 GrafikForm#1 GrupArt#SI GrupZahl#SI GrupPaare#SI "
    "GrupGoldZahl#SI GrupGoldKlNr#SI GrupSilberKlNr#SI GrupWfn#B WerbeGraf#B ResA1#1 "
    "MOF_Parameter#20 HTM_KopfErweit#B HTM_Club#B HTM_ErgKl#B HTM_Veranst#B HTM_WfLtr#B "
    "HTM_Jury#B HTM_PktSyst#B HTM_WertArt#B HTM_Datum#B HTM_Revier#B HTM_Param#B MOF_FinWf#B "
    "BugNr_SNr#B BugNr_Liste#B ReserveS#SI ResA5#5 FontHTMKopf#9 NmGeld#B ReservB#B";

const char *const ClassColumns =
    "KlNr#SI KlName#25 Wert_Art#1 W_Art#25 Erg_Art#1 E_Art#15 Pkt_System#3 RL_Wert#B Q_Fakt#F "
    "Msch_St#1 Jahrgang#B Kl_Art#1 Gr_Wert#B MO-F#B Anz_Strei#SI Anz_Segler#SI ZtVersatz#24 "
    "Gewert_Ok#1 Gewert_Wf#15 PrimWert#B StartZeit#120 Erg_Status#SI DrProtokoll#SI WeDetails#SI "
    "TeamWertung#B ReserveF#F ReserveA5#5 KlHinweis#250 ResB#B";

const char *const EntryColumns =
    "SSNr#22 LNr#SI Nat#3 SNr#10 YachtName#16 StmName#20 StmVName#15 StmJG#2 StmJGL#2 StmClub#8 "
    "StmDSV#5 VschName#20 VschVName#15 VschJG#2 VschJGL#8 VschClub#8 VschDSV#5 Vsch2Name#20 "
    "Vsch2VName#15 Vsch2JG#2 Vsch2JGL#8 Vsch2Club#8 Vsch2DSV#5 Boot#30 Ystck#3 YstckK#2 "
    "YKGrund#16 ILC#F GPH#F PLT#F PLD#F PKl#2 SavePKl#2 SK1#2 SK2#2 SK3#2 SK4#2 SK5#2 QualRg#SI "
    "Gruppe#1 StGeld#F ZArt#1 MeldeKarte#B SegelAnw#B CheckIn#B Count#3 BerechRg#3 GesegRg#3 "
    "GestopZt#8 GesegZt#8 Team#1 StartZt#8 ZielZt#8 BerechZt#8 WfPk#5 WiedGutPk#5 DNF#3 "
    "GesamtRg#SI GesamtPk#7 RLPk#6 Sort#20 StmStrasse#30 StmPLZOrt#30 StmTel#16 StmEmail#35 "
    "BugNr#6 Reserve#5 ReserveB#B AnzZFP#SI Tage#1 Sonstiges#12 StGeld2#F ResA1#1 ResS#SI";

const char *const CrewColumns =
    "SSNr#22 Crew4Name#20 Crew4VName#15 Crew4JG#2 Crew4JGL#8 Crew4Club#8 Crew4DSV#5 "
    "Crew5Name#20 Crew5VName#15 Crew5JG#2 Crew5JGL#8 Crew5Club#8 Crew5DSV#5 "
    "Crew6Name#20 Crew6VName#15 Crew6JG#2 Crew6JGL#8 Crew6Club#8 Crew6DSV#5";

const char *const ResultColumns =
    "SSNr#22 Wfx#SI Wf#SI SNr#10 Nat#3 GesegRang#3 BerechRang#5 GestopZeit#8 GesegZeit#8 Tage#1 "
    "StartZeit#8 IndStartZt#8 BerechZeit#8 WfPkt#11 WiedGutPkt#5 DNF#3 PKlGr#2 AnzZFP#SI "
    "Reserve#8 ResS#SI ResA5#5";

const char *const ProtocolColumns =
    "KlWf#6 KlNr#2 WfNr#2 WfArt#11 StartDatum#10 WfStart#5 EndeDatum#10 ZielErster#5 MGeschw#5 "
    "WfEnde#5 WindStaerke#5 WindSt#5 WindStKmh#5 WindStKn#5 WindRichtung#5 BahnLaenge#6 BahnL#6 "
    "StromG#5 SegGemeldet#5 SegGestartet#5 SegGezeitet#5 PkDnf#7 PkDna#7 PkDns#7 Reserve#5";

// Splits the list on blanks; each item's name is left of '#' and its type right of it. Example:
// "KlName#25" gives a Text field of width 25, and "Q_Fakt#F" gives a Real of width 0. Any type
// other than B, F or SI is read as a text width.
QVector<FieldDescriptor> parseColumns(const char *columns)
{
    QVector<FieldDescriptor> list;
    const QStringList items = QString::fromLatin1(columns).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &item : items) {
        const qsizetype hash = item.indexOf(QLatin1Char('#'));
        const QString type = item.mid(hash + 1);
        FieldDescriptor d{item.left(hash), ValueType::Text, 0};
        if (type == QLatin1String("B"))
            d.type = ValueType::Logical;
        else if (type == QLatin1String("F"))
            d.type = ValueType::Real;
        else if (type == QLatin1String("SI"))
            d.type = ValueType::SmallInt;
        else
            d.width = type.toInt();
        list.push_back(d);
    }
    return list;
}

const QString TeamScoring = QStringLiteral("TeamWertung");

bool isTeamScoring(const QString &field)
{
    return field.compare(TeamScoring, Qt::CaseInsensitive) == 0;
}

} // namespace

const QVector<FieldDescriptor> &descriptors(Section section)
{
    // Function-local statics: each list is parsed once, on first use, and the returned reference
    // stays valid for the rest of the run.
    static const QVector<FieldDescriptor> regatta = parseColumns(RegattaColumns);
    static const QVector<FieldDescriptor> classes = parseColumns(ClassColumns);
    static const QVector<FieldDescriptor> entries = parseColumns(EntryColumns);
    static const QVector<FieldDescriptor> crews = parseColumns(CrewColumns);
    static const QVector<FieldDescriptor> results = parseColumns(ResultColumns);
    static const QVector<FieldDescriptor> protocols = parseColumns(ProtocolColumns);
    switch (section) {
    case Section::Regatta: return regatta;
    case Section::Classes: return classes;
    case Section::Entries: return entries;
    case Section::Crews: return crews;
    case Section::Results: return results;
    case Section::Protocols: return protocols;
    }
    // Reached only for a value outside the enumerators.
    return regatta;
}

int fieldCount(Section section, QStringView version)
{
    const int full = static_cast<int>(descriptors(section).size());
    // Any version string other than the old one, the current one included, gets the full list.
    if (version != OldVersion)
        return full;
    switch (section) {
    // Old files lack the trailing columns, so a version 4.6 regatta line stops three fields short
    // of the full list and an entry line five short.
    case Section::Regatta: return full - 3;
    case Section::Classes: return full - 1;
    case Section::Entries: return full - 5;
    case Section::Results: return full - 2;
    case Section::Crews:
    case Section::Protocols: return full;
    }
    return full;
}

QChar tableLetter(Section section)
{
    switch (section) {
    case Section::Regatta: return QLatin1Char('R');
    case Section::Classes: return QLatin1Char('K');
    case Section::Entries: return QLatin1Char('S');
    case Section::Crews: return QLatin1Char('C');
    case Section::Results: return QLatin1Char('E');
    case Section::Protocols: return QLatin1Char('W');
    }
    return QLatin1Char('R');
}

QString tag(Section section)
{
    switch (section) {
    // Only the regatta tag carries the version; the other tags are fixed.
    case Section::Regatta: return QStringLiteral("#Reg_V") + CurrentVersion.toString() + QLatin1Char(';');
    case Section::Classes: return QStringLiteral("#Kla;");
    case Section::Entries: return QStringLiteral("#Seg;");
    case Section::Crews: return QStringLiteral("#Crw;");
    case Section::Results: return QStringLiteral("#Er;");
    case Section::Protocols: return QStringLiteral("#WfP;");
    }
    return {};
}

std::optional<Section> sectionOfName(QStringView name)
{
    if (name == u"Reg")
        return Section::Regatta;
    if (name == u"Kla")
        return Section::Classes;
    if (name == u"Seg")
        return Section::Entries;
    if (name == u"Crw")
        return Section::Crews;
    // The results tag "#Er;" has only two letters, so its four-character name ends in the ';'.
    if (name == u"Er;")
        return Section::Results;
    if (name == u"WfP")
        return Section::Protocols;
    return std::nullopt;
}

QString formatLogical(bool value, const QString &field)
{
    if (isTeamScoring(field))
        return value ? QStringLiteral("1") : QStringLiteral("0");
    return value ? QStringLiteral("J") : QStringLiteral("N");
}

bool parseLogical(QStringView value, const QString &field)
{
    // Anything but exactly "J" (or "1" in the team-scoring column) reads as false, so "N", a
    // lowercase "j" or a blank value all give false.
    return value == (isTeamScoring(field) ? u"1" : u"J");
}

QString formatReal(double value, const QLocale &locale)
{
    // QString::number always writes '.', in the shortest form that reads back as the same double,
    // and only that point is swapped for the locale's separator. Example: 2.5 with a German locale
    // gives "2,5".
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    const QString separator = locale.decimalPoint();
    if (separator != QLatin1String("."))
        text.replace(QLatin1Char('.'), separator);
    return text;
}

std::optional<double> parseReal(QStringView text)
{
    QString plain = text.trimmed().toString();
    // Either separator becomes '.', so "1,5" and "1.5" both read as 1.5. A value with group
    // separators such as "1.234,5" becomes "1.234.5" and is refused.
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    // A result that is infinite or NaN is refused just like unreadable text.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> parseSmallInt(QStringView text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    // The qint16 range is -32768 to 32767, so "40000" is refused although it is a valid int.
    if (!ok || value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return value;
}

QString encodeGraphicsName(const QString &stored)
{
    const qsizetype semicolon = stored.indexOf(QLatin1Char(';'));
    // Without a ';' the written value is ",:" whatever the stored text was, so ",logo" goes as
    // ",:" and comes back through decodeGraphicsName() as ",;".
    if (semicolon < 0)
        return QStringLiteral(",:");
    QString written = stored;
    // Only the first ';' is replaced: ",logo;banner" goes as ",logo:banner".
    written[semicolon] = QLatin1Char(':');
    return written;
}

QString decodeGraphicsName(const QString &written)
{
    QString stored = written;
    const qsizetype colon = stored.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        stored[colon] = QLatin1Char(';');
    return stored;
}

bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    // C0 is below 0x20, DEL is 0x7F, and C1 runs from 0x80 to 0x9F.
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

QString encodeText(const QString &stored, bool multiLine)
{
    QString text;
    text.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar c = stored[i];
        if (!isControl(c)) {
            text += c;
            continue;
        }
        const bool lineEnd = c == u'\r' || c == u'\n';
        // CR LF is one line break, as is a lone CR or LF.
        if (c == u'\r' && i + 1 < stored.size() && stored[i + 1] == u'\n')
            ++i;
        // Example: a, CR LF, b becomes "a b" in a single-line value and stays a, CR LF, b in a
        // class note. A tab becomes a blank in both.
        text += multiLine && lineEnd ? QStringLiteral("\r\n") : QStringLiteral(" ");
    }
    // Class notes are never quoted, since their columns are counted from the record's end. Other
    // values are quoted only when they hold ';' or begin with '"', so most values go through
    // unchanged.
    if (multiLine || (!text.contains(u';') && !text.startsWith(u'"')))
        return text;
    // Example: x;y is written as "x;y" in quotes, and a value "a" that includes its quotes becomes
    // """a""".
    return u'"' + text.replace(QLatin1String("\""), QLatin1String("\"\"")) + u'"';
}

bool takeValue(QStringView line, qsizetype &pos, QString &value)
{
    if (pos < line.size() && line[pos] == u'"') {
        // Quoted only as encodeText() quotes: the value ends with '"' ';' and holds a ';' or
        // begins with '"'. An older file's value that merely stands in quotes stays as it is.
        QString inner;
        // A doubled quote inside stands for one '"', and a single quote ends the inner text.
        qsizetype i = pos + 1;
        while (i < line.size()) {
            if (line[i] == u'"') {
                if (i + 1 < line.size() && line[i + 1] == u'"') {
                    inner += u'"';
                    i += 2;
                    continue;
                }
                break;
            }
            inner += line[i++];
        }
        // The quoted reading is taken only for what encodeText() would quote, and only if ';'
        // follows the closing quote. Example: at pos 0 of "x;y";z; the value is x;y and pos
        // becomes 6. Otherwise the plain scan below starts again at pos, so "abc"; keeps its
        // quotes.
        if (i + 1 < line.size() && line[i + 1] == u';' && (inner.contains(u';') || inner.startsWith(u'"'))) {
            value = inner;
            pos = i + 2;
            return true;
        }
    }
    const qsizetype semicolon = line.indexOf(u';', pos);
    // No ';' is left, so value and pos stay untouched.
    if (semicolon < 0)
        return false;
    value = line.mid(pos, semicolon - pos).toString();
    pos = semicolon + 1;
    return true;
}

QString versionedFileName(const QString &chosen)
{
    // Only the file's own name changes, never the folder above it.
    const qsizetype nameStart = std::max(chosen.lastIndexOf(QLatin1Char('/')), chosen.lastIndexOf(QLatin1Char('\\'))) + 1;
    // Example: "Herbst.csv" has 10 characters, so the version goes in at 6, before ".csv".
    qsizetype at = chosen.size() - 4;
    if (at <= nameStart) {
        // A name of four characters or fewer: before its extension, or at its end.
        const qsizetype dot = chosen.lastIndexOf(QLatin1Char('.'));
        // Example: a file named ".csv" inside a folder gets the version before its dot, giving
        // "_V4.7.csv". A dot found only in the folder part is ignored, and the version goes at the
        // end.
        at = dot >= nameStart ? dot : chosen.size();
    }
    return chosen.left(at) + QStringLiteral("_V") + CurrentVersion.toString() + chosen.mid(at);
}

QString decodeFile(const QByteArray &bytes)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    // A UTF-8 byte-order mark settles the encoding, and the mark itself is dropped from the text.
    if (bytes.startsWith(bom))
        return QString::fromUtf8(bytes.constData() + bom.size(), bytes.size() - bom.size());
    bool ascii = true;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    // Pure ASCII reads the same either way and goes straight to the Windows-1252 decoder.
    if (!ascii) {
        // A Windows-1252 text with any letter beyond ASCII is almost never valid UTF-8, so a
        // clean UTF-8 decode tells the two apart.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    return TextFile::fromCp1252(bytes);
}

QString rulesLine(RulesEdition edition)
{
    // The legacy edition is written as the word "bisher"; every other edition is written as
    // rulesEditionStored() gives it.
    const QString word = edition == RulesEdition::Legacy ? QStringLiteral("bisher") : rulesEditionStored(edition);
    return RulesTag.toString() + word + QLatin1Char(';');
}

std::optional<RulesEdition> rulesOfLine(QStringView line)
{
    if (!line.startsWith(RulesTag))
        return std::nullopt;
    QStringView rest = line.mid(RulesTag.size());
    const qsizetype semicolon = rest.indexOf(QLatin1Char(';'));
    // The word is the text after the tag up to the next ';', or to the line's end if there is
    // none, with blanks trimmed. Whether it names an edition is left to rulesEditionFromWord().
    return rulesEditionFromWord(rest.left(semicolon < 0 ? rest.size() : semicolon).trimmed().toString());
}

} // namespace kelvane::ExchangeFormat
