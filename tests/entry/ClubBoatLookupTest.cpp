/*
 * Tests how ClubBoatLookup completes an entry's club, federation number, boat type and yardstick
 * from the club and boat databases. A lookup either fills the fields from a single match, opens a
 * search list when several or none match, or reaches a new-record dialog from that list. The list
 * and dialog objects show no window: each emits showRequested, and the fixture counts that and
 * runs the test's callback for it, so a test scripts the user's choice before it calls the lookup.
 * Messages and queued yes/no answers pass through the fixture's ui, whose texts the tests compare.
 */
#include "data/DatabaseFixture.h"
#include "data/TableDefs.h"
#include "entry/ClubBoatLookup.h"
#include "entry/TDialogBoot.h"
#include "entry/TDialogClub.h"
#include "entry/TDlgBoSuche.h"
#include "entry/TDlgClSuche.h"

#include <functional>

namespace kelvane {
namespace {

// Expected when the new-club dialog is cancelled; %1 takes the abbreviation the entry had typed,
// for example "NEU".
const QString ClubNotSaved = QStringLiteral("Der Club  \"%1\"  wurde  n i c h t  gespeichert!");

/// The clubs and boat types of a small federation, and the lookups an entry uses.
class ClubBoatLookupTest : public DatabaseFixture {
protected:
    // Clubs are chosen so an abbreviation matches one (YCN), several (SCA, ABC, DEF) or none. SCA
    // has one "#" remark among three, and DEF has two. Zugvogel and the 113 Folkeboot get an empty
    // last argument; the boat tests below treat both as inactive types.
    void SetUp() override
    {
        // The base set-up must run first, since the adds below write into the databases it
        // prepares.
        DatabaseFixture::SetUp();
        ASSERT_TRUE(addClub("SCA", "12001", "Segelclub Am Altsee", "# Hauptverein"));
        ASSERT_TRUE(addClub("SCA", "12077", "Segel-Club Aarwiesen"));
        ASSERT_TRUE(addClub("SCA", "13105", "Seglerclub Andersbucht"));
        ASSERT_TRUE(addClub("YCN", "12040", "Yacht-Club Nordhafen"));
        ASSERT_TRUE(addClub("ABC", "11001", "Erster ABC"));
        ASSERT_TRUE(addClub("ABC", "11002", "Zweiter ABC"));
        ASSERT_TRUE(addClub("DEF", "14001", "", "# eins"));
        ASSERT_TRUE(addClub("DEF", "14002", "", "# zwei"));
        ASSERT_TRUE(addBoat("Pirat", 116));
        ASSERT_TRUE(addBoat("Zugvogel", 124, ""));
        ASSERT_TRUE(addBoat("Folkeboot", 117));
        ASSERT_TRUE(addBoat("Folkeboot", 113, ""));
        // Each callback runs synchronously inside the lookup call, at the moment the window would
        // open. With no callback set, the window is left alone and the lookup goes on without a
        // choice, as the unknown-club test relies on.
        QObject::connect(&clubList, &TDlgClSuche::showRequested, [this] {
            ++clubListShown;
            if (onClubList)
                onClubList();
        });
        QObject::connect(&boatList, &TDlgBoSuche::showRequested, [this] {
            ++boatListShown;
            if (onBoatList)
                onBoatList();
        });
        // The dialogs are not counted; only their callbacks matter, and they are reached through
        // the lists' "new" buttons.
        QObject::connect(&newClub, &TDialogClub::showRequested, [this] {
            if (onNewClub)
                onNewClub();
        });
        QObject::connect(&newBoat, &TDialogBoot::showRequested, [this] {
            if (onNewBoat)
                onNewBoat();
        });
    }

    /// A regatta record whose option "DSV-Nummer unterdrücken ?" is set.
    void suppressNumbers()
    {
        // Builds a regatta table from the 'R' field definitions in the fixture's folder and posts
        // one record with the DSV flag set. The lookups read this flag, as the suppressed-numbers
        // test shows.
        const QString file = path("RegattaR.db");
        Engine::createTable(file, TableDefs::fields('R'));
        dm.Regatta.setFilePath(file);
        dm.Regatta.open();
        ASSERT_TRUE(dm.Regatta.insert());
        dm.Regatta.setLogical("DSV", true);
        ASSERT_TRUE(dm.Regatta.post());
    }

