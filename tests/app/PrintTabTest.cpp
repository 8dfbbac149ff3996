/*
 * Tests the print tab (PrintPage) of the whole program on the fixture's small regatta, loaded from
 * a CSV. It covers class entry, the buttons and option controls each list type shows, and choosing
 * several classes through TDlgMehrKl. It also covers printing into a print-target callback, text
 * and HTML files through the scripted save dialog, and numbered error reports. Tests type a class
 * with typeClass, pick a list with chooseList and then press a button; the print-target lambdas
 * keep in memory what the page hands over for printing. Some tests run a ScoringRun first, because
 * result lists and the stale-scoring notes depend on a scored class.
 */
#include "support/ExchangeFixtures.h"
#include "support/ProgramFixture.h"

#include "app/TOption.h"
#include "common/ErrorReport.h"
#include "data/Keys.h"
#include "entry/PrintPage.h"
#include "entry/TDlgMehrKl.h"
#include "output/ListGraphics.h"
#include "output/OfficeLists.h"
#include "output/TeamScoring.h"
#include "scoringrun/ScoringPage.h"
#include "scoringrun/ScoringRun.h"

#include <QFile>
#include <QFileInfo>

namespace kelvane {
namespace {

/// The print tab of the whole program on the small regatta of the fixtures.
class PrintTabTest : public ProgramFixture {
protected:
    // Loads the small regatta as a new group and shows the Drucken tab. Clearing the messages
    // drops what loading raised, so every test starts with an empty list.
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(newRegattaFrom("Kleinregatta_V4.7.csv"));
        ASSERT_TRUE(program->formA().showTab(Tab::Drucken));
        ui.messages.clear();
    }
    PrintPage &page() { return program->printPage(); }
    // Acts like typing into the class field and leaving it: the text is set, marked modified as a
    // real edit would, then the field's exit handler runs.
    void typeClass(const QString &text)
    {
        page().EdDrKlNr.text = text;
        page().EdDrKlNr.modified = true;
        page().EdDrKlNrExit();
    }
    // Returns an integer field of class n, or -1 when Klassen has no record with that key.
    int classField(int n, const char *field)
    {
        TableView &k = program->dataModule().Klassen;
        // findKey puts Klassen on the record, so integer reads that class's field.
        return k.findKey({n}) ? k.integer(QString::fromLatin1(field)) : -1;
    }
};

// The class, its name and a print flag chosen for one regatta must not carry over to a new one.
TEST_F(PrintTabTest, AClassOfTheLastRegattaIsNotShownForTheNewOne)
{
    typeClass(QStringLiteral("1"));
    // Setting the print flag changes the group, so ActFileNew asks the save question next.
    page().setPrintFlag(PrintNote, true);
    ASSERT_EQ(page().EdDrKlName.text, QStringLiteral("Opti B"));
    ASSERT_TRUE(page().BtnVorschau.enabled);

    ui.answerNext(Answer::No); // the changed print flag is not saved
    ASSERT_TRUE(program->mainForm().trigger("ActFileNew"));
    // Drops any answer still queued, so nothing carries into the rest of the test.
    ui.discardPending();
    ASSERT_TRUE(program->formA().showTab(Tab::Drucken));
    EXPECT_TRUE(page().EdDrKlNr.text.isEmpty());
    EXPECT_TRUE(page().EdDrKlName.text.isEmpty());
    EXPECT_FALSE(page().ChBHinweis.checked);
    EXPECT_FALSE(page().BtnVorschau.enabled);
}

// After the group is closed, the tab shows no class and offers no command, both as closing left it
// and after it is entered again.
TEST_F(PrintTabTest, AfterTheRegattaIsClosedTheTabShowsNothingAndOffersNoCommand)
{
    typeClass(QStringLiteral("1"));
    ASSERT_TRUE(page().BtnVorschau.enabled);
    // Marking the group saved means closing asks no save question, so no answer is needed.
    program->fileGroup().MarkSaved();
    ASSERT_TRUE(program->mainForm().trigger("ActFileClose"));
    ASSERT_FALSE(program->fileGroup().isOpen());
    // The first pass checks the page as closing left it; the second re-enters the tab with showTab
    // first.
    for (bool entered : {false, true}) {
        SCOPED_TRACE(entered);
        if (entered)
            ASSERT_TRUE(program->formA().showTab(Tab::Drucken));
        EXPECT_TRUE(page().EdDrKlNr.text.isEmpty());
        EXPECT_TRUE(page().EdDrKlName.text.isEmpty());
        EXPECT_FALSE(page().EdDrKlNr.enabled);
        for (const ControlState *command : {&page().BtnVorschau, &page().BtnDrucken, &page().BtnTextDatei, &page().BtnHtmlDatei})
            EXPECT_FALSE(command->enabled);
    }
    // Preview on the empty tab raises no message at all.
    page().BtnVorschauClick();
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'|').toStdString();
}

