/*
 * Builds the HTML pages of the results, prize-giving and entry lists as one string per line, each
 * page made in the same order: documentHead writes the head and the regatta's header table,
 * tableStart opens the list table, a header row and one row per boat follow, and documentEnd
 * closes it with a footer row. The footer and the legend span the column count of the last boat
 * row, or a fallback count when no boat is listed. Every text that comes from the regatta passes
 * through escaped before it goes into a cell. Cells are built with cell, which writes a
 * non-breaking space for an empty text.
 */
#include "output/HtmlLists.h"

#include "common/DecimalText.h"
#include "output/ListCells.h"
#include "output/PrizeGivingTable.h"

#include <QRegularExpression>

#include <algorithm>

namespace kelvane::HtmlLists {

using namespace ListCells;

namespace {

// Returned for every empty text, so no cell stands empty in the markup.
const QString Nbsp = QStringLiteral("  <TD>&nbsp;</TD>");

// attributes must start with a space and text must already be markup-safe; for example, (u"
// align=center", "3") gives "  <TD align=center>3</TD>".
QString cell(QStringView attributes, const QString &text)
{
    if (text.isEmpty())
        return Nbsp;
    // Thousands of cells per list: each made in one piece.
    constexpr QStringView open = u"  <TD", close = u"</TD>";
    QString html;
    // The one extra character is the '>' that closes the opening tag.
    html.reserve(open.size() + attributes.size() + 1 + text.size() + close.size());
    html.append(open).append(attributes).append(u'>').append(text).append(close);
    return html;
}

QString centered(const QString &text)
{
    return cell(u" align=center", text);
}

QString plain(const QString &text)
{
    return cell(QStringView(), text);
}

/// One header line of the page head, with the font size of its place in `FontHTMKopf`.
void extendedLine(QStringList &out, const QString &text, QChar size)
{
    out << QStringLiteral("<TR>");
    // Size '1' and any character outside '1' to '4' fall back to the H5 heading, 8pt by the style
    // sheet. Only '2' to '4' become a font size tag.
    if (size == u'1' || size < u'1' || size > u'4')
        out << QStringLiteral("  <TH><H5  align=left>") + escaped(text) + QStringLiteral("</H5>") + QStringLiteral("</TH>")
                + QStringLiteral("</TR>");
    else
        out << QStringLiteral("  <TH  align=left><font size=") + size + u'>' + escaped(text) + QStringLiteral("</Font>")
                + QStringLiteral("</TH>") + QStringLiteral("</TR>");
}

// Everything documentHead needs to know about one page. Callers fill it by aggregate
// initialization, so a field they leave out keeps its default; only prizeGiving sets prizeGiving
// to true.
struct Page {
    const ListSource &src;
    ListCaptions cap;
    QString title;
    bool entryList = false;
    bool singleRace = false;
    // Number of race columns; it decides the cell font size in the style sheet.
    int listedRaces = 0;
    QChar separator;
    QString timeStamp;
    bool prizeGiving = false; ///< prize-giving and press lists: large cells, no scoring line
};

// The page head and the start of the body. When the regatta is not open, it stops right after BODY
// with no header table. Otherwise it writes either the simple header (name, date, title, optional
// scoring line, time stamp) or the extended one, whose lines are picked and sized by the regatta's
// settings. The TITLE is at most the first 40 characters of the organiser club.
QStringList documentHead(const Page &p)
{
    const ListRegatta &r = p.src.regatta;
    const ListClass &c = p.src.cls;
    QStringList out{QStringLiteral("<HTML><HEAD><TITLE>") + escaped(r.organiserClub.left(40)) + QStringLiteral("</TITLE>"),
                    // Umlauts written as bytes (a yacht named "Tümmler" in a note) read right.
                    QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"),
                    QStringLiteral("<STYLE type=text/css>"), QStringLiteral("<!--")};
    if (r.htmlExtended)
        out << QStringLiteral("H3 {FONT-SIZE: 14pt; Font-Family: Arial, Helvetica; MARGIN-TOP: 1mm; MARGIN-BOTTOM: 0mm;}")
            << QStringLiteral("H4 {FONT-SIZE: 12pt; Font-Family: Arial, Helvetica; MARGIN-TOP: 1mm; MARGIN-BOTTOM: 0mm;}");
    else
        out << QStringLiteral("H3 {FONT-SIZE: 16pt; Font-Family: Arial, Helvetica; MARGIN-TOP: 1mm; MARGIN-BOTTOM: 0mm;}")
            << QStringLiteral("H4 {FONT-SIZE: 14pt; Font-Family: Arial, Helvetica; MARGIN-TOP: 4mm; MARGIN-BOTTOM: 0mm;}");
    out << QStringLiteral("H5 {FONT-SIZE: 8pt; Font-Family: Arial, Helvetica; MARGIN-TOP: 0mm; MARGIN-BOTTOM: 0mm;}")
        << QStringLiteral("H6 {FONT-SIZE: 8pt; Font-Family: Arial, Helvetica; Font-Weight:Lighter; MARGIN-TOP: 0mm; "
                          "MARGIN-BOTTOM: 0mm;}");
    // Fewer than seven races, or a prize-giving page, gives 10pt; for example, eight listed races
    // give 8pt.
    const QString size = p.listedRaces < 7 || p.prizeGiving ? QStringLiteral("10pt") : QStringLiteral("8pt");
    out << QStringLiteral("TD {FONT-SIZE: %1; Font-Family: Arial, Helvetica; MARGIN-TOP: 1mm;}").arg(size)
        << QStringLiteral("TH {FONT-SIZE: %1; Font-Family: Arial, Helvetica; MARGIN-TOP: 1mm;}").arg(size)
        << QStringLiteral("-->") << QStringLiteral("</STYLE>") << QStringLiteral("</HEAD>") << QStringLiteral("<BODY>");
    // Without this the header table is left out and the page goes straight to the list table that
    // the caller opens.
    if (!r.open)
        return out;

    const QString stamp = p.cap(54) + p.timeStamp;
    const QString points = pointsSystemLine(p.cap, c.pktSystem, r.rules);
    const QString scoring = scoringLine(p.cap, c.scoringLineClass(), ScoringLineForm::Html, p.singleRace, p.separator);
    if (!r.htmlExtended) {
        out << QStringLiteral("<TABLE align=center border=0 cellpadding=3 width=100%>");
        out << QStringLiteral("<TR>") << QStringLiteral("  <TH><H3>") + escaped(r.name) + QStringLiteral("</H3></TH></TR>");
        out << QStringLiteral("<TR>") << QStringLiteral("  <TH><font size=2>") + escaped(r.date) + QStringLiteral("</font></TH></TR>");
        out << QStringLiteral("<TR>") << QStringLiteral("  <TH><H3>") + escaped(p.title) + QStringLiteral("</H3></TH></TR>");
        // The scoring line appears only on result pages, and only when the class is not plain
        // class scoring or has group scoring, kangaroo starts or a final series.
        if (!p.prizeGiving && (c.scoringKind != ScoringKind::ClassScoring || c.groupScoring || c.kangaroo || c.finalSeries))
            out << QStringLiteral("<TR>") << QStringLiteral("  <TH><font size=2>") + scoring + QStringLiteral("</font></TH></TR>");
        out << QStringLiteral("<TR>") << QStringLiteral("  <TH><font size=2>") + stamp + QStringLiteral("</font></TH></TR>");
        return out;
    }
    out << QStringLiteral("<TABLE align=center border=0 cellpadding=0 width=100%>");
    // htmlFontSizes gives one size character per header line; any string shorter than nine falls
    // back to all '1', so every line is drawn as H5.
    const QString sizes = r.htmlFontSizes.size() < 9 ? QStringLiteral("111111111") : r.htmlFontSizes;
    // The nine possible header lines in a fixed order; htmlLines[i] decides whether line i is
    // written, and sizes[i] sets its size.
    const QString texts[9] = {r.organiserClub,
                              r.name,
                              p.title,
                              p.cap(12) + r.date,
                              points,
                              scoring,
                              p.cap(24) + u' ' + r.raceOfficer,
                              QStringLiteral("Jury: ") + u' ' + r.juryName,
                              p.cap(49) + u' ' + r.racingArea};
    for (int i = 0; i < 9; ++i)
        if (r.htmlLines[static_cast<size_t>(i)])
            extendedLine(out, texts[i], sizes[i]);
    // The time stamp line is always last, whatever lines were selected above it.
    out << QStringLiteral("<TR>") << QStringLiteral("  <TH><H5  align=left>") + stamp + QStringLiteral("</H5></TH></TR>");
    return out;
}

QString tableStart()
{
    return QStringLiteral("<TABLE align=center border=0 cellspacing=1 cellpadding=2 width=100%>");
}

// columns is the colspan of the footer cell, so the footer spans the whole list table.
QStringList documentEnd(int columns, ListLanguage language)
{
    return {QStringLiteral("<TR>"),
            QStringLiteral("  <TD align=left colspan=%1><font size=1>").arg(columns) + escaped(listFooterText(language))
                + QStringLiteral("</font></TD></TR>"),
            QStringLiteral("</TD></TR></TABLE></TBODY></BODY></HTML>")};
}

/// Names, birth years, clubs and federation numbers of the persons of a boat, one cell each,
/// the persons joined by "<BR>".
QStringList personCellsHtml(const ListEntry &e, const ListRegatta &r, const ListClass &c, bool clubs)
{
    // The helmsman, persons[0], is always listed. Crew members follow only when their family name
    // is not blank, and only up to crewSize and at most six persons in all. For example, with
    // crewSize 3 and a blank family name at index 2, only persons 0 and 1 are listed.
    QList<const ListPerson *> persons{&e.persons[0]};
    for (int i = 1; i < c.crewSize && i < 6; ++i)
        if (!e.persons[static_cast<size_t>(i)].family.trimmed().isEmpty())
            persons << &e.persons[static_cast<size_t>(i)];
    // The values are escaped, so no "<BR>" is theirs: a cell of empty values stays empty.
    auto joined = [&](auto part) {
        QStringList values;
        bool empty = true;
        for (const ListPerson *p : persons) {
            values << part(*p);
            empty = empty && values.constLast().isEmpty();
        }
        // A cell where every value is empty becomes an empty string, so cell writes a non-breaking
        // space. If at least one value is set, the empty ones stay in place: "A" and "" give
        // "A<BR>", so the lines still match the persons.
        return empty ? QString() : values.join(QStringLiteral("<BR>"));
    };
    // The cells come in the same order as the header columns that results and entries write: name,
    // birth year, club, federation.
    QStringList cells{plain(joined([&](const ListPerson &p) { return escaped(displayName(p, r)); }))};
    if (c.birthYear)
        cells << plain(joined([](const ListPerson &p) { return escaped(p.birthYear); }));
    if (clubs) {
        cells << plain(joined([](const ListPerson &p) { return escaped(p.club); }));
        if (!r.noFederation)
            cells << plain(joined([](const ListPerson &p) { return escaped(p.federation); }));
    }
    return cells;
}

// Caption number for the persons column by crew size: 78 for one person, 55 for two, 56 for three
// or more.
int personCaptionHtml(const ListClass &c)
{
    return c.crewSize == 1 ? 78 : c.crewSize == 2 ? 55 : 56;
}

} // namespace

// Replaces character by character. Any other character, including non-ASCII letters other than
// these, is copied unchanged and relies on the page's Windows-1252 declaration. The extra 8
// reserved only avoids the first reallocations, since each entity is longer than its character.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (QChar ch : text) {
        switch (ch.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        case u'\'': out += QStringLiteral("&#39;"); break;
        case u'Ä': out += QStringLiteral("&Auml;"); break;
        case u'Ö': out += QStringLiteral("&Ouml;"); break;
        case u'Ü': out += QStringLiteral("&Uuml;"); break;
        case u'ä': out += QStringLiteral("&auml;"); break;
        case u'ö': out += QStringLiteral("&ouml;"); break;
        case u'ü': out += QStringLiteral("&uuml;"); break;
        case u'ß': out += QStringLiteral("&szlig;"); break;
        default: out += ch;
        }
    }
    return out;
}

