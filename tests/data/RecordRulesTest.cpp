/*
 * Tests RecordRules, the checks and follow-up actions that run when class, entry, result and
 * race-protocol records are posted or removed through the dm views. Each test starts from a new
 * file group in a temporary folder. The scripted ui records every message and hands out queued
 * answers, and the constants hold the exact texts the rules are expected to show. A refused post
 * leaves the view in its editing state, so tests cancel it or check that state before going on.
 * Several tests follow the class cache and its changedSinceScored flags, which the rules keep in
 * step with the Gewert_Ok field of the class records.
 */
#include "data/FileGroup.h"
#include "data/Keys.h"
#include "data/RecordRules.h"
#include "data/RulesEdition.h"
#include "common/ValueChecks.h"
#include "data/TDataModule2.h"
#include "support/Printers.h"
#include "support/ScriptedUserInterface.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// These texts are compared character for character with ui.texts(), so any change of wording in
// the rules must be made here too.
const QString InvalidClassNr = QStringLiteral("Eine ungültige Klassen-Nr. wurde eingegeben! \rGültige Klassennummern sind 1 bis 15");
const QString ClassStillAssigned =
    QStringLiteral("Der bisherigen Klassenummer sind noch Segler zugeordnet!\rBitte ordnen Sie die Segler anderen Klassen zu, oder "
                   "löschen Sie die Segler!\rDanach können Sie die Nummer der leeren Klasse ändern!");
const QString DeleteClassWithEntries =
    QStringLiteral("Der zu löschenden Klasse sind noch Segler zugeordnet!\rBitte ordnen Sie die Segler anderen Klassen zu, oder "
                   "löschen Sie die Segler!\rDanach können Sie die leere Klasse löschen!");
const QString DuplicateSailNr =
    QStringLiteral("Diese Segel-Nummer ist unter diesem Nationalitäts-Kennzeichen\rin dieser Klasse bereits vorhanden! \rGleiche "
                   "Segel-Nummern sind nur mit unterschiedlichen\rNationalitäts-Kennzeichen oder in unterschiedlichen Klassen erlaubt.");
const QString EmptySailNr =
    QStringLiteral("Bitte eine Segel-Nummer eingeben! Dies Feld darf nicht leer bleiben!\r\rZum Löschen dieses Seglers in der "
                   "Navigationsleiste (links unten)\rauf \"x\" oder \"-\" klicken.");
const QString RekeyQuestion =
    QStringLiteral("Sie haben die Segel-Nr. oder das Landeskennzeichen geändert!\rSoll die geänderte Segel-Nr. Übernommen werden?");

// Fixture with an empty file group per test and no classes or entries. Each test adds what it
// needs.
class RecordRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        group.setDataFolder(tmp.path());
        group.NewFileGroup();
        ASSERT_TRUE(group.isOpen());
    }
    void TearDown() override
    {
        group.MarkSaved();
        group.CloseFileGroup();
    }

    // Returns whether the first post succeeded. Only a kind other than P needs the extra edit,
    // since a new class gets P as its default.
    bool addClass(int nr, const QString &kind = QStringLiteral("P"))
    {
        TableView &k = dm.Klassen;
        k.insert();
        k.setInteger(QStringLiteral("KlNr"), nr);
        k.setText(QStringLiteral("KlName"), QStringLiteral("Klasse %1").arg(nr));
        const bool posted = k.post();
        if (posted && kind != QLatin1String("P")) {
            k.edit();
            k.setText(QStringLiteral("Kl_Art"), kind);
            k.post();
        }
        return posted;
    }

    // sks fill SK1, SK2 and so on in order. On a refused post the view stays in Insert, which some
    // tests check.
    bool addEntry(const QString &nat, const QString &sailNr, const QString &pkl, const QStringList &sks = {})
    {
        TableView &s = dm.Segler;
        s.insert();
        s.setText(QStringLiteral("Nat"), nat);
        s.setText(QStringLiteral("SNr"), sailNr);
        s.setText(QStringLiteral("PKl"), pkl);
        for (int i = 0; i < sks.size(); ++i)
            s.setText(QStringLiteral("SK%1").arg(i + 1), sks[i]);
        return s.post();
    }

    // Wf and Wfx are both set to the same race number.
    void addResult(const QString &key, int race, const QString &rank)
    {
        TableView &e = dm.Ergeb;
        ASSERT_TRUE(e.insert());
        e.setText(QStringLiteral("SSNr"), key);
        e.setInteger(QStringLiteral("Wf"), race);
        e.setInteger(QStringLiteral("Wfx"), race);
        e.setText(QStringLiteral("GesegRang"), rank);
        ASSERT_TRUE(e.post());
    }

    // Reads the SSNr of every record with the master link off, restores the link setting and
    // returns the keys sorted.
    QStringList keysOf(TableView &v)
    {
        QStringList keys;
        const bool link = v.masterLinkActive();
        v.setMasterLinkActive(false);
        v.refresh();
        for (v.first(); !v.eof(); v.next())
            keys << v.text(QStringLiteral("SSNr"));
        v.setMasterLinkActive(link);
        keys.sort();
        return keys;
    }

    bool locateEntry(const QString &key) { return dm.Segler.locate(QStringLiteral("SSNr"), key); }

    QTemporaryDir tmp;
    ScriptedUserInterface ui;
    TDataModule2 dm;
    FileGroup group{dm, ui};
    RecordRules rules{dm, group, ui};
};

// --- classes ----------------------------------------------------------------------------------

