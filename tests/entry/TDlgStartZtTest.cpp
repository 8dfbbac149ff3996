#include "data/FileGroup.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "entry/ProtocolPage.h"
#include "entry/ResultEntry.h"
#include "entry/TDlgMehrKl.h"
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

TEST_F(TDlgStartZtTest, AProtocolStartIsTakenOverWhereTheClassHasNoneOfItsOwn)
{
    TDlgMehrKl selection{dm.classCache};
    ProtocolPage protocol{dm, group, *rules, selection, ui};
    protocol.groupOpened();
    const auto type = [&protocol](const char *control, const char *text) {
        protocol.focusControl(QLatin1String(control));
        protocol.setText(QLatin1String(control), QLatin1String(text));
        return protocol.exitControl(QLatin1String(control));
    };
    const auto protocolStart = [&](const char *classNr, const char *race, const char *start) {
        ASSERT_TRUE(type("EdWfKlNr", classNr));
        protocol.navInsert();
        ASSERT_TRUE(type("EdWfNr", race));
        ASSERT_TRUE(type("EdWfStart", start));
        ASSERT_TRUE(protocol.navPost());
    };
    const auto slot = [this](int classNr, int race) { return startTimes(classNr).mid((race - 1) * 8, 8); };
    const QString stopwatch = startTimes(3);

    // Class 2 (clock time) has no start for race 2: the protocol's is taken; a change of the
    // protocol follows, as the slot still holds what it took.
    protocolStart("2", "2", "10:30");
    EXPECT_EQ(slot(2, 2), "10:30:00");
    ASSERT_TRUE(type("EdWfStart", "10:45"));
    ASSERT_TRUE(protocol.navPost());
    EXPECT_EQ(slot(2, 2), "10:45:00");
    // A start typed in the dialog is the person's: the protocol no longer changes it.
    dialog.fill(2);
    dialog.setTime(2, "10:50:00");
    ASSERT_TRUE(dialog.OkClick());
    ASSERT_TRUE(type("EdWfStart", "11:00"));
    ASSERT_TRUE(protocol.navPost());
    EXPECT_EQ(slot(2, 2), "10:50:00");
    // Race 1 had its start before any protocol.
    protocolStart("2", "1", "09:55");
    EXPECT_EQ(slot(2, 1), "10:00:00");
    // A stopwatch class keeps its offsets.
    protocolStart("3", "2", "10:30");
    EXPECT_EQ(startTimes(3), stopwatch);
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join('|').toStdString();
}

} // namespace
} // namespace kelvane
