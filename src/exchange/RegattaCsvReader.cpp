#include "exchange/RegattaCsvReader.h"

#include "common/Numbers.h"
#include "common/TextFile.h"
#include "data/TableDefs.h"
#include "exchange/ForeignText.h"

#include <QHash>

#include <limits>

namespace kelvane {

using namespace ExchangeFormat;

namespace {

/// A value as a message shows it: a long one is cut to its beginning.
QString quoted(const QString &value)
{
    constexpr qsizetype Shown = 40;
    const QString shown = value.size() > Shown ? value.left(Shown) + QStringLiteral("…") : value;
    return QStringLiteral("„") + shown + QStringLiteral("“");
}

/// What a numeric column may hold beyond being a number of its type.
enum class Kind {
    Range,         ///< a number from min to max
    ClassNumber,   ///< 1 to 15, as a number or as the text of one
    RaceNumber,    ///< likewise
    OptionalClass, ///< blank, or a class number as text
    ProtocolKey,   ///< class and race in its first four digits
    Key,           ///< must not be blank
};

struct Rule {
    Section section;
    const char *field;
    Kind kind;
    double min = 0;
    double max = 0;
};

const Rule Rules[] = {
    {Section::Regatta, "KombiWert", Kind::Range, 0, 5},
    {Section::Regatta, "TopMargin", Kind::Range, 0, 60},
    {Section::Regatta, "BottomMargin", Kind::Range, 0, 60},
    {Section::Regatta, "GrupArt", Kind::Range, 0, 5},
    {Section::Regatta, "GrupGoldKlNr", Kind::Range, 0, MaxClasses},
    {Section::Regatta, "GrupSilberKlNr", Kind::Range, 0, MaxClasses},
    {Section::Classes, "KlNr", Kind::ClassNumber},
    {Section::Classes, "Anz_Strei", Kind::Range, 0, 6},
    {Section::Classes, "Erg_Status", Kind::Range, 0, 2},
    {Section::Classes, "DrProtokoll", Kind::Range, 0, 7},
    {Section::Classes, "WeDetails", Kind::Range, 0, 15},
    {Section::Entries, "SSNr", Kind::Key},
    {Section::Entries, "PKl", Kind::OptionalClass},
    {Section::Entries, "SavePKl", Kind::OptionalClass},
    {Section::Entries, "SK1", Kind::OptionalClass},
    {Section::Entries, "SK2", Kind::OptionalClass},
    {Section::Entries, "SK3", Kind::OptionalClass},
    {Section::Entries, "SK4", Kind::OptionalClass},
    {Section::Entries, "SK5", Kind::OptionalClass},
    {Section::Entries, "QualRg", Kind::Range, 0, 999},
    {Section::Entries, "AnzZFP", Kind::Range, 0, 9},
    {Section::Crews, "SSNr", Kind::Key},
    {Section::Results, "SSNr", Kind::Key},
    {Section::Results, "Wfx", Kind::RaceNumber},
    {Section::Results, "Wf", Kind::RaceNumber},
    {Section::Results, "PKlGr", Kind::OptionalClass},
    {Section::Results, "AnzZFP", Kind::Range, 0, 9},
    {Section::Protocols, "KlWf", Kind::ProtocolKey},
    {Section::Protocols, "KlNr", Kind::ClassNumber},
    {Section::Protocols, "WfNr", Kind::RaceNumber},
};

const Rule *ruleOf(Section section, const QString &field)
{
    for (const Rule &r : Rules)
        if (r.section == section && field == QLatin1String(r.field))
            return &r;
    return nullptr;
}

/// Width of each text field of a section's table, by upper-case name: what the table keeps.
int tableWidth(Section section, const QString &field)
{
    static QHash<QString, int> widths[std::size(AllSections)];
    QHash<QString, int> &w = widths[static_cast<int>(section)];
    if (w.isEmpty())
        for (const FieldDef &f : TableDefs::fields(tableLetter(section)))
            if (f.width > 0)
                w.insert(f.name.toUpper(), f.width);
    return w.value(field.toUpper(), 0);
}

/// The number a value holds when it is one (a text column holding a number takes it as text).
std::optional<double> numberOf(const FieldDescriptor &d, const QString &value)
{
    if (d.type == ValueType::Real)
        return parseReal(value);
    if (d.type == ValueType::SmallInt)
        return parseSmallInt(value);
    return std::nullopt;
}

/// What is wrong with a value under its rule; empty when nothing is.
QString ruleBroken(const Rule &rule, const FieldDescriptor &d, const QString &value)
{
    const QString text = value.trimmed();
    auto inRange = [&](int min, int max) {
        std::optional<int> n;
        if (d.type == ValueType::SmallInt)
            n = parseSmallInt(text);
        else
            n = parseClassNumber(text); // "1" … "15" as the program writes them
        return n && *n >= min && *n <= max;
    };
    switch (rule.kind) {
    case Kind::Range: {
        const std::optional<double> n = numberOf(d, value);
        if (n && (*n < rule.min || *n > rule.max))
            return quoted(value) + QStringLiteral(" liegt nicht im Bereich von %1 bis %2.").arg(rule.min).arg(rule.max);
        return {};
    }
    case Kind::ClassNumber:
        if (!inRange(1, MaxClasses))
            return quoted(value) + QStringLiteral(" ist keine Klassen-Nr. von 1 bis 15.");
        return {};
    case Kind::RaceNumber:
        if (!inRange(1, MaxRaces))
            return quoted(value) + QStringLiteral(" ist keine Wettfahrt-Nr. von 1 bis 15.");
        return {};
    case Kind::OptionalClass:
        if (!text.isEmpty() && !parseClassNumber(text))
            return quoted(value) + QStringLiteral(" ist keine Klassen-Nr. von 1 bis 15.");
        return {};
    case Kind::ProtocolKey: {
        bool classOk = false, raceOk = false;
        const int klasse = value.left(2).toInt(&classOk);
        const int race = value.mid(2, 2).toInt(&raceOk);
        if (value.size() < 4 || !classOk || !raceOk || klasse < 1 || klasse > MaxClasses || race < 1 || race > MaxRaces)
            return quoted(value) + QStringLiteral(" nennt keine Klasse und Wettfahrt von 1 bis 15.");
        return {};
    }
    case Kind::Key:
        if (text.isEmpty())
            return QStringLiteral("Der Schlüssel fehlt.");
        return {};
    }
    return {};
}

/// Values one after the other, each ended by ';' (see takeValue()). `end` receives the position after the last
/// ';' taken.
QStringList splitValues(QStringView text, int count, qsizetype *end = nullptr)
{
    QStringList values;
    qsizetype pos = 0;
    QString value;
    while (values.size() < count && takeValue(text, pos, value))
        values << value;
    if (end)
        *end = pos;
    return values;
}

qsizetype noteColumn()
{
    const auto &list = descriptors(Section::Classes);
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].name == QLatin1String("KlHinweis"))
            return i;
    return list.size();
}

