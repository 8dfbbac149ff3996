/*
 * Checks how the program builds and writes its lists. It covers proposed file names and HTML
 * escaping, and compares the fixture regatta's text, HTML, prize-giving and press lists with
 * golden files. It also tests boat selections, decimal marks, status titles, the order of sail
 * numbers, check-in choices and the cases where a list is refused or a class is skipped. Most
 * tests start from the ListsTest fixture, which imports and scores the small regatta, and build
 * lists through ListWriter with the fixture's fixed clock. expectGolden compares each list with
 * its golden file, or rewrites that file when KELVANE_WRITE_GOLDEN is set. The last test uses a
 * large generated regatta instead of the fixture.
 */
#include "OpenRegatta.h"
#include "common/Clock.h"
#include "common/TextFile.h"
#include "data/ClubBoatRules.h"
#include "data/FileGroup.h"
#include "data/Keys.h"
#include "data/LongLivedDatabases.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "output/HtmlLists.h"
#include "output/ListCaptions.h"
#include "output/ListSource.h"
#include "output/ListWriter.h"
#include "output/ListsFixture.h"
#include "scoringrun/ScoringRun.h"
#include "support/ExchangeFixtures.h"
#include "support/PdfText.h"
#include "support/ScriptedUserInterface.h"

#include <QRegularExpression>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>

using namespace kelvane;

namespace {

TEST(ListWriterTest, ProposedNamesLoseTheNineCharacters)
{
    EXPECT_EQ(ListWriter::proposedName(248, QStringLiteral("A\"B*C/D:E<F>G?H\\I|J"), ListFormat::Text),
              QStringLiteral("Urk_A B C D E F G H I J.txt"));
    EXPECT_EQ(ListWriter::proposedName(12, QStringLiteral("Opti B"), ListFormat::Html), QStringLiteral("Mel_Opti B.htm"));
    EXPECT_EQ(ListWriter::proposedName(131, QStringLiteral("J/24: Gold"), ListFormat::Text), QStringLiteral("Erg_J 24  Gold.txt"));
}

TEST(HtmlListsTest, EscapesMarkupAndUmlauts)
{
    // The markup characters &, <, >, the double quote and the apostrophe become entities, and so
    // do umlauts and ß. Every other character passes through unchanged.
    EXPECT_EQ(HtmlLists::escaped(QStringLiteral("Mü<b>ller & Co \"Ö\" 'ß'")),
              QStringLiteral("M&uuml;&lt;b&gt;ller &amp; Co &quot;&Ouml;&quot; &#39;&szlig;&#39;"));
}

// ---------------------------------------------------------------- the lists of a regatta

TEST_F(ListsTest, TextListsMatchTheirGoldenFiles)
{
    // The regatta's judge flag and judge name are set before any list is built, so every golden
    // list of this test is made with both.
    setRegatta("Schiedsrichter", true);
    setRegatta("SchiedsrName", QStringLiteral("Jens Jury"));
    // The file name is taken relative to tests/fixtures/lists. race 0 leaves raceText empty in
    // choiceOf; only the single-race list 131 is given a race.
    struct Case { const char *file; int cls, type, race; };
    const Case cases[] = {
        {"erg_235_k1.txt", 1, 235, 0}, {"erg_233_k1.txt", 1, 233, 0}, {"erg_246_k1.txt", 1, 246, 0},
        {"erg_245_k3.txt", 3, 245, 0}, {"erg_238_k2.txt", 2, 238, 0}, {"erg_131_k1_w2.txt", 1, 131, 2},
        {"urk_248_k3.txt", 3, 248, 0}, {"mel_12_k3.txt", 3, 12, 0},
    };
    for (const Case &c : cases)
        expectGolden(QString::fromLatin1(c.file), list(c.cls, choiceOf(c.type, c.race), ListFormat::Text));
    // The English results list is also built with status 2, so it is compared with its own golden
    // file and not with the German one.
    ListChoice en = choiceOf(235);
    en.language = ListLanguage::English;
    en.status = 2;
    expectGolden(QStringLiteral("erg_235_k1_en.txt"), list(1, en, ListFormat::Text));
    // The English entry list shows club names as its content, and it is built for class 1, not
    // class 3 as the German one is.
    ListChoice entryEn = choiceOf(12);
    entryEn.language = ListLanguage::English;
    entryEn.content = EntryListContent::ClubNames;
    expectGolden(QStringLiteral("mel_12_k1_en.txt"), list(1, entryEn, ListFormat::Text));
    // SetUp cleared the scoring messages, so any text left here came from building one of the
    // lists.
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'|').toStdString();
}