// The class line and the scoring page both note a class whose results changed after its last
// scoring, and both notes go once it is scored again.
TEST_F(PrintTabTest, TheClassLineSaysWhenAChosenClassChangedSinceItWasScored)
{
    TDataModule2 &dm = program->dataModule();
    // Scores class 1 with all of its races ticked; it runs once before the edit and once after.
    auto score = [&] {
        ScoringRun run(dm, ui, &program->fileGroup());
        ASSERT_TRUE(run.selectClass(QStringLiteral("1")));
        for (int w = 1; w <= run.highestClassRace(); ++w)
            run.setRaceChecked(w, true);
        ASSERT_TRUE(run.start()) << ui.texts().join(u'|').toStdString();
    };
    score();
    typeClass(QStringLiteral("1"));
    // Right after scoring, the note is empty.
    EXPECT_TRUE(page().LblGeaendert.text.isEmpty());

    // A place changed after the run.
    TableView &results = dm.Ergeb;
    results.refresh();
    // Walks Ergeb to the first row whose SSNr belongs to class 1 according to Keys::classNrOf.
    for (results.first(); !results.eof() && Keys::classNrOf(results.text(QStringLiteral("SSNr"))) != 1;)
        results.next();
    ASSERT_FALSE(results.eof());
    ASSERT_TRUE(results.edit());
    // Editing GesegRang and posting counts as a change after the last scoring.
    results.setText(QStringLiteral("GesegRang"), QStringLiteral("9"));
    ASSERT_TRUE(results.post());
    // enter works the label out again; it now names class 1.
    page().enter();
    EXPECT_EQ(page().LblGeaendert.text, QStringLiteral("Seit der letzten Wertung geändert: Kl. 1"));
    ScoringPage &scoring = program->scoringPage();
    // Leaving the class field on the scoring page shows that page's own stale note.
    scoring.classFieldLeft(QStringLiteral("1"));
    EXPECT_EQ(scoring.staleNote(), ScoringPage::staleText());

    // Scoring again clears both notes.
    score();
    page().enter();
    EXPECT_TRUE(page().LblGeaendert.text.isEmpty());
    scoring.classFieldLeft(QStringLiteral("1"));
    EXPECT_TRUE(scoring.staleNote().isEmpty());
}

// ActFilePrint from another tab switches to Drucken, clears the class and sets the copies from 4
// back to 1.
TEST_F(PrintTabTest, ThePrintCommandOpensTheTabWithNoClassAndOneCopy)
{
    typeClass(QStringLiteral("1"));
    page().SpinKopien.text = QStringLiteral("4");
    ASSERT_TRUE(program->formA().showTab(Tab::Klassen));
    ASSERT_TRUE(program->mainForm().trigger("ActFilePrint"));
    EXPECT_EQ(program->formA().shownTab(), Tab::Drucken);
    EXPECT_TRUE(page().EdDrKlNr.text.isEmpty());
    EXPECT_TRUE(page().EdDrKlName.text.isEmpty());
    EXPECT_EQ(page().SpinKopien.text, QStringLiteral("1"));
    EXPECT_FALSE(page().BtnVorschau.enabled);
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'|').toStdString();
}

