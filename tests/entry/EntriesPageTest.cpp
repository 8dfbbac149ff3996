/*
 * Tests EntriesPage, where sailors are entered per class, or across all classes with "A". The
 * tests cover class selection and its messages, the keying and numbering of entries, checks run
 * when a field is left or the record posted, layout driven by regatta options and class settings,
 * commands per grid mode and marks, multi-selection edits, deletion together with results and
 * crew, the address dialog, sorting and how often the grid reads. PageFixture supplies the classes
 * and entries pages with helpers to type classes and entries and set options. SetUp defines
 * primary classes 1 and 2 and the secondary class 9 ("S"), then leaves the classes page.
 */
#include "PageFixture.h"

#include "data/Keys.h"

namespace kelvane {
namespace {

class EntriesPageTest : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        typeClass(1, "Pirat", "5");
        typeClass(2, "Folke");
        typeClass(9, "Kombi", "2", "S");
        ASSERT_TRUE(classes.leave());
        // The class typing may leave messages; clearing them lets each test check only its own.
        ui.messages.clear();
    }

    // Reads the SNr column row by row, so the list follows the grid's display order.
    QStringList shownSailNumbers()
    {
        QStringList list;
        const int column = entries.grid().columnOf("SNr");
        for (int r = 0; r < entries.grid().rowCount(); ++r)
            list << entries.grid().index(r, column).data().toString();
        return list;
    }
};

TEST_F(EntriesPageTest, ClassSelectionShowsTheClassOrTellsWhatIsWrong)
{
    // 7 is well formed but undefined; X, 16 and "01" are refused as malformed, while " 1" is
    // accepted. Each refusal empties number and name and disables the sail number.
    const QString invalid = QStringLiteral("Eine ungültige Klassen-Nr. wurde eingegeben! \rGültige Klassennummern sind 1 bis 15 oder \"A\" für Alle Klassen.");
    const std::pair<const char *, QString> refused[] = {
        {"7", QStringLiteral("Die Klassen-Nr. 7 existiert nicht!")}, {"X", invalid}, {"16", invalid}, {"01", invalid}};
    for (const auto &[typed, message] : refused) {
        ui.messages.clear();
        selectClass(typed);
        EXPECT_EQ(ui.texts(), QStringList{message}) << typed;
        EXPECT_EQ(entries.control("Ed2KlNr").text, "");
        EXPECT_EQ(entries.control("KlName").text, "");
        EXPECT_FALSE(entries.classChosen());
        EXPECT_FALSE(entries.control("SNr").enabled);
    }
    ui.messages.clear();
    selectClass(" 1");
    EXPECT_EQ(entries.control("KlName").text, "Pirat  (P)");
    EXPECT_FALSE(entries.control("PKl").enabled);
    EXPECT_TRUE(entries.control("SNr").enabled);
    // A lowercase "a" selects all classes and enables the PKl field. The pick list starts with
    // that entry, and class numbers are right-aligned to two characters.
    selectClass("a");
    EXPECT_EQ(entries.control("KlName").text, "    >>>  Alle Klassen  <<<");
    EXPECT_TRUE(entries.control("PKl").enabled);
    EXPECT_TRUE(ui.texts().isEmpty());
    EXPECT_EQ(entries.classPickList(), (QStringList{" A\t>>>  Alle Klassen  <<<", " 1\tPirat  (P)", " 2\tFolke  (P)", " 9\tKombi  (S)"}));

    // The secondary class 9 switches to Search mode with a notice and disables the sail number.
    // Primary class 2 returns to Single.
    selectClass("9");
    EXPECT_EQ(entries.mode(), EntryGridMode::Search);
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral(
                              "Die Klassen-Nr  9  kennzeichnet eine sekundäre Wertungsklasse! \rDiese Daten werden hier nur angezeigt und "
                              "sollten nicht geändert werden!\rBitte wählen Sie die entsprechende primäre Klasse um Seglerdaten "
                              "einzugeben bzw. zu ändern.")});
    EXPECT_FALSE(entries.control("SNr").enabled);
    selectClass("2");
    EXPECT_EQ(entries.mode(), EntryGridMode::Single);
}

