/*
 * Tests the final-series page against an imported championship. The fixture first scores
 * qualifying class 1 over its first six races. A page then plans a final and takes it over, and
 * the tests read the sailors' and classes' files back to see where each boat went and which race
 * marks each class now holds. The helpers plan, enter and fillPlan follow the order a user would
 * take: confirm the planning question, fill and leave each class field, then take over. Further
 * tests cover the pure helpers for marks and the fleet meander, refusals that must leave every
 * table unchanged, undo, and the flags that only the stored final phase allows.
 */
#include "data/TableBulk.h"
#include "entry/FinalSeriesPage.h"
#include "scoringrun/ScoringRun.h"
#include "support/ImportedRegatta.h"

#include <gtest/gtest.h>

#include <map>

using namespace kelvane;

namespace {

/// Where a boat of the championship stands: its classes, by its qualifying rank.
struct Placement {
    // The sailor's PKl, SK1 and SK2 as placements() reads them. An empty text means the boat has
    // no such class.
    QString primary, overall, fleetOverall;
    // Defaulted equality, so whole maps of placements can be compared before and after a
    // take-over.
    bool operator==(const Placement &) const = default;
};

/// The championship of the fixtures: 30 boats in qualifying class 1 (six races scored, one
/// discard), final class 2, fleet classes 3 and 4, fleet overall class 5, overall class 6,
/// all with MO-F; class 7 without.
class FinalSeriesPageTest : public ImportedRegatta {
protected:
    FinalSeriesPageTest() : ImportedRegatta("Meisterschaft_V4.7.csv") {}

    // Scores the qualifying class before the page exists, so the page loads a ranked qualifying
    // result.
    void SetUp() override
    {
        ImportedRegatta::SetUp();
        ScoringRun run(dm, ui, &group);
        ASSERT_TRUE(run.selectClass(QStringLiteral("1")));
        // All fifteen race boxes are set explicitly: races 1 to 6 ticked and the rest cleared.
        for (int w = 1; w <= 15; ++w)
            run.setRaceChecked(w, w <= 6);
        ASSERT_TRUE(run.start());
        // Drops the run's messages, so each test counts only the messages it causes itself.
        ui.messages.clear();
        page = std::make_unique<FinalSeriesPage>(dm, ui, &group);
        // Records which qualifying class the page hands back. storedQualifying stays -1 until the
        // callback is called.
        page->setQualifyingClassStore([this](int c) { storedQualifying = c; });
        page->load(0);
    }
    void TearDown() override
    {
        // The page was built on dm, ui and group, so it is destroyed before the base tear-down
        // runs.
        page.reset();
        ImportedRegatta::TearDown();
    }

    void plan()
    {
        // The planning question is answered Yes before the click. The box must then be open, and
        // the question is cleared from the messages.
        ui.answerNext(Answer::Yes);
        page->planClicked(true);
        ASSERT_TRUE(page->groupBoxOpen());
        ui.messages.clear();
    }
    // Returns whether leaving the field accepted the value. The refusal test shows that a refused
    // field goes back to 0 and takes the focus.
    bool enter(FinalField f, int value)
    {
        page->setValue(f, value);
        return page->leaveClassField(f);
    }
    /// Final race 7, 10 boats, final class 2, fleet classes 3 (and 4 with their overall 5),
    /// overall class 6.
    void fillPlan(int groups)
    {
        page->setValue(FinalField::FinalRace, 7);
        ASSERT_TRUE(enter(FinalField::FinalClass, 2));
        page->setValue(FinalField::FleetGroups, groups);
        ASSERT_TRUE(enter(FinalField::Fleet1, 3));
        if (groups >= 2) {
            ASSERT_TRUE(enter(FinalField::Fleet2, 4));
            ASSERT_TRUE(enter(FinalField::FleetOverall, 5));
        }
        ASSERT_TRUE(enter(FinalField::Overall, 6));
    }
    /// Every boat by its qualifying rank.
    std::map<int, Placement> placements()
    {
        std::map<int, Placement> byRank;
        // Reads the file itself rather than the table view, so each check sees what was actually
        // written.
        TableScan scan(dm.Segler.filePath(), {"GesamtRg", "PKl", "SK1", "SK2"});
        while (scan.next())
            byRank[scan.integer(0)] = {scan.text(1), scan.text(2), scan.text(3)};
        return byRank;
    }
    QString classField(int classNr, const QString &field)
    {
        TableScan scan(dm.Klassen.filePath(), {"KlNr", field});
        while (scan.next())
            if (scan.integer(0) == classNr)
                return scan.text(1);
        // The marker "<missing>" makes an absent class fail every comparison visibly, instead of
        // matching an empty field.
        return "<missing>";
    }