// For each list type the page enables its file, preview and print buttons and shows the race
// field. Printing sends the pages to the print target and sets the copies back to 1.
TEST_F(PrintTabTest, FileCommandsFollowTheListType)
{
    typeClass(QStringLiteral("1"));
    // list type, text file, HTML file, preview and print
    const int cases[][4] = {{11, 0, 0, 1},  {12, 1, 1, 1},  {13, 0, 0, 1},  {14, 0, 0, 1},  {21, 0, 0, 1},
                            {22, 0, 0, 1},  {23, 0, 0, 1},  {24, 0, 0, 1},  {25, 0, 0, 1},  {26, 0, 0, 1},
                            {131, 1, 1, 1}, {233, 1, 1, 1}, {235, 1, 1, 1}, {238, 1, 1, 1}, {240, 1, 0, 1},
                            {245, 1, 1, 1}, {246, 1, 1, 1}, {248, 1, 0, 0}, {249, 0, 1, 1}, {250, 0, 1, 1}};
    for (const auto &c : cases) {
        page().chooseList(c[0]);
        EXPECT_EQ(page().BtnTextDatei.enabled, c[1] == 1) << c[0];
        EXPECT_EQ(page().BtnHtmlDatei.enabled, c[2] == 1) << c[0];
        EXPECT_EQ(page().BtnVorschau.enabled, c[3] == 1) << c[0];
        EXPECT_EQ(page().BtnDrucken.enabled, c[3] == 1) << c[0];
        // The race number field shows only for list types 25 and 131.
        EXPECT_EQ(page().EdWfNr.visible, c[0] == 25 || c[0] == 131) << c[0];
        // Every list type has description lines; only 248 may have none.
        EXPECT_FALSE(PrintPage::descriptionLines(c[0]).isEmpty() && c[0] != 248) << c[0];
    }
    EXPECT_TRUE(ui.messages.empty());

    // Type 15 is not kept: the page switches to 12 and shows one message.
    page().chooseList(15);
    EXPECT_EQ(page().listType(), 12);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Zum Drucken von Quittungen gehen Sie bitte in die Funktion")));

    // The entry list prints: its pages go to the print target with the copies, and the
    // copies counter shows 1 again.
    struct Printed { int lists, pages; bool preview; int copies; };
    std::vector<Printed> printed;
    page().setPrintTarget([&printed](const QList<Report::PageModel> &lists, bool preview, int copies) {
        printed.push_back({static_cast<int>(lists.size()), static_cast<int>(lists[0].pages.size()), preview, copies});
    });
    ui.messages.clear();
    // Print gets the 3 copies; the preview after it gets 1, because printing set the counter back
    // to 1.
    page().SpinKopien.text = QStringLiteral("3");
    page().BtnDruckenClick();
    page().BtnVorschauClick();
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'|').toStdString();
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0].lists, 1);
    EXPECT_EQ(printed[0].pages, 1);
    EXPECT_FALSE(printed[0].preview);
    EXPECT_EQ(printed[0].copies, 3);
    EXPECT_TRUE(printed[1].preview);
    EXPECT_EQ(printed[1].copies, 1);
    EXPECT_EQ(page().SpinKopien.text, QStringLiteral("1"));

    // No printer installed: Drucken says so and prints nothing, the preview still shows.
    page().setPrinterCheck([] { return false; });
    page().BtnDruckenClick();
    EXPECT_EQ(ui.texts(), QStringList{PrintPage::noPrinterText()});
    EXPECT_EQ(printed.size(), 2u);
    page().BtnVorschauClick();
    EXPECT_EQ(printed.size(), 3u);
    ui.messages.clear();

    // The team list of a class whose boats have no team: the warning, and the list prints
    // without team results.
    page().chooseList(240);
    page().BtnVorschauClick();
    EXPECT_EQ(ui.texts().value(0), TeamScoring::noTeamWarning(QStringLiteral("Opti B")));
}