TEST_F(ListsTest, HtmlListsMatchTheirGoldenFiles)
{
    {
        // A sailor's name and the regatta's name are text on the page, never markup.
        TDataModule2::RulesOff off(dm);
        // The sailor's name is given markup characters, so the golden pages can show that the name
        // is escaped and not taken as tags.
        ASSERT_TRUE(dm.Segler.findKey({QStringLiteral("00       301GER&&&0300")}));
        dm.Segler.edit();
        dm.Segler.setValue(QStringLiteral("StmName"), QStringLiteral("Mü<b>ller & Co"));
        dm.Segler.post();
        // Class 1's DrProtokoll value is changed in the same RulesOff block as the sailor edit,
        // before any page is built.
        ASSERT_TRUE(dm.Klassen.findKey({1}));
        dm.Klassen.edit();
        dm.Klassen.setValue(QStringLiteral("DrProtokoll"), 7);
        dm.Klassen.post();
    }
    // The regatta name carries <, > and &, which every page header must show escaped.
    setRegatta("RegName", QStringLiteral("Frühjahrsregatta <Testsee> & Co"));
    expectGolden(QStringLiteral("erg_235_k1.htm"), list(1, choiceOf(235), ListFormat::Html));
    expectGolden(QStringLiteral("erg_246_k3.htm"), list(3, choiceOf(246), ListFormat::Html));
    expectGolden(QStringLiteral("erg_238_k2.htm"), list(2, choiceOf(238), ListFormat::Html));
    expectGolden(QStringLiteral("mel_12_k3.htm"), list(3, choiceOf(12), ListFormat::Html));

    // From here on, the English pages come from the regatta's own language and the extended HTML
    // header flags, not from the choice. The entry page at the end keeps its choice's default
    // language but is still compared with an _en golden file.
    setRegatta("Sprache", QStringLiteral("Englisch"));
    setRegatta("HTM_KopfErweit", true);
    for (const char *flag : {"HTM_Club", "HTM_Veranst", "HTM_ErgKl", "HTM_Datum", "HTM_WertArt", "HTM_Revier"})
        setRegatta(flag, true);
    setRegatta("FontHTMKopf", QStringLiteral("312111111"));
    // The English results page is also built with status 2, as the English text list is.
    ListChoice final = choiceOf(235);
    final.status = 2;
    expectGolden(QStringLiteral("erg_235_k1_en.htm"), list(1, final, ListFormat::Html));
    expectGolden(QStringLiteral("mel_12_k3_en.htm"), list(3, choiceOf(12), ListFormat::Html));
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'|').toStdString();
}