/// A class record: the note may hold ';' and line breaks of its own, so the columns after it
/// are counted from the end of the record and the note is whatever lies between.
QStringList splitClassValues(const QString &record, int count)
{
    const qsizetype note = noteColumn();
    qsizetype pos = 0;
    QStringList values;
    QString value;
    while (values.size() < note && values.size() < count) {
        if (!takeValue(record, pos, value))
            return values;
        values << value;
    }
    if (values.size() >= count)
        return values;
    const QStringView rest = QStringView(record).mid(pos);
    const qsizetype after = count - note - 1;
    QVector<qsizetype> semicolons;
    for (qsizetype i = 0; i < rest.size(); ++i)
        if (rest[i] == QLatin1Char(';'))
            semicolons << i;
    if (semicolons.size() < after + 1) {
        // A record cut short: as many values as there are.
        values += splitValues(rest, static_cast<int>(count - values.size()));
        return values;
    }
    qsizetype end = semicolons[semicolons.size() - 1 - after];
    values << rest.left(end).toString();
    for (qsizetype k = semicolons.size() - after; k < semicolons.size(); ++k) {
        values << rest.mid(end + 1, semicolons[k] - end - 1).toString();
        end = semicolons[k];
    }
    return values;
}

bool hasControlCharacters(const QString &line)
{
    for (QChar c : line)
        if (isControl(c) && c != QLatin1Char('\t'))
            return true;
    return false;
}