// The team list refuses classes without team scoring, and the team discards are passed on to a
// store and capped.
TEST_F(PrintTabTest, TheTeamListTakesOnlyClassesWithTeamScoringAndKeepsItsDiscards)
{
    // No team discards kept in the settings yet: none.
    EXPECT_EQ(program->settings().teamDiscards, -1);
    EXPECT_EQ(page().teamDiscards(), 0);
    int stored = -1;
    // The store callback receives the discards count as it is set.
    page().setTeamDiscardsStore([&stored](int n) { stored = n; });
    typeClass(QStringLiteral("2"));
    // Class 2 has no team scoring: choosing 240 refuses it with classRefusal and empties the
    // class, but the discards spin box still shows.
    page().chooseList(240);
    EXPECT_EQ(ui.texts(), QStringList{TeamScoring::classRefusal()});
    EXPECT_TRUE(page().EdDrKlNr.text.isEmpty());
    EXPECT_TRUE(page().EdDrKlName.text.isEmpty());
    EXPECT_FALSE(page().BtnVorschau.enabled);
    EXPECT_TRUE(page().SpinEdTeamStreich.visible);
    ui.messages.clear();

    // Typed while the team list is chosen, the same; a class with team scoring is taken.
    typeClass(QStringLiteral("3"));
    EXPECT_EQ(ui.texts(), QStringList{TeamScoring::classRefusal()});
    EXPECT_TRUE(page().EdDrKlNr.text.isEmpty());
    ui.messages.clear();
    typeClass(QStringLiteral("1"));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(page().EdDrKlName.text, QStringLiteral("Opti B"));

    page().setTeamDiscards(QStringLiteral("2"));
    EXPECT_EQ(stored, 2);
    // 7 is not taken as typed; the page reports 3.
    page().setTeamDiscards(QStringLiteral("7"));
    EXPECT_EQ(page().teamDiscards(), 3);
    // Any other list type hides the discards spin box.
    page().chooseList(235);
    EXPECT_FALSE(page().SpinEdTeamStreich.visible);
}

// Several classes chosen together get the same status and print flags written to each of them; a
// class chosen alone shows its own settings and note.
TEST_F(PrintTabTest, SeveralClassesShareStatusAndPrintFlags)
{
    TDlgMehrKl &selection = program->classSelection();
    // Answers the dialog's show request at once for the user: ticks classes 1 and 3 and confirms.
    QObject::connect(&selection, &TDlgMehrKl::showRequested, &selection, [&selection] {
        selection.setTicked(1, true);
        selection.setTicked(3, true);
        selection.OKClick();
    });
    page().chooseList(235);
    // "M" opens the multi-class dialog; the name field then lists the chosen numbers.
    typeClass(QStringLiteral("M"));
    EXPECT_EQ(page().selectedClasses(), (QList<int>{1, 3}));
    EXPECT_EQ(page().EdDrKlName.text, QStringLiteral("1, 3"));

    // The status goes to every chosen class.
    page().setStatus(1);
    // The three boxes are written together, as the first chosen class had them.
    page().setPrintFlag(PrintWindCourse, false);
    page().setPrintFlag(PrintRaceTimes, true);
    page().setPrintFlag(PrintNote, true);
    // Both classes hold RaceTimes|Note with the wind-course flag off, class 2 keeps status 0, and
    // the group is now changed.
    for (int n : {1, 3}) {
        EXPECT_EQ(classField(n, "Erg_Status"), 1) << n;
        EXPECT_EQ(classField(n, "DrProtokoll"), PrintRaceTimes | PrintNote) << n;
    }
    EXPECT_EQ(classField(2, "Erg_Status"), 0);
    EXPECT_FALSE(program->fileGroup().IsSaved());

    // A class chosen alone shows its own settings.
    typeClass(QStringLiteral("3"));
    EXPECT_EQ(page().RGrErgStatus.index, 1);
    EXPECT_TRUE(page().ChBWfZeiten.checked);
    EXPECT_FALSE(page().ChBWindBahn.checked);
    // Editing the note enables its OK button; OK writes KlHinweis of class 3 and disables the
    // button again.
    page().noteEdited(QStringLiteral("Preisverteilung um 17 Uhr"));
    EXPECT_TRUE(page().BtnHinweisOk.enabled);
    page().BtnHinweisOkClick();
    EXPECT_FALSE(page().BtnHinweisOk.enabled);
    TableView &k = program->dataModule().Klassen;
    ASSERT_TRUE(k.findKey({3}));
    EXPECT_EQ(k.text(QStringLiteral("KlHinweis")), QStringLiteral("Preisverteilung um 17 Uhr"));
}

