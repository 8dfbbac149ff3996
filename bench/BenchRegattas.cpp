/*
 * Builds made-up regattas as text for the benchmarks: exchange files in three ways, plus a
 * registration file and its column map. line() turns a field map into one record of a section, in
 * the section's descriptor order. ExchangeText keeps one list of such records per section and
 * joins them in a fixed order. groupRegatta() uses ExchangeText, championship() calls line()
 * directly because it also needs a crew section, and largeRegatta() writes whole records as
 * literals. registrationMap() and registrationFile() walk registrationItems() in the same order,
 * so column n of every file line is item n of the map. The generators use fixed seeds, so a given
 * standard library produces the same text on every call.
 */
#include "BenchRegattas.h"

#include "exchange/ExchangeFormat.h"
#include "exchange/RegistrationFieldMap.h"

#include <QMap>
#include <QStringList>

#include <algorithm>
#include <numeric>
#include <random>

namespace kelvane::bench {

using namespace kelvane::ExchangeFormat;

namespace {

// Writes the section tag, then one value per descriptor, each followed by ';'. A value that is
// missing or empty becomes "N" for a logical field and "0" for any other non-text field; text
// fields stay empty.
QString line(Section section, const QMap<QString, QString> &values)
{
    QString text = tag(section);
    for (const FieldDescriptor &d : descriptors(section)) {
        // QMap::value gives an empty string for an absent name, so an absent field and an
        // explicitly empty one are treated alike.
        QString v = values.value(d.name);
        if (v.isEmpty() && d.type == ValueType::Logical)
            v = QStringLiteral("N");
        else if (v.isEmpty() && d.type != ValueType::Text)
            v = QStringLiteral("0");
        text += v + QLatin1Char(';');
    }
    return text;
}

} // namespace

ExchangeText &ExchangeText::regatta(const Fields &fields)
{
    // Each adder returns *this, so calls can be chained; records keep the order in which they were
    // added within their section.
    m_regatta << line(Section::Regatta, fields);
    return *this;
}

ExchangeText &ExchangeText::addClass(const Fields &fields)
{
    m_classes << line(Section::Classes, fields);
    return *this;
}

ExchangeText &ExchangeText::entry(const Fields &fields)
{
    m_entries << line(Section::Entries, fields);
    return *this;
}

ExchangeText &ExchangeText::result(const Fields &fields)
{
    m_results << line(Section::Results, fields);
    return *this;
}

QString ExchangeText::text() const
{
    // The sections always come out as regatta, classes, entries, results, whatever order they were
    // added in. Every record, the last included, ends in CRLF, so an empty ExchangeText yields
    // just "\r\n".
    return (m_regatta + m_classes + m_entries + m_results).join(QLatin1String("\r\n")) + QLatin1String("\r\n");
}

QString entryKey(int sailNumber, int classNumber)
{
    // The sail number is right-justified with spaces to width 10 and the class is zero-padded to
    // two digits. For example, entryKey(1000, 1) gives "00" + six spaces + "1000GER&&&0100".
    // Longer numbers are not truncated, so the key grows.
    return QStringLiteral("00") + QString::number(sailNumber).rightJustified(10) + QStringLiteral("GER&&&")
        + QString::number(classNumber).rightJustified(2, u'0') + QStringLiteral("00");
}

QString groupRegatta(int boats, int groups, int races)
{
    ExchangeText file;
    file.regatta({{"RegName", "Gruppen"}, {"GrupArt", "1"}, {"GrupZahl", QString::number(groups)}, {"GrupWfn", "J"}});
    // The overall class takes the number after the last group.
    const int overall = groups + 1;
    // For example, races 7 gives 6, so only race 7 belongs to the current split. Races 6 gives 3,
    // so races 4 to 6 do. Races 3 gives 0, so every race is current.
    const int lastSplit = (races - 1) / 3 * 3; // races after it are the current split's
    // There is one mark per race position; positions past `races` stay '0'.
    QString groupMarks(15, u'0'), overallMarks(15, u'0');
    for (int r = 1; r <= races; ++r) {
        // Races of earlier splits are fixed ('2'). Races of the current split are to be scored
        // ('1'). The overall class has every race fixed.
        groupMarks[r - 1] = r > lastSplit ? u'1' : u'2';
        overallMarks[r - 1] = u'2';
    }
    // Classes 1 … groups are primary ("P") and the last one is the secondary overall class ("S").
    for (int k = 1; k <= overall; ++k)
        file.addClass({{"KlNr", QString::number(k)}, {"KlName", QStringLiteral("Gruppe %1").arg(k)},
                       {"Wert_Art", "K"}, {"Erg_Art", "R"}, {"Pkt_System", "LPS"}, {"Msch_St", "2"},
                       {"Kl_Art", k == overall ? "S" : "P"}, {"Gr_Wert", "J"}, {"Anz_Strei", "1"},
                       {"Gewert_Wf", k == overall ? overallMarks : groupMarks}});
    // The meander over the boats in the order of a ranking that changes with every split.
    auto groupOf = [&](int boat, int split) {
        // The pseudo-rank lies in 0 … boats−1 and is reshuffled by the split index. Ranks are
        // dealt in laps of `groups`: even laps run 1 → groups, odd laps run back. For example,
        // with 4 groups, place 2 (lap 0, step 2) goes to group 3, and place 5 (lap 1, step 1) goes
        // to 1 + (4−1−1) = 3.
        const int place = (boat * (7 + 2 * split) + split) % boats;
        const int lap = place / groups, step = place % groups;
        return 1 + (lap % 2 == 0 ? step : groups - 1 - step);
    };
    std::mt19937 random(11);
    const char *codes[] = {"DNF", "OCS", "DSQ", "DNC"};
    // Every boat's key uses class 1. PKl is its group in the current split, because lastSplit / 3
    // is the split index that (r−1)/3 gives for the races after lastSplit.
    for (int b = 0; b < boats; ++b)
        file.entry({{"SSNr", entryKey(1000 + b, 1)}, {"SNr", QString::number(1000 + b)}, {"Nat", "GER"},
                    {"StmName", QStringLiteral("Name%1").arg(b)}, {"PKl", QString::number(groupOf(b, lastSplit / 3))},
                    {"SK1", QString::number(overall)}, {"QualRg", QString::number(b + 1)}});
    for (int r = 1; r <= races; ++r) {
        // The place counters are indexed by group number 1 … groups; index 0 is unused.
        std::vector<int> places(static_cast<size_t>(groups + 1), 0);
        std::vector<int> order(static_cast<size_t>(boats));
        std::iota(order.begin(), order.end(), 0);
        // There is one random finishing order for the whole fleet. Places are then counted within
        // each boat's group of that race's split, so each group's places run 1, 2, 3 …
        std::shuffle(order.begin(), order.end(), random);
        for (int b : order) {
            const int k = groupOf(b, (r - 1) / 3);
            const int place = ++places[static_cast<size_t>(k)];
            QString rank = QString::number(place), code, points = QStringLiteral("%1.0 ").arg(place);
            // About one result in 25 gets a code. Its rank is cleared and its points become boats
            // / groups + 2, for example 102.0 for 400 boats in 4 groups. The group's place counter
            // has already advanced.
            if (random() % 25 == 0) {
                code = QString::fromLatin1(codes[random() % std::size(codes)]);
                rank.clear();
                points = QStringLiteral("%1.0 ").arg(boats / groups + 2);
            }
            // Points are stored only for fixed races. Races of the current split get an empty
            // WfPkt, because they are to be scored.
            file.result({{"SSNr", entryKey(1000 + b, 1)}, {"Wfx", QString::number(r)}, {"Wf", QString::number(r)},
                         {"SNr", QString::number(1000 + b)}, {"Nat", "GER"}, {"GesegRang", rank}, {"DNF", code},
                         {"PKlGr", QString::number(k)}, {"WfPkt", r > lastSplit ? QString() : points}});
        }
    }
    return file.text();
}

QString championship(int boats, int classes, int races)
{
    // The lines are built here without ExchangeText because the crew section comes between entries
    // and results.
    QStringList lines{line(Section::Regatta, {{"RegName", "Meisterschaft"}})};
    for (int k = 1; k <= classes; ++k)
        lines << line(Section::Classes, {{"KlNr", QString::number(k)}, {"KlName", QStringLiteral("Klasse %1").arg(k)},
                                         {"Msch_St", "4"}, {"Gewert_Wf", QString(15, u'0')}});
    QStringList keys;
    for (int i = 0; i < boats; ++i) {
        // Boats are dealt round-robin: boat i goes to class i % classes + 1.
        const int k = i % classes + 1;
        const QString snr = QString::number(1000 + i);
        // The key has the same layout as entryKey(1000 + i, k).
        const QString key = QStringLiteral("00") + snr.rightJustified(10) + QStringLiteral("GER&&&")
            + QString::number(k).rightJustified(2, u'0') + QStringLiteral("00");
        keys << key;
        lines << line(Section::Entries, {{"SSNr", key}, {"SNr", snr}, {"Nat", "GER"}, {"PKl", QString::number(k)},
                                         {"YachtName", QStringLiteral("Yacht %1").arg(i * 7 % boats)}, {"AnzZFP", "1"}});
    }
    // There is one crew record per boat, in entry order, after all the entries.
    for (const QString &key : keys)
        lines << line(Section::Crews, {{"SSNr", key}, {"Crew4Name", "Vierte"}});
    // Results are grouped by boat. Every boat gets rank r in race r, so all boats share the place
    // of each race.
    for (const QString &key : keys)
        for (int r = 1; r <= races; ++r)
            lines << line(Section::Results, {{"SSNr", key}, {"Wfx", QString::number(r)}, {"Wf", QString::number(r)},
                                             {"GesegRang", QString::number(r)}});
    return lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
}

/// 1000 boats, 15 races, one result in twenty with a code.
QString largeRegatta(int boats)
{
    // There is one class, class 1, with 15 race marks set and 15 zero race times. Records are
    // written in full rather than through line().
    QStringList lines{
        QStringLiteral("#Reg_V4.7;Bench;02.-03.05.2026;Gesa Ahrens;N;;J;GER;J;N;N;N;0;N;N;N;2;2;3;N;N;12.5;0;N;Deutsch;J;,Logo:Banner;1;0;0;0;0;0;0;N;N;;00000000000000000000;N;N;N;N;N;N;N;N;N;N;N;N;N;N;0;;111111111;J;N;"),
        QStringLiteral("#Kla;1;Gross;K;Klassen-Wertung;R;Rangplatz;LPS;J;0;1;N;P;N;N;0;2;000000000000000000000000;;111111111111111;J;") + QStringLiteral("00:00:00").repeated(15) + QStringLiteral(";0;1;0;0;0;;;N;")};
    // The sail number is 10000 + b, padded to width 10, and the class part is fixed at 01.
    auto key = [](int b) { return QStringLiteral("00") + QString::number(10000 + b).rightJustified(10, u' ') + QStringLiteral("GER&&&0100"); };
    for (int b = 0; b < boats; ++b)
        lines << QStringLiteral("#Seg;%1;%2;GER;%3;;Name%2;Vor;14;;SVT;N 201;;;;;;;;;;;;;;;;;0;0;0;0;1;;;;;;;0;;12.5;B;N;N;N;;;;;;;;;;;;;0;;;;;;;;;;N;1;;;0;;0;")
                     .arg(key(b)).arg(b + 1).arg(10000 + b);
    std::mt19937 random(7);
    const char *codes[] = {"DNF", "DNC", "OCS", "DSQ", "RET", "DNS", "BFD", "ZFP"};
    std::vector<int> order(static_cast<size_t>(boats));
    std::iota(order.begin(), order.end(), 0);
    // Each of the 15 races reshuffles the fleet, so places run 1 … boats in a new order.
    for (int q = 1; q <= 15; ++q) {
        std::shuffle(order.begin(), order.end(), random);
        int place = 0;
        for (int b : order) {
            QString rank = QString::number(++place), code;
            // About one result in 20 gets a code. Every code except ZFP clears the rank; ZFP keeps
            // the place.
            if (random() % 20 == 0) {
                code = QString::fromLatin1(codes[random() % std::size(codes)]);
                if (code != QLatin1String("ZFP"))
                    rank.clear();
            }
            // The multi-argument arg() fills %4, %5 and %6 in one pass. The last field is "1" only
            // for ZFP.
            lines << QStringLiteral("#Er;%1;%2;%2;%3;GER;%4;;;;;;;;;;%5;;%6;;0;;")
                         .arg(key(b)).arg(q).arg(10000 + b).arg(rank, code, code == QLatin1String("ZFP") ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

/// The map numbering every item in list order from column 1.
QString registrationMap()
{
    QString text = QStringLiteral("[MeldeDatenfelder in der CSV-Datei]\r\n");
    // The pre-increment makes the first item column 1.
    int column = 0;
    for (const RegistrationItem &item : registrationItems())
        text += item.keyText() + QStringLiteral("=%1\r\n").arg(++column);
    return text;
}

/// One line per boat in the map's column order; classes 1 to 5, every tenth federation number
/// wrong, every value of its kind.
QString registrationFile(int boats)
{
    QString text = QStringLiteral("## Meldeliste\r\n");
    for (int i = 1; i <= boats; ++i) {
        QStringList v;
        // Uses the same item order as registrationMap(), so the columns match the map's numbers.
        for (const RegistrationItem &item : registrationItems()) {
            const QString t = item.targetText();
            if (t == QLatin1String("PKl"))
                v << QString::number(1 + i % 5);
            else if (t == QLatin1String("Nat"))
                v << QStringLiteral("GER");
            else if (t == QLatin1String("SNr"))
                v << QString::number(10000 + i);
            else if (t.endsWith(QLatin1String("JGL")))
                v << QStringLiteral("%1.05.19%2").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(60 + i % 40);
            else if (t.endsWith(QLatin1String("JG")))
                v << QString::number(1960 + i % 40);
            else if (t.endsWith(QLatin1String("DSV")))
                v << (i % 10 == 0 ? QStringLiteral("X12") : QStringLiteral("N%1").arg(100 + i % 900));
            else if (t.endsWith(QLatin1String("Club")))
                v << QStringLiteral("SV%1").arg(i % 50);
            else if (t == QLatin1String("Ystck"))
                v << QStringLiteral("105");
            else if (t == QLatin1String("QualRg"))
                v << QString::number(i);
            else if (t == QLatin1String("ILC") || t == QLatin1String("PLT"))
                v << QStringLiteral("1,0234");
            else if (t == QLatin1String("GPH") || t == QLatin1String("PLD"))
                v << QStringLiteral("612,3");
            else
                v << QStringLiteral("\"%1 %2; Text\"").arg(t).arg(i);
        }
        text += v.join(u';') + QStringLiteral("\r\n");
    }
    return text;
}

} // namespace kelvane::bench
