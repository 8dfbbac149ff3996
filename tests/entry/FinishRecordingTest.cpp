#include "data/FileGroup.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "data/TableBulk.h"
#include "entry/ResultsPageFixture.h"
#include "support/ScriptedUserInterface.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

/// Finishes recorded in arrival order on the result-entry fixture: class 1 by places (boats 11
/// to 16), class 3 by stopwatch (31 to 33).
class FinishRecordingTest : public ResultsPageFixture {
protected:
    void open(int classNr)
    {
        page->classFieldLeft(QString::number(classNr));
        page->raceFieldLeft("1");
        ASSERT_TRUE(entry().loaded());
    }
    void place(const char *sailNr, const char *rank)
    {
        ASSERT_TRUE(entry().setCurrentRow(entry().findSailNumber(sailNr).value(0, -1)));
        ASSERT_TRUE(entry().setField(ResultField::Rank, rank) && entry().post());
    }
    /// Sail numbers of the finish window, and of the shown lines with their places.
    QStringList waiting()
    {
        QStringList out;
        for (int i : entry().waitingLines())
            out << entry().lineAtIndex(i).sailNr.trimmed();
        return out;
    }
    QStringList shown()
    {
        QStringList out;
        for (int r = 0; r < entry().rowCount(); ++r)
            out << entry().line(r).sailNr.trimmed() + u':' + entry().line(r).rank;
        return out;
    }
    QString storedRank(const char *sailNr)
    {
        TableScan scan(dm.Ergeb.filePath(), {QStringLiteral("SNr"), QStringLiteral("GesegRang")}, QStringLiteral("Wf = 1"));
        while (scan.next())
            if (scan.text(0).trimmed() == QLatin1String(sailNr))
                return scan.text(1);
        return QStringLiteral("-");
    }

};

TEST_F(FinishRecordingTest, PlacesFollowTheHighestAndTheLastIsTakenBack)
{
    open(1);
    place("11", "1");
    place("12", "4");
    place("13", "2");
    page->setFinishMode(true);
    EXPECT_EQ(waiting(), (QStringList{"14", "15", "16"}));
    EXPECT_EQ(shown(), (QStringList{"11:1", "13:2", "12:4"}));
    EXPECT_EQ(dm.classCache[1].finishCounter, 4);

    // By click and by sail number, in the order they cross the line.
    page->finishRowClicked(2); // 16
    page->searchLeft("14");
    page->searchLeft("15");
    EXPECT_EQ(shown(), (QStringList{"11:1", "13:2", "12:4", "16:5", "14:6", "15:7"}));
    EXPECT_TRUE(waiting().isEmpty());
    EXPECT_EQ(storedRank("15"), "7");
    EXPECT_EQ(page->focus(), "EdESNr");

    page->deleteLastClicked();
    EXPECT_EQ(waiting(), QStringList{"15"});
    EXPECT_EQ(storedRank("15"), "-");
    page->searchLeft("15");
    EXPECT_EQ(storedRank("15"), "7");

    // A boat that has a result, and one that is not there at all.
    page->searchLeft("11");
    page->searchLeft("99");
    EXPECT_EQ(ui.texts(), (QStringList{"Diese Segel-Nr. wurde im Hauptfenster gefunden und hat bereits Ergebnisse!",
                                       "Diese Segel-Nr. wurde  w e d e r  im Zieleinlauf-Fenster  n o c h  im Hauptfenster gefunden!"}));

    // Back to the list of boats: every line again, in sail-number order.
    page->setFinishMode(false);
    EXPECT_EQ(shown(), (QStringList{"11:1", "12:4", "13:2", "14:6", "15:7", "16:5"}));
}

TEST_F(FinishRecordingTest, ATimedBoatIsAppendedForItsFinishTime)
{
    open(3);
    page->setFinishMode(true);
    EXPECT_EQ(entry().rowCount(), 0);
    page->searchLeft("32");
    ASSERT_EQ(entry().rowCount(), 1);
    EXPECT_EQ(entry().line(0).rank, "");
    EXPECT_EQ(page->focus(), "tvGrid");
    EXPECT_EQ(page->focusColumn(), ResultColumn::FinishTime);
    ASSERT_TRUE(entry().setField(ResultField::FinishTime, "01:02:03"));
    page->gridEnter();
    EXPECT_EQ(entry().line(0).sailedTime, "01:02:03");
    EXPECT_EQ(page->focus(), "EdESNr");
    EXPECT_EQ(waiting(), (QStringList{"31", "33"}));
}

} // namespace
} // namespace kelvane