TEST_F(PrintTabTest, ChecksBeforeAListAndTheTextFileThroughTheSaveDialog)
{
    // 16 is beyond the regatta's 15 classes and is refused with a message that gives the valid
    // range.
    typeClass(QStringLiteral("16"));
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("16  ist keine gültige Klassen-Nr.! \rGültige Klassennummern sind 1 bis 15 ")});
    ui.messages.clear();
    typeClass(QStringLiteral("3"));
    // List 131 needs a race number, so the text file is refused while the field is empty.
    page().chooseList(131);
    page().BtnTextDateiClick();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Bitte eine Wettfahrt-Nr. eingegeben!")});

    ui.messages.clear();
    page().chooseList(22);
    // List 22 with 0 boats is refused before the preview.
    page().EdAnzBoote.text = QStringLiteral("0");
    page().BtnVorschauClick();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Bitte die max. Anzahl Boote für den Zieleinlauf eingegeben!")});

    ui.messages.clear();
    page().chooseList(12);
    // The scripted save dialog returns target; its title and proposed name are checked, the file
    // is written, and the writer remembers the folder.
    const QString target = dir.filePath(QStringLiteral("Meldeliste.txt"));
    ui.fileNext(target);
    page().BtnTextDateiClick();
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'|').toStdString();
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].options.title, QStringLiteral("Text-Datei Speichern unter..."));
    // The proposed name is built from the list and the class: class 3, Kutter, gives
    // Mel_Kutter.txt.
    EXPECT_EQ(ui.fileDialogs[0].options.fileName, QStringLiteral("Mel_Kutter.txt"));
    EXPECT_TRUE(QFileInfo::exists(target));
    // dialogFolder keeps the folder of the chosen file for the next save dialog.
    EXPECT_EQ(page().writer().dialogFolder, dir.path());
}

