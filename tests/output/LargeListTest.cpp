/*
 * Builds a generated regatta of 300 boats and renders its results list with fifteen race columns
 * twice, as text and as a paged model. Every model page must repeat page one's header and column
 * header and end with a footer that counts pages. No band may reach into the footer and no cell
 * may run past the printable width. The boat lines collected from the pages must equal the boat
 * lines of the text list in order. Writing the model as PDF must give the same number of pages,
 * each with title and page counter.
 */
#include "OpenRegatta.h"
#include "common/Clock.h"
#include "output/ListWriter.h"
#include "output/ListsFixture.h"
#include "output/PrintedLists.h"
#include "support/PdfText.h"

#include <gtest/gtest.h>

using namespace kelvane;
using Report::BandKind;

namespace {

// Gives each line's text, so bands compare as string lists.
QStringList texts(const Report::Band &band)
{
    QStringList out;
    for (const Report::Line &line : band.lines)
        out << line.text();
    return out;
}

// A class of 300 boats over 15 races on the landscape list of many races: every page has the
// whole header, every boat stands once and in order, nothing runs into the footer, and the
// race data table closes the list in one piece.
TEST(LargeListTest, ThreeHundredBoatsOverFifteenRacesPaginateCleanly)
{
    // On failure, the last ui message tells why the import did not succeed.
    bench::OpenRegatta regatta(bench::largeRegatta(300));
    ASSERT_TRUE(regatta.imported) << regatta.ui.last.toStdString();
    TDataModule2 &dm = regatta.dm;
    bench::SilentUi &ui = regatta.ui;
    FileGroup &group = regatta.group;
    const QTemporaryDir &dir = regatta.dir;
    {
        FixedClock clock;
        ListWriter writer(dm, ui, &group, clock);
        ListChoice choice;
        choice.listType = ListType::Results15;
        choice.printFlags = PrintWindCourse | PrintRaceTimes;
        // The same choice built as text gives an independent rendering, used below as the
        // reference for which boats appear and in what order.
        const std::optional<BuiltList> text = writer.build(1, choice, ListFormat::Text);
        const std::optional<BuiltList> built = writer.build(1, choice, ListFormat::Pdf);
        ASSERT_TRUE(text && built) << ui.last.toStdString();
        const Report::PageModel &m = built->pages;
        ASSERT_GT(m.pages.size(), 5);
        EXPECT_EQ(m.layout.orientation(), QPageLayout::Landscape);
        // The printable width in model units: the paint rectangle in points divided by the model's
        // scale, comparable directly with cell positions.
        const double width = m.layout.paintRect(QPageLayout::Point).width() / m.scale;

        // Page one's header and column header are the reference every later page must repeat.
        const QStringList header = texts(*m.pages[0].bandsOf(BandKind::PageHeader)[0]);
        const QStringList columns = texts(*m.pages[0].bandsOf(BandKind::ColumnHeader)[0]);
        EXPECT_TRUE(header[0].startsWith(QStringLiteral("Vorläufiges Zwischenergebnis:  Gross"))) << header[0].toStdString();
        QStringList printed;
        for (qsizetype p = 0; p < m.pages.size(); ++p) {
            SCOPED_TRACE(p);
            const Report::Page &page = m.pages[p];
            // Each page must open with the page header and end with the footer, whose first line
            // ends with "Seite: p / n" counted from 1; for example, the third page of seven ends
            // "Seite: 3 / 7".
            ASSERT_EQ(page.bands.first().kind, BandKind::PageHeader);
            EXPECT_EQ(texts(page.bands.first()), header);
            ASSERT_EQ(page.bandsOf(BandKind::ColumnHeader).size(), 1);
            EXPECT_EQ(texts(*page.bandsOf(BandKind::ColumnHeader)[0]), columns);
            const Report::Band &footer = page.bands.last();
            ASSERT_EQ(footer.kind, BandKind::Footer);
            EXPECT_TRUE(footer.lines[0].text().endsWith(QStringLiteral("Seite: %1 / %2").arg(p + 1).arg(m.pages.size())));
            for (const Report::Band &band : page.bands) {
                if (band.kind != BandKind::Footer) {
                    // The 0.01 margin absorbs rounding in band positions.
                    EXPECT_LE(band.top + band.height, footer.top + 0.01);
                }
                for (const Report::Line &line : band.lines)
                    for (const Report::Cell &cell : line.cells)
                        EXPECT_LE(cell.x + Report::textWidth(cell.text, line.fontPt, line.bold), width + 0.5)
                            << cell.text.toStdString();
                // Detail and child bands of all pages are gathered in page order.
                if (band.kind == BandKind::Detail || band.kind == BandKind::Child)
                    printed << texts(band);
            }
        }
        // The boats as the text list has them, line for line.
        QStringList written;
        for (const QString &line : text->lines)
            if (line.contains(QLatin1String("GER\t")) && line.contains(QLatin1String("SVT"))) {
                QStringList cells = line.split(u'\t');
                cells.removeAll(QString());
                written << cells.join(QStringLiteral(" | "));
            }
        EXPECT_EQ(written.size(), 300);
        // Each of the 300 boats must appear exactly once, in the same order on paper as in the
        // text list.
        EXPECT_EQ(printed, written);

        // The race data: one band with a column per race, on the last page.
        const QList<const Report::Band *> summary = m.pages.last().bandsOf(BandKind::Summary);
        ASSERT_FALSE(summary.isEmpty());
        const QStringList table = texts(*summary.last());
        EXPECT_TRUE(table.contains(QStringLiteral("Wettfahrt | W 1 | W 2 | W 3 | W 4 | W 5 | W 6 | W 7 | W 8 | W 9 | W 10 | "
                                                  "W 11 | W 12 | W 13 | W 14 | W 15")))
            << table.join(u'\n').toStdString();
        EXPECT_TRUE(table.contains(QStringLiteral("Mittl. Geschwindigkeit (kn)")));

        // On paper as in the model: the header on every page.
        const QString pdf = dir.filePath(QStringLiteral("Erg_Gross.pdf"));
        // The PDF is read back page by page to confirm that what is printed follows the model.
        ASSERT_TRUE(Report::writePdf(m, pdf));
        const QStringList pages = pdfPages(pdf);
        ASSERT_EQ(pages.size(), m.pages.size());
        for (qsizetype p = 0; p < pages.size(); ++p) {
            EXPECT_TRUE(pages[p].contains(QStringLiteral("Zwischenergebnis: Gross"))) << p;
            EXPECT_TRUE(pages[p].contains(QStringLiteral("Seite: %1 / %2").arg(p + 1).arg(pages.size()))) << p;
        }
    }
}

} // namespace
