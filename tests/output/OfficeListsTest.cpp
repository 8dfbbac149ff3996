/*
 * Checks the office lists built from an OfficeSource: the fee statement, which books each entry's
 * fee by its kind of payment and sums it per class, the printed fee report and its amount text,
 * the list of sailing clubs matched against the clubs database, and the finish order of a race per
 * class. Small helpers build entries and results and flatten a report's records into text, so each
 * case compares plain strings. Each case fills or changes one OfficeSource and calls the list
 * function on it directly; only the empty finish list goes through Report::layout.
 */
#include "output/OfficeLists.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

using namespace kelvane;
using namespace kelvane::OfficeLists;

namespace {

// Sets only the class, fee and kind of payment. A late fee passed in sets lateFeeGiven, so a given
// late fee of 0 differs from none; without one the stored amount is 0.
OfficeEntry feeEntry(const QString &cls, double fee, const QString &kind, std::optional<double> lateFee = std::nullopt)
{
    OfficeEntry e;
    e.primaryClass = cls;
    e.fee = fee;
    e.feeKind = kind;
    e.lateFeeGiven = lateFee.has_value();
    e.lateFee = lateFee.value_or(0);
    return e;
}

/// The cells of every detail record and its child lines, " | "-joined, as the engine would
/// receive them.
QStringList recordTexts(const Report::Definition &d)
{
    QStringList out;
    // Cells are joined by a bare '|', so an empty cell shows as two bars in a row, as in
    // "12,50|12,50|0|1".
    auto join = [](const QStringList &cells) {
        QStringList shown;
        for (const QString &c : cells)
            shown << c;
        return shown.join(u'|');
    };
    // Records are pulled until nextRecord yields nothing, and each record's child lines follow it
    // directly, so the list keeps the printed order.
    auto next = d.nextRecord;
    while (std::optional<Report::Record> r = next()) {
        out << join(r->cells);
        for (const QStringList &c : r->children)
            out << join(c);
    }
    return out;
}

TEST(FeeStatementTest, BooksEveryFeeByItsKindOfPayment)
{
    // The expected sums per kind of payment, the counts of unpaid and exempt boats, whether a
    // separate late-fee line appears, and the late fees that were added.
    struct Case {
        const char *name;
        std::vector<OfficeEntry> entries;
        double cash, cheque, transfer;
        int notPaid, exempt;
        bool lateLine;
        double lateFees;
    };
    // "B" is cash, "S" cheque and "U" transfer. "F" or no kind counts as cash when there is a fee,
    // and otherwise as exempt or as not paid. Any other letter counts as a boat but lands in no
    // sum. In the late-fee case, two transfers of 10 give 20, and the single late fee of 5 goes on
    // its own line.
    const Case cases[] = {
        {"cash", {feeEntry("1", 12.5, "B")}, 12.5, 0, 0, 0, 0, false, 0},
        {"cheque", {feeEntry("1", 20, "S")}, 0, 20, 0, 0, 0, false, 0},
        {"transfer", {feeEntry("1", 30, "U")}, 0, 0, 30, 0, 0, false, 0},
        {"exempt kind with a fee is cash", {feeEntry("1", 25, "F")}, 25, 0, 0, 0, 0, false, 0},
        {"exempt kind without a fee", {feeEntry("1", 0, "F")}, 0, 0, 0, 0, 1, false, 0},
        {"no kind with a fee is cash", {feeEntry("1", 15, "")}, 15, 0, 0, 0, 0, false, 0},
        {"no kind and no fee is not paid", {feeEntry("1", 0, "")}, 0, 0, 0, 1, 0, false, 0},
        {"another letter is booked nowhere", {feeEntry("1", 40, "X")}, 0, 0, 0, 0, 0, false, 0},
        {"a late fee paid by transfer is cash on its own line",
         {feeEntry("1", 10, "U", 5), feeEntry("1", 10, "U")}, 0, 0, 20, 0, 0, true, 5},
        {"late fees below 0 are not added", {feeEntry("1", 0, "", 7), feeEntry("1", 0, "", -3)}, 0, 0, 0, 2, 0, true, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OfficeSource src;
        src.entries = c.entries;
        const FeeStatement st = feeStatement(src);
        // Every entry has class "1", so all of them fall into a single row.
        ASSERT_EQ(st.rows.size(), 1u);
        const FeeClassRow &row = st.rows[0];
        // The boat count includes entries that are booked nowhere, such as the "X" kind.
        EXPECT_EQ(row.fees.boats, static_cast<int>(c.entries.size()));
        EXPECT_DOUBLE_EQ(row.fees.cash, c.cash);
        EXPECT_DOUBLE_EQ(row.fees.cheque, c.cheque);
        EXPECT_DOUBLE_EQ(row.fees.transfer, c.transfer);
        EXPECT_EQ(row.fees.notPaid, c.notPaid);
        EXPECT_EQ(row.fees.exempt, c.exempt);
        EXPECT_EQ(row.lateLine, c.lateLine);
        EXPECT_DOUBLE_EQ(row.lateFees, c.lateFees);
        // The late fees count as cash in the totals, and in the sum of the sums.
        EXPECT_DOUBLE_EQ(st.total.cash, c.cash + c.lateFees);
        // For the late-fee case: 0 + 0 + 20 + 5 = 25.
        EXPECT_DOUBLE_EQ(st.totalSum, c.cash + c.cheque + c.transfer + c.lateFees);
    }
}

TEST(FeeStatementTest, PrintsOneRowPerClassInTheTextOrderOfTheClassField)
{
    OfficeSource src;
    src.classes = {{1, "Opti B", 1, "R", false}, {2, "Laser", 1, "R", false}, {10, "Kutter", 5, "R", false}};
    src.entries = {feeEntry("2", 20, "B"),  feeEntry("10", 30, "S", 4.5), feeEntry("1", 12.5, "U"),
                   feeEntry("", 99, "B"),   feeEntry("1", 0, "F"),        feeEntry("2", 0, "")};
    // Traced: class 1 has 12,50 by transfer plus an exempt boat; class 10 has 30,00 by cheque and
    // a late fee of 4,50; class 2 has 20,00 cash plus one unpaid boat. The total cash is 20 + 4,50
    // = 24,50, and the sum is 67,00 over 5 boats. An empty record separates the classes from the
    // total.
    const Report::Definition d = fees(src, u',', QStringLiteral("03.05.26  17:45"));
    EXPECT_EQ(d.title, QStringLiteral("Meldegeld - Abrechnung"));
    // Class 10 before class 2, the entry without a class nowhere; 0,00 stays empty in the three
    // kinds of payment, never in the sum.
    EXPECT_EQ(recordTexts(d), (QStringList{
                                  "1|Opti B|2|||12,50|12,50|0|1",
                                  "10|Kutter|1||30,00||30,00|0|0",
                                  "|Nachmeldegeld||4,50|||4,50",
                                  "2|Laser|2|20,00|||20,00|1|0",
                                  "",
                                  "|Gesamtsumme|5|24,50|30,00|12,50|67,00|1|1",
                              }));
}

TEST(FeeStatementTest, AmountsHaveTwoDecimalsAndNoNegativeZero)
{
    EXPECT_EQ(amountText(0, u','), QStringLiteral("0,00"));
    // A tiny negative amount rounds to "0,00", not "-0,00", and 0.1 + 0.2 prints as "0,30".
    EXPECT_EQ(amountText(-0.0000001, u','), QStringLiteral("0,00"));
    EXPECT_EQ(amountText(1234.5, u'.'), QStringLiteral("1234.50"));
    EXPECT_EQ(amountText(0.1 + 0.2, u','), QStringLiteral("0,30"));
}

// Gives all three persons the same name, so only the club abbreviation and federation number taken
// from clubs[i] differ.
OfficeEntry crewEntry(const QString &cls, std::array<std::pair<QString, QString>, 3> clubs)
{
    OfficeEntry e;
    e.primaryClass = cls;
    for (size_t i = 0; i < 3; ++i)
        e.persons[i] = {QStringLiteral("Name"), QStringLiteral("Vorname"), clubs[i].first, clubs[i].second};
    return e;
}

TEST(ClubsListTest, ListsEachPairOnceWithItsClubName)
{
    OfficeSource src;
    // With crew sizes 1, 2 and 5, an Opti counts only its helmsman, a Pirat counts the first two
    // persons, and a Kutter counts all three.
    src.classes = {{1, "Opti", 1, "R", false}, {2, "Pirat", 2, "R", false}, {3, "Kutter", 5, "R", false}};
    src.clubsOpen = true;
    src.clubs = {{"SVT", "N 201", "Segelverein Testsee"},
                 {"SVT", "N 202", "Segelverein Testsee Nord"},
                 {"kyc", "k 100", "Kieler Yacht-Club"}};
    src.entries = {
        // Two helmsmen of the same club and number give one row; crew beyond the crew size of
        // the class does not count.
        crewEntry("1", {{{"SVT", "N 201"}, {"ZZZ", "9"}, {"ZZZ", "9"}}}),
        crewEntry("1", {{{"SVT", "N 201"}, {}, {}}}),
        crewEntry("2", {{{"KYC", "K 100"}, {"SVT", "N 999"}, {"YYY", "1"}}}),
        crewEntry("3", {{{"", "N 500"}, {"ABC", "A 1"}, {"SVT", "N 202"}}}),
        // Without a primary class the entry is not looked at.
        crewEntry("", {{{"NIX", "0"}, {}, {}}}),
    };
    std::vector<std::array<QString, 3>> rows;
    for (const ClubRow &r : clubRows(src))
        rows.push_back({r.club, r.federation, r.name});
    // Rows are sorted by abbreviation and then number. "ABC" is not in the database; "SVT" is, but
    // not with "N 999". The Kutter helmsman with an empty abbreviation is not listed.
    const std::vector<std::array<QString, 3>> expected{
        {"ABC", "A 1", "***   Unbekannter Club!"},
        {"KYC", "K 100", "Kieler Yacht-Club"}, // abbreviation and number without regard to case
        {"SVT", "N 201", "Segelverein Testsee"},
        {"SVT", "N 202", "Segelverein Testsee Nord"},
        {"SVT", "N 999", "***   Keine Übereinstimmung zwischen Club-Abkürzung und DSV-Nr!"},
    };
    EXPECT_EQ(rows, expected);

    // With the clubs database closed the name column stays empty.
    src.clubsOpen = false;
    for (const ClubRow &r : clubRows(src))
        EXPECT_TRUE(r.name.isEmpty()) << r.club.toStdString();
    const Report::Definition d = clubs(src, QString());
    EXPECT_EQ(d.title, QStringLiteral("Segelclubs der Regatta-Segler"));
    EXPECT_EQ(d.columns, (QStringList{"Segelclub", "DSV-Nr", "Name des Segelclubs"}));
}

// The key is "00", the sail number right-aligned in 10 places, "GER&&&", the class in two
// zero-padded digits, and "00". Sail "2" in class 1 gives "00" plus nine spaces, then
// "2GER&&&0100".
OfficeResult result(const QString &sail, int cls, const QString &rank, const QString &time, const QString &code,
                    const QString &groupClass = {})
{
    OfficeResult r;
    r.key = QStringLiteral("00%1GER&&&%2%3").arg(sail, 10).arg(cls, 2, 10, QLatin1Char('0')).arg(QStringLiteral("00"));
    r.sailNumber = sail;
    r.nationality = QStringLiteral("GER");
    r.rank = rank;
    r.time = time;
    r.code = code;
    r.groupClass = groupClass;
    return r;
}

// Each row appears as its shown text, a slash and its sail number, so the order of ranks, times
// and codes is read off one list.
QStringList shownOrder(const std::vector<FinishRow> &rows)
{
    QStringList out;
    for (const FinishRow &r : rows)
        out << r.shown + u'/' + r.sailNumber;
    return out;
}

TEST(FinishOrderTest, PlacesFirstThenTimesThenCodesByTheirName)
{
    OfficeSource src;
    src.race = 3;
    src.regatta.yachtBesideSail = true;
    src.regatta.nameStructure = 2;
    // Class 2 is marked "Z" and is ordered by time below; class 4, with the last field true, takes
    // results by the group class kept with them.
    src.classes = {{1, "Opti", 1, "R", false}, {2, "Yardstick", 1, "Z", false}, {4, "Gruppe", 1, "R", true}};
    src.results = {
        result("10", 1, "10", "", ""), result("2", 1, "2", "", ""),     result("1", 1, "1", "", ""),
        result("7", 1, "3", "", "ZFP"), result("8", 1, "", "", "DNF"), result("9", 1, "", "", "BFD"),
        result("5", 1, "", "", ""),     result("6", 5, "1", "", ""), // another class
        result("20", 2, "", "01:02:03", ""), result("21", 2, "", "00:58:40", ""), result("22", 2, "", "", "DNS"),
        // Group scoring: the class kept with the result, not the one in the key.
        result("30", 5, "2", "", "", "4"), result("31", 4, "1", "", "", "4"), result("32", 4, "1", "", "", "1"),
    };
    // The entry is keyed to sail "2", whose row is third in class 1. yachtBesideSail puts its
    // yacht name in the boat column, and the helmsman shows as last name, then first name.
    OfficeEntry helm;
    helm.key = src.results[1].key;
    helm.nationality = QStringLiteral("GER");
    helm.sailNumber = QStringLiteral("2");
    helm.yachtName = QStringLiteral("Möwe");
    helm.persons[0] = {QStringLiteral("Ahlers"), QStringLiteral("Pia"), {}, {}};
    src.entries = {helm};

    // A rank class without a rank sorts as a blank, ahead of the places.
    EXPECT_EQ(shownOrder(finishRows(src, 1)),
              (QStringList{"/5", "1/1", "2/2", "10/10", "BFD/9", "DNF/8", "ZFP/7"}));
    // Times sort ascending, and a boat with only a code follows them.
    EXPECT_EQ(shownOrder(finishRows(src, 2)), (QStringList{"00:58:40/21", "01:02:03/20", "DNS/22"}));
    // Sail 30 is keyed to class 5 but scored in group 4, so it counts there; sail 32 is keyed to
    // class 4 but scored in group 1, so it does not.
    EXPECT_EQ(shownOrder(finishRows(src, 4)), (QStringList{"1/31", "2/30"}));

    const std::vector<FinishRow> rows = finishRows(src, 1);
    EXPECT_EQ(rows[2].boatName, QStringLiteral("Möwe"));
    EXPECT_EQ(rows[2].helmsman, QStringLiteral("Ahlers Pia"));
    // A group result stored without the class it was sailed in (older data) counts for the
    // class of its key instead of vanishing.
    src.results.push_back(result("33", 4, "3", "", ""));
    EXPECT_EQ(shownOrder(finishRows(src, 4)), (QStringList{"1/31", "2/30", "3/33"}));

    const Report::Definition d = finishOrder(src, 2, QString());
    EXPECT_EQ(d.title, QStringLiteral("Zieleinlauf"));
    EXPECT_EQ(d.subtitle, (QStringList{"Yardstick", "Wettfahrt:  3"}));
    EXPECT_EQ(d.columns, (QStringList{"Rang", "Land", "Segel-Nr.", "Yachtname", "Steuermann/frau"}));

    // No result of the race in the class: one row, its blank in the rank column.
    const Report::PageModel none = Report::layout(finishOrder(src, 3, QString()));
    ASSERT_EQ(none.pages.size(), 1);
    const QList<const Report::Band *> details = none.pages[0].bandsOf(Report::BandKind::Detail);
    ASSERT_EQ(details.size(), 1);
    const QList<Report::Cell> &cells = details[0]->lines[0].cells;
    ASSERT_EQ(cells.size(), 2);
    EXPECT_EQ(cells[0].text, QStringLiteral(" "));
    EXPECT_EQ(cells[1].text, QStringLiteral("Für die Wettfahrt 3 keine Ergebnisse gefunden!"));
    const Report::Band &header = *none.pages[0].bandsOf(Report::BandKind::ColumnHeader)[0];
    EXPECT_DOUBLE_EQ(cells[1].x, header.lines[0].cells[1].x); // under "Land", not in the rank column

    src.regatta.language = ListLanguage::English;
    src.regatta.bowBesideSail = true; // the bow number wins over the yacht name
    // The language and bow-number settings change only the captions and the fourth column; the
    // race number stays the same.
    const Report::Definition english = finishOrder(src, 1, QString());
    EXPECT_EQ(english.title, QStringLiteral("Finishing Position"));
    EXPECT_EQ(english.subtitle.last(), QStringLiteral("Race:  3"));
    EXPECT_EQ(english.columns, (QStringList{"Pos", "Ctry", "Sail No", "Bug-Nr", "Helmsman"}));
}

} // namespace
