/*
 * Checks fee receipts: the place line, the lines of one receipt page built from ReceiptData and an
 * organiser, and ReceiptPrint, which loads the data for each key, warns once about a blank town
 * and keeps going after a failed load. A clock with a fixed time and a scripted user interface let
 * the run proceed without dialogs. The receipts are handed to a print target that keeps them for
 * the checks.
 */
#include "common/Clock.h"
#include "common/ErrorReport.h"
#include "data/TDataModule2.h"
#include "entry/ReceiptPrint.h"
#include "output/Receipts.h"
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvane;

namespace {

class FixedClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 5, 3), QTime(17, 45, 12)); }
};

// Crew size 5 with the third person left empty, so Kim Lüth is the fourth person and appears only
// for boats of more than three. Tom Geerdes has no club, so his line shows no parentheses.
ReceiptData kutter()
{
    ReceiptData d;
    d.key = QStringLiteral("00       301GER&&&0300");
    d.regattaName = QStringLiteral("Frühjahrsregatta Testsee");
    d.regattaDate = QStringLiteral("02.-03.05.2026");
    d.className = QStringLiteral("Kutter");
    d.crewSize = 5;
    d.yachtName = QStringLiteral("Seeadler");
    d.persons[0] = {QStringLiteral("Focke"), QStringLiteral("Jan"), QStringLiteral("SVT")};
    d.persons[1] = {QStringLiteral("Geerdes"), QStringLiteral("Tom"), {}};
    d.persons[3] = {QStringLiteral("Lüth"), QStringLiteral("Kim"), QStringLiteral("KYC")};
    d.fee = 12.5;
    return d;
}

/// Every line of every page, cells joined by " | ".
QStringList pageLines(const Report::PageModel &m)
{
    QStringList out;
    for (const Report::Page &p : m.pages)
        for (const Report::Band &b : p.bands)
            for (const Report::Line &l : b.lines)
                if (!l.text().isEmpty())
                    out << l.text();
    return out;
}

// The name is cut to its first 40 characters, ending at "von 190", before " / SVT". The town's
// surrounding blanks are trimmed in the place line.
const Organiser organiser{QStringLiteral("Segelverein Testsee und Umgebung von 1908 e.V. Abteilung Jugend"),
                          QStringLiteral("SVT"), QStringLiteral("  Seehausen ")};

TEST(ReceiptTest, ShowsEntryFeesCrewOrganiserAndPlace)
{
    const QString place = Receipts::placeLine(organiser, QDate(2026, 5, 3), QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(place, QStringLiteral("Seehausen, den 03.05.26"));
    // The receipt is built with a comma as decimal separator, so the fee prints as "12,50 Euro"
    // and the absent late fee as "0,00 Euro".
    const Report::PageModel m = Receipts::pages(Receipts::receipt(kutter(), organiser, place, u','));
    ASSERT_EQ(m.pages.size(), 1);
    const QStringList lines = pageLines(m);
    for (const QString &expected :
         {QStringLiteral("Quittung"), QStringLiteral("Veranstalter: | Segelverein Testsee und Umgebung von 190 / SVT"),
          QStringLiteral("Regatta: | Frühjahrsregatta Testsee"), QStringLiteral("Datum: | 02.-03.05.2026"),
          QStringLiteral("Klasse: | Kutter"), QStringLiteral("Steuermann/frau: | Jan Focke"),
          QStringLiteral("Mannschaft: | Tom Geerdes"), QStringLiteral("Kim Lüth  (KYC)"), QStringLiteral("mit der Yacht"),
          QStringLiteral("Yachtname: | Seeadler"), QStringLiteral("Meldegeld: | 12,50 Euro"),
          QStringLiteral("Nachmeldegeld: | 0,00 Euro"), QStringLiteral("Seehausen, den 03.05.26")})
        EXPECT_TRUE(lines.contains(expected)) << expected.toStdString() << "\n" << lines.join(u'\n').toStdString();
    // A receipt has neither column captions nor a page number.
    EXPECT_TRUE(m.pages[0].bandsOf(Report::BandKind::ColumnHeader).isEmpty());
    EXPECT_TRUE(m.pages[0].bandsOf(Report::BandKind::Footer).isEmpty());

    // Crew members 4 to 6 only for boats of more than three.
    ReceiptData three = kutter();
    three.crewSize = 3;
    EXPECT_FALSE(pageLines(Receipts::pages(Receipts::receipt(three, organiser, place, u','))).contains("Kim Lüth  (KYC)"));
}

TEST(ReceiptTest, WarnsOnceOfAMissingTownAndGoesOnAfterAFailedReceipt)
{
    TDataModule2 dm;
    ScriptedUserInterface ui;
    FixedClock clock;
    ReceiptPrint print(dm, ui, clock);
    print.setSeparator(u',');
    // A town of blanks only counts as missing.
    print.setOrganiserSource([] { return Organiser{organiser.name, organiser.abbreviation, QStringLiteral("   ")}; });
    print.setLoader([](const QString &key) -> std::optional<ReceiptData> {
        // A throwing load for one key must not stop the receipts for the other keys.
        if (key == QLatin1String("kaputt"))
            throw std::runtime_error("Lesefehler");
        ReceiptData d = kutter();
        // The helmsman's first name is the key, so each page shows which key it came from.
        d.persons[0].first = key;
        return d;
    });
    QList<Report::PageModel> shown;
    print.setPrintTarget([&shown](const QList<Report::PageModel> &receipts) { shown = receipts; });

    print.print({QStringLiteral("Anna"), QStringLiteral("kaputt"), QStringLiteral("Berta")});
    // The town notice appears once for three keys, followed by the numbered error for the failed
    // one, and afterwards stepNumber is back at 0.
    EXPECT_EQ(ui.texts(), (QStringList{Receipts::townMissingText(), numberedErrorText(422)}));
    EXPECT_EQ(stepNumber(), 0);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(pageLines(shown[0]).contains("Steuermann/frau: | Anna Focke"));
    EXPECT_TRUE(pageLines(shown[1]).contains("Steuermann/frau: | Berta Focke"));
    // Without a town, the receipt has no place line at all.
    for (const QString &line : pageLines(shown[0]))
        EXPECT_FALSE(line.contains(QStringLiteral(", den "))) << line.toStdString();
}

} // namespace