// Writes the results page. The header row, an optional second header row and the boat rows must
// all agree on the column order, so each block tests the same flags (single, times, pairs,
// isFinal, orcSingle, rankingColumn) in the same order. After the list table come the optional
// race data table and the class note.
QStringList results(const ListSource &src, const ScoredClass &scored, const ListChoice &choice, QChar separator,
                    const QString &timeStamp)
{
    const ListRegatta &r = src.regatta;
    const ListClass &c = src.cls;
    const ListCaptions cap = r.captions();
    const int type = choice.listType;
    const bool single = choice.singleRace();
    const bool en = cap.english();

    QList<int> races;
    // A single-race list shows only the chosen race; otherwise the races come from the scored
    // marks.
    if (single)
        races << choice.race;
    else
        races = listedRaces(scored.marks);
    // Elapsed and corrected times appear in Results4Times and in single-race lists, but never for
    // plain class scoring.
    const bool times = (type == ListType::Results4Times || single) && c.scoringKind != ScoringKind::ClassScoring;
    const bool pairs = type == ListType::Results3 || type == ListType::Results4 || type == ListType::Results4Times;
    // Any race with more than one column needs a second header row. rs then makes every one-column
    // header span both rows.
    const bool secondRow = single || pairs || times || c.finalSeries;
    const QString rs = secondRow ? QStringLiteral(" RowSpan=2") : QString();
    // A ranking points column is shown only for status 2 with a ranking list, and never for a
    // single race.
    const bool rankingColumn = c.status == 2 && c.rankingList && !single;
    const bool orcSingle = single && c.scoringKind == ScoringKind::TimeOnDistance;
    // In a final series, the final race gets place and points columns under caption 105 instead of
    // one points column.
    auto isFinal = [&](int k) { return c.finalSeries && k == c.finalRace; };

    // listedRaces is the race count, so a page with seven or more races gets the smaller font.
    Page page{src, cap, {}, false, single, static_cast<int>(races.size()), separator, timeStamp};
    // The page is titled as the printed list of the same status.
    page.title = (single ? cap(60) + choice.raceText + QStringLiteral(":  ") : resultTitleCaption(cap, choice.status)) + c.name;
    QStringList out = documentHead(page);
    // A dozen lines and more per boat.
    out.reserve(out.size() + 16 * static_cast<qsizetype>(src.entries.size()) + 64);

    const QList<Identity> ids = identityColumns(r);
    out << tableStart() << QStringLiteral("<TR valign=Bottom align=left>");
    out << QStringLiteral("  <TH width=30 align=center") + rs + u'>' + cap(21) + QStringLiteral("</TH>");
    for (Identity id : ids) {
        const QString width = id == Identity::Nationality ? QStringLiteral("27")
            : id == Identity::SailNumber                  ? QStringLiteral("80")
            : r.yachtBesideSail                           ? QStringLiteral("110")
                                                          : QStringLiteral("70");
        out << QStringLiteral("  <TH width=") + width + rs + u'>' + identityHeader(id, r, cap) + QStringLiteral("</TH>");
    }
    out << QStringLiteral("  <TH width=160") + rs + u'>' + cap(personCaptionHtml(c)) + QStringLiteral("</TH>");
    if (c.birthYear)
        out << QStringLiteral("  <TH width=25") + rs + u'>' + cap(10) + QStringLiteral("</TH>");
    // The club column is always written, because results passes clubs = true to personCellsHtml.
    out << QStringLiteral("  <TH width=60") + rs + QStringLiteral(">Club</TH>");
    if (!r.noFederation)
        out << QStringLiteral("  <TH width=50") + rs + QStringLiteral(">DSVNr</TH>");
    // The handicap columns are the boat type, the handicap factor (or the yardstick) and, for a
    // single race with time-on-distance, PLT and PLD; the boat cells below follow the same order.
    if (c.handicapColumns()) {
        out << QStringLiteral("  <TH width=110") + rs + u'>' + cap(57) + QStringLiteral("</TH>");
        if (c.scoringKind == ScoringKind::TimeOnTime || c.scoringKind == ScoringKind::TimeOnDistance)
            out << QStringLiteral("  <TH width=50 align=center") + rs + u'>' + handicapHeader(c) + QStringLiteral("</TH>");
        else
            out << QStringLiteral("  <TH width=30 align=center") + rs + QStringLiteral(">Yst</TH>");
        if (orcSingle)
            out << QStringLiteral("  <TH width=50 align=center") + rs + QStringLiteral(">PLT</TH>")
                << QStringLiteral("  <TH width=50 align=center") + rs + QStringLiteral(">PLD</TH>");
    }
    QStringList second;
    for (int k : races) {
        const QString name = en ? QStringLiteral("Race %1").arg(k) : QStringLiteral("%1.Wettf").arg(k);
        // In a single race the race caption spans corrected time, elapsed time and points when
        // times are shown, and only points otherwise. The place already stands in the first
        // column.
        if (single) {
            out << QStringLiteral("  <TH align=center%1>").arg(times ? QStringLiteral(" colspan=3") : QString()) + name
                    + QStringLiteral("</TH>");
            if (times)
                second << QStringLiteral("  <TH width=50 align=center>") + cap(18) + QStringLiteral("</TH>")
                       << QStringLiteral("  <TH width=50 align=center>") + cap(19) + QStringLiteral("</TH>");
            second << QStringLiteral("  <TH width=37 align=center>") + cap(22) + QStringLiteral("</TH>");
        } else if (times) {
            // Place, elapsed and corrected time and points: four cells under the race.
            out << QStringLiteral("  <TH align=center colspan=4>") + name + QStringLiteral("</TH>");
            second << QStringLiteral("  <TH width=37 align=center>Pl</TH>")
                   << QStringLiteral("  <TH width=50 align=center>") + cap(18) + QStringLiteral("</TH>")
                   << QStringLiteral("  <TH width=50 align=center>") + cap(19) + QStringLiteral("</TH>")
                   << QStringLiteral("  <TH width=37 align=center>") + cap(22) + QStringLiteral("</TH>");
        } else if (isFinal(k) || pairs) {
            out << QStringLiteral("  <TH align=center colspan=2>") + (isFinal(k) ? cap(105) : name) + QStringLiteral("</TH>");
            second << QStringLiteral("  <TH width=37 align=center>Pl</TH>")
                   << QStringLiteral("  <TH width=37 align=center>") + cap(22) + QStringLiteral("</TH>");
        } else {
            // A one-column race gets a short caption: for example, race 3 is "R 3" in English, "W
            // 3" in a German final series and "3.W" otherwise.
            const QString shortName = en ? QStringLiteral("R %1").arg(k)
                : c.finalSeries          ? QStringLiteral("W %1").arg(k)
                                         : QStringLiteral("%1.W").arg(k);
            out << QStringLiteral("  <TH width=37 align=center") + rs + u'>' + shortName + QStringLiteral("</TH>");
        }
    }
    if (!single)
        out << QStringLiteral("  <TH width=45 align=center") + rs + u'>' + cap(23) + QStringLiteral("</TH>");
    if (rankingColumn)
        out << QStringLiteral("  <TH width=50 align=center") + rs + u'>' + cap(58) + QStringLiteral("</TH>");
    out << QStringLiteral("</TR>");
    if (secondRow)
        out << QStringLiteral("<TR valign=Bottom>") << second << QStringLiteral("</TR>");

    // Rows follow the workspace order. A scored boat with no matching entry is skipped, and no row
    // is written for it.
    int columns = 0;
    for (const ScoringEntry &boat : scored.workspace) {
        const ListEntry *e = src.entry(boat.entryKey);
        if (!e)
            continue;
        // The first column is the place in the chosen race for a single race and the overall rank
        // otherwise.
        QStringList cells{centered(single ? placeCell(boat.race(choice.race)) : rankCell(boat))};
        for (Identity id : ids)
            cells << plain(escaped(identityCell(id, r, *e)));
        cells << personCellsHtml(*e, r, c, true);
        if (c.handicapColumns()) {
            cells << plain(escaped(e->boat)) << centered(escaped(handicapCell(*e, r, c, separator)));
            if (orcSingle)
                cells << centered(decimalText(e->plt, 3, separator)) << centered(decimalText(e->pld, 1, separator));
        }
        for (int k : races) {
            const RaceScore &s = boat.race(k);
            // A separate place cell is written exactly where the header gave the race a "Pl"
            // column.
            if (!single && (times || pairs || isFinal(k)))
                cells << centered(placeCell(s));
            if (times)
                cells << centered(timeCell(s.sailedTime)) << centered(timeCell(s.correctedTime));
            // The last argument is true only for races that have a single points column.
            cells << centered(pointsCell(s, separator, !single && !pairs && !isFinal(k)));
        }
        if (!single)
            cells << centered(decimalText(boat.totalPoints, 1, separator));
        if (rankingColumn)
            cells << centered(decimalText(boat.rankingPoints, 2, separator));
        // Each row has the same number of cells, so the last row gives the colspan for the legend
        // and the footer.
        columns = static_cast<int>(cells.size());
        out << QStringLiteral("<TR valign=Top>") << cells << QStringLiteral("</TR>");
    }
    // With no boat rows, this count only approximates the header width; it is used just for the
    // colspans below.
    if (columns == 0) // no boat: the header row tells the width
        columns = 3 + static_cast<int>(ids.size());

    if (const QStringList legend = legendLines(scored.workspace.flags, cap); !legend.isEmpty()) {
        out << QStringLiteral("<TR>")
            << QStringLiteral("  <TD align=left colspan=%1>").arg(columns) + legend.join(QStringLiteral("<BR>"))
                + QStringLiteral("</TD></TR>");
    }
    out << QStringLiteral("</Table>");

    const RaceDataTable data = raceDataTable(src, races);
    // The race data table is written only when it has rows; it is narrower for a single race.
    if (!data.rows.isEmpty()) {
        out << QStringLiteral("<HR>")
            << QStringLiteral("<TABLE align=center border=0 cellspacing=1 cellpadding=1 width=%1>")
                   .arg(single ? QStringLiteral("25%") : QStringLiteral("50%"));
        out << QStringLiteral("<TR align=center>")
            << QStringLiteral("  <TH width=100 align=left><H5>") + data.corner + QStringLiteral("</H5></TH>");
        for (const QString &race : data.races)
            out << QStringLiteral("  <TH><H5>") + race + QStringLiteral("</H5></TH>");
        out << QStringLiteral("</TR>");
        for (const RaceDataTable::Row &row : data.rows) {
            out << QStringLiteral("<TR align=center>") << QStringLiteral("  <TD align=left><H6>") + row.caption + QStringLiteral("</H6></TD>");
            // Only the values are escaped; the corner, the race captions and the row captions go
            // in as they are.
            for (const QString &value : row.values)
                out << QStringLiteral("  <TD><H6>") + escaped(value) + QStringLiteral("</H6></TD>");
            out << QStringLiteral("</TR>");
        }
        out << QStringLiteral("</TABLE>");
    }
    // The note is escaped before its line breaks become "<BR>", so the breaks stay markup and the
    // note's text does not.
    if ((c.printFlags & PrintNote) && !c.note.isEmpty())
        out << QStringLiteral("<TABLE align=center border=0 width=80%>") << QStringLiteral("<TR align=center>")
            << QStringLiteral("<TD align=left><font size=2>") + escaped(c.note).replace(u'\n', QStringLiteral("<BR>"))
                   + QStringLiteral("</font></TD></TR>")
            << QStringLiteral("</TABLE>");
    out << documentEnd(columns, src.regatta.language);
    return out;
}

