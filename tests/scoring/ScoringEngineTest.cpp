#include "scoring/ScoreText.h"
#include "scoring/ScoringEngine.h"

#include "scoring/ScoringFixtures.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

using namespace kelvane;
using namespace kelvane::test;

namespace {

// A class of six scored by places over three races with one discard, written out the way
// the result table receives it. Each line: sail number, rank, total, `WfPkt` and `BerechRang`
// of races 1 to 3.
TEST(ScoringEngine, WholeClassByPlacesWithCodesTiesAndADiscard)
{
    ScoringWorkspace workspace = placesClass({
        {"1", "DNF", "1"},
        {"2", "1", "RDG:2.5"},
        {"3", "2 ZFP:1", "2"},
        {"4", "3", "2"},
        {"DNC", "DNA", "DNC"},
        {"DNC", "DNC", "DNC"},
    });
    ScoringParameters params = placesParameters("111");
    params.discards = 1;
    std::vector<ScoringMessage> messages;
    ASSERT_TRUE(scoreClass(workspace, params, messages));
    EXPECT_TRUE(messages.empty());

    QStringList lines;
    for (const ScoringEntry &entry : workspace) {
        QStringList fields{entry.sailNumber, QString::number(entry.overallRank), totalPointsText(entry.totalPoints, u',')};
        for (int race = 1; race <= 3; ++race)
            fields << storedPointsText(entry.race(race), u',') << computedRankText(entry.race(race));
        lines << fields.join(u'|');
    }
    // 3 and 4 tie at 5.5 with places {2, 3} each and 2.5 in the last two races; the discarded
    // first race (3 against 4) decides. 5 and 6 have no finishing result: both N + 1.
    const QStringList expected{
        u"1|1|2,0|1,0 |1| (6,0) |DNF|1,0 |1"_qs,
        u"2|2|3,0|2,0 |2|1,0 |1| (2,5)w|RDG"_qs,
        u"3|3|5,5| (3,0) |3|3,0z|ZFP|2,5 |2"_qs,
        u"4|4|5,5| (4,0) |4|3,0 |3|2,5 |2"_qs,
        u"6|5|13,0| (7,0) |DNC|6,0 |DNC|7,0 |DNC"_qs,
        u"5|5|14,0| (7,0) |DNC|7,0 |DNA|7,0 |DNC"_qs,
    };
    EXPECT_EQ(lines, expected);

    EXPECT_EQ(workspace.rankedCount, 4);
    EXPECT_EQ(workspace.countedRaceCount, 3);
    const RaceStatistics &race2 = workspace.statistics(2);
    EXPECT_EQ(race2.entered, 6);
    EXPECT_EQ(race2.started, 4);
    EXPECT_EQ(race2.timed, 3);
    EXPECT_EQ(race2.dnaCount, 1);
    EXPECT_EQ(raceValueText(race2.dnfValue, u','), QStringLiteral("6,0"));
    EXPECT_EQ(raceValueText(race2.dnaValue, u','), QStringLiteral("7,0"));
    EXPECT_EQ(workspace.legend, QStringLiteral("( ) = Streicher\rw = Wiedergutmachung (RDG)\rz = Z-Flaggenstrafe (ZFP)"));
}

TEST(ScoringEngine, ARunStartsFromTheLoadedValuesOfItsComputedRacesOnly)
{
    ScoringWorkspace workspace = placesClass({{"2", ""}, {"1", ""}});
    for (ScoringEntry &entry : workspace) {
        entry.race(1).points = 50.0f; // left from an earlier run
        entry.race(2).points = 4.0f;  // stored points of a fixed race
        entry.totalPoints = 99.0f;
        entry.overallRank = 7;
    }
    ScoringParameters params = placesParameters("12");
    std::vector<ScoringMessage> messages;
    ASSERT_TRUE(scoreClass(workspace, params, messages));
    EXPECT_EQ(boat(workspace, 1).totalPoints, 6.0f);
    EXPECT_EQ(boat(workspace, 2).totalPoints, 5.0f);

    // A combined class of a final series keeps the loaded overall ranks until it is ranked.
    ScoringWorkspace combined = placesClass({{"1"}});
    combined.at(0).overallRank = 7;
    params.finalRole = FinalRole::Combined;
    startRun(combined, params);
    EXPECT_EQ(combined.at(0).overallRank, 7);
    params.finalRole = FinalRole::NoRole;
    startRun(combined, params);
    EXPECT_EQ(combined.at(0).overallRank, 0);
}

TEST(ScoringEngine, AnUnknownCodeIsRefusedBeforeAnythingIsScored)
{
    ScoringWorkspace workspace = placesClass({{"1", "1"}, {"2", "XYZ"}});
    std::vector<ScoringMessage> messages;
    EXPECT_FALSE(scoreClass(workspace, placesParameters("11"), messages));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MsgKind::Error);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("Klasse 3   Segel-Nr. GER 2   Wettfahrt 2\rDas Kennzeichen  \"XYZ\"  ist kein gültiges "
                             "Kennzeichen!\rGültig sind RDG, ZFP, SCP, DNF, RET, OCS, DSQ, DNE, BFD, SRS, DNS, DNC, DNA, "
                             "DGM und DPI.\r\rDie Auswertung wird abgebrochen!"));
    EXPECT_EQ(workspace.at(0).race(1).points, 0.0f);

    // A race taken with its stored points does not look at its code's scoring.
    messages.clear();
    EXPECT_TRUE(scoreClass(workspace, placesParameters("12"), messages));
    EXPECT_TRUE(messages.empty());
}