TEST_F(ListsTest, PrizeGivingAndPressListsMatchTheirGoldenFiles)
{
    // Full club names come from the club database; a club name and a home town are text,
    // never markup.
    LongLivedDatabases dbs(dm, ui);
    // The ini folder and the scripted file dialog both point into the temporary folder, so
    // NewClubs opens its club database there. The assertion checks that the Clubs table is open
    // before records are added.
    dbs.setIniFolder(tmp.path());
    ui.fileNext(tmp.filePath(QStringLiteral("Vereine.db")));
    dbs.NewClubs();
    ASSERT_TRUE(dm.Clubs.isOpen());
    // Each club is given a short name, a federation number and a full name. Two of the full names
    // hold markup characters, and those must come out escaped on the pages.
    const std::array<std::array<const char *, 3>, 3> clubs{{{"SVT", "N 201", "Segelverein Testsee e.V."},
                                                           {"KYC", "S 012", "Kieler Yacht-Club <Düsternbrook>"},
                                                           {"SCT", "N 305", "Segel-Club \"Tümmler\" & Freunde"}}};
    for (const auto &club : clubs) {
        dm.Clubs.insert();
        // ClubIndex is built with ClubBoatKeys::clubIndex from the short name and 1, the same way
        // for all three clubs.
        dm.Clubs.setText("ClubIndex", ClubBoatKeys::clubIndex(QString::fromUtf8(club[0]), 1));
        dm.Clubs.setText("Club", QString::fromUtf8(club[0]));
        dm.Clubs.setText("DSVNr", QString::fromUtf8(club[1]));
        dm.Clubs.setText("ClubName", QString::fromUtf8(club[2]));
        ASSERT_TRUE(dm.Clubs.post()) << club[0];
    }
    // Each sailor record is found by its key and given a club short name and federation number
    // matching one of the clubs above, so the full club name can be looked up. The name and home
    // town also test escaping.
    struct Sailor { const char *key, *name, *club, *federation, *home; };
    const Sailor sailors[] = {
        {"00       301GER&&&0300", "Mü<b>ller & Co", "KYC", "S 012", "24103 Kiel <Düsternbrook>"},
        {"00       302GER&&&0300", "Janssen", "SCT", "N 305", "Testsee"},
        {"00      G 41GER&&&0200", "Claußen", "SCT", "N 305", "Neustadt & Umgebung"},
        {"00      1207GER&&&0100", "Ahlers", "SVT", "N 201", "Testsee-Süd"},
        {"00       988GER&&&0100", "Brügge", "SVT", "N 201", "Seedorf"},
    };
    {
        TDataModule2::RulesOff off(dm);
        for (const Sailor &s : sailors) {
            ASSERT_TRUE(dm.Segler.findKey({QString::fromUtf8(s.key)})) << s.key;
            dm.Segler.edit();
            dm.Segler.setValue(QStringLiteral("StmName"), QString::fromUtf8(s.name));
            dm.Segler.setValue(QStringLiteral("StmClub"), QString::fromUtf8(s.club));
            dm.Segler.setValue(QStringLiteral("StmDSV"), QString::fromUtf8(s.federation));
            dm.Segler.setValue(QStringLiteral("StmPLZOrt"), QString::fromUtf8(s.home));
            dm.Segler.post();
        }
    }
    setRegatta("RegName", QStringLiteral("Frühjahrsregatta <Testsee> & Co"));
    // first counts only with FirstN. withoutClub and homeTown switch the club data and the
    // home-town column, and english sets the list language on the choice.
    struct Case { const char *file; int cls, type; BoatSelection boats; int first; bool withoutClub, homeTown; bool english; };
    const Case cases[] = {
        {"sieg_249_k1.htm", 1, 249, BoatSelection::All, 0, false, false, false},
        {"sieg_249_k3_ohne_club.htm", 3, 249, BoatSelection::FirstThird, 0, true, false, false},
        {"presse_250_k1_wohnort.htm", 1, 250, BoatSelection::FirstN, 2, false, true, false},
        {"presse_250_k3_wohnort.htm", 3, 250, BoatSelection::All, 0, false, true, false},
        {"presse_250_k2.htm", 2, 250, BoatSelection::All, 0, false, false, false},
        {"sieg_249_k1_en.htm", 1, 249, BoatSelection::FirstN, 2, false, false, true},
        {"presse_250_k1_wohnort_en.htm", 1, 250, BoatSelection::FirstThird, 0, false, true, true},
    };
    // Each case starts from a fresh choiceOf, so no setting from an earlier case carries over.
    for (const Case &c : cases) {
        ListChoice choice = choiceOf(c.type);
        choice.boats = c.boats;
        choice.firstBoats = c.first;
        choice.withoutClubData = c.withoutClub;
        choice.homeTown = c.homeTown;
        if (c.english)
            choice.language = ListLanguage::English;
        expectGolden(QString::fromLatin1(c.file), list(c.cls, choice, ListFormat::Html));
    }
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'|').toStdString();
    // The long-lived databases are closed at the end so the club database file in the temporary
    // folder is released.
    dbs.CloseAll();
}

