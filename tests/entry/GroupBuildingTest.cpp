/*
 * Tests group building for a group regatta. The fixture creates a fresh file group in a temporary
 * folder and defines primary group classes 1 to 3, the overall secondary class 5, and the ordinary
 * classes 4 and 6 with two ordinary boats. Each test then adds group boats and drives
 * GroupBuilding directly, through its dialog TDlgGrup, or through the GroupsPage tab. Results are
 * read back from the sailors', classes', results' and crew files with TableScan, so the checks see
 * what was written. The tests cover meander and fixed-letter splits, checks that refuse with fixed
 * texts, new and final splits after scored races, manual entry, random qualifying ranks, reset,
 * and a rollback that leaves every boat, result and crew row in place when one post is refused.
 */
#include "entry/GroupBuilding.h"
#include "entry/GroupsPage.h"
#include "entry/TDlgGrup.h"

#include "data/FileGroup.h"
#include "data/Keys.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "data/TableBulk.h"
#include "support/ScriptedUserInterface.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace kelvane {
namespace {

// Full message texts that several tests compare whole, including the line breaks written as \r.
const QString QualiGap = QStringLiteral(
    "Der Qualifikations-Rang (\"Quali\"-Spalte) wurde lückenhaft eingetragen!\rFür jeden Segler muß hier ein Wert "
    "eingetragen werden (z. B. Platz in der Aktuellen Rangliste).\r\rDer Dialog zur Gruppenbildung wird abgebrochen!");
const QString BadLetter = QStringLiteral("Ungültige Eingabe!\rGültige Gruppenbezeichnugen sind B, G, R, und Y.");
const QString BadClass = QStringLiteral("Ungültige Eingabe!\rBitte die Klassennummer einer gültigen Primärklasse eingeben!");
const QString MissingGroup = QStringLiteral(
    "Bei mindestens einem Boote fehlt noch die Gruppenzuordnung!\r\rBitte stellen Sie sicher, dass alle Boote einer Gruppe "
    "zugeordnet sind,\rbevor Sie den Schalter \"Ende der Manuellen Gruppenbildung\" anklicken.");
const QString AlreadyDone = QStringLiteral("Die Gruppeneinteilung für alle Boote ist bereits abgeschlossen!\r\r"
                                           "Möchten Sie trotzdem noch die Gruppenzuordnung dieses Bootes ändern?");

/// A group regatta: primary group classes 1, 2 and 3, the overall class 5, and beside them the
/// ordinary class 4 with its secondary class 6. Boat "n" of the groups has qualifying rank n.
class GroupBuildingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test starts from an empty file group in its own temporary folder.
        ASSERT_TRUE(tmp.isValid());
        group.setDataFolder(tmp.path());
        group.NewFileGroup();
        ASSERT_TRUE(group.isOpen());
        // A regatta record is inserted only if the new group has none, so later GroupRecord reads
        // and writes find one.
        if (dm.Regatta.isEmpty()) {
            ASSERT_TRUE(dm.Regatta.insert());
            ASSERT_TRUE(dm.Regatta.post());
        }
        // Rules are built once the group is open. The default building at the foot of the fixture
        // has no rules; tests that need scoring build their own with rules.get().
        rules = std::make_unique<RecordRules>(dm, group, ui);
        addClass(1, "P", true);
        addClass(2, "P", true);
        addClass(3, "P", true);
        addClass(4, "P", false);
        addClass(5, "S", true);
        addClass(6, "S", false);
        // The cache is reloaded once, after all classes exist, so the rules know each class's kind
        // and group flag.
        rules->reloadClassCache();
        // Two boats of the ordinary classes that no group operation may touch.
        // expectOrdinaryBoatsKept checks them.
        addEntry(QStringLiteral("O1"), 4, 6, 0);
        addEntry(QStringLiteral("O2"), 4, 6, 0);
    }
    // The group is marked saved before closing, since most tests leave it modified.
    void TearDown() override
    {
        rules.reset();
        group.MarkSaved();
        group.CloseFileGroup();
    }

    // The class is posted first with its number and name, then edited for kind and group flag, so
    // those two fields are set on an existing record.
    void addClass(int nr, const char *kind, bool groupScoring)
    {
        TableView &k = dm.Klassen;
        ASSERT_TRUE(k.insert());
        k.setInteger(QStringLiteral("KlNr"), nr);
        k.setText(QStringLiteral("KlName"), QStringLiteral("Klasse %1").arg(nr));
        ASSERT_TRUE(k.post());
        ASSERT_TRUE(k.edit());
        k.setText(QStringLiteral("Kl_Art"), QString::fromLatin1(kind));
        k.setLogical(QStringLiteral("GR_Wert"), groupScoring);
        ASSERT_TRUE(k.post());
    }
    // A quali of 0 leaves QualRg unset. The gap tests use that to build a boat without a
    // qualifying rank.
    void addEntry(const QString &sail, int pkl, int sk1, int quali)
    {
        TableView &s = dm.Segler;
        ASSERT_TRUE(s.insert());
        s.setText(QStringLiteral("Nat"), QStringLiteral("GER"));
        s.setText(QStringLiteral("SNr"), sail);
        s.setText(QStringLiteral("PKl"), QString::number(pkl));
        s.setText(QStringLiteral("SK1"), QString::number(sk1));
        if (quali > 0)
            s.setInteger(QStringLiteral("QualRg"), quali);
        ASSERT_TRUE(s.post());
    }
    /// Boats "1" to "n" in class 1 with the overall class, qualifying rank = sail number.
    void addBoats(int n)
    {
        for (int i = 1; i <= n; ++i)
            addEntry(QString::number(i), 1, 5, i);
    }
    // The letter is the Gruppe field, quali is QualRg, and rank is GesamtRg. Only the first three
    // fields are trimmed.
    struct Row { QString pkl, sk1, letter, quali, rank; };
    /// Every entry by sail number.
    std::map<QString, Row> rows() const
    {
        // Keyed by sail number, so two boats with the same number collapse into one entry. The
        // tests with two boats "7" scan in stored order instead.
        std::map<QString, Row> result;
        TableScan scan(dm.Segler.filePath(), {QStringLiteral("SNr"), QStringLiteral("PKl"), QStringLiteral("SK1"),
                                              QStringLiteral("Gruppe"), QStringLiteral("QualRg"), QStringLiteral("GesamtRg")});
        while (scan.next())
            result[scan.text(0)] = {scan.text(1).trimmed(), scan.text(2).trimmed(), scan.text(3).trimmed(),
                                    scan.text(4), scan.text(5)};
        return result;
    }
    /// The primary classes of boats "1" to "n", in sail-number order.
    QString classesOf(int n) const
    {
        const auto all = rows();
        QString text;
        for (int i = 1; i <= n; ++i)
            text += all.at(QString::number(i)).pkl;
        return text;
    }
    // Letters of boats "1" to "n" joined in the same way.
    QString lettersOf(int n) const
    {
        const auto all = rows();
        QString text;
        for (int i = 1; i <= n; ++i)
            text += all.at(QString::number(i)).letter;
        return text;
    }
    void expectOrdinaryBoatsKept() const
    {
        for (const char *sail : {"O1", "O2"}) {
            const Row row = rows().at(QString::fromLatin1(sail));
            EXPECT_EQ(row.pkl, "4") << sail;
            EXPECT_EQ(row.sk1, "6") << sail;
            EXPECT_EQ(row.letter, "") << sail;
        }
    }
    // Rules are off so the marks can be written without checks. A "1" in the marks is what the
    // tests use to mean a scored race.
    void setMarks(int classNr, const QString &marks)
    {
        TDataModule2::RulesOff off(dm);
        ASSERT_TRUE(dm.Klassen.findKey({classNr}));
        ASSERT_TRUE(dm.Klassen.edit());
        dm.Klassen.setText(QStringLiteral("Gewert_Wf"), marks);
        ASSERT_TRUE(dm.Klassen.post());
    }
    QString marksOf(int classNr)
    {
        // The result of findKey is not checked. A missing class would return whatever record is
        // current.
        dm.Klassen.findKey({classNr});
        return dm.Klassen.text(QStringLiteral("Gewert_Wf"));
    }
    void setRanks(const std::map<QString, int> &ranks)
    {
        // Writes GesamtRg by SSNr straight into the file, then refreshes the table view so
        // GroupBuilding reads the new ranks.
        TableUpdate update(dm.Segler.filePath(), {QStringLiteral("GesamtRg")});
        TableScan scan(dm.Segler.filePath(), {QStringLiteral("SSNr"), QStringLiteral("SNr")});
        while (scan.next())
            if (auto it = ranks.find(scan.text(1)); it != ranks.end())
                update.apply({scan.text(0)}, {it->second});
        dm.Segler.refresh();
    }
    // The SSNr of the first boat with this sail number, or an empty key if there is none.
    QString keyOf(const QString &sail) const
    {
        TableScan scan(dm.Segler.filePath(), {QStringLiteral("SSNr"), QStringLiteral("SNr")});
        while (scan.next())
            if (scan.text(1) == sail)
                return scan.text(0);
        return {};
    }

    QTemporaryDir tmp;
    ScriptedUserInterface ui;
    TDataModule2 dm;
    FileGroup group{dm, ui};
    std::unique_ptr<RecordRules> rules;
    // The default building has no rules and a null last argument, as the tests construct it.
    GroupBuilding building{dm, ui, &group, nullptr};
};