TEST_F(RecordRulesTest, ClassNumberIsCheckedBeforeTheClassIsPosted)
{
    ASSERT_TRUE(addClass(3));
    EXPECT_TRUE(dm.classCache[3].exists);
    // Only plain numbers from 1 to 15 pass. A leading zero, a trailing blank, 0, 16 and an empty
    // text are refused, each with the same message.
    const std::pair<const char *, bool> cases[] = {
        {"10", true}, {"15", true}, {"16", false}, {"01", false}, {"0", false}, {"1 ", false}, {"", false},
    };
    for (const auto &[typed, ok] : cases) {
        ui.messages.clear();
        // The check runs while a class record is being inserted, and each round is cancelled so
        // the next starts clean.
        dm.Klassen.insert();
        EXPECT_EQ(rules.validateClassNumber(QString::fromLatin1(typed)), ok) << typed;
        EXPECT_EQ(ui.texts(), ok ? QStringList{} : QStringList{InvalidClassNr}) << typed;
        dm.Klassen.cancel();
    }
    // Through the view the same check refuses the post and keeps the record for correction.
    ui.messages.clear();
    dm.Klassen.insert();
    // An inserted class with no number fails the same check on post.
    EXPECT_FALSE(dm.Klassen.post());
    EXPECT_EQ(ui.texts(), QStringList{InvalidClassNr});
    // The refused post leaves the record in Insert for correction.
    EXPECT_EQ(dm.Klassen.state(), ViewState::Insert);
    dm.Klassen.cancel();
}

TEST_F(RecordRulesTest, NewClassGetsItsDefaults)
{
    ASSERT_TRUE(addClass(4));
    TableView &k = dm.Klassen;
    ASSERT_TRUE(k.findKey({4}));
    EXPECT_EQ(k.text("Msch_St"), "2");
    EXPECT_EQ(k.text("Pkt_System"), "LPS");
    EXPECT_EQ(k.text("E_Art"), "Rangplatz");
    EXPECT_EQ(k.text("Erg_Art"), "R");
    EXPECT_EQ(k.text("W_Art"), "Klassen-Wertung");
    EXPECT_EQ(k.text("Wert_Art"), "K");
    EXPECT_EQ(k.text("Kl_Art"), "P");
    EXPECT_EQ(k.text("Gewert_Wf"), QString(15, u'0'));
    EXPECT_EQ(k.text("StartZeit"), QStringLiteral("00:00:00").repeated(15));
    EXPECT_EQ(k.text("ZtVersatz"), QString(24, u'0'));
    EXPECT_TRUE(k.logical("PrimWert"));
    EXPECT_EQ(k.integer("DrProtokoll"), 1);
    // Posting a class marks the group as changed.
    EXPECT_FALSE(group.IsSaved());
}

TEST_F(RecordRulesTest, RenumberingAClassIsRefusedWhileTheNumberIsTakenOrStillAssigned)
{
    ASSERT_TRUE(addClass(3));
    ASSERT_TRUE(addClass(5));
    TableView &k = dm.Klassen;
    // Each attempt starts from class 3. A refused post is cancelled so the next findKey runs from
    // browse state.
    auto renumber = [&](int to) {
        ui.messages.clear();
        EXPECT_TRUE(k.findKey({3}));
        k.edit();
        k.setInteger("KlNr", to);
        const bool posted = k.post();
        if (!posted)
            k.cancel();
        return posted;
    };
    EXPECT_FALSE(renumber(5));
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Klassen-Nr 5 ist schon vorhanden!")});
    // Posting the number the class already has is not a clash with itself.
    EXPECT_TRUE(renumber(3)); // the unchanged number
    EXPECT_TRUE(ui.texts().isEmpty());

    // An entry holding 3 in any of the six class fields blocks the number.
    for (int field = 0; field < 6; ++field) {
        ui.messages.clear();
        QStringList sks;
        // Field 0 puts 3 into PKl. Field n puts 3 into SKn after n-1 empty secondaries. For
        // example, field 3 gives sks {"", "", "3"}, so SK3 holds 3.
        for (int i = 1; i < field; ++i)
            sks << QString();
        if (field > 0)
            sks << QStringLiteral("3");
        ASSERT_TRUE(addEntry("GER", QString::number(100 + field), field == 0 ? QStringLiteral("3") : QString(), sks));
        EXPECT_FALSE(renumber(7)) << field;
        EXPECT_EQ(ui.texts(), QStringList{ClassStillAssigned}) << field;
        // The blocking entry is removed, so each round tests one field on its own.
        ASSERT_TRUE(dm.Segler.remove());
    }
    EXPECT_TRUE(renumber(7));
    // After the renumber the cache has class 7 and no longer has class 3.
    EXPECT_TRUE(dm.classCache[7].exists);
    EXPECT_FALSE(dm.classCache[3].exists);
}

TEST_F(RecordRulesTest, ClassUsedOnlyAsThirdSecondaryClassCannotBeDeleted)
{
    ASSERT_TRUE(addClass(1));
    ASSERT_TRUE(addClass(2, "S"));
    ASSERT_TRUE(addEntry("GER", "7", "1", {"", "", "2"}));
    ASSERT_TRUE(dm.Klassen.findKey({2}));
    // The class is referenced only through SK3 of an entry, and the removal is still refused.
    EXPECT_FALSE(dm.Klassen.remove());
    EXPECT_EQ(ui.texts(), QStringList{DeleteClassWithEntries});
    // The refused removal keeps both the record and its cache entry.
    EXPECT_TRUE(dm.Klassen.findKey({2}));
    EXPECT_TRUE(dm.classCache[2].exists);

    ASSERT_TRUE(dm.Segler.remove());
    ASSERT_TRUE(dm.Klassen.findKey({2}));
    EXPECT_TRUE(dm.Klassen.remove());
    EXPECT_FALSE(dm.classCache[2].exists);
}

