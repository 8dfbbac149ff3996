#include "common/Rounding.h"
#include "scoring/RacePoints.h"
#include "scoring/ScoreText.h"
#include "scoring/ScoringEngine.h"
#include "scoring/SeriesRanking.h"

#include "scoring/ScoringFixtures.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

using namespace kelvane;
using namespace kelvane::test;

namespace {

// One race of `entered` boats: the boat under test ("X") with its result, every other boat
// finishing in the places left, the first `dnaBoats` of them with DNA instead.
RaceScore scoredAlone(int entered, const char *result, RulesEdition rules, PointsSystem system,
                      int dnaBoats = 0)
{
    ScoringWorkspace workspace;
    ScoringEntry tested;
    tested.sailNumber = QStringLiteral("X");
    tested.race(1) = placeResult(QString::fromLatin1(result), rules);
    workspace.append(tested);
    int place = 0;
    for (int i = 1; i < entered; ++i) {
        ScoringEntry other;
        other.sailNumber = QString::number(i);
        if (i <= dnaBoats) {
            other.race(1) = placeResult(u"DNA"_qs);
        } else {
            if (++place == tested.race(1).sailedRank)
                ++place;
            other.race(1) = placeResult(QString::number(place));
        }
        workspace.append(other);
    }
    ScoringParameters params = placesParameters("1", system);
    params.rules = rules;
    std::vector<ScoringMessage> messages;
    EXPECT_TRUE(scoreClass(workspace, params, messages));
    return boat(workspace, u"X"_qs).race(1);
}

TEST(RulesEdition, PenaltiesOfTwentyPercentInEachEdition)
{
    struct Case {
        const char *name;
        int entered;
        const char *result;
        int dnaBoats;
        float legacy, wr2021, wr2025;
    };
    const Case cases[] = {
        // As before 0.2 × 12 = 2.4 → 2 places; 2021: 20 % of DNF 13 = 2.6 → 3 places;
        // 2025: 2.6 points.
        {"ZFP, 12 entries", 12, "3 ZFP:1", 0, 5.0f, 6.0f, 5.6f},
        // Each penalty on its own, then added: 3 + 3 + 3 and 3 + 2.6 + 2.6; as before
        // 0.2 × 12 × 2 = 4.8 → 5 places.
        {"two ZFPs on one boat", 12, "3 ZFP:2", 0, 8.0f, 9.0f, 8.2f},
        {"ZFP never beyond the DNF score", 12, "11 ZFP:1", 0, 13.0f, 13.0f, 13.0f},
        {"two ZFPs capped at the DNF score", 12, "9 ZFP:2", 0, 13.0f, 13.0f, 13.0f},
        // A DNA lowers the DNF score to 12: 2.4 → 2 places, or 2.4 points.
        {"ZFP with a DNA in the race", 12, "3 ZFP:1", 1, 5.0f, 5.0f, 5.4f},
        // 20 % of 20 is exactly 4 either way.
        {"ZFP, 19 entries", 19, "1 ZFP:1", 0, 5.0f, 5.0f, 5.0f},
        // The rules take 20 % when the instructions state no places; as before the missing
        // value counted as -1 place.
        {"SCP without stated places", 12, "3 SCP", 0, 2.0f, 6.0f, 5.6f},
        {"SCP with stated places", 10, "4 SCP:2", 0, 6.0f, 6.0f, 6.0f},
        {"SCP with stated places beyond DNF", 10, "9 SCP:5", 0, 11.0f, 11.0f, 11.0f},
        {"DPI as stated", 10, "4 DPI:2", 0, 6.0f, 6.0f, 6.0f},
        // Facts of the open test data of another scoring program (8 boats, its rule of 20 %
        // giving 2 places): a ZFP 2nd scores 4, a 3rd and a 4th with two penalties each 7 and 8.
        {"8 entries, ZFP 2nd", 8, "2 ZFP:1", 0, 4.0f, 4.0f, 3.8f},
        {"8 entries, two ZFPs 3rd", 8, "3 ZFP:2", 0, 6.0f, 7.0f, 6.6f},
        {"8 entries, two ZFPs 4th", 8, "4 ZFP:2", 0, 7.0f, 8.0f, 7.6f},
    };
    for (const Case &c : cases) {
        const float expected[] = {c.legacy, c.wr2021, c.wr2025};
        for (RulesEdition rules : {RulesEdition::Legacy, RulesEdition::Wr2021, RulesEdition::Wr2025}) {
            SCOPED_TRACE(std::string(c.name) + " / " + rulesEditionCaption(rules).toStdString());
            const RaceScore score = scoredAlone(c.entered, c.result, rules, PointsSystem::LowPoint, c.dnaBoats);
            EXPECT_EQ(score.points, expected[rulesEditionIndex(rules)]);
            EXPECT_EQ(score.computedRank, roundHalfEven(score.points));
        }
    }
}

TEST(RulesEdition, StoredPointsOfATenthPenalty)
{
    const RaceScore score = scoredAlone(12, "3 ZFP:1", RulesEdition::Wr2025, PointsSystem::LowPoint);
    EXPECT_EQ(storedPointsText(score, u'.'), QStringLiteral("5.6z"));
    EXPECT_EQ(score.computedRank, 6);
}

TEST(RulesEdition, BonusPointPenaltiesTakeTheBonusPointDnfScore)
{
    // 12 entries: DNF is place 13 and scores 19. 2021: 20 % of 19 = 3.8 → 4 places, so the 3rd
    // scores as 7th (13); 2025: 5.7 + 3.8 = 9.5, between 4th (8) and 5th (10). As before
    // 0.2 × 12 = 2.4 → 2 places, 5th (10).
    struct Case {
        const char *result;
        float points;
        int rank;
        RulesEdition rules;
    } const cases[] = {
        {"3 ZFP:1", 10.0f, 5, RulesEdition::Legacy},
        {"3 ZFP:1", 13.0f, 7, RulesEdition::Wr2021},
        {"3 ZFP:1", 9.5f, 4, RulesEdition::Wr2025},
        {"3 SCP", 13.0f, 7, RulesEdition::Wr2021},
        {"11 ZFP:1", 19.0f, 13, RulesEdition::Wr2021},
        {"11 ZFP:1", 19.0f, 13, RulesEdition::Wr2025},
        {"UFD", 19.0f, 13, RulesEdition::Wr2025},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.result) + " / " + rulesEditionCaption(c.rules).toStdString());
        const RaceScore score = scoredAlone(12, c.result, c.rules, PointsSystem::BonusPoint);
        EXPECT_EQ(score.points, c.points);
        EXPECT_EQ(score.computedRank, c.rank);
    }
}