TEST(MeanderGroups, WalkDownAndBackUp)
{
    // With 4 groups and 9 boats: 1,2,3,4 down, 4,3,2,1 back, then 1 again. 0 boats give an empty
    // list.
    struct Case { int count, groups; std::vector<int> expected; } cases[] = {
        {8, 3, {1, 2, 3, 3, 2, 1, 1, 2}},
        {5, 2, {1, 2, 2, 1, 1}},
        {9, 4, {1, 2, 3, 4, 4, 3, 2, 1, 1}},
        {0, 3, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(meanderGroups(c.count, c.groups), c.expected) << c.count << " x " << c.groups;
}

TEST(GroupLetterMap, EachPairingSendsTwoLettersToEachClass)
{
    // First group class 1, second 2: the classes of B, G, R, Y.
    const std::map<int, QString> expected{{1, "1122"}, {2, "2121"}, {3, "2112"}};
    // The first group class is 1 and the second is 2. Each pairing sends two of B, G, R and Y to
    // each class. Pairing 1 sends B and G to 1, pairing 2 sends B and R to 2, and pairing 3 sends
    // G and R to 1.
    for (const auto &[pairing, classes] : expected) {
        QString got;
        for (QChar letter : GroupLetters)
            got += QString::number(GroupRecord::classOfLetter(letter, pairing, 1, 2));
        EXPECT_EQ(got, classes) << pairing;
    }
    // A letter outside the four yields class 0.
    EXPECT_EQ(GroupRecord::classOfLetter(u'Q', 1, 1, 2), 0);
}

TEST_F(GroupBuildingTest, FirstMeanderSplitsByQualiAndLeavesTheOrdinaryClassAlone)
{
    addBoats(8);
    // The test calls the steps the dialog would: start, the quali and class checks, the class
    // info, then the split.
    ASSERT_EQ(building.startFirst(), GroupStart::Go);
    ASSERT_TRUE(building.checkQualiRanks());
    ASSERT_TRUE(building.checkMeanderClasses(3));
    building.showClassUsage(false, 3);
    ASSERT_TRUE(building.firstMeander(3));

    // Quali ranks 1 to 8 walk the three-group meander: 1,2,3,3,2,1,1,2.
    EXPECT_EQ(classesOf(8), "12332112");
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(rows().at(QString::number(i)).sk1, "5");
    expectOrdinaryBoatsKept();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral(
                              "Info über die Verwendung von Klassen:\r\rFür die Gruppenwertung werden die Primärklassen  1, 2 "
                              "und 3  verwendet!\rFür die Ergebniseingabe und für die Wertung der Einzelgruppen bitte diese "
                              "Primärklassen heranziehen.\r\rDas Gesamtergebnis über alle Gruppen wird mit der Sekundärklasse  "
                              "5  ermittelt.")});
    dm.Regatta.first();
    // The split is stored in the regatta record as a meander over three groups.
    const GroupRecord stored = GroupRecord::read(dm.Regatta);
    EXPECT_EQ(stored.kind, GroupKind::Meander);
    EXPECT_EQ(stored.groups, 3);
    EXPECT_FALSE(group.IsSaved());
}