// Check lists print once for all chosen classes, using the empty-row, column, boat-count and
// sailor options.
TEST_F(PrintTabTest, CheckListsPrintOnceForAllChosenClassesWithTheirOptions)
{
    // list type, "&Leerzeilen", "&Spalten", "Max. Anzahl Boote für Zieleinlauf", "Segler drucken" shown
    const int cases[][5] = {{11, 1, 0, 0, 1}, {12, 0, 0, 0, 1}, {21, 1, 1, 0, 0}, {22, 0, 1, 1, 0},
                            {23, 1, 1, 0, 0}, {24, 0, 1, 1, 0}, {26, 0, 0, 0, 0}, {235, 0, 0, 0, 0}};
    for (const auto &c : cases) {
        page().chooseList(c[0]);
        EXPECT_EQ(page().SpinLeerzeilen.visible, c[1] == 1) << c[0];
        EXPECT_EQ(page().RGrSpalten.visible, c[2] == 1) << c[0];
        EXPECT_EQ(page().EdAnzBoote.visible, c[3] == 1) << c[0];
        EXPECT_EQ(page().RGrSeglerDrucken.visible, c[4] == 1) << c[0];
    }
    // The page-column choice offers Auto, then 1 to 3.
    EXPECT_EQ(PrintPage::pageColumnCaptions(), (QStringList{"Auto", "1", "2", "3"}));

    TDlgMehrKl &selection = program->classSelection();
    QObject::connect(&selection, &TDlgMehrKl::showRequested, &selection, [&selection] {
        selection.setTicked(1, true);
        selection.setTicked(3, true);
        selection.OKClick();
    });
    typeClass(QStringLiteral("M"));
    ASSERT_EQ(page().selectedClasses(), (QList<int>{1, 3}));
    // The boats whose primary class is 1 or 3 (the yardstick boats of class 2 not).
    page().chooseList(24);
    EXPECT_EQ(page().EdAnzBoote.text, QStringLiteral("5"));

    QList<Report::PageModel> printed;
    page().setPrintTarget([&printed](const QList<Report::PageModel> &lists, bool, int) { printed = lists; });
    // Takes the second cell of each detail band's first line, or an empty string when that line
    // has fewer cells.
    auto sailNumbers = [&printed] {
        QStringList sails;
        for (const Report::Page &p : printed.first().pages)
            for (const Report::Band *b : p.bandsOf(Report::BandKind::Detail))
                sails << (b->lines[0].cells.size() > 1 ? b->lines[0].cells[1].text : QString());
        return sails;
    };
    // List 21 with 2 empty rows and 2 columns: five sail numbers followed by two empty rows, and a
    // page header naming both classes on page 1 of 1.
    page().chooseList(21);
    page().setEmptyRows(QStringLiteral("2"));
    page().setPageColumns(2);
    page().BtnVorschauClick();
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'|').toStdString();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(sailNumbers(), (QStringList{"301", "302", "988", "1207", "1311", "", ""}));
    EXPECT_EQ(printed.first().pages[0].bandsOf(Report::BandKind::PageHeader)[0]->lines[2].text(),
              QStringLiteral("Opti B,  Kutter | Seite: 1 / 1"));

    page().chooseList(24);
    // List 24 with 0 boats is refused with its own message.
    page().EdAnzBoote.text = QStringLiteral("0");
    page().BtnVorschauClick();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Bitte die max. Anzahl Boote für die Bahnmarken-Kontrolle eingegeben!")});
    ui.messages.clear();

    // "Nur ohne Check-In" needs the check-in marks; switching them off in the options goes
    // back to "Alle".
    page().chooseList(11);
    // Without the check-in option, choice 2 falls back to 0 with a message.
    page().setSailorChoice(2);
    EXPECT_EQ(page().RGrSeglerDrucken.index, 0);
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Diese Auswahl von \"Segler drucken\" ist nur wirksam,\r"
                                                     "wenn unter Optionen das \"CheckIn-Kennzeichen\" aktiviert wird!")});
    ui.messages.clear();
    // MnDaten opens the options dialog; check-in is switched on and confirmed with OK.
    ASSERT_TRUE(program->mainForm().trigger("MnDaten"));
    program->option().setChecked("CheckIn", true);
    ASSERT_TRUE(program->option().OK());
    ui.messages.clear(); // the fixture's logo file is missing
    page().setSailorChoice(2);
    EXPECT_EQ(page().RGrSeglerDrucken.index, 2);
    page().BtnDruckenClick();
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'|').toStdString();
    // Nobody has checked in yet: all five boats, and the two empty rows still asked for.
    EXPECT_EQ(printed.first().pages[0].bandsOf(Report::BandKind::Detail).size(), 7);
    ASSERT_TRUE(program->mainForm().trigger("MnDaten"));
    // Unticking CheckIn in the dialog already sets the choice back to 0, before Cancel closes the
    // dialog.
    program->option().setChecked("CheckIn", false);
    EXPECT_EQ(page().RGrSeglerDrucken.index, 0);
    program->option().Cancel();
}