TEST_F(EntriesPageTest, EntriesTypedIntoAClassAreKeyedNumberedAndKeepTheirCrew)
{
    // Fields typed before the sail number are kept; leaving SNr stores the entry. Entries show in
    // sail-number order with running numbers 1 and 2. PKl takes the selected class.
    selectClass("1");
    entries.navInsert();
    EXPECT_EQ(entries.focus(), "SNr");
    entries.setText("StmName", "Ahlers");
    entries.setText("Crew4Name", "Vierter"); // the new entry has no crew record yet
    entries.setText("SNr", "200");
    entries.exitControl("SNr");
    typeEntry("100", "Berg");
    EXPECT_TRUE(ui.texts().isEmpty());
    EXPECT_EQ(shownSailNumbers(), (QStringList{"100", "200"}));
    EXPECT_EQ(entries.grid().index(0, entries.grid().columnOf("LNr")).data().toString(), "1");
    EXPECT_EQ(entries.grid().index(1, entries.grid().columnOf("LNr")).data().toString(), "2");
    EXPECT_EQ(entries.grid().index(1, entries.grid().columnOf("PKl")).data().toString(), "1");

    // Crew 4 was typed while no crew record existed and is still there. Leaving Crew5Name writes
    // it to the crew record.
    ASSERT_TRUE(dm.Segler.locate("SSNr", Keys::makeSSNr("200", "", 1, 0)));
    EXPECT_EQ(entries.control("Crew4Name").text, "Vierter");
    entries.setText("Crew5Name", "Fünfter");
    entries.exitControl("Crew5Name");
    dm.Crew.refresh();
    EXPECT_EQ(dm.Crew.text("Crew5Name"), "Fünfter");
    EXPECT_EQ(dm.Crew.text("Crew4Name"), "Vierter");

    // A second 100 in the same nationality and class is refused. Focus returns to SNr and the
    // record stays in Insert until navCancel drops it.
    typeEntry("100");
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral(
                              "Diese Segel-Nummer ist unter diesem Nationalitäts-Kennzeichen\rin dieser Klasse bereits vorhanden! "
                              "\rGleiche Segel-Nummern sind nur mit unterschiedlichen\rNationalitäts-Kennzeichen oder in unterschiedlichen "
                              "Klassen erlaubt.")});
    EXPECT_EQ(entries.focus(), "SNr");
    EXPECT_EQ(dm.Segler.state(), ViewState::Insert);
    entries.navCancel();
}