// FirstThird rounds up: 10 boats give 4, 3 give 1 and 0 give 0. FirstN is clamped to 0..boats:
// asking for 15 of 10 gives 10, and a negative value gives 0. A value outside the enum lists all
// boats.
int selectedBoats(const ListChoice &choice, int boats)
{
    switch (choice.boats) {
    case BoatSelection::All:
        return boats;
    case BoatSelection::FirstThird:
        return (boats + 2) / 3;
    case BoatSelection::FirstN:
        return std::clamp(choice.firstBoats, 0, boats);
    }
    return boats;
}

// Only FirstN uses listed and boats. For example, listed 5 and boats 12 in English give " - the
// first 5 of 12 boats".
QString boatSelectionSuffix(const ListChoice &choice, int listed, int boats, const ListCaptions &captions)
{
    const bool en = captions.english();
    switch (choice.boats) {
    case BoatSelection::All:
        return en ? QStringLiteral(" - all boats") : QStringLiteral(" - alle Boote");
    case BoatSelection::FirstThird:
        return en ? QStringLiteral(" - the first third of the boats") : QStringLiteral(" - das erste Drittel der Boote");
    case BoatSelection::FirstN:
        return (en ? QStringLiteral(" - the first %1 of %2 boats") : QStringLiteral(" - die ersten %1 von %2 Booten"))
            .arg(listed)
            .arg(boats);
    }
    return {};
}

