/*
 * Drives the classes page through its fixture as a user would: typing into named controls, leaving
 * them, posting, deleting and leaving the page. Each test then checks the Klassen view, the class
 * cache in dm, the message texts recorded by ui and the group's saved flag. Posted records reach
 * dm.classCache, and validation messages appear in ui.texts(), where some of them also block
 * posting or leaving. Header and remark edits clear the group's saved flag only once they are
 * committed.
 */
#include "PageFixture.h"

namespace kelvane {
namespace {

// All state lives in PageFixture, and gtest builds a new fixture object for each TEST_F, so no
// test sees another's classes or messages.
class ClassesPageTest : public PageFixture {};

TEST_F(ClassesPageTest, NewClassTypedIntoThePanelShowsItsDefaultsAndReachesTheCache)
{
    classes.navInsert();
    EXPECT_EQ(classes.focus(), "EdKlNr");
    classes.setText("EdKlNr", "12");
    classes.exitControl("EdKlNr");
    // Leaving the number control of a new record fills the defaults: crew size "2" and the first
    // entry of each combo.
    EXPECT_EQ(classes.control("ComboMsch").text, "2");
    EXPECT_EQ(classes.control("ComboPSyst").index, 0);
    EXPECT_EQ(classes.control("Combo_WArt").index, 0);
    EXPECT_EQ(classes.control("Combo_EArt").index, 0);
    classes.setText("EdKlName", "Opti ");
    EXPECT_EQ(dm.Klassen.text("KlName"), ""); // a trailing blank waits for the next letter
    classes.setText("EdKlName", "Opti A");
    classes.setText("EdQFakt", "1,2");
    classes.exitControl("EdQFakt");
    // The factor is shown with two decimals and a comma separator, while the cache holds it as the
    // float 1.2.
    EXPECT_EQ(classes.control("EdQFakt").text, "1,20");
    ASSERT_TRUE(classes.navPost());
    EXPECT_TRUE(ui.texts().isEmpty());
    EXPECT_TRUE(dm.classCache[12].exists);
    EXPECT_EQ(dm.classCache[12].name, "Opti A");
    EXPECT_FLOAT_EQ(dm.classCache[12].rankingFactor, 1.2f);
    EXPECT_EQ(classes.grid().rowCount(), 1);
    // Posting a class clears the group's saved flag.
    EXPECT_FALSE(group.IsSaved());
}

TEST_F(ClassesPageTest, HandicapScoringSwitchesAPlaceResultToStoppedTime)
{
    typeClass(1, "Yardstick");
    typeClass(2, "Känguruh");
    // Each pair is a scoring index and the result index expected after the result was first reset
    // to 0. Every scoring here except 3 forces result 1 ("Z"), while 3 leaves 0 ("R").
    const std::pair<int, int> cases[] = {{1, 1}, {3, 0}, {4, 1}, {5, 1}, {2, 1}};
    for (const auto &[scoring, result] : cases) {
        ASSERT_TRUE(dm.Klassen.findKey({2}));
        classes.selectRow(classes.grid().rowOfKey("2"));
        classes.setIndex("Combo_EArt", 0);
        classes.setIndex("Combo_WArt", scoring);
        EXPECT_EQ(classes.control("Combo_EArt").index, result) << scoring;
        EXPECT_EQ(dm.Klassen.text("Wert_Art"), ClassesPage::scoringCodes().at(scoring));
        EXPECT_EQ(dm.Klassen.text("Erg_Art"), result == 0 ? "R" : "Z");
        ASSERT_TRUE(classes.navPost());
    }
    // The last loop pass posted scoring 2, so the kangaroo flag starts false, and posting scoring
    // 3 sets it.
    ASSERT_TRUE(dm.Klassen.findKey({2}));
    EXPECT_FALSE(dm.classCache[2].kangaroo);
    classes.setIndex("Combo_WArt", 3);
    ASSERT_TRUE(classes.navPost());
    EXPECT_TRUE(dm.classCache[2].kangaroo);
}

TEST_F(ClassesPageTest, TheCrewSizeIsOneDigitFromOneToSix)
{
    typeClass(1, "Pirat", "2");
    // Order matters: an empty or out-of-range entry keeps the last valid digit, so "0", "7", "12"
    // and "" stay at 6 and "-1" stays at the 5 taken from " 5 ", whose blanks are dropped.
    struct Case { const char *typed, *stored; } cases[] = {
        {"1", "1"}, {"6", "6"}, {"0", "6"}, {"7", "6"}, {"12", "6"}, {"", "6"}, {" 5 ", "5"}, {"-1", "5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.typed << '"');
        ASSERT_TRUE(dm.Klassen.findKey({1}));
        classes.selectRow(classes.grid().rowOfKey("1"));
        classes.setText("ComboMsch", c.typed);
        EXPECT_EQ(classes.control("ComboMsch").text, c.stored);
        ASSERT_TRUE(classes.navPost());
        EXPECT_EQ(dm.classCache[1].crewSize, QByteArray(c.stored).toInt());
    }
}

TEST_F(ClassesPageTest, RefusedNumberKeepsTheRecordForCorrection)
{
    typeClass(5, "Fünf");
    classes.navInsert();
    classes.setText("EdKlNr", "5");
    classes.exitControl("EdKlNr");
    // The duplicate is caught on exit from the control: the message is shown, focus returns to the
    // number and the record stays in insert state.
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Klassen-Nr 5 ist schon vorhanden!")});
    EXPECT_EQ(classes.focus(), "EdKlNr");
    EXPECT_EQ(dm.Klassen.state(), ViewState::Insert);
    classes.setText("EdKlName", "Sechs");
    EXPECT_FALSE(classes.navPost()); // still the taken number
    classes.setText("EdKlNr", "6");
    EXPECT_TRUE(classes.navPost());
    EXPECT_EQ(dm.classCache[6].name, "Sechs");
}

TEST_F(ClassesPageTest, AClassWithEntriesIsRefusedBeforeTheDeleteQuestion)
{
    typeClass(1, "Pirat");
    typeClass(2, "Folke");
    // The page is left first so its pending post completes before the entry for class 1 is typed.
    ASSERT_TRUE(classes.leave());
    selectClass("1");
    typeEntry("5");
    ASSERT_TRUE(entries.navPost());
    // Cleared so that only the delete step's messages are compared below.
    ui.messages.clear();

    classes.selectRow(classes.grid().rowOfKey("1"));
    classes.navDelete(); // no question: the refusal comes first
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Der zu löschenden Klasse sind noch Segler zugeordnet!\rBitte ordnen Sie die "
                                                     "Segler anderen Klassen zu, oder löschen Sie die Segler!\rDanach können Sie "
                                                     "die leere Klasse löschen!")});
    EXPECT_TRUE(dm.classCache[1].exists);