TEST_F(EntriesPageTest, FieldRulesCheckWhatIsTyped)
{
    // The option enables the per-entry yardstick correction checked below.
    setOption("IndYstK", true);
    selectClass("A");
    typeEntry("5");
    struct Case {
        const char *field;
        const char *typed;
        const char *stored;
        QString message;
    };
    const QString correction = QStringLiteral("Als Yardstick-Korrektur bitte Werte zwischen  +1 bis +9  oder  -1 bis -9  eingeben!");
    const QString team = QStringLiteral("Zur Kennzeichnung der Teams geben Sie bitte die Ziffern 1 bis 9 ein!");
    const QString invalidClass = QStringLiteral("Eine ungültige Klassen-Nr wurde eingegeben! \rGültige Klassennummern sind 1 bis 15.\rEine "
                                                "Leereingabe wird auch akzeptiert und bedeutet,\rdass keine Zuordnung des Seglers zu einer "
                                                "Klasse besteht.");
    // Correction must be 1 to 9 with a sign; "7" is stored as "+7" and " - 3" as "-3". Team
    // accepts 1 to 9. PKl must be an existing primary class and SK1 a secondary one. StGeld takes
    // a decimal comma and stores "12.5".
    const Case cases[] = {
        {"YstckK", "7", "+7", {}},
        {"YstckK", " - 3", "-3", {}},
        {"YstckK", "+0", "", correction},
        {"YstckK", "10", "", correction},
        {"YstckK", "-", "", correction},
        {"Team", "3", "3", {}},
        {"Team", "0", "", team},
        {"PKl", "2", "2", {}},
        {"PKl", "9", "", QStringLiteral("Die Klassen-Nr  9  kennzeichnet eine sekundäre Wertungsklasse! \rBitte geben Sie hier die Klassen-Nr einer primären Wertungsklasse ein.")},
        {"PKl", "x", "", invalidClass},
        {"PKl", "4", "", QStringLiteral("Klassen-Nr 4 existiert nicht!\r\rWenn diese Klasse benötigt wird, muss sie mit\rder Funktion \"Klassen\" vorher definiert werden.")},
        {"SK1", "9", "9", {}},
        {"SK1", "1", "", QStringLiteral("Die Klassen-Nr  1  kennzeichnet eine primäre Wertungsklasse! \rBitte geben Sie hier die Klassen-Nr einer sekundären Wertungsklasse ein.")},
        {"StGeld", "12,5", "12.5", {}},
    };
    for (const Case &c : cases) {
        ui.messages.clear();
        entries.setText(c.field, c.typed);
        entries.exitControl(c.field);
        EXPECT_EQ(dm.Segler.text(c.field), c.stored) << c.field << " " << c.typed;
        EXPECT_EQ(ui.texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << c.field << " " << c.typed;
        // A refused value is cleared from the control, and focus stays on it for a new try.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(entries.control(c.field).text, "");
            EXPECT_EQ(entries.focus(), c.field);
        }
    }
    ui.messages.clear();
    // The short year is checked as typed, with no exitControl. The long date fills the two-digit
    // year from its last two digits, "85", while "12/05/8 " leaves it empty.
    entries.setText("StmJG", "8a");
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Bitte die letzten beiden Stellen des Geburtsjahrganges als Ziffern eingeben!")});
    EXPECT_EQ(entries.control("StmJG").text, "");
    entries.setText("StmJGL", "12/05/85");
    entries.exitControl("StmJGL");
    EXPECT_EQ(dm.Segler.text("StmJG"), "85");
    entries.setText("StmJGL", "12/05/8 ");
    entries.exitControl("StmJGL");
    EXPECT_EQ(dm.Segler.text("StmJG"), "");
    EXPECT_TRUE(entries.navPost());
}

/// A boat-type database that knows every boat with yardstick 111 and counts the questions.
struct CountingLookups : NullEntryLookups {
    int boatLookups = 0;
    bool lookupBoat(QString &, QString &yardstick) override
    {
        ++boatLookups;
        yardstick = QStringLiteral("111");
        return true;
    }
};