// Prize-giving and press lists offer a boat selection and a count that is capped at the class's
// boats, in the HTML file and in the preview alike; a count of 0 is refused.
TEST_F(PrintTabTest, PrizeGivingAndPressListsHaveTheirBoatSelection)
{
    typeClass(QStringLiteral("1"));
    // list type, "Drucken ..." shown, "Ohne Club-Abkürz. u. DSV-Nr." shown, "Wohnort des Steuermannes" shown
    const int cases[][4] = {{12, 0, 0, 0}, {235, 0, 0, 0}, {249, 1, 1, 0}, {250, 1, 0, 1}, {22, 0, 0, 0}};
    for (const auto &c : cases) {
        page().chooseList(c[0]);
        EXPECT_EQ(page().RGrSiegerehrung.visible, c[1] == 1) << c[0];
        EXPECT_EQ(page().SpinErsteBoote.visible, c[1] == 1) << c[0];
        EXPECT_EQ(page().ChBOhneClub.visible, c[2] == 1) << c[0];
        EXPECT_EQ(page().ChBWohnort.visible, c[3] == 1) << c[0];
    }
    EXPECT_EQ(PrintPage::boatSelectionCaptions(),
              (QStringList{QStringLiteral("Alle Boote der Klasse"), QStringLiteral("Das erste Drittel der Boote"),
                           QStringLiteral("Die ersten … Boote")}));

    {
        // Scores class 1 so the result lists have places; the block ends the run before printing.
        ScoringRun run(program->dataModule(), ui, &program->fileGroup());
        ASSERT_TRUE(run.selectClass(QStringLiteral("1")));
        for (int w = 1; w <= run.highestClassRace(); ++w)
            run.setRaceChecked(w, true);
        ASSERT_TRUE(run.start()) << ui.texts().join(u'|').toStdString();
        ui.messages.clear();
    }

    // The count is only for "Die ersten … Boote".
    page().chooseList(250);
    // List 250 starts at selection 0 with the count disabled; selection 2 enables the count.
    EXPECT_EQ(page().RGrSiegerehrung.index, 0);
    EXPECT_FALSE(page().SpinErsteBoote.enabled);
    page().setBoatSelection(2);
    EXPECT_TRUE(page().SpinErsteBoote.enabled);
    EXPECT_EQ(program->settings().prizeGivingChoice, 3); // kept for the next start
    // Class 1 has 3 boats, so the count can go up to 3.
    EXPECT_EQ(page().firstBoatsMax(), 3);

    // More boats than the class has: the list holds them all, the count field follows.
    page().setFirstBoats(QStringLiteral("20"));
    page().setHomeTown(true);
    const QString target = dir.filePath(QStringLiteral("Presse.htm"));
    ui.fileNext(target);
    page().BtnHtmlDateiClick();
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'|').toStdString();
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].options.title, QStringLiteral("HTML-Datei Speichern unter..."));
    // The proposed name is "Erg_" plus the class name plus ".htm".
    EXPECT_EQ(ui.fileDialogs[0].options.fileName, QStringLiteral("Erg_Opti B.htm"));
    EXPECT_EQ(page().SpinErsteBoote.text, QStringLiteral("3"));
    EXPECT_EQ(page().firstBoatsMax(), 3);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray html = file.readAll();
    // The heading gives 3 of 3 boats, the home-town column is there, and the club column is left
    // out.
    EXPECT_TRUE(html.contains("Ergebnisliste f&uuml;r Presse: Opti B - die ersten 3 von 3 Booten")) << html.constData();
    EXPECT_TRUE(html.contains(">Heimatort</TH>"));
    EXPECT_FALSE(html.contains(">Club</TH>"));

    // Printed as well: the preview gets the pages, the count follows the class here too, and
    // the regatta's logo is looked for in the graphics folder of the program's options.
    std::vector<int> previewed;
    page().setPrintTarget([&previewed](const QList<Report::PageModel> &lists, bool, int) {
        previewed.push_back(static_cast<int>(lists.size()));
    });
    page().setFirstBoats(QStringLiteral("20"));
    ui.messages.clear();
    page().BtnVorschauClick();
    EXPECT_EQ(previewed, std::vector<int>{1});
    EXPECT_EQ(page().SpinErsteBoote.text, QStringLiteral("3"));
    EXPECT_EQ(ui.texts(), QStringList{ListGraphics::logoMissingText(program->option().graphicsFolder() + QStringLiteral("Logo.bmp"))});

    // No count at all: refused before anything is written.
    ui.messages.clear();
    ui.fileDialogs.clear();
    // A count of 0 is refused before the save dialog opens, so no dialog is recorded.
    page().setFirstBoats(QStringLiteral("0"));
    page().BtnHtmlDateiClick();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Bitte die Anzahl der Boote für die Liste eingeben!")});
    EXPECT_TRUE(ui.fileDialogs.empty());
}