TEST_F(RecordRulesTest, LoadingTheCacheFillsItPadsRaceMarksAndCreatesTheCrewTable)
{
    // A group saved with small crews has no crew file; a class of five brings it back.
    ASSERT_TRUE(addClass(1));
    ASSERT_TRUE(addEntry("GER", "11", "1"));
    const QString file = tmp.filePath("Kiel.r47");
    ui.fileNext(file);
    group.SaveCommand();
    group.CloseFileGroup();
    // The crew file is absent after the save, which is the state the reload below has to repair.
    ASSERT_FALSE(QFileInfo::exists(tmp.filePath("Kiel.C47")));
    ui.fileNext(file);
    group.OpenFileGroup();
    ASSERT_TRUE(group.isOpen());
    ASSERT_FALSE(dm.Crew.isOpen());

    TableView &k = dm.Klassen;
    ASSERT_TRUE(k.findKey({1}));
    k.edit();
    // Only two characters are stored, so the reload can be seen padding the field.
    k.setText("Gewert_Wf", "11");
    k.setText("Msch_St", "5");
    k.setText("Erg_Art", "Z");
    k.setLogical("Jahrgang", true);
    ASSERT_TRUE(k.post());
    // Both flags start true, so the callback must have reported both as false.
    ClassCacheSummary shown{true, true};
    rules.setClassCacheLoaded([&](const ClassCacheSummary &s) { shown = s; });
    rules.reloadClassCache();

    EXPECT_TRUE(dm.classCache[1].exists);
    EXPECT_EQ(dm.classCache[1].name, "Klasse 1");
    EXPECT_EQ(dm.classCache[1].crewSize, 5);
    EXPECT_TRUE(dm.classCache.anyBirthYear);
    EXPECT_TRUE(dm.classCache.anyTimeResults);
    EXPECT_FALSE(shown.showGroups);
    EXPECT_FALSE(shown.showFinal);
    k.refresh();
    // The reload pads the field with zeros to fifteen characters and writes it back to the record.
    EXPECT_EQ(k.text("Gewert_Wf"), QStringLiteral("11") + QString(13, u'0'));
    EXPECT_TRUE(dm.Crew.isOpen());
    // The newly made crew table holds a record for the one existing entry, under its class-1 key.
    EXPECT_EQ(keysOf(dm.Crew), QStringList{Keys::makeSSNr("11", "GER", 1, 0)});
}

TEST(FinalRoles, FollowTheFinalParametersAndTheClassKind)
{
    //                    1 23 4 56 7 89 1011 1213 1415 1617 1819 20
    const QString params = QStringLiteral("1" "05" "3" "10" "2" "03" "04" "05" "00" "06" "07" "0");
    EXPECT_EQ(finalRoleOf(2, ClassKind::Primary, params, 2), 1);
    EXPECT_EQ(finalRoleOf(3, ClassKind::Primary, params, 2), 3);
    EXPECT_EQ(finalRoleOf(4, ClassKind::Primary, params, 2), 4);
    EXPECT_EQ(finalRoleOf(5, ClassKind::Primary, params, 2), 4);
    EXPECT_EQ(finalRoleOf(6, ClassKind::Secondary, params, 2), 5);
    EXPECT_EQ(finalRoleOf(7, ClassKind::Secondary, params, 2), 5);
    EXPECT_EQ(finalRoleOf(8, ClassKind::Primary, params, 2), 0);
    // With an empty parameter string and 0 as last argument the role is 0.
    EXPECT_EQ(finalRoleOf(3, ClassKind::Primary, QString(), 0), 0);
}

// --- entries ----------------------------------------------------------------------------------

TEST_F(RecordRulesTest, SameSailNumberIsRefusedWithinAClassOnly)
{
    ASSERT_TRUE(addClass(1));
    ASSERT_TRUE(addClass(2));
    ASSERT_TRUE(addEntry("GER", "123", "1"));
    EXPECT_TRUE(ui.texts().isEmpty());
    // Same nationality, sail number and class as the first entry: refused, and the view stays in
    // Insert.
    EXPECT_FALSE(addEntry("GER", "123", "1"));
    EXPECT_EQ(ui.texts(), QStringList{DuplicateSailNr});
    EXPECT_EQ(dm.Segler.state(), ViewState::Insert);
    dm.Segler.cancel();
    ui.messages.clear();
    // The same sail number is accepted in another class or under another nationality. Their keys
    // differ in class or nationality.
    EXPECT_TRUE(addEntry("GER", "123", "2"));
    EXPECT_TRUE(addEntry("GBR", "123", "1"));
    EXPECT_TRUE(ui.texts().isEmpty());
    EXPECT_EQ(keysOf(dm.Segler), (QStringList{Keys::makeSSNr("123", "GBR", 1, 0), Keys::makeSSNr("123", "GER", 1, 0),
                                              Keys::makeSSNr("123", "GER", 2, 0)}));
}

TEST_F(RecordRulesTest, WithoutClassTheSameSailNumberIsCountedUp)
{
    // Entries without class never clash. Each repeat gets the next counter: 0, 1, 2.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(addEntry("GER", "123", ""));
    // The lower-case nationality counts as the same key and gets counter 3, while its key keeps
    // the case as typed.
    ASSERT_TRUE(addEntry("ger", "123", "")); // keys are compared without regard to case
    EXPECT_TRUE(ui.texts().isEmpty());
    EXPECT_EQ(keysOf(dm.Segler), (QStringList{Keys::makeSSNr("123", "GER", 0, 0), Keys::makeSSNr("123", "GER", 0, 1),
                                              Keys::makeSSNr("123", "GER", 0, 2), Keys::makeSSNr("123", "ger", 0, 3)}));
    // A new entry has its crew record from the start.
    EXPECT_EQ(keysOf(dm.Crew), keysOf(dm.Segler));
}