// Class 2's scoring and result boxes are set before each entry. A yardstick is looked up for the
// yardstick scorings, the kangaroo start and class scoring on stopped time. Otherwise the 99 set
// beforehand is emptied. The boat type is stored in every case.
TEST_F(EntriesPageTest, TheBoatTypeGivesAYardstickOnlyWhereTheClassScoresByYardstick)
{
    CountingLookups lookups;
    entries.setLookups(&lookups);
    struct Case {
        const char *name;
        int scoringIndex; // of the class page's scoring box
        int resultIndex;  // of its result box: 0 place, 1 stopped time
        bool lookedUp;
        const char *yardstick;
    } cases[] = {
        {"yardstick, stopped time", 1, 1, true, "111"},
        {"yardstick with current", 2, 1, true, "111"},
        {"kangaroo start, places", 3, 0, true, "111"},
        {"ORC time on time", 4, 1, false, ""},
        {"ORC time on distance", 5, 1, false, ""},
        {"class scoring, stopped time", 0, 1, true, "111"},
        {"class scoring, places", 0, 0, false, ""},
    };
    int sail = 100;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(dm.Klassen.findKey({2}));
        classes.selectRow(classes.grid().rowOfKey("2"));
        classes.setIndex("Combo_WArt", c.scoringIndex);
        classes.setIndex("Combo_EArt", c.resultIndex);
        ASSERT_TRUE(classes.navPost());
        ASSERT_TRUE(classes.leave());
        selectClass("2");
        // A fresh sail number per case avoids the duplicate-number refusal.
        typeEntry(QString::number(++sail));
        ASSERT_TRUE(dm.Segler.edit());
        dm.Segler.setText("Ystck", "99");
        lookups.boatLookups = 0;
        entries.setText("Boot", "Folkeboot");
        entries.exitControl("Boot");
        EXPECT_EQ(lookups.boatLookups, c.lookedUp ? 1 : 0);
        EXPECT_EQ(dm.Segler.text("Ystck"), c.yardstick);
        EXPECT_EQ(dm.Segler.text("Boot"), "Folkeboot");
        ASSERT_TRUE(entries.navPost());
    }
    // Detaches the local lookups before they go out of scope.
    entries.setLookups(nullptr);
}

TEST_F(EntriesPageTest, PendingChecksRunBeforeThePost)
{
    selectClass("A");
    entries.navInsert();
    entries.setText("SNr", "77");
    // The post runs the pending PKl check and refuses. The record stays in Insert with its sail
    // number. Once fixed, the key is built with class 2 although all classes are shown.
    entries.setText("PKl", "9"); // not left: the post runs its check
    EXPECT_FALSE(entries.navPost());
    EXPECT_EQ(ui.texts().size(), 1);
    EXPECT_EQ(dm.Segler.state(), ViewState::Insert);
    EXPECT_EQ(entries.control("SNr").text, "77");
    entries.setText("PKl", "2");
    EXPECT_TRUE(entries.navPost());
    EXPECT_EQ(dm.Segler.text("SSNr"), Keys::makeSSNr("77", "", 2, 0));
}

TEST_F(EntriesPageTest, LayoutFollowsTheOptionsAndTheClass)
{
    selectClass("2");
    for (const char *f : {"Nat", "YachtName", "Vsch2Name", "StmJG", "StmJGL", "QualRg", "Team", "SK1", "CheckIn", "StGeld2", "Boot", "Crew4Name"})
        EXPECT_FALSE(entries.control(f).visible) << f;
    for (const char *f : {"SNr", "StmName", "StmDSV", "VschName", "PKl", "StGeld"})
        EXPECT_TRUE(entries.control(f).visible) << f;
    EXPECT_EQ(entries.grid().columnOf("Nat"), -1);

    // KombiWert 2 shows SK1 and SK2 but not SK3. The DSV option hides StmDSV. JGLang shows the
    // long date in place of the two-digit year. BugNr_SNr makes the yacht field the bow number,
    // with its caption and grid column.
    setOption("Land", true);
    setOption("BugNr_SNr", true);
    setOption("DSV", true);
    setOption("JGLang", true);
    ASSERT_TRUE(dm.Regatta.edit());
    dm.Regatta.setInteger("KombiWert", 2);
    ASSERT_TRUE(dm.Regatta.post());
    ASSERT_TRUE(dm.Klassen.findKey({2}));
    classes.setChecked("CheckEditJahrg", true);
    ASSERT_TRUE(classes.leave());
    entries.applyLayout();
    for (const char *f : {"Nat", "YachtName", "StmJGL", "SK1", "SK2"})
        EXPECT_TRUE(entries.control(f).visible) << f;
    for (const char *f : {"StmDSV", "StmJG", "SK3"})
        EXPECT_FALSE(entries.control(f).visible) << f;
    EXPECT_EQ(entries.yachtField(), "BugNr");
    EXPECT_EQ(entries.control("YachtName").caption, "        Bug-Nr");
    EXPECT_NE(entries.grid().columnOf("BugNr"), -1);

    // Class 1 shows a second helmsman name and crew up to Crew5Name but not Crew6Name.
    selectClass("1");
    EXPECT_TRUE(entries.control("Vsch2Name").visible);
    EXPECT_TRUE(entries.control("Crew5Name").visible);
    EXPECT_FALSE(entries.control("Crew6Name").visible);

    // Entry form and sailing instructions belong to the check-in: without it none of the three shows.
    setOption("MeldeKarte", true);
    setOption("SegelAnw", true);
    entries.applyLayout();
    for (const char *f : {"CheckIn", "MeldeKarte", "SegelAnw"}) {
        EXPECT_FALSE(entries.control(f).visible) << f;
        EXPECT_EQ(entries.grid().columnOf(f), -1) << f;
    }
    setOption("CheckIn", true);
    entries.applyLayout();
    for (const char *f : {"CheckIn", "MeldeKarte", "SegelAnw"})
        EXPECT_TRUE(entries.control(f).visible) << f;
}