/// The key a record takes in its table, for the records that must not repeat one.
std::optional<std::pair<QString, QString>> keyOf(const ExchangeRecord &r)
{
    const auto &list = descriptors(r.section);
    auto value = [&](const char *name) {
        for (qsizetype i = 0; i < list.size(); ++i)
            if (list[i].name == QLatin1String(name))
                return r.values.value(i);
        return QString();
    };
    switch (r.section) {
    case Section::Classes:
        return std::pair{QStringLiteral("KlNr"), QString::number(parseSmallInt(value("KlNr")).value_or(0))};
    case Section::Entries: return std::pair{QStringLiteral("SSNr"), value("SSNr")};
    case Section::Results:
        return std::pair{QStringLiteral("Wfx"), value("SSNr") + QLatin1Char('\n') + QString::number(parseSmallInt(value("Wfx")).value_or(0))};
    case Section::Protocols: return std::pair{QStringLiteral("KlWf"), value("KlWf")};
    case Section::Regatta:
    case Section::Crews: break;
    }
    return std::nullopt;
}

/// A line that starts a record of one of the six sections.
bool isRecordLine(const QString &line)
{
    const qsizetype semicolon = line.indexOf(QLatin1Char(';'));
    return line.startsWith(QLatin1Char('#')) && semicolon >= 3 && sectionOfName(QStringView(line).mid(1, 3)).has_value();
}

class Reader {
public:
    explicit Reader(ExchangeFileContents &out) : m_out(out) {}

    void read(const QString &text)
    {
        if (text.trimmed().isEmpty()) {
            refuse({0, {}, QStringLiteral("Die Datei ist leer.")});
            return;
        }
        const QStringList lines = TextFile::splitLines(text);
        for (int i = 0; i < lines.size() && !m_out.refusal; ++i)
            readLine(i + 1, lines[i]);
        if (!m_out.refusal)
            finishClass();
        if (!m_out.refusal && !m_regattaSeen)
            refuse({0, {}, QStringLiteral("Die Datei enthält keine Zeile mit den Regattadaten („#Reg_V4.7;…“); "
                                          "sie ist keine CSV-Datei mit Regattadaten.")});
    }

private:
    void refuse(ExchangePlace place, int step = 0)
    {
        if (m_out.refusal)
            return;
        m_out.refusal = std::move(place);
        m_out.refusalStep = step;
    }

    void readLine(int lineNo, const QString &line)
    {
        if (hasControlCharacters(line)) {
            refuse({lineNo, {}, QStringLiteral("Die Zeile enthält Steuerzeichen; die Datei ist keine Textdatei.")});
            return;
        }
        if (!line.startsWith(QLatin1Char('#')) || (m_pendingClass && !isRecordLine(line))) {
            // Continuation of a class note (a line of the note may begin with '#' as long as
            // it is no record of a section); any other line without a tag means nothing.
            if (m_pendingClass)
                m_pendingClass->values[0] += QLatin1String("\r\n") + line;
            return;
        }
        finishClass();
        if (const auto rules = rulesOfLine(line)) {
            m_out.rules = *rules;
            return;
        }
        if (line.size() < 2 || !QStringLiteral("CEKRSW").contains(line[1]))
            return;
        const qsizetype semicolon = line.indexOf(QLatin1Char(';'));
        if (semicolon < 3)
            return;
        if (line[1] == QLatin1Char('R')) {
            m_out.version = line.mid(semicolon - 3, 3);
            m_regattaSeen = true;
        }
        const std::optional<Section> section = sectionOfName(QStringView(line).mid(1, 3));
        if (!section)
            return;
        if (!m_regattaSeen) {
            refuse({lineNo, {}, QStringLiteral("Vor dieser Zeile fehlt die Zeile mit den Regattadaten („#Reg_V4.7;…“); "
                                               "die Datei ist keine vollständige CSV-Datei mit Regattadaten.")});
            return;
        }
        const QString rest = line.mid(semicolon + 1);
        const int count = fieldCount(*section, m_out.version);
        if (*section == Section::Classes) {
            // The note may go on over the following lines; the record is split once it is whole.
            m_pendingClass = ExchangeRecord{*section, lineNo, {rest}};
            return;
        }
        qsizetype end = 0;
        ExchangeRecord record{*section, lineNo, splitValues(rest, count, &end)};
        if (record.values.size() == count && !QStringView(rest).mid(end).trimmed().isEmpty()) {
            refuse({lineNo, descriptors(*section).value(count - 1).name,
                    QStringLiteral("Nach dem letzten Feld folgen weitere Werte; sind Zeilenumbrüche verloren gegangen?")});
            return;
        }
        check(std::move(record), count);
    }