// FirstThird rounds up: 10 boats give 4 listed, 9 give 3, and 1 gives 1. FirstN is capped at the
// class size, so 20 of 12 gives 12. The suffix is built from the listed count, which is why the
// last case reads "die ersten 12 von 12".
TEST(HtmlListsTest, BoatSelectionCountsAndSuffixes)
{
    const ListCaptions de(ListLanguage::German, 3, 2);
    const ListCaptions en(ListLanguage::English, 3, 2);
    struct Case { BoatSelection boats; int first, inClass, listed; const char *german, *english; };
    const Case cases[] = {
        {BoatSelection::All, 0, 10, 10, " - alle Boote", " - all boats"},
        {BoatSelection::FirstThird, 0, 10, 4, " - das erste Drittel der Boote", " - the first third of the boats"},
        {BoatSelection::FirstThird, 0, 9, 3, " - das erste Drittel der Boote", " - the first third of the boats"},
        {BoatSelection::FirstThird, 0, 1, 1, " - das erste Drittel der Boote", " - the first third of the boats"},
        {BoatSelection::FirstN, 5, 12, 5, " - die ersten 5 von 12 Booten", " - the first 5 of 12 boats"},
        {BoatSelection::FirstN, 20, 12, 12, " - die ersten 12 von 12 Booten", " - the first 12 of 12 boats"},
    };
    for (const Case &c : cases) {
        ListChoice choice;
        choice.listType = ListType::PrizeGiving;
        choice.boats = c.boats;
        choice.firstBoats = c.first;
        // The listed count from selectedBoats is passed to boatSelectionSuffix, the same way the
        // writer joins the two.
        const int listed = HtmlLists::selectedBoats(choice, c.inClass);
        EXPECT_EQ(listed, c.listed) << c.german;
        EXPECT_EQ(HtmlLists::boatSelectionSuffix(choice, listed, c.inClass, de), QString::fromUtf8(c.german));
        EXPECT_EQ(HtmlLists::boatSelectionSuffix(choice, listed, c.inClass, en), QString::fromUtf8(c.english));
    }
}

TEST_F(ListsTest, EveryNumberOfAListTakesTheSystemsDecimalMark)
{
    // Course lengths are kept as typed ("1,5"); under a system writing "." the race data
    // table shows them as the points beside them.
    {
        TDataModule2::RulesOff off(dm);
        ASSERT_TRUE(dm.Klassen.findKey({1}));
        dm.Klassen.edit();
        // PrintWindCourse is set on class 1 so that its race data table, with the course lengths,
        // appears on the results list.
        dm.Klassen.setValue(QStringLiteral("DrProtokoll"), PrintWindCourse);
        dm.Klassen.post();
    }
    ListWriter writer(dm, ui, &group, clock);
    // The writer is given '.' here, where the fixture's list() uses ','. Every number must then
    // come out with a point.
    writer.setSeparator(u'.');
    for (ListFormat format : {ListFormat::Html, ListFormat::Pdf}) {
        SCOPED_TRACE(static_cast<int>(format));
        const std::optional<BuiltList> built = writer.build(1, choiceOf(235), format);
        ASSERT_TRUE(built);
        // HTML lines and the text of every PDF line are joined into one string, so one set of
        // checks covers both formats.
        QString all = built->lines.join(u'\n');
        for (const Report::Page &page : built->pages.pages)
            for (const Report::Band &band : page.bands)
                for (const Report::Line &line : band.lines)
                    all += line.text() + u'\n';
        // "1.5" comes from a course length stored as "1,5". Any digit-comma-digit left in the
        // output would mean a stored comma was passed through unchanged.
        EXPECT_TRUE(all.contains(QStringLiteral("1.5"))) << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("1.0")));
        EXPECT_FALSE(all.contains(QRegularExpression(QStringLiteral("\\d,\\d")))) << all.toStdString();
    }

    struct Case { const char *stored, *shown; };
    // Only the comma between digits changes: "8,40" becomes "8.40". Text with no such comma is
    // unchanged, including padded numbers, letters, ranges and the empty string.
    for (const Case &c : {Case{"8,40", "8.40"}, {"8.40", "8.40"}, {" 12 ", " 12 "}, {"SW", "SW"}, {"3-4", "3-4"}, {"", ""}})
        EXPECT_EQ(withDecimalMark(QString::fromLatin1(c.stored), u'.'), QString::fromLatin1(c.shown)) << c.stored;
    // The other way round, a stored point becomes a comma when the mark is ','.
    EXPECT_EQ(withDecimalMark(QStringLiteral("8.40"), u','), QStringLiteral("8,40"));
}