TEST_F(EntriesPageTest, CommandsFollowTheModeAndTheMarks)
{
    // On the empty class only single selection is allowed, and Multi falls back to Single.
    selectClass("2");
    for (const QString &name : EntriesPage::commandNames())
        EXPECT_EQ(entries.commandAllowed(name), name == QLatin1String("ActSegSingleSel")) << name.toStdString();
    entries.setMode(EntryGridMode::Multi);
    EXPECT_EQ(entries.mode(), EntryGridMode::Single);

    typeEntry("1");
    typeEntry("2");
    for (const QString &name : EntriesPage::commandNames())
        EXPECT_TRUE(entries.commandAllowed(name)) << name.toStdString();
    // Edit mode allows receipts but not multi delete. Multi mode without marks hides insert and
    // disables StGeld. A mark enables delete and StGeld only. PKl stays disabled because class 2,
    // not all classes, is selected.
    entries.setMode(EntryGridMode::Edit);
    EXPECT_FALSE(entries.commandAllowed("ActMultSegDelete"));
    EXPECT_TRUE(entries.commandAllowed("ActSegQuittung"));
    entries.setMode(EntryGridMode::Multi);
    EXPECT_FALSE(entries.commandAllowed("ActMultSegDelete"));
    EXPECT_FALSE(entries.navigatorShown("insert"));
    EXPECT_FALSE(entries.control("StGeld").enabled);
    entries.setMarkedRows({0});
    EXPECT_TRUE(entries.commandAllowed("ActMultSegDelete"));
    EXPECT_TRUE(entries.control("StGeld").enabled);
    EXPECT_FALSE(entries.control("StmName").enabled);
    EXPECT_FALSE(entries.control("PKl").enabled); // only with all classes
}

TEST_F(EntriesPageTest, MultiSelectionChangesEveryMarkedEntry)
{
    setOption("CheckIn", true);
    selectClass("A");
    for (const char *snr : {"1", "2", "3"})
        typeEntry(snr);
    entries.setMode(EntryGridMode::Multi);
    entries.setMarkedRows({0, 2});
    // The values go to marked rows 0 and 2 (sail numbers 1 and 3) on post, and sail number 2 stays
    // untouched. The post clears the marks. "25,00" is stored as "25".
    entries.setText("StGeld", "25,00");
    entries.setChecked("CheckIn", true);
    entries.setText("PKl", "2");
    entries.navPost();
    EXPECT_TRUE(entries.markedKeys().isEmpty());
    EXPECT_FALSE(entries.control("StGeld").enabled);
    QStringList seen;
    dm.Segler.refresh();
    for (dm.Segler.first(); !dm.Segler.eof(); dm.Segler.next())
        seen << QStringLiteral("%1:%2:%3:%4").arg(dm.Segler.text("SNr"), dm.Segler.text("PKl"), dm.Segler.text("StGeld"),
                                                  dm.Segler.logical("CheckIn") ? "x" : "-");
    seen.sort();
    EXPECT_EQ(seen, (QStringList{"1:2:25:x", "2:::-", "3:2:25:x"}));
}