    std::unique_ptr<FinalSeriesPage> page;
    // -1 means the qualifying-class store was never called.
    int storedQualifying = -1;
};

TEST(FinalSeriesHelpers, FinalMarksAndTheMeanderOfTheFleetGroups)
{
    // A full text of marks keeps its scored races as fixed; a short one fixes the races before
    // the final.
    EXPECT_EQ(finalRaceMarks("111111111000000", 10), "222222222000000");
    // For race 7 only the scored races among 1 to 6 are fixed: races 1, 2, 4 and 6 become 2, and
    // races 3 and 5 stay 0.
    EXPECT_EQ(finalRaceMarks("110101000000000", 7), "220202000000000");
    // An empty text with final race 4 fixes races 1 to 3 and pads the rest with zeros to 15
    // places.
    EXPECT_EQ(finalRaceMarks("", 4), "222000000000000");

    // The meander walks down the groups and back up, repeating each end group. With two groups,
    // boats 0 to 7 go 1,2,2,1,1,2,2,1. With one group, every boat goes to group 1.
    const std::vector<std::pair<int, std::vector<int>>> meanders = {
        {1, {1, 1, 1, 1}},
        {2, {1, 2, 2, 1, 1, 2, 2, 1}},
        {3, {1, 2, 3, 3, 2, 1, 1, 2, 3}},
    };
    for (const auto &[groups, expected] : meanders)
        for (size_t k = 0; k < expected.size(); ++k)
            EXPECT_EQ(fleetGroupOf(static_cast<int>(k), groups), expected[k]) << groups << " groups, boat " << k;
}

TEST_F(FinalSeriesPageTest, TakingOverMovesTheBestBoatsIntoTheFinalAndDealsTheFleetIntoGroups)
{
    plan();
    EXPECT_EQ(page->qualifyingClass(), 1);
    fillPlan(2);
    // On failure the refusal texts are joined into the assertion message.
    ASSERT_TRUE(page->takeOver()) << ui.texts().join("\n").toStdString();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(page->groupBoxOpen());
    EXPECT_FALSE(page->applyEnabled());

    const std::map<int, Placement> byRank = placements();
    ASSERT_EQ(byRank.size(), 30u);
    // Ranks 1 to 10 go to final class 2 and overall class 6. They have no fleet overall class.
    for (int rank = 1; rank <= 10; ++rank)
        EXPECT_EQ(byRank.at(rank), (Placement{"2", "6", ""})) << rank;
    // Ranks 11 to 18 follow the two-group meander over fleet classes 3 and 4, with fleet overall
    // class 5.
    const char *groups[] = {"3", "4", "4", "3", "3", "4", "4", "3"};
    for (int rank = 11; rank <= 18; ++rank)
        EXPECT_EQ(byRank.at(rank), (Placement{groups[rank - 11], "6", "5"})) << rank;

    // The classes of the final carry the final marks and the qualifying discards; the
    // qualifying class and the class outside the series keep theirs.
    for (int c = 2; c <= 6; ++c) {
        // Every class of the final gets the six scored qualifying races fixed as 2, and the
        // discard count 1 copied from class 1.
        EXPECT_EQ(classField(c, "Gewert_Wf"), "222222000000000") << c;
        EXPECT_EQ(classField(c, "Anz_Strei"), "1") << c;
    }
    // The qualifying class keeps its 1s. Class 7 is outside the series and keeps its 0 discards.
    EXPECT_EQ(classField(1, "Gewert_Wf"), "111111000000000");
    EXPECT_EQ(classField(7, "Anz_Strei"), "0");

    const FinalSeriesSettings stored = page->stored();
    EXPECT_TRUE(stored.planned);
    EXPECT_FALSE(stored.finalPhase);
    EXPECT_EQ(stored.parameterText(), "10731020203040005060");
    EXPECT_EQ(storedQualifying, 1);
    // The take-over also updates the class cache, not only the classes file.
    EXPECT_EQ(dm.classCache[2].finalRole, 3);
    EXPECT_EQ(dm.classCache[4].finalRole, 4);
    EXPECT_EQ(dm.classCache[5].finalRole, 5);
    // The take-over leaves the file group marked as unsaved.
    EXPECT_FALSE(group.IsSaved());

    // The settings come back with the regatta, the plan closed.
    FinalSeriesPage reopened(dm, ui);
    reopened.load(1);
    EXPECT_TRUE(reopened.planTicked());
    EXPECT_FALSE(reopened.groupBoxOpen());
    // The third fleet class is 0, because only two groups were planned.
    EXPECT_EQ(reopened.plan().fleetClasses, (std::array<int, 3>{3, 4, 0}));
    EXPECT_EQ(reopened.value(FinalField::Multiplier), 20);
}

TEST_F(FinalSeriesPageTest, OneFleetGroupTakesEveryOtherBoatAndLeavesTheSecondClassAlone)
{
    plan();
    // 8 final boats differs from the 10 that the championship foresees, so leaving the field shows
    // one information text.
    page->setValue(FinalField::FinalBoats, 8);
    page->leaveFinalBoats();
    ASSERT_EQ(ui.texts(), QStringList{"Sie haben 8 Boote für das Finale geplant.\rBitte beachten Sie, dass die MO-F die 10 "
                                      "punktbesten Boote für das Finale vorsieht.\r\rBei Bedarf kann mit Kelvane allerdings auch eine "
                                      "von 10 abweichende Bootezahl als Finale gewertet werden."});
    page->setValue(FinalField::FinalBoats, 10);
    // 10 boats adds no second message, so the count stays at 1.
    page->leaveFinalBoats();
    EXPECT_EQ(ui.messages.size(), 1u) << "10 boats are what the championship foresees";

    fillPlan(1);
    // Overall is cleared after fillPlan set it, so the plan has no overall class.
    page->setValue(FinalField::Overall, 0);
    ASSERT_TRUE(page->takeOver());
    const std::map<int, Placement> byRank = placements();
    // Without an overall class, the final boats keep SK1 empty.
    EXPECT_EQ(byRank.at(10), (Placement{"2", "", ""}));
    // With one group, every fleet boat from rank 11 to 30 goes into class 3.
    for (int rank = 11; rank <= 30; ++rank)
        EXPECT_EQ(byRank.at(rank).primary, "3") << rank;
    // Class 4 is not in this plan, so its marks stay unfixed.
    EXPECT_EQ(classField(4, "Gewert_Wf"), "000000000000000") << "not part of this plan";
}

TEST_F(FinalSeriesPageTest, ClassFieldsRefuseWhatCannotTakePartAndGoBackToZero)
{
    plan();
    // Class 3 is entered as the first fleet class before the cases run, so the last case can
    // collide with it.
    ASSERT_TRUE(enter(FinalField::Fleet1, 3));
    struct Case {
        FinalField field;
        int value;
        QString text;
    };
    // The cases run in this order: out of range, not defined, wrong kind (secondary in a primary
    // field and the reverse), class without the flag, and class already used elsewhere in the
    // plan.
    const Case cases[] = {
        {FinalField::FinalClass, 16, "Ungültige Klassennummer!\r1 bis 15 sind gültige Klassennummern."},
        {FinalField::FinalClass, 9,
         "Klassennummer 9 existiert nicht!\rDie Klassen für die Finalwertung müssen in der Funktion \"Klassen\" definiert werden."},
        {FinalField::FinalClass, 5, "Klassennummer 5 ist eine Sekundärklasse!"},
        {FinalField::Overall, 2, "Klassennummer 2 ist eine Primärklasse!"},
        {FinalField::Fleet2, 7, "Die Klassennummer 7 wurde nicht als MO_F-Klasse gekenzeichnet!"},
        {FinalField::FinalClass, 3, "Die Klassennummer 3 ist zur Wertung des Flottenfinales vorgesehen!"},
    };
    for (const Case &c : cases) {
        ui.messages.clear();
        EXPECT_FALSE(enter(c.field, c.value)) << c.value;
        ASSERT_EQ(ui.messages.size(), 1u) << c.value;
        EXPECT_EQ(ui.messages[0].text, c.text);
        EXPECT_EQ(ui.messages[0].kind, MsgKind::Error);
        // A refused field is reset to 0 and keeps the focus, so the user can correct it at once.
        EXPECT_EQ(page->value(c.field), 0) << c.value;
        EXPECT_EQ(page->focusField(), static_cast<int>(c.field)) << c.value;
    }
    ui.messages.clear();
    ASSERT_TRUE(enter(FinalField::FinalClass, 2));
    // Class 2 is now the final class, so it is refused as a fleet class with a message naming the
    // final.
    EXPECT_FALSE(enter(FinalField::Fleet2, 2));
    EXPECT_EQ(ui.texts(), QStringList{"Die Klassennummer 2 ist zur Wertung des Finales vorgesehen!"});
}

TEST_F(FinalSeriesPageTest, FailedChecksOrARefusedPostWriteNothing)
{
    // Snapshots of the placements and the stored parameters, taken before anything is planned.
    const std::map<int, Placement> before = placements();
    const QString parametersBefore = page->stored().parameterText();
    plan();
    // Three groups with nothing filled in: the take-over lists one message per missing field, in
    // field order, and puts the focus on the final race.
    page->setValue(FinalField::FleetGroups, 3);
    EXPECT_FALSE(page->takeOver());
    EXPECT_EQ(ui.texts(),
              (QStringList{"Bitte wählen Sie die Wettfahrt für das Finale!",
                           "Für das Finale muß eine Primärklassen-Nr. angegeben werden!",
                           "Für das Flottenfinale muß eine Primärklassen-Nr. angegeben werden!\rAuch wenn das Flottenfinale nicht "
                           "gesegelt wird, ist die Angabe der Primärklasse erforderlich.",
                           "Da das Flottenfinale in Gruppen gesegelt werden soll, muß eine Primärklassen-Nr. für die Gruppe 2 "
                           "angegeben werden!\rAuch wenn das Flottenfinale nicht gesegelt wird, ist die Angabe der Primärklasse "
                           "erforderlich.",
                           "Das Flottenfinale soll in drei Gruppen gesegelt werden. Es muß eine Primärklassen-Nr. für die Gruppe 3 "
                           "angegeben werden!\rAuch wenn das Flottenfinale nicht gesegelt wird, ist die Angabe der Primärklasse "
                           "erforderlich.",
                           "Das Flottenfinale soll in Gruppen gesegelt werden. Es muß eine Sekundärklassen-Nr. zur Ermittlung des "
                           "Gruppengesamtergebnisses angegeben werden!\rAuch wenn das Flottenfinale nicht gesegelt wird, ist die "
                           "Angabe der Primärklasse erforderlich."}));
    EXPECT_EQ(page->focusField(), static_cast<int>(FinalField::FinalRace));
    EXPECT_TRUE(page->groupBoxOpen());
    // Failed checks write nothing to the sailors' file.
    EXPECT_EQ(placements(), before);

    // A boat of the fleet whose sail number class 3 already holds: its post is refused halfway
    // through the fleet, and the boats moved before it go back with everything else.
    {
        // Record rules are off only inside this block, so the insert of the colliding boat is not
        // checked. The take-over afterwards runs with the rules on.
        TDataModule2::RulesOff off(dm);
        dm.Segler.setIndexAndFilter(QString(), QString(), false);
        dm.Segler.insert();
        dm.Segler.setText("SSNr", "00      1296GER&&&0300");
        dm.Segler.setText("Nat", "GER");
        dm.Segler.setText("SNr", "1296");
        dm.Segler.setText("PKl", "3");
        ASSERT_TRUE(dm.Segler.post());
    }
    page->setValue(FinalField::FleetGroups, 1);
    ui.messages.clear();
    fillPlan(1);
    // The refused post ends the take-over with a single message.
    EXPECT_FALSE(page->takeOver());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith("Diese Segel-Nummer ist unter diesem Nationalitäts-Kennzeichen"));
    std::map<int, Placement> after = placements();
    after.erase(0); // the boat added above
    // Once the added boat is removed, every placement, the class marks and the stored parameters
    // equal their earlier state, and the plan is not marked as planned.
    EXPECT_EQ(after, before);
    EXPECT_EQ(classField(2, "Gewert_Wf"), "000000000000000");
    EXPECT_EQ(page->stored().parameterText(), parametersBefore);
    EXPECT_FALSE(page->stored().planned);
    EXPECT_TRUE(page->groupBoxOpen()) << "open for correction";
}