    ui.messages.clear();
    classes.selectRow(classes.grid().rowOfKey("2"));
    // Queues the answer to the confirmation that class 2, which has no entries, does reach.
    ui.answerNext(Answer::Yes);
    classes.navDelete();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Datensatz löschen?")});
    EXPECT_FALSE(dm.classCache[2].exists);
}

TEST_F(ClassesPageTest, HeaderAndRemarkMarkTheGroupChanged)
{
    group.MarkSaved();
    classes.setText("EdRegName", "Kieler Woche");
    // Typing alone leaves the group saved, and only leaving the control commits the change.
    EXPECT_TRUE(group.IsSaved());
    classes.exitControl("EdRegName");
    EXPECT_FALSE(group.IsSaved());
    EXPECT_EQ(dm.Regatta.text("RegName"), "Kieler Woche");

    group.MarkSaved();
    classes.ActKlBemerk();
    EXPECT_TRUE(classes.remarkPanelVisible());
    // 249 characters pass silently, and each of 250 and 251 shows the limit message once, while
    // the stored remark is capped at 250 characters.
    classes.setText("MemoRgBemerk", QString(249, u'x'));
    EXPECT_TRUE(ui.texts().isEmpty());
    classes.setText("MemoRgBemerk", QString(250, u'x'));
    classes.setText("MemoRgBemerk", QString(251, u'x'));
    const QString full = QStringLiteral("Sie haben für diese Bemerkung 250 Zeichen eingegeben.\rDies ist leider die maximal mögliche Anzahl!");
    EXPECT_EQ(ui.texts(), (QStringList{full, full}));
    classes.BtnRemarkOkClick();
    EXPECT_FALSE(classes.remarkPanelVisible());
    EXPECT_EQ(dm.Regatta.text("RegBemerk"), QString(250, u'x'));
    EXPECT_FALSE(group.IsSaved());
}

TEST_F(ClassesPageTest, LeavingPostsAndReloadsTheCache)
{
    classes.navInsert();
    classes.setText("EdKlNr", "2");
    classes.setText("EdKlName", "Laser");
    // Leaving posts the pending insert, so the view is back in browse state and the cache is
    // reloaded.
    EXPECT_TRUE(classes.leave());
    EXPECT_EQ(dm.Klassen.state(), ViewState::Browse);
    EXPECT_EQ(dm.classCache[2].name, "Laser");

    classes.navInsert();
    classes.setText("EdKlNr", "16");
    // Number 16 is outside 1 to 15, so leaving is refused until the insert is cancelled.
    EXPECT_FALSE(classes.leave());
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Eine ungültige Klassen-Nr. wurde eingegeben! \rGültige Klassennummern sind 1 bis 15")});
    classes.navCancel();
    EXPECT_TRUE(classes.leave());
}

} // namespace
} // namespace kelvane