TEST_F(GroupBuildingTest, TheDialogChecksRefuseWithTheirMessages)
{
    addBoats(3);
    // Boat "9" has no qualifying rank, which is the gap the first check reports.
    addEntry(QStringLiteral("9"), 1, 5, 0);
    building.reload();
    EXPECT_FALSE(building.checkQualiRanks());
    // Four groups are asked for, but only three primary classes carry the group flag.
    EXPECT_FALSE(building.checkMeanderClasses(4));
    EXPECT_EQ(ui.texts(), (QStringList{QualiGap, QStringLiteral("Sie haben  4  Gruppen geplant, es ist/sind aber nur  3  "
                                                                  "Primärklasse(n) definiert!\rFür jede Gruppe muß eine "
                                                                  "Primärklasse mit Kennzeichen \"Gr-W\" definiert sein!\r\r"
                                                                  "Der Dialog zur Gruppenbildung wird abgebrochen!")}));

    // Races of a group scored: the first split is over; before any, no new split.
    ui.messages.clear();
    // firstMeander does not repeat the quali check, so the split succeeds despite the gap.
    ASSERT_TRUE(building.firstMeander(2));
    // Before any race is scored, a new split is refused. After one mark in class 2, the first
    // split is refused instead.
    EXPECT_EQ(building.startNew(false), GroupStart::Refused);
    setMarks(2, QStringLiteral("1"));
    EXPECT_EQ(building.startFirst(), GroupStart::Refused);
    EXPECT_EQ(ui.texts(),
              (QStringList{QStringLiteral("In der Gruppenwertung wurden bisher noch keine Wettfahrten gesegelt und gewertet!\r"
                                          "Bitte Starten Sie den Dialog \"Gruppenbildung vor dem ersten Start\"!"),
                           QStringLiteral("In der Gruppenwertung wurden bereits Wettfahrten gesegelt und gewertet!\r"
                                          "Eine \"Gruppenbildung vor dem ersten Start\" ist nicht mehr möglich!\r\r"
                                          "Bitte Starten Sie den Dialog \"Neue Gruppenbildung nach gesegelten Wettfahrten\"!")}));

    // The final split names classes that are no group classes, or one class twice.
    ui.messages.clear();
    // Class 9 does not exist, class 4 has no group flag, and class 2 cannot be both gold and
    // silver. Each refusal ends with the same tail.
    EXPECT_FALSE(building.checkFinalClasses(9, 2));
    EXPECT_FALSE(building.checkFinalClasses(1, 4));
    EXPECT_FALSE(building.checkFinalClasses(2, 2));
    const QString tail = QStringLiteral("\rBitte überprüfen Sie die Klassen-Definitionen.\r\r"
                                        "Der Dialog zur Vorbereitung der Finalläufe wird abgebrochen!");
    EXPECT_EQ(ui.texts(),
              (QStringList{QStringLiteral("Die angegebene Klasse  9  existiert nicht!") + tail,
                           QStringLiteral("Die angegebene Klasse  4  ist entweder keine Primärklasse oder\r"
                                          "das Kennzeichen \"Gr-W\" wurde nicht gesetzt!")
                               + tail,
                           QStringLiteral("Für die Gold- und die Silbergruppe wurde dieselbe Klasse  2  angegeben!\r"
                                          "Die beiden Gruppen müssen in verschiedenen Primärklassen segeln.")
                               + tail}));
}

TEST_F(GroupBuildingTest, FixedGroupsDealLettersByTheMeanderOverFourAndPairThem)
{
    addBoats(8);
    building.reload();
    ASSERT_TRUE(building.checkFixedClasses());
    building.showClassUsage(true, 2);
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral(
                              "Info über die Verwendung von Klassen:\r\rFür die Gruppenwertung werden die Primärklassen  1  und  "
                              "2  verwendet!\rFür die Ergebniseingabe und für die Wertung der Einzelgruppen bitte diese "
                              "Primärklassen heranziehen.\r\rDas Gesamtergebnis über beide Gruppen wird mit der Sekundärklasse  "
                              "5  ermittelt.")});
    ASSERT_TRUE(building.firstFixed(2));
    // Eight boats walk the meander over the four letters: B,G,R,Y,Y,R,G,B.
    EXPECT_EQ(lettersOf(8), "BGRYYRGB");
    // Pairing 2: B and R sail in the second group class, G and Y in the first.
    EXPECT_EQ(classesOf(8), "21211212");
    expectOrdinaryBoatsKept();

    // New pairs keep the letters; new letters come only after the confirmation.
    ASSERT_TRUE(building.newFixed(1, false));
    EXPECT_EQ(lettersOf(8), "BGRYYRGB");
    EXPECT_EQ(classesOf(8), "11222211");
    // Asking for new letters needs a confirmation. A No returns false and leaves the classes as
    // they were.
    ui.answerNext(Answer::No);
    EXPECT_FALSE(building.newFixed(3, true));
    EXPECT_EQ(classesOf(8), "11222211");
}

