/*
 * Builds the tab-separated text lists. Results and entry lists are built as ListTable values and
 * flattened by ListTable::lines(), while certificate data is written straight to lines.
 * resultsTable and entriesTable both start from headerBlock. Each builds a caption row whose
 * optional columns follow the regatta and class settings, then one row per boat or entry that
 * repeats the same conditions, so the cells line up under their captions. Crew members not shown
 * beside the helm go into child rows, padded so they sit under the person columns. The closing
 * lines carry the legend and the footer.
 */
#include "output/TextLists.h"

#include "common/DecimalText.h"
#include "common/Numbers.h"
#include "output/ListCells.h"
#include "scoring/SeriesRanking.h"

#include <algorithm>

namespace kelvane::TextLists {

using namespace ListCells;

namespace {

/// Every cell is followed by a tab, the last one too.
QString tabbed(const QStringList &cells)
{
    QString line;
    for (const QString &c : cells) {
        line += c;
        line += u'\t';
    }
    return line;
}

/// The empty cells that put a crew line under the person columns.
QStringList lead(int cells)
{
    // One empty string per cell, used to shift a crew line right past the number and identity
    // columns.
    return QStringList(cells, QString());
}

// Results types that put crew members in lines under the boat when crew is not shown beside the
// helm; other results types leave those persons out unless crew is shown beside the helm.
bool hasCrewLines(int listType)
{
    return listType == ListType::Results4 || listType == ListType::Results4Times || listType == ListType::Results6
        || listType == ListType::Results15 || listType == ListType::SingleRace || listType == ListType::Team;
}

} // namespace

QStringList headerBlock(const ListSource &src, bool singleRace, QChar separator)
{
    // Without an open regatta record the block is empty, so any caller indexing into it must first
    // check r.open.
    const ListRegatta &r = src.regatta;
    if (!r.open)
        return {};
    const ListCaptions cap = r.captions();
    // The line order matters to resultsScoringLine's caller: the scoring line lands at index 5, or
    // at index 6 when the jury line is present.
    QStringList lines{cap(95) + r.name, cap(96) + src.cls.name, cap(12) + r.date, cap(24) + r.raceOfficer};
    if (r.jury)
        lines << cap(102) + r.juryName;
    lines << pointsSystemLine(cap, src.cls.pktSystem, r.rules);
    lines << scoringLine(cap, src.cls.scoringLineClass(), ScoringLineForm::Text, singleRace, separator) << QString()
          << QString();
    return lines;
}

QString resultsScoringLine(const ListSource &src, const ListChoice &choice, QChar separator)
{
    const ListClass &c = src.cls;
    const bool single = choice.singleRace();
    QString courseLength;
    // The range check keeps the index into src.races valid; race 1 is index 0. A race not found
    // leaves the course length empty.
    if (single && c.scoringKind == ScoringKind::TimeOnDistance && choice.race >= 1 && choice.race <= MaxRaces) {
        // The time-on-distance line names the race's course length.
        const ListRace &race = src.races[static_cast<size_t>(choice.race - 1)];
        courseLength = race.found ? race.courseNm : QString();
    }
    return scoringLine(src.regatta.captions(), c.scoringLineClass(), ScoringLineForm::Text, single, separator, courseLength);
}

QStringList results(const ListSource &src, const ScoredClass &scored, const ListChoice &choice, QChar separator)
{
    // onPaper stays false, so the file holds every scored race.
    return resultsTable(src, scored, choice, separator).lines();
}

QStringList entries(const ListSource &src, const ListChoice &choice, QChar separator)
{
    return entriesTable(src, choice, separator).lines();
}

ListTable resultsTable(const ListSource &src, const ScoredClass &scored, const ListChoice &choice, QChar separator,
                       bool onPaper)
{
    const ListRegatta &r = src.regatta;
    const ListClass &c = src.cls;
    const ListCaptions cap = r.captions();
    const int type = choice.listType;
    const bool single = choice.singleRace();

    ListTable table;
    // A single race gets its caption plus the race text; a series gets the spaced title for the
    // chosen status.
    table.title = single ? cap(60) + choice.raceText : spacedResultTitle(r.language, choice.status);
    QStringList block = headerBlock(src, single, separator);
    // Overwrites the generic scoring line with the one naming the course length. The r.open test
    // is needed because a closed regatta yields an empty block, and the index would then be out of
    // range.
    if (single && r.open && c.scoringKind == ScoringKind::TimeOnDistance && choice.race >= 1 && choice.race <= MaxRaces)
        block[r.jury ? 6 : 5] = resultsScoringLine(src, choice, separator);
    table.headBlock = block;

    const QList<Identity> ids = identityColumns(r);
    // The second person sits beside the helm when crew is shown beside, or always in the Results3
    // layout.
    const bool crew2InLine = c.crewSize > 1 && (r.crewBeside || type == ListType::Results3);
    const bool crew3InLine = r.crewBeside && c.crewSize > 2;
    const bool handicap = c.handicapColumns();
    const bool orcSingle = single && c.scoringKind == ScoringKind::TimeOnDistance;
    const bool timesSingle = single && c.scoringKind != ScoringKind::ClassScoring;
    const bool fourRaceLayout = type == ListType::Results3 || type == ListType::Results4 || type == ListType::Results4Times;
    const bool timesSeries = type == ListType::Results4Times && c.scoringKind != ScoringKind::ClassScoring;
    QList<int> races;
    // A file lists every race in the marks, while paper keeps only as many as the list type has
    // room for.
    if (!single)
        races = onPaper ? racesOnPaper(scored.marks, type) : listedRaces(scored.marks);
    auto isFinal = [&](int k) { return c.finalSeries && k == c.finalRace; };

    QStringList header{cap(21)};
    for (Identity id : ids)
        header << identityHeader(id, r, cap);
    header << personHeaders(personCaption(r, c), r, c, cap);
    if (crew2InLine)
        header << personHeaders(8, r, c, cap);
    if (crew3InLine)
        header << personHeaders(101, r, c, cap);
    if (handicap)
        header << cap(57) << handicapHeader(c);
    if (orcSingle)
        header << QStringLiteral("PLT") << QStringLiteral("PLD");
    if (timesSingle)
        header << cap(98) << cap(99);
    if (single)
        header << cap(97) + choice.raceText + u' ' + cap(22);
    // For each race: a place column in the four-race layouts and for the final race, times in a
    // times series, then points. The cell loop below must make exactly the same choices, or cells
    // shift under the wrong captions.
    for (int k : races) {
        if (fourRaceLayout || isFinal(k))
            header << (isFinal(k) ? QStringLiteral("Fin.Pl") : cap(97) + QString::number(k) + QStringLiteral(" Pl"));
        if (timesSeries)
            header << cap(98) << cap(99);
        header << (isFinal(k) ? QStringLiteral("Fin.") + cap(22) : cap(97) + QString::number(k) + u' ' + cap(22));
    }
    if (!single) {
        header << cap(100);
        if (c.rankingList)
            header << cap(58);
    }
    table.columns = header;

    const bool codeForPoints = type == ListType::Results6 || type == ListType::Results15;
    // Boats come in the workspace's final order; a boat whose entry is not in the source is
    // skipped, so it leaves no row.
    for (const ScoringEntry &boat : scored.workspace) {
        const ListEntry *e = src.entry(boat.entryKey);
        if (!e)
            continue;
        QStringList cells;
        // The first cell is the race place for a single race and the series rank otherwise,
        // matching the cap(21) caption.
        if (single)
            cells << placeCell(boat.race(choice.race));
        else
            cells << rankCell(boat);
        for (Identity id : ids)
            cells << identityCell(id, r, *e);
        cells << personCells(e->persons[0], r, c);
        if (crew2InLine)
            cells << personCells(e->persons[1], r, c);
        if (crew3InLine)
            cells << personCells(e->persons[2], r, c);
        if (handicap)
            cells << e->boat << handicapCell(*e, r, c, separator);
        if (orcSingle)
            cells << decimalText(e->plt, 3, separator) << decimalText(e->pld, 1, separator);
        if (single) {
            const RaceScore &s = boat.race(choice.race);
            if (timesSingle)
                cells << timeCell(s.sailedTime) << timeCell(s.correctedTime);
            cells << pointsCell(s, separator, false);
        }
        for (int k : races) {
            const RaceScore &s = boat.race(k);
            if (fourRaceLayout || isFinal(k))
                cells << placeCell(s);
            if (timesSeries)
                cells << timeCell(s.sailedTime) << timeCell(s.correctedTime);
            cells << pointsCell(s, separator, codeForPoints);
        }
        // Total and ranking points follow only in series lists, matching the captions added above.
        if (!single) {
            cells << decimalText(boat.totalPoints, 1, separator);
            if (c.rankingList)
                cells << decimalText(boat.rankingPoints, 2, separator);
        }
        ListTable::Row row{cells, {}};
        // Each crew member with a name gets a child row. It is led by one empty cell for the rank
        // and one per identity column, so the person cells line up under the helm's.
        if (!r.crewBeside && hasCrewLines(type))
            for (int p : crewWithNames(*e, r, c))
                row.children << lead(1 + static_cast<int>(ids.size())) + personCells(e->persons[static_cast<size_t>(p)], r, c);
        table.rows.push_back(std::move(row));
    }

    const ScoringFlags &f = scored.workspace.flags;
    QStringList &lines = table.closing;
    const QStringList rulesLines = rulesLegendLines(f, ListLanguage::German);
    // The legend block, framed by empty lines, appears only when some flag is set or rules lines
    // exist. When dpi is set its line replaces the SCP line, even if scpOrDpi is also set.
    if (f.rdg || f.scpOrDpi || f.zfp || !rulesLines.isEmpty()) {
        lines << QString();
        if (f.rdg)
            lines << QStringLiteral("\tw = Wiedergutmachung (RDG)");
        if (f.dpi)
            lines << QStringLiteral("\td = Discretionary Penalty (DPI)");
        else if (f.scpOrDpi)
            lines << QStringLiteral("\ts = Wertungsstrafe (SCP)");
        if (f.zfp)
            lines << QStringLiteral("\tz = Z-Flaggenstrafe (ZFP)");
        for (const QString &line : rulesLines)
            lines << u'\t' + line;
        lines << QString();
    }
    // The trailing tab makes the footer end like the tabbed lines.
    lines << listFooterText(src.regatta.language) + u'\t';
    return table;
}

ListTable entriesTable(const ListSource &src, const ListChoice &choice, QChar separator)
{
    const ListRegatta &r = src.regatta;
    const ListClass &c = src.cls;
    const ListCaptions cap = r.captions();
    ListTable table;
    // Any language other than English gets the German title.
    table.title = r.language == ListLanguage::English ? QStringLiteral("E N T R Y   L I S T")
                                                      : QStringLiteral("M E L D E L I S T E");
    table.headBlock = headerBlock(src, false, separator);

    const QList<Identity> ids = identityColumns(r);
    const bool clubNames = choice.content == EntryListContent::ClubNames;
    const bool boatData = choice.content == EntryListContent::BoatAndClasses || choice.content == EntryListContent::OrcFactors;
    const bool orc = choice.content == EntryListContent::OrcFactors;
    const bool reason = choice.content == EntryListContent::CorrectionReason
        && (c.kangaroo || c.scoringKind == ScoringKind::Yardstick || c.scoringKind == ScoringKind::YardstickCurrent);
    const bool isG = c.scoringKind == ScoringKind::TimeOnDistance;
    // The primary class plus 0 to 5 secondary classes gives 1 to 6 class columns: P, then S1 and
    // onward. The cells below read e->classes at indexes 0 up to classColumns - 1.
    const int classColumns = 1 + std::clamp(r.secondaryClasses, 0, 5);

    QStringList header{cap(93) + cap(94)};
    for (Identity id : ids)
        header << identityHeader(id, r, cap);
    header << personHeaders(personCaption(r, c), r, c, cap);
    if (!r.crewBeside && clubNames)
        header << cap(91);
    if (r.crewBeside && c.crewSize > 1)
        header << personHeaders(8, r, c, cap);
    if (r.crewBeside && c.crewSize > 2)
        header << personHeaders(101, r, c, cap);
    if (boatData && c.handicapColumns()) {
        header << cap(57) << handicapHeader(c);
        // PLT and PLD are added only for a time-on-distance class when the chosen content is the
        // ORC factors.
        if (isG && orc)
            header << QStringLiteral("PLT") << QStringLiteral("PLD");
    }
    if (boatData && c.groupScoring && r.fixedGroups())
        header << cap(88);
    if (boatData) {
        header << QStringLiteral("P");
        for (int i = 1; i < classColumns; ++i)
            header << QStringLiteral("S%1").arg(i);
        if (r.checkIn)
            header << QStringLiteral("Check-In");
    }
    if (reason)
        header << QStringLiteral("Boot") << QStringLiteral("Yst") << QStringLiteral("YK") << QStringLiteral("YK-Grund");
    table.columns = header;

    // Entries are numbered from 1 in the order that entryListOrder gives for the chosen sailors
    // setting.
    const std::vector<const ListEntry *> order = entryListOrder(src, choice.sailors);

    int n = 0;
    for (const ListEntry *e : order) {
        QStringList cells{QString::number(++n)};
        for (Identity id : ids)
            cells << identityCell(id, r, *e);
        cells << personCells(e->persons[0], r, c);
        if (!r.crewBeside && clubNames)
            cells << e->persons[0].fullClub;
        if (r.crewBeside && c.crewSize > 1)
            cells << personCells(e->persons[1], r, c);
        if (r.crewBeside && c.crewSize > 2)
            cells << personCells(e->persons[2], r, c);
        if (boatData && c.handicapColumns()) {
            cells << e->boat;
            // The handicap cell follows the scoring kind: GPH for time on distance, ILC with four
            // decimals for time on time, otherwise the yardstick text with the correction appended
            // when the regatta uses corrections.
            if (isG) {
                cells << decimalText(e->gph, 1, separator);
                if (orc)
                    cells << decimalText(e->plt, 3, separator) << decimalText(e->pld, 1, separator);
            } else if (c.scoringKind == ScoringKind::TimeOnTime) {
                cells << decimalText(e->ilc, 4, separator);
            } else {
                cells << e->yardstick + (r.yardstickCorrection ? e->yardstickCorrection : QString());
            }
        }
        if (boatData && c.groupScoring && r.fixedGroups())
            cells << e->group;
        if (boatData) {
            for (int i = 0; i < classColumns; ++i)
                cells << e->classes[static_cast<size_t>(i)];
            if (r.checkIn)
                cells << (e->checkedIn ? QStringLiteral("Ja") : QString());
        }
        if (reason)
            cells << e->boat << e->yardstick << e->yardstickCorrection << e->correctionReason;
        ListTable::Row row{cells, {}};
        // Unlike the results table, crew child rows are added for every entry list whenever crew
        // is not beside, with the full club appended for club-name lists.
        if (!r.crewBeside)
            for (int p : crewWithNames(*e, r, c)) {
                const ListPerson &person = e->persons[static_cast<size_t>(p)];
                QStringList crewCells = personCells(person, r, c);
                if (clubNames)
                    crewCells << person.fullClub;
                row.children << lead(1 + static_cast<int>(ids.size())) + crewCells;
            }
        table.rows.push_back(std::move(row));
    }
    return table;
}

QStringList certificates(const ListSource &src, const ScoredClass &scored, QChar separator)
{
    const ListRegatta &r = src.regatta;
    const ListClass &c = src.cls;
    // With an unset kind every comparison to a value is false and every != is true. The
    // certificate then gets the Boots-Typ column, but none of the Ystick, ILC or GPH columns.
    const std::optional<ScoringKind> w = c.scoringKind;
    const bool yst = w == ScoringKind::Yardstick || w == ScoringKind::YardstickCurrent;

    QStringList header{QStringLiteral("Platz"), QStringLiteral("Punkte")};
    if (r.nationality)
        header << QStringLiteral("Land");
    header << QStringLiteral("Segel-Nr");
    if (r.yachtBesideSail)
        header << QStringLiteral("Yacht-Name");
    if (r.bowBesideSail)
        header << QStringLiteral("Bug-Nr");
    header << QStringLiteral("Stm-Name") << QStringLiteral("Stm-Club") << QStringLiteral("Stm-DSV");
    static const char *const further[5][3] = {{"Vsch-Name", "V-Club", "V-DSV"},
                                              {"Crew3-Name", "C3-Club", "C3-DSV"},
                                              {"Crew4-Name", "C4-Club", "C4-DSV"},
                                              {"Crew5-Name", "C5-Club", "C5-DSV"},
                                              {"Crew6-Name", "C6-Club", "C6-DSV"}};
    // Three captions per further crew person, in the order V, C3 to C6.
    for (int p = 1; p < c.crewSize; ++p)
        for (const char *h : further[p - 1])
            header << QString::fromLatin1(h);
    if (w != ScoringKind::ClassScoring)
        header << QStringLiteral("Boots-Typ");
    if (yst)
        header << QStringLiteral("Ystick");
    if (w == ScoringKind::TimeOnTime)
        header << QStringLiteral("ILC");
    if (w == ScoringKind::TimeOnDistance)
        header << QStringLiteral("GPH");
    header << QStringLiteral("Klassen-Name");
    QStringList lines{tabbed(header)};

    // The name is left untrimmed when only one part is filled; it is empty only when both parts
    // are blank.
    auto fullName = [](const ListPerson &p) {
        const QString name = p.first + u' ' + p.family;
        return name.trimmed().isEmpty() ? QString() : name;
    };
    for (const ScoringEntry &boat : scored.workspace) {
        const ListEntry *e = src.entry(boat.entryKey);
        if (!e)
            continue;
        QStringList cells{rankCell(boat), decimalText(boat.totalPoints, 1, separator)};
        if (r.nationality)
            cells << e->nationality;
        cells << e->sailNumber;
        if (r.yachtBesideSail)
            cells << e->yachtName;
        if (r.bowBesideSail)
            cells << e->bowNumber;
        const ListPerson &helm = e->persons[0];
        cells << fullName(helm) << helm.club << helm.federation;
        // Filled persons first: an empty one leaves no gap.
        int empty = 0;
        // Filled persons are packed to the left and the gaps padded at the end. Example: with crew
        // size 3 and an empty second person, the third person's three cells follow the helm, then
        // three empty cells.
        for (int p = 1; p < c.crewSize && p < 6; ++p) {
            const ListPerson &person = e->persons[static_cast<size_t>(p)];
            if (person.isEmpty())
                ++empty;
            else
                cells << fullName(person) << person.club << person.federation;
        }
        for (int i = 0; i < 3 * empty; ++i)
            cells << QString();
        if (w != ScoringKind::ClassScoring)
            cells << e->boat;
        if (yst)
            cells << e->yardstick;
        if (w == ScoringKind::TimeOnTime)
            cells << decimalText(e->ilc, 4, separator);
        if (w == ScoringKind::TimeOnDistance)
            cells << decimalText(e->gph, 1, separator);
        cells << c.name;
        lines << tabbed(cells);
    }

    // The heading always follows the boats; the event data under it needs the regatta record.
    lines << QString() << QStringLiteral("D A T E N   F Ü R   U R K U N D E N D R U C K");
    if (r.open) {
        QString kind;
        // Group scoring wins over the scoring kind. A time-on-distance or unset kind leaves the
        // kind text empty.
        if (c.groupScoring)
            kind = QStringLiteral("Gruppen-Wertung");
        else if (w == ScoringKind::ClassScoring)
            kind = QStringLiteral("Klassen-Wertung");
        else if (w == ScoringKind::Yardstick)
            kind = QStringLiteral("Yardstick-Wertung");
        else if (w == ScoringKind::YardstickCurrent)
            kind = QStringLiteral("Yardstick/Strom-Wertung");
        else if (w == ScoringKind::TimeOnTime)
            kind = QStringLiteral("ORC Club-ILC");
        // The class line is cut to 33 characters, its "Klasse: " prefix included.
        lines << QStringLiteral("Veranstaltung: ") + r.name << (QStringLiteral("Klasse: ") + c.name).left(33)
              << QStringLiteral("Datum: ") + r.date << QStringLiteral("WF-Ltr: ") + r.raceOfficer
              << QStringLiteral("Wertungs-Art: ") + kind
              << QStringLiteral("Punkt-System: ")
                + (c.pktSystem == QLatin1String("BPS") ? QStringLiteral("Bonuspunkt-System")
                                                       : QStringLiteral("Low-Point-System"));
    }
    return lines;
}

} // namespace kelvane::TextLists

namespace kelvane {

QStringList ListTable::lines() const
{
    // The title comes first, then the head block, the captions and one empty line. Each row is
    // followed at once by its crew lines, and the closing lines come last.
    QStringList out{title};
    out << headBlock << TextLists::tabbed(columns) << QString();
    for (const Row &row : rows) {
        out << TextLists::tabbed(row.cells);
        for (const QStringList &child : row.children)
            out << TextLists::tabbed(child);
    }
    out << closing;
    return out;
}

} // namespace kelvane
