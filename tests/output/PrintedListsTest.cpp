/*
 * Checks the printed lists a ListWriter builds from the small regatta of the ListsTest fixture.
 * The cases cover which summary lines the print flags add, the page header and the fields to sign
 * on final results, the prize-giving and press lists with their choice of boats, the logo, banner
 * and margins, the notices for graphics that cannot be used, and word wrapping. Each case builds a
 * PDF page model and reads its bands back as text lines, so the checks compare what each band
 * holds. Regatta and class settings are changed in the fixture's data module before the next
 * build, and each fixture test ends by checking that no message was shown.
 */
#include "output/ListGraphics.h"
#include "output/ListsFixture.h"
#include "output/PrintedLists.h"

#include <QDir>
#include <QImage>

using namespace kelvane;
using Report::BandKind;

namespace {

/// The printed lists of the small regatta: what the summary, the header and the graphics
/// of a page hold.
class PrintedListsTest : public ListsTest {
public:
    // A new writer for every call, with comma separator, German locale and a fixed organiser and
    // town; the graphics folder is set only when given. On a failed build the UI texts are printed
    // and an empty model is returned, so the checks that follow fail rather than crash.
    Report::PageModel pages(int classNumber, const ListChoice &choice, const std::optional<QString> &graphics = {})
    {
        ListWriter writer(dm, ui, &group, clock);
        writer.setSeparator(u',');
        writer.setLocale(QLocale(QLocale::German, QLocale::Germany));
        writer.setOrganiser(QStringLiteral("Segelclub Testsee e.V."), QStringLiteral("Testsee Nord"));
        if (graphics)
            writer.setGraphicsFolder(*graphics);
        const std::optional<BuiltList> built = writer.build(classNumber, choice, ListFormat::Pdf);
        EXPECT_TRUE(built) << ui.texts().join(u'|').toStdString();
        return built ? built->pages : Report::PageModel{};
    }
    void setClass(int classNumber, const char *field, const QVariant &value)
    {
        // The edit and post run while a TDataModule2::RulesOff object is alive; ASSERT_TRUE
        // returns early when the class is not found.
        TDataModule2::RulesOff off(dm);
        ASSERT_TRUE(dm.Klassen.findKey({classNumber}));
        dm.Klassen.edit();
        dm.Klassen.setValue(QString::fromLatin1(field), value);
        dm.Klassen.post();
    }
    /// A bitmap in the test's folder.
    QString bitmap(const QString &name, QSize size)
    {
        // The size sets the aspect ratio checked later, for example 300 by 150 gives 2.0.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        const QString path = tmp.filePath(name + QStringLiteral(".bmp"));
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }
};

// Collects over every page, so a band repeated per page gives its lines once per page; empty lines
// are skipped.
QStringList linesOf(const Report::PageModel &m, BandKind kind)
{
    QStringList out;
    for (const Report::Page &page : m.pages)
        for (const Report::Band *band : page.bandsOf(kind))
            for (const Report::Line &line : band->lines)
                if (!line.text().isEmpty())
                    out << line.text();
    return out;
}

ListChoice withFlags(int type, int flags, int status = 0)
{
    ListChoice c = choiceOf(type);
    c.printFlags = flags;
    c.status = status;
    return c;
}

TEST_F(PrintedListsTest, TheSummaryFollowsThePrintFlags)
{
    // The legend in the caption table's words, as the HTML list has it.
    const QStringList legend{QStringLiteral("w = Wiedergutmachung"), QStringLiteral("d = Discretionary Penalty (DPI)"),
                             QStringLiteral("z = Z-Flaggenstrafe (ZFP)")};
    const QStringList times{QStringLiteral("Wettfahrtdatum | 02.05."), QStringLiteral("Wettfahrtstart | 10:00"),
                            QStringLiteral("Zieleinlauf des Ersten | 10:41"), QStringLiteral("Wettfahrtende | 10:55")};
    const QStringList wind{QStringLiteral("Windrichtung | SW"), QStringLiteral("Windstärke (Bft) | 3"),
                           QStringLiteral("Bahnlänge (sm) | 1,5")};
    const QString head = QStringLiteral("Wettfahrt | W 1 | W 2");
    const QString speed = QStringLiteral("Mittl. Geschwindigkeit (kn)");
    // The class note keeps its line break.
    const QStringList note{QStringLiteral("Hinweis:"), QStringLiteral("Startgruppe A; B gemeinsam"),
                           QStringLiteral("Zweite Zeile der Bemerkung")};
    struct Case { int flags; QStringList summary; };
    // The legend is always printed. The race table with its "Wettfahrt" head appears only with
    // wind or times, and the mean speed only when both are set. The note comes last.
    const Case cases[] = {
        {0, legend},
        {PrintWindCourse, legend + QStringList{head} + wind},
        {PrintRaceTimes, legend + QStringList{head} + times},
        {PrintWindCourse | PrintRaceTimes, legend + QStringList{head} + times + wind + QStringList{speed}},
        {PrintNote, legend + note},
        {PrintWindCourse | PrintRaceTimes | PrintNote, legend + QStringList{head} + times + wind + QStringList{speed} + note},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flags);
        // List types 235 and 246 are expected to give the same summary for every flag set.
        for (int type : {235, 246})
            EXPECT_EQ(linesOf(pages(1, withFlags(type, c.flags)), BandKind::Summary), c.summary) << type;
    }
    // Under the race captions the values stand right, texts ("SW") and numbers alike.
    for (const Report::Page &page : pages(1, withFlags(235, PrintWindCourse)).pages)
        for (const Report::Band *band : page.bandsOf(BandKind::Summary))
            for (const Report::Line &line : band->lines)
                if (line.cells.size() == 3 && !line.cells[0].text.isEmpty()) {
                    // Only three-cell lines with a caption are checked: the caption stays left and
                    // both race values stand right.
                    EXPECT_FALSE(line.cells[0].right) << line.text().toStdString();
                    EXPECT_TRUE(line.cells[1].right && line.cells[2].right) << line.text().toStdString();
                }

