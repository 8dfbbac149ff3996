/*
 * Tests the check lists: each test builds a CheckListSource in memory, passes it through
 * CheckLists::build and layout to a PageModel, and inspects its bands (page header, title, column
 * header, detail) for captions, cell texts, page columns and scale. Other tests call the static
 * helpers directly: the automatic page-column choice, the per-column row table, the wrapping of
 * class names in the header, and the entry order. Setting KELVANE_CHECKLIST_PDFS to a folder
 * writes each laid-out model as a PDF for visual checks.
 */
#include "output/CheckLists.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace kelvane;
using namespace kelvane::Report;

namespace {

CheckListEntry boat(int cls, const QString &sail, const QString &family, const QString &first, bool checkedIn = false)
{
    CheckListEntry e;
    // The key is "00", then the sail number right-aligned in 10 characters, then "GER&&&" and the
    // class in two zero-padded digits. Sail "301", class 3 gives "00       301GER&&&03". Because
    // of the padding, a shorter sail number sorts before a longer one, so 301, 988 and 1207 are in
    // key order.
    e.key = QStringLiteral("00%1GER&&&%2").arg(sail, 10).arg(cls, 2, 10, QLatin1Char('0'));
    e.nationality = QStringLiteral("GER");
    e.sailNumber = sail;
    e.helmFamily = family;
    e.helmFirst = first;
    e.primaryClass = cls;
    e.checkedIn = checkedIn;
    return e;
}

/// Two classes chosen together, their boats in key order: check-in marks and the entry form
/// registered, names as "Family, First".
CheckListSource regatta()
{
    // Entry 0 is class 3 and checked in with its form, entry 1 is unchecked with a fee, and entry
    // 2 is checked in with only a payment mark. The tests below rely on this mix.
    CheckListSource src;
    ListRegatta &r = src.regatta;
    r.open = true;
    r.date = QStringLiteral("02.-03.05.2026");
    r.nationality = true;
    r.checkIn = true;
    r.nameStructure = 3;
    src.entryFormOption = true;
    src.organiserShort = QStringLiteral("SVT");
    src.classes = {{1, QStringLiteral("Opti B")}, {3, QStringLiteral("Kutter")}};
    src.entries.push_back(boat(3, QStringLiteral("301"), QStringLiteral("Focke"), QStringLiteral("Jan"), true));
    src.entries.push_back(boat(1, QStringLiteral("988"), QStringLiteral("Brügge"), QStringLiteral("Ole")));
    src.entries.push_back(boat(1, QStringLiteral("1207"), QStringLiteral("Ahlers"), QStringLiteral("Pia"), true));
    src.entries[0].entryForm = true;
    // In the expected cells the fee prints with a comma and two decimals next to the payment mark
    // ("12,50  U"), and a payment mark without a fee shows "0,00  F".
    src.entries[1].fee = 12.5;
    src.entries[1].payment = QStringLiteral("U");
    src.entries[2].payment = QStringLiteral("F");
    return src;
}

/// `count` boats of class 1 without yacht names, sail numbers 1 to count.
CheckListSource fleet(int count)
{
    // Keeps every regatta setting of regatta() and replaces only the boats, so list options behave
    // as in the other tests.
    CheckListSource src = regatta();
    src.entries.clear();
    for (int i = 1; i <= count; ++i)
        src.entries.push_back(boat(1, QString::number(i), QStringLiteral("Name%1").arg(i), QStringLiteral("Vorname")));
    return src;
}

ListChoice choose(int listType)
{
    ListChoice c;
    c.listType = listType;
    return c;
}

PageModel pages(const CheckListSource &src, const ListChoice &choice)
{
    // A comma decimal separator and a fixed print stamp make the header and fee texts the same on
    // every run.
    const PageModel m = layout(CheckLists::build(src, choice, u',', QStringLiteral("03.05.26  17:45")));
    // KELVANE_CHECKLIST_PDFS=/tmp/lists writes each laid-out list for a look.
    if (const QString dir = qEnvironmentVariable("KELVANE_CHECKLIST_PDFS"); !dir.isEmpty()) {
        const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The static counter runs across all calls in the process, so file names stay distinct
        // when one test lays out several lists of the same type.
        static int n = 0;
        writePdf(m, QDir(dir).filePath(QStringLiteral("%1_%2_%3.pdf").arg(QString::fromLatin1(test->name())).arg(++n).arg(choice.listType)));
    }
    return m;
}

// Only the first line of each detail band is read, page by page in band order. An empty row yields
// whatever cells its line holds (just the running number on the check-in list).
QList<QStringList> rows(const PageModel &m)
{
    QList<QStringList> out;
    for (const Page &p : m.pages)
        for (const Band *b : p.bandsOf(BandKind::Detail)) {
            QStringList cells;
            for (const Cell &c : b->lines[0].cells)
                cells << c.text;
            out << cells;
        }
    return out;
}

QString captions(const PageModel &m)
{
    // Assumes the first page has at least one column-header band and reads only the first, even
    // when page columns add more.
    const Band &b = *m.pages[0].bandsOf(BandKind::ColumnHeader)[0];
    QStringList lines;
    for (const Line &l : b.lines)
        lines << l.text();
    return lines.join(QStringLiteral(" / "));
}

QStringList sailNumbers(const PageModel &m, int column)
{
    QStringList out;
    for (const QStringList &r : rows(m))
        out << r.value(column);
    return out;
}

TEST(CheckListsTest, CheckInListShowsFlagsFeesAndNumberedEmptyRows)
{
    // Three boats plus two empty rows, so the empty rows carry the running numbers 4 and 5.
    ListChoice c = choose(ListType::CheckInList);
    c.emptyRows = 2;
    const PageModel m = pages(regatta(), c);
    ASSERT_EQ(m.pages.size(), 1);
    EXPECT_EQ(captions(m), QStringLiteral("Meldekarte | Meldegeld / Lfd | Check-In | vollständig | entrichtet / "
                                          "Nr | Nat | Segel-Nr | Steuermann / frau | erledigt | ausgefüllt | (Euro) | Bemerkung"));
    EXPECT_EQ(rows(m), (QList<QStringList>{{"1", "GER", "301", "Focke, Jan", "Ja", "Ja"},
                                           {"2", "GER", "988", "Brügge, Ole", "12,50  U"},
                                           {"3", "GER", "1207", "Ahlers, Pia", "Ja", "0,00  F"},
                                           {"4"},
                                           {"5"}}));
    // Each row framed cell by cell, room to write "Bemerkung" in.
    const Band &row = *m.pages[0].bandsOf(BandKind::Detail)[3];
    // Eight boxes, one per caption in the lower header line: Nr, Nat, Segel-Nr, Steuermann / frau,
    // erledigt, ausgefüllt, (Euro), Bemerkung.
    EXPECT_EQ(row.boxes.size(), 8);
    // The running number stands right, the sail number left like a name.
    const Line &first = m.pages[0].bandsOf(BandKind::Detail)[0]->lines[0];
    EXPECT_TRUE(first.cells[0].right);
    EXPECT_FALSE(first.cells[2].right);

    // The common header, and the line to sign on the first page.
    const Band &header = *m.pages[0].bandsOf(BandKind::PageHeader)[0];
    ASSERT_EQ(header.lines.size(), 3);
    EXPECT_EQ(header.lines[0].text(), QStringLiteral("Check-Liste fürs Meldebüro"));
    EXPECT_EQ(header.lines[1].text(), QStringLiteral("02.-03.05.2026 | SVT | Gedruckt:  03.05.26  17:45"));
    EXPECT_EQ(header.lines[2].text(), QStringLiteral("Opti B,  Kutter | Seite: 1 / 1"));
    const Line &signer = m.pages[0].bandsOf(BandKind::Title)[0]->lines[1];
    EXPECT_EQ(signer.text(), QStringLiteral("Listenführer:"));
    EXPECT_TRUE(signer.cells.last().writeOn);
}

TEST(CheckListsTest, SailorChoiceOfTheCheckInListActsOnlyWithCheckInMarks)
{
    // The last case turns the regatta's check-in option off; the WithoutCheckIn choice then
    // filters nothing and all three boats print.
    struct Case { SailorChoice sailors; bool checkInOption; QStringList sails; };
    const Case cases[] = {
        {SailorChoice::All, true, {"301", "988", "1207"}},
        {SailorChoice::WithCheckIn, true, {"301", "1207"}},
        {SailorChoice::WithoutCheckIn, true, {"988"}},
        {SailorChoice::WithoutCheckIn, false, {"301", "988", "1207"}},
    };
    for (const Case &k : cases) {
        CheckListSource src = regatta();
        src.regatta.checkIn = k.checkInOption;
        ListChoice c = choose(ListType::CheckInList);
        c.sailors = k.sailors;
        const PageModel m = pages(src, c);
        EXPECT_EQ(sailNumbers(m, 2), k.sails) << static_cast<int>(k.sailors) << k.checkInOption;
        // The running numbers count the printed rows.
        EXPECT_EQ(rows(m).last().first(), QString::number(k.sails.size()));
    }
}

TEST(CheckListsTest, StartAndMarkListsByPageColumns)
{
    CheckListSource src = regatta();
    src.regatta.yachtBesideSail = true;
    src.entries[0].yachtName = QStringLiteral("Seeadler");
    src.entries[0].boat = QStringLiteral("Kutter ZK 10");

    // list type, page columns, column captions (the lower caption line)
    struct Case { int type, columns; QString captions; };
    // One page column shows yacht name, boat type and helm; with two or more these columns drop
    // out and fewer captions remain.
    const Case cases[] = {
        // Too wide with its captions on one line: they take two.
        {21, 1, "Land | Segel-Nr | Yacht-Name | Bootstyp | Steuermann | In | Start | Ziel | OCS... | Bemerkung"},
        {21, 2, "Land | Segel-Nr | In | Start | Ziel | DNF... | Bemerkung"},
        {21, 3, "Land | Segel-Nr | DNF... | Anmeldung"},
        {23, 2, "Land | Segel-Nr | DNF... | Bemerkung"},
        {23, 1, "Land | Segel-Nr | Yacht-Name | Bootstyp | Steuermann | DNF, OCS... |  Abhaken / Bemerkung"},
        {23, 3, "Land | Segel-Nr | DNF... | Bemerkung"},
    };
    for (const Case &k : cases) {
        ListChoice c = choose(k.type);
        c.pageColumns = k.columns;
        // One empty row makes the expected sail numbers end with "".
        c.emptyRows = 1;
        const PageModel m = pages(src, c);
        const Band &header = *m.pages[0].bandsOf(BandKind::ColumnHeader)[0];
        EXPECT_EQ(header.lines.last().text(), k.captions) << k.type << "/" << k.columns;
        // The boats of both classes, then the empty row.
        EXPECT_EQ(sailNumbers(m, 1), (QStringList{"301", "988", "1207", ""})) << k.type << "/" << k.columns;
        // Page columns side by side are laid out to fit the page at their full size.
        if (k.columns > 1) {
            EXPECT_DOUBLE_EQ(m.scale, 1.0) << k.type << "/" << k.columns;
        }
    }
    // Under the default choice the helm is printed "Family First" with no comma, and the unchecked
    // boat 988 gets no "Ja" cell.
    const QList<QStringList> start = rows(pages(src, choose(ListType::StartCheckList)));
    EXPECT_EQ(start[0], (QStringList{"GER", "301", "Seeadler", "Kutter ZK 10", "Focke Jan", "Ja"}));
    EXPECT_EQ(start[1], (QStringList{"GER", "988", "Brügge Ole"}));
}

TEST(CheckListsTest, AutoPageColumnsOfTheStartList)
{
    // Names on the list need the page's width; otherwise as few page columns as put every
    // boat on one sheet.
    CheckListSource named = fleet(40);
    named.regatta.yachtBesideSail = true;
    EXPECT_EQ(CheckLists::pageColumns(named, choose(ListType::StartCheckList)), 1);
    EXPECT_EQ(CheckLists::pageColumns(fleet(20), choose(ListType::StartCheckList)), 1);
    EXPECT_EQ(CheckLists::pageColumns(fleet(40), choose(ListType::StartCheckList)), 2);
    EXPECT_EQ(CheckLists::pageColumns(fleet(80), choose(ListType::MarkListWithSails)), 3);
    for (int boats : {20, 40, 80}) {
        // Whatever the automatic column count, every boat still lands on a single page.
        const PageModel m = pages(fleet(boats), choose(ListType::MarkListWithSails));
        EXPECT_EQ(m.pages.size(), 1) << boats;
        EXPECT_EQ(rows(m).size(), boats);
    }
}

TEST(CheckListsTest, FinishListHasItsNumberedRowsInPageColumns)
{
    // 30 boats, one class, no yacht names, "Auto": two page columns, 25 rows in the first.
    CheckListSource src = fleet(30);
    src.classes = {{1, QStringLiteral("Opti B")}};
    ListChoice c = choose(ListType::FinishCheckList);
    // Here the numbered rows come from boatCount: the list shows 1 to 30, each with its page
    // column recorded.
    c.boatCount = 30;
    PageModel m = pages(src, c);
    ASSERT_EQ(m.pages.size(), 1);
    QStringList numbers;
    std::vector<int> columns;
    for (const Band *b : m.pages[0].bandsOf(BandKind::Detail)) {
        numbers << b->lines[0].text();
        columns.push_back(b->pageColumn);
    }
    QStringList expected;
    for (int i = 1; i <= 30; ++i)
        expected << QString::number(i);
    EXPECT_EQ(numbers, expected);
    // 25 rows fill the first page column and the remaining 5 go to the second.
    EXPECT_EQ(std::count(columns.begin(), columns.end(), 0), 25);
    EXPECT_EQ(std::count(columns.begin(), columns.end(), 1), 5);
    // Each page column gets its own column-header band.
    EXPECT_EQ(m.pages[0].bandsOf(BandKind::ColumnHeader).size(), 2);
    EXPECT_EQ(captions(m), QStringLiteral("Uhrzeit / / Pl. | Land | Segel-Nr | Bemerkung"));
    EXPECT_EQ(m.pages[0].bandsOf(BandKind::Title)[0]->lines[1].text(), QStringLiteral("Wettfahrt-Nr:"));

    // A yacht name beside the sail number needs the whole width: one page column, whatever
    // was chosen.
    src.regatta.yachtBesideSail = true;
    c.pageColumns = 3;
    m = pages(src, c);
    // Forced into one page column, the 30 numbered rows run onto a second page.
    EXPECT_EQ(m.pages.size(), 2);
    EXPECT_EQ(captions(m), QStringLiteral("Pl. | Land | Segel-Nr | Yacht-Name | Uhrzeit / Bemerkung"));
    for (const Page &p : m.pages)
        for (const Band *b : p.bandsOf(BandKind::Detail))
            EXPECT_EQ(b->pageColumn, 0);
}

TEST(CheckListsTest, AutoTableOfTheFinishAndMarkLists)
{
    // list type, rows, two class lines, page columns
    const int cases[][4] = {{22, 25, 0, 1}, {22, 26, 0, 2}, {22, 50, 0, 2}, {22, 51, 0, 3}, {22, 24, 1, 1},
                            {22, 25, 1, 2}, {22, 48, 1, 2}, {22, 49, 1, 3}, {24, 33, 0, 1}, {24, 34, 0, 2},
                            {24, 66, 0, 2}, {24, 67, 0, 3}, {24, 32, 1, 1}, {24, 33, 1, 2}, {24, 64, 1, 2},
                            {24, 65, 1, 3}};
    for (const auto &k : cases)
        EXPECT_EQ(CheckLists::autoPageColumns(k[0], k[1], k[2] == 1), k[3]) << k[0] << " " << k[1] << " " << k[2];

    // The rows the table counts on are the rows a page column of the first page holds.
    for (int type : {22, 24})
        for (bool twoLines : {false, true}) {
            CheckListSource src = fleet(0);
            // Two 40-character names give 40 + 3 + 40 = 83 characters, over the 75 limit, so the
            // class names take a second header line.
            if (twoLines)
                src.classes = {{1, QString(40, u'A')}, {2, QString(40, u'B')}};
            ListChoice c = choose(type);
            // Twice the rows of one page column fill exactly two columns: everything stays on one
            // page and the last row is in column 1.
            c.boatCount = 2 * CheckLists::formRowsPerPageColumn(type, twoLines);
            const PageModel m = pages(src, c);
            EXPECT_EQ(m.pages.size(), 1) << type << twoLines;
            EXPECT_EQ(m.pages[0].bandsOf(BandKind::PageHeader)[0]->lines.size(), twoLines ? 4 : 3);
            EXPECT_EQ(m.pages[0].bandsOf(BandKind::Detail).last()->pageColumn, 1) << type << twoLines;
        }
}

TEST(CheckListsTest, ClassNamesTakeASecondHeaderLineBeyond75Characters)
{
    const QString a(30, u'a'), b(30, u'b'), c(10, u'c'), d(12, u'd');
    // 30 + 3 + 30 + 3 + 10 = 76: the third name goes to the second line; 30 + 3 + 30 = 63
    // and 63 + 3 + 9 = 75 stays on one.
    EXPECT_EQ(CheckLists::classNameLines({a, b, c, d}), (QStringList{a + ",  " + b, c + ",  " + d}));
    EXPECT_EQ(CheckLists::classNameLines({a, b, QString(9, u'c')}), (QStringList{a + ",  " + b + ",  " + QString(9, u'c')}));
    // A single name over 75 characters is not split; it stays whole on one line.
    EXPECT_EQ(CheckLists::classNameLines({QString(80, u'x')}), QStringList{QString(80, u'x')});
}

TEST(CheckListsTest, OrderByYachtNameOrPaddedBowNumber)
{
    CheckListSource src = fleet(4);
    const QStringList bows{"10", "A1", "9", "10B"};
    const QStringList yachts{"Möwe", "Albatros", "Seeadler", "Kormoran"};
    for (size_t i = 0; i < 4; ++i) {
        src.entries[i].bowNumber = bows[static_cast<qsizetype>(i)];
        src.entries[i].yachtName = yachts[static_cast<qsizetype>(i)];
    }
    auto order = [&src] {
        QStringList sails;
        for (const CheckListEntry *e : CheckLists::entryOrder(src))
            sails << e->sailNumber;
        return sails;
    };
    EXPECT_EQ(order(), (QStringList{"1", "2", "3", "4"})); // as loaded
    src.regatta.bowBesideSail = true;
    EXPECT_EQ(order(), (QStringList{"1", "2", "3", "4"})); // the bow number beside, not alone
    src.regatta.bowOnly = true;
    // Padded comparison puts "9" before "10", and the digit-led "10B" before "A1".
    EXPECT_EQ(order(), (QStringList{"3", "1", "4", "2"})); // 9, 10, 10B, A1
    // Resetting to regatta()'s settings clears both bow flags, so only the yacht flags below take
    // effect.
    src.regatta = regatta().regatta;
    src.regatta.yachtBesideSail = true;
    src.regatta.yachtOnly = true;
    // By yacht name: Albatros (2), Kormoran (4), Möwe (1), Seeadler (3).
    EXPECT_EQ(order(), (QStringList{"2", "4", "1", "3"}));
}

TEST(CheckListsTest, BoatCheckListIsCaptionedInTheListLanguage)
{
    CheckListSource src = regatta();
    src.regatta.yachtBesideSail = true;
    PageModel m = pages(src, choose(ListType::BoatCheckList));
    EXPECT_EQ(captions(m), QStringLiteral("Land | Segel-Nr | YachtName | Steuermann/frau | Auslaufen | Rückkehr | "
                                          "Unterschrift Steuermann/frau"));
    EXPECT_EQ(m.pages[0].bandsOf(BandKind::PageHeader)[0]->lines[0].text(), QStringLiteral("Boote Check-Out / Check-In"));
    // The boat list prints the helm as "Family First", like the start list, and leaves the missing
    // yacht name of 988 out of the cells.
    EXPECT_EQ(rows(m)[1], (QStringList{"GER", "988", "Brügge Ole"}));

    // Switching the list language changes the captions, the title and the page label ("Page:"),
    // while the class names and the date line stay as given.
    src.regatta.language = ListLanguage::English;
    src.regatta.bowBesideSail = true;
    m = pages(src, choose(ListType::BoatCheckList));
    EXPECT_EQ(captions(m), QStringLiteral("Ctry | Sail No | Bug-Nr | Helmsman | Check-Out | Check-In | Helmsman`s Signature"));
    const Band &header = *m.pages[0].bandsOf(BandKind::PageHeader)[0];
    EXPECT_EQ(header.lines[0].text(), QStringLiteral("Boat Check-Out / Check-In"));
    EXPECT_EQ(header.lines[2].text(), QStringLiteral("Opti B,  Kutter | Page: 1 / 1"));
}

} // namespace