TEST_F(RecordRulesTest, EmptySailNumberIsRefused)
{
    EXPECT_FALSE(addEntry("GER", "", ""));
    EXPECT_EQ(ui.texts(), QStringList{EmptySailNr});
    // The refused entry stays in Insert so the sail number can be filled in.
    EXPECT_EQ(dm.Segler.state(), ViewState::Insert);
}

TEST_F(RecordRulesTest, ChangedSailNumberAsksAndMovesResultsAndCrewOnYes)
{
    ASSERT_TRUE(addClass(1));
    ASSERT_TRUE(addEntry("GER", "123", "1"));
    const QString oldKey = Keys::makeSSNr("123", "GER", 1, 0);
    const QString newKey = Keys::makeSSNr("456", "DEN", 1, 0);
    addResult(oldKey, 1, "3");
    addResult(oldKey, 2, "1");
    addResult(newKey, 1, "9"); // a stale result under the new key goes away

    ASSERT_TRUE(locateEntry(oldKey));
    dm.Segler.edit();
    dm.Segler.setText("SNr", "456");
    dm.Segler.setText("Nat", "DEN");
    // The answer is queued before the post, because the question is asked during the post.
    ui.answerNext(Answer::Yes);
    ASSERT_TRUE(dm.Segler.post());
    EXPECT_EQ(ui.texts(), QStringList{RekeyQuestion});
    EXPECT_EQ(ui.messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(dm.Segler.text("SSNr"), newKey);
    // Both results of the old key now carry the new key. The result already stored under the new
    // key is gone, so two results remain.
    EXPECT_EQ(keysOf(dm.Ergeb), (QStringList{newKey, newKey}));
    dm.Ergeb.refresh();
    for (dm.Ergeb.first(); !dm.Ergeb.eof(); dm.Ergeb.next()) {
        // Moved results also take over the new sail number and nationality.
        EXPECT_EQ(dm.Ergeb.text("SNr"), "456");
        EXPECT_EQ(dm.Ergeb.text("Nat"), "DEN");
        EXPECT_NE(dm.Ergeb.text("GesegRang"), "9");
    }
    EXPECT_EQ(keysOf(dm.Crew), QStringList{newKey});
}

TEST_F(RecordRulesTest, ChangedSailNumberAnsweredNoRestoresTheEntry)
{
    ASSERT_TRUE(addClass(1));
    ASSERT_TRUE(addEntry("GER", "123", "1"));
    const QString key = Keys::makeSSNr("123", "GER", 1, 0);
    addResult(key, 1, "3");
    ASSERT_TRUE(locateEntry(key));
    dm.Segler.edit();
    dm.Segler.setText("SNr", "456");
    dm.Segler.setText("StmName", "Meier");
    ui.answerNext(Answer::No);
    // Answering No makes the post fail. The record is back in Browse with its stored values, so
    // the unrelated surname edit is lost too.
    EXPECT_FALSE(dm.Segler.post());
    EXPECT_EQ(ui.texts(), QStringList{RekeyQuestion});
    EXPECT_EQ(dm.Segler.state(), ViewState::Browse);
    EXPECT_EQ(dm.Segler.text("SNr"), "123");
    EXPECT_EQ(dm.Segler.text("StmName"), "");
    // Results and crew keep the old key.
    EXPECT_EQ(keysOf(dm.Ergeb), QStringList{key});
    EXPECT_EQ(keysOf(dm.Crew), QStringList{key});
}

TEST_F(RecordRulesTest, MovingAnEntryToAnotherClassRekeysWithoutAskingAndDroppingTheClassClearsSecondaries)
{
    ASSERT_TRUE(addClass(1));
    ASSERT_TRUE(addClass(2));
    ASSERT_TRUE(addClass(9, "S"));
    ASSERT_TRUE(addEntry("GER", "123", "1", {"9", "9"}));
    const QString key1 = Keys::makeSSNr("123", "GER", 1, 0);
    const QString key2 = Keys::makeSSNr("123", "GER", 2, 0);
    addResult(key1, 1, "3");
    ASSERT_TRUE(locateEntry(key1));
    dm.Segler.edit();
    dm.Segler.setText("PKl", "2");
    // A change of class alone gives a new key without a question, and results and crew move to it.
    ASSERT_TRUE(dm.Segler.post());
    EXPECT_TRUE(ui.texts().isEmpty());
    EXPECT_EQ(keysOf(dm.Ergeb), QStringList{key2});
    EXPECT_EQ(keysOf(dm.Crew), QStringList{key2});
    // Moving to another class keeps the secondary classes.
    EXPECT_EQ(dm.Segler.text("SK1"), "9");

    ASSERT_TRUE(locateEntry(key2));
    dm.Segler.edit();
    dm.Segler.setText("PKl", "");
    ASSERT_TRUE(dm.Segler.post());
    // Dropping the primary class gives a key with class 0 and empties the secondary fields.
    EXPECT_EQ(dm.Segler.text("SSNr"), Keys::makeSSNr("123", "GER", 0, 0));
    EXPECT_EQ(dm.Segler.text("SK1"), "");
    EXPECT_EQ(dm.Segler.text("SK2"), "");
}

TEST_F(RecordRulesTest, LastNationalityComesFromNewEntriesOnly)
{
    TableView &reg = dm.Regatta;
    ASSERT_TRUE(reg.edit());
    // The Land flag of the regatta is switched on first. With it, a new entry's nationality is
    // stored as LastLK.
    reg.setLogical("Land", true);
    ASSERT_TRUE(reg.post());

    ASSERT_TRUE(addEntry("NED", "1", ""));
    EXPECT_EQ(reg.text("LastLK"), "NED");
    dm.Segler.insert();
    // The next new entry is pre-filled with that nationality, and CheckIn starts false.
    EXPECT_EQ(dm.Segler.text("Nat"), "NED");
    EXPECT_FALSE(dm.Segler.logical("CheckIn"));
    dm.Segler.cancel();

    ASSERT_TRUE(locateEntry(Keys::makeSSNr("1", "NED", 0, 0)));
    dm.Segler.edit();
    dm.Segler.setText("Nat", "BEL");
    // Changing the nationality asks about rekeying, so Yes is queued.
    ui.answerNext(Answer::Yes);
    ASSERT_TRUE(dm.Segler.post());
    // An edited entry does not replace the stored nationality.
    EXPECT_EQ(reg.text("LastLK"), "NED");
}

TEST_F(RecordRulesTest, RunningNumbersFollowTheOrderAndDeletingTakesResultsAndCrewAlong)
{
    for (const char *snr : {"30", "10", "20"})
        ASSERT_TRUE(addEntry("GER", snr, ""));
    // Indexed by key, so numbering follows sail-number order and not the order of insertion.
    dm.Segler.setIndexFieldNames("SSNr");
    rules.renumberEntries(0);
    auto numbers = [&] {
        QStringList list;
        for (dm.Segler.first(); !dm.Segler.eof(); dm.Segler.next())
            list << dm.Segler.text("SNr") + "=" + dm.Segler.text("LNr");
        return list;
    };
    EXPECT_EQ(numbers(), (QStringList{"10=1", "20=2", "30=3"}));

    const QString key = Keys::makeSSNr("20", "GER", 0, 0);
    addResult(key, 1, "1");
    addResult(key, 2, "2");
    ASSERT_TRUE(locateEntry(key));
    group.MarkSaved();
    // The group is marked saved just before, so the removal itself must be what marks it changed.
    ASSERT_TRUE(dm.Segler.remove());
    EXPECT_FALSE(group.IsSaved());
    // The remaining entries are numbered again without a gap.
    EXPECT_EQ(numbers(), (QStringList{"10=1", "30=2"}));
    EXPECT_TRUE(keysOf(dm.Ergeb).isEmpty());
    EXPECT_FALSE(keysOf(dm.Crew).contains(key));
    // The other two entries keep their crew records.
    EXPECT_EQ(keysOf(dm.Crew).size(), 2);
}

TEST_F(RecordRulesTest, RulesStandAsideWhileSwitchedOff)
{
    // While off exists, a typed key is kept, an empty sail number passes, no message is shown and
    // the group stays saved.
    TDataModule2::RulesOff off(dm);
    group.MarkSaved();
    TableView &s = dm.Segler;
    s.insert();
    s.setText("SSNr", "imported");
    s.setText("SNr", "");
    ASSERT_TRUE(s.post());
    EXPECT_EQ(s.text("SSNr"), "imported");
    EXPECT_TRUE(ui.texts().isEmpty());
    EXPECT_TRUE(group.IsSaved());
}

// --- results ----------------------------------------------------------------------------------

TEST_F(RecordRulesTest, WriteThroughStoresUpdatesAndDeletesEmptyResults)
{
    ASSERT_TRUE(addClass(1));
    ASSERT_TRUE(addEntry("GER", "5", "1"));
    const QString key = Keys::makeSSNr("5", "GER", 1, 0);
    TableView &seg = dm.Seg;
    seg.refresh();
    ASSERT_TRUE(seg.locate("SSNr", key));
    // Write-through needs results entry to be active and a race to write to, here race 3.
    dm.ruleFlags.resultsEntryActive = true;
    dm.ruleFlags.writeThroughRace = 3;
    // writeThroughSeg is set before each post and must be cleared by it, so each post writes once.
    auto postLine = [&](const QString &rank, const QString &code, int zfp) {
        ASSERT_TRUE(seg.edit());
        seg.setText("GesegRg", rank);
        seg.setText("DNF", code);
        seg.setInteger("AnzZFP", zfp);
        // An empty time mask, so no stop time is stored.
        seg.setText("GestopZt", "  :  :");
        dm.ruleFlags.writeThroughSeg = true;
        ASSERT_TRUE(seg.post());
        EXPECT_FALSE(dm.ruleFlags.writeThroughSeg);
    };
    // Each stored result as race/rank/code/count.
    auto stored = [&] {
        dm.Ergeb.refresh();
        QStringList rows;
        for (dm.Ergeb.first(); !dm.Ergeb.eof(); dm.Ergeb.next())
            rows << QStringLiteral("%1/%2/%3/%4").arg(dm.Ergeb.integer("Wfx")).arg(dm.Ergeb.text("GesegRang"), dm.Ergeb.text("DNF"))
                        .arg(dm.Ergeb.integer("AnzZFP"));
        return rows;
    };
    postLine("4", "", 0);
    EXPECT_EQ(stored(), QStringList{"3/4//0"});
    postLine("4", "ZFP", 1);
    EXPECT_EQ(stored(), QStringList{"3/4/ZFP/1"});
    // An empty rank deletes the stored result.
    postLine("", "", 0);
    EXPECT_TRUE(stored().isEmpty());
    postLine("2", "", 0);
    postLine("", "", 1); // a ZFP count alone is no result
    EXPECT_TRUE(stored().isEmpty());
    // The write-through must not leave the results view filtered.
    EXPECT_FALSE(dm.Ergeb.filtered());
    EXPECT_TRUE(ui.texts().isEmpty());

    // The buffer is taken for race 3 but written as race 4. The rules must report the mismatch
    // instead of writing.
    ResultBuffer other = rules.resultOf(seg, 3, false);
    rules.writeThrough(other, key, 4);
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Fehler bei UpdateErgeb!\rSSNr oder EWfNr stimmen mit Er-Record nicht überein.")});
}

TEST_F(RecordRulesTest, ResultsAndScoringSettingsPutAScoredClassOutOfDateUntilItsNextRun)
{
    ASSERT_TRUE(addClass(1));
    ASSERT_TRUE(addClass(2));
    ASSERT_TRUE(addClass(3, QStringLiteral("S")));
    ASSERT_TRUE(addEntry("GER", "5", "1", {"3"}));
    const QString key = Keys::makeSSNr("5", "GER", 1, 0);
    // A class's run writes its marks and "J"; a class it touched gets "N".
    auto writeBack = [&](int n, const char *ok) {
        // scoringRunning makes the Gewert_Ok value count as the outcome of a scoring run, not as a
        // user edit.
        dm.ruleFlags.scoringRunning = true;
        ASSERT_TRUE(dm.Klassen.findKey({n}));
        dm.Klassen.edit();
        dm.Klassen.setText("Gewert_Wf", "100000000000000");
        dm.Klassen.setText("Gewert_Ok", QString::fromLatin1(ok));
        ASSERT_TRUE(dm.Klassen.post());
        dm.ruleFlags.scoringRunning = false;
    };
    auto outOfDate = [&] {
        QString flags;
        // One character per class 1 to 3: x when out of date, - when not.
        for (int n = 1; n <= 3; ++n)
            flags += dm.classCache[n].changedSinceScored ? u'x' : u'-';
        return flags;
    };
    auto stored = [&] {
        QString marks;
        // The stored Gewert_Ok per class, _ when empty and ? when the class is missing.
        for (int n = 1; n <= 3; ++n)
            marks += dm.Klassen.findKey({n}) ? dm.Klassen.text("Gewert_Ok").leftJustified(1, u'_') : QStringLiteral("?");
        return marks;
    };

    // No class has been scored yet, so nothing can go out of date.
    addResult(key, 1, "1"); // nothing was scored yet
    EXPECT_EQ(outOfDate(), "---");
    writeBack(1, "J");
    writeBack(2, "J");
    writeBack(3, "J");
    EXPECT_EQ(outOfDate(), "---");

    // A result of the boat: its primary and its secondary class, in the cache and the records.
    TableView &seg = dm.Seg;
    seg.refresh();
    ASSERT_TRUE(seg.locate("SSNr", key));
    dm.ruleFlags.resultsEntryActive = true;
    dm.ruleFlags.writeThroughRace = 1;
    ASSERT_TRUE(seg.edit());
    seg.setText("GesegRg", "2");
    seg.setText("GestopZt", "  :  :");
    dm.ruleFlags.writeThroughSeg = true;
    ASSERT_TRUE(seg.post());
    dm.ruleFlags.resultsEntryActive = false;
    // The boat's primary class 1 and secondary class 3 go out of date. Class 2 is untouched.
    EXPECT_EQ(outOfDate(), "x-x");
    dm.Klassen.refresh();
    // The out-of-date state is also written to the records as N.
    EXPECT_EQ(stored(), "NJN");
    rules.reloadClassCache(); // as when the regatta is opened again
    EXPECT_EQ(outOfDate(), "x-x");

    writeBack(1, "J");
    writeBack(3, "J");
    // A new run of each affected class brings it up to date.
    EXPECT_EQ(outOfDate(), "---");

    // The way of scoring: discards count, a new name does not.
    ASSERT_TRUE(dm.Klassen.findKey({1}));
    dm.Klassen.edit();
    dm.Klassen.setText("KlName", "Neuer Name");
    ASSERT_TRUE(dm.Klassen.post());
    ASSERT_TRUE(dm.Klassen.findKey({2}));
    dm.Klassen.edit();
    dm.Klassen.setInteger("Anz_Strei", 2);
    ASSERT_TRUE(dm.Klassen.post());
    // The number of discards changes the scoring of class 2, while the new name of class 1 does
    // not.
    EXPECT_EQ(outOfDate(), "-x-");
    EXPECT_EQ(stored(), "JNJ");

    // A late entry.
    writeBack(2, "J");
    ASSERT_TRUE(addEntry("GER", "6", "2"));
    // A new entry in class 2 puts that class out of date.
    EXPECT_EQ(outOfDate(), "-x-");

    // A boat that moves between classes: the class it leaves and the one it joins, also when
    // only a secondary class changes.
    auto scoredAll = [&] {
        for (int n = 1; n <= 3; ++n)
            writeBack(n, "J");
    };
    auto editEntry = [&](const char *field, const char *value, const QString &entry) {
        ASSERT_TRUE(locateEntry(entry));
        ASSERT_TRUE(dm.Segler.edit());
        dm.Segler.setText(QLatin1String(field), QLatin1String(value));
        ASSERT_TRUE(dm.Segler.post());
    };
    scoredAll();
    // Removing secondary class 3 affects only the class the boat leaves.
    editEntry("SK1", "", key);
    EXPECT_EQ(outOfDate(), "--x");
    scoredAll();
    // Adding it back affects only the class the boat joins.
    editEntry("SK1", "3", key);
    EXPECT_EQ(outOfDate(), "--x");
    scoredAll();
    // A field outside the classes changes nothing.
    editEntry("YachtName", "Neu", key);
    EXPECT_EQ(outOfDate(), "---");
    // The primary class moves from 1 to 2, so both classes are affected.
    editEntry("PKl", "2", key);
    EXPECT_EQ(outOfDate(), "xx-");
    scoredAll();
    // The entry's key now carries class 2. Moving it back affects the same two classes.
    editEntry("PKl", "1", Keys::makeSSNr("5", "GER", 2, 0));
    EXPECT_EQ(outOfDate(), "xx-");

    // A deleted boat takes its results along.
    writeBack(2, "J");
    ASSERT_TRUE(locateEntry(key));
    ASSERT_TRUE(dm.Segler.remove());
    // The deleted boat has primary 1 and, since SK1 was set back to 3, secondary 3. Both classes
    // go out of date with its results.
    EXPECT_EQ(outOfDate(), "x-x");

    // Another racing-rules edition changes the points of every scored class; the same one does not.
    writeBack(1, "J");
    writeBack(3, "J");
    TableView &reg = dm.Regatta;
    auto postEdition = [&](RulesEdition edition) {
        reg.refresh();
        // Inserts a regatta record when none exists, otherwise edits the first one.
        ASSERT_TRUE(reg.isEmpty() ? reg.insert() : (reg.first(), reg.edit()));
        setRulesEdition(reg, edition);
        ASSERT_TRUE(reg.post());
    };
    // The test expects Legacy to change nothing, as the edition already in effect. The other
    // edition puts every class out of date.
    postEdition(RulesEdition::Legacy);
    EXPECT_EQ(outOfDate(), "---");
    postEdition(RulesEdition::Wr2025);
    EXPECT_EQ(outOfDate(), "xxx");
}

// The overall class of a group regatta is scored from the races of its groups: whatever puts
// a group out of date puts it out of date too, also when the group was out of date already (as
// the overall class's run leaves its groups), and an ordinary class does not.
TEST_F(RecordRulesTest, AChangedGroupPutsTheOverallClassOutOfDate)
{
    auto groupClass = [&](int n, const char *kind, bool groupScoring) {
        ASSERT_TRUE(addClass(n, QString::fromLatin1(kind)));
        ASSERT_TRUE(dm.Klassen.findKey({n}));
        dm.Klassen.edit();
        // GR_Wert is set per class. Class 4 is the ordinary class without it.
        dm.Klassen.setLogical("GR_Wert", groupScoring);
        ASSERT_TRUE(dm.Klassen.post());
    };
    groupClass(1, "P", true);
    groupClass(2, "P", true);
    groupClass(3, "S", true);
    groupClass(4, "P", false);
    rules.reloadClassCache();
    // An x in flags stores N for that class, a - stores J.
    auto scored = [&](const char *flags) {
        dm.ruleFlags.scoringRunning = true;
        for (int n = 1; n <= 4; ++n) {
            ASSERT_TRUE(dm.Klassen.findKey({n}));
            dm.Klassen.edit();
            dm.Klassen.setText("Gewert_Wf", "100000000000000");
            dm.Klassen.setText("Gewert_Ok", flags[n - 1] == 'x' ? "N" : "J");
            ASSERT_TRUE(dm.Klassen.post());
        }
        dm.ruleFlags.scoringRunning = false;
    };
    auto outOfDate = [&] {
        QString flags;
        for (int n = 1; n <= 4; ++n)
            flags += dm.classCache[n].changedSinceScored ? u'x' : u'-';
        return flags;
    };
    scored("xx--"); // as the overall class's run leaves them
    // A result in group class 2 puts class 3 out of date too, although class 2 was out of date
    // already.
    rules.resultStored(Keys::makeSSNr("5", "GER", 2, 0));
    EXPECT_EQ(outOfDate(), "xxx-");
    dm.Klassen.refresh();
    ASSERT_TRUE(dm.Klassen.findKey({3}));
    // The overall class gets N in its record, not only in the cache.
    EXPECT_EQ(dm.Klassen.text("Gewert_Ok"), "N");

    scored("----");
    // A result in the ordinary class affects only that class.
    rules.resultStored(Keys::makeSSNr("5", "GER", 4, 0));
    EXPECT_EQ(outOfDate(), "---x");
}

TEST_F(RecordRulesTest, ResultsViewRefusesNewEntries)
{
    dm.Seg.refresh();
    // The results view takes no inserts and stays in Browse.
    EXPECT_FALSE(dm.Seg.insert());
    EXPECT_EQ(dm.Seg.state(), ViewState::Browse);
}

// --- race protocol ----------------------------------------------------------------------------

class ProtocolRulesTest : public RecordRulesTest {
protected:
    // A refused post is cancelled, so the next call starts from browse state.
    bool addProtocol(int classNr, const QString &race, const QString &status, const QString &start = {},
                     const QString &firstFinish = {}, const QString &length = {})
    {
        TableView &w = dm.Wf;
        w.insert();
        w.setText("KlNr", QString::number(classNr));
        w.setText("WfNr", race);
        w.setText("WfArt", status);
        if (!start.isEmpty())
            w.setText("WfStart", start);
        if (!firstFinish.isEmpty())
            w.setText("ZielErster", firstFinish);
        // The length is set even when empty, so a missing length can be tested.
        w.setText("BahnLaenge", length);
        const bool posted = w.post();
        if (!posted)
            w.cancel();
        return posted;
    }
};

TEST_F(ProtocolRulesTest, ValidRaceHasOneProtocolAndAbandonedAttemptsAreNumbered)
{
    const QString twice = QStringLiteral("Für die Wettfahrt  2  ist bereits ein Protokoll vorhanden!");
    ASSERT_TRUE(addProtocol(3, "2", "Gültige Wf"));
    // The protocol key is built from class 3, race 2 and the valid status with digit 1.
    EXPECT_EQ(dm.Wf.text("KlWf"), "0302G1");
    EXPECT_FALSE(addProtocol(3, "2", "Gültige Wf"));
    EXPECT_FALSE(addProtocol(3, "2", "Gültige Wf"));
    // Each repeated valid protocol for the same class and race is refused with the same message.
    EXPECT_EQ(ui.texts(), (QStringList{twice, twice}));

    ui.messages.clear();
    ASSERT_TRUE(dm.Wf.findKey({"0302G1"}));
    ASSERT_TRUE(dm.Wf.edit());
    dm.Wf.setText("WindStaerke", "4");
    // Editing the stored valid protocol is not counted as a second protocol for its race.
    EXPECT_TRUE(dm.Wf.post());
    EXPECT_TRUE(ui.texts().isEmpty());

    ASSERT_TRUE(addProtocol(1, "4", "Abgebrochen"));
    EXPECT_EQ(dm.Wf.text("KlWf"), "0104A1");
    ASSERT_TRUE(addProtocol(1, "4", "Abgebrochen"));
    // The second abandoned attempt of the same race gets the next digit.
    EXPECT_EQ(dm.Wf.text("KlWf"), "0104A2");
    ASSERT_TRUE(dm.Wf.findKey({"0104A2"}));
    ASSERT_TRUE(dm.Wf.edit());
    dm.Wf.setText("WindRichtung", "W");
    ASSERT_TRUE(dm.Wf.post());
    // Editing an abandoned protocol keeps its digit and does not take a new one.
    EXPECT_EQ(dm.Wf.text("KlWf"), "0104A2");
    EXPECT_TRUE(ui.texts().isEmpty());
}

TEST_F(ProtocolRulesTest, MissingRaceOrStatusIsRefused)
{
    EXPECT_FALSE(addProtocol(1, "", "Gültige Wf"));
    EXPECT_FALSE(addProtocol(1, "3", ""));
    // The race number is checked before the status, and each missing field gives its own message.
    EXPECT_EQ(ui.texts(), (QStringList{QStringLiteral("Es wurde keine Wettfahrtnummer eingegeben!\rDies Feld darf nicht leer bleiben!"),
                                       QStringLiteral("Der Wettfahrt-Status wurde nicht eingegeben!\rBitte \"Gültige Wf\" oder "
                                                      "\"Abgebrochen\" eingeben, \rwenn die Wettfahrt abgebrochen wurde!")}));
}

TEST_F(ProtocolRulesTest, FirstFinishMustBeAtLeastAMinuteAfterTheStart)
{
    // A first finish at the start time is refused.
    EXPECT_FALSE(addProtocol(1, "1", "Gültige Wf", "10:00", "10:00", "6,0"));
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral(
                              "Die eingegebene Zielzeit des ersten Seglers ist kleiner als die Startzeit der Wettfahrt!")});
    ui.messages.clear();
    ASSERT_TRUE(addProtocol(1, "1", "Gültige Wf", "10:00", "11:30", "6,0"));
    // 6,0 over 1 h 30 min gives an average speed of 6 / 1.5 = 4.0.
    EXPECT_EQ(dm.Wf.text("MGeschw"), ValueChecks::formatDecimal(4.0, 0, 1));
    ASSERT_TRUE(addProtocol(1, "2", "Gültige Wf", "10:00", "11:30", ""));
    // Without a length no speed is stored.
    EXPECT_EQ(dm.Wf.text("MGeschw"), "");
    // A length stored with a decimal point (a file written on another system) is a length.
    ASSERT_TRUE(addProtocol(1, "3", "Gültige Wf", "10:00", "11:30", "7.5"));
    // 7.5 over 1.5 h gives 5.0.
    EXPECT_EQ(dm.Wf.text("MGeschw"), ValueChecks::formatDecimal(5.0, 0, 1));
    EXPECT_TRUE(ui.texts().isEmpty());
}