    // The single-race list has its race's column only.
    ListChoice single = withFlags(131, PrintRaceTimes);
    single.race = 1;
    single.raceText = QStringLiteral("1");
    const QStringList singleSummary = linesOf(pages(1, single), BandKind::Summary);
    const qsizetype table = singleSummary.indexOf(QStringLiteral("Wettfahrt | W 1"));
    ASSERT_GE(table, 0) << singleSummary.join(u'\n').toStdString();
    EXPECT_EQ(singleSummary.mid(table + 1), times);

    // A long note is broken into lines of the page's width; the list keeps its size.
    setClass(1, "KlHinweis", QStringLiteral("Die Preisverteilung findet am Sonntag um 17 Uhr im Clubhaus statt. ").repeated(3).trimmed());
    const Report::PageModel m = pages(1, withFlags(235, PrintNote));
    EXPECT_DOUBLE_EQ(m.scale, 1.0);
    // Skips the legend and the "Hinweis:" line, leaving only the wrapped note.
    const QStringList lines = linesOf(m, BandKind::Summary).mid(legend.size() + 1);
    EXPECT_GE(lines.size(), 2);
    // The trimmed text reads "statt. Die" between its repeats; the expected string rebuilds that
    // gap. Joining the wrapped lines with spaces must give back the text word for word.
    EXPECT_EQ(lines.join(u' '), QStringLiteral("Die Preisverteilung findet am Sonntag um 17 Uhr im Clubhaus statt.").repeated(3).replace(
                                    QStringLiteral(".D"), QStringLiteral(". D")));
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'|').toStdString();
}

