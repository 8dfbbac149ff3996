/*
 * Drives the list, publish and score commands in-process against a small imported regatta. The
 * tests check which files land in the output folder, their names and contents, and the exit codes
 * and messages on refusal. The ListCli fixture imports the CSV into Klein.r47 in a fresh temporary
 * folder. Its helpers list the written files, run list with the ini folder and group already
 * given, and can build a club database that the program ini names. Tests that need results run
 * score first, since an unscored class yields no result list. CollidingNamesCli reuses the fixture
 * with a renamed copy of the CSV to force clashing file names.
 */
#include "common/TextFile.h"
#include "data/ClubBoatRules.h"
#include "data/LongLivedDatabases.h"
#include "data/TDataModule2.h"
#include "support/CliRunner.h"
#include "support/ExchangeFixtures.h"
#include "support/ScriptedUserInterface.h"
#include "support/PdfText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvane;

namespace {

// Returns the SHA-1 of the whole file, or an empty array when it cannot be opened, so tests can
// tell whether a run changed a file's bytes.
QByteArray digest(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1) : QByteArray();
}

class ListCli : public ::testing::Test {
public:
    QTemporaryDir dir;
    QString group, out;

    // Stops the test before its body if the folder cannot be made or the import exits non-zero.
    void SetUp() override
    {
        group = dir.filePath("Klein.r47");
        out = dir.filePath("web");
        ASSERT_TRUE(QDir().mkpath(out));
        const CliRun imported = runCliInProcess({"--ini-folder", dir.path(), "import-csv", fixturePath("Kleinregatta_V4.7.csv"), group});
        ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    }
    // Names of the regular files in the output folder, sorted by name so expected lists compare
    // directly.
    QStringList written() const { return QDir(out).entryList(QDir::Files, QDir::Name); }
    /// A club database with the club of the fixture's Opti sailors, named in the program ini
    /// as the one the program opens at start, or unnamed under the default file name.
    void writeClubsDatabase(bool named = true)
    {
        // The named variant writes Clubs.db and later points the ini at it; the unnamed one uses
        // the program's default file name and writes no ini.
        const QString clubsPath = named ? dir.filePath("Clubs.db")
                                        : dir.filePath(QString::fromLatin1(LongLivedDatabases::DefaultClubsFile));
        {
            // Scoped so the module, interface and databases are gone, after CloseAll, before the
            // ini is written and the file is read by tests.
            TDataModule2 dm;
            ScriptedUserInterface ui;
            LongLivedDatabases dbs(dm, ui);
            dbs.setIniFolder(dir.path());
            // The path is queued on the scripted interface before NewClubs, which is then expected
            // to leave Clubs open.
            ui.fileNext(clubsPath);
            dbs.NewClubs();
            ASSERT_TRUE(dm.Clubs.isOpen());
            dm.Clubs.insert();
            // One club row keyed by ClubBoatKeys::clubIndex for SVT and 1; its code, number and
            // full name are what later lists are checked for.
            dm.Clubs.setText("ClubIndex", ClubBoatKeys::clubIndex(QStringLiteral("SVT"), 1));
            dm.Clubs.setText("Club", QStringLiteral("SVT"));
            dm.Clubs.setText("DSVNr", QStringLiteral("N 201"));
            dm.Clubs.setText("ClubName", QStringLiteral("Segelverein Testsee & Söhne"));
            ASSERT_TRUE(dm.Clubs.post());
            dbs.CloseAll();
        }
        // The unnamed case stops here and leaves the ini absent.
        if (!named)
            return;
        QFile ini(dir.filePath("kelvane.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The ini entry uses CRLF line ends and native separators in the local 8-bit encoding.
        ini.write("[Verzeichnis]\r\nClubLesen=" + QDir::toNativeSeparators(clubsPath).toLocal8Bit() + "\r\n");
    }
    // Prefixes the ini folder, the list command and the group, so each case gives only the
    // options.
    CliRun list(QStringList args) { return runCliInProcess(QStringList{"--ini-folder", dir.path(), "list", group} + args); }
};

TEST_F(ListCli, RefusesBadInputAndWritesNothing)
{
    struct Case { QStringList args; int exitCode; const char *message; };
    // Each case breaks one rule. The rules cover an unknown type, a type unavailable in a format,
    // and a bad status, class, format, language, print flag, boat count or discard count. Also
    // covered are a missing folder, a race-bound type without --race, a class not marked for
    // teams, an unscored class, and no --out, the last with exit code 2.
    const Case cases[] = {
        {{"--type", "999", "--class", "1", "--format", "txt", "--out", out}, 1, "Listentyp '999' gibt es nicht"},
        {{"--type", "248", "--class", "1", "--format", "html", "--out", out}, 1, "Listentyp 248 gibt es nicht als HTML-Datei."},
        {{"--type", "250", "--class", "1", "--format", "txt", "--out", out}, 1, "Listentyp 250 gibt es nicht als Text-Datei."},
        {{"--type", "235", "--class", "1", "--format", "txt", "--out", out, "--status", "3"}, 1, "Ergebnis-Status '3' gibt es nicht"},
        {{"--type", "235", "--class", "16", "--format", "txt", "--out", out}, 1, "'16' ist keine gültige Klassen-Nr."},
        {{"--type", "235", "--class", "1,02", "--format", "txt", "--out", out}, 1, "'1,02' ist keine gültige Klassen-Nr."},
        {{"--type", "235", "--class", "7", "--format", "txt", "--out", out}, 1, "Die Klassen-Nr. 7  existiert nicht!"},
        {{"--type", "235", "--class", "1", "--format", "odt", "--out", out}, 1, "--format erwartet txt, html oder pdf"},
        {{"--type", "248", "--class", "1", "--format", "pdf", "--out", out}, 1, "Listentyp 248 gibt es (noch) nicht als PDF-Datei"},
        {{"--type", "12", "--class", "1", "--format", "txt", "--out", out, "--lang", "fr"}, 1, "--lang erwartet de oder en"},
        {{"--type", "235", "--class", "1", "--format", "pdf", "--out", out, "--print-flags", "8"}, 1, "--print-flags erwartet 0 bis 7"},
        {{"--type", "12", "--class", "1", "--format", "txt", "--out", dir.filePath("fehlt")}, 1, "existiert nicht."},
        {{"--type", "131", "--class", "1", "--format", "txt", "--out", out}, 1, "Bitte eine Wettfahrt-Nr. eingegeben!"},
        {{"--type", "25", "--class", "1", "--format", "pdf", "--out", out}, 1, "Bitte eine Wettfahrt-Nr. eingegeben!"},
        {{"--type", "14", "--format", "txt", "--out", out}, 1, "Listentyp 14 gibt es nicht als Text-Datei."},
        {{"--type", "249", "--class", "1", "--format", "html", "--out", out, "--boats", "0"}, 1, "--boats erwartet all, third oder eine Anzahl ab 1"},
        {{"--type", "250", "--class", "1", "--format", "html", "--out", out, "--boats", "half"}, 1, "--boats erwartet all, third oder eine Anzahl ab 1"},
        {{"--type", "240", "--class", "1", "--format", "txt", "--out", out, "--team-discards", "4"}, 1, "--team-discards erwartet 0 bis 3"},
        {{"--type", "240", "--class", "2", "--format", "pdf", "--out", out}, 1, "Diese Klasse ist nicht als \"Teamwertung\" gekennzeichnet!"},
        {{"--type", "240", "--class", "1", "--format", "html", "--out", out}, 1, "Listentyp 240 gibt es nicht als HTML-Datei."},
        // Never scored: the run's warning, no file.
        {{"--type", "235", "--class", "1", "--format", "txt", "--out", out}, 1, "Es wurden keine Wettfahrten zur Wertung markiert!"},
        {{"--type", "235", "--class", "1", "--format", "txt"}, 2, "list erwartet GRUPPE.r47"},
    };
    // All cases run on the same group; exit code and message are checked per case, with its
    // arguments printed on failure.
    for (const Case &c : cases) {
        const CliRun r = list(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << c.args.join(u' ').toStdString() << "\n" << r.err.toStdString();
    }
    // None of the refused runs wrote a file, and the missing folder given to --out was not
    // created.
    EXPECT_TRUE(written().isEmpty());
    EXPECT_FALSE(QDir(dir.filePath("fehlt")).exists());
}

TEST_F(ListCli, WritesOneFilePerClassUnderItsProposedNameAndLeavesTheGroupAsSaved)
{
    // Digest of the S47 file beside the group, taken before any run, to show later that only score
    // changes it.
    const QByteArray before = digest(dir.filePath("Klein.S47"));
    // With --class all, every class gets its own file named after the class.
    CliRun r = list({"--type", "12", "--class", "all", "--format", "txt", "--out", out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(written(), (QStringList{"Mel_Kutter.txt", "Mel_Opti B.txt", "Mel_Yardstick.txt"}));

    // An existing file stays unless --yes.
    r = list({"--type", "12", "--class", "3", "--format", "txt", "--out", out});
    // Mel_Kutter.txt exists from the run above, so without --yes the run fails with exit code 1.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Eine Datei mit diesem Namen existiert bereits!  Überschreiben?")));

    ASSERT_EQ(runCliInProcess({"--ini-folder", dir.path(), "score", group, "--class", "1", "--races", "1-2"}).exitCode, 0);
    const QByteArray scored = digest(dir.filePath("Klein.S47"));
    // Scoring class 1 changed the S47 bytes, so the equality check after the list run is
    // meaningful.
    EXPECT_NE(scored, before);
    // Type 131 needs a race, given here as 2; --lang en switches the heading to English.
    r = list({"--type", "131", "--race", "2", "--class", "1", "--format", "html", "--out", out, "--lang", "en"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile page(QDir(out).filePath("Erg_Opti B.htm"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray html = page.readAll();
    // The page is declared windows-1252 and writes ü as an HTML entity.
    EXPECT_TRUE(html.contains("charset=windows-1252"));
    EXPECT_TRUE(html.contains("Results Race 2:  Opti B"));
    EXPECT_TRUE(html.contains("Br&uuml;gge"));
    // The silent run of the list saved nothing.
    EXPECT_EQ(digest(dir.filePath("Klein.S47")), scored);

    // The printed pages as a PDF file.
    r = list({"--type", "235", "--class", "1", "--format", "pdf", "--out", out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Standard output holds the path of the written PDF.
    EXPECT_EQ(r.out.trimmed(), QDir(out).filePath("Erg_Opti B.pdf"));
    const QStringList pages = pdfPages(QDir(out).filePath("Erg_Opti B.pdf"));
    // The whole list fits on one page, and the footer counts pages as current / total.
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Opti B"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Seite: 1 / 1"))) << pages[0].toStdString();
}

TEST_F(ListCli, CheckListsAreOnePdfForAllChosenClasses)
{
    struct Case { QStringList args; int pages; QStringList texts; };
    const Case cases[] = {
        // Without check-in marks the choice of sailors is told off and all boats are listed.
        {{"--type", "11", "--empty-rows", "3", "--sailors", "with-check-in"}, 1,
         {"Check-Liste fürs Meldebüro", "Listenführer:", "Brügge, Ole", "8"}},
        {{"--type", "21", "--columns", "2"}, 1, {"Check-Liste für den Start", "Anmeldung /", "1311"}},
        {{"--type", "22", "--boat-count", "30"}, 2, {"Liste für Zieleinlauf", "Wettfahrt-Nr:", "Yacht-Name", "30"}},
        {{"--type", "23"}, 1, {"Bahnmarken-Kontrolle", "Abhaken / Bemerkung", "Tümmler"}},
        {{"--type", "24"}, 1, {"Bahnmarken-Kontrolle", "Uhrzeit / Bemerkung", "Wettfahrt-Nr:"}},
        {{"--type", "26", "--lang", "en"}, 1, {"Boat Check-Out / Check-In", "Helmsman`s Signature", "Sørensen Mads"}},
    };
    // Each check-list type runs on classes 1 and 3 together and must yield one PDF named from the
    // type and the class numbers, e.g. Check21_Kl1_3.pdf for type 21.
    for (const Case &c : cases) {
        // Every case starts with --type, so its second argument is the type.
        const QString type = c.args[1];
        const CliRun r = list(QStringList{"--class", "1,3", "--format", "pdf", "--out", out} + c.args);
        ASSERT_EQ(r.exitCode, 0) << type.toStdString() << r.err.toStdString();
        const QString file = QDir(out).filePath(QStringLiteral("Check%1_Kl1_3.pdf").arg(type));
        EXPECT_EQ(r.out.trimmed(), file);
        // The notice about the sailors choice must appear for type 11 and for no other type.
        EXPECT_EQ(r.err.contains(QStringLiteral("Diese Auswahl von \"Segler drucken\" ist nur wirksam,")), type == "11")
            << r.err.toStdString();
        const QStringList pages = pdfPages(file);
        // Type 22 with --boat-count 30 is the only case that runs to two pages.
        ASSERT_EQ(pages.size(), c.pages) << type.toStdString();
        // Each page repeats the header: the chosen class names with any whitespace, line breaks
        // included, between them, the regatta dates and page p+1 of the total.
        for (qsizetype p = 0; p < pages.size(); ++p) {
            // The common header on every page: the classes, the regatta's date, the page.
            EXPECT_TRUE(pages[p].contains(QRegularExpression(QStringLiteral("Opti B,\\s+Kutter"))))
                << type.toStdString() << pages[p].toStdString();
            EXPECT_TRUE(pages[p].contains(QStringLiteral("02.-03.05.2026"))) << type.toStdString();
            EXPECT_TRUE(pages[p].contains(QStringLiteral("%1 / %2").arg(p + 1).arg(pages.size()))) << type.toStdString();
        }
        // Expected texts may fall on any page, so they are searched in all pages joined.
        const QString all = pages.join(u'\n');
        for (const QString &text : c.texts)
            EXPECT_TRUE(all.contains(text)) << type.toStdString() << ": " << text.toStdString() << "\n" << all.toStdString();
        EXPECT_FALSE(all.contains(QStringLiteral("G 41"))) << type.toStdString(); // class 2 was not chosen
    }
    // Six cases, six distinct files.
    EXPECT_EQ(written().size(), 6);

    // Refused before anything is written.
    struct Refusal { QStringList args; const char *message; };
    // Each refusal gets --out and --yes appended, so it fails on its own option and not on an
    // existing file or a missing folder.
    const Refusal refusals[] = {
        {{"--type", "21", "--class", "1,3", "--format", "txt"}, "Listentyp 21 gibt es nicht als Text-Datei."},
        {{"--type", "21", "--class", "1,3", "--format", "pdf", "--columns", "4"}, "--columns erwartet auto, 1, 2 oder 3"},
        {{"--type", "11", "--class", "1,x", "--format", "pdf"}, "'1,x' ist keine gültige Klassen-Nr."},
        {{"--type", "26", "--class", "1,7", "--format", "pdf"}, "Die Klassen-Nr. 7  existiert nicht!"},
        {{"--type", "22", "--class", "3", "--format", "pdf", "--boat-count", "0"}, "--boat-count erwartet eine Anzahl"},
    };
    for (const Refusal &f : refusals) {
        const CliRun r = list(f.args + QStringList{"--out", out, "--yes"});
        EXPECT_EQ(r.exitCode, 1) << f.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(f.message))) << f.args.join(u' ').toStdString() << "\n" << r.err.toStdString();
    }
    // Still six: no refusal added a file.
    EXPECT_EQ(written().size(), 6);
}

TEST_F(ListCli, PublishWritesTheScoredClassesAndAnIndex)
{
    // Before any scoring, publish refuses and writes nothing.
    CliRun r = runCliInProcess({"--ini-folder", dir.path(), "publish", group, "--out", out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Keine Klasse dieser Regatta ist gewertet")));
    EXPECT_TRUE(written().isEmpty());

    // Class 1 is scored for races 1 and 2 and class 2 for race 1; class 3 stays unscored and gets
    // no page.
    ASSERT_EQ(runCliInProcess({"--ini-folder", dir.path(), "score", group, "--class", "1", "--races", "1-2"}).exitCode, 0);
    ASSERT_EQ(runCliInProcess({"--ini-folder", dir.path(), "score", group, "--class", "2", "--races", "1"}).exitCode, 0);
    r = runCliInProcess({"--ini-folder", dir.path(), "publish", group, "--out", out, "--lang", "de"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(written(), (QStringList{"Erg_Opti B.htm", "Erg_Yardstick.htm", "index.htm"}));
    QFile index(QDir(out).filePath("index.htm"));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QByteArray text = index.readAll();
    // Index links encode the space in the file name as %20 and show the class name as the link
    // text.
    EXPECT_TRUE(text.contains("<LI><A href=\"Erg_Opti%20B.htm\">Opti B</A></LI>"));
    EXPECT_TRUE(text.contains("Fr&uuml;hjahrsregatta Testsee"));
    EXPECT_TRUE(text.contains("Stand:  "));

    // --pdf: the printed pages beside each page.
    r = runCliInProcess({"--ini-folder", dir.path(), "--yes", "publish", group, "--out", out, "--pdf"});
    // The run above gives --yes before publish, as a global option, which lets it replace the
    // pages and index of the previous run.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(written(), (QStringList{"Erg_Opti B.htm", "Erg_Opti B.pdf", "Erg_Yardstick.htm", "Erg_Yardstick.pdf", "index.htm"}));
    QFile indexWithPdf(QDir(out).filePath("index.htm"));
    ASSERT_TRUE(indexWithPdf.open(QIODevice::ReadOnly));
    // With --pdf each index entry links its PDF after the page.
    EXPECT_TRUE(indexWithPdf.readAll().contains(
        "<LI><A href=\"Erg_Opti%20B.htm\">Opti B</A> (<A href=\"Erg_Opti%20B.pdf\">PDF</A>)</LI>"));
    const QStringList pages = pdfPages(QDir(out).filePath("Erg_Yardstick.pdf"));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Yardstick"))) << pages[0].toStdString();
}

TEST_F(ListCli, PrintedResultsPrizeGivingAndPressListsAsPdf)
{
    // The graphics folder of the program ini; the regatta asks for the logo "Logo".
    const QString graphics = dir.filePath("Grafik");
    // The ini points GrafikDir at an empty folder, so the logo the regatta asks for is missing at
    // first.
    ASSERT_TRUE(QDir().mkpath(graphics));
    QFile ini(dir.filePath("kelvane.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The value ends in a slash; the notice below expects the path joined with a single slash.
    ini.write("[Drucken]\r\nGrafikDir=" + graphics.toLocal8Bit() + "/\r\n");
    ini.close();
    ASSERT_EQ(runCliInProcess({"--ini-folder", dir.path(), "score", group, "--class", "1", "--races", "1-2"}).exitCode, 0);

    // Without the bitmap: the notice, and the list all the same.
    CliRun r = list({"--type", "235", "--class", "1", "--format", "pdf", "--out", out, "--status", "2", "--print-flags", "7"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // A missing logo is only an Information notice: the run still exits 0 and writes the PDF.
    EXPECT_TRUE(r.err.contains(QStringLiteral("Information: Die Grafik für das Logo oben links\n") + graphics + QStringLiteral("/Logo.bmp\n")))
        << r.err.toStdString();
    // A 120×60 blue BMP under the expected name satisfies the lookup for the later runs.
    QImage logo(120, 60, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(graphics + QStringLiteral("/Logo.bmp"), "BMP"));
    r = list({"--type", "235", "--class", "1", "--format", "pdf", "--out", out, "--status", "2", "--print-flags", "7"});
    ASSERT_EQ(r.exitCode, 1); // the file is there: not replaced without --yes
    r = runCliInProcess({"--ini-folder", dir.path(), "--yes", "list", group, "--type", "235", "--class", "1", "--format", "pdf", "--out", out,
             "--status", "2", "--print-flags", "7"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // With the logo present, no notice is printed.
    EXPECT_FALSE(r.err.contains(QStringLiteral("Information"))) << r.err.toStdString();
    QStringList pages = pdfPages(QDir(out).filePath("Erg_Opti B.pdf"));
    ASSERT_EQ(pages.size(), 1);
    // Print flags 7, the top of the accepted 0 to 7, and status 2 bring in the scoring system, the
    // remark lines and the Wettfahrtleiter line, all on the single page.
    for (const char *expected : {"Ergebnis: Opti B", "Punktsystem: Low-Point-System", "Brügge, Ole", "Wettfahrtstart", "Hinweis:",
                                 "Zweite Zeile der Bemerkung", "Wettfahrtleiter", "Gesa Ahrens", "Seite: 1 / 1"})
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8(expected))) << expected << "\n" << pages[0].toStdString();

    struct Case { QStringList args; const char *file; QStringList expected; };
    // Types 249 and 250 reuse the file name Erg_Opti B.pdf, so each run needs --yes. --boats 2
    // cuts the press list to the first 2 of the 3 boats, as its title states.
    const Case cases[] = {
        {{"--type", "249", "--without-club"}, "Erg_Opti B.pdf",
         {"Ergebnisliste für Siegerehrung: Opti B - alle Boote", "Sørensen, Mads", "Ges Pk"}},
        {{"--type", "250", "--home-town", "--boats", "2"}, "Erg_Opti B.pdf",
         {"Ergebnisliste für Presse: Opti B - die ersten 2 von 3 Booten", "Heimatort", "Ahlers, Pia"}},
    };
    for (const Case &c : cases) {
        r = runCliInProcess(QStringList{"--ini-folder", dir.path(), "--yes", "list", group, "--class", "1", "--format", "pdf", "--out", out}
                + c.args);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        pages = pdfPages(QDir(out).filePath(QString::fromUtf8(c.file)));
        ASSERT_EQ(pages.size(), 1);
        for (const QString &expected : c.expected)
            EXPECT_TRUE(pages[0].contains(expected)) << expected.toStdString() << "\n" << pages[0].toStdString();
        // Neither list carries the Wettfahrtleiter line that type 235 printed.
        EXPECT_FALSE(pages[0].contains(QStringLiteral("Wettfahrtleiter")));
    }
}

TEST_F(ListCli, PrizeGivingListTakesFullClubNamesFromTheProgramsClubDatabase)
{
    // Creates Clubs.db with club SVT and names it in the ini under ClubLesen.
    writeClubsDatabase();
    // The club database is only read: not a byte of it changes (a program may have it open).
    auto clubFile = [&] {
        QFile f(dir.filePath("Clubs.db"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The database must exist and be non-empty, or the later equality would prove nothing.
    const QByteArray clubsBefore = clubFile();
    ASSERT_FALSE(clubsBefore.isEmpty());

    ASSERT_EQ(runCliInProcess({"--ini-folder", dir.path(), "score", group, "--class", "1", "--races", "1-2"}).exitCode, 0);
    // Type 249 as HTML takes the club's full name from the database; --boats 2 keeps two of the
    // three rows.
    const CliRun r = list({"--type", "249", "--class", "1", "--format", "html", "--out", out, "--boats", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Byte for byte the same after the run.
    EXPECT_TRUE(clubFile() == clubsBefore);
    EXPECT_EQ(written(), QStringList{"Erg_Opti B.htm"});
    QFile page(QDir(out).filePath("Erg_Opti B.htm"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray html = page.readAll();
    EXPECT_TRUE(html.contains("Ergebnisliste f&uuml;r Siegerehrung: Opti B - die ersten 2 von 3 Booten")) << html.constData();
    // The & in the club name is escaped as &amp; and ö as an entity.
    EXPECT_TRUE(html.contains("<TD>Segelverein Testsee &amp; S&ouml;hne</TD>")) << html.constData();
    // Exactly two result rows, matching --boats 2.
    EXPECT_EQ(html.count("<TR valign=Top>"), 2);
}

TEST_F(ListCli, RaceOfficeListsArePrintedPages)
{
    // No club database named in the ini: the program's default one is read, as at start.
    writeClubsDatabase(false);
    // The clubs list and the fee statement cover the regatta: no class to name, one file.
    CliRun r = list({"--type", "13", "--format", "pdf", "--out", out});
    // Type 13 is given no class at all and writes Segelclubs.pdf.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Type 14 with --class all still writes a single file for the regatta.
    r = list({"--type", "14", "--class", "all", "--format", "pdf", "--out", out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Type 25 needs --race; its file name carries the class name and Wf2.
    r = list({"--type", "25", "--class", "1", "--race", "2", "--format", "pdf", "--out", out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(written(), (QStringList{"Meldegeld-Abrechnung.pdf", "Segelclubs.pdf", "Ziel_Opti B_Wf2.pdf"}));

    // Each of these lists must fit on one page; value(0) gives an empty string if the PDF yields
    // no page.
    auto onlyPage = [this](const char *file) {
        const QStringList pages = pdfPages(QDir(out).filePath(QString::fromLatin1(file)));
        EXPECT_EQ(pages.size(), 1) << file;
        return pages.value(0);
    };
    // Multiline mode lets ^ and $ match at every line of the extracted text.
    auto hasLine = [](const QString &page, const char *pattern) {
        return QRegularExpression(QString::fromUtf8(pattern), QRegularExpression::MultilineOption).match(page).hasMatch();
    };
    const QString clubs = onlyPage("Segelclubs.pdf");
    EXPECT_TRUE(hasLine(clubs, "^Segelclubs der Regatta-Segler")) << clubs.toStdString();
    // The clubs list shows code, number and full name taken from the default club database.
    EXPECT_TRUE(hasLine(clubs, "^SVT +N 201 +Segelverein Testsee & Söhne$")) << clubs.toStdString();

    const QString fees = onlyPage("Meldegeld-Abrechnung.pdf");
    EXPECT_TRUE(hasLine(fees, "^Meldegeld - Abrechnung")) << fees.toStdString();
    // The decimal separator may be point or comma. In both rows the fifth figure is the sum of the
    // two before it: 12.50 + 12.50 = 25.00 and 72.50 + 12.50 = 85.00.
    EXPECT_TRUE(hasLine(fees, "^ *1 Opti B +3 +12[.,]50 +12[.,]50 +25[.,]00 +1 +0$")) << fees.toStdString();
    EXPECT_TRUE(hasLine(fees, "^ *Gesamtsumme +7 +72[.,]50 +12[.,]50 +85[.,]00 +3 +0$")) << fees.toStdString();

    const QString finish = onlyPage("Ziel_Opti B_Wf2.pdf");
    EXPECT_TRUE(hasLine(finish, "^Zieleinlauf")) << finish.toStdString();
    EXPECT_TRUE(hasLine(finish, "^Wettfahrt: +2")) << finish.toStdString();
    // The three Opti B finishers must appear in this order, with any whitespace, line breaks
    // included, between them.
    EXPECT_TRUE(hasLine(finish, "^DPI +GER +1207 +Ahlers, Pia\\s+RDG +DEN +1311 +Sørensen, Mads\\s+ZFP +GER +988 +Brügge, Ole$"))
        << finish.toStdString();
}

} // namespace

namespace {

/// The small regatta with classes 2 and 3 renamed so that all three list files would be called
/// alike: "Opti B", "Opti/B" (the slash cannot stand in a file name) and "opti b".
class CollidingNamesCli : public ListCli {
public:
    // Replaces ListCli::SetUp: it copies the CSV with classes 2 and 3 renamed and imports the copy
    // as Gleich.r47.
    void SetUp() override
    {
        group = dir.filePath("Gleich.r47");
        out = dir.filePath("web");
        ASSERT_TRUE(QDir().mkpath(out));
        QFile fixture(fixturePath("Kleinregatta_V4.7.csv"));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        QByteArray text = fixture.readAll();
        // The patterns must match the fixture's class lines exactly; otherwise the old names
        // survive the import and the file-name checks below fail.
        text.replace("#Kla;2;Yardstick;", "#Kla;2;Opti/B;").replace("#Kla;3;Kutter;", "#Kla;3;opti b;");
        const QString csv = dir.filePath("Gleich_V4.7.csv");
        QFile copy(csv);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(text);
        copy.close();
        const CliRun imported = runCliInProcess({"--ini-folder", dir.path(), "import-csv", csv, group});
        ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    }
};

TEST_F(CollidingNamesCli, EachClassGetsAFileOfItsOwnInListsAndPublish)
{
    CliRun r = list({"--type", "12", "--class", "all", "--format", "txt", "--out", out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Clashing names get a _Kl suffix with the class number. The slash of Opti/B becomes a space,
    // and names that differ only in case also count as a clash.
    EXPECT_EQ(written(), (QStringList{"Mel_Opti B_Kl1.txt", "Mel_Opti B_Kl2.txt", "Mel_opti b_Kl3.txt"}));
    // A class's file name does not depend on the classes written with it.
    r = list({"--type", "12", "--class", "2", "--format", "html", "--out", out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), QDir(out).filePath("Mel_Opti B_Kl2.htm"));

    // Without --yes the existing files are kept, each is named and the command fails.
    r = list({"--type", "12", "--class", "1,3", "--format", "txt", "--out", out});
    EXPECT_EQ(r.exitCode, 1);
    // Each existing file is named in its own error.
    for (const char *name : {"Mel_Opti B_Kl1.txt", "Mel_opti b_Kl3.txt"})
        EXPECT_TRUE(r.err.contains(QStringLiteral("Fehler: Die Datei \"%1\" existiert bereits und wurde nicht überschrieben")
                                       .arg(QDir(out).filePath(QString::fromLatin1(name)))))
            << r.err.toStdString();
    // One kept and one new: still not a success.
    ASSERT_TRUE(QFile::remove(QDir(out).filePath("Mel_opti b_Kl3.txt")));
    // With Mel_opti b_Kl3.txt removed, that file is written and printed on standard output, but
    // the kept Kl1 file still makes the exit code 1.
    r = list({"--type", "12", "--class", "1,3", "--format", "txt", "--out", out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out.trimmed(), QDir(out).filePath("Mel_opti b_Kl3.txt"));

    ASSERT_EQ(runCliInProcess({"--ini-folder", dir.path(), "score", group, "--class", "1", "--races", "1-2"}).exitCode, 0);
    ASSERT_EQ(runCliInProcess({"--ini-folder", dir.path(), "score", group, "--class", "2", "--races", "1"}).exitCode, 0);
    const QString web = dir.filePath("pub");
    ASSERT_TRUE(QDir().mkpath(web));
    // Only classes 1 and 2 are scored, so publish writes their pages and PDFs, each with the _Kl
    // suffix, plus the index.
    r = runCliInProcess({"--ini-folder", dir.path(), "publish", group, "--out", web, "--pdf"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QDir(web).entryList(QDir::Files, QDir::Name),
              (QStringList{"Erg_Opti B_Kl1.htm", "Erg_Opti B_Kl1.pdf", "Erg_Opti B_Kl2.htm", "Erg_Opti B_Kl2.pdf", "index.htm"}));
    QFile index(QDir(web).filePath("index.htm"));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QByteArray html = index.readAll();
    EXPECT_TRUE(html.contains("<LI><A href=\"Erg_Opti%20B_Kl1.htm\">Opti B</A> (<A href=\"Erg_Opti%20B_Kl1.pdf\">PDF</A>)</LI>"));
    // The link text keeps each class's own name, Opti/B included, while the link targets the
    // suffixed file.
    EXPECT_TRUE(html.contains("<LI><A href=\"Erg_Opti%20B_Kl2.htm\">Opti/B</A> (<A href=\"Erg_Opti%20B_Kl2.pdf\">PDF</A>)</LI>"));

    // Publishing again over the files: only with --yes.
    r = runCliInProcess({"--ini-folder", dir.path(), "publish", group, "--out", web});
    // The earlier publish left index.htm, so without --yes the rerun fails and names it.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Fehler: Die Datei \"%1\" existiert bereits").arg(QDir(web).filePath("index.htm"))))
        << r.err.toStdString();
    r = runCliInProcess({"--ini-folder", dir.path(), "--yes", "publish", group, "--out", web});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}

/// A full disk or a failing rename while lists are written: the old file stays whole, the
/// command names the file and fails.
TEST_F(ListCli, AFailedWriteKeepsTheOldListAndNamesIt)
{
    ASSERT_EQ(runCliInProcess({"--ini-folder", dir.path(), "score", group, "--class", "1", "--races", "1-2"}).exitCode, 0);
    CliRun r = list({"--type", "235", "--class", "1", "--format", "html", "--out", out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = list({"--type", "235", "--class", "1", "--format", "pdf", "--out", out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString page = QDir(out).filePath("Erg_Opti B.htm"), pdf = QDir(out).filePath("Erg_Opti B.pdf");
    // Digests of the good page and PDF from the runs above, to show that the failed writes leave
    // them whole.
    const QByteArray pageBefore = digest(page), pdfBefore = digest(pdf);

    struct Case {
        const char *name;
        TextFile::WriteHooks hooks;
    };
    // The first case sets only the one-path hook to refuse and is named full disk; the second sets
    // only the two-path hook and is named failing rename.
    const Case cases[] = {
        {"full disk", {[](const QString &) { return false; }, {}}},
        {"failing rename", {{}, [](const QString &, const QString &) { return false; }}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // writeHooks() returns a reference that is assigned here, so the hooks apply to the
        // in-process runs below until they are reset.
        TextFile::writeHooks() = c.hooks;
        r = list({"--type", "235", "--class", "1", "--format", "html", "--out", out, "--yes"});
        const CliRun printed = list({"--type", "235", "--class", "1", "--format", "pdf", "--out", out, "--yes"});
        const CliRun published = runCliInProcess({"--ini-folder", dir.path(), "--yes", "publish", group, "--out", out, "--pdf"});
        // Reset right after the three runs and before any check, so no later run in this process
        // sees the failing hooks.
        TextFile::writeHooks() = {};
        EXPECT_EQ(r.exitCode, 1);
        // The HTML and PDF errors each have their own first line, and all three runs name the file
        // they could not write.
        EXPECT_TRUE(r.err.contains(QStringLiteral("Fehler: Fehler beim Öffnen der HTML-Datei! \nDie Datei \"%1\" kann nicht geschrieben werden: ").arg(page)))
            << r.err.toStdString();
        EXPECT_EQ(printed.exitCode, 1);
        EXPECT_TRUE(printed.err.contains(QStringLiteral("Fehler: Fehler beim Schreiben der PDF-Datei! \nDie Datei \"%1\" kann nicht geschrieben werden: ").arg(pdf)))
            << printed.err.toStdString();
        EXPECT_EQ(published.exitCode, 1);
        EXPECT_TRUE(published.err.contains(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: ").arg(page)))
            << published.err.toStdString();
        // The old bytes are unchanged and no other file is left in the folder.
        EXPECT_EQ(digest(page), pageBefore);
        EXPECT_EQ(digest(pdf), pdfBefore);
        EXPECT_EQ(written(), (QStringList{"Erg_Opti B.htm", "Erg_Opti B.pdf"}));
    }
}

TEST_F(ListCli, AChosenClassWithoutItsListIsNoSuccess)
{
    ASSERT_EQ(runCliInProcess({"--ini-folder", dir.path(), "score", group, "--class", "1", "--races", "1-2"}).exitCode, 0);
    // Class 2 is unscored: class 1's file is written and printed, class 2 gets the warning, and
    // its missing list makes the run fail.
    const CliRun r = list({"--type", "235", "--class", "1,2", "--format", "txt", "--out", out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out.trimmed(), QDir(out).filePath("Erg_Opti B.txt"));
    EXPECT_TRUE(r.err.contains(QStringLiteral("Warnung: Es wurden keine Wettfahrten zur Wertung markiert!"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Fehler: Für die Klassen-Nr. 2 wurde keine Liste geschrieben."))) << r.err.toStdString();
}

/// A link planted in the output folder is replaced by the list; its target stays as it was.
TEST_F(ListCli, ALinkInTheOutputFolderIsReplacedNotWrittenThrough)
{
    ASSERT_EQ(runCliInProcess({"--ini-folder", dir.path(), "score", group, "--class", "1", "--races", "1-2"}).exitCode, 0);
    // A file with known content that every link below points to.
    const QString victim = dir.filePath("victim");
    {
        QFile v(victim);
        ASSERT_TRUE(v.open(QIODevice::WriteOnly));
        v.write("unberührt");
    }
    const char *names[] = {"index.htm", "Erg_Opti B.htm", "Erg_Opti B.pdf", "Mel_Opti B.txt"};
    // Symbolic links under the names that publish --pdf and list type 12 for class 1 will write.
    for (const char *name : names)
        ASSERT_TRUE(QFile::link(victim, QDir(out).filePath(QString::fromLatin1(name))));
    EXPECT_EQ(runCliInProcess({"--ini-folder", dir.path(), "--yes", "publish", group, "--out", out, "--pdf"}).exitCode, 0);
    EXPECT_EQ(list({"--type", "12", "--class", "1", "--format", "txt", "--out", out, "--yes"}).exitCode, 0);
    // Each name is now a regular file over 100 bytes, and the link target still holds its original
    // bytes.
    for (const char *name : names) {
        const QFileInfo info(QDir(out).filePath(QString::fromLatin1(name)));
        EXPECT_FALSE(info.isSymLink()) << name;
        EXPECT_GT(info.size(), 100) << name;
    }
    EXPECT_EQ(digest(victim), QCryptographicHash::hash("unberührt", QCryptographicHash::Sha1));
}

} // namespace
