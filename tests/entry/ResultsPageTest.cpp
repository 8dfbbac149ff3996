#include "data/FileGroup.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "entry/ResultsPageFixture.h"
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelvane {
namespace {

/// The `Ergebnisse` tab's model on the result-entry fixture: class 1 by places (boats 11 to
/// 16), class 3 by stopwatch (31 to 33).
class ResultsPageTest : public ResultsPageFixture {
protected:
    int row(const char *sailNr) { return entry().findSailNumber(QLatin1String(sailNr)).value(0, -1); }
    QString classesShown()
    {
        QStringList classes;
        for (int r = 0; r < entry().rowCount(); ++r)
            if (!classes.contains(QString::number(entry().line(r).classNr)))
                classes << QString::number(entry().line(r).classNr);
        return classes.join(u',');
    }

};

TEST_F(ResultsPageTest, AClassChangeLeavesTheRaceToTheRaceField)
{
    page->classFieldLeft("1");
    EXPECT_EQ(page->focus(), "EdEWfNr");
    page->raceFieldLeft("3");
    ASSERT_TRUE(entry().loaded());
    EXPECT_EQ(page->focus(), "tvGrid");

    // The next class: its race is not loaded behind the person's back, the number stays in
    // the race field to be confirmed or typed over.
    page->classFieldLeft("3");
    EXPECT_FALSE(entry().loaded());
    EXPECT_EQ(entry().rowCount(), 0);
    EXPECT_EQ(page->focus(), "EdEWfNr");
    EXPECT_EQ(page->control("EdEWfNr").text, "3");
    EXPECT_FALSE(page->control("tvGrid").enabled);

    page->raceFieldConfirmed("3");
    ASSERT_TRUE(entry().loaded());
    EXPECT_EQ(entry().race(), 3);
    EXPECT_EQ(classesShown(), "3");
    EXPECT_EQ(page->focus(), "tvGrid");
    // Confirming the race already loaded only goes on to the lines.
    ASSERT_TRUE(entry().setCurrentRow(row("32")));
    page->raceFieldConfirmed("3");
    EXPECT_EQ(entry().currentRow(), row("32"));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ResultsPageTest, DeleteClearsAPlaceAsABlankDoes)
{
    page->classFieldLeft("1");
    page->raceFieldLeft("1");
    for (const auto &[sail, place] : {std::pair{"11", "1"}, std::pair{"12", "2"}, std::pair{"13", "3"}}) {
        ASSERT_TRUE(entry().setCurrentRow(row(sail)));
        ASSERT_TRUE(entry().setField(ResultField::Rank, QLatin1String(place)) && entry().post());
    }
    ASSERT_TRUE(entry().setCurrentRow(row("12")));
    ui.answerNext(Answer::Yes); // close the gap
    EXPECT_TRUE(page->clearCell(ResultColumn::Rank));
    EXPECT_EQ(ui.texts(), QStringList{ResultChecks::rankDeletedQuestion()});
    EXPECT_EQ(entry().line(row("12")).rank, "");
    EXPECT_EQ(entry().line(row("13")).rank, "2");
    EXPECT_EQ(page->focus(), "tvGrid");
    // Columns that only show are left alone.
    EXPECT_FALSE(page->clearCell(ResultColumn::SailNr));
    EXPECT_EQ(entry().line(row("12")).sailNr.trimmed(), "12");
}

} // namespace
} // namespace kelvane
