#include "scoringrun/ScoringPage.h"
#include "scoringrun/ScoringRun.h"
#include "support/MadeRegatta.h"

#include <gtest/gtest.h>

using namespace kelvane;
using bench::entryKey;
using bench::ExchangeText;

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

ExchangeText::Fields groupClass(int k, const char *kind, const char *marks)
{
    return {{"KlNr", QString::number(k)}, {"KlName", QStringLiteral("Gruppe %1").arg(k)}, {"Wert_Art", "K"},
            {"Erg_Art", "R"}, {"Pkt_System", "LPS"}, {"Msch_St", "1"}, {"Kl_Art", kind}, {"Gr_Wert", "J"},
            {"Anz_Strei", "0"}, {"Gewert_Wf", QString::fromLatin1(marks).leftJustified(15, u'0')}};
}

/// One boat of a made regatta: sail number, class, overall class, and per race its place or
/// code, the class it sailed in and the points stored (empty: not scored yet).
struct Boat {
    int sailNumber, primaryClass, overallClass;
    struct Race {
        QString place;
        int sailedIn;
        QString points;
    };
    std::vector<Race> races;
};

void add(ExchangeText &file, const Boat &b)
{
    const QString key = entryKey(b.sailNumber, 1);
    file.entry({{"SSNr", key}, {"SNr", QString::number(b.sailNumber)}, {"Nat", "GER"},
                {"StmName", QStringLiteral("Name%1").arg(b.sailNumber)}, {"PKl", QString::number(b.primaryClass)},
                {"SK1", QString::number(b.overallClass)}});
    for (size_t r = 0; r < b.races.size(); ++r) {
        const Boat::Race &race = b.races[r];
        const bool code = !race.place.isEmpty() && !race.place[0].isDigit();
        file.result({{"SSNr", key}, {"Wfx", QString::number(r + 1)}, {"Wf", QString::number(r + 1)},
                     {"SNr", QString::number(b.sailNumber)}, {"Nat", "GER"}, {"GesegRang", code ? QString() : race.place},
                     {"DNF", code ? race.place : QString()}, {"PKlGr", QString::number(race.sailedIn)},
                     {"WfPkt", race.points}});
    }
}

/// Two groups after a new split: class 1 with three boats, class 2 with four, the overall
/// class 3. Race 1 was sailed in the split before (fixed, its points stored), race 2 in this
/// one and is still to be scored.
class GroupScoring : public MadeRegatta {
protected:
    void SetUp() override
    {
        ExchangeText file;
        file.regatta({{"RegName", "Gruppen"}, {"GrupArt", "1"}, {"GrupZahl", "2"}, {"GrupWfn", "J"}});
        file.addClass(groupClass(1, "P", "21")).addClass(groupClass(2, "P", "21")).addClass(groupClass(3, "S", "22"));
        const Boat boats[] = {
            {1, 1, 3, {{"2", 2, "3.0 "}, {"1", 1, ""}}}, {2, 1, 3, {{"1", 1, "1.0 "}, {"2", 1, ""}}},
            {3, 1, 3, {{"2", 1, "2.0 "}, {"DNF", 1, ""}}}, {4, 2, 3, {{"1", 2, "1.0 "}, {"1", 2, ""}}},
            {5, 2, 3, {{"4", 2, "4.0 "}, {"2", 2, ""}}},   {6, 2, 3, {{"2", 2, "2.0 "}, {"3", 2, ""}}},
            {7, 2, 3, {{"3", 1, "3.0 "}, {"DNF", 2, ""}}},
        };
        for (const Boat &b : boats)
            add(file, b);
        open(file.text());
    }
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

} // namespace