// The columns and rows come ready-made from prizeGivingTable. This function only lays them out as
// HTML, with the table's title in the page head and the prize-giving flag set.
QStringList prizeGiving(const ListSource &src, const ScoredClass &scored, const ListChoice &choice, QChar separator,
                        const QString &timeStamp)
{
    using Column = PrizeGivingTable::Column;
    const ListRegatta &r = src.regatta;
    const PrizeGivingTable table = prizeGivingTable(src, scored, choice, separator);
    // prizeGiving = true gives 10pt cells and no scoring line, whatever the race count.
    Page page{src, r.captions(), table.title, false, false, 0, separator, timeStamp, true};
    QStringList out = documentHead(page);

    auto attributes = [&](const PrizeGivingTable::Header &h) -> QString {
        switch (h.kind) {
        case Column::Rank: return QStringLiteral(" width=30 align=center");
        case Column::Identity:
            return h.identity == Identity::Nationality ? QStringLiteral(" width=27")
                : h.identity == Identity::SailNumber   ? QStringLiteral(" width=80")
                : r.yachtBesideSail                    ? QStringLiteral(" width=110")
                                                       : QStringLiteral(" width=70");
        case Column::Persons: return QStringLiteral(" width=160");
        case Column::BirthYears: return QStringLiteral(" width=25");
        case Column::HomeTown: return QStringLiteral(" width=110");
        case Column::Club: return QStringLiteral(" width=60");
        case Column::Federation: return QStringLiteral(" width=50");
        case Column::ClubName: return QStringLiteral(" width=350");
        case Column::Total: return QStringLiteral(" width=45 align=center");
        case Column::RankingPoints: return QStringLiteral(" width=50 align=center");
        }
        return {};
    };
    out << tableStart() << QStringLiteral("<TR valign=Bottom align=left>");
    for (const PrizeGivingTable::Header &h : table.columns)
        out << QStringLiteral("  <TH") + attributes(h) + u'>' + h.caption + QStringLiteral("</TH>");
    out << QStringLiteral("</TR>");

    int columns = 0;
    for (const PrizeGivingTable::Row &row : table.rows) {
        QStringList cells;
        // Each cell holds one value per person. They are escaped and stacked with "<BR>", and the
        // cell stays empty when all of them are empty. The column kind is read by the same index,
        // so a row must not have more cells than table.columns has headers.
        for (qsizetype i = 0; i < row.cells.size(); ++i) {
            // The persons of a boat stand one under the other in their cell.
            QStringList values;
            bool any = false;
            for (const QString &v : row.cells[i]) {
                values << escaped(v);
                any = any || !v.isEmpty();
            }
            const QString text = any ? values.join(QStringLiteral("<BR>")) : QString();
            const Column kind = table.columns[i].kind;
            const bool center = kind == Column::Rank || kind == Column::Total || kind == Column::RankingPoints;
            cells << (center ? centered(text) : plain(text));
        }
        columns = static_cast<int>(cells.size());
        out << QStringLiteral("<TR valign=Top>") << cells << QStringLiteral("</TR>");
    }
    // With no rows, the width falls back to the rank, identity and persons columns of the results
    // page.
    if (columns == 0)
        columns = 3 + static_cast<int>(identityColumns(r).size());
    out << QStringLiteral("</Table>") << documentEnd(columns, src.regatta.language);
    return out;
}