// Race-office lists 14 and 13 print once for the regatta even with two classes chosen, while list
// 25 prints one list per class.
TEST_F(PrintTabTest, RaceOfficeListsPrintOnceForTheRegattaOrOncePerClass)
{
    TDlgMehrKl &selection = program->classSelection();
    QObject::connect(&selection, &TDlgMehrKl::showRequested, &selection, [&selection] {
        selection.setTicked(1, true);
        selection.setTicked(3, true);
        selection.OKClick();
    });
    // Collects the titles of the lists in each print run.
    std::vector<QStringList> printed; // the job names of each print run: the lists' file names
    page().setPrintTarget([&printed](const QList<Report::PageModel> &lists, bool, int) {
        QStringList titles;
        for (const Report::PageModel &m : lists)
            titles << m.title;
        printed.push_back(titles);
    });
    page().chooseList(14);
    typeClass(QStringLiteral("M"));
    ASSERT_EQ(page().selectedClasses(), (QList<int>{1, 3}));
    page().BtnVorschauClick();
    page().chooseList(13);
    page().BtnVorschauClick();
    page().chooseList(25);
    page().EdWfNr.text = QStringLiteral("1");
    page().BtnVorschauClick();
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'|').toStdString();
    // For race 1, list 25 gives one list per chosen class, named Ziel_<class>_Wf1.
    EXPECT_EQ(printed, (std::vector<QStringList>{{"Meldegeld-Abrechnung"},
                                                 {"Segelclubs"},
                                                 {"Ziel_Opti B_Wf1", "Ziel_Kutter_Wf1"}}));

    // With federation numbers suppressed the clubs list is refused.
    TableView &r = program->dataModule().Regatta;
    r.first();
    r.edit();
    r.setValue(QStringLiteral("DSV"), true);
    ASSERT_TRUE(r.post());
    page().chooseList(13);
    page().BtnVorschauClick();
    EXPECT_EQ(ui.texts(), QStringList{OfficeLists::clubsListRefusal()});
    EXPECT_EQ(printed.size(), 3u);

    // Enlarged margins of the options reach the race-office lists as every printed list.
    r.first();
    r.edit();
    r.setValue(QStringLiteral("MarginsErweit"), true);
    r.setValue(QStringLiteral("TopMargin"), 20.0);
    r.setValue(QStringLiteral("BottomMargin"), 12.0);
    ASSERT_TRUE(r.post());
    QList<QMarginsF> margins;
    page().setPrintTarget([&margins](const QList<Report::PageModel> &lists, bool, int) {
        margins << lists[0].layout.margins(QPageLayout::Millimeter);
    });
    for (int type : {14, 21, 25}) {
        page().chooseList(type);
        page().BtnVorschauClick();
    }
    ASSERT_EQ(margins.size(), 3);
    for (const QMarginsF &m : margins) {
        EXPECT_NEAR(m.top(), 30.0, 0.01);
        EXPECT_NEAR(m.bottom(), 22.0, 0.01);
    }
}

// When the print target throws, each list type reports its own numbered error, the copies go back
// to 1 and stepNumber reads 0 again.
TEST_F(PrintTabTest, AFailureWhilePrintingIsReportedWithItsNumberAndTheCopiesGoBackToOne)
{
    {
        ScoringRun run(program->dataModule(), ui, &program->fileGroup());
        ASSERT_TRUE(run.selectClass(QStringLiteral("1")));
        for (int w = 1; w <= run.highestClassRace(); ++w)
            run.setRaceChecked(w, true);
        ASSERT_TRUE(run.start()) << ui.texts().join(u'|').toStdString();
    }
    typeClass(QStringLiteral("1"));
    // The target throws std::runtime_error on every call, so each preview fails while printing.
    page().setPrintTarget([](const QList<Report::PageModel> &, bool, int) { throw std::runtime_error("printer gone"); });
    // list type and the number of its report: lists below 100, results lists, the check lists
    // printed once for all classes
    const int cases[][2] = {{12, 402}, {14, 402}, {235, 403}, {21, 404}};
    for (const auto &c : cases) {
        ui.messages.clear();
        page().chooseList(c[0]);
        page().SpinKopien.text = QStringLiteral("2");
        page().BtnVorschauClick();
        // (The fixture's regatta names a logo that is not there: its notice may come first.)
        ASSERT_FALSE(ui.messages.empty()) << c[0];
        // The last message is checked, because the logo notice may come before it.
        EXPECT_EQ(ui.messages.back().text, numberedErrorText(c[1])) << c[0] << ui.texts().join(u'|').toStdString();
        EXPECT_EQ(page().SpinKopien.text, QStringLiteral("1")) << c[0];
        EXPECT_EQ(stepNumber(), 0) << c[0];
    }
}

} // namespace
} // namespace kelvane
