/*
 * Tests the report layout by building a Definition whose nextRecord callback yields generated boat
 * records, running layout into a PageModel of pages made of typed bands, and checking the bands'
 * kinds, texts, positions and rules. The boats helper supplies the list every test starts from,
 * and each test changes one part of it: wider columns, a band hook, landscape, extra summary lines
 * or trailing blocks. Expected texts compare whole lines, with cells joined by " | ". One test
 * writes the model as PDF and reads the page texts back.
 */
#include "output/Report.h"
#include "support/PdfText.h"

#include <QFont>
#include <QFontInfo>
#include <QRectF>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvane;
using namespace kelvane::Report;

namespace {

/// `count` boats; every third one has two crew lines under it.
Definition boats(int count)
{
    Definition d;
    d.title = QStringLiteral("E R G E B N I S");
    d.headerRight = QStringLiteral("03.05.26  17:45");
    d.subtitle << QStringLiteral("Opti B  -  Herbstpokal");
    d.titleBlock << QStringLiteral("Veranstaltung: Herbstpokal") << QStringLiteral("Klasse: Opti B");
    d.columns << QStringLiteral("Rang") << QStringLiteral("Land") << QStringLiteral("Steuermann") << QStringLiteral("Ges");
    d.summary << QStringLiteral("w = Wiedergutmachung (RDG)");
    d.footer = QStringLiteral("Kelvane");
    // The counter sits in a shared_ptr, so every copy of the lambda advances the same count and
    // layout can keep calling nextRecord until it returns nullopt.
    auto n = std::make_shared<int>(0);
    d.nextRecord = [n, count]() -> std::optional<Record> {
        if (*n >= count)
            return std::nullopt;
        // i runs from 1 to count; record 4 gets the code DNF in the total column, so a non-numeric
        // value stands among the numbers.
        const int i = ++*n;
        Record r{{QString::number(i), QStringLiteral("GER"), QStringLiteral("Name %1").arg(i),
                  i == 4 ? QStringLiteral("DNF") : QStringLiteral("%1,0").arg(i)},
                 {}};
        // Records 3, 6, 9 and so on carry two child rows whose text is in the third column; with
        // 150 boats that makes 50 records with crew.
        if (i % 3 == 0)
            r.children << QStringList{QString(), QString(), QStringLiteral("Crew %1a").arg(i)}
                       << QStringList{QString(), QString(), QStringLiteral("Crew %1b").arg(i)};
        return r;
    };
    return d;
}

QStringList lineTexts(const Band &b)
{
    QStringList out;
    for (const Line &l : b.lines)
        out << l.text();
    return out;
}

// Page breaks and cut texts depend on glyph widths, so the test fails with an install hint when
// the resolved family is none of the three accepted ones.
TEST(ReportTest, ListsAreMeasuredInArialOrAFontOfItsWidths)
{
    // Page breaks and column fits follow the font's widths; the layout cases of these tests
    // were measured with Arial's.
    const QString family = QFontInfo(QFont(QStringLiteral("Arial"))).family();
    EXPECT_TRUE(family == QLatin1String("Arial") || family == QLatin1String("Liberation Sans") || family == QLatin1String("Arimo"))
        << family.toStdString() << ": scripts/install-deps.sh installs fonts-liberation2";
}

TEST(ReportTest, PagesRepeatTheHeadersKeepRecordsWholeAndNumberThemselves)
{
    // 150 records and 100 crew lines need at least three pages at scale 1.
    const PageModel m = layout(boats(150));
    ASSERT_GE(m.pages.size(), 3);
    EXPECT_DOUBLE_EQ(m.scale, 1.0);
    // Dividing the paint height by the scale gives the page height in layout units, which are
    // points at scale 1.0.
    const double bottom = m.layout.paintRect(QPageLayout::Point).height() / m.scale;

    // Counts on across page breaks, so order and completeness are checked over the whole list; it
    // must end at 151 after the 150th record.
    int expected = 1;
    for (qsizetype p = 0; p < m.pages.size(); ++p) {
        const Page &page = m.pages[p];
        SCOPED_TRACE(p);
        ASSERT_EQ(page.bandsOf(BandKind::PageHeader).size(), 1);
        EXPECT_EQ(lineTexts(*page.bandsOf(BandKind::PageHeader)[0]),
                  (QStringList{QStringLiteral("E R G E B N I S | 03.05.26  17:45"), QStringLiteral("Opti B  -  Herbstpokal")}));
        EXPECT_EQ(page.bandsOf(BandKind::Title).size(), p == 0 ? 1 : 0);
        ASSERT_EQ(page.bandsOf(BandKind::ColumnHeader).size(), 1);
        EXPECT_EQ(page.bandsOf(BandKind::ColumnHeader)[0]->lines[0].text(), QStringLiteral("Rang | Land | Steuermann | Ges"));
        ASSERT_EQ(page.bands.last().kind, BandKind::Footer);
        // The footer needs the final page count, for example "Kelvane | Seite: 2 / 3" on the
        // second of three pages.
        EXPECT_EQ(page.bands.last().lines[0].text(), QStringLiteral("Kelvane | Seite: %1 / %2").arg(p + 1).arg(m.pages.size()));

        const double footerTop = page.bands.last().top;
        for (qsizetype b = 0; b < page.bands.size(); ++b) {
            const Band &band = page.bands[b];
            if (band.kind == BandKind::Footer)
                continue;
            EXPECT_LE(band.top + band.height, footerTop);
            if (band.kind == BandKind::Detail) {
                // The records come in order, each with its crew on the same page.
                EXPECT_EQ(band.lines[0].cells[0].text, QString::number(expected));
                // The child band must follow its record directly, which shows that a record and
                // its crew were not split by a page break.
                if (expected % 3 == 0) {
                    ASSERT_LT(b + 1, page.bands.size());
                    EXPECT_EQ(page.bands[b + 1].kind, BandKind::Child);
                    EXPECT_EQ(lineTexts(page.bands[b + 1]),
                              (QStringList{QStringLiteral("Crew %1a").arg(expected), QStringLiteral("Crew %1b").arg(expected)}));
                }
                ++expected;
            }
        }
        EXPECT_LE(footerTop + page.bands.last().height, bottom + 0.01);
    }
    EXPECT_EQ(expected, 151);
    EXPECT_EQ(m.pages.last().bandsOf(BandKind::Summary).size(), 1);

    // Numbers stand right in their column, with a code among them too; names and a column of
    // nationalities left. The crew stands under the helmsman.
    const Line &first = m.pages[0].bandsOf(BandKind::Detail)[0]->lines[0];
    EXPECT_TRUE(first.cells[0].right);
    EXPECT_FALSE(first.cells[1].right);
    EXPECT_FALSE(first.cells[2].right);
    EXPECT_TRUE(first.cells[3].right);
    // The crew line's first cell starts where the helmsman column starts, although its child row
    // begins with two empty cells.
    EXPECT_DOUBLE_EQ(m.pages[0].bandsOf(BandKind::Child)[0]->lines[0].cells[0].x, first.cells[2].x);
}

TEST(ReportTest, AWideListIsScaledToThePageAndTheHookCanDropBands)
{
    Definition d = boats(5);
    // Two 60-character captions make the table wider than the portrait page, so layout must shrink
    // it below scale 1.
    d.columns << QString(60, u'W') << QString(60, u'M');
    // The hook returns false only for the detail band of record 2, dropping it, so 4 of the 5
    // detail bands remain.
    d.beforeBand = [](Band &band, int) {
        return !(band.kind == BandKind::Detail && band.lines[0].cells[0].text == QLatin1String("2"));
    };
    const PageModel m = layout(d);
    ASSERT_EQ(m.pages.size(), 1);
    EXPECT_LT(m.scale, 1.0);
    // The page width in layout units grows as the scale shrinks; every cell's text must end within
    // it.
    const double width = m.layout.paintRect(QPageLayout::Point).width() / m.scale;
    for (const Band &band : m.pages[0].bands)
        for (const Line &line : band.lines)
            for (const Cell &cell : line.cells)
                EXPECT_LE(cell.x + textWidth(cell.text, line.fontPt, line.bold), width + 0.01) << cell.text.toStdString();
    EXPECT_EQ(m.pages[0].bandsOf(BandKind::Detail).size(), 4);

    // The same list in landscape has more width, so it needs less shrinking and gets a larger
    // scale.
    d.orientation = QPageLayout::Landscape;
    const PageModel wide = layout(d);
    EXPECT_GT(wide.scale, m.scale);
}

TEST(ReportTest, SummaryBlocksStayTogetherUnlessTallerThanAPage)
{
    // The table is made a little taller than the room the list leaves on its last page.
    const PageModel plain = layout(boats(150));
    Definition d = boats(150);
    const Page &lastPlain = plain.pages.last();
    const Band &lastBand = lastPlain.bands[lastPlain.bands.size() - 2];
    // The gap between the last content band and the footer top on the plain list's last page.
    const double room = lastPlain.bands.last().top - (lastBand.top + lastBand.height);
    // Takes 1.3 times the font size as the height of one line and adds one row, so the table is
    // just too tall for the gap: a gap of 100 pt with 10 pt type gives 7 + 1 = 8 rows.
    const int rowCount = static_cast<int>(room / (d.fontPt * 1.3)) + 1;
    Block table;
    table.heading = QStringLiteral("Wettfahrt-Daten");
    table.columns << QStringLiteral("Wettfahrt") << QStringLiteral("W 1");
    for (int i = 1; i <= rowCount; ++i)
        table.rows << QStringList{QStringLiteral("Zeile %1").arg(i), QStringLiteral("10:%1").arg(i, 2, 10, QLatin1Char('0'))};
    Block note;
    for (int i = 1; i <= 150; ++i)
        note.lines << QStringLiteral("Hinweis %1").arg(i);
    Block signatures;
    signatures.signatures << QStringList{QStringLiteral("Wettfahrtleiter"), QStringLiteral("Gesa Ahrens")}
                          << QStringList{QStringLiteral("Schiedsgericht")};
    d.blocks << table << note << signatures;
    // The table band is expected to start with an empty line, then the heading, the captions and
    // one line per row.
    QStringList expectedTable{QString(), table.heading, QStringLiteral("Wettfahrt | W 1")};
    for (const QStringList &row : table.rows)
        expectedTable << row.join(QStringLiteral(" | "));
    const PageModel m = layout(d);

    QStringList noteLines;
    int tables = 0;
    for (const Page &page : m.pages) {
        // The page's index in the list is compared with the plain list's page count, so the table
        // must stand on a page after those the boats alone used.
        const bool afterTheBoats = &page - &m.pages.first() >= plain.pages.size();
        const double footerTop = page.bands.last().top;
        for (const Band &band : page.bands) {
            if (band.kind != BandKind::Footer) {
                EXPECT_LE(band.top + band.height, footerTop + 0.01);
            }
            const QStringList lines = lineTexts(band);
            if (lines.contains(QStringLiteral("Wettfahrt-Daten"))) {
                // The table in one piece, its caption line ruled below.
                ++tables;
                EXPECT_TRUE(afterTheBoats);
                EXPECT_EQ(lines, expectedTable);
                ASSERT_EQ(band.rules.size(), 1);
                // The single rule lies at the bottom edge of the caption line, the third line of
                // the band.
                EXPECT_DOUBLE_EQ(band.rules[0].y1(), band.lines[2].y + band.lines[2].height);
            }
            for (const QString &l : lines)
                if (l.startsWith(QLatin1String("Hinweis ")))
                    noteLines << l;
        }
    }
    EXPECT_EQ(tables, 1);
    // The note is taller than a page: it runs on line by line.
    ASSERT_EQ(noteLines.size(), 150);
    EXPECT_EQ(noteLines.last(), QStringLiteral("Hinweis 150"));

    // The fields to sign close the list: a line to sign on above each caption.
    const Page &last = m.pages.last();
    // The signature band is the last one before the footer.
    const Band &fields = last.bands[last.bands.size() - 2];
    ASSERT_EQ(fields.kind, BandKind::Signature);
    // The first two lines of the band are skipped; the captions stand side by side and the second
    // entry of the first field stands under its caption.
    EXPECT_EQ(lineTexts(fields).mid(2), (QStringList{QStringLiteral("Wettfahrtleiter | Schiedsgericht"), QStringLiteral("Gesa Ahrens")}));
    ASSERT_EQ(fields.rules.size(), 2);
    const Line &captions = fields.lines[2];
    for (qsizetype i = 0; i < 2; ++i) {
        // Each signing rule starts at its caption's top and left edge and is longer than the
        // longest caption text.
        EXPECT_DOUBLE_EQ(fields.rules[i].y1(), captions.y);
        EXPECT_DOUBLE_EQ(fields.rules[i].x1(), captions.cells[i].x);
        EXPECT_GT(fields.rules[i].length(), textWidth(QStringLiteral("Wettfahrtleiter"), captions.fontPt));
    }
}

// Across all 70 shifts the heading must appear exactly once, with its first line directly after it
// on the same page, so it is never left alone at a page foot.
TEST(ReportTest, ALongNoteKeepsItsHeadingWithItsFirstLine)
{
    // More summary lines push the note down a line at a time, so its heading meets every place
    // on the page, the last line above the footer among them.
    for (int extra = 0; extra < 70; ++extra) {
        SCOPED_TRACE(extra);
        Definition d = boats(20);
        for (int i = 0; i < extra; ++i)
            d.summary << QStringLiteral("Legende %1").arg(i);
        Block note;
        note.heading = QStringLiteral("Hinweis:");
        for (int i = 1; i <= 120; ++i)
            note.lines << QStringLiteral("Zeile %1").arg(i);
        d.blocks << note;
        const PageModel m = layout(d);
        int headings = 0;
        for (const Page &page : m.pages) {
            QStringList lines;
            for (const Band &band : page.bands)
                if (band.kind != BandKind::Footer)
                    lines << lineTexts(band);
            // Footer lines were left out of the collected lines, so the line after the heading
            // must be on the same page.
            const qsizetype at = lines.indexOf(note.heading);
            if (at < 0)
                continue;
            ++headings;
            ASSERT_LT(at + 1, lines.size());
            EXPECT_EQ(lines[at + 1], QStringLiteral("Zeile 1"));
        }
        EXPECT_EQ(headings, 1);
    }
}

TEST(ReportTest, PdfHoldsEveryPageWithItsHeader)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("liste.pdf"));
    const PageModel m = layout(boats(150));
    ASSERT_TRUE(writePdf(m, path));
    const QStringList pages = pdfPages(path);
    ASSERT_EQ(pages.size(), m.pages.size());
    for (qsizetype p = 0; p < pages.size(); ++p) {
        // pdftotext reads the spaced-out title without its blanks.
        EXPECT_TRUE(pages[p].contains(QLatin1String("ERGEBNIS"))) << p;
        EXPECT_TRUE(pages[p].contains(QLatin1String("Steuermann"))) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Seite: %1 / %2").arg(p + 1).arg(pages.size()))) << p;
    }
    EXPECT_TRUE(pages[0].contains(QLatin1String("Veranstaltung: Herbstpokal")));
    EXPECT_FALSE(pages[1].contains(QLatin1String("Veranstaltung: Herbstpokal")));
    EXPECT_TRUE(pages.last().contains(QLatin1String("Crew 150b")));

    // The directory fehlt does not exist, so the file cannot be opened and writePdf returns false.
    EXPECT_FALSE(writePdf(m, tmp.filePath(QStringLiteral("fehlt/liste.pdf"))));
}

} // namespace
