/*
 * Builds the report-engine definitions of the printed results, prize-giving and entry lists from
 * the tables the text lists already build. `fromTable` spreads a table's head block, captions and
 * closing lines over title block, columns, summary and footer, and `recordsOf` hands out its rows
 * one per call through a shared cursor. `results` and `prizeGiving` then replace the header with
 * caption items flowed into lines. `applyPageSettings` must run before the header is flowed,
 * because `headerWidth` reads the logo it sets. `placeTimeStamp` must run before `flowed`, so that
 * a stamp that does not fit beside the title becomes the first item of the first line group.
 */
#include "output/PrintedLists.h"

#include "output/ListCaptions.h"
#include "output/ListCells.h"
#include "output/PrizeGivingTable.h"

#include <QRegularExpression>

#include <memory>

namespace kelvane::PrintedLists {

namespace {

/// Items side by side in lines no wider than `width`; each group starts a line of its own.
QStringList flowed(const QList<QStringList> &groups, double width, double fontPt)
{
    // Six spaces between items on a line; a group that does not fit breaks before the item that
    // overflows, so with room for "A      B" but not for C the lines are "A      B" and "C".
    const QString gap = QStringLiteral("      ");
    QStringList lines;
    for (const QStringList &items : groups) {
        QString line;
        for (const QString &item : items) {
            const QString candidate = line.isEmpty() ? item : line + gap + item;
            // Only a non-empty line is broken, so an item wider than `width` stands alone on its
            // line rather than leaving an empty line before it.
            if (!line.isEmpty() && Report::textWidth(candidate, fontPt) > width) {
                lines << line;
                line = item;
            } else {
                line = candidate;
            }
        }
        // An empty group adds no line.
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

/// The width the page header's lines have: the printable width, less the logo's box beside
/// them on the first page (so that the logo never makes the list smaller).
double headerWidth(const Report::Definition &d)
{
    double width = Report::printableSize(d).width();
    if (!d.logo.isNull())
        width -= d.logo.boxMm.width() * 72.0 / 25.4 + d.fontPt;
    return width;
}

/// The time stamp right of the title where both fit in the line, else first among the
/// header's lines: a long title never makes the list smaller.
void placeTimeStamp(Report::Definition &d, const QString &stamp, QList<QStringList> &groups)
{
    const double titlePt = Report::titleFontPt(d);
    // Title and stamp are both measured in the bold title font, with three list font sizes of
    // space between them; at 8 pt, a 300 pt title and a 100 pt stamp need 424 pt of header width.
    if (Report::textWidth(d.title, titlePt, true) + 3 * d.fontPt + Report::textWidth(stamp, titlePt, true) <= headerWidth(d)) {
        d.headerRight = stamp;
        return;
    }
    // `fromTable` may already have set the bare stamp here, so it is cleared; otherwise the stamp
    // would stand twice.
    d.headerRight.clear();
    // Without any group the stamp would have no line to lead, so an empty group is made for it.
    if (groups.isEmpty())
        groups << QStringList();
    groups.first().prepend(stamp);
}

/// A caption and its value, nothing when the value is empty.
void item(QStringList &items, const QString &caption, const QString &value)
{
    // Blank values are dropped. The trimmed value follows the caption with no separator, so
    // callers add a space to captions that lack one.
    if (!value.trimmed().isEmpty())
        items << caption + value.trimmed();
}

/// Organiser, event and date.
QStringList eventItems(const ListSource &src)
{
    const ListRegatta &r = src.regatta;
    const ListCaptions cap = r.captions();
    QStringList items;
    // The organiser shows even when `open` is false; event name and date only when it is true.
    item(items, cap(77) + u' ', r.organiserClub);
    if (r.open) {
        item(items, cap(95), r.name);
        item(items, cap(12), r.date);
    }
    return items;
}

/// Race officer, jury and racing area.
QStringList officialItems(const ListSource &src)
{
    const ListRegatta &r = src.regatta;
    const ListCaptions cap = r.captions();
    QStringList items;
    if (r.open) {
        item(items, cap(24), r.raceOfficer);
        if (r.jury)
            item(items, cap(102), r.juryName);
    }
    // The racing area shows whether or not `open` is set.
    item(items, cap(49) + u' ', r.racingArea);
    return items;
}

} // namespace

bool isPrintable(int listType)
{
    return listType == ListType::EntryList || ListType::isResultsList(listType) || listType == ListType::PrizeGiving
        || listType == ListType::Press || listType == ListType::ClubsList || listType == ListType::FeeStatement
        || listType == ListType::FinishOrder || listType == ListType::Team || ListType::printsOnceForAllClasses(listType);
}

Report::Definition fromTable(const ListTable &table, const ListSource &src, const QString &timeStamp)
{
    Report::Definition d;
    d.title = table.title;
    d.headerRight = timeStamp;
    // The class name always leads the subtitle; the regatta name is added only when `open` is set
    // and the name is not empty.
    QString sub = src.cls.name;
    if (src.regatta.open && !src.regatta.name.isEmpty())
        sub += QStringLiteral("  -  ") + src.regatta.name;
    d.subtitle << sub;
    d.titleBlock = table.headBlock;
    // Trailing empty lines are removed and exactly one is put back, so a head block is followed by
    // one line's space whatever it ended with, and an empty one adds nothing.
    while (!d.titleBlock.isEmpty() && d.titleBlock.last().isEmpty())
        d.titleBlock.removeLast();
    if (!d.titleBlock.isEmpty())
        d.titleBlock << QString(); // a line's space above the column captions
    d.columns = table.columns;

    // The text list's closing lines are tab-separated; on paper the legend needs no columns.
    const QString footer = listFooterText(src.regatta.language);
    for (const QString &line : table.closing) {
        // Each closing line has its tabs turned to spaces and is trimmed; only a line equal to the
        // language's footer text goes to the footer, and every other line, empty ones included,
        // goes to the summary.
        const QString text = QString(line).replace(u'\t', u' ').trimmed();
        if (text == footer)
            d.footer = footer;
        else
            d.summary << text;
    }
    while (!d.summary.isEmpty() && d.summary.last().isEmpty())
        d.summary.removeLast();
    d.pageCaption = src.regatta.captions()(38);

    d.nextRecord = recordsOf(table.rows);
    return d;
}

std::function<std::optional<Report::Record>()> recordsOf(std::vector<ListTable::Row> rows)
{
    // Rows and cursor live in shared pointers, so every copy of the returned function moves the
    // same position and hands each row out once; after the last row every call returns `nullopt`.
    auto held = std::make_shared<std::vector<ListTable::Row>>(std::move(rows));
    auto next = std::make_shared<size_t>(0);
    return [held, next]() -> std::optional<Report::Record> {
        if (*next >= held->size())
            return std::nullopt;
        const ListTable::Row &row = (*held)[(*next)++];
        return Report::Record{row.cells, row.children};
    };
}

void applyPageSettings(Report::Definition &d, const ListRegatta &regatta, const ListGraphics &graphics)
{
    // The regatta's extra top and bottom margins are added to the definition's margins only when
    // `marginsEnlarged` is set.
    if (regatta.marginsEnlarged) {
        d.marginsMm.setTop(d.marginsMm.top() + regatta.topMarginMm);
        d.marginsMm.setBottom(d.marginsMm.bottom() + regatta.bottomMarginMm);
    }
    // Logo and banner are taken from `graphics` as they are, replacing whatever the definition
    // held.
    d.logo = graphics.logo;
    d.banner = graphics.banner;
}

QList<QStringList> signatureFields(const ListRegatta &r)
{
    // Any language other than English gets the German captions.
    const bool en = r.language == ListLanguage::English;
    QList<QStringList> fields;
    fields << QStringList{en ? QStringLiteral("Posted (date, time)") : QStringLiteral("Aushang (Datum, Uhrzeit)")};
    fields << QStringList{en ? QStringLiteral("Race Officer") : QStringLiteral("Wettfahrtleiter"), r.raceOfficer.trimmed()};
    // The jury field appears when the regatta has a jury or when a jury name is given without the
    // flag.
    if (r.jury || !r.juryName.trimmed().isEmpty())
        fields << QStringList{en ? QStringLiteral("Jury") : QStringLiteral("Schiedsgericht"), r.juryName.trimmed()};
    return fields;
}

QStringList wrapped(const QString &text, double widthPt, double fontPt)
{
    // CRLF is tried before the single characters, so a Windows line break counts as one break and
    // not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines;
    for (const QString &paragraph : text.split(lineBreak)) {
        QString line;
        for (const QString &word : paragraph.split(u' ')) {
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            if (!line.isEmpty() && Report::textWidth(candidate, fontPt) > widthPt) {
                lines << line;
                line = word;
            } else {
                line = candidate;
            }
        }
        // Every paragraph adds its last line, even an empty one, so blank lines inside the text
        // survive; only trailing blank lines are removed below.
        lines << line;
    }
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

Report::Definition results(const ListSource &src, const ScoredClass &scored, const ListChoice &choice, QChar separator,
                           const QString &timeStamp, const ListGraphics &graphics)
{
    const ListClass &c = src.cls;
    const ListCaptions cap = src.regatta.captions();
    const bool single = choice.singleRace();
    Report::Definition d = fromTable(TextLists::resultsTable(src, scored, choice, separator, true), src, timeStamp);
    // Results print at 8 pt; only the Results4Times and Results15 types turn to landscape.
    d.fontPt = 8;
    if (choice.listType == ListType::Results4Times || choice.listType == ListType::Results15)
        d.orientation = QPageLayout::Landscape;
    applyPageSettings(d, src.regatta, graphics);

    // The page header says everything about the list on every page, so a page read alone
    // (pinned on the notice board) is complete.
    d.title = resultTitleCaption(cap, c.status) + c.name;
    if (single)
        d.title += QStringLiteral("  -  ") + cap(4) + u' ' + choice.raceText;
    // The head block from the table is dropped; the flowed header lines built below take its place
    // on every page.
    d.titleBlock.clear();
    d.subtitleBold = false;
    // The legend in the list's language (the text list writes it in German).
    d.summary = ListCells::legendLines(scored.workspace.flags, cap);
    if (!d.summary.isEmpty())
        d.summary.prepend(QString()); // apart from the last boat
    // Three groups, each starting a line of its own: organiser and event, officials and racing
    // area, and points system with scoring line.
    QList<QStringList> header{eventItems(src), officialItems(src),
                              {pointsSystemLine(cap, c.pktSystem, src.regatta.rules), TextLists::resultsScoringLine(src, choice, separator)}};
    placeTimeStamp(d, cap(54) + timeStamp, header);
    d.subtitle = flowed(header, headerWidth(d), d.fontPt);

    // A single-race list shows data for that race only; otherwise `racesOnPaper` chooses the races
    // from the marks and the list type.
    const QList<int> races = single ? QList<int>{choice.race} : ListCells::racesOnPaper(scored.marks, choice.listType);
    const ListCells::RaceDataTable data = ListCells::raceDataTable(src, races);
    // The race data block is added only when there are rows; its header row is the corner caption
    // followed by one caption per race.
    if (!data.rows.isEmpty()) {
        Report::Block table;
        table.columns = QStringList{data.corner} + data.races;
        table.valuesRight = true; // wind directions, forces and lengths under their races
        for (const ListCells::RaceDataTable::Row &row : data.rows)
            table.rows << QStringList{row.caption} + row.values;
        d.blocks << table;
    }
    if ((c.printFlags & PrintNote) && !c.note.trimmed().isEmpty()) {
        Report::Block note;
        note.heading = cap(48);
        // The note wraps to the full printable width, not to `headerWidth`, because the logo only
        // stands beside the header.
        note.lines = wrapped(c.note, Report::printableSize(d).width(), d.fontPt);
        d.blocks << note;
    }
    // Only status 2 gets the signature block.
    if (c.status == 2) {
        Report::Block signatures;
        signatures.signatures = signatureFields(src.regatta);
        d.blocks << signatures;
    }
    return d;
}

Report::Definition prizeGiving(const ListSource &src, const ScoredClass &scored, const ListChoice &choice, QChar separator,
                               const QString &timeStamp, const ListGraphics &graphics)
{
    const PrizeGivingTable table = prizeGivingTable(src, scored, choice, separator);
    const ListCaptions cap = src.regatta.captions();
    // A fresh definition, not `fromTable`: the prize-giving table has per-person cells, which the
    // records below spread over child lines.
    Report::Definition d;
    d.fontPt = 9;
    applyPageSettings(d, src.regatta, graphics);
    d.title = table.title;
    d.subtitleBold = false;
    QList<QStringList> header{eventItems(src)};
    placeTimeStamp(d, cap(54) + timeStamp, header);
    d.subtitle = flowed(header, headerWidth(d), d.fontPt);
    for (const PrizeGivingTable::Header &h : table.columns)
        d.columns << h.caption;
    d.footer = listFooterText(src.regatta.language);
    d.pageCaption = cap(38);

    // The first person of a boat stands in its line, the others under it in their columns.
    auto records = std::make_shared<std::vector<Report::Record>>();
    for (const PrizeGivingTable::Row &row : table.rows) {
        Report::Record record;
        // Starts at 1, so a boat whose cells each hold one value gets no child lines.
        qsizetype persons = 1;
        for (const QStringList &cell : row.cells) {
            record.cells << cell.value(0);
            persons = std::max(persons, cell.size());
        }
        // Each further person gets a child line: per-person columns hold that person's value
        // (empty when the cell has fewer values) and every other column is empty. A boat with
        // helmsman and two crew gives one main line and two child lines.
        for (qsizetype p = 1; p < persons; ++p) {
            QStringList line;
            for (qsizetype i = 0; i < row.cells.size(); ++i)
                line << (PrizeGivingTable::perPerson(table.columns[i].kind) ? row.cells[i].value(p) : QString());
            record.children << line;
        }
        records->push_back(std::move(record));
    }
    // The same shared cursor as `recordsOf`: each record is handed out once, then `nullopt`.
    auto next = std::make_shared<size_t>(0);
    d.nextRecord = [records, next]() -> std::optional<Report::Record> {
        if (*next >= records->size())
            return std::nullopt;
        return (*records)[(*next)++];
    };
    return d;
}

Report::Definition entries(const ListSource &src, const ListChoice &choice, QChar separator, const QString &timeStamp,
                           const ListGraphics &graphics)
{
    Report::Definition d = fromTable(TextLists::entriesTable(src, choice, separator), src, timeStamp);
    d.fontPt = 10;
    // The footer found among the table's closing lines is kept; only when none was found is the
    // language's footer text used.
    if (d.footer.isEmpty())
        d.footer = listFooterText(src.regatta.language);
    applyPageSettings(d, src.regatta, graphics);
    return d;
}

} // namespace kelvane::PrintedLists