TEST_F(FinalSeriesPageTest, UndoAsksPutsTheBoatsBackAndIsRefusedOnceTheFinalWasScored)
{
    const std::map<int, Placement> before = placements();
    plan();
    fillPlan(2);
    ASSERT_TRUE(page->takeOver());

    // No keeps the plan.
    ui.answerNext(Answer::No);
    // Unticking the box asks first. A No keeps both the tick and the moved boats.
    page->planClicked(false);
    EXPECT_TRUE(page->planTicked());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "Die nächste Wettfahrt ist als Finale geplant!\rMöchten Sie die Planung des Finales ändern oder rückgängig machen?");
    EXPECT_EQ(placements().at(11).primary, "3");

    // Yes undoes it: the boats are back in the qualifying class without the final's classes.
    ui.answerNext(Answer::Yes);
    // A Yes to the reset puts every boat back, clears the stored plan and resets the final role in
    // the cache.
    page->resetClicked();
    EXPECT_FALSE(page->planTicked());
    EXPECT_EQ(placements(), before);
    EXPECT_FALSE(page->stored().planned);
    EXPECT_EQ(dm.classCache[2].finalRole, 0);

    // Once the final race was scored the plan stays.
    plan();
    fillPlan(2);
    ASSERT_TRUE(page->takeOver());
    // Only the stored final-phase flag is set here; no final race is scored. It is written back
    // into the regatta record.
    FinalSeriesSettings phase = page->stored();
    phase.finalPhase = true;
    dm.Regatta.first();
    ASSERT_TRUE(phase.write(dm.Regatta));
    ui.messages.clear();
    // After the final phase is stored, unticking is refused with an information message, and the
    // boats stay in their final classes.
    page->planClicked(false);
    EXPECT_TRUE(page->planTicked());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, MsgKind::Information);
    EXPECT_TRUE(ui.messages[0].text.startsWith("Die Finalwettfahrt wurde bereits gewertet!\r\r"));
    EXPECT_EQ(placements().at(11).primary, "3");
}