TEST_F(EntriesPageTest, DeletingAsksAndTakesResultsAlong)
{
    selectClass("1");
    for (const char *snr : {"1", "2", "3", "4"})
        typeEntry(snr);
    // A result for entry 2 checks that deleting an entry removes its results too.
    const QString key2 = Keys::makeSSNr("2", "", 1, 0);
    ASSERT_TRUE(dm.Ergeb.insert());
    dm.Ergeb.setText("SSNr", key2);
    dm.Ergeb.setInteger("Wf", 1);
    dm.Ergeb.setInteger("Wfx", 1);
    ASSERT_TRUE(dm.Ergeb.post());

    const QString marked = QStringLiteral("Möchten Sie die markierten Datensätze löschen ?");
    // Selecting a row without multi mode makes it the one deleted. No keeps all four; Yes removes
    // entry 2 and its result, and running numbers close the gap.
    entries.selectRow(entries.grid().rowOfKey(key2));
    ui.answerNext(Answer::No);
    entries.deleteMarked();
    EXPECT_EQ(shownSailNumbers().size(), 4);
    ui.answerNext(Answer::Yes);
    entries.deleteMarked();
    EXPECT_EQ(ui.texts(), (QStringList{marked, marked}));
    EXPECT_EQ(shownSailNumbers(), (QStringList{"1", "3", "4"}));
    EXPECT_TRUE(dm.Ergeb.isEmpty());
    EXPECT_EQ(entries.grid().index(2, entries.grid().columnOf("LNr")).data().toString(), "3");

    entries.setMode(EntryGridMode::Multi);
    entries.setMarkedRows({0, 2});
    ui.answerNext(Answer::Yes);
    entries.deleteMarked();
    EXPECT_EQ(shownSailNumbers(), (QStringList{"3"}));
    EXPECT_EQ(entries.grid().index(0, entries.grid().columnOf("LNr")).data().toString(), "1");

    ui.messages.clear();
    // Deleting all asks with a warning, empties the class and its crew records, and returns to
    // Single mode.
    ui.answerNext(Answer::Yes);
    entries.deleteAll();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Wollen Sie wirklich alle Segler der ausgewählten Klasse(n) löschen ? ")});
    EXPECT_EQ(ui.messages[0].kind, MsgKind::Warning);
    EXPECT_TRUE(shownSailNumbers().isEmpty());
    EXPECT_EQ(entries.mode(), EntryGridMode::Single);
    EXPECT_EQ(dm.Crew.recordCount(), 0);
}

TEST_F(EntriesPageTest, AddressDialogPostsOrCancelsTheEntry)
{
    selectClass("2");
    typeEntry("1", "Meier");
    // A double click on the name opens the address dialog. OK posts the entry. A double click on
    // StmVName opens the same dialog, and cancel discards the phone number.
    entries.doubleClick("StmName");
    DialogStmAdrModel &dialog = entries.addressDialog();
    ASSERT_TRUE(dialog.visible());
    EXPECT_EQ(dialog.control("StmName").text, "Meier");
    dialog.setText("StmStrasse", "Hafenstraße 1");
    EXPECT_TRUE(dialog.ok());
    EXPECT_EQ(dm.Segler.state(), ViewState::Browse);
    EXPECT_EQ(dm.Segler.text("StmStrasse"), "Hafenstraße 1");

    entries.doubleClick("StmVName");
    dialog.setText("StmTel", "0431");
    dialog.cancel();
    EXPECT_EQ(dm.Segler.text("StmTel"), "");
}