TEST_F(ListsTest, AStatusIsTitledAlikeOnPaperAndAsAPage)
{
    // HTML pages take the printed list's title of each status, in both languages.
    ListWriter writer(dm, ui, &group, clock);
    writer.setSeparator(u',');
    // Three statuses in two languages give six pairs, each built once as an HTML page and once as
    // a printed list.
    for (ListLanguage language : {ListLanguage::German, ListLanguage::English})
        for (int status : {0, 1, 2}) {
            SCOPED_TRACE(status);
            ListChoice choice = choiceOf(235);
            choice.language = language;
            choice.status = status;
            const std::optional<BuiltList> page = writer.build(1, choice, ListFormat::Html);
            const std::optional<BuiltList> paper = writer.build(1, choice, ListFormat::Pdf);
            ASSERT_TRUE(page && paper);
            // The printed title is the first cell of the first line in the first page-header band
            // of the first page.
            const QString title = paper->pages.pages[0].bandsOf(Report::BandKind::PageHeader)[0]->lines[0].cells[0].text;
            // The HTML line must match exactly, including the TH and H3 tags and the two leading
            // spaces, with the title escaped the way the page escapes it.
            EXPECT_TRUE(page->lines.contains(QStringLiteral("  <TH><H3>") + HtmlLists::escaped(title) + QStringLiteral("</H3></TH></TR>")))
                << title.toStdString();
        }
}

TEST_F(ListsTest, TheEntryListReadsSailNumbersOfEitherCaseInOneOrder)
{
    {
        TDataModule2::RulesOff off(dm);
        for (const char *sail : {"G 124", "g 123", "G 122"}) {
            ASSERT_TRUE(dm.Segler.insert());
            // The SSNr is built by Keys::makeSSNr from the sail number, nation, 1 and 0. The three
            // boats are added in falling order, with the lower-case one in the middle.
            dm.Segler.setText(QStringLiteral("SSNr"), Keys::makeSSNr(QString::fromLatin1(sail), QStringLiteral("GER"), 1, 0));
            dm.Segler.setText(QStringLiteral("Nat"), QStringLiteral("GER"));
            dm.Segler.setText(QStringLiteral("SNr"), QString::fromLatin1(sail));
            dm.Segler.setText(QStringLiteral("PKl"), QStringLiteral("1"));
            ASSERT_TRUE(dm.Segler.post());
        }
    }
    QStringList sails;
    // Text-list lines are tab-separated, and section 2 (the third field) holds the sail number.
    for (const QString &line : list(1, choiceOf(12), ListFormat::Text))
        if (line.contains(QLatin1String("\tG 12")) || line.contains(QLatin1String("\tg 12")))
            sails << line.section(u'\t', 2, 2);
    // The sail numbers come out in rising order whatever their case. A plain case-sensitive sort
    // would put "g 123" after both "G" entries, because 'g' comes after 'G'.
    EXPECT_EQ(sails, QStringList({"G 122", "g 123", "G 124"}));
}

TEST_F(ListsTest, FirstBoatsBeyondTheClassAreLoweredToItsBoats)
{
    // A FirstN choice with a count of 0 is refused: write returns no files and asks for a number
    // of boats.
    ListWriter writer(dm, ui, &group, clock);
    ListChoice choice = choiceOf(250);
    choice.boats = BoatSelection::FirstN;
    choice.firstBoats = 0;
    EXPECT_TRUE(writer.write({1}, choice, ListFormat::Html, tmp.path()).isEmpty());
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Bitte die Anzahl der Boote für die Liste eingeben!")});

    ui.messages.clear();
    // Asking for 99 boats, more than class 1 has, is not refused. The count is lowered to the
    // class's boats, and the lowered number is reported both by the build and by the writer after
    // its last build.
    choice.firstBoats = 99;
    const QStringList written = writer.write({1}, choice, ListFormat::Html, tmp.path());
    ASSERT_EQ(written, QStringList{tmp.filePath(QStringLiteral("Erg_Opti B.htm"))});
    const std::optional<BuiltList> built = writer.build(1, choice, ListFormat::Html);
    ASSERT_TRUE(built);
    EXPECT_GT(built->firstBoatsLoweredTo, 0);
    EXPECT_EQ(writer.firstBoatsLoweredTo(), built->firstBoatsLoweredTo);
    // With the count lowered to the class size, the suffix shows the same number twice, for
    // example " - die ersten 7 von 7 Booten" if the class had 7 boats.
    EXPECT_TRUE(built->lines.join(u'\n').contains(
        QStringLiteral(" - die ersten %1 von %1 Booten").arg(built->firstBoatsLoweredTo)));
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'|').toStdString();
}