TEST(RulesEdition, UfdAndNscAreCodesOnlyUnderTheRules)
{
    for (const char *code : {"UFD", "NSC"}) {
        SCOPED_TRACE(code);
        const RaceScore score = scoredAlone(12, code, RulesEdition::Wr2021, PointsSystem::LowPoint);
        EXPECT_EQ(score.points, 13.0f);
        EXPECT_EQ(computedRankText(score), QString::fromLatin1(code));
        EXPECT_TRUE(FinishCode(QString::fromLatin1(code), RulesEdition::Wr2025).isDnfGroup());
        EXPECT_TRUE(FinishCode(QString::fromLatin1(code)).isUnknown());
    }

    // As before an unknown text: the run is refused, naming the codes of the edition.
    ScoringWorkspace workspace = placesClass({{"1"}, {"UFD"}});
    std::vector<ScoringMessage> messages;
    EXPECT_FALSE(scoreClass(workspace, placesParameters("1"), messages));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("Klasse 3   Segel-Nr. GER 2   Wettfahrt 1\rDas Kennzeichen  \"UFD\"  ist kein gültiges "
                             "Kennzeichen!\rGültig sind RDG, ZFP, SCP, DNF, RET, OCS, DSQ, DNE, BFD, SRS, DNS, DNC, DNA, "
                             "DGM und DPI.\r\rDie Auswertung wird abgebrochen!"));
    workspace = placesClass({{"1"}, {"XYZ"}}, RulesEdition::Wr2025);
    ScoringParameters params = placesParameters("1");
    params.rules = RulesEdition::Wr2025;
    messages.clear();
    EXPECT_FALSE(scoreClass(workspace, params, messages));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(u"DNA, DGM, DPI, UFD und NSC.\r"_qs)) << messages[0].text.toStdString();
}