TEST_F(PrintedListsTest, TheHeaderSaysWhatTheListIsOnEveryPageAndFinalResultsEndWithFieldsToSign)
{
    setRegatta("Schiedsrichter", true);
    setRegatta("SchiedsrName", QStringLiteral("Jens Jury"));
    struct Case { int status; const char *title; bool signatures; };
    // Only status 2, the final result, gets the fields to sign.
    const Case cases[] = {{0, "Vorläufiges Zwischenergebnis:  Opti B", false},
                          {1, "Zwischenergebnis:  Opti B", false},
                          {2, "Ergebnis:  Opti B", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        const Report::PageModel m = pages(1, withFlags(235, 0, c.status));
        const Report::Band &header = *m.pages[0].bandsOf(BandKind::PageHeader)[0];
        // The first header cell names the status and class, and the second holds the stamp from
        // the fixture's clock.
        EXPECT_EQ(header.lines[0].text(), QString::fromUtf8(c.title) + QStringLiteral(" | Stand:  03.05.26  17:45"));
        EXPECT_EQ(linesOf(m, BandKind::PageHeader).mid(1),
                  (QStringList{QStringLiteral("Veranstalter: Segelclub Testsee e.V.      Veranstaltung: Frühjahrsregatta "
                                              "Testsee      Datum: 02.-03.05.2026"),
                               QStringLiteral("Wf-Ltr: Gesa Ahrens      Schiedsr: Jens Jury      Revier: Testsee Nord"),
                               QStringLiteral("Punktsystem: Low-Point-System      Wertung / RL-F: Klassen-Wertung / 1,25")}));
        const QStringList signatures = linesOf(m, BandKind::Signature);
        if (!c.signatures) {
            EXPECT_TRUE(signatures.isEmpty());
            continue;
        }
        // The fields close the list, each with its line to sign on.
        EXPECT_EQ(signatures, (QStringList{QStringLiteral("Aushang (Datum, Uhrzeit) | Wettfahrtleiter | Schiedsgericht"),
                                           QStringLiteral("Gesa Ahrens | Jens Jury")}));
        const Report::Page &last = m.pages.last();
        ASSERT_GE(last.bands.size(), 2);
        // The signature band is second to last on the last page, just above the footer, and has
        // one line to sign on per field: three with a jury.
        EXPECT_EQ(last.bands[last.bands.size() - 2].kind, BandKind::Signature);
        EXPECT_EQ(last.bands[last.bands.size() - 2].rules.size(), 3);
    }

    // English, and a regatta without jury has no jury field.
    setRegatta("Schiedsrichter", false);
    setRegatta("SchiedsrName", QString());
    ListChoice english = withFlags(246, 0, 2);
    english.language = ListLanguage::English;
    // Without jury, the English list has just the posting field and the race officer.
    EXPECT_EQ(linesOf(pages(1, english), BandKind::Signature),
              (QStringList{QStringLiteral("Posted (date, time) | Race Officer"), QStringLiteral("Gesa Ahrens")}));
    // The prize-giving list is no notice-board list: nothing to sign.
    EXPECT_TRUE(linesOf(pages(1, withFlags(249, 0, 2)), BandKind::Signature).isEmpty());
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'|').toStdString();
}

