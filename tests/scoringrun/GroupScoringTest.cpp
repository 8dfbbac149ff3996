#include "entry/ResultEntry.h"
#include "scoringrun/ScoringPage.h"
#include "scoringrun/ScoringRun.h"
#include "support/MadeRegatta.h"

#include <gtest/gtest.h>

using namespace kelvane;
using namespace kelvane::groupfixtures;

namespace {

const QString OverallWarning = QStringLiteral(
    "Vorsicht! Die Ergebnisse der Wettfahrt 2  wurden im Rahmen der Gruppen-Wertung fixiert!\r"
    "Eine Änderung der Wertung dieser Wettfahrt führt zu falschen Ergebnissen im\r"
    "Endergebnis der Gruppen-Wertung.\r\r"
    "Soll die Wettfahrt trotzdem aus der Wertung genommen werden?");
const QString GroupWarning = QStringLiteral(
    "Vorsicht! Die Ergebnisse der Wettfahrt 1  wurden im Rahmen der Gruppen-Wertung fixiert,\r"
    "da diese Wettfahrt in einer anderen Gruppen-Aufteilung gesegelt wurde.\r"
    "Eine Änderung der Wertung dieser Wettfahrt führt zu falschen Ergebnissen!\r\r"
    "Soll die Wettfahrt trotzdem aus der Wertung genommen werden?");

/// Two groups after a new split (`twoGroupsAfterASplit`).
class GroupScoring : public MadeRegatta {
protected:
    void SetUp() override { open(twoGroupsAfterASplit()); }
    static QString key(int sailNumber) { return entryKey(sailNumber, 1); }
};

TEST_F(GroupScoring, TheOverallClassScoresItsGroupsFirstAndAddsTheFixedRaces)
{
    ScoringRun run(dm, ui, &group);
    ASSERT_TRUE(run.selectClass(QStringLiteral("3")));
    for (int w : {1, 2}) {
        EXPECT_TRUE(run.raceChecked(w));
        EXPECT_TRUE(run.fixChecked(w));
    }
    ASSERT_TRUE(run.start());
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join('|').toStdString();
    EXPECT_FALSE(group.IsSaved());

    // Race 2 was scored in the groups: a DNF scores the largest group + 1 = 5 in the group of
    // three as in the group of four. Race 1 keeps the points of its split.
    struct Expected { int boat; QString race1, race2, total, rank; } expected[] = {
        {4, "1.0 ", "1.0 ", "2.0", "1"}, {2, "1.0 ", "2.0 ", "3.0", "2"}, {1, "3.0 ", "1.0 ", "4.0", "3"},
        {6, "2.0 ", "3.0 ", "5.0", "4"}, {5, "4.0 ", "2.0 ", "6.0", "5"}, {3, "2.0 ", "5.0 ", "7.0", "6"},
        {7, "3.0 ", "5.0 ", "8.0", "7"}};
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.boat);
        EXPECT_EQ(resultField(key(e.boat), 1, "WfPkt"), e.race1);
        EXPECT_EQ(resultField(key(e.boat), 2, "WfPkt"), e.race2);
        EXPECT_EQ(entryField(key(e.boat), "GesamtPk"), e.total);
        EXPECT_EQ(entryField(key(e.boat), "GesamtRg"), e.rank);
    }
    // The groups keep their marks; each ran with its own.
    EXPECT_EQ(classField(1, "Gewert_Wf"), "210000000000000");
    EXPECT_EQ(classField(2, "Gewert_Wf"), "210000000000000");
    EXPECT_EQ(classField(3, "Gewert_Wf"), "220000000000000");
    EXPECT_EQ(classField(3, "Gewert_Ok"), "J");
}

TEST_F(GroupScoring, AGroupScoredAloneGivesADnfTheLargestGroupPlusOne)
{
    for (int k : {1, 2}) {
        SCOPED_TRACE(k);
        ScoringRun run(dm, ui, &group);
        ASSERT_TRUE(run.selectClass(QString::number(k)));
        ASSERT_TRUE(run.start());
        EXPECT_EQ(resultField(key(k == 1 ? 3 : 7), 2, "WfPkt"), "5.0 ");
        EXPECT_EQ(run.workspace().statistics(2).dnfValue, 5.0f);
    }
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join('|').toStdString();
}