TEST_F(GroupBuildingTest, ANewSplitFixesTheRacesSailedAndRefusesABoatOutsideTheOverallClass)
{
    addBoats(6);
    building.reload();
    ASSERT_TRUE(building.firstMeander(2));
    // After the meander, classes 1, 2 and 5 each hold three scored races.
    setMarks(1, QStringLiteral("111"));
    setMarks(2, QStringLiteral("111"));
    setMarks(5, QStringLiteral("111"));
    building.reload();
    // Fixing turns each 1 into 2 in the group classes. The overall class keeps its 1s, and class
    // 3, which received no boat from the two-group meander, keeps its unscored marks.
    ASSERT_TRUE(building.fixRaces());
    EXPECT_EQ(marksOf(1), "222");
    EXPECT_EQ(marksOf(2), "222");
    EXPECT_EQ(marksOf(5), "111"); // the overall class keeps its marks
    EXPECT_EQ(marksOf(3), "000000000000000");

    {
        TDataModule2::RulesOff off(dm);
        ASSERT_TRUE(dm.Segler.findKey({keyOf(QStringLiteral("4"))}));
        dm.Segler.edit();
        // Boat "4" loses its overall class, so the new split finds a gap in class 5 and is
        // refused.
        dm.Segler.clearField(QStringLiteral("SK1"));
        ASSERT_TRUE(dm.Segler.post());
    }
    EXPECT_FALSE(building.newMeander());
    EXPECT_EQ(ui.texts().value(0), QStringLiteral("Die Zuordnung der Boote zur Sekundärklasse  5  ist lückenhaft\r"
                                                  "Bitte überprüfen Sie die Sekundärklasse.\r\rDer Dialog wird abgebrochen!"));
    // The refusal leaves the split from the first meander in place: 1,2,2,1,1,2.
    EXPECT_EQ(classesOf(6), "122112");
}

// A new split ranks the boats by the overall class's run. The run is made again unless the
// class's record says nothing changed since its last one.
TEST_F(GroupBuildingTest, ANewSplitScoresTheOverallClassAgainOnlyWhenItIsOutOfDate)
{
    addBoats(6);
    // This building has the rules, so it can score the overall class before a new split.
    GroupBuilding withRules(dm, ui, &group, rules.get());
    withRules.reload();
    ASSERT_TRUE(withRules.firstMeander(2));
    EXPECT_EQ(classesOf(6), "122112");
    {
        // Race 1: boats 5 and 6 win their groups, 1 and 2 are last.
        TDataModule2::RulesOff off(dm);
        // Race 1 in group class 1 (boats 1, 4, 5) and in group class 2 (boats 2, 3, 6). A fresh
        // scoring of the overall class would therefore put 5 and 6 first and 1 and 2 last.
        for (const auto &[sail, place] : std::map<QString, int>{{"5", 1}, {"4", 2}, {"1", 3}, {"6", 1}, {"3", 2}, {"2", 3}}) {
            ASSERT_TRUE(dm.Ergeb.insert());
            dm.Ergeb.setText(QStringLiteral("SSNr"), keyOf(sail));
            dm.Ergeb.setInteger(QStringLiteral("Wfx"), 1);
            dm.Ergeb.setInteger(QStringLiteral("Wf"), 1);
            dm.Ergeb.setText(QStringLiteral("GesegRang"), QString::number(place));
            ASSERT_TRUE(dm.Ergeb.post());
        }
    }
    for (int n : {1, 2, 5})
        setMarks(n, QStringLiteral("1"));
    // Writes the given ranks and sets the class record's Gewert_Ok to "J", then reloads the cache
    // so the rules see the overall class as up to date.
    auto overallUpToDate = [&](const std::map<QString, int> &ranks) {
        setRanks(ranks);
        TDataModule2::RulesOff off(dm);
        ASSERT_TRUE(dm.Klassen.findKey({5}));
        ASSERT_TRUE(dm.Klassen.edit());
        dm.Klassen.setText(QStringLiteral("Gewert_Ok"), QStringLiteral("J"));
        ASSERT_TRUE(dm.Klassen.post());
        rules->reloadClassCache();
    };
    const std::map<QString, int> byHand{{"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5", 5}, {"6", 6}};

    // Up to date: the stored ranks stand (a run would rank boats 1 and 2 last).
    overallUpToDate(byHand);
    withRules.reload();
    ASSERT_TRUE(withRules.newMeander()) << ui.texts().join(u'|').toStdString();
    // Nothing changed since the record was set, so the hand-written ranks 1 to 6 stand.
    EXPECT_EQ(rows().at("1").rank, "1");
    EXPECT_EQ(rows().at("6").rank, "6");
    // Moving boats between the groups leaves the overall result as it was.
    dm.Klassen.refresh();
    ASSERT_TRUE(dm.Klassen.findKey({5}));
    // Moving the boats between groups leaves the overall class marked as up to date.
    EXPECT_EQ(dm.Klassen.text(QStringLiteral("Gewert_Ok")), "J");

    // A result of a group changed since: the split scores the overall class first.
    overallUpToDate(byHand);
    // A stored result for boat "4" makes the overall class out of date again, so the next split
    // scores it first.
    rules->resultStored(keyOf(QStringLiteral("4")));
    withRules.reload();
    ASSERT_TRUE(withRules.newMeander()) << ui.texts().join(u'|').toStdString();
    // After the new scoring, boats 1 and 2 rank 5th or lower, and boats 5 and 6 rank in the first
    // two places.
    for (const char *last : {"1", "2"})
        EXPECT_GE(rows().at(QString::fromLatin1(last)).rank.toInt(), 5) << last;
    for (const char *first : {"5", "6"})
        EXPECT_LE(rows().at(QString::fromLatin1(first)).rank.toInt(), 2) << first;
}

