#include "output/Report.h"

#include <QRectF>
#include <gtest/gtest.h>

#include <memory>

using namespace kelvane;
using namespace kelvane::Report;

namespace {

/// A ruled form of `rows` numbered rows: a number, a fixed-width name, an empty column to
/// write in and a remark that takes the rest of the width. The page number stands in the
/// header; there is no footer.
Definition form(int rows)
{
    Definition d;
    d.title = QStringLiteral("Liste für Zieleinlauf");
    HeaderLine top;
    top.left = d.title;
    top.right = QStringLiteral("Seite: ") + pageNumberField() + QStringLiteral(" / ") + pageCountField();
    d.pageHeader << top;
    HeaderLine race;
    race.left = QStringLiteral("Wettfahrt-Nr:");
    race.writeOn = 25 * PointsPerMm;
    d.firstPageBlock << race;
    d.columns << QStringLiteral("Pl.") << QStringLiteral("Name") << QStringLiteral("Segel-Nr") << QStringLiteral("Uhrzeit /\nBemerkung");
    d.columnSizes << ColumnSize{} << ColumnSize{0, 20 * PointsPerMm, false} << ColumnSize{25 * PointsPerMm, 0, false}
                  << ColumnSize{10 * PointsPerMm, 0, true};
    d.ruled = true;
    d.showFooter = false;
    d.fontPt = 11;
    auto n = std::make_shared<int>(0);
    d.nextRecord = [n, rows]() -> std::optional<Record> {
        if (*n >= rows)
            return std::nullopt;
        ++*n;
        return Record{{QString::number(*n), *n == 1 ? QStringLiteral("Ein sehr langer Yachtname für eine Spalte") : QString()}, {}};
    };
    return d;
}

double pageWidth(const PageModel &m)
{
    return m.layout.paintRect(QPageLayout::Point).width() / m.scale;
}

TEST(ReportFormTest, RuledColumnsKeepTheirRoomAndTheRemarkFillsTheLine)
{
    const PageModel m = layout(form(3));
    ASSERT_EQ(m.pages.size(), 1);
    EXPECT_DOUBLE_EQ(m.scale, 1.0);
    const Page &page = m.pages[0];
    EXPECT_TRUE(page.bandsOf(BandKind::Footer).isEmpty());

    // The caption of two lines stands on both rows, the others on the lower one.
    const Band &captions = *page.bandsOf(BandKind::ColumnHeader)[0];
    ASSERT_EQ(captions.lines.size(), 2);
    EXPECT_EQ(captions.lines[0].text(), QStringLiteral("Uhrzeit /"));
    EXPECT_EQ(captions.lines[1].text(), QStringLiteral("Pl. | Name | Segel-Nr | Bemerkung"));

    // Every row is framed cell by cell, the empty ones too; the frames meet and the last one
    // ends at the right margin.
    const QList<const Band *> rows = page.bandsOf(BandKind::Detail);
    ASSERT_EQ(rows.size(), 3);
    for (const Band *b : rows) {
        ASSERT_EQ(b->boxes.size(), 4);
        EXPECT_NEAR(b->boxes[0].x, 0.0, 0.01);
        for (qsizetype i = 1; i < b->boxes.size(); ++i)
            EXPECT_NEAR(b->boxes[i].x, b->boxes[i - 1].x + b->boxes[i - 1].width, 0.01);
        EXPECT_NEAR(b->boxes.last().x + b->boxes.last().width, pageWidth(m), 0.01);
    }
    EXPECT_EQ(captions.boxes.size(), 4);
    // Room to write in: the sail number's 25 mm although no row holds one; the fixed name
    // column cuts what is longer.
    EXPECT_GE(rows[0]->boxes[2].width, 25 * PointsPerMm);
    const Cell &name = rows[0]->lines[0].cells[1];
    EXPECT_NEAR(name.width, 20 * PointsPerMm, 0.01);
    EXPECT_TRUE(name.text.endsWith(QChar(0x2026))) << name.text.toStdString();
    EXPECT_LE(textWidth(name.text, 11), name.width + 0.01);
}

TEST(ReportFormTest, PageColumnsFillTopToBottomThenTheNextPage)
{
    Definition d = form(70);
    d.pageColumns = 3;
    d.rowsPerPageColumn = 20;
    const PageModel m = layout(d);
    ASSERT_EQ(m.pages.size(), 2);

    // 20 rows down each page column of the first page, the last 10 in the first column of
    // the second; over every page column that holds rows its captions.
    std::vector<std::vector<int>> perColumn(6);
    for (qsizetype p = 0; p < m.pages.size(); ++p) {
        const Page &page = m.pages[p];
        EXPECT_EQ(page.bandsOf(BandKind::PageHeader)[0]->lines[0].text(),
                  QStringLiteral("Liste für Zieleinlauf | Seite: %1 / 2").arg(p + 1));
        EXPECT_EQ(page.bandsOf(BandKind::Title).size(), p == 0 ? 1 : 0);
        EXPECT_EQ(page.bandsOf(BandKind::ColumnHeader).size(), p == 0 ? 3 : 1);
        for (const Band *b : page.bandsOf(BandKind::Detail))
            perColumn[static_cast<size_t>(3 * p + b->pageColumn)].push_back(b->lines[0].cells[0].text.toInt());
    }
    auto range = [](int from, int to) {
        std::vector<int> v;
        for (int i = from; i <= to; ++i)
            v.push_back(i);
        return v;
    };
    EXPECT_EQ(perColumn[0], range(1, 20));
    EXPECT_EQ(perColumn[1], range(21, 40));
    EXPECT_EQ(perColumn[2], range(41, 60));
    EXPECT_EQ(perColumn[3], range(61, 70));

    // A page column stands beside the one before, as wide as it, all three within the page;
    // the rows of the three start at the same height.
    const Page &first = m.pages[0];
    const QList<const Band *> rows = first.bandsOf(BandKind::Detail);
    const Band &a = *rows[0], &b = *rows[20], &c = *rows[40];
    EXPECT_DOUBLE_EQ(a.top, b.top);
    EXPECT_DOUBLE_EQ(a.top, c.top);
    const double step = b.boxes[0].x - a.boxes[0].x;
    EXPECT_GT(step, a.boxes.last().x + a.boxes.last().width - a.boxes[0].x);
    EXPECT_NEAR(c.boxes[0].x - b.boxes[0].x, step, 0.01);
    EXPECT_DOUBLE_EQ(b.lines[0].cells[0].x - a.lines[0].cells[0].x, step);
    EXPECT_LE(c.boxes.last().x + c.boxes.last().width, pageWidth(m) + 0.01);
    EXPECT_EQ(first.bandsOf(BandKind::ColumnHeader)[2]->pageColumn, 2);
    // The rows fill the page column down to the foot of the page.
    const double foot = m.layout.paintRect(QPageLayout::Point).height() / m.scale;
    EXPECT_NEAR(rows[19]->top + rows[19]->height, foot, 1.0);

    // The line to write the race number on, on the first page only.
    const Line &race = first.bandsOf(BandKind::Title)[0]->lines[0];
    ASSERT_EQ(race.cells.size(), 2);
    EXPECT_TRUE(race.cells[1].writeOn);
    EXPECT_NEAR(race.cells[1].width, 25 * PointsPerMm, 0.01);
    EXPECT_GT(race.cells[1].x, textWidth(QStringLiteral("Wettfahrt-Nr:"), 11));
}

} // namespace
