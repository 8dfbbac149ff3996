/*
 * Builds the race-office lists (sailing clubs, entry-fee statement, finish order of one race) as
 * report definitions. loadOfficeSource first copies the open tables into a plain OfficeSource, and
 * every list function reads only that snapshot. The rows are prepared in full and then handed to
 * the report engine one at a time through recordsOf. The fee and finish-order lists also hook into
 * the laid-out bands through beforeBand.
 */
#include "output/OfficeLists.h"

#include "common/Numbers.h"
#include "data/EntryIdentity.h"
#include "data/Keys.h"
#include "data/TDataModule2.h"
#include "data/TableBulk.h"

#include <QMap>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kelvane {

namespace {

/// Hands out prepared records one by one, as the report engine asks for them.
std::function<std::optional<Report::Record>()> recordsOf(std::vector<Report::Record> records)
{
    // Both pieces live in shared pointers so that copies of the returned function share one
    // cursor. Each call returns a copy of the next record, and once the end is reached every
    // further call gives nullopt.
    auto rows = std::make_shared<std::vector<Report::Record>>(std::move(records));
    auto next = std::make_shared<size_t>(0);
    return [rows, next]() -> std::optional<Report::Record> {
        if (*next >= rows->size())
            return std::nullopt;
        return (*rows)[(*next)++];
    };
}

/// Regatta name and date under the title of the lists that cover the whole regatta.
QString regattaLine(const ListRegatta &r)
{
    // A name and a date are joined by two blanks, a dash and two blanks; if only one is given it
    // stands alone. Both empty gives an empty text, and the callers then add no subtitle line.
    QStringList parts;
    if (!r.name.trimmed().isEmpty())
        parts << r.name.trimmed();
    if (!r.date.trimmed().isEmpty())
        parts << r.date.trimmed();
    return parts.join(QStringLiteral("  -  "));
}

} // namespace

// This is a linear search that returns the first class with the number, or nullptr, which callers
// must check.
const OfficeClass *OfficeSource::cls(int number) const
{
    for (const OfficeClass &c : classes)
        if (c.number == number)
            return &c;
    return nullptr;
}

const OfficeEntry *OfficeSource::entry(const QString &key) const
{
    for (const OfficeEntry &e : entries)
        if (e.key == key)
            return &e;
    return nullptr;
}

// A closed table leaves its part of the source empty. A race outside 1..MaxRaces reads no results
// and leaves src.race as it was.
OfficeSource loadOfficeSource(TDataModule2 &dm, int race)
{
    OfficeSource src;
    src.regatta = loadListRegatta(dm);
    if (dm.Klassen.isOpen()) {
        // The crew size is clamped to 1..6, so a stored 9 counts as 6.
        TableScan k(dm.Klassen.filePath(), {"KlNr", "KlName", "Msch_St", "Erg_Art", "Gr_Wert"});
        while (k.next())
            src.classes.push_back({k.integer(0), k.text(1), std::clamp(storedInteger(k.text(2), 1), 1, 6), k.text(3),
                                   k.logical(4)});
        std::sort(src.classes.begin(), src.classes.end(),
                  [](const OfficeClass &a, const OfficeClass &b) { return a.number < b.number; });
    }
    if (dm.Segler.isOpen()) {
        // PKl is read as index 5, so the identity fields fill indices 0 to 4. The persons follow
        // in blocks of four: p = 0 reads 9..12 (helmsman), p = 1 reads 13..16 and p = 2 reads
        // 17..20.
        TableScan s(dm.Segler.filePath(),
                    entryIdentityFields() << QStringList{"PKl", "StGeld", "ZArt", "StGeld2", "StmName", "StmVName",
                                                         "StmClub", "StmDSV", "VschName", "VschVName", "VschClub",
                                                         "VschDSV", "Vsch2Name", "Vsch2VName", "Vsch2Club", "Vsch2DSV"});
        while (s.next()) {
            OfficeEntry e;
            readEntryIdentity(s, e);
            e.primaryClass = s.text(5);
            e.fee = s.real(6);
            e.feeKind = s.text(7);
            // The exchange format writes an untyped fee as 0, so 0 cannot tell "never typed"
            // from "nothing paid": only a fee other than 0 counts as given.
            e.lateFeeGiven = !s.text(8).isEmpty() && s.real(8) != 0.0;
            // The amount is kept even when lateFeeGiven is false; feeStatement uses it only when
            // the flag is set.
            e.lateFee = s.real(8);
            for (int p = 0; p < 3; ++p)
                e.persons[static_cast<size_t>(p)] = {s.text(9 + 4 * p), s.text(10 + 4 * p), s.text(11 + 4 * p),
                                                     s.text(12 + 4 * p)};
            src.entries.push_back(std::move(e));
        }
    }
    // clubsOpen is set only when the table is open and has a path. Without it, clubName gives
    // every club an empty name.
    if (dm.Clubs.isOpen() && !dm.Clubs.filePath().isEmpty()) {
        src.clubsOpen = true;
        TableScan c(dm.Clubs.filePath(), {"Club", "DSVNr", "ClubName"});
        while (c.next())
            src.clubs.push_back({c.text(0), c.text(1), c.text(2)});
    }
    if (race >= 1 && race <= MaxRaces && dm.Ergeb.isOpen()) {
        src.race = race;
        TableScan e(dm.Ergeb.filePath(), {"SSNr", "Wfx", "Nat", "SNr", "GesegRang", "GesegZeit", "DNF", "PKlGr"});
        // Only the results of the requested race (the Wfx field) are kept.
        while (e.next())
            if (e.integer(1) == race)
                src.results.push_back({e.text(0), e.text(2), e.text(3), e.text(4), e.text(5), e.text(6), e.text(7)});
    }
    return src;
}