TEST_F(GroupBuildingTest, GoldTakesTheFirstBoatsOfTheOverallRanking)
{
    addBoats(70);
    building.reload();
    ASSERT_TRUE(building.firstMeander(2));
    // Overall rank = 71 − sail number: boats 41 to 70 are the first thirty.
    std::map<QString, int> ranks;
    for (int i = 1; i <= 70; ++i)
        ranks[QString::number(i)] = 71 - i;
    setRanks(ranks);
    // The 30 best boats by overall rank go to gold class 3 and all the others to silver class 2.
    // Every boat keeps SK1 5.
    ASSERT_TRUE(building.finalSplit(30, 3, 2));
    const auto all = rows();
    for (int i = 1; i <= 70; ++i) {
        // Boats 41 to 70 hold ranks 1 to 30, so they are gold.
        EXPECT_EQ(all.at(QString::number(i)).pkl, i > 40 ? "3" : "2") << i;
        EXPECT_EQ(all.at(QString::number(i)).sk1, "5") << i;
    }
    expectOrdinaryBoatsKept();
    dm.Regatta.first();
    const GroupRecord stored = GroupRecord::read(dm.Regatta);
    EXPECT_EQ(stored.kind, GroupKind::GoldSilver);
    EXPECT_EQ(stored.goldBoats, 30);
    EXPECT_EQ(stored.goldClass, 3);
    EXPECT_EQ(stored.silverClass, 2);

    // Typing a class in the grid now asks first.
    building.reload();
    // After a final split, typing a class asks first. A No refuses the change and boat "1" stays
    // in class 2.
    ui.answerNext(Answer::No);
    EXPECT_FALSE(building.setClass(keyOf(QStringLiteral("1")), QStringLiteral("3")));
    EXPECT_EQ(ui.texts().value(0), AlreadyDone);
    EXPECT_EQ(rows().at(QStringLiteral("1")).pkl, "2");
}

TEST_F(GroupBuildingTest, ManualLettersAreCheckedAndTheEndWaitsForEveryBoat)
{
    addBoats(4);
    building.reload();
    // Manual letters with two groups clear the classes of every group boat, open the letter column
    // and close the class column.
    ASSERT_TRUE(building.startManual(true, 2, 1));
    EXPECT_EQ(classesOf(4), "");
    EXPECT_TRUE(building.letterEditable());
    EXPECT_FALSE(building.classEditable());

    // A lower-case letter is stored upper-case. Under pairing 1, R sends the boat to class 2, and
    // it gets overall class 5.
    ASSERT_TRUE(building.setLetter(keyOf(QStringLiteral("1")), QStringLiteral("r")));
    EXPECT_EQ(rows().at(QStringLiteral("1")).letter, "R");
    EXPECT_EQ(rows().at(QStringLiteral("1")).pkl, "2");
    EXPECT_EQ(rows().at(QStringLiteral("1")).sk1, "5");

    // "Q" clears letter, class and overall class of the row.
    EXPECT_FALSE(building.setLetter(keyOf(QStringLiteral("1")), QStringLiteral("Q")));
    EXPECT_EQ(ui.texts(), QStringList{BadLetter});
    const Row cleared = rows().at(QStringLiteral("1"));
    EXPECT_EQ(cleared.letter + cleared.pkl + cleared.sk1, "");

    for (const char *sail : {"1", "2", "3"})
        ASSERT_TRUE(building.setLetter(keyOf(QString::fromLatin1(sail)), QStringLiteral("G")));
    // The end is refused while boat "4" has no letter, and it succeeds once it has one.
    EXPECT_FALSE(building.endManual());
    EXPECT_EQ(ui.texts().last(), MissingGroup);
    ASSERT_TRUE(building.setLetter(keyOf(QStringLiteral("4")), QStringLiteral("Y")));
    ASSERT_TRUE(building.endManual());
    EXPECT_EQ(building.record().kind, GroupKind::Fixed);
    // G sends a boat to class 1 and Y to class 2: "1112".
    EXPECT_EQ(classesOf(4), "1112");
    expectOrdinaryBoatsKept();

    // Fixed groups are closed: a change asks first.
    ui.answerNext(Answer::Yes);
    // A change after the end asks first. A Yes lets B move boat "4" into class 1.
    ASSERT_TRUE(building.setLetter(keyOf(QStringLiteral("4")), QStringLiteral("B")));
    EXPECT_EQ(ui.texts().last(), AlreadyDone);
    EXPECT_EQ(classesOf(4), "1111");
}

TEST_F(GroupBuildingTest, ManualClassesTakeOnlyAGroupClassDigit)
{
    addBoats(3);
    building.reload();
    ASSERT_TRUE(building.startManual(false, 3, 0));
    // Class 4 has no group flag, "12" is two digits, and "x" and "" are not digits. All four get
    // the same refusal.
    for (const char *text : {"4", "12", "x", ""})
        EXPECT_FALSE(building.setClass(keyOf(QStringLiteral("1")), QString::fromLatin1(text))) << text;
    EXPECT_EQ(ui.texts(), QStringList(4, BadClass));
    ASSERT_TRUE(building.setClass(keyOf(QStringLiteral("1")), QStringLiteral("3")));
    ASSERT_TRUE(building.setClass(keyOf(QStringLiteral("2")), QStringLiteral("1")));
    // Boat 3 still has no class, so the end is refused. Once it has one, the record's kind is
    // Meander.
    EXPECT_FALSE(building.endManual()); // boat 3 has no class
    ASSERT_TRUE(building.setClass(keyOf(QStringLiteral("3")), QStringLiteral("2")));
    ASSERT_TRUE(building.endManual());
    EXPECT_EQ(building.record().kind, GroupKind::Meander);
    EXPECT_EQ(classesOf(3), "312");
    EXPECT_EQ(rows().at(QStringLiteral("1")).sk1, "5");
}

TEST_F(GroupBuildingTest, RandomQualiDrawsEveryGroupBoatOnceAndTouchesNoOtherBoat)
{
    addBoats(12);
    building.reload();
    // A fixed seed makes the draw repeatable.
    building.setRandomSeed(7);
    ui.answerNext(Answer::Yes);
    ASSERT_TRUE(building.randomQuali());
    auto drawn = [&] {
        QStringList ranks;
        for (int i = 1; i <= 12; ++i)
            ranks << rows().at(QString::number(i)).quali;
        return ranks;
    };
    const QStringList first = drawn();
    QStringList sorted = first;
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    QStringList expected;
    for (int i = 1; i <= 12; ++i)
        expected << QString::number(i);
    // The drawn ranks are a permutation of 1 to 12 that differs from the sail-number order.
    // Ordinary boats get no rank.
    EXPECT_EQ(sorted, expected);
    EXPECT_NE(first, expected);
    EXPECT_EQ(rows().at(QStringLiteral("O1")).quali, "");

    // The same seed draws the same ranks; No draws nothing.
    ui.answerNext(Answer::Yes);
    // The same seed draws the same ranks again. Answering No draws nothing and returns false.
    ASSERT_TRUE(building.randomQuali());
    EXPECT_EQ(drawn(), first);
    ui.answerNext(Answer::No);
    EXPECT_FALSE(building.randomQuali());
}

