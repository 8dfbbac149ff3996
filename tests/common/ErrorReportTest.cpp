/*
 * Tests for the numbered error box: a step number set beforehand is shown as a prefix, followed by
 * either the standard text or the caller's own text, in one Error box with only an Ok button.
 * Afterwards the number is reset to 0. With the number at 0 no box appears and the call returns
 * false. Every box is recorded by the scripted user interface.
 */
#include "common/ErrorReport.h"
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

using namespace kelvane;

namespace {

class CommonErrorReport : public ::testing::Test {
protected:
    // The step number is kept outside the fixture, so each test starts and ends at 0 and no number
    // carries over into the next test.
    void SetUp() override { setStepNumber(0); }
    void TearDown() override { setStepNumber(0); }

    ScriptedUserInterface ui;
};

TEST_F(CommonErrorReport, ShowsTheStepNumberAndResetsIt)
{
    setStepNumber(112);

    // Step 112 gives the prefix "Fehler-Nr.:  112", with two spaces before the number; the
    // standard text follows, its lines joined by '\r'.
    EXPECT_TRUE(showNumberedError(ui));

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, MsgKind::Error);
    EXPECT_EQ(ui.messages[0].buttons, Buttons::Ok);
    EXPECT_EQ(ui.messages[0].text,
              QStringLiteral("Fehler-Nr.:  112\rIn der Kelvane-Anwendung ist ein Fehler aufgetreten!"
                             "\rBitte notieren Sie die Fehler-Nr. und die Umstände unter denen der"
                             "\rFehler auftrat, bzw. unter denen sich der Fehler reproduzieren lässt."));
    // Showing the box also resets the number, which is why the second call below shows nothing.
    EXPECT_EQ(stepNumber(), 0);

    // Reset means a second failure in the same run is not reported under the old number.
    EXPECT_FALSE(showNumberedError(ui));
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(CommonErrorReport, StepZeroShowsNothing)
{
    EXPECT_FALSE(showNumberedError(ui));
    // Even a caller's own text is not shown without a number.
    EXPECT_FALSE(showNumberedError(ui, QStringLiteral("\rBeim Öffnen ist ein Fehler aufgetreten!")));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(CommonErrorReport, OwnTextFollowsTheNumber)
{
    setStepNumber(801);

    // The caller's text brings its own leading '\r', so it is appended to the prefix as it stands.
    EXPECT_TRUE(showNumberedError(
        ui, QStringLiteral("\rIn der Kelvane-Anwendung ist ein Fehler aufgetreten!\r\r"
                           "Eine mögliche Ursache für diesen Fehler:\r"
                           "Während des Imports ist die CSV-Datei in Excel geöffnet.\r"
                           "Bitte schliessen Sie die CSV-Datei in Excel, und starten Sie dann den Import erneut.")));

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, MsgKind::Error);
    EXPECT_EQ(ui.messages[0].text,
              QStringLiteral("Fehler-Nr.:  801\rIn der Kelvane-Anwendung ist ein Fehler aufgetreten!\r\r"
                             "Eine mögliche Ursache für diesen Fehler:\r"
                             "Während des Imports ist die CSV-Datei in Excel geöffnet.\r"
                             "Bitte schliessen Sie die CSV-Datei in Excel, und starten Sie dann den Import erneut."));
    EXPECT_EQ(stepNumber(), 0);
    // The prefix can be built for any number without touching the current step, which stays at 0.
    EXPECT_EQ(numberedErrorPrefix(803), QStringLiteral("Fehler-Nr.:  803"));
}

} // namespace