TEST_F(GroupScoring, UntickingAFixedRaceAsksAndCancelTicksItAgain)
{
    ScoringPage page(dm, ui, group);
    ScoringRun &run = page.run();
    struct Click {
        const char *cls;
        int race;
        bool fixBox;
        std::optional<Answer> answer; // to the warning, when one is asked
        bool raceAfter, fixAfter;
        QString warning;
    } clicks[] = {
        // The overall class: taking a race out asks; ticking it again fixes it.
        {"3", 2, false, Answer::Cancel, true, true, OverallWarning},
        {"3", 2, true, Answer::Cancel, true, true, OverallWarning},
        {"3", 2, false, Answer::Ok, false, false, OverallWarning},
        // A group's class: its fixed race asks, the race of the current split does not.
        {"1", 1, true, Answer::Cancel, true, true, GroupWarning},
        {"1", 1, true, Answer::Ok, true, false, GroupWarning},
        {"1", 2, false, {}, false, false, QString()},
    };
    for (const Click &c : clicks) {
        SCOPED_TRACE(testing::Message() << "class " << c.cls << " race " << c.race << (c.fixBox ? " fix box" : " race box"));
        if (run.classNumber() != QString::fromLatin1(c.cls).toInt())
            page.classFieldLeft(QString::fromLatin1(c.cls));
        ui.messages.clear();
        if (c.answer)
            ui.answerNext(*c.answer);
        if (c.fixBox)
            page.fixBoxClicked(c.race, false);
        else
            page.raceBoxClicked(c.race, false);
        EXPECT_EQ(ui.texts(), c.warning.isEmpty() ? QStringList{} : QStringList{c.warning});
        EXPECT_EQ(run.raceChecked(c.race), c.raceAfter);
        EXPECT_EQ(run.fixChecked(c.race), c.fixAfter);
    }
    // Ticking a race of the overall class ticks its fix box too; of a group's class it does not.
    page.classFieldLeft(QStringLiteral("3"));
    ui.answerNext(Answer::Ok);
    page.raceBoxClicked(2, false);
    EXPECT_FALSE(run.fixChecked(2));
    page.raceBoxClicked(2, true);
    EXPECT_TRUE(run.fixChecked(2));
    page.classFieldLeft(QStringLiteral("2"));
    page.raceBoxClicked(2, false);
    page.raceBoxClicked(2, true);
    EXPECT_FALSE(run.fixChecked(2));
}

/// The final phase: 70 boats, the 30 best of the qualifying race in the gold class 1, the
/// others in the silver class 2, overall class 3. The qualifying race (fixed) gave boat i
/// i points; in the final race both groups finish in that order.
TEST_F(MadeRegatta, GoldBoatsRankAheadOfEverySilverBoat)
{
    ExchangeText file;
    file.regatta({{"RegName", "Final"}, {"GrupArt", "3"}, {"GrupZahl", "2"}, {"GrupGoldZahl", "30"},
                  {"GrupGoldKlNr", "1"}, {"GrupSilberKlNr", "2"}, {"GrupWfn", "J"}});
    file.addClass(groupClass(1, "P", "21")).addClass(groupClass(2, "P", "21")).addClass(groupClass(3, "S", "22"));
    for (int i = 1; i <= 70; ++i) {
        const bool gold = i <= 30;
        const QString final = QString::number(gold ? i : i - 30);
        add(file, {i, gold ? 1 : 2, 3, {{QString::number(i), i % 2 + 1, QStringLiteral("%1.0 ").arg(i)}, {final, gold ? 1 : 2, ""}}});
    }
    open(file.text());

    ScoringRun silver(dm, ui, &group);
    ASSERT_TRUE(silver.selectClass(QStringLiteral("2")));
    ASSERT_TRUE(silver.start());
    // The 5th of silver (boat 35: 35 + 5 points) is 35th overall.
    EXPECT_EQ(entryField(entryKey(35, 1), "GesamtRg"), "35");
    EXPECT_EQ(entryField(entryKey(31, 1), "GesamtRg"), "31");

    ScoringRun overall(dm, ui, &group);
    ASSERT_TRUE(overall.selectClass(QStringLiteral("3")));
    ASSERT_TRUE(overall.start());
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join('|').toStdString();
    // Boat 31 (silver, 31 + 1 points) has fewer points than half the gold boats (boat 30:
    // 30 + 30) and still ranks behind all of them.
    EXPECT_EQ(entryField(entryKey(30, 1), "GesamtPk"), "60.0");
    EXPECT_EQ(entryField(entryKey(30, 1), "GesamtRg"), "30");
    EXPECT_EQ(entryField(entryKey(31, 1), "GesamtPk"), "32.0");
    EXPECT_EQ(entryField(entryKey(31, 1), "GesamtRg"), "31");
    EXPECT_EQ(entryField(entryKey(35, 1), "GesamtRg"), "35");
    EXPECT_EQ(entryField(entryKey(70, 1), "GesamtRg"), "70");
    int goldRanks = 0;
    for (int i = 1; i <= 30; ++i)
        goldRanks += entryField(entryKey(i, 1), "GesamtRg").toInt() <= 30 ? 1 : 0;
    EXPECT_EQ(goldRanks, 30);
}