// Writes the entry list. The content choice adds either a club-name column or the handicap
// columns; the ORC factor and correction reason choices add columns only for time-on-distance and
// yardstick classes. The header block and the boat cell block check the flags in the same order,
// so their columns line up.
QStringList entries(const ListSource &src, const ListChoice &choice, QChar separator, const QString &timeStamp)
{
    const ListRegatta &r = src.regatta;
    const ListClass &c = src.cls;
    const ListCaptions cap = r.captions();
    Page page{src, cap, cap(87) + c.name, true, false, 0, separator, timeStamp};
    QStringList out = documentHead(page);

    const QList<Identity> ids = identityColumns(r);
    const bool clubNames = choice.content == EntryListContent::ClubNames;
    const bool orc = choice.content == EntryListContent::OrcFactors;
    const bool reason = choice.content == EntryListContent::CorrectionReason;
    // Choosing club names replaces the handicap columns entirely.
    const bool handicap = !clubNames && c.handicapColumns();
    const bool isG = c.scoringKind == ScoringKind::TimeOnDistance;
    const bool isI = c.scoringKind == ScoringKind::TimeOnTime;

    out << tableStart() << QStringLiteral("<TR valign=Bottom align=left>");
    out << QStringLiteral("  <TH width=27 align=center>") + cap(93) + QStringLiteral("<BR>") + cap(94) + QStringLiteral("</TH>");
    for (Identity id : ids) {
        if (id == Identity::Nationality)
            out << QStringLiteral("  <TH width=27>") + cap(2) + QStringLiteral("</TH>");
        else if (id == Identity::SailNumber)
            out << QStringLiteral("  <TH width=80>") + cap(59) + QStringLiteral("</TH>");
        else if (r.yachtBesideSail)
            out << QStringLiteral("  <TH width=110>") + cap(5) + QStringLiteral("</TH>");
        else
            out << QStringLiteral("  <TH width=70>Bug-Nr</TH>");
    }
    // A single-hander gets a wider persons column, with a line break above its caption.
    if (c.crewSize == 1)
        out << QStringLiteral("  <TH width=160><BR>") + cap(78) + QStringLiteral("</TH>");
    else
        out << QStringLiteral("  <TH width=130>") + cap(c.crewSize == 2 ? 55 : 56) + QStringLiteral("</TH>");
    if (c.birthYear)
        out << QStringLiteral("  <TH width=30>") + cap(10) + QStringLiteral("</TH>");
    out << QStringLiteral("  <TH width=70>Club</TH>");
    if (!r.noFederation)
        out << QStringLiteral("  <TH width=60>DSVNr</TH>");
    if (clubNames) {
        out << QStringLiteral("  <TH width=350>") + cap(91) + QStringLiteral("</TH>");
    } else if (handicap) {
        out << QStringLiteral("  <TH width=110>") + cap(57) + QStringLiteral("</TH>");
        if (isI) {
            out << QStringLiteral("  <TH width=85 align=center>TMF</TH>");
        } else if (isG) {
            out << QStringLiteral("  <TH width=85 align=center>GPH</TH>");
            if (orc)
                out << QStringLiteral("  <TH width=50 align=center>PLT</TH>") << QStringLiteral("  <TH width=50 align=center>PLD</TH>");
        } else {
            out << QStringLiteral("  <TH width=85 align=center>Ystick</TH>");
            if (reason)
                out << QStringLiteral("  <TH width=27 align=center>YK</TH>") << QStringLiteral("  <TH width=110>YK-Grund</TH>");
        }
    }
    out << QStringLiteral("</TR>");

    // The row order comes from entryListOrder and depends on the choice's sailors setting.
    const std::vector<const ListEntry *> order = entryListOrder(src, choice.sailors);

    int n = 0;
    int columns = 0;
    for (const ListEntry *e : order) {
        // Running numbers start at 1 in list order, not at any stored start number.
        QStringList cells{centered(QString::number(++n))};
        for (Identity id : ids)
            cells << plain(escaped(identityCell(id, r, *e)));
        cells << personCellsHtml(*e, r, c, true);
        if (clubNames) {
            // Collects the full club of each listed person, under the same crew rule as
            // personCellsHtml.
            QStringList names{escaped(e->persons[0].fullClub)};
            for (int i = 1; i < c.crewSize && i < 6; ++i)
                if (!e->persons[static_cast<size_t>(i)].family.trimmed().isEmpty())
                    names << escaped(e->persons[static_cast<size_t>(i)].fullClub);
            // If every club is empty, the join is "" or only "<BR>" runs such as "<BR><BR>". The
            // pattern then removes it completely, so the cell gets a non-breaking space.
            cells << plain(names.join(QStringLiteral("<BR>")).remove(QRegularExpression(QStringLiteral("^(<BR>)+$"))));
        } else if (handicap) {
            cells << plain(escaped(e->boat));
            if (isI) {
                // The number of decimals follows the factor: four for the time-on-time factor, one
                // for GPH, three for PLT and one for PLD.
                cells << centered(decimalText(e->ilc, 4, separator));
            } else if (isG) {
                cells << centered(decimalText(e->gph, 1, separator));
                if (orc)
                    cells << centered(decimalText(e->plt, 3, separator)) << centered(decimalText(e->pld, 1, separator));
            } else {
                cells << centered(escaped(e->yardstick));
                if (reason)
                    cells << centered(escaped(e->yardstickCorrection)) << plain(escaped(e->correctionReason));
            }
        }
        columns = static_cast<int>(cells.size());
        out << QStringLiteral("<TR valign=Top>") << cells << QStringLiteral("</TR>");
    }
    if (columns == 0)
        columns = 3 + static_cast<int>(ids.size());
    out << QStringLiteral("</Table>") << documentEnd(columns, src.regatta.language);
    return out;
}

} // namespace kelvane::HtmlLists