TEST_F(PrintedListsTest, PrizeGivingAndPressListsPrintTheChosenBoats)
{
    struct Case {
        int cls, type;
        BoatSelection boats;
        int first;
        bool withoutClub, homeTown;
        const char *title, *columns;
        QStringList details;
    };
    // withoutClub drops the club and federation columns, and homeTown adds "Heimatort". The first
    // third of the one Kutter is that boat, and the first 2 of 3 Opti are the top two ranks. The
    // expected rows list only filled cells.
    const Case cases[] = {
        {1, 249, BoatSelection::All, 0, false, false, "Ergebnisliste für Siegerehrung: Opti B - alle Boote",
         "Rang | Land | Segel_Nr | Yachtname | Segler | Club | DSVNr | Segel-Club | Ges Pk",
         {"1 | GER | 988 | Brügge, Ole | SVT | N 201 | 4,0", "2 | GER | 1207 | Ahlers, Pia | SVT | N 201 | 5,0",
          "3 | DEN | 1311 | Sørensen, Mads | 6,5"}},
        // The crew stands under the helmsman, in the persons' column.
        {3, 249, BoatSelection::FirstThird, 0, true, false, "Ergebnisliste für Siegerehrung: Kutter - das erste Drittel der Boote",
         "Rang | Land | Segel_Nr | Yachtname | Steuermann/Crew | Segel-Club | Ges Pk",
         {"1 | GER | 302 | Tümmler | Janssen, Ida | 1,0", "Lüth, Kim", "Meiners, Bo"}},
        {1, 250, BoatSelection::FirstN, 2, false, true, "Ergebnisliste für Presse: Opti B - die ersten 2 von 3 Booten",
         "Rang | Land | Segel_Nr | Yachtname | Segler | Heimatort | Segel-Club | Ges Pk",
         {"1 | GER | 988 | Brügge, Ole | 4,0", "2 | GER | 1207 | Ahlers, Pia | 5,0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        ListChoice choice = choiceOf(c.type);
        choice.boats = c.boats;
        choice.firstBoats = c.first;
        choice.withoutClubData = c.withoutClub;
        choice.homeTown = c.homeTown;
        // Each choice fits one portrait page with 9 pt details.
        const Report::PageModel m = pages(c.cls, choice);
        ASSERT_EQ(m.pages.size(), 1);
        EXPECT_EQ(m.layout.orientation(), QPageLayout::Portrait);
        const Report::Band &header = *m.pages[0].bandsOf(BandKind::PageHeader)[0];
        EXPECT_EQ(header.lines[0].cells[0].text, QString::fromUtf8(c.title));
        EXPECT_DOUBLE_EQ(m.pages[0].bandsOf(BandKind::Detail)[0]->lines[0].fontPt, 9.0);
        EXPECT_EQ(linesOf(m, BandKind::ColumnHeader), QStringList{QString::fromUtf8(c.columns)});
        QStringList details = linesOf(m, BandKind::Detail);
        details << linesOf(m, BandKind::Child);
        QStringList expected = c.details;
        // Detail and child lines are collected by kind rather than page order, so both sides are
        // sorted before comparing.
        std::sort(details.begin(), details.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(details, expected);
        EXPECT_TRUE(linesOf(m, BandKind::Summary).isEmpty());
    }
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'|').toStdString();
}

TEST_F(PrintedListsTest, LogoBannerAndMarginsOfTheRegatta)
{
    const QString logo = bitmap(QStringLiteral("Logo"), {300, 150});
    const QString banner = bitmap(QStringLiteral("Banner"), {1200, 100});
    setRegatta("WerbeGraf", true);
    setRegatta("GrafikName", QStringLiteral(",Logo;Banner"));
    setRegatta("GrafikForm", QStringLiteral("2"));

    // The page rect in points divided by the model's scale gives the height and width in the
    // model's own units.
    const Report::PageModel m = pages(1, withFlags(235, 7, 2), tmp.path());
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'|').toStdString();
    const double height = m.layout.paintRect(QPageLayout::Point).height() / m.scale;
    const double width = m.layout.paintRect(QPageLayout::Point).width() / m.scale;
    // The logo top left of the first page's header, the header's lines right of it.
    const Report::Band &header = *m.pages[0].bandsOf(BandKind::PageHeader)[0];
    ASSERT_EQ(header.pictures.size(), 1);
    const Report::Picture &picture = header.pictures[0];
    EXPECT_EQ(QFileInfo(picture.source), QFileInfo(logo));
    EXPECT_EQ(picture.box.topLeft(), QPointF(0, 0));
    // The 300 by 150 logo keeps its ratio of 2 while being fitted into the header's height.
    EXPECT_NEAR(picture.box.width() / picture.box.height(), 2.0, 0.01);
    EXPECT_LE(picture.box.height(), header.height);
    for (const Report::Line &line : header.lines)
        for (const Report::Cell &cell : line.cells)
            EXPECT_GT(cell.x, picture.box.right()) << cell.text.toStdString();
    // The banner at the foot of every page, under the footer line; nothing runs into it.
    for (const Report::Page &page : m.pages) {
        const Report::Band &footer = page.bands.last();
        ASSERT_EQ(footer.kind, BandKind::Footer);
        ASSERT_EQ(footer.pictures.size(), 1);
        EXPECT_EQ(QFileInfo(footer.pictures[0].source), QFileInfo(banner));
        // The banner's bottom meets the foot of the printable height, and its top lies below the
        // first footer line.
        EXPECT_NEAR(footer.pictures[0].box.bottom(), height, 0.01);
        EXPECT_LE(footer.pictures[0].box.width(), width + 0.01);
        EXPECT_GT(footer.pictures[0].box.top(), footer.lines[0].y + footer.lines[0].height);
        for (const Report::Band &band : page.bands) {
            if (band.kind != BandKind::Footer) {
                EXPECT_LE(band.top + band.height, footer.top);
            }
        }
    }
    // The entry list has the banner but no logo.
    const Report::PageModel entries = pages(1, choiceOf(12), tmp.path());
    EXPECT_TRUE(entries.pages[0].bandsOf(BandKind::PageHeader)[0]->pictures.isEmpty());
    EXPECT_EQ(entries.pages[0].bands.last().pictures.size(), 1);

    // Enlarged margins take their millimetres off the printable height; without the option
    // the stored values do nothing.
    const double plain = pages(1, choiceOf(235)).layout.paintRect(QPageLayout::Millimeter).height();
    // Stored margins alone leave the height unchanged; with MarginsErweit on, 20 + 12,5 = 32,5 mm
    // come off for list types 235, 249 and 12 alike.
    setRegatta("TopMargin", 20.0);
    setRegatta("BottomMargin", 12.5);
    EXPECT_DOUBLE_EQ(pages(1, choiceOf(235)).layout.paintRect(QPageLayout::Millimeter).height(), plain);
    setRegatta("MarginsErweit", true);
    for (int type : {235, 249, 12})
        EXPECT_NEAR(pages(1, choiceOf(type)).layout.paintRect(QPageLayout::Millimeter).height(), plain - 32.5, 0.01) << type;
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'|').toStdString();
}