TEST_F(GroupBuildingTest, ResetClearsTheGroupBoatsBeforeTheFirstRaceAndKeepsThemAfter)
{
    addBoats(4);
    building.reload();
    ASSERT_TRUE(building.firstFixed(1));
    ui.answerNext(Answer::Yes);
    // Before any scored race, a reset clears letter, class and SK1 of every group boat. The
    // record's kind becomes None while its group count stays 2.
    ASSERT_TRUE(building.reset());
    for (int i = 1; i <= 4; ++i) {
        const Row row = rows().at(QString::number(i));
        EXPECT_EQ(row.letter + row.pkl + row.sk1, "") << i;
    }
    expectOrdinaryBoatsKept();
    dm.Regatta.first();
    EXPECT_EQ(GroupRecord::read(dm.Regatta).kind, GroupKind::None);
    EXPECT_EQ(GroupRecord::read(dm.Regatta).groups, 2);

    // The cleared boats still belong to the groups: a new split takes them again.
    ASSERT_TRUE(building.firstMeander(3));
    EXPECT_EQ(classesOf(4), "1233");
    setMarks(1, QStringLiteral("1"));
    ui.answerNext(Answer::Yes);
    // With a scored race, the reset keeps the classes and clears only the record's kind. startNew
    // is then refused because no groups were formed.
    ASSERT_TRUE(building.reset());
    EXPECT_EQ(classesOf(4), "1233");
    dm.Regatta.first();
    EXPECT_EQ(GroupRecord::read(dm.Regatta).kind, GroupKind::None);
    // Nothing is left to split anew.
    ui.messages.clear();
    EXPECT_EQ(building.startNew(false), GroupStart::Refused);
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Es wurden noch keine Gruppen gebildet!\r"
                                                     "Die Boote behalten ihre bisherige Gruppeneinteilung.")});
}

TEST_F(GroupBuildingTest, TheDialogWalksItsPagesForwardAndBack)
{
    addBoats(6);
    TDlgGrup dialog(building);
    bool stored = false;
    // The warning setting reads and writes a local flag, so the test can see when the dialog
    // stores it.
    dialog.setWarningSetting([&] { return stored; }, [&](bool off) { stored = off; });

    // Meander, three groups, automatic: 1 → 2 → 11 → 3, with a step back on the way.
    ASSERT_TRUE(dialog.begin(TDlgGrup::Command::First));
    EXPECT_EQ(dialog.page(), 1);
    EXPECT_FALSE(dialog.backEnabled());
    dialog.WeiterClick();
    EXPECT_EQ(dialog.page(), 2);
    dialog.groups = 3;
    // Three groups lead to page 11. Stepping back returns to page 2, and walking forward again
    // reaches page 3, the last page.
    dialog.WeiterClick();
    EXPECT_EQ(dialog.page(), 11);
    dialog.ZurueckClick();
    EXPECT_EQ(dialog.page(), 2);
    dialog.WeiterClick();
    dialog.WeiterClick();
    EXPECT_EQ(dialog.page(), 3);
    EXPECT_EQ(dialog.nextCaption(), "Beenden");
    // The last Weiter performs the split: the six boats follow the three-group meander
    // 1,2,3,3,2,1.
    dialog.WeiterClick();
    EXPECT_TRUE(dialog.finished());
    EXPECT_TRUE(dialog.done());
    EXPECT_EQ(classesOf(6), "123321");
    EXPECT_EQ(ui.texts().size(), 2); // the class usage, once per class check passed
    ui.messages.clear();

    // Fixed letters by hand: 1 → 12 → 13 → 14 clears the boats and waits for the letters.
    ASSERT_TRUE(dialog.begin(TDlgGrup::Command::First));
    dialog.fixed = true;
    dialog.WeiterClick();
    EXPECT_EQ(dialog.page(), 12);
    dialog.manual = true;
    dialog.WeiterClick();
    EXPECT_EQ(dialog.page(), 13);
    dialog.pairing = 3;
    dialog.WeiterClick();
    EXPECT_EQ(dialog.page(), 14);
    // Leaving page 14 starts manual fixed building with pairing 3. The boats lose their classes
    // and wait for letters.
    dialog.WeiterClick();
    EXPECT_TRUE(dialog.done());
    EXPECT_EQ(building.record().kind, GroupKind::ManualFixed);
    EXPECT_EQ(building.record().pairing, 3);
    EXPECT_EQ(classesOf(6), "");

    // A new split opens only after the manual building ended and races were sailed; the
    // warning comes first until it is switched off.
    EXPECT_FALSE(dialog.begin(TDlgGrup::Command::New));
    for (int i = 1; i <= 6; ++i)
        ASSERT_TRUE(building.setLetter(keyOf(QString::number(i)), i % 2 ? QStringLiteral("B") : QStringLiteral("G")));
    ASSERT_TRUE(building.endManual());
    setMarks(1, QStringLiteral("1"));
    ui.messages.clear();
    // Once manual building has ended and a race is marked, the new split opens on warning page 10.
    // Switching the warning off is stored through the setter, and the dialog moves on to page 7.
    ASSERT_TRUE(dialog.begin(TDlgGrup::Command::New));
    EXPECT_EQ(dialog.page(), 10);
    EXPECT_EQ(dialog.header(), "Warnung !!!");
    dialog.warningOff = true;
    dialog.WeiterClick();
    EXPECT_TRUE(stored);
    EXPECT_EQ(dialog.page(), 7);
    // Cancel finishes the dialog without doing anything.
    dialog.AbbrechenClick();
    EXPECT_TRUE(dialog.finished());
    EXPECT_FALSE(dialog.done());
    // The final split opens on page 8 without any message.
    ASSERT_TRUE(dialog.begin(TDlgGrup::Command::Final));
    EXPECT_EQ(dialog.page(), 8);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(GroupBuildingTest, ADialogCheckThatRefusesClosesTheDialog)
{
    addBoats(3);
    addEntry(QStringLiteral("9"), 1, 5, 0);
    TDlgGrup dialog(building);
    ASSERT_TRUE(dialog.begin(TDlgGrup::Command::First));
    // The quali check on the first Weiter refuses, and the refusal closes the dialog instead of
    // moving to the next page.
    dialog.WeiterClick();
    EXPECT_TRUE(dialog.finished());
    EXPECT_FALSE(dialog.done());
    EXPECT_EQ(ui.texts(), QStringList{QualiGap});
}

TEST_F(GroupBuildingTest, TheTabShowsTheGroupBoatsAndOpensItsColumnsByKind)
{
    addBoats(3);
    GroupsPage page(dm, group, *rules, ui);
    page.enter();
    // Only the group boats are listed, not the ordinary ones. Before manual building, both the
    // letter and the class columns are closed.
    ASSERT_EQ(page.rowCount(), 3); // the ordinary boats are not listed
    EXPECT_EQ(page.cell(0, GroupsPage::SailNumber), "1");
    EXPECT_EQ(page.cell(0, GroupsPage::Quali), "1");
    EXPECT_EQ(page.cell(0, GroupsPage::Rank), "");
    EXPECT_EQ(page.cell(0, GroupsPage::Secondary), "5");
    EXPECT_FALSE(page.buttonEnabled(QStringLiteral("BtnManualDone")));
    EXPECT_FALSE(page.cellEditable(GroupsPage::Letter));
    EXPECT_FALSE(page.cellEditable(GroupsPage::Primary));
    // The qualifying rank is typed here too: a whole number up to 999.
    page.cellEdited(2, GroupsPage::Quali, QStringLiteral("12"));
    for (const char *refused : {"1000", "0", "1a"})
        page.cellEdited(2, GroupsPage::Quali, QString::fromLatin1(refused));
    EXPECT_EQ(page.cell(2, GroupsPage::Quali), "12");
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.texts().value(0), QStringLiteral("Ungültige Eingabe!\rDer Qualifikations-Rang ist eine Zahl von 1 bis 999."));
    EXPECT_EQ(ui.texts().value(1), ui.texts().value(0));
    ui.messages.clear();

    // After manual building starts, the tab must be entered again so its done button and letter
    // column are opened.
    ASSERT_TRUE(page.building().startManual(true, 2, 1));
    page.enter();
    EXPECT_TRUE(page.buttonEnabled(QStringLiteral("BtnManualDone")));
    EXPECT_TRUE(page.cellEditable(GroupsPage::Letter));
    page.cellEdited(0, GroupsPage::Letter, QStringLiteral("Q"));
    page.cellEdited(1, GroupsPage::Letter, QStringLiteral("y"));
    EXPECT_EQ(ui.texts(), QStringList{BadLetter});
    // "y" is shown as "Y", and class 2 appears in the same row.
    EXPECT_EQ(page.cell(1, GroupsPage::Letter), "Y");
    EXPECT_EQ(page.cell(1, GroupsPage::Primary), "2");
    // Only boat 2 has a letter, so the done button reports the missing groups.
    page.BtnManualDoneClick();
    EXPECT_EQ(ui.texts().last(), MissingGroup);

    // A scored race closes the first building; the dialog is not opened.
    setMarks(1, QStringLiteral("1"));
    ui.messages.clear();
    // With a scored race, the start button is refused and the dialog finishes without opening.
    page.BtnAnfangClick();
    EXPECT_TRUE(ui.texts().value(0).startsWith("In der Gruppenwertung wurden bereits Wettfahrten gesegelt und gewertet!"));
    EXPECT_TRUE(page.dialog().finished());
}