TEST(ScoringEngine, HandicapClassOrderedByCorrectedTime)
{
    ScoringParameters params = placesParameters("1");
    params.scoringKind = ScoringKind::Yardstick;
    params.resultKind = ResultKind::ClockTime;
    ScoringWorkspace workspace;
    const int yardsticks[] = {105, 90, 120};
    for (int i = 0; i < 3; ++i) {
        ScoringEntry entry;
        entry.sailNumber = QString::number(i + 1);
        entry.yardstick = static_cast<qint16>(yardsticks[i]);
        entry.race(1).sailedTime = 3600; // all sailed one hour: the fastest boat (lowest yardstick) loses
        workspace.append(entry);
    }
    std::vector<ScoringMessage> messages;
    ASSERT_TRUE(scoreClass(workspace, params, messages));
    EXPECT_EQ(sailNumbers(workspace), (QStringList{"3", "1", "2"}));
    EXPECT_EQ(correctedTimeText(boat(workspace, 2).race(1).correctedTime), QStringLiteral("01:06:40"));
    EXPECT_EQ(correctedTimeText(boat(workspace, 1).race(1).correctedTime), QStringLiteral("00:57:09"));
    EXPECT_EQ(boat(workspace, 3).race(1).points, 1.0f);
    EXPECT_EQ(boat(workspace, 2).race(1).points, 3.0f);
}

TEST(ScoreText, StoredFormsOfPointsRanksAndNames)
{
    RaceScore dpi = fixedResult(7, 7, "DPI");
    EXPECT_EQ(storedPointsText(dpi, u','), QStringLiteral("7,0 "));
    dpi.redress = 2.0f;
    EXPECT_EQ(storedPointsText(dpi, u','), QStringLiteral("7,0d"));
    EXPECT_EQ(storedPointsText(fixedResult(-123.5f, 0, "SCP"), u'.'), QStringLiteral(" (123.5)s"));
    EXPECT_EQ(storedPointsText(fixedResult(0.0f, 1), u'.'), QStringLiteral("0.0 "));

    // Read back the same whichever separator wrote them; what is no points is refused.
    struct Read { const char16_t *stored; std::optional<float> value; } reads[] = {
        {u" (12.0)s", 12.0f}, {u"4,4z", 4.4f},  {u"4.4z", 4.4f},   {u"1,5 ", 1.5f},    {u"1.5 ", 1.5f},
        {u" (1109,5) ", 1109.5f}, {u"", 0.0f}, {u"1.109,5 ", {}}, {u"15 Pkt", {}}, {u"1,5x", {}},
        {u" (3.0", {}}, {u"-1.0 ", {}}, {u"w", {}},
    };
    for (const Read &r : reads)
        EXPECT_EQ(storedPointsValue(r.stored), r.value) << QString::fromUtf16(r.stored).toStdString();

    EXPECT_EQ(computedRankText(fixedResult(3, 3)), QStringLiteral("3"));
    EXPECT_EQ(computedRankText(fixedResult(0, 0)), QString());
    EXPECT_EQ(computedRankText(fixedResult(5, 5, "ZFP")), QStringLiteral("ZFP"));

    EXPECT_EQ(helmText(u"Meyer", u"Anna"), QStringLiteral("Meyer  A."));
    EXPECT_EQ(helmText(u"Meyer", u""), QStringLiteral("Meyer"));
}

} // namespace