TEST_F(ProtocolRulesTest, StartAndEndTimesAreCheckedWhenSet)
{
    TableView &w = dm.Wf;
    w.insert();
    // A time mask of blanks is stored as empty.
    w.setText("WfStart", "  :");
    EXPECT_EQ(w.text("WfStart"), "");
    // 24:00 is refused with the hours-and-minutes range message, and the field stays empty.
    w.setText("WfStart", "24:00");
    // A non-digit is refused with the two-digit message, and the later valid time is stored.
    w.setText("WfEnde", "1x:00");
    w.setText("WfEnde", "12:30");
    EXPECT_EQ(w.text("WfStart"), "");
    EXPECT_EQ(w.text("WfEnde"), "12:30");
    EXPECT_EQ(ui.texts(),
              (QStringList{QStringLiteral("Der eingegebene Wert \"24:00\" stellt keine gültige Zeit dar!\rBitte Stunden 00 bis 23 und "
                                          "Minuten 00 bis 59 eingeben!"),
                           QStringLiteral("Der eingegebene Wert \"1x:00\" stellt keine gültige Zeit dar!\rBitte Stunden und Minuten "
                                          "zweistellig eingegeben!")}));
    // The insert is cancelled so the test ends with no pending record.
    w.cancel();
}

} // namespace
} // namespace kelvane