TEST_F(GroupScoring, ARaceOfTheEarlierSplitIsChangedAndScoredInThatSplit)
{
    ResultEntry entry(dm, group, *rules, ui);
    ASSERT_EQ(entry.selectClassText(QStringLiteral("1")), ResultEntry::ClassChoice::Single);
    ui.answerNext(Answer::Yes);
    ASSERT_TRUE(entry.selectRace(QStringLiteral("1")));
    EXPECT_EQ(ui.texts().value(1), QStringLiteral("Die Gruppeneinteilung entspricht jetzt wieder der, in der die Wettfahrt  1  "
                                                  "gesegelt wurde.\r\rSie können nun die Ergebnisse dieser Wettfahrt ändern!"));
    // Class 1 shows the boats that sailed race 1 in it; each keeps its current class.
    QStringList shown;
    for (int row = 0; row < entry.rowCount(); ++row)
        shown << entry.line(row).sailNr.trimmed();
    EXPECT_EQ(shown, QStringList({"2", "3", "7"}));
    EXPECT_EQ(entryField(key(7), "PKl"), "1");
    EXPECT_EQ(entryField(key(7), "SavePKl"), "2");
    EXPECT_EQ(entryField(key(1), "PKl"), "2");

    // Boat 3 is disqualified: boat 7 moves up, and the race is scored again in its split,
    // where a DSQ scores the largest group then (four boats) + 1.
    ASSERT_TRUE(entry.setCurrentRow(entry.findSailNumber(QStringLiteral("3")).value(0)));
    entry.setField(ResultField::Code, QStringLiteral("DSQ"));
    ASSERT_TRUE(entry.post());
    ui.messages.clear();
    entry.finishGroupRace();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Die Wettfahrt  1  wurde in der ursprünglichen Gruppeneinteilung erneut "
                                                     "gewertet!\rDanach wurde die aktuelle Gruppeneinteilung wieder hergestellt!")});
    struct Expected { int boat; QString points, primary; } expected[] = {
        {2, "1.0 ", "1"}, {7, "2.0 ", "2"}, {3, "5.0 ", "1"}, {4, "1.0 ", "2"}, {6, "2.0 ", "2"}, {1, "3.0 ", "1"}, {5, "4.0 ", "2"}};
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.boat);
        EXPECT_EQ(resultField(key(e.boat), 1, "WfPkt"), e.points);
        EXPECT_EQ(entryField(key(e.boat), "PKl"), e.primary);
        EXPECT_EQ(entryField(key(e.boat), "SavePKl"), "");
    }
    // The classes keep their marks and discards; their totals wait for the next run.
    EXPECT_EQ(classField(1, "Gewert_Wf"), "210000000000000");
    EXPECT_EQ(classField(1, "Gewert_Ok"), "N");
    EXPECT_EQ(entry.groupRaceOpen(), 0);
}

TEST_F(GroupScoring, AReopenedRaceWhoseResultsWereDeletedOnlyBringsTheCurrentSplitBack)
{
    ResultEntry entry(dm, group, *rules, ui);
    ASSERT_EQ(entry.selectClassText(QStringLiteral("1")), ResultEntry::ClassChoice::Single);
    ui.answerNext(Answer::Yes);
    ASSERT_TRUE(entry.selectRace(QStringLiteral("1")));
    ASSERT_TRUE(entry.clearAll(false));
    ui.messages.clear();
    entry.finishGroupRace();
    // Class 2 still has its results of the race and is scored; class 1 has none and is left.
    ASSERT_EQ(ui.messages.size(), 1u) << ui.texts().join('|').toStdString();
    EXPECT_EQ(resultField(key(1), 1, "WfPkt"), "3.0 ");
    EXPECT_EQ(resultField(key(2), 1, "WfPkt"), "<missing>");
    EXPECT_EQ(entryField(key(7), "PKl"), "2");
    EXPECT_EQ(entryField(key(1), "PKl"), "1");
}

TEST_F(GroupScoring, ClearingTheLastScoredGroupRaceLetsTheFirstSplitBeMadeAgain)
{
    // Class 2 has no scored race left, class 1 only race 2: clearing it leaves no group race
    // sailed. The boats keep their groups.
    {
        TDataModule2::RulesOff off(dm);
        for (auto [k, marks] : {std::pair{1, "010000000000000"}, std::pair{2, "000000000000000"}}) {
            ASSERT_TRUE(dm.Klassen.findKey({k}));
            dm.Klassen.edit();
            dm.Klassen.setText("Gewert_Wf", QString::fromLatin1(marks));
            ASSERT_TRUE(dm.Klassen.post());
        }
    }
    ResultEntry entry(dm, group, *rules, ui);
    ASSERT_EQ(entry.selectClassText(QStringLiteral("1")), ResultEntry::ClassChoice::Single);
    ASSERT_TRUE(entry.selectRace(QStringLiteral("2")));
    ASSERT_TRUE(entry.clearAll(false));
    dm.Regatta.refresh();
    dm.Regatta.first();
    EXPECT_FALSE(dm.Regatta.logical("GrupWfn"));
    EXPECT_EQ(entryField(key(1), "PKl"), "1");
    EXPECT_EQ(entryField(key(1), "SK1"), "3");
}

} // namespace