namespace OfficeLists {

QString boatNameCell(const ListRegatta &r, const QString &yachtName, const QString &bowNumber)
{
    // The bow number wins when both options are set. With neither set the cell is empty, matching
    // the empty caption that makes finishOrder drop the column.
    if (r.bowBesideSail)
        return bowNumber;
    return r.yachtBesideSail ? yachtName : QString();
}

QString boatNameCaption(const ListRegatta &r, const ListCaptions &captions)
{
    if (r.bowBesideSail)
        return QStringLiteral("Bug-Nr");
    return r.yachtBesideSail ? captions(5) : QString();
}

// --- clubs list ---------------------------------------------------------------------------

QString clubsListRefusal()
{
    return QStringLiteral("Die Liste der Segelclubs kann nicht gedruckt werden,\r"
                          "weil unter \"Optionen\" die DSV-Nummern unterdrückt wurden.");
}

namespace {

/// The club's name for an abbreviation and number: the records with the abbreviation (any
/// case) are searched in key order for the number (any case).
QString clubName(const OfficeSource &src, const QString &club, const QString &federation)
{
    // If a record has the abbreviation but none of those records has the number, the mismatch text
    // is returned; if no record has the abbreviation, the unknown-club text is returned. The first
    // record matching both gives the name.
    if (!src.clubsOpen)
        return {};
    bool known = false;
    for (const ClubRecord &c : src.clubs) {
        if (c.club.compare(club, Qt::CaseInsensitive) != 0)
            continue;
        known = true;
        if (c.federation.compare(federation, Qt::CaseInsensitive) == 0)
            return c.name;
    }
    return known ? QStringLiteral("***   Keine Übereinstimmung zwischen Club-Abkürzung und DSV-Nr!")
                 : QStringLiteral("***   Unbekannter Club!");
}

} // namespace

// An entry without a primary class is skipped. Persons are taken up to the class's crew size, at
// most the three stored; an unknown class counts only the helmsman.
std::vector<ClubRow> clubRows(const OfficeSource &src)
{
    // Keyed by the padded pair, so "SVT" and "SVT " count once and sort as the list reads.
    QMap<QString, ClubRow> pairs;
    for (const OfficeEntry &e : src.entries) {
        if (e.primaryClass.trimmed().isEmpty())
            continue;
        const OfficeClass *c = src.cls(storedInteger(e.primaryClass, 0));
        const int persons = std::min(3, c ? c->crewSize : 1);
        for (int p = 0; p < persons; ++p) {
            const OfficePerson &person = e.persons[static_cast<size_t>(p)];
            if (person.club.trimmed().isEmpty())
                continue;
            const QString key = person.club.leftJustified(8) + person.federation.leftJustified(5);
            if (!pairs.contains(key))
                pairs.insert(key, {person.club.trimmed(), person.federation.trimmed(), {}});
        }
    }
    std::vector<ClubRow> rows;
    for (ClubRow row : pairs) {
        // The club name is looked up once for each distinct pair, not for each person.
        row.name = clubName(src, row.club, row.federation);
        rows.push_back(std::move(row));
    }
    return rows;
}

Report::Definition clubs(const OfficeSource &src, const QString &timeStamp)
{
    Report::Definition d;
    d.title = QStringLiteral("Segelclubs der Regatta-Segler");
    d.headerRight = timeStamp;
    if (const QString line = regattaLine(src.regatta); !line.isEmpty())
        d.subtitle << line;
    d.columns = {QStringLiteral("Segelclub"), QStringLiteral("DSV-Nr"), QStringLiteral("Name des Segelclubs")};
    std::vector<Report::Record> records;
    for (const ClubRow &row : clubRows(src))
        records.push_back({{row.club, row.federation, row.name}, {}});
    d.nextRecord = recordsOf(std::move(records));
    d.footer = listFooterText();
    d.fontPt = 12;
    return d;
}

// --- entry-fee statement ------------------------------------------------------------------

QString amountText(double amount, QChar separator)
{
    // A sum of fees may come out as -0.0000001: no "-0,00" on paper.
    const double rounded = std::round(amount * 100.0) / 100.0;
    // A worked case: 7.5 gives round(750) / 100 = 7.5, printed as "7.50" and then "7,50" with a
    // comma separator.
    QString text = QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', 2);
    return text.replace(u'.', separator);
}

FeeStatement feeStatement(const OfficeSource &src)
{
    // The rows follow the class numbers as text, as the stored class field is ordered:
    // "1", "10", "11", "2" …
    QMap<QString, FeeClassRow> byClass;
    for (const OfficeEntry &e : src.entries) {
        const int number = storedInteger(e.primaryClass, 0);
        // Entries with an empty class field or class number 0 are left out of every row and of the
        // totals.
        if (e.primaryClass.trimmed().isEmpty() || number == 0)
            continue;
        // The key is rebuilt from the number, so stored " 3" and "3" share one row.
        FeeClassRow &row = byClass[QString::number(number)];
        row.classNumber = number;
        ++row.fees.boats;
        const double fee = e.fee;
        const QString &kind = e.feeKind;
        // B counts as cash, S as cheque and U as transfer. With F or no kind, a positive fee is
        // cash; otherwise F counts as exempt and no kind counts as not paid. Any other kind counts
        // the boat but adds its fee to no column.
        if (kind == QLatin1String("B"))
            row.fees.cash += fee;
        else if (kind == QLatin1String("S"))
            row.fees.cheque += fee;
        else if (kind == QLatin1String("U"))
            row.fees.transfer += fee;
        else if (kind == QLatin1String("F") || kind.trimmed().isEmpty()) {
            if (fee > 0)
                row.fees.cash += fee;
            else if (kind == QLatin1String("F"))
                ++row.fees.exempt;
            else
                ++row.fees.notPaid;
        }
        // The late-fee line appears whenever a fee was given, but only positive amounts are added
        // to it.
        if (e.lateFeeGiven) {
            row.lateLine = true;
            if (e.lateFee > 0)
                row.lateFees += e.lateFee;
        }
    }
    FeeStatement st;
    for (FeeClassRow row : byClass) {
        // A class number missing from the Klassen table keeps an empty name.
        if (const OfficeClass *c = src.cls(row.classNumber))
            row.className = c->name;
        st.total.boats += row.fees.boats;
        st.total.notPaid += row.fees.notPaid;
        st.total.exempt += row.fees.exempt;
        // Late fees go into the total cash column and, through lateLine, into the grand total;
        // row.fees.sum() itself does not include them.
        st.total.cash += row.fees.cash + row.lateFees;
        st.total.cheque += row.fees.cheque;
        st.total.transfer += row.fees.transfer;
        st.totalSum += row.fees.sum() + (row.lateLine ? row.lateFees : 0.0);
        st.rows.push_back(std::move(row));
    }
    return st;
}

namespace {
QString totalCaption()
{
    return QStringLiteral("Gesamtsumme");
}
} // namespace

Report::Definition fees(const OfficeSource &src, QChar separator, const QString &timeStamp)
{
    Report::Definition d;
    d.title = QStringLiteral("Meldegeld - Abrechnung");
    d.headerRight = timeStamp;
    if (const QString line = regattaLine(src.regatta); !line.isEmpty())
        d.subtitle << line;
    d.columns = {QStringLiteral("Nr"),   QStringLiteral("Wertungs-Klasse"), QStringLiteral("Anzahl Boote"),
                 QStringLiteral("Bar"),  QStringLiteral("Scheck"),          QStringLiteral("Überw."),
                 QStringLiteral("Summe"), QStringLiteral("Nicht Bezahlt"),  QStringLiteral("M-geld frei")};
    auto amount = [separator](double a) { return amountText(a, separator); };
    // Cash, cheque and transfer stay empty at 0,00; the sum is always there.
    auto optional = [separator](double a) {
        const QString text = amountText(a, separator);
        // The comparison is with the zero text in the same separator, so it holds for "0,00" and
        // "0.00" alike.
        return text == amountText(0.0, separator) ? QString() : text;
    };
    auto sumsCells = [&](const FeeSums &s, double sum) {
        return QStringList{QString::number(s.boats), optional(s.cash),        optional(s.cheque),
                           optional(s.transfer),     amount(sum),              QString::number(s.notPaid),
                           QString::number(s.exempt)};
    };
    const FeeStatement st = feeStatement(src);
    std::vector<Report::Record> records;
    for (const FeeClassRow &row : st.rows) {
        // The nine cells match the nine columns. The late-fee child line leaves the boats column
        // empty and puts its amount under Bar and Summe.
        Report::Record r{QStringList{QString::number(row.classNumber), row.className} + sumsCells(row.fees, row.fees.sum()), {}};
        if (row.lateLine)
            r.children << QStringList{QString(), QStringLiteral("Nachmeldegeld"), QString(), amount(row.lateFees), QString(),
                                      QString(), amount(row.lateFees)};
        records.push_back(std::move(r));
    }
    // The totals stand apart: a blank line above them, bold figures and a rule below.
    records.push_back({{}, {}});
    records.push_back({QStringList{QString(), totalCaption()} + sumsCells(st.total, st.totalSum), {}});
    d.nextRecord = recordsOf(std::move(records));
    d.beforeBand = [](Report::Band &band, int) {
        // The totals line is recognised by its caption in the first cell of a detail band placed
        // right of x 0. Every band, matched or not, gets true.
        if (band.kind == Report::BandKind::Detail && !band.lines.isEmpty() && !band.lines[0].cells.isEmpty()
            && band.lines[0].cells[0].x > 0 && band.lines[0].cells[0].text == totalCaption()) {
            for (Report::Line &l : band.lines)
                l.bold = true;
            band.ruleBelow = true;
        }
        return true;
    };
    d.footer = listFooterText();
    d.fontPt = 11;
    return d;
}

// --- finish order list --------------------------------------------------------------------

QString noResultsText(int race)
{
    // The tab splits the text into the part for the rank column and the message that finishOrder
    // places separately.
    return QStringLiteral(" \tFür die Wettfahrt %1 keine Ergebnisse gefunden!").arg(race);
}

std::vector<FinishRow> finishRows(const OfficeSource &src, int classNumber)
{
    const OfficeClass *cls = src.cls(classNumber);
    const bool groups = cls && cls->groupScoring;
    const bool places = cls && cls->resultType == QLatin1String("R");
    struct Sorted {
        QString sortKey, shown, entryKey;
        FinishRow row;
    };
    std::vector<Sorted> sorted;
    for (const OfficeResult &r : src.results) {
        // A group race's result kept the class it was sailed in; one stored without it (an
        // import of older data) counts for the class of its key rather than for none.
        const int sailedIn = groups ? storedInteger(r.groupClass, 0) : 0;
        const int owner = sailedIn != 0 ? sailedIn : Keys::classNrOf(r.key);
        if (owner != classNumber)
            continue;
        Sorted s;
        // A code such as DNF sorts and shows as itself. Without a code, a class not scored by
        // places sorts by its time.
        if (!r.code.trimmed().isEmpty())
            s.sortKey = s.shown = r.code;
        else if (!places)
            s.sortKey = s.shown = r.time;
        else if (!r.rank.trimmed().isEmpty()) {
            // Ranks are right-justified to three places so that they compare as numbers: "2"
            // becomes "  2" and sorts before " 10", because a blank precedes "1".
            s.sortKey = r.rank.trimmed().rightJustified(3);
            s.shown = r.rank.trimmed();
        } else
            s.sortKey = QStringLiteral(" ");
        s.entryKey = r.key;
        s.row.shown = s.shown;
        if (const OfficeEntry *e = src.entry(r.key)) {
            s.row.nationality = e->nationality;
            s.row.sailNumber = e->sailNumber;
            s.row.boatName = boatNameCell(src.regatta, e->yachtName, e->bowNumber);
            s.row.helmsman = joinNames(e->persons[0].family, e->persons[0].first, src.regatta.nameStructure);
        } else {
            s.row.nationality = r.nationality;
            s.row.sailNumber = r.sailNumber;
        }
        sorted.push_back(std::move(s));
    }
    // Digits and the blank sort before letters: places, then times, then codes A to Z.
    std::sort(sorted.begin(), sorted.end(), [](const Sorted &a, const Sorted &b) {
        if (const int c = a.sortKey.compare(b.sortKey); c != 0)
            return c < 0;
        if (const int c = a.shown.compare(b.shown); c != 0)
            return c < 0;
        // The tie-breaks by the shown text and then by the entry key make the order fully
        // determined.
        return a.entryKey < b.entryKey;
    });
    std::vector<FinishRow> rows;
    for (Sorted &s : sorted)
        rows.push_back(std::move(s.row));
    return rows;
}

Report::Definition finishOrder(const OfficeSource &src, int classNumber, const QString &timeStamp)
{
    const ListCaptions captions = src.regatta.captions();
    const OfficeClass *cls = src.cls(classNumber);
    Report::Definition d;
    d.title = captions.english() ? QStringLiteral("Finishing Position") : QStringLiteral("Zieleinlauf");
    d.headerRight = timeStamp;
    d.fontPt = 10;
    // An unknown class gives an empty first subtitle line.
    d.subtitle << (cls ? cls->name : QString()) << captions(113) + QStringLiteral("  ") + QString::number(src.race);
    const QString boatCaption = boatNameCaption(src.regatta, captions);
    const bool boatColumn = !boatCaption.isEmpty();
    d.columns = {captions(21), captions(2), captions(3)};
    if (boatColumn)
        d.columns << boatCaption;
    d.columns << captions(6);

    std::vector<Report::Record> records;
    for (const FinishRow &row : finishRows(src, classNumber)) {
        QStringList cells{row.shown, row.nationality, row.sailNumber};
        if (boatColumn)
            cells << row.boatName;
        cells << row.helmsman;
        records.push_back({cells, {}});
    }
    if (records.empty()) {
        // The blank stands in the rank column and the message from the next column on. The
        // message is added to the laid-out line rather than given as a cell, so that it does
        // not widen the nationality column to its own length.
        const QStringList parts = noResultsText(src.race).split(u'\t');
        // The single record carries only the blank from before the tab, so it fills the rank
        // column alone.
        records.push_back({{parts.value(0)}, {}});
        // messageX is shared so that the column header band can record where the second column
        // starts and the detail band can read it. If no header with two cells comes first, the
        // message starts at x 0.
        auto messageX = std::make_shared<double>(0.0);
        d.beforeBand = [messageX, message = parts.value(1), fontPt = d.fontPt](Report::Band &band, int) {
            if (band.lines.isEmpty())
                return true;
            QList<Report::Cell> &cells = band.lines[0].cells;
            if (band.kind == Report::BandKind::ColumnHeader && cells.size() > 1)
                *messageX = cells[1].x;
            else if (band.kind == Report::BandKind::Detail)
                cells << Report::Cell{message, *messageX, Report::textWidth(message, fontPt), false};
            return true;
        };
    }
    d.nextRecord = recordsOf(std::move(records));
    d.footer = listFooterText();
    d.pageCaption = captions(38);
    return d;
}

} // namespace OfficeLists
} // namespace kelvane
