/*
 * Drives the final-series tab of the main frame through a whole plan. The fixture loads a
 * championship from a CSV, scores races 1 to 6 of class 1 and opens the Finale tab. The test ticks
 * the plan box, fills the spin boxes and takes the plan over. It then checks the grid, its sorting
 * and its cell checks, and how the scoring tab's race boxes follow the class's part in the final.
 * Controls are found by object name, and the scripted ui records every message and answers the
 * queued questions.
 */
#include "app/Program.h"
#include "entry/FinalSeriesGridModel.h"
#include "scoringrun/ScoringRun.h"
#include "support/ProgramFixture.h"
#include "ui/FormAView.h"
#include "ui/MainFormView.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

/// The `Finale` tab in the frame, on the championship of the fixtures with its qualifying
/// races scored.
class FinalSeriesViewTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        // The frame is built and shown before the regatta is loaded and scored, and the Finale tab
        // is shown last; each step is asserted so the test stops at the first one that fails.
        ProgramFixture::SetUp();
        frame = std::make_unique<MainFormView>(*program);
        frame->resize(1200, 760);
        frame->show();
        newRegattaFrom("Meisterschaft_V4.7.csv");
        ScoringRun run(program->dataModule(), ui, &program->fileGroup());
        ASSERT_TRUE(run.selectClass("1"));
        // Only races 1 to 6 are ticked (w = 7 gives false), so the scoring run covers just the
        // qualifying races.
        for (int w = 1; w <= 15; ++w)
            run.setRaceChecked(w, w <= 6);
        ASSERT_TRUE(run.start());
        // The scoring run's messages are dropped here, so every message count in the test counts
        // only what the Finale and scoring tabs add.
        ui.messages.clear();
        ASSERT_TRUE(program->formA().showTab(Tab::Finale));
    }
    void TearDown() override
    {
        frame.reset();
        ProgramFixture::TearDown();
    }
    template <typename T>
    T *control(const char *name)
    {
        // A missing control is reported under its name as a failure, and the null pointer is still
        // returned to the caller.
        T *c = frame->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void enter(const char *name, int value)
    {
        auto *spin = control<QSpinBox>(name);
        // setValue alone does not end an edit, so editingFinished is emitted as well; that lets
        // handlers bound to a finished edit run, as leaving the field would.
        spin->setValue(value);
        emit spin->editingFinished();
    }

    // Owned by the fixture and reset in TearDown before the base fixture's teardown runs.
    std::unique_ptr<MainFormView> frame;
};