    // Gives an empty string for any index outside the list, so a current row of -1 compares as ""
    // instead of indexing out of range.
    QString row(const QStringList &rows, int i) { return i >= 0 && i < rows.size() ? rows[i] : QString(); }

    // Declaration order fixes construction order: each list takes its dialog and the lookup takes
    // both lists, so every referenced member is built first.
    TDialogClub newClub{dm, ui};
    TDialogBoot newBoat{dm, ui};
    TDlgClSuche clubList{dm, newClub};
    TDlgBoSuche boatList{dm, newBoat};
    ClubBoatLookup lookup{dm, ui, clubList, boatList};
    // Set per test and reassigned between phases of one test; each callback sees the list or
    // dialog in its opened state.
    std::function<void()> onClubList, onBoatList, onNewClub, onNewBoat;
    int clubListShown = 0, boatListShown = 0;
};

TEST_F(ClubBoatLookupTest, TheClubLookupFindsANumberSeveralOrNone)
{
    // clubResult gives the number for one match, "LBox" when the list is needed, and "Nil" for
    // none. The three SCA clubs still yield 12001, the one with the "#" remark. DEF, where both
    // remarks begin with "#", needs the list. "ycn" shows the match ignores case.
    const std::pair<const char *, const char *> cases[] = {
        {"SCA", "12001"}, // three clubs, one remark beginning with "#"
        {"ycn", "12040"}, {"YCN", "12040"}, {"ABC", "LBox"}, {"DEF", "LBox"}, {"XYZ", "Nil"},
    };
    for (const auto &[club, result] : cases)
        EXPECT_EQ(lookup.clubResult(club), result) << club;
    // The lookup must leave the club view unfiltered for later callers.
    EXPECT_FALSE(dm.Cl.filtered());
}

TEST_F(ClubBoatLookupTest, AClubFoundFillsTheNumberWithoutTheList)
{
    QString club = "SCA", dsv;
    EXPECT_TRUE(lookup.lookupClub(club, dsv));
    EXPECT_EQ(club, "SCA");
    EXPECT_EQ(dsv, "12001");
    EXPECT_EQ(clubListShown, 0);
}

// The list opens with the first ABC club current. Choosing the next row overwrites both the typed
// "abc" and the stale number 99.
TEST_F(ClubBoatLookupTest, SeveralClubsOpenTheListAtTheTypedTextAndAChoiceFillsBoth)
{
    onClubList = [this] {
        EXPECT_EQ(TDlgClSuche::title(), "Segelclub suchen ...");
        EXPECT_EQ(row(clubList.rows(), clubList.currentRow()), "ABC\t11001\tErster ABC\t");
        clubList.choose(clubList.currentRow() + 1);
    };
    QString club = "abc", dsv = "99";
    EXPECT_TRUE(lookup.lookupClub(club, dsv));
    EXPECT_EQ(clubListShown, 1);
    EXPECT_EQ(club, "ABC");
    EXPECT_EQ(dsv, "11002");
}

// An unknown club leaves no row current and scrolls to the top. Closing the list empties both
// fields.
TEST_F(ClubBoatLookupTest, AnUnknownClubEmptiesTheNumberAndClosingTheListEmptiesTheClub)
{
    onClubList = [this] {
        // The list opens at the top with nothing chosen: Enter takes no other club.
        EXPECT_EQ(clubList.currentRow(), -1);
        EXPECT_EQ(clubList.firstShownRow(), 0);
        clubList.SchliessenClick();
    };
    QString club = "XYZ", dsv = "12001";
    EXPECT_TRUE(lookup.lookupClub(club, dsv));
    EXPECT_EQ(clubListShown, 1);
    EXPECT_EQ(club, "");
    EXPECT_EQ(dsv, "");

    // Without a window to show the list the entry keeps what was typed, the number excepted.
    onClubList = nullptr;
    club = "XYZ";
    dsv = "12001";
    EXPECT_TRUE(lookup.lookupClub(club, dsv));
    EXPECT_EQ(club, "XYZ");
    EXPECT_EQ(dsv, "");
}

// pickClub opens the list even when nothing matches. The first shown row is the first DEF club
// because "ABD" sorts between ABC and DEF. choose(-1) is ignored and the list stays visible.
TEST_F(ClubBoatLookupTest, TheListOpenedOnATextNoClubBeginsWithChoosesNone)
{
    // "ABD" lies between the ABC and the DEF clubs: shown there, but not taken.
    onClubList = [this] {
        EXPECT_EQ(clubList.currentRow(), -1);
        EXPECT_EQ(row(clubList.rows(), clubList.firstShownRow()).section(u'\t', 0, 0), "DEF");
        clubList.choose(clubList.currentRow());
        EXPECT_TRUE(clubList.visible()); // nothing was chosen, the list stays
        clubList.SchliessenClick();
    };
    QString club = "ABD", dsv = "11001";
    EXPECT_TRUE(lookup.pickClub(club, dsv));
    EXPECT_EQ(club, "");
    EXPECT_EQ(dsv, "");
}

TEST_F(ClubBoatLookupTest, ANumberNoClubHasEmptiesClubAndNumber)
{
    // An unknown number gives a warning and empties both fields. A known number fills in its club,
    // here replacing the club emptied by the first call.
    QString dsv = "99999", club = "SCA";
    EXPECT_TRUE(lookup.lookupFederationNr(dsv, club));
    EXPECT_EQ(ui.texts(), QStringList{"Die DSV-Nr.  \"99999\"  wurde in der Clubs-Datei  n i c h t  gefunden!"});
    EXPECT_EQ(ui.messages[0].kind, MsgKind::Warning);
    EXPECT_EQ(club, "");
    EXPECT_EQ(dsv, "");

    dsv = "12040";
    EXPECT_TRUE(lookup.lookupFederationNr(dsv, club));
    EXPECT_EQ(club, "YCN");
    EXPECT_EQ(dsv, "12040");
}

// With the option set, taking the current ABC row fills the club but not the number. An unknown
// number raises no warning.
TEST_F(ClubBoatLookupTest, SuppressedNumbersAreNeitherLookedUpNorTakenFromTheList)
{
    suppressNumbers();
    onClubList = [this] { clubList.choose(clubList.currentRow()); };
    QString club = "ABC", dsv;
    EXPECT_TRUE(lookup.pickClub(club, dsv));
    EXPECT_EQ(club, "ABC");
    EXPECT_EQ(dsv, "");
    dsv = "99999";
    EXPECT_TRUE(lookup.lookupFederationNr(dsv, club));
    EXPECT_TRUE(ui.messages.empty());
}

// The dialog opens with the typed abbreviation. An empty abbreviation is refused. "sca" with 12077
// is refused as a duplicate of the existing SCA club, so the check ignores case, and the dialog
// stays open. The number is stored upper-cased as "H 200". The key pads the abbreviation to eight
// characters and appends 04, the fourth SCA-family club.
TEST_F(ClubBoatLookupTest, TheNewClubDialogRefusesWhatCannotBeStoredAndNumbersTheRest)
{
    onClubList = [this] { clubList.NeuerClubClick(); };
    onNewClub = [this] {
        EXPECT_EQ(newClub.control("Club").text, "SCA");
        newClub.setText("Club", "");
        EXPECT_FALSE(newClub.SpeichernClick());
        newClub.setText("Club", "sca");
        newClub.setText("DSVNr", "12077");
        EXPECT_FALSE(newClub.SpeichernClick());
        EXPECT_TRUE(newClub.visible());
        newClub.setText("DSVNr", "h 200");
        newClub.setText("ClubName", "Segelclub Am Hang");
        EXPECT_TRUE(newClub.SpeichernClick());
        EXPECT_FALSE(newClub.visible());
    };
    QString club = "SCA", dsv;
    EXPECT_TRUE(lookup.pickClub(club, dsv));
    EXPECT_EQ(ui.texts(), (QStringList{"Bitte eine Club-Abkürzung eingeben.\rOhne Angabe eines Clubs ist das Speichern nicht möglich!",
                                       "Die Clubabkürzung \"sca\" mit der DSV-Nr \"12077\" \rexistiert bereits!\rEine doppelte "
                                       "Speicherung ist  n i c h t  möglich."}));
    EXPECT_EQ(club, "sca");
    EXPECT_EQ(dsv, "H 200");
    EXPECT_TRUE(dm.Clubs.findKey({"sca     04"}));
    EXPECT_EQ(dm.Clubs.text("ClubName"), "Segelclub Am Hang");
    // The stored club is found again through the other spelling of both abbreviation and number.
    EXPECT_EQ(dbs.ClubNameOf("SCA", "h 200"), "Segelclub Am Hang");
}

// Cancelling the dialog reached from the list reports the club as not stored and empties both
// fields.
TEST_F(ClubBoatLookupTest, CancellingTheNewClubEmptiesTheEntrysClub)
{
    onClubList = [this] { clubList.NeuerClubClick(); };
    onNewClub = [this] { newClub.AbbrechenClick(); };
    QString club = "NEU", dsv = "1";
    EXPECT_TRUE(lookup.lookupClub(club, dsv));
    EXPECT_EQ(ui.texts(), QStringList{ClubNotSaved.arg("NEU")});
    EXPECT_EQ(club, "");
    EXPECT_EQ(dsv, "");
}

TEST_F(ClubBoatLookupTest, TheBoatLookupFillsTheYardstickAndAsksAboutAnInactiveType)
{
    const QString question = "Der Boots-Typ   \"zugvogel\"  wurde in der Boote-Datei\rals  i n a k t i v e r  Eintrag gefunden!\rSoll "
                             "dieser Bootstyp in den  a k t i v e n  Bestand übernommen werden ?";
    // Refreshes before locating, so the check sees the Aktiv flag as the lookup wrote it.
    auto zugvogelActive = [this] {
        dm.Boote.refresh();
        return dm.Boote.locate("Boot", "Zugvogel") && dm.Boote.text("Aktiv") == "x";
    };
    // A single active type matches "pirat" regardless of case and fills its yardstick without the
    // list.
    QString boat = "pirat", yst;
    EXPECT_TRUE(lookup.lookupBoat(boat, yst));
    EXPECT_EQ(yst, "116");

    // With auto-activation off, the inactive Zugvogel raises a yes/no question on each lookup. The
    // yardstick is filled either way, and only Yes makes the type active.
    boatList.setAutoActivate(false);
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        ui.answerNext(answer);
        boat = "zugvogel";
        yst.clear();
        EXPECT_TRUE(lookup.lookupBoat(boat, yst));
        EXPECT_EQ(yst, "124");
        EXPECT_EQ(zugvogelActive(), answer == Answer::Yes);
    }
    EXPECT_EQ(ui.texts(), (QStringList{question, question}));
    EXPECT_EQ(ui.messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(boatListShown, 0);
}

TEST_F(ClubBoatLookupTest, SeveralTypesShowEveryMatchAndTheActiveFilterAppliesOtherwise)
{
    // Two Folkeboot types open the list. It then shows all four types, inactive ones included,
    // with the first Folkeboot (117) current; the next row is the inactive 113.
    onBoatList = [this] {
        EXPECT_EQ(TDlgBoSuche::title(), "Bootstyp suchen ...");
        EXPECT_EQ(boatList.rows().size(), 4);
        EXPECT_EQ(row(boatList.rows(), boatList.currentRow()), "Folkeboot\t117\t\t\t\t");
        boatList.choose(boatList.currentRow() + 1);
    };
    QString boat = "Folkeboot", yst;
    EXPECT_TRUE(lookup.lookupBoat(boat, yst));
    EXPECT_EQ(boat, "Folkeboot");
    EXPECT_EQ(yst, "113");
    // The type chosen is made active along the way.
    EXPECT_TRUE(dm.Bo.findKey({QString("Folkeboot").leftJustified(30) + "02"}));
    EXPECT_EQ(dm.Bo.text("Aktiv"), "x");

    // A double click on the field lists only active types, Zugvogel not among them.
    onBoatList = [this] {
        EXPECT_EQ(boatList.rows().size(), 3);
        boatList.SchliessenClick();
    };
    boat = "Pirat";
    yst = "116";
    EXPECT_TRUE(lookup.pickBoat(boat, yst));
    EXPECT_EQ(boat, "");
    EXPECT_EQ(yst, "");
}

TEST_F(ClubBoatLookupTest, TheNewBoatTypeDialogChecksTheYardstickAsItIsLeft)
{
    const QString numeric = "Yardstick-Zahl nur als numerischen Wert eingeben!";
    const QString length = "Bitte die Yardstickzahl als zwei- oder dreistelligen Wert eingeben!";
    // A yardstick must be two or three digits. 9 and 1050 fail the length check and "9a" fails the
    // numeric check. Each refusal empties the field and keeps focus on it.
    const std::pair<const char *, QString> cases[] = {{"95", {}}, {"105", {}}, {"9", length}, {"1050", length}, {"9a", numeric}};
    onNewBoat = [&] {
        for (const auto &[typed, message] : cases) {
            ui.messages.clear();
            newBoat.setText("Yst", typed);
            newBoat.exitControl("Yst");
            EXPECT_EQ(ui.texts(), message.isEmpty() ? QStringList{} : QStringList{message}) << typed;
            EXPECT_EQ(newBoat.control("Yst").text, message.isEmpty() ? QString(typed) : QString()) << typed;
            if (!message.isEmpty()) {
                EXPECT_EQ(newBoat.focus(), "Yst");
            }
        }
        newBoat.AbbrechenClick();
    };
    // Calling Show directly returns false on cancel and leaves the target's name as it was.
    LookupTarget target{"Laser", "1"};
    EXPECT_FALSE(newBoat.Show(target));
    EXPECT_EQ(target.name, "Laser");
}

TEST_F(ClubBoatLookupTest, TheNewBoatTypeDialogStoresAnActiveTypeUnlessItExists)
{
    // The dialog is reached from the list's "new type" button and opens with the typed name. An
    // empty yardstick is refused, and 113 duplicates the existing inactive Folkeboot. 115 is
    // stored as the third Folkeboot (03), active, with its category, and it fills the entry.
    onBoatList = [this] { boatList.NeuerBootstypClick(); };
    onNewBoat = [this] {
        EXPECT_EQ(newBoat.control("Boot").text, "Folkeboot");
        newBoat.setText("Yst", "");
        EXPECT_FALSE(newBoat.SpeichernClick());
        newBoat.setText("Yst", "113");
        EXPECT_FALSE(newBoat.SpeichernClick());
        newBoat.setText("Yst", "115");
        newBoat.setText("Kategorie", "Offenes Kielboot");
        EXPECT_TRUE(newBoat.SpeichernClick());
    };
    QString boat = "Folkeboot", yst;
    EXPECT_TRUE(lookup.pickBoat(boat, yst));
    EXPECT_EQ(ui.texts(), (QStringList{"Bitte eine Yardstickzahl eingeben.\rOhne diese Angabe macht das Speichern keinen Sinn!",
                                       "Der Bootstyp \"Folkeboot\" mit dem Yardstick \"113\"\r\rexistiert schon!\r\rEine "
                                       "Doppeleingabe ist nicht möglich."}));
    EXPECT_EQ(boat, "Folkeboot");
    EXPECT_EQ(yst, "115");
    ASSERT_TRUE(dm.Boote.findKey({QString("Folkeboot").leftJustified(30) + "03"}));
    EXPECT_EQ(dm.Boote.text("Aktiv"), "x");
    EXPECT_EQ(dm.Boote.text("Ystick"), "115");
    EXPECT_EQ(dm.Boote.text("Kategorie"), "Offenes Kielboot");

    // Without a type nothing is stored and the entry loses type and yardstick.
    onNewBoat = [this] {
        newBoat.setText("Boot", "");
        EXPECT_FALSE(newBoat.SpeichernClick());
        newBoat.AbbrechenClick();
    };
    ui.messages.clear();
    yst = "115";
    EXPECT_TRUE(lookup.pickBoat(boat, yst));
    EXPECT_EQ(ui.texts(), QStringList{"Bitte einen Boots-Typ eingeben.\rOhne diese Angabe ist das Speichern nicht möglich!"});
    EXPECT_EQ(boat, "");
    EXPECT_EQ(yst, "");
}

// With every database closed, each lookup returns true and leaves the typed values alone, but
// pickClub returns false. No list opens and no message appears.
TEST_F(ClubBoatLookupTest, ClosedDatabasesKeepWhatWasTyped)
{
    dbs.CloseAll();
    QString club = "XYZ", dsv = "1", boat = "Unbekannt", yst = "100";
    EXPECT_TRUE(lookup.lookupClub(club, dsv));
    EXPECT_TRUE(lookup.lookupFederationNr(dsv, club));
    EXPECT_TRUE(lookup.lookupBoat(boat, yst));
    EXPECT_EQ(QStringList({club, dsv, boat, yst}), QStringList({"XYZ", "1", "Unbekannt", "100"}));
    EXPECT_FALSE(lookup.pickClub(club, dsv));
    EXPECT_EQ(clubListShown + boatListShown, 0);
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
} // namespace kelvane
