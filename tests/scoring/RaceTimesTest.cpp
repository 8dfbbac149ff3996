/*
 * Tests corrected and sailed times. handicapEntry puts one boat's handicap values and a race-1
 * sailed time into an entry, and handicapParameters sets up class 4 with stopped times and race 1
 * marked. Each handicap kind is checked through computeCorrectedTimes, including single-precision
 * rounding, where halves go to the even second. The 99-hour cap, which warns and goes on, and the
 * refused inputs, which stop before any scoring, are checked as well. sailedTime and the time
 * texts are checked on their own, without a workspace.
 */
#include "scoring/RaceTimes.h"
#include "scoring/ScoreText.h"
#include "scoring/ScoringEngine.h"

#include "scoring/ScoringFixtures.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

using namespace kelvane;

namespace {

// Aggregate braces fill the fields in order: {105} sets only the yardstick, {95, 2} adds a
// correction, and {0, 0, 0.95f} sets the time factor.
struct Boat {
    int yardstick = 0;
    int correction = 0;
    float timeFactor = 0.0f;
    float plt = 0.0f;
    float pld = 0.0f;
};

ScoringEntry handicapEntry(const Boat &boat, int sailedSeconds, const char *sailNumber = "1234")
{
    ScoringEntry entry;
    entry.nationality = QStringLiteral("GER");
    entry.sailNumber = QString::fromLatin1(sailNumber);
    // Yardstick and correction are narrowed to qint16, the entry's field type.
    entry.yardstick = static_cast<qint16>(boat.yardstick);
    entry.yardstickCorrection = static_cast<qint16>(boat.correction);
    entry.timeFactor = boat.timeFactor;
    entry.plt = boat.plt;
    entry.pld = boat.pld;
    entry.race(1).sailedTime = sailedSeconds;
    return entry;
}

ScoringParameters handicapParameters(ScoringKind kind)
{
    ScoringParameters params;
    // Class 4 is the number named in every refusal text below.
    params.classNumber = 4;
    params.scoringKind = kind;
    params.resultKind = ResultKind::StoppedTime;
    params.marks = RaceMarks::fromText(u"1");
    return params;
}

TEST(CorrectedTime, EachHandicapSystemWithItsSinglePrecisionSteps)
{
    struct Case {
        const char *name;
        ScoringKind kind;
        Boat boat;
        int sailed;
        bool individualCorrection = false;
        RaceProtocolValues protocol{};
        double currentFactor = 1.0;
        int expected;
    };
    const Case cases[] = {
        // 3600 ÷ 105 × 100 = 3428.57…
        {"yardstick 105", ScoringKind::Yardstick, {105}, 3600, false, {}, 1.0, 3429},
        {"correction ignored without IndYstK", ScoringKind::Yardstick, {95, 2}, 3600, false, {}, 1.0, 3789},
        {"correction added with IndYstK", ScoringKind::Yardstick, {95, 2}, 3600, true, {}, 1.0, 3711},
        // 3602 ÷ 80 × 100 = 4502.5: halves go to the even second.
        {"half second to even", ScoringKind::Yardstick, {80}, 3602, false, {}, 1.0, 4502},
        // The quotient is 807.4999… and 842.5000…1 in double; kept in single precision both
        // become exact halves, which go to the even second.
        {"single step makes a half (below)", ScoringKind::Yardstick, {80}, 646, false, {}, 1.0, 808},
        {"single step makes a half (above)", ScoringKind::Yardstick, {80}, 674, false, {}, 1.0, 842},
        {"time-on-time 0.95", ScoringKind::TimeOnTime, {0, 0, 0.95f}, 3600, false, {}, 1.0, 3420},
        // 610 × 0.85f = 518.50001… in double, 518.5 in single
        {"time-on-time single step", ScoringKind::TimeOnTime, {0, 0, 0.85f}, 610, false, {}, 1.0, 518},
        {"time-on-distance", ScoringKind::TimeOnDistance, {0, 0, 0.0f, 1.0f, 600.0f}, 7200, false, {0, 0, 5.0}, 1.0, 4200},
        {"time-on-distance below zero is kept", ScoringKind::TimeOnDistance, {0, 0, 0.0f, 1.0f, 600.0f}, 2000, false, {0, 0, 5.0}, 1.0, -1000},
        // H = 1, q = 0.2, f = 80, Hc = 1.25 h
        {"Schabrod", ScoringKind::YardstickCurrent, {100}, 3600, false, {10.0, 2.0, 0}, 1.0, 4500},
        // 3600 ÷ (1 − 0.85 × 2 × 1 ÷ 10) = 4337.3…
        {"Schabrod with current factor", ScoringKind::YardstickCurrent, {100}, 3600, false, {10.0, 2.0, 0}, 0.85, 4337},
        // The exact formula gives 5437.5 (→ 5438) and 9090.50001 (→ 9091); the single steps
        // give 5437.4995 and 9090.5.
        {"Schabrod single steps", ScoringKind::YardstickCurrent, {100}, 4176, false, {10.0, 2.0, 0}, 1.0, 5437},
        {"Schabrod single steps to a half", ScoringKind::YardstickCurrent, {95}, 5836, false, {10.0, 2.0, 0}, 1.0, 9090},
        {"Schabrod without current is yardstick", ScoringKind::YardstickCurrent, {105}, 3600, false, {10.0, 0.0, 0}, 1.0, 3429},
        {"no sailed time", ScoringKind::YardstickCurrent, {100}, 0, false, {10.0, 2.0, 0}, 1.0, 0},
    };
    for (const Case &c : cases) {
        ScoringParameters params = handicapParameters(c.kind);
        // For {95, 2}: without the correction, 3600 ÷ 95 × 100 = 3789.47 gives 3789; with it the
        // yardstick is 97, and 3600 ÷ 97 × 100 = 3711.3 gives 3711.
        params.yardstickCorrection = c.individualCorrection;
        // Judged by the refusal cases, Schabrod reads the first protocol value as the course
        // length and the second as the current, and time-on-distance reads the third as the
        // distance. Time-on-distance gives 7200 × 1 - 600 × 5 = 4200, or 2000 - 3000 = -1000, a
        // negative time that is kept.
        params.protocol[0] = c.protocol;
        params.currentFactor = c.currentFactor;
        ScoringWorkspace workspace;
        workspace.append(handicapEntry(c.boat, c.sailed));
        std::vector<ScoringMessage> messages;
        // ASSERT stops the whole test on a refusal, so the remaining cases are then not checked.
        ASSERT_TRUE(computeCorrectedTimes(workspace, params, 1, messages)) << c.name;
        EXPECT_EQ(workspace.at(0).race(1).correctedTime, c.expected) << c.name;
        EXPECT_TRUE(messages.empty()) << c.name;
    }
}

TEST(CorrectedTime, AboveNinetyNineHoursIsLimitedWithAWarningAndTheRunGoesOn)
{
    ScoringParameters params = handicapParameters(ScoringKind::Yardstick);
    ScoringWorkspace workspace;
    // 45 h at yardstick 40 gives 162000 ÷ 40 × 100 = 405000 s, which is 112.5 h; that number
    // appears in the warning text.
    workspace.append(handicapEntry({40}, 45 * 3600, "4711"));
    workspace.append(handicapEntry({100}, 3600, "815"));
    std::vector<ScoringMessage> messages;
    ASSERT_TRUE(computeCorrectedTimes(workspace, params, 1, messages));

    // The over-limit time is replaced by MaxTimeSeconds, which prints as 99:59:59.
    EXPECT_EQ(workspace.at(0).race(1).correctedTime, MaxTimeSeconds);
    // The second boat is still computed after the warning, and the call returns true.
    EXPECT_EQ(workspace.at(1).race(1).correctedTime, 3600);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MsgKind::Warning);
    EXPECT_EQ(messages[0].buttons, Buttons::Ok);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("Die Berechnete Zeit von  405000  Sekunden in der WF  1  der Segel-Nr  4711  ergibt mehr "
                             "als 99 Stunden. \rDie Stundenzahl der Berechneten Zeit darf nicht dreistellig sein!\r"
                             "Die Berechnete Zeit vergrößert sich u. a. durch eine Yardstickzahl < 100.\r\r"
                             "Achtung, die Berechnete Zeit wird auf  99:59:59  begrenzt!"));
    EXPECT_EQ(correctedTimeText(workspace.at(0).race(1).correctedTime), QStringLiteral("99:59:59"));
}