TEST_F(FinalSeriesPageTest, TheFleetFinalIsFlaggedAsNotHeldOnlyInTheFinalPhase)
{
    plan();
    fillPlan(1);
    ASSERT_TRUE(page->takeOver());
    // Before the final phase, the fleet box is disabled and a click on it changes nothing in the
    // stored settings.
    EXPECT_FALSE(page->fleetBoxEnabled());
    page->fleetNotHeldClicked(true);
    EXPECT_FALSE(page->stored().fleetFinalNotHeld);

    FinalSeriesSettings phase = page->stored();
    phase.finalPhase = true;
    dm.Regatta.first();
    ASSERT_TRUE(phase.write(dm.Regatta));
    // Once the phase is stored, the box is enabled and each click stores the flag and shows its
    // own message, two in all.
    ASSERT_TRUE(page->fleetBoxEnabled());
    page->fleetNotHeldClicked(true);
    EXPECT_TRUE(page->stored().fleetFinalNotHeld);
    page->fleetNotHeldClicked(false);
    EXPECT_FALSE(page->stored().fleetFinalNotHeld);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[0].text.startsWith("Das Flottenfinale wurde nicht durchgeführt, obwohl"));
    EXPECT_TRUE(ui.messages[1].text.startsWith("Das Flottenfinale wurde gesegelt und soll gewertet werden!"));
}

TEST_F(FinalSeriesPageTest, CancellingThePlanningQuestionLeavesTheBoxUnticked)
{
    // Cancel on the planning question leaves the box unticked and closed. The question offers Yes
    // and Cancel only.
    ui.answerNext(Answer::Cancel);
    page->planClicked(true);
    EXPECT_FALSE(page->planTicked());
    EXPECT_FALSE(page->groupBoxOpen());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].buttons, Buttons::YesCancel);
    EXPECT_TRUE(ui.messages[0].text.startsWith("WICHTIG!\rDas Gesamtergebnis der Qualifikation"));
}

TEST_F(FinalSeriesPageTest, ConfirmingThePlanningQuestionOpensTheBoxAtTheFinalRace)
{
    // A Yes opens the box and puts the focus on the final race.
    ui.answerNext(Answer::Yes);
    page->planClicked(true);
    EXPECT_TRUE(page->planTicked());
    EXPECT_TRUE(page->groupBoxOpen());
    EXPECT_EQ(page->focusField(), static_cast<int>(FinalField::FinalRace));
}

} // namespace
