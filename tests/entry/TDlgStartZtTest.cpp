#include "data/FileGroup.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "entry/ResultEntry.h"
#include "entry/TDlgStartZt.h"
#include "support/ImportedRegatta.h"
#include "support/ScriptedUserInterface.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

/// The result-entry fixture: class 2 by clock time (start 10:00:00 in race 1), class 3 by
/// stopwatch, class 1 by places, class 4 with individual starts.
class TDlgStartZtTest : public ImportedRegatta {
protected:
    TDlgStartZtTest() : ImportedRegatta("Ergebniseingabe_V4.7.csv") {}
    void SetUp() override
    {
        ImportedRegatta::SetUp();
        entry = std::make_unique<ResultEntry>(dm, group, *rules, ui);
    }
    void TearDown() override
    {
        entry.reset();
        ImportedRegatta::TearDown();
    }
    QString startTimes(int classNr)
    {
        dm.Klassen.refresh();
        return dm.Klassen.findKey({classNr}) ? dm.Klassen.text("StartZeit") : QStringLiteral("?");
    }
    void enter(const char *sailNr, const char *finish)
    {
        ASSERT_TRUE(entry->setCurrentRow(entry->findSailNumber(sailNr).value(0, -1)));
        ASSERT_TRUE(entry->setField(ResultField::FinishTime, finish) && entry->post());
    }

    std::unique_ptr<ResultEntry> entry;
    TDlgStartZt dialog{dm, group, ui};
};

TEST_F(TDlgStartZtTest, RowsAndSlots)
{
    dialog.fill(1);
    EXPECT_EQ(dialog.title(), "Startzeit oder Zeitversatz pro Klasse eingeben für Wettfahrt 1");
    EXPECT_EQ(dialog.row(2).label, "2  Dyas");
    EXPECT_TRUE(dialog.row(2).enabled);
    EXPECT_EQ(dialog.row(2).time, "10:00:00");
    EXPECT_TRUE(dialog.row(3).enabled);
    // Places, individual starts and missing classes keep their rows shut.
    for (int k : {1, 4, 5})
        EXPECT_FALSE(dialog.row(k).enabled) << k;

    // A class record whose start times are missing gets fifteen slots on the first OK.
    ASSERT_TRUE(dm.Klassen.findKey({3}) && dm.Klassen.edit());
    dm.Klassen.setText("StartZeit", "");
    ASSERT_TRUE(dm.Klassen.post());
    dialog.fill(2);
    dialog.setTime(3, "00:05:00");
    dialog.setTime(1, "09:00:00"); // a shut row takes nothing
    ASSERT_TRUE(dialog.OkClick());
    EXPECT_EQ(startTimes(3), "00:00:0000:05:00" + QStringLiteral("00:00:00").repeated(13));
    EXPECT_FALSE(group.IsSaved());
    dialog.setTime(3, "00:61:00");
    EXPECT_FALSE(dialog.OkClick());
}

TEST_F(TDlgStartZtTest, OkBringsTheShownLinesUpToDate)
{
    ASSERT_EQ(entry->selectClassText("2"), ResultEntry::ClassChoice::Single);
    ASSERT_TRUE(entry->selectRace("2"));
    ui.answerNext(Answer::Ok);
    enter("21", "11:05:30"); // no start yet: the class's warning, once
    enter("22", "09:59:00");
    ui.messages.clear();

    // The start typed and OK pressed in the dialog the results tab opens: the lines follow.
    TDlgStartZt *d = &dialog;
    QObject::connect(d, &TDlgStartZt::showRequested, d, [d] {
        d->setTime(2, "10:00:00");
        d->OkClick();
    });
    dialog.Show(2, entry.get());
    EXPECT_EQ(entry->line(entry->findSailNumber("21").value(0)).sailedTime, "01:05:30");
    EXPECT_EQ(entry->line(entry->findSailNumber("22").value(0)).sailedTime, "00:00:00");
    EXPECT_EQ(ui.texts(), QStringList{ResultChecks::negativeTimeMessage()});
    entry->reload();
    EXPECT_EQ(entry->line(entry->findSailNumber("21").value(0)).startTime, "10:00:00");
}

} // namespace
} // namespace kelvane