TEST_F(EntriesPageTest, SortingBySailNumberAndByBirthYear)
{
    // Two-digit year editing is switched on for class 2 so StmJG is shown and sortable. Each
    // header click reverses the previous order.
    selectClass("2");
    const std::pair<const char *, const char *> boats[] = {{"30", "99"}, {"10", "05"}, {"20", "31"}};
    ASSERT_TRUE(dm.Klassen.findKey({2}));
    classes.setChecked("CheckEditJahrg", true);
    ASSERT_TRUE(classes.leave());
    entries.applyLayout();
    for (const auto &[snr, year] : boats) {
        entries.navInsert();
        entries.setText("StmJG", year);
        entries.setText("SNr", snr);
        entries.exitControl("SNr");
    }
    entries.headerClicked("SNr");
    EXPECT_EQ(shownSailNumbers(), (QStringList{"10", "20", "30"}));
    entries.headerClicked("SNr");
    EXPECT_EQ(shownSailNumbers(), (QStringList{"30", "20", "10"}));
    // Two-digit years up to 30 are of this century: 05 is the youngest, 31 the oldest.
    entries.headerClicked("StmJG");
    EXPECT_EQ(shownSailNumbers(), (QStringList{"10", "30", "20"}));
    entries.headerClicked("StmJG");
    EXPECT_EQ(shownSailNumbers(), (QStringList{"20", "30", "10"}));
    EXPECT_TRUE(ui.texts().isEmpty());
}

TEST_F(EntriesPageTest, LeavingTheTabWithARefusedEntryStays)
{
    selectClass("2");
    entries.navInsert();
    entries.setText("StmName", "Ohne Segelnummer");
    // Leaving with an entry that lacks a sail number is refused with one message and focus on SNr.
    // Once the number is filled in, leaving succeeds and class 2's cached entry count is 1.
    EXPECT_FALSE(entries.leave());
    EXPECT_EQ(entries.focus(), "SNr");
    EXPECT_EQ(ui.texts().size(), 1);
    entries.setText("SNr", "8");
    EXPECT_TRUE(entries.leave());
    EXPECT_EQ(dm.classCache[2].entryCount, 1);
}

} // namespace
} // namespace kelvane

namespace kelvane {
namespace {

TEST_F(EntriesPageTest, MovingTheCurrentRowReadsNothingAndAClassIsReadOnce)
{
    selectClass("1");
    for (const char *snr : {"300", "100", "200"})
        typeEntry(snr);
    selectClass("2");
    typeEntry("400");

    QObject listener; // the connections end with the test body
    int resets = 0;
    QObject::connect(&entries.grid(), &QAbstractItemModel::modelReset, &listener, [&] { ++resets; });
    const int reads = entries.grid().reloadCount();
    // Switching to all classes reads once and shows entries of both classes in sail-number order.
    selectClass("A");
    EXPECT_EQ(entries.grid().reloadCount() - reads, 1);
    EXPECT_EQ(shownSailNumbers(), (QStringList{"100", "200", "300", "400"}));
    // The running numbers follow the order shown, written for every entry at once.
    const int lnr = entries.grid().columnOf("LNr");
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(entries.grid().index(row, lnr).data().toString(), QString::number(row + 1));

    // Moving the current row causes no reload and no reset. Each move emits currentRowChanged, and
    // the form shows the current entry, here row 0 with sail number 100.
    resets = 0;
    const int before = entries.grid().reloadCount();
    std::vector<int> followed;
    QObject::connect(&entries.grid(), &TableGridModel::currentRowChanged, &listener, [&](int row) { followed.push_back(row); });
    for (int row : {3, 1, 2, 0})
        entries.selectRow(row);
    EXPECT_EQ(entries.grid().reloadCount(), before);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(followed, (std::vector<int>{3, 1, 2, 0}));
    EXPECT_EQ(entries.control("SNr").text, "100");
}

} // namespace
} // namespace kelvane