TEST(CorrectedTime, InputsThatWouldDivideByZeroAreRefusedNamingClassRaceAndBoat)
{
    struct Case {
        const char *name;
        ScoringKind kind;
        Boat boat;
        int sailed;
        RaceProtocolValues protocol;
        const char16_t *expected;
    };
    const Case cases[] = {
        {"Schabrod course length 0", ScoringKind::YardstickCurrent, {100}, 3600, {0.0, 2.0, 0},
         u"Klasse 4   Wettfahrt 1\rIm Wettfahrt-Protokoll ist keine Bahnlänge größer als 0 eingegeben!\r"
         u"Ohne Bahnlänge kann keine Berechnete Zeit ermittelt werden.\r\rDie Auswertung wird abgebrochen!"},
        {"time-on-distance course length 0", ScoringKind::TimeOnDistance, {0, 0, 0.0f, 1.0f, 600.0f}, 3600, {0, 0, 0.0},
         u"Klasse 4   Wettfahrt 1\rIm Wettfahrt-Protokoll ist keine Bahnlänge größer als 0 eingegeben!\r"
         u"Ohne Bahnlänge kann keine Berechnete Zeit ermittelt werden.\r\rDie Auswertung wird abgebrochen!"},
        // q = 1 × 1 ÷ 10 × 10 = 1: the denominator is exactly 0.
        {"Schabrod denominator 0", ScoringKind::YardstickCurrent, {100}, 3600, {10.0, 10.0, 0},
         u"Klasse 4   Segel-Nr. GER 1234   Wettfahrt 1\rDie Schabrod-Strom-Formel ergibt für die gesegelte Zeit von  "
         u"01:00:00  keine Berechnete Zeit:\rDer Nenner  Yardstick × (1 - Strom-Faktor × Stromstärke × Zeit ÷ "
         u"Bahnlänge)  ist 0 oder negativ.\r\rBitte überprüfen Sie die gesegelte Zeit sowie Bahnlänge und "
         u"Stromstärke im Wettfahrt-Protokoll.\rDie Auswertung wird abgebrochen!"},
        {"Schabrod denominator negative", ScoringKind::YardstickCurrent, {100}, 7200, {10.0, 10.0, 0},
         u"Klasse 4   Segel-Nr. GER 1234   Wettfahrt 1\rDie Schabrod-Strom-Formel ergibt für die gesegelte Zeit von  "
         u"02:00:00  keine Berechnete Zeit:\rDer Nenner  Yardstick × (1 - Strom-Faktor × Stromstärke × Zeit ÷ "
         u"Bahnlänge)  ist 0 oder negativ.\r\rBitte überprüfen Sie die gesegelte Zeit sowie Bahnlänge und "
         u"Stromstärke im Wettfahrt-Protokoll.\rDie Auswertung wird abgebrochen!"},
        {"yardstick corrected below 1", ScoringKind::Yardstick, {5, -9}, 3600, {},
         u"Klasse 4   Segel-Nr. GER 1234   Wettfahrt 1\rDie Yardstick-Zahl ergibt mit der Yardstick-Korrektur den "
         u"Wert  -4 !\rEine Berechnete Zeit kann nur mit einer Yardstick-Zahl größer als 0 ermittelt werden.\r\r"
         u"Die Auswertung wird abgebrochen!"},
        {"yardstick corrected to exactly 0", ScoringKind::YardstickCurrent, {5, -5}, 3600, {10.0, 2.0, 0},
         u"Klasse 4   Segel-Nr. GER 1234   Wettfahrt 1\rDie Yardstick-Zahl ergibt mit der Yardstick-Korrektur den "
         u"Wert  0 !\rEine Berechnete Zeit kann nur mit einer Yardstick-Zahl größer als 0 ermittelt werden.\r\r"
         u"Die Auswertung wird abgebrochen!"},
    };
    for (const Case &c : cases) {
        ScoringParameters params = handicapParameters(c.kind);
        // With the correction on, {5, -9} makes a yardstick of -4 and {5, -5} makes 0; both are
        // refused.
        params.yardstickCorrection = true;
        params.protocol[0] = c.protocol;
        ScoringWorkspace workspace;
        workspace.append(handicapEntry(c.boat, c.sailed));
        // 77 is a marker: it must survive to show that a refusal writes no corrected time.
        workspace.at(0).race(1).correctedTime = 77;
        std::vector<ScoringMessage> messages;

        EXPECT_FALSE(computeCorrectedTimes(workspace, params, 1, messages)) << c.name;
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_EQ(messages[0].kind, MsgKind::Error) << c.name;
        EXPECT_EQ(messages[0].text, QString::fromUtf16(c.expected)) << c.name;
        // The value is checked after a refusal to show that nothing was written.
        EXPECT_EQ(workspace.at(0).race(1).correctedTime, 77) << c.name << ": nothing computed";

        // The whole run refuses before it scores anything.
        messages.clear();
        // scoreClass is given the same inputs, so it must refuse before any race is scored; the
        // points and the total stay 0.
        EXPECT_FALSE(scoreClass(workspace, params, messages)) << c.name;
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_EQ(workspace.at(0).race(1).points, 0.0f) << c.name;
        EXPECT_EQ(workspace.at(0).totalPoints, 0.0f) << c.name;
    }
}