TEST_F(ListsTest, PrintedListsLayOutTheTablesOfTheTextLists)
{
    ListWriter writer(dm, ui, &group, clock);
    writer.setSeparator(u',');
    writer.setLocale(QLocale(QLocale::German, QLocale::Germany));
    // The results lists' pages are titled by the result status and the class; the entry
    // list as its text list.
    struct Case { int cls, type, race; QPageLayout::Orientation orientation; const char *title; };
    // A null title means the page header must equal the first line of the entry text list. Each
    // case also fixes the page orientation of its list type.
    for (const Case &c : {Case{3, 245, 0, QPageLayout::Portrait, "Vorläufiges Zwischenergebnis:  Kutter"},
                          Case{2, 238, 0, QPageLayout::Landscape, "Vorläufiges Zwischenergebnis:  Yardstick"},
                          Case{1, 246, 0, QPageLayout::Landscape, "Vorläufiges Zwischenergebnis:  Opti B"},
                          Case{1, 131, 2, QPageLayout::Portrait, "Vorläufiges Zwischenergebnis:  Opti B  -  Wettfahrt 2"},
                          Case{3, 12, 0, QPageLayout::Portrait, nullptr}}) {
        SCOPED_TRACE(c.type);
        const QStringList text = list(c.cls, choiceOf(c.type, c.race), ListFormat::Text);
        const std::optional<BuiltList> built = writer.build(c.cls, choiceOf(c.type, c.race), ListFormat::Pdf);
        ASSERT_TRUE(built);
        const Report::PageModel &m = built->pages;
        ASSERT_EQ(m.pages.size(), 1);
        EXPECT_EQ(m.layout.orientation(), c.orientation);
        const Report::Page &page = m.pages[0];
        EXPECT_EQ(page.bandsOf(Report::BandKind::PageHeader)[0]->lines[0].cells[0].text,
                  c.title ? QString::fromUtf8(c.title) : text[0]);

        // The column header is the text list's header line; each line under it is a detail
        // record or one of its crew lines, cell for cell.
        const qsizetype headerAt = text.indexOf(QString()) + 2; // after the header block's two empty lines
        // Empty cells are dropped, so runs of tabs used to line up the text list do not count as
        // cells. For example, "1\t\tAnna" becomes "1 | Anna".
        auto joined = [](QString line) {
            QStringList cells = line.split(u'\t');
            cells.removeAll(QString());
            return cells.join(QStringLiteral(" | "));
        };
        EXPECT_EQ(page.bandsOf(Report::BandKind::ColumnHeader)[0]->lines[0].text(), joined(text[headerAt]));
        QStringList printed;
        for (const Report::Band &band : page.bands)
            if (band.kind == Report::BandKind::Detail || band.kind == Report::BandKind::Child)
                for (const Report::Line &line : band.lines)
                    printed << line.text();
        QStringList written;
        // Records start two lines below the header line and run until the first empty line or the
        // list footer.
        for (qsizetype i = headerAt + 2; i < text.size() && !text[i].isEmpty() && !text[i].startsWith(listFooterText()); ++i)
            written << joined(text[i]);
        EXPECT_EQ(printed, written);
        // Each list must have at least three records, so the comparison of printed and written
        // lines means something.
        EXPECT_GE(printed.size(), 3);
    }

    // The PDF file beside the text files: every boat on its page.
    const QStringList files = writer.write({3}, choiceOf(245), ListFormat::Pdf, tmp.path());
    ASSERT_EQ(files, QStringList{tmp.filePath(QStringLiteral("Erg_Kutter.pdf"))});
    const QStringList pages = pdfPages(files[0]);
    ASSERT_EQ(pages.size(), 1);
    for (const char *expected : {"Zwischenergebnis", "Kutter", "301", "Seite: 1 / 1"})
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8(expected))) << expected << "\n" << pages[0].toStdString();
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'|').toStdString();
}

