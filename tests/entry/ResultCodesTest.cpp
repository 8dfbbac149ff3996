/*
 * Checks how ResultChecks treats the codes UFD and NSC under each rules edition. checkCode returns
 * a refusal text or std::nullopt. Called without an edition it refuses UFD with a list of valid
 * codes that has neither UFD nor NSC; under Wr2021 and Wr2025 both codes are accepted and appear
 * in that list. codePickList grows from 15 lines to 17, and the classifying functions put UFD with
 * the codes that give no place, no finish and no start.
 */
#include "entry/ResultChecks.h"

#include <gtest/gtest.h>

using namespace kelvane;

namespace {

TEST(ResultCodes, UfdAndNscOnlyUnderTheRacingRules)
{
    const QString hint = QStringLiteral("\r\rMit Doppelklick auf das Feld \"DNF..\" erhalten Sie eine Auswahlliste.");
    // As before: refused like any text that is no code.
    EXPECT_EQ(ResultChecks::checkCode(QStringLiteral("UFD")),
              QStringLiteral("Der eingegebener Wert \"UFD\" ist ungültig! \r\rGültige Werte sind:\rBFD, DGM, DPI, DNA, DNC, "
                             "DNE, DNF, DNS, DSQ, OCS, RET, RDG, SCP, SRS, ZFP oder Leereingabe.")
                  + hint);
    // Under Legacy, NSC still gets a refusal text.
    EXPECT_TRUE(ResultChecks::checkCode(QStringLiteral("NSC"), RulesEdition::Legacy).has_value());
    for (RulesEdition rules : {RulesEdition::Wr2021, RulesEdition::Wr2025}) {
        EXPECT_EQ(ResultChecks::checkCode(QStringLiteral("UFD"), rules), std::nullopt);
        EXPECT_EQ(ResultChecks::checkCode(QStringLiteral("NSC"), rules), std::nullopt);
        EXPECT_EQ(ResultChecks::checkCode(QStringLiteral("DNF"), rules), std::nullopt);
        EXPECT_EQ(ResultChecks::checkCode(QStringLiteral("XYZ"), rules),
                  QStringLiteral("Der eingegebener Wert \"XYZ\" ist ungültig! \r\rGültige Werte sind:\rBFD, DGM, DPI, DNA, "
                                 "DNC, DNE, DNF, DNS, DSQ, NSC, OCS, RET, RDG, SCP, SRS, UFD, ZFP oder Leereingabe.")
                      + hint);
    }

    // The pick list: UFD beside BFD, NSC beside RET; as before without them.
    const QStringList before = ResultChecks::codePickList();
    const QStringList rules = ResultChecks::codePickList(RulesEdition::Wr2025);
    ASSERT_EQ(before.size(), 15);
    ASSERT_EQ(rules.size(), 17);
    // Each pick-list line begins with the three-letter code, followed by a tab and the
    // description; codes() keeps only the code.
    auto codes = [](const QStringList &list) {
        QStringList out;
        for (const QString &line : list)
            out << line.left(3);
        return out;
    };
    EXPECT_EQ(codes(rules), (QStringList{"DNC", "DNS", "OCS", "ZFP", "BFD", "UFD", "SCP", "DNF", "RET", "NSC", "DSQ",
                                         "DNE", "DGM", "SRS", "RDG", "DPI", "DNA"}));
    EXPECT_EQ(rules.at(5), QStringLiteral("UFD\tDisqualifiziert (U-Flagge) nach Regel 30.3"));
    EXPECT_EQ(rules.at(9), QStringLiteral("NSC\tBahn nicht abgesegelt"));

    // UFD is a start-line disqualification like BFD: no place, no finish, no start time.
    EXPECT_TRUE(ResultChecks::isNoPlaceCode(QStringLiteral("UFD")));
    EXPECT_TRUE(ResultChecks::isNoFinishCode(QStringLiteral("UFD")));
    EXPECT_TRUE(ResultChecks::isNotStartedCode(QStringLiteral("UFD")));
    // Unlike UFD, NSC does not take the place away.
    EXPECT_FALSE(ResultChecks::isNoPlaceCode(QStringLiteral("NSC")));
}

} // namespace
