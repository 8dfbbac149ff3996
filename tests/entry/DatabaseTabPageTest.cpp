/*
 * Tests DatabaseTabPage, the grid page that edits the club or boat database, which is chosen by
 * its first constructor argument. The tests cover which navigator buttons and commands are enabled
 * for the grid mode, the record count and the marks, how typed rows are checked and posted,
 * deletion of marked rows after a question, and how entering the page opens its database. Both
 * pages share the fixture's dm, dbs, rules and ui, so a record the fixture adds changes the page's
 * command state with no further call.
 */
#include "data/DatabaseFixture.h"
#include "entry/DatabaseTabPage.h"

namespace kelvane {
namespace {

class DatabaseTabPageTest : public DatabaseFixture {
protected:
    // Asks the club page only; command names are the page's action names.
    bool allowed(const char *name) { return clubs.commandAllowed(QLatin1String(name)); }

    DatabaseTabPage clubs{LongLivedDb::Clubs, dm, dbs, rules, ui};
    DatabaseTabPage boats{LongLivedDb::Boats, dm, dbs, rules, ui};
};

// Multi mode chosen on an empty database becomes Edit on entering. Only inserting is offered until
// a record exists. Multi delete then stays off because nothing is marked.
TEST_F(DatabaseTabPageTest, AnEmptyDatabaseCanOnlyBeFilled)
{
    clubs.setMode(DatabaseGridMode::Multi);
    clubs.enter();
    EXPECT_EQ(clubs.mode(), DatabaseGridMode::Edit);
    EXPECT_TRUE(clubs.navigatorEnabled("insert"));
    EXPECT_FALSE(clubs.navigatorEnabled("delete"));
    EXPECT_FALSE(allowed("ActClEdit"));
    EXPECT_FALSE(allowed("ActClMultiSelect"));
    EXPECT_TRUE(allowed("ActClNew"));

    ASSERT_TRUE(addClub("SCA", "12001"));
    EXPECT_TRUE(allowed("ActClEdit"));
    EXPECT_TRUE(allowed("ActClMultiSelect"));
    EXPECT_FALSE(allowed("ActClMultDelete"));
}

// navInsert focuses the Club cell of the new last row. Repeating SCA 12001 is refused when the row
// is left: selectRow returns false, the record stays in Insert with one message, and the person
// stays on it. After the number is changed, leaving posts the record as SCA's second running
// number.
TEST_F(DatabaseTabPageTest, ClubsTypedIntoTheGridArePostedWhenTheRowIsLeft)
{
    clubs.enter();
    clubs.navInsert();
    EXPECT_EQ(clubs.focus(), "grid:Club");
    const int row = clubs.grid().rowCount() - 1;
    EXPECT_TRUE(clubs.editCell(row, "Club", "SCA"));
    EXPECT_TRUE(clubs.editCell(row, "DSVNr", "12001"));
    EXPECT_TRUE(clubs.navPost());
    clubs.navInsert();
    EXPECT_TRUE(clubs.editCell(clubs.grid().rowCount() - 1, "Club", "SCA"));
    EXPECT_TRUE(clubs.editCell(clubs.grid().rowCount() - 1, "DSVNr", "12001"));
    // Leaving the row posts it, and the duplicate keeps the person on it.
    EXPECT_FALSE(clubs.selectRow(0));
    EXPECT_EQ(dm.Clubs.state(), ViewState::Insert);
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(clubs.editCell(clubs.grid().rowCount() - 1, "DSVNr", "12002"));
    EXPECT_TRUE(clubs.selectRow(0));
    EXPECT_EQ(keys(dm.Clubs, "ClubIndex"), (QStringList{"SCA     01", "SCA     02"}));
    EXPECT_EQ(clubs.grid().rowCount(), 2);
}

// A refused cell edit returns false with a message. The valid 116 is then accepted and posted.
TEST_F(DatabaseTabPageTest, AYardstickCellTakesDigitsOnly)
{
    boats.enter();
    boats.navInsert();
    const int row = boats.grid().rowCount() - 1;
    EXPECT_TRUE(boats.editCell(row, "Boot", "Pirat"));
    EXPECT_FALSE(boats.editCell(row, "Yst", "1a6"));
    EXPECT_EQ(ui.texts(), QStringList{"Der eingegebene Wert  \"1a6\"  ist ungültig! \rBitte nur numerische Werte eingeben!"});
    EXPECT_TRUE(boats.editCell(row, "Yst", "116"));
    EXPECT_TRUE(boats.navPost());
    EXPECT_EQ(keys(dm.Boote, "Ystick"), QStringList{"116"});
}

// Marks set outside multi-selection mode are ignored, and multi mode hides insert. No keeps all
// clubs, and Yes deletes rows 0 and 2. The marks are then gone, so multi delete is off again. The
// boat page asks its own question.
TEST_F(DatabaseTabPageTest, MarkedClubsAreDeletedAfterTheQuestion)
{
    for (const char *club : {"AAA", "BBB", "CCC"})
        ASSERT_TRUE(addClub(club, "1"));
    clubs.enter();
    clubs.setMarkedRows({0, 2});
    EXPECT_FALSE(allowed("ActClMultDelete")); // marks count in multi-selection mode only
    clubs.setMode(DatabaseGridMode::Multi);
    EXPECT_FALSE(clubs.navigatorEnabled("insert"));
    clubs.setMarkedRows({0, 2});
    EXPECT_TRUE(allowed("ActClMultDelete"));

    ui.answerNext(Answer::No);
    clubs.deleteMarked();
    EXPECT_EQ(keys(dm.Clubs, "Club"), (QStringList{"AAA", "BBB", "CCC"}));
    clubs.setMarkedRows({0, 2});
    ui.answerNext(Answer::Yes);
    clubs.deleteMarked();
    EXPECT_EQ(keys(dm.Clubs, "Club"), QStringList{"BBB"});
    EXPECT_EQ(ui.texts(), (QStringList{"Möchten Sie die markierten Clubs löschen ?", "Möchten Sie die markierten Clubs löschen ?"}));
    EXPECT_EQ(ui.messages[0].buttons, Buttons::YesNo);
    EXPECT_FALSE(allowed("ActClMultDelete"));

    boats.enter();
    ASSERT_TRUE(addBoat("Pirat", 116));
    boats.setMode(DatabaseGridMode::Multi);
    boats.setMarkedRows({0});
    ui.answerNext(Answer::Yes);
    boats.deleteMarked();
    EXPECT_EQ(ui.texts().last(), "Möchten Sie die markierten Boote löschen ?");
    // The empty database sends the grid back to edit mode.
    EXPECT_EQ(boats.mode(), DatabaseGridMode::Edit);
}

// The refused duplicate is added behind the page's back, yet the page still leaves Multi for Edit.
TEST_F(DatabaseTabPageTest, ARefusedDuplicateSendsTheGridToEditMode)
{
    ASSERT_TRUE(addClub("SCA", "12001"));
    clubs.enter();
    clubs.setMode(DatabaseGridMode::Multi);
    EXPECT_FALSE(addClub("SCA", "12001"));
    EXPECT_EQ(clubs.mode(), DatabaseGridMode::Edit);
}

// Before entering, the caption has no path. Entering opens the closed database without a message
// and appends its file path.
TEST_F(DatabaseTabPageTest, EnteringTheTabOpensItsDatabase)
{
    dbs.CloseClubs();
    EXPECT_EQ(clubs.caption(), "   Club-Datenbank");
    clubs.enter();
    EXPECT_TRUE(dm.Clubs.isOpen());
    EXPECT_EQ(clubs.caption(), "   Club-Datenbank  -  [" + clubsPath + "]");
    EXPECT_EQ(clubs.modeCaption(DatabaseGridMode::Edit), "Editieren und Einzei-Auswahl");
    EXPECT_EQ(boats.modeCaption(DatabaseGridMode::Edit), "Editieren und Einzel-Auswahl");
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
} // namespace kelvane