TEST_F(FinalSeriesViewTest, PlanningOpensTheBoxAndTakingOverFillsTheGrid)
{
    auto *plan = control<QCheckBox>("CbFinalParam");
    auto *box = control<QGroupBox>("GroupBoxFinale");
    auto *apply = control<QPushButton>("BtnFinalUebernehmen");
    auto *reset = control<QPushButton>("BtnFinalAbbr");
    auto *grid = control<QTableView>("tvGridSeMei");
    // Until a final is planned, the parameter box, the reset button and the fleet check box are
    // all disabled.
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(reset->isEnabled());
    EXPECT_FALSE(control<QCheckBox>("ChBoxFinalFlotte")->isEnabled());

    // The queued Yes answers the single question the plan box asks; exactly one message is
    // expected, and it is cleared afterwards.
    ui.answerNext(Answer::Yes);
    plan->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    ui.messages.clear();
    EXPECT_TRUE(box->isEnabled());
    EXPECT_TRUE(reset->isEnabled());
    EXPECT_FALSE(control<QSpinBox>("SpinEdFlott2PKl")->isEnabled()) << "one fleet group";
    EXPECT_DOUBLE_EQ(control<QDoubleSpinBox>("SpinEdPktMulti")->value(), 2.0);
    EXPECT_EQ(control<QSpinBox>("SpinEdFinalBoote")->value(), 10);
    auto *multiplier = control<QDoubleSpinBox>("SpinEdPktMulti");
    // Stepping down once from 2.0 must give 1.5, and stepping up again restores 2.0 so that the
    // stored plan keeps its default.
    multiplier->stepBy(-1);
    EXPECT_FLOAT_EQ(program->finalSeriesPage().multiplier(), 1.5f) << "its arrows step by 0.5";
    multiplier->stepBy(1);

    // Race 7 is the first race after the six qualifying ones, and entering it is enough to enable
    // taking the plan over.
    enter("SpinEdFinalWF", 7);
    EXPECT_TRUE(apply->isEnabled());
    // Class 5 is a secondary class, so the field is rejected with one message and set back to 0;
    // that message stays in the list until the apply check.
    enter("SpinEdFinalPKl", 5);
    EXPECT_EQ(ui.texts(), QStringList{"Klassennummer 5 ist eine Sekundärklasse!"});
    EXPECT_EQ(control<QSpinBox>("SpinEdFinalPKl")->value(), 0);
    enter("SpinEdFinalPKl", 2);
    // Two fleet groups enable the second group's primary class and the fleet secondary class,
    // while the third group's field stays disabled.
    enter("SpinEdFlottGrup", 2);
    EXPECT_TRUE(control<QSpinBox>("SpinEdFlott2PKl")->isEnabled());
    EXPECT_TRUE(control<QSpinBox>("SpinEdFlottenSKl")->isEnabled());
    EXPECT_FALSE(control<QSpinBox>("SpinEdFlott3PKl")->isEnabled());
    enter("SpinEdFlott1PKl", 3);
    enter("SpinEdFlott2PKl", 4);
    enter("SpinEdFlottenSKl", 5);
    enter("SpinEdGesamtSKl", 6);
    // The only message so far is the rejection of class 5.
    ASSERT_EQ(ui.messages.size(), 1u);

    apply->click();
    // Taking the plan over must add no message; any extra texts are printed if it does.
    EXPECT_EQ(ui.messages.size(), 1u) << ui.texts().join("\n").toStdString();
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_TRUE(plan->isChecked());

    // The grid in rank order: the 11th and 12th start the fleet groups.
    QAbstractItemModel *rows = grid->model();
    // Column indices used by the grid model: rank 5, primary class 6, secondary classes 8 and 9.
    // With 10 final boats, rows 0 to 9 get class 2, row 10 gets class 3 and row 11 gets class 4
    // with fleet secondary class 5.
    ASSERT_EQ(rows->rowCount(), 30);
    const int rank = 5, primary = 6, s2 = 8, s3 = 9;
    EXPECT_EQ(rows->headerData(1, Qt::Horizontal).toString(), "Segel-Nr");
    EXPECT_EQ(rows->index(0, rank).data().toString(), "1");
    EXPECT_EQ(rows->index(9, primary).data().toString(), "2");
    EXPECT_EQ(rows->index(10, primary).data().toString(), "3");
    EXPECT_EQ(rows->index(11, primary).data().toString(), "4");
    EXPECT_EQ(rows->index(11, s2).data().toString(), "5");
    EXPECT_FALSE(grid->isColumnHidden(s2)) << "the regatta combines two secondary classes";
    EXPECT_TRUE(grid->isColumnHidden(s3));
    // Sail numbers are read-only, while the primary class cell can be edited.
    EXPECT_FALSE(rows->flags(rows->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(rows->flags(rows->index(0, primary)) & Qt::ItemIsEditable);

    // The sail-number heading sorts ascending, then descending.
    grid->horizontalHeader()->sectionClicked(1);
    const QString first = rows->index(0, 1).data().toString();
    // The header's signal is emitted directly in place of a click. The second emission reverses
    // the order, and the sail numbers are compared as integers.
    grid->horizontalHeader()->sectionClicked(1);
    EXPECT_GT(rows->index(0, 1).data().toString().toInt(), first.toInt());

    // A class cell takes the entries tab's checks.
    EXPECT_FALSE(rows->setData(rows->index(0, primary), "5"));
    // Setting the secondary class 5 as a primary class is refused, and the refusal is a second
    // message.
    EXPECT_EQ(ui.messages.size(), 2u);

    // A screenshot is saved only when KELVANE_SHOT is set, to the path it holds.
    if (qEnvironmentVariableIsSet("KELVANE_SHOT"))
        frame->grab().save(qEnvironmentVariable("KELVANE_SHOT"));

    // The scoring tab's boxes follow the class's part in the final.
    ASSERT_TRUE(program->formA().showTab(Tab::Wertung));
    auto raceBox = [&](const char *name) { return control<QCheckBox>(name); };
    // Class 2 is the final's primary class, so its boxes for race 6 include the F box.
    program->scoringPage().classFieldLeft("2");
    ASSERT_TRUE(raceBox("ChBWeWf6F")->isVisible());
    raceBox("ChBWeWf6")->click();
    raceBox("ChBWeWf6F")->click();
    EXPECT_TRUE(raceBox("ChBWeWf6")->isChecked()) << "fixing a race of the final class scores it";
    EXPECT_FALSE(raceBox("ChBWeWf6F")->isChecked()) << "and the final class computes it anew";
    // Class 6 was entered as the combined overall class above; for it, ticking the race box keeps
    // its F box ticked as well.
    program->scoringPage().classFieldLeft("6");
    raceBox("ChBWeWf6")->click();
    raceBox("ChBWeWf6")->click();
    EXPECT_TRUE(raceBox("ChBWeWf6")->isChecked());
    EXPECT_TRUE(raceBox("ChBWeWf6F")->isChecked()) << "a combined class takes the stored points";
    raceBox("ChBWeWf6F")->click();
    EXPECT_FALSE(raceBox("ChBWeWf6")->isChecked()) << "unticking one box unticks the other";
    // Scoring races afterwards leaves the planned final race at 7, as entered in SpinEdFinalWF.
    EXPECT_EQ(program->finalSeriesPage().stored().finalRace, 7) << "a planned final keeps its race";
}

} // namespace
} // namespace kelvane