TEST(RulesEdition, UfdAndNscInASeriesWithADiscard)
{
    // Five boats, three races, one discard, under the 2025 rules: UFD and NSC score the DNF
    // value 6 and are discarded like any DNF; a ZFP adds 20 % of 6 = 1.2 points.
    ScoringWorkspace workspace = placesClass({{"1", "1", "UFD"},
                                              {"2", "NSC", "1"},
                                              {"3", "2", "2"},
                                              {"4", "3 ZFP:1", "3"},
                                              {"5", "4", "4"}},
                                             RulesEdition::Wr2025);
    ScoringParameters params = placesParameters("111");
    params.rules = RulesEdition::Wr2025;
    params.discards = 1;
    std::vector<ScoringMessage> messages;
    ASSERT_TRUE(scoreClass(workspace, params, messages));
    EXPECT_TRUE(messages.empty());

    struct Row {
        int boat;
        float total;
        int rank;
        QString race2, race3; // stored forms
    } const rows[] = {
        {1, 2.0f, 1, u"1.0 "_qs, u" (6.0) "_qs},
        {2, 3.0f, 2, u" (6.0) "_qs, u"1.0 "_qs},
        {3, 4.0f, 3, u"2.0 "_qs, u"2.0 "_qs},
        {4, 7.0f, 4, u" (4.2)z"_qs, u"3.0 "_qs},
        {5, 8.0f, 5, u"4.0 "_qs, u"4.0 "_qs},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.boat);
        const ScoringEntry &entry = boat(workspace, r.boat);
        EXPECT_FLOAT_EQ(entry.totalPoints, r.total);
        EXPECT_EQ(entry.overallRank, r.rank);
        EXPECT_EQ(storedPointsText(entry.race(2), u'.'), r.race2);
        EXPECT_EQ(storedPointsText(entry.race(3), u'.'), r.race3);
    }
    EXPECT_EQ(workspace.statistics(3).dnfValue, 6.0f);
    EXPECT_TRUE(workspace.flags.ufd);
    EXPECT_TRUE(workspace.flags.nsc);
    EXPECT_EQ(legendText(workspace.flags, ListLanguage::German),
              QString::fromUtf8("( ) = Streicher\rz = Z-Flaggenstrafe (ZFP)\rUFD = Disqualifiziert (U-Flagge) nach Regel "
                                "30.3\rNSC = Bahn nicht abgesegelt\rWertung nach den Wettfahrtregeln 2025–2028"));
}

TEST(RulesEdition, StoredTextsAndCommandWords)
{
    for (RulesEdition rules : {RulesEdition::Legacy, RulesEdition::Wr2021, RulesEdition::Wr2025}) {
        EXPECT_EQ(rulesEditionFromStored(rulesEditionStored(rules)), rules);
        EXPECT_EQ(rulesEditionAt(rulesEditionIndex(rules)), rules);
    }
    // A field an older file lacks or a text this program does not know: scored as before.
    EXPECT_EQ(rulesEditionFromStored(QString()), RulesEdition::Legacy);
    EXPECT_EQ(rulesEditionFromStored(u"2029"_qs), RulesEdition::Legacy);
    EXPECT_EQ(rulesEditionFromWord(u"2025"_qs), RulesEdition::Wr2025);
    EXPECT_EQ(rulesEditionFromWord(u"2021"_qs), RulesEdition::Wr2021);
    EXPECT_EQ(rulesEditionFromWord(u"bisher"_qs), RulesEdition::Legacy);
    EXPECT_EQ(rulesEditionFromWord(u"2024"_qs), std::nullopt);
    EXPECT_EQ(rulesEditionCaptions(), (QStringList{u"wie bisher"_qs, QString::fromUtf8("WR 2021–2024"),
                                                   QString::fromUtf8("WR 2025–2028")}));
}

} // namespace