TEST_F(GroupBuildingTest, ABoatRefusedOnTheWayLeavesEveryBoatOfTheSplitWhereItWas)
{
    // Two boats "7" may sail in different groups, never in the same one.
    addEntry(QStringLiteral("7"), 1, 5, 1);
    addEntry(QStringLiteral("8"), 1, 5, 2);
    addEntry(QStringLiteral("9"), 1, 5, 3);
    // The second "7" has quali 4. The two-group meander 1,2,2,1 puts it into group 1 next to the
    // first "7".
    addEntry(QStringLiteral("7"), 2, 5, 4);
    building.reload();
    EXPECT_FALSE(building.firstMeander(2));
    EXPECT_EQ(ui.texts().value(0).left(40), QStringLiteral("Diese Segel-Nummer ist unter diesem Nati"));
    QStringList classes;
    // Scanned in stored order and sorted, because rows() would merge the two boats "7".
    TableScan scan(dm.Segler.filePath(), {QStringLiteral("SNr"), QStringLiteral("PKl")}, {}, TableScan::StoredOrder);
    while (scan.next())
        classes << scan.text(0) + u'/' + scan.text(1).trimmed();
    classes.sort();
    // Every boat, the ordinary ones included, stays in the class it had. The record's kind stays
    // None.
    EXPECT_EQ(classes, (QStringList{"7/1", "7/2", "8/1", "9/1", "O1/4", "O2/4"}));
    dm.Regatta.first();
    EXPECT_EQ(GroupRecord::read(dm.Regatta).kind, GroupKind::None);
}