    void finishClass()
    {
        if (!m_pendingClass)
            return;
        ExchangeRecord record = std::move(*m_pendingClass);
        m_pendingClass.reset();
        const int count = fieldCount(Section::Classes, m_out.version);
        const QString &text = record.values[0];
        // The record ends with the ';' of its last column, on its own line or on the last line
        // of its note: a line of text after it is no part of any record.
        if (text.count(QLatin1Char(';')) >= count && !QStringView(text).mid(text.lastIndexOf(QLatin1Char(';')) + 1).trimmed().isEmpty()) {
            refuse({record.line, descriptors(Section::Classes).value(count - 1).name,
                    QStringLiteral("Nach dem letzten Feld folgen weitere Werte; sind Zeilenumbrüche verloren gegangen?")});
            return;
        }
        record.values = splitClassValues(text, count);
        check(std::move(record), count);
    }

    void check(ExchangeRecord record, int count)
    {
        const auto &list = descriptors(record.section);
        if (record.values.size() < count) {
            refuse({record.line, list.value(record.values.size()).name,
                    QStringLiteral("Der Datensatz endet vor diesem Feld; die Zeile ist unvollständig.")});
            return;
        }
        for (qsizetype i = 0; i < record.values.size() && i < list.size(); ++i) {
            const FieldDescriptor &d = list[i];
            const QString &value = record.values[i];
            if (d.type == ValueType::Real && !parseReal(value)) {
                refuse({record.line, d.name, quoted(value) + QStringLiteral(" ist keine Zahl.")}, importStep(record.section));
                return;
            }
            if (d.type == ValueType::SmallInt && !parseSmallInt(value)) {
                refuse({record.line, d.name, quoted(value) + QStringLiteral(" ist keine ganze Zahl von -32768 bis 32767.")},
                       importStep(record.section));
                return;
            }
            if (const Rule *rule = ruleOf(record.section, d.name)) {
                const QString broken = ruleBroken(*rule, d, value);
                if (!broken.isEmpty()) {
                    refuse({record.line, d.name, broken});
                    return;
                }
            }
            if (d.type == ValueType::Text) {
                // A tab of an older file is the one control character a line may hold; the
                // tables keep none.
                if (value.contains(QLatin1Char('\t')))
                    record.values[i].replace(QLatin1Char('\t'), QLatin1Char(' '));
                const int width = tableWidth(record.section, d.name);
                if (width > 0 && value.size() > width && m_out.cutTexts++ == 0)
                    m_out.firstCut = {record.line, d.name,
                                      QStringLiteral("Der Text hat %1 Zeichen, das Feld fasst %2.").arg(value.size()).arg(width)};
            }
        }
        if (const auto key = keyOf(record)) {
            auto &seen = m_keys[static_cast<int>(record.section)];
            const auto it = seen.constFind(key->second);
            if (it != seen.cend()) {
                refuse({record.line, key->first, QStringLiteral("Derselbe Schlüssel steht schon in Zeile %1.").arg(*it)});
                return;
            }
            seen.insert(key->second, record.line);
        }
        m_out.records.push_back(std::move(record));
    }

    ExchangeFileContents &m_out;
    bool m_regattaSeen = false;
    std::optional<ExchangeRecord> m_pendingClass; ///< waiting for note continuation lines
    QHash<QString, int> m_keys[std::size(AllSections)];
};

} // namespace

QString ExchangePlace::describe() const
{
    if (line <= 0)
        return text;
    if (field.isEmpty())
        return QStringLiteral("Zeile %1: ").arg(line) + text;
    return QStringLiteral("Zeile %1, Feld %2: ").arg(line).arg(quoted(field)) + text;
}

int importStep(Section section)
{
    return 852 + static_cast<int>(section);
}

ExchangeFileContents readExchangeFile(const QByteArray &bytes)
{
    ExchangeFileContents out;
    // Text in two encodings at once is refused as a whole; a control character is refused
    // with its line below.
    const ForeignText text = decodeForeignText(bytes, false);
    if (!text.refusal.isEmpty()) {
        out.refusal = ExchangePlace{0, {}, text.refusal};
        return out;
    }
    Reader(out).read(text.text);
    if (out.refusal)
        out.records.clear();
    return out;
}

} // namespace kelvane