TEST_F(ListsTest, TheEntryListListsTheBoatsChosenByTheirCheckIn)
{
    {
        TDataModule2::RulesOff off(dm);
        // Only boat 1207 is marked as checked in. The regatta's check-in option is switched
        // separately below.
        ASSERT_TRUE(dm.Segler.findKey({QStringLiteral("00      1207GER&&&0100")}));
        dm.Segler.edit();
        dm.Segler.setLogical(QStringLiteral("CheckIn"), true);
        dm.Segler.post();
    }
    auto setCheckInOption = [this](bool on) {
        TDataModule2::RulesOff off(dm);
        dm.Regatta.first();
        dm.Regatta.edit();
        dm.Regatta.setLogical(QStringLiteral("CheckIn"), on);
        dm.Regatta.post();
    };
    ListWriter writer(dm, ui, &group, clock);
    writer.setSeparator(u',');
    // The sail numbers of the detail lines, on paper and in the text file alike.
    auto sails = [&](SailorChoice sailors) {
        ListChoice choice = choiceOf(12);
        choice.sailors = sailors;
        QStringList printed, written;
        const std::optional<BuiltList> pdf = writer.build(1, choice, ListFormat::Pdf);
        if (!pdf)
            return QStringList{QStringLiteral("<nichts>")};
        for (const Report::Page &page : pdf->pages.pages)
            for (const Report::Band *band : page.bandsOf(Report::BandKind::Detail))
                for (const QString &sail : {QStringLiteral("988"), QStringLiteral("1207"), QStringLiteral("1311")})
                    if (band->lines[0].text().contains(QStringLiteral(" | ") + sail + QStringLiteral(" | ")))
                        printed << sail;
        const QStringList text = writer.build(1, choice, ListFormat::Text)->lines;
        for (const QString &sail : printed)
            if (!text.filter(u'\t' + sail + u'\t').isEmpty())
                written << sail;
        EXPECT_EQ(written, printed);
        return printed;
    };
    const QStringList all = sails(SailorChoice::All);
    ASSERT_GE(all.size(), 3) << all.join(u',').toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("1207")));

    setCheckInOption(true);
    // With the option on, WithCheckIn keeps only 1207, and WithoutCheckIn gives the remaining
    // boats in the same order as the full list.
    EXPECT_EQ(sails(SailorChoice::WithCheckIn), QStringList{QStringLiteral("1207")});
    QStringList others = all;
    others.removeAll(QStringLiteral("1207"));
    EXPECT_EQ(sails(SailorChoice::WithoutCheckIn), others);

    // Without check-in marks the choice means nothing: every boat, and the program says why.
    setCheckInOption(false);
    EXPECT_EQ(sails(SailorChoice::WithCheckIn), all);
    // Building lists raises no message; only write, below, shows the note about the check-in
    // option.
    EXPECT_TRUE(ui.messages.empty());
    ListChoice choice = choiceOf(12);
    choice.sailors = SailorChoice::WithoutCheckIn;
    const QStringList files = writer.write({1}, choice, ListFormat::Text, tmp.path());
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Diese Auswahl von \"Segler drucken\" ist nur wirksam,\r"
                                                     "wenn unter Optionen das \"CheckIn-Kennzeichen\" aktiviert wird!")});
}