TEST_F(PrintedListsTest, AMissingOrBrokenGraphicIsToldOnceAndTheListPrintsWithoutIt)
{
    // Only the logo file exists, so the banner named in GrafikName cannot be found.
    bitmap(QStringLiteral("Logo"), {200, 200});
    setRegatta("WerbeGraf", true);
    setRegatta("GrafikName", QStringLiteral(",Logo;Werbung"));
    ListWriter writer(dm, ui, &group, clock);
    writer.setGraphicsFolder(tmp.path());
    const QString banner = tmp.path() + QStringLiteral("/Werbung.bmp");
    // Two classes, one notice.
    const QStringList written = writer.write({1, 2}, choiceOf(235), ListFormat::Pdf, tmp.path());
    EXPECT_EQ(written.size(), 2);
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Die Werbegrafik für den unteren Seitenrand\r") + banner
                                      + QStringLiteral("\rwurde nicht gefunden!\rBitte wählen Sie unter \"Optionen > "
                                                       "Listendruck\" eine Grafikdatei.")});
    std::optional<BuiltList> built = writer.build(1, choiceOf(235), ListFormat::Pdf);
    ASSERT_TRUE(built);
    // Without the banner, the logo is still placed and the footer carries no picture.
    EXPECT_EQ(built->pages.pages[0].bandsOf(BandKind::PageHeader)[0]->pictures.size(), 1);
    EXPECT_TRUE(built->pages.pages[0].bands.last().pictures.isEmpty());

    // A file that is no image: its notice, and the list without it.
    ui.messages.clear();
    // The file starts with "BM" but holds no image data.
    QFile broken(tmp.filePath(QStringLiteral("Logo.bmp")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("BM kein Bild");
    broken.close();
    writer.setGraphicsFolder(tmp.path());
    built = writer.build(1, choiceOf(235), ListFormat::Pdf);
    ASSERT_TRUE(built);
    EXPECT_TRUE(built->pages.pages[0].bandsOf(BandKind::PageHeader)[0]->pictures.isEmpty());
    ASSERT_EQ(ui.messages.size(), 2u);
    // The first of the two messages is the information notice for the unreadable logo, and a PDF
    // can still be written without the picture.
    EXPECT_EQ(ui.messages[0].text, ListGraphics::unreadableText(tmp.path() + QStringLiteral("/Logo.bmp")));
    EXPECT_EQ(ui.messages[0].kind, MsgKind::Information);
    EXPECT_TRUE(Report::writePdf(built->pages, tmp.filePath(QStringLiteral("ohne.pdf"))));

    // A logo the regatta does not ask for is not looked for.
    ui.messages.clear();
    // With both graphic options off, neither file is read, so the broken logo raises no message.
    setRegatta("Grafik", false);
    setRegatta("WerbeGraf", false);
    writer.setGraphicsFolder(tmp.path());
    EXPECT_TRUE(writer.build(1, choiceOf(235), ListFormat::Pdf));
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'|').toStdString();
}

TEST(PrintedListsWrap, LinesBreakBetweenWordsAndAtTheirOwnBreaks)
{
    // The width fits exactly "aaaa bbbb" at 8 pt plus half a point, so a third word must start a
    // new line.
    const double width = Report::textWidth(QStringLiteral("aaaa bbbb"), 8) + 0.5;
    struct Case { const char *text; QStringList lines; };
    // "\r\n", "\r" and "\n" each end a line. An empty line between two breaks is kept, a trailing
    // break adds no line, and a word wider than the line stands alone unbroken.
    const Case cases[] = {
        {"aaaa bbbb cccc", {"aaaa bbbb", "cccc"}},
        {"aaaa\r\nbbbb\rcccc\ndddd", {"aaaa", "bbbb", "cccc", "dddd"}},
        {"aaaa\n\nbbbb\n", {"aaaa", "", "bbbb"}},
        {"zuLangFuerEineZeile aaaa", {"zuLangFuerEineZeile", "aaaa"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PrintedLists::wrapped(QString::fromUtf8(c.text), width, 8), c.lines) << c.text;
}

} // namespace
