/*
 * Reads everything one class's list needs into plain structs, once, so the list builders never
 * touch a table. The data comes from the regatta, class, entry, crew, club and race-protocol
 * tables. loadListSource fills the regatta record through loadListRegatta, then the class record,
 * then the entries in table order. While reading the entries it builds entryIndex from key to
 * position. The crew and club passes then amend those entries through that index or by walking
 * them. Each TableScan is read by column position in the field list it was given, so a change to a
 * list's names must move the indices read from it too. entryListOrder returns pointers into the
 * entries, valid only while that ListSource is neither moved nor changed.
 */
#include "output/ListSource.h"

#include "common/DecimalText.h"
#include "common/GraphicNames.h"
#include "common/Numbers.h"
#include "data/EntryIdentity.h"
#include "data/TDataModule2.h"
#include "data/TableBulk.h"
#include "scoringrun/ScoringTables.h"

#include <algorithm>

namespace kelvane {

namespace {

// Pads to two digits, e.g. 7 gives "07"; used as the class prefix of race-protocol keys.
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

/// Person fields under a prefix: name, first name, birth year, club, federation number.
QStringList personFields(const QString &prefix)
{
    return {prefix + QLatin1String("Name"), prefix + QLatin1String("VName"), prefix + QLatin1String("JG"),
            prefix + QLatin1String("Club"), prefix + QLatin1String("DSV")};
}

// Reads five consecutive columns from first on, in the order personFields names them; fullClub
// stays empty for the club pass.
ListPerson personAt(const TableScan &scan, int first)
{
    return {scan.text(first), scan.text(first + 1), scan.text(first + 2), scan.text(first + 3), scan.text(first + 4), {}};
}

} // namespace

// Positional aggregate: the members must follow ScoringLineClass's field order.
ScoringLineClass ListClass::scoringLineClass() const
{
    return {scoringKind, kangaroo, rankingList, rankingFactor, groupScoring, finalSeries};
}

// Null for an unknown key; the pointer goes into entries and is lost if that vector reallocates.
const ListEntry *ListSource::entry(const QString &key) const
{
    const auto it = entryIndex.constFind(key);
    return it == entryIndex.cend() ? nullptr : &entries[static_cast<size_t>(*it)];
}

// Only the first record counts; a closed table or an empty one leaves open false and every default
// in place.
ListRegatta loadListRegatta(TDataModule2 &dm)
{
    ListRegatta r;
    if (!dm.Regatta.isOpen())
        return r;
    const QStringList fields{"RegName", "RegDatum", "WfLeiter", "SchiedsrName", "Schiedsrichter", "Land",
                             "YachtNa_SNr", "BugNr_SNr", "YNameListe", "BugNr_Liste", "NamenNeben", "DSV",
                             "CheckIn", "IndYstK", "KombiWert", "GrupArt", "NamenStrukt", "Sprache", "Wind",
                             "Bahn", "HTM_KopfErweit", "FontHTMKopf", "HTM_Club", "HTM_Veranst", "HTM_ErgKl",
                             "HTM_Datum", "HTM_PktSyst", "HTM_WertArt", "HTM_WFLTR", "HTM_Jury", "HTM_Revier",
                             "MarginsErweit", "TopMargin", "BottomMargin", "Grafik", "GrafikName", "GrafikForm",
                             "WerbeGraf", "Regelwerk"};
    // Indices follow this list: 22 to 30 are the nine HTM_ flags from HTM_Club to HTM_Revier, 31
    // MarginsErweit, 38 Regelwerk.
    TableScan s(dm.Regatta.filePath(), fields);
    if (!s.next())
        return r;
    r.open = true;
    r.name = s.text(0);
    r.date = s.text(1);
    r.raceOfficer = s.text(2);
    r.juryName = s.text(3);
    r.jury = s.logical(4);
    r.nationality = s.logical(5);
    r.yachtBesideSail = s.logical(6);
    r.bowBesideSail = s.logical(7);
    r.yachtOnly = s.logical(8);
    r.bowOnly = s.logical(9);
    r.crewBeside = s.logical(10);
    r.noFederation = s.logical(11);
    r.checkIn = s.logical(12);
    r.yardstickCorrection = s.logical(13);
    r.secondaryClasses = s.integer(14);
    r.groupKind = s.integer(15);
    r.nameStructure = storedInteger(s.text(16), 1);
    r.language = listLanguageFromSetting(s.text(17));
    r.windUnit = storedInteger(s.text(18), 3);
    r.courseUnit = storedInteger(s.text(19), 2);
    r.htmlExtended = s.logical(20);
    r.htmlFontSizes = s.text(21);
    for (int i = 0; i < 9; ++i)
        r.htmlLines[static_cast<size_t>(i)] = s.logical(22 + i);
    r.marginsEnlarged = s.logical(31);
    // The options allow 0 to 60 mm; a value from elsewhere is held to that.
    r.topMarginMm = std::clamp(s.real(32), 0.0, 60.0);
    r.bottomMarginMm = std::clamp(s.real(33), 0.0, 60.0);
    r.logo = s.logical(34);
    const GraphicNames names = GraphicNames::fromStored(s.text(35));
    r.logoName = names.logo;
    r.bannerName = names.banner;
    const int shape = storedInteger(s.text(36), 2);
    // Any stored value but 1 or 3 becomes 2, e.g. 7 gives 2, so logoBoxMm sees only 1, 2 or 3.
    r.logoShape = shape == 1 || shape == 3 ? shape : 2;
    r.banner = s.logical(37);
    r.rules = rulesEditionFromStored(s.text(38));
    return r;
}

// Only text readDecimalText accepts is touched, and every comma or point in it becomes the
// separator: "8,40" with '.' gives "8.40".
QString withDecimalMark(const QString &stored, QChar separator)
{
    if (!readDecimalText(stored))
        return stored;
    QString text = stored;
    for (QChar &c : text)
        if (c == u',' || c == u'.')
            c = separator;
    return text;
}

ListSource loadListSource(TDataModule2 &dm, int classNumber, QChar separator)
{
    ListSource src;
    src.regatta = loadListRegatta(dm);
    ListClass &c = src.cls;
    // The number is set even when no class record matches, leaving the rest at its defaults.
    c.number = classNumber;
    {
        TableScan k(dm.Klassen.filePath(),
                    {"KlNr", "KlName", "Wert_Art", "W_Art", "Pkt_System", "RL_Wert", "Q_Fakt", "Msch_St", "Jahrgang",
                     "Gr_Wert", "MO-F", "Erg_Status", "DrProtokoll", "KlHinweis"});
        // The first record with the class number wins; the break ignores any later one.
        while (k.next()) {
            if (k.integer(0) != classNumber)
                continue;
            c.name = k.text(1);
            c.scoringKind = scoringKindFromCode(k.text(2));
            c.kangaroo = k.text(3) == QStringLiteral("Känguruh-Start");
            c.pktSystem = k.text(4);
            c.rankingList = k.logical(5);
            c.rankingFactor = k.real(6);
            // Held to 1 to 6, the size of the persons array: 9 gives 6, 0 gives 1.
            c.crewSize = std::clamp(storedInteger(k.text(7), 1), 1, 6);
            c.birthYear = k.logical(8);
            c.groupScoring = k.logical(9);
            c.finalSeries = k.logical(10);
            c.status = resultStatusOf(k.integer(11));
            c.printFlags = k.integer(12);
            c.note = k.text(13);
            break;
        }
    }
    // Only final-series classes read a final race; others keep 0.
    if (c.finalSeries)
        c.finalRace = loadFinalSeriesSettings(dm).finalRace;

    QStringList fields = entryIdentityFields()
                         << QStringList{"Boot", "Ystck", "YstckK", "YKGrund", "ILC", "GPH", "PLT", "PLD", "Gruppe", "PKl",
                                        "SK1", "SK2", "SK3", "SK4", "SK5", "CheckIn", "GesamtRg", "GesamtPk", "RLPk",
                                        "StmPLZOrt", "Team"};
    // Persons follow the 21 appended columns: helm at personStart, second crew member at +5, third
    // at +10. The fixed indices 5 to 25 assume the identity fields fill columns 0 to 4.
    const int personStart = static_cast<int>(fields.size());
    fields << personFields(QStringLiteral("Stm")) << personFields(QStringLiteral("Vsch"))
           << personFields(QStringLiteral("Vsch2"));
    TableScan seg(dm.Segler.filePath(), fields, TDataModule2::classAnyFilter(classNumber));
    // A negative cached count reserves nothing.
    if (dm.classCache.exists(classNumber))
        src.entries.reserve(static_cast<size_t>(std::max(dm.classCache[classNumber].entryCount, 0)));
    while (seg.next()) {
        ListEntry e;
        readEntryIdentity(seg, e);
        e.boat = seg.text(5);
        e.yardstick = withDecimalMark(seg.text(6), separator);
        e.yardstickCorrection = withDecimalMark(seg.text(7), separator);
        e.correctionReason = seg.text(8);
        e.ilc = seg.real(9);
        e.gph = seg.real(10);
        e.plt = seg.real(11);
        e.pld = seg.real(12);
        e.group = seg.text(13);
        for (int i = 0; i < 6; ++i)
            e.classes[static_cast<size_t>(i)] = seg.text(14 + i);
        e.checkedIn = seg.logical(20);
        e.overallRank = seg.text(21);
        e.totalPoints = seg.text(22);
        e.rankingPoints = seg.text(23);
        e.homeTown = seg.text(24);
        e.team = seg.text(25);
        for (int p = 0; p < 3; ++p)
            e.persons[static_cast<size_t>(p)] = personAt(seg, personStart + 5 * p);
        // The index is taken before the push, so it is the entry's position; with a duplicate key
        // QHash keeps the later position, while both entries stay in the list.
        src.entryIndex.insert(e.key, static_cast<int>(src.entries.size()));
        src.entries.push_back(std::move(e));
    }

    // With no entries no crew record could match, so the table is not scanned.
    if (dm.Crew.isOpen() && !src.entries.empty()) {
        QStringList crewFields{"SSNr"};
        crewFields << personFields(QStringLiteral("Crew4")) << personFields(QStringLiteral("Crew5"))
                   << personFields(QStringLiteral("Crew6"));
        TableScan crew(dm.Crew.filePath(), crewFields, QString(), TableScan::StoredOrder);
        while (crew.next()) {
            // Records of other classes or unknown keys are skipped; a second record for the same
            // key overwrites persons 4 to 6.
            const auto it = src.entryIndex.constFind(crew.text(0));
            if (it == src.entryIndex.cend())
                continue;
            // Crew 4 to 6 go to persons 3 to 5, read from columns 1, 6 and 11.
            ListEntry &e = src.entries[static_cast<size_t>(*it)];
            e.crewRecord = true;
            for (int p = 0; p < 3; ++p)
                e.persons[static_cast<size_t>(3 + p)] = personAt(crew, 1 + 5 * p);
        }
    }

    // Full club names: the first record of the club database with the same abbreviation
    // (any case) and federation number.
    if (dm.Clubs.isOpen() && !dm.Clubs.filePath().isEmpty()) {
        QHash<QString, QString> clubs;
        TableScan cl(dm.Clubs.filePath(), {"Club", "DSVNr", "ClubName"});
        while (cl.next()) {
            // Key of upper-cased abbreviation and federation number joined by a tab, e.g. "ysc"
            // with 123 gives "YSC\t123".
            const QString key = cl.text(0).toUpper() + u'\t' + cl.text(1);
            if (!clubs.contains(key))
                clubs.insert(key, cl.text(2));
        }
        for (ListEntry &e : src.entries)
            for (ListPerson &p : e.persons)
                if (!p.club.isEmpty())
                    p.fullClub = clubs.value(p.club.toUpper() + u'\t' + p.federation);
    }

    if (dm.Wf.isOpen()) {
        TableScan wf(dm.Wf.filePath(),
                     {"KlWf", "StartDatum", "WfStart", "ZielErster", "WfEnde", "WindRichtung", "WindSt", "WindStaerke",
                      "WindStKn", "BahnL", "BahnLaenge", "MGeschw", "StromG"},
                     QString(), TableScan::StoredOrder);
        // Race keys are six characters: two for the class, two for the race, then "G1"; class 7,
        // race 3 is "0703G1".
        const QString prefix = twoDigits(classNumber);
        while (wf.next()) {
            const QString key = wf.text(0);
            if (key.size() != 6 || !key.startsWith(prefix) || !key.endsWith(QLatin1String("G1")))
                continue;
            const int race = storedInteger(key.mid(2, 2), 0);
            // Race numbers outside 1 to MaxRaces have no slot and are skipped.
            if (race < 1 || race > MaxRaces)
                continue;
            // A later record for the same race replaces the earlier one.
            ListRace &r = src.races[static_cast<size_t>(race - 1)];
            // Wind speeds and forces, course lengths, speed and current get the list's mark;
            // dates, times and wind direction stay as stored.
            auto number = [&](int column) { return withDecimalMark(wf.text(column), separator); };
            r = {true,      wf.text(1), wf.text(2), wf.text(3), wf.text(4), wf.text(5), number(6),
                 number(7), number(8),  number(9),  number(10), number(11), number(12)};
        }
    }
    return src;
}

// Filters by check-in first. It sorts only when yacht name or bow number is the sole column beside
// the sail number. The stable sort keeps table order among equal values, and QString's < compares
// case-sensitively.
std::vector<const ListEntry *> entryListOrder(const ListSource &src, SailorChoice sailors)
{
    const ListRegatta &r = src.regatta;
    std::vector<const ListEntry *> order;
    for (const ListEntry &e : src.entries)
        if (listedByCheckIn(sailors, r.checkIn, e.checkedIn))
            order.push_back(&e);
    if (r.yachtBesideSail && r.yachtOnly)
        std::stable_sort(order.begin(), order.end(), [](auto *a, auto *b) { return a->yachtName < b->yachtName; });
    else if (r.bowBesideSail && r.bowOnly)
        std::stable_sort(order.begin(), order.end(), [](auto *a, auto *b) { return a->bowNumber < b->bowNumber; });
    return order;
}

} // namespace kelvane