TEST_F(ListsTest, RefusalsAndSkippedClasses)
{
    ListWriter writer(dm, ui, &group, clock);
    // No race number for the single-race list: nothing is written.
    EXPECT_TRUE(writer.write({1}, choiceOf(131), ListFormat::Text, tmp.path()).isEmpty());
    // failed() reports the refusal after write has returned its empty list.
    EXPECT_TRUE(writer.failed());
    ASSERT_EQ(ui.texts(), QStringList{QStringLiteral("Bitte eine Wettfahrt-Nr. eingegeben!")});

    // A class whose races were never scored has nothing to list.
    {
        TDataModule2::RulesOff off(dm);
        ASSERT_TRUE(dm.Klassen.findKey({2}));
        dm.Klassen.edit();
        // Marking every race of class 2 as unscored makes that class have nothing to list.
        dm.Klassen.setValue(QStringLiteral("Gewert_Wf"), QStringLiteral("000000000000000"));
        dm.Klassen.post();
    }
    ui.messages.clear();
    // Classes are asked for as 3, 2, 1. The files come back in the order class 1 (Opti B), then
    // class 3 (Kutter), and the unscored class 2 is skipped with one message.
    const QStringList written = writer.write({3, 2, 1}, choiceOf(235), ListFormat::Text, tmp.path());
    EXPECT_EQ(written, (QStringList{tmp.filePath(QStringLiteral("Erg_Opti B.txt")), tmp.filePath(QStringLiteral("Erg_Kutter.txt"))}));
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Es wurden keine Wettfahrten zur Wertung markiert!")});

    // An existing file is replaced only when the question is answered Yes.
    ui.messages.clear();
    // Erg_Opti B.txt was written just above, so writing it again asks the overwrite question, and
    // the answer No keeps the old file.
    ui.answerNext(Answer::No);
    EXPECT_TRUE(writer.write({1}, choiceOf(235), ListFormat::Text, tmp.path()).isEmpty());
    EXPECT_EQ(ui.texts(), QStringList{overwriteQuestion()});

    // A folder that cannot be written: the message, and no file.
    ui.messages.clear();
    // The folder "fehlt" is never created. The message names the full path of the entry file, and
    // write does not create the missing folder.
    const QString missing = tmp.filePath(QStringLiteral("fehlt"));
    EXPECT_TRUE(writer.write({1}, choiceOf(12), ListFormat::Html, missing).isEmpty());
    EXPECT_TRUE(writer.failed());
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Fehler beim Öffnen der HTML-Datei! \rDie Datei \"%1\" kann nicht "
                                                     "angelegt werden: Der Ordner existiert nicht")
                                          .arg(QDir(missing).filePath(QStringLiteral("Mel_Opti B.htm")))});
    EXPECT_FALSE(QDir(missing).exists());
}

// ---------------------------------------------------------------- races beyond a list's room

TEST(ListRacesTest, TextAndHtmlListEveryScoredRaceAndOnlyPaperAsksForRoom)
{
    // The large regatta has more scored races than any list layout has room for, so it shows how
    // each format handles the extra races.
    bench::OpenRegatta regatta(bench::largeRegatta(4)); // one class over 15 races
    ASSERT_TRUE(regatta.imported) << regatta.ui.last.toStdString();
    FixedClock clock;
    ListWriter writer(regatta.dm, regatta.ui, &regatta.group, clock);
    writer.setSeparator(u',');
    const QString question = QStringLiteral("Der gewählte Listentyp ist für die Anzahl der gewerteten Wettfahrten zu klein!\r"
                                            "Einige Wettfahrtergebisse werden auf der Liste fehlen.\r\r"
                                            "Möchten Sie die Liste trotzdem drucken?");
    // For each of the four list types, text and HTML show all 15 races ("W15 Pkt" and ">15.W")
    // without asking anything.
    for (int type : {233, 235, 238, 245}) {
        SCOPED_TRACE(type);
        regatta.ui.last.clear();
        const std::optional<BuiltList> text = writer.build(1, choiceOf(type), ListFormat::Text);
        const std::optional<BuiltList> html = writer.build(1, choiceOf(type), ListFormat::Html);
        ASSERT_TRUE(text && html);
        EXPECT_TRUE(regatta.ui.last.isEmpty()) << regatta.ui.last.toStdString();
        const QString all = text->lines.join(u'\n');
        EXPECT_TRUE(all.contains(QStringLiteral("W15 Pkt"))) << all.toStdString();
        EXPECT_TRUE(html->lines.join(u'\n').contains(QStringLiteral(">15.W")));
        // On paper the question comes; answered No, nothing is printed.
        EXPECT_FALSE(writer.build(1, choiceOf(type), ListFormat::Pdf));
        EXPECT_EQ(regatta.ui.last, question);
    }
}

} // namespace