TEST(SailedTime, FinishMinusTheStartOfTheResultType)
{
    struct Case {
        const char *name;
        ResultKind kind;
        const char *finish;
        const char *individualStart;
        const char *classStart;
        int race;
        int seconds;
        bool negative;
    };
    // Each case gives the finish, individual start and class-start texts, the race whose start
    // slot is used, and the expected seconds and negative flag.
    const Case cases[] = {
        {"clock time", ResultKind::ClockTime, "11:15:30", "", "10:00:00", 1, 4530, false},
        {"finish before start", ResultKind::ClockTime, "09:59:00", "", "10:00:00", 1, 0, true},
        {"finish exactly at the start", ResultKind::ClockTime, "10:00:00", "", "10:00:00", 1, 0, false},
        {"individual finish exactly at its start", ResultKind::IndividualStart, "10:05:00", "10:05:00", "", 1, 0, false},
        {"stopwatch beyond a day", ResultKind::StoppedTime, "25:30:00", "", "00:00:00", 1, 91800, false},
        {"second slot", ResultKind::ClockTime, "12:00:00", "", "10:00:0011:00:00", 2, 3600, false},
        {"missing slot counts 00:00:00", ResultKind::StoppedTime, "01:00:00", "", "10:00:00", 3, 3600, false},
        {"individual start", ResultKind::IndividualStart, "10:30:00", "10:05:00", "09:00:00", 1, 1500, false},
        {"individual start missing", ResultKind::IndividualStart, "10:30:00", "  :  :", "09:00:00", 1, 0, false},
        {"no finish", ResultKind::ClockTime, "  :  :", "", "10:00:00", 1, 0, false},
        {"empty finish", ResultKind::ClockTime, "", "", "10:00:00", 1, 0, false},
        {"blanks count as zero", ResultKind::StoppedTime, " 1:0 :05", "", "", 1, 3605, false},
        {"places have no time", ResultKind::Place, "10:30:00", "", "10:00:00", 1, 0, false},
    };
    for (const Case &c : cases) {
        const SailedTime time = sailedTime(c.kind, QString::fromLatin1(c.finish), QString::fromLatin1(c.individualStart),
                                           QString::fromLatin1(c.classStart), c.race);
        EXPECT_EQ(time.seconds, c.seconds) << c.name;
        EXPECT_EQ(time.negative, c.negative) << c.name;
    }
    EXPECT_EQ(sailedTimeText(91800), QStringLiteral("25:30:00"));
    // Zero sailed seconds and a negative corrected time both print as empty text, while 3429 s
    // prints as 00:57:09.
    EXPECT_EQ(sailedTimeText(0), QString());
    EXPECT_EQ(correctedTimeText(-1000), QString());
    EXPECT_EQ(correctedTimeText(3429), QStringLiteral("00:57:09"));
}

} // namespace
