/*
 * Tests the record rules on the clubs and boat-type views, using the fixture's databases in a
 * temporary folder. Each test types records through the fixture helpers or the view itself, posts
 * them, and checks the stored keys and the messages the scripted interface collected. A refused
 * post leaves exactly one message. The helpers cancel a refused insert, so the next record starts
 * from a fresh insert.
 */
#include "data/DatabaseFixture.h"

namespace kelvane {
namespace {

using ClubBoatRulesTest = DatabaseFixture;

// A club key is the abbreviation padded to eight characters plus a two-digit running number per
// abbreviation. The first "SCA" gets "SCA     01", the second gets "SCA     02", and "YCN" starts
// again at 01.
TEST_F(ClubBoatRulesTest, ClubsOfOneAbbreviationAreNumberedAndAGapIsFilledAgain)
{
    ASSERT_TRUE(addClub("SCA", "12001"));
    ASSERT_TRUE(addClub("SCA", "12077"));
    ASSERT_TRUE(addClub("YCN", "12040"));
    EXPECT_EQ(keys(dm.Clubs, "ClubIndex"), (QStringList{"SCA     01", "SCA     02", "YCN     01"}));

    ASSERT_TRUE(dm.Clubs.findKey({"SCA     01"}));
    // Removing "SCA     01" leaves number 01 free for the next club of that abbreviation.
    ASSERT_TRUE(dm.Clubs.remove());
    // Another case of the same abbreviation shares its numbers.
    ASSERT_TRUE(addClub("sca", "13105"));
    // "sca" takes the free 01, and the expected list puts it last, after "YCN     01".
    EXPECT_EQ(keys(dm.Clubs, "ClubIndex"), (QStringList{"SCA     02", "YCN     01", "sca     01"}));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ClubBoatRulesTest, AClubIsRefusedWhenItsAbbreviationAndNumberExist)
{
    ASSERT_TRUE(addClub("SCA", "12001"));
    TableView &c = dm.Clubs;
    c.insert();
    c.setText("Club", "SCA");
    c.setText("DSVNr", "12001");
    // The refused post leaves the view in Insert rather than cancelling, so the typed fields can
    // be corrected and posted again.
    EXPECT_FALSE(c.post());
    EXPECT_EQ(c.state(), ViewState::Insert);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, MsgKind::Warning);
    EXPECT_EQ(ui.messages[0].text, "Die Clubabkürzung \"SCA\" mit der DSV-Nr \"12001\"\rexistiert bereits!\rEine doppelte "
                                   "Speicherung ist  n i c h t  möglich.");
    // Another number under the same abbreviation is a club of its own.
    c.setText("DSVNr", "12002");
    // Abbreviation and number together must be new: 12002 is accepted and gets the next running
    // number, 02.
    EXPECT_TRUE(c.post());
    EXPECT_EQ(c.text("ClubIndex"), "SCA     02");
}

TEST_F(ClubBoatRulesTest, EditingAClubKeepsItsKeyAndIsNoDuplicateOfItself)
{
    ASSERT_TRUE(addClub("SCA", "12001"));
    ASSERT_TRUE(addClub("SCA", "12077"));
    TableView &c = dm.Clubs;
    ASSERT_TRUE(c.findKey({"SCA     01"}));
    ASSERT_TRUE(c.edit());
    // The lowercase number comes back as "H 100", and the key stays 01 even though a second "SCA"
    // exists.
    c.setText("DSVNr", "h 100");
    ASSERT_TRUE(c.post());
    EXPECT_EQ(c.text("ClubIndex"), "SCA     01");
    EXPECT_EQ(c.text("DSVNr"), "H 100");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ClubBoatRulesTest, AClubNeedsAnAbbreviation)
{
    EXPECT_FALSE(addClub("", "12001"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Bitte eine Club-Abkürzung eingeben!\rDies Feld darf nicht leer bleiben!");
}

// Yardsticks from 10 to 999 are stored; 9 and 1000 get the range error, and 0 gets a warning of
// its own. An empty type is refused. "Aktiv" accepts "x" or "X" but not "j". For stored cases the
// message kind is not checked.
TEST_F(ClubBoatRulesTest, BoatTypeValuesAreCheckedBeforeTheyAreStored)
{
    const QString range = "Bitte die Yardstickzahl als zwei- oder dreistelligen Wert eingeben!";
    struct Case {
        const char *type;
        int yst;
        const char *active;
        MsgKind kind;
        QString message; // empty: stored
    } cases[] = {
        {"Pirat", 9, "x", MsgKind::Error, range},
        {"Pirat", 1000, "x", MsgKind::Error, range},
        {"Pirat", 10, "x", MsgKind::Error, {}},
        {"Pirat", 999, "X", MsgKind::Error, {}},
        {"Pirat", 0, "x", MsgKind::Warning, "Bitte eine Yardstickzahl eingeben.\rOhne diese Angabe macht das Speichern keinen Sinn!"},
        {"", 100, "x", MsgKind::Warning, "Bitte einen Bootstyp eingeben!\rDies Feld darf nicht leer bleiben!"},
        {"Pirat", 100, "j", MsgKind::Error,
         "Bitte ein \"x\" eingeben, um diesen Bootstyp zu aktivieren\roder Leereingabe, um diesen Bootstyp zu deaktivieren!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.yst << " " << c.active);
        // Cleared for each case, so the count of one is that case's own message.
        ui.messages.clear();
        const bool stored = addBoat(c.type, c.yst, c.active);
        EXPECT_EQ(stored, c.message.isEmpty());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(ui.messages.empty());
        } else {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].kind, c.kind);
            EXPECT_EQ(ui.messages[0].text, c.message);
        }
    }
    // Only the 10 and 999 cases survive. The boat key is the type left-justified to thirty
    // characters plus a running number, so they get 01 and 02.
    EXPECT_EQ(keys(dm.Boote, "BootIndex"), (QStringList{QString("Pirat").leftJustified(30) + "01", QString("Pirat").leftJustified(30) + "02"}));
    EXPECT_EQ(keys(dm.Boote, "Ystick"), (QStringList{"10", "999"}));
}

TEST_F(ClubBoatRulesTest, AMasterRecordFollowsAChangedSailNumberWithItsKey)
{
    dbs.setIniFolder(tmp.path());
    // Queued as the answer to the file dialog that NewMaster opens.
    ui.fileNext(path("Stamm.db"));
    dbs.NewMaster();
    TableView &s = dm.Stamm;
    ASSERT_TRUE(s.isOpen());
    s.insert();
    s.setText("IndName", "MeierAnna");
    s.setText("SNr", "123");
    s.setText("SSNr", "       123");
    ASSERT_TRUE(s.post());
    ASSERT_TRUE(s.edit());
    s.setText("SNr", "4711");
    ASSERT_TRUE(s.post());
    // "SSNr" follows "SNr" right-justified to ten characters: "4711" becomes six spaces plus the
    // four digits.
    EXPECT_EQ(s.text("SSNr"), "      4711");
}

} // namespace
} // namespace kelvane
