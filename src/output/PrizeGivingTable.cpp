/*
 * Builds the prize-giving and press lists as one table that both the HTML page and the printed
 * list lay out. The columns are chosen first, from the list type, the choice and the regatta's and
 * class's flags. The scoring workspace is then walked in order, and each boat with an entry gets
 * one row whose cells are filled column by column according to each header's kind. Per-person
 * columns carry one value per listed person; `perPerson` tells the layouts which columns to spread
 * over child lines.
 */
#include "output/PrizeGivingTable.h"

#include "common/DecimalText.h"
#include "output/HtmlLists.h"

namespace kelvane {

using namespace ListCells;

bool PrizeGivingTable::perPerson(Column kind)
{
    return kind == Column::Persons || kind == Column::BirthYears || kind == Column::Club || kind == Column::Federation;
}

PrizeGivingTable prizeGivingTable(const ListSource &src, const ScoredClass &scored, const ListChoice &choice, QChar separator)
{
    using Column = PrizeGivingTable::Column;
    const ListRegatta &r = src.regatta;
    const ListClass &c = src.cls;
    const ListCaptions cap = r.captions();
    const bool en = cap.english();
    const bool press = choice.listType == ListType::Press;
    const bool homeTown = press && choice.homeTown;
    // Club data shows unless a home-town press list replaces it, or a prize-giving list's choice
    // asks for none; `withoutClubData` has no effect on the press list.
    const bool clubData = !homeTown && !(!press && choice.withoutClubData);
    // The ranking points column appears only for class status 2 with a ranking list.
    const bool rankingColumn = c.status == 2 && c.rankingList;

    PrizeGivingTable t;
    t.boats = static_cast<int>(scored.workspace.size());
    t.listed = HtmlLists::selectedBoats(choice, t.boats);
    const QString heading = press ? (en ? QStringLiteral("Results for the press: ") : QStringLiteral("Ergebnisliste für Presse: "))
                                  : (en ? QStringLiteral("Results for the prize-giving: ")
                                        : QStringLiteral("Ergebnisliste für Siegerehrung: "));
    t.title = heading + c.name + HtmlLists::boatSelectionSuffix(choice, t.listed, t.boats, cap);

    const QList<Identity> ids = identityColumns(r);
    t.columns << PrizeGivingTable::Header{Column::Rank, cap(21)};
    for (Identity id : ids)
        t.columns << PrizeGivingTable::Header{Column::Identity, identityHeader(id, r, cap), id};
    // The persons caption depends on crew size: 78 for 1, 55 for 2, 56 for anything larger.
    t.columns << PrizeGivingTable::Header{Column::Persons, cap(c.crewSize == 1 ? 78 : c.crewSize == 2 ? 55 : 56)};
    if (c.birthYear)
        t.columns << PrizeGivingTable::Header{Column::BirthYears, cap(10)};
    if (homeTown)
        t.columns << PrizeGivingTable::Header{Column::HomeTown, en ? QStringLiteral("Home town") : QStringLiteral("Heimatort")};
    if (clubData) {
        t.columns << PrizeGivingTable::Header{Column::Club, QStringLiteral("Club")};
        // Without federation numbers in the regatta, the club column stands alone.
        if (!r.noFederation)
            t.columns << PrizeGivingTable::Header{Column::Federation, QStringLiteral("DSVNr")};
    }
    t.columns << PrizeGivingTable::Header{Column::ClubName, cap(91)};
    t.columns << PrizeGivingTable::Header{Column::Total, cap(23)};
    if (rankingColumn)
        t.columns << PrizeGivingTable::Header{Column::RankingPoints, cap(58)};

    int n = 0;
    for (const ScoringEntry &boat : scored.workspace) {
        // `n` counts workspace boats, including those whose entry is missing, so with `listed` 3
        // and no entry for the second boat, only two rows result.
        if (n == t.listed)
            break;
        ++n;
        const ListEntry *e = src.entry(boat.entryKey);
        if (!e)
            continue;
        // The helmsman is always listed, even with a blank name; further crew members up to the
        // class crew size, and never beyond index 5, are listed only when they have a family name.
        QList<const ListPerson *> persons{&e->persons[0]};
        for (int i = 1; i < c.crewSize && i < 6; ++i)
            if (!e->persons[static_cast<size_t>(i)].family.trimmed().isEmpty())
                persons << &e->persons[static_cast<size_t>(i)];
        // Maps one part of a person over the listed persons, in their order, giving the cell of a
        // per-person column.
        auto each = [&](auto part) {
            QStringList values;
            for (const ListPerson *p : persons)
                values << part(*p);
            return values;
        };
        PrizeGivingTable::Row row;
        for (const PrizeGivingTable::Header &h : t.columns) {
            switch (h.kind) {
            case Column::Rank: row.cells << QStringList{rankCell(boat)}; break;
            case Column::Identity: row.cells << QStringList{identityCell(h.identity, r, *e)}; break;
            case Column::Persons: row.cells << each([&](const ListPerson &p) { return displayName(p, r); }); break;
            case Column::BirthYears: row.cells << each([](const ListPerson &p) { return p.birthYear; }); break;
            case Column::HomeTown: row.cells << QStringList{e->homeTown}; break;
            case Column::Club: row.cells << each([](const ListPerson &p) { return p.club; }); break;
            case Column::Federation: row.cells << each([](const ListPerson &p) { return p.federation; }); break;
            // The full club name comes from the helmsman only, so it is a single value per boat.
            case Column::ClubName: row.cells << QStringList{e->persons[0].fullClub}; break;
            // Total points with one decimal and ranking points with two, each using the given
            // separator.
            case Column::Total: row.cells << QStringList{decimalText(boat.totalPoints, 1, separator)}; break;
            case Column::RankingPoints: row.cells << QStringList{decimalText(boat.rankingPoints, 2, separator)}; break;
            }
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

} // namespace kelvane