TEST_F(GroupBuildingTest, ASplitTakesEachBoatsResultsAndCrewToItsNewKeyAndDropsWhatStoodThere)
{
    // Two boats "7": B leaves class 2 for 3 before A moves from 1 into the key B has just left.
    // Results were left under boat "4"'s key in class 3 by an entry deleted long ago.
    addEntry(QStringLiteral("1"), 1, 5, 1);
    addEntry(QStringLiteral("2"), 1, 5, 2);
    addEntry(QStringLiteral("7"), 2, 5, 3); // B: meander group 3
    addEntry(QStringLiteral("4"), 1, 5, 4); //    group 3
    addEntry(QStringLiteral("7"), 1, 5, 5); // A: group 2
    addEntry(QStringLiteral("6"), 1, 5, 6); //    group 1
    // Keys for boat "7" in class 1 and in class 2, built with the same arguments the split uses
    // for the new keys.
    const QString a = Keys::makeSSNr("7", "GER", 1, 0), b = Keys::makeSSNr("7", "GER", 2, 0);
    ASSERT_TRUE(dm.Crew.isOpen());
    {
        TDataModule2::RulesOff off(dm);
        auto result = [&](const QString &key, int race, const char *rank) {
            ASSERT_TRUE(dm.Ergeb.insert());
            dm.Ergeb.setText(QStringLiteral("SSNr"), key);
            dm.Ergeb.setInteger(QStringLiteral("Wfx"), race);
            dm.Ergeb.setInteger(QStringLiteral("Wf"), race);
            dm.Ergeb.setText(QStringLiteral("GesegRang"), QString::fromLatin1(rank));
            ASSERT_TRUE(dm.Ergeb.post());
        };
        result(a, 1, "11");
        result(a, 2, "12");
        result(b, 1, "21");
        // A result under the key that boat "4" will take in class 3, with no boat behind it. The
        // split must drop it.
        result(Keys::makeSSNr("4", "GER", 3, 0), 1, "99");
        TableUpdate crew(dm.Crew.filePath(), {QStringLiteral("Crew4Name")});
        ASSERT_TRUE(crew.apply({a}, {QStringLiteral("Anna")}));
        ASSERT_TRUE(crew.apply({b}, {QStringLiteral("Berta")}));
    }
    GroupBuilding withRules(dm, ui, &group, rules.get());
    withRules.reload();
    ASSERT_TRUE(withRules.firstMeander(3)) << ui.texts().join(u'|').toStdString();
    // The meander over three groups gives 1, 2, 3 for boats 1, 2 and B, then 3 for boat 4 and 1
    // for boat 6.
    EXPECT_EQ(classesOf(2) + rows().at("4").pkl + rows().at("6").pkl, "1231");

    std::map<QString, QString> results; // key, race -> rank
    TableScan scan(dm.Ergeb.filePath(), {QStringLiteral("SSNr"), QStringLiteral("Wfx"), QStringLiteral("GesegRang"),
                                         QStringLiteral("SNr"), QStringLiteral("Nat")});
    while (scan.next()) {
        results[scan.text(0) + u'/' + scan.text(1)] = scan.text(2);
        // Every result left belongs to a boat "7", so the stray result under boat "4"'s new key is
        // gone.
        EXPECT_EQ(scan.text(3) + scan.text(4), QStringLiteral("7GER"));
    }
    const QString a2 = Keys::makeSSNr("7", "GER", 2, 0), b3 = Keys::makeSSNr("7", "GER", 3, 0);
    // A's two results move to its class-2 key and B's result to its class-3 key, with their ranks
    // kept.
    EXPECT_EQ(results, (std::map<QString, QString>{{a2 + "/1", "11"}, {a2 + "/2", "12"}, {b3 + "/1", "21"}}));
    std::map<QString, QString> crews;
    TableScan crewScan(dm.Crew.filePath(), {QStringLiteral("SSNr"), QStringLiteral("Crew4Name")});
    while (crewScan.next())
        crews[crewScan.text(0)] = crewScan.text(1);
    // Eight boats, eight crew rows: A's and B's names follow their new keys, A's old key holds no
    // crew row, and every other boat keeps exactly one.
    EXPECT_EQ(crews.size(), 8u);
    EXPECT_EQ(crews[a2], QStringLiteral("Anna"));
    EXPECT_EQ(crews[b3], QStringLiteral("Berta"));
    EXPECT_EQ(crews.count(a), 0u);
    for (const char *sail : {"1", "2", "4", "6", "O1", "O2"})
        EXPECT_EQ(crews.count(keyOf(QString::fromLatin1(sail))), 1u) << sail;
}

TEST_F(GroupBuildingTest, ARefusedSplitLeavesEveryBoatsResultsAndCrewWhereTheyWere)
{
    addEntry(QStringLiteral("7"), 1, 5, 1);
    addEntry(QStringLiteral("8"), 1, 5, 2);
    addEntry(QStringLiteral("9"), 1, 5, 3);
    // With quali 4 this boat follows the meander into group 1, where the first "7" already sails,
    // so the split is refused.
    addEntry(QStringLiteral("7"), 2, 5, 4); // would join the other "7" in group 1
    ASSERT_TRUE(dm.Crew.isOpen());
    auto keysIn = [](const QString &file) {
        QStringList keys;
        TableScan scan(file, {QStringLiteral("SSNr")}, {}, TableScan::StoredOrder);
        while (scan.next())
            keys << scan.text(0);
        keys.sort();
        return keys;
    };
    {
        TDataModule2::RulesOff off(dm);
        for (const QString &key : {keyOf("8"), keyOf("9"), Keys::makeSSNr("7", "GER", 2, 0)}) {
            ASSERT_TRUE(dm.Ergeb.insert());
            dm.Ergeb.setText(QStringLiteral("SSNr"), key);
            dm.Ergeb.setInteger(QStringLiteral("Wfx"), 1);
            ASSERT_TRUE(dm.Ergeb.post());
        }
    }
    // Sorted key lists of the results and crew files, taken before the split.
    const QStringList results = keysIn(dm.Ergeb.filePath()), crews = keysIn(dm.Crew.filePath());
    GroupBuilding withRules(dm, ui, &group, rules.get());
    withRules.reload();
    EXPECT_FALSE(withRules.firstMeander(2));
    EXPECT_EQ(ui.texts().value(0).left(40), QStringLiteral("Diese Segel-Nummer ist unter diesem Nati"));
    // Boats "8" and "9" stay in class 1.
    EXPECT_EQ(classesOf(0) + rows().at("8").pkl + rows().at("9").pkl, "11");
    // Neither the results nor the crew rows were moved or dropped.
    EXPECT_EQ(keysIn(dm.Ergeb.filePath()), results);
    EXPECT_EQ(keysIn(dm.Crew.filePath()), crews);
}

} // namespace
} // namespace kelvane
