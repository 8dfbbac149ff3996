/*
 * Drives ResultEntry, the result-entry tab, over a regatta that ImportedRegatta builds from a CSV
 * file, and also tests ResultChecks on its own. The fixture creates a new ResultEntry after the
 * import and destroys it before the base TearDown. Its helpers choose a class and race, find a
 * boat's row by sail number, type one field and post it, and read the results table back through a
 * TableScan filtered to one race. The tests cover places with ties, inserts and gaps, refused
 * values, times, codes, redress values, filling the rest with DNC, the sort order and the class
 * choice. Questions the tab asks are answered ahead of time through answerNext.
 */
#include "data/FileGroup.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "data/TableBulk.h"
#include "entry/ResultEntry.h"
#include "support/ImportedRegatta.h"
#include "support/ScriptedUserInterface.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kelvane {
namespace {

/// The regatta of the result-entry fixture: class 1 "Laser" by places (boats 11 to 16), class
/// 2 "Dyas" by clock time (21 to 23, start 10:00:00 in race 1), class 3 "Folkeboot" by
/// stopwatch (31 to 33), class 4 with individual starts (41, 42).
class ResultEntryTest : public ImportedRegatta {
protected:
    // Every test of this fixture starts from the same imported file.
    ResultEntryTest() : ImportedRegatta("Ergebniseingabe_V4.7.csv") {}
    void SetUp() override
    {
        ImportedRegatta::SetUp();
        // The tab is created only after the base SetUp has run, so the imported data is there when
        // it is built.
        entry = std::make_unique<ResultEntry>(dm, group, *rules, ui);
    }
    void TearDown() override
    {
        // Reset before the base TearDown, so the tab is gone before the imported regatta is torn
        // down.
        entry.reset();
        ImportedRegatta::TearDown();
    }

    void open(int classNr, int race)
    {
        // Both steps are asserted, so a test stops at once if the class or the race is refused.
        ASSERT_EQ(entry->selectClassText(QString::number(classNr)), ResultEntry::ClassChoice::Single);
        ASSERT_TRUE(entry->selectRace(QString::number(race)));
    }
    int row(const QString &sailNr) const
    {
        // A sail number that matches no row, or more than one, gives -1 rather than a row.
        const QList<int> rows = entry->findSailNumber(sailNr);
        return rows.size() == 1 ? rows.front() : -1;
    }
    /// Types one field into a boat's line and posts it.
    bool enter(const QString &sailNr, ResultField field, const QString &text)
    {
        // A refusal at choosing the row, typing or posting makes enter return false; a post is
        // tried only after the field was accepted.
        if (!entry->setCurrentRow(row(sailNr)))
            return false;
        return entry->setField(field, text) && entry->post();
    }
    // field points to a QString member of ResultLine, so this one helper reads rank, sailedTime,
    // startTime or value.
    QString shown(const QString &sailNr, QString ResultLine::*field) const { return entry->line(row(sailNr)).*field; }
    /// The stored results of a race in the results table: sail number -> "rank|code|finish|sailed|value".
    std::map<QString, QString> stored(int race) const
    {
        std::map<QString, QString> out;
        // TableScan reads the file itself, so the map holds only posted results. For example, a
        // boat with only DNS gives "|DNS|||".
        TableScan scan(dm.Ergeb.filePath(),
                       {QStringLiteral("SNr"), QStringLiteral("GesegRang"), QStringLiteral("DNF"), QStringLiteral("GestopZeit"),
                        QStringLiteral("GesegZeit"), QStringLiteral("WiedgutPkt")},
                       QStringLiteral("Wf = %1").arg(race));
        // Sail numbers are trimmed to serve as keys; the other five columns are joined with '|',
        // and empty ones stay empty.
        while (scan.next())
            out[scan.text(0).trimmed()] = QStringList{scan.text(1), scan.text(2), scan.text(3), scan.text(4), scan.text(5)}.join(u'|');
        return out;
    }
    QStringList laserRanks() const
    {
        QStringList ranks;
        for (const char *s : {"11", "12", "13", "14", "15", "16"})
            ranks << shown(QLatin1String(s), &ResultLine::rank);
        return ranks;
    }
    void setLaserRanks(const QStringList &ranks)
    {
        const char *boats[] = {"11", "12", "13", "14", "15", "16"};
        // Empty ranks are skipped. A rank already given to an earlier boat is a tie, so Yes is
        // queued for the tie question before typing: in {"1","2","2"}, boat 13 gets the Yes.
        for (int i = 0; i < ranks.size(); ++i) {
            if (ranks[i].isEmpty())
                continue;
            if (ranks.indexOf(ranks[i]) < i)
                ui.answerNext(Answer::Yes); // a tie
            ASSERT_TRUE(enter(QLatin1String(boats[i]), ResultField::Rank, ranks[i])) << i;
        }
    }

    std::unique_ptr<ResultEntry> entry;
};

// answers are queued before the typed field is posted, posted is the expected outcome, and before
// and after list the ranks of boats 11 to 16.
struct RankCase {
    const char *name;
    QStringList before; ///< ranks of boats 11 to 16
    const char *boat;
    ResultField field;
    const char *typed;
    std::vector<Answer> answers;
    bool posted;
    QStringList after;
    QStringList questions; ///< the texts asked, in order
};

TEST_F(ResultEntryTest, PlacesAreInsertedTiedDeletedAndClosed)
{
    // The expected questions come from ResultChecks, so the exact texts are compared without being
    // written out here.
    const QString tie = ResultChecks::rankTieQuestion(), insert = ResultChecks::rankInsertQuestion(),
                  gap = ResultChecks::rankDeletedQuestion(), above = ResultChecks::rankAboveEntriesQuestion();
    // Trace of the first case: place 3 for boat 16 is not a tie (No) but an insert (Yes), so 3 and
    // 4 move down to 4 and 5 while 6 stays, since 5 was free, giving 1,2,4,5,6,3.
    const std::vector<RankCase> cases{
        {"No tie, then insert: 3 and 4 move down, 6 stays", {"1", "2", "3", "4", "6", ""}, "16", ResultField::Rank, "3",
         {Answer::No, Answer::Yes}, true, {"1", "2", "4", "5", "6", "3"}, {tie, insert}},
        {"insert into a full class goes past the entry count", {"1", "2", "3", "4", "5", "6"}, "16", ResultField::Rank, "1",
         {Answer::No, Answer::Yes}, true, {"2", "3", "4", "5", "6", "1"}, {tie, insert}},
        {"a tie keeps both places", {"1", "2", "3", "4", "5", ""}, "16", ResultField::Rank, "3", {Answer::Yes}, true,
         {"1", "2", "3", "4", "5", "3"}, {tie}},
        {"no tie and no insert refuses and cancels the line", {"1", "2", "3", "4", "5", ""}, "16", ResultField::Rank, "3",
         {Answer::No, Answer::No}, false, {"1", "2", "3", "4", "5", ""}, {tie, insert}},
        {"deleting place 2 and closing the gap", {"1", "2", "3", "4", "5", ""}, "12", ResultField::Rank, "", {Answer::Yes}, true,
         {"1", "", "2", "3", "4", ""}, {gap}},
        {"deleting place 2 and keeping the gap", {"1", "2", "3", "4", "5", ""}, "12", ResultField::Rank, "", {Answer::No}, true,
         {"1", "", "3", "4", "5", ""}, {gap}},
        {"deleting one of a tie asks nothing", {"1", "2", "2", "3", "4", ""}, "12", ResultField::Rank, "", {}, true,
         {"1", "", "2", "3", "4", ""}, {}},
        {"DNF takes the place away and closes the gap unasked", {"1", "2", "3", "4", "5", "6"}, "14", ResultField::Code, "DNF", {},
         true, {"1", "2", "3", "", "4", "5"}, {}},
        {"a place above the entry count is asked for", {"1", "", "", "", "", ""}, "12", ResultField::Rank, "7", {Answer::Yes}, true,
         {"1", "7", "", "", "", ""}, {above}},
        {"a place above the entry count refused", {"1", "", "", "", "", ""}, "12", ResultField::Rank, "7", {Answer::No}, false,
         {"1", "", "", "", "", ""}, {above}},
    };
    for (const RankCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reopens class 1, race 1 and clears every result without asking (false), so no
        // case carries results into the next.
        open(1, 1);
        ASSERT_TRUE(entry->clearAll(false));
        setLaserRanks(c.before);
        // Messages up to this count came from setting the starting ranks; only later ones are this
        // case's questions.
        const size_t asked = ui.messages.size();
        for (Answer a : c.answers)
            ui.answerNext(a);
        ASSERT_TRUE(entry->setCurrentRow(row(QLatin1String(c.boat))));
        const bool posted = entry->setField(c.field, QLatin1String(c.typed)) && entry->post();
        EXPECT_EQ(posted, c.posted);
        // Cancel drops a line that was refused and not posted, so every case is compared on stored
        // ranks.
        entry->cancel();
        EXPECT_EQ(laserRanks(), c.after);
        QStringList questions;
        for (size_t i = asked; i < ui.messages.size(); ++i)
            questions << ui.messages[i].text;
        EXPECT_EQ(questions, c.questions);
        // What the tab shows is what the results table holds.
        entry->reload();
        EXPECT_EQ(laserRanks(), c.after);
    }
}

TEST_F(ResultEntryTest, RefusedPlacesNameTheirReason)
{
    open(1, 1);
    EXPECT_FALSE(enter("11", ResultField::Rank, "3a"));
    // DNS comes first, so a later place for boat 12 is refused: there is no finish to rank.
    ASSERT_TRUE(enter("12", ResultField::Code, "DNS"));
    EXPECT_FALSE(enter("12", ResultField::Rank, "2"));
    EXPECT_EQ(ui.texts(), (QStringList{"\"3a\"  ist kein gültiger Rang!\rBitte den gesegelten Rang in Ziffern eingeben!",
                                       "Für diese Wettfahrt wurde bereits  \"DNS\"  als Ergebnis eingegeben!\rEin Rang kann nicht "
                                       "eingegeben werden, da kein Zieldurchgang vorliegt!"}));
    // The refused "3a" left nothing stored for boat 11.
    EXPECT_EQ(stored(1), (std::map<QString, QString>{{"12", "|DNS|||"}}));
}

TEST_F(ResultEntryTest, PlaceZeroAndPlacesBeyondThreeDigitsAreRefused)
{
    const struct {
        const char *typed;
        const char *message; ///< nullptr: accepted
        const char *stored;
    } cases[] = {
        {"0", "Der Wert 0 ist kein gültiger Rangplatz", nullptr},
        {"000", "Der Wert 0 ist kein gültiger Rangplatz", nullptr},
        {"1000", "\"1000\"  ist kein gültiger Rang!\rEin Rang kann höchstens 999 sein.", nullptr},
        // Beyond what a number holds: no wrap to place 0.
        {"99999999999", "\"99999999999\"  ist kein gültiger Rang!\rEin Rang kann höchstens 999 sein.", nullptr},
        {"002", nullptr, "2||||"},
    };
    open(1, 1);
    ASSERT_TRUE(enter("11", ResultField::Rank, "1"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        ui.messages.clear();
        // Boat 11 already holds place 1, so "002" is no tie and is stored as rank 2; "000" counts
        // as zero, and any value above 999, however long, gets the same over-999 refusal.
        EXPECT_EQ(enter("12", ResultField::Rank, QLatin1String(c.typed)), c.message == nullptr);
        EXPECT_EQ(ui.texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
        const auto held = stored(1);
        EXPECT_EQ(held.count("12") ? held.at("12") : QString(), c.stored ? QLatin1String(c.stored) : QString());
    }
}

TEST_F(ResultEntryTest, RefusedValuesCodesAndCountsKeepWhatTheLineHeld)
{
    open(1, 1);
    ASSERT_TRUE(enter("11", ResultField::Code, "SCP"));
    ASSERT_TRUE(enter("11", ResultField::Value, "4"));
    ASSERT_TRUE(enter("12", ResultField::Code, "ZFP"));
    ASSERT_TRUE(enter("12", ResultField::ZfpCount, "2"));
    const auto before = stored(1);
    // The SCP value 4 is stored with one decimal, as "4,0".
    ASSERT_EQ(before.at("11"), "|SCP|||4,0");
    // Each refused input has its own reason: 30 is more than the six boats, "x" and "-3" are no
    // valid value, "XYZ" is no code, and a ZFP count must be 1 to 5.
    const struct {
        const char *sail;
        ResultField field;
        const char *typed;
    } refused[] = {
        {"11", ResultField::Value, "30"},  {"11", ResultField::Value, "x"},     {"11", ResultField::Value, "-3"},
        {"11", ResultField::Code, "XYZ"},
        {"12", ResultField::ZfpCount, "99999"}, {"12", ResultField::ZfpCount, "x"}, {"12", ResultField::ZfpCount, "-3"},
        {"12", ResultField::ZfpCount, "0"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.typed);
        ui.messages.clear();
        EXPECT_FALSE(enter(QLatin1String(c.sail), c.field, QLatin1String(c.typed)));
        EXPECT_EQ(ui.messages.size(), 1u);
        // Going on to another line posts this one again: what it stored stays.
        ASSERT_TRUE(entry->setCurrentRow(row("13")));
        EXPECT_EQ(stored(1), before);
        // The ZFP count shown on boat 12's line stays 2 after each refusal.
        EXPECT_EQ(entry->line(row("12")).zfpCount, 2);
    }
    ui.messages.clear();
    EXPECT_FALSE(enter("11", ResultField::Value, "30"));
    EXPECT_FALSE(enter("12", ResultField::ZfpCount, "6"));
    EXPECT_EQ(ui.texts(), (QStringList{"Der eingegebene Wert übersteigt die Anzahl der Boote dieser Klasse.\rIn dieser Klasse sind 6 "
                                       "Boote gemeldet",
                                       "Der eingegebene Wert \"6\" ist ungültig!\rDie Anzahl der ZFP-Strafen kann 1 bis 5 sein."}));
}

struct TimeCase {
    const char *time;
    const char *code;
    ResultKind type;
    const char *message; ///< nullptr: accepted
};

// Uses ResultChecks alone, without the fixture.
TEST(ResultChecks, FinishAndStartTimes)
{
    const char *format = "Der eingegebene Wert \"%1\" stellt keine gültige Zeit dar!\rStunden, Minuten und Sekunden müssen zweistellig eingegeben werden.";
    const char *minutes = "Der eingegebene Wert \"%1\" stellt keine gültige Zeit dar!\rMinuten bzw. Sekunden dürfen den Wert 59 nicht überschreiten.";
    const char *clock = "Der eingegebene Wert \"%1\" stellt keine gültige Uhrzeit dar!\rFür die Ergebnisart \"Uhrzeit/Funkuhr\" darf die Stundenzahl max. 23 sein.\rFür mehrtägige Wettfahrten bitte eine Stoppuhr verwenden.\rDie gestoppte Zeit kann bis zu 99 Stunden betragen.";
    const char *noFinish = "Für diese Wettfahrt wurde bereits  \"%2\"  als Ergebnis eingegeben!\rEine Gestoppte Zeit kann nicht eingegeben werden, da kein Zieldurchgang vorliegt!";
    // Stopped times may go past 23 hours, but clock times and individual-start times may not.
    // Minutes or seconds above 59 are refused. A one-digit hour or a missing seconds part breaks
    // the format. A blank pattern with DNF is accepted, a time with DNF is not, and RET keeps its
    // finish time.
    const TimeCase finishes[] = {
        {"26:10:00", "", ResultKind::StoppedTime, nullptr},
        {"26:10:00", "", ResultKind::ClockTime, clock},
        {"26:10:00", "", ResultKind::IndividualStart, clock},
        {"12:60:00", "", ResultKind::StoppedTime, minutes},
        {"12:00:61", "", ResultKind::ClockTime, minutes},
        {" 9:00:00", "", ResultKind::StoppedTime, format},
        {"09:00", "", ResultKind::StoppedTime, format},
        {"  :  :", "DNF", ResultKind::StoppedTime, nullptr},
        {"09:00:00", "DNF", ResultKind::StoppedTime, noFinish},
        {"09:00:00", "RET", ResultKind::ClockTime, nullptr},
    };
    for (const TimeCase &c : finishes) {
        SCOPED_TRACE(std::string(c.time) + " " + c.code);
        const auto msg = ResultChecks::checkFinishTime(QString::fromUtf8(c.time), QString::fromUtf8(c.code), c.type);
        // The templates hold %1 for the typed time and %2 for the code, both filled in before
        // comparing.
        if (c.message)
            EXPECT_EQ(msg.value_or(QString()),
                      QString::fromUtf8(c.message).replace("%1", QString::fromUtf8(c.time)).replace("%2", QString::fromUtf8(c.code)));
        else
            EXPECT_FALSE(msg.has_value()) << msg->toStdString();
    }
    EXPECT_EQ(ResultChecks::checkStartTime("24:00:00", "").value_or(""),
              "Der eingegebene Wert \"24:00:00\" stellt keine gültige Uhrzeit dar!\rFür die Startzeit darf die Stundenzahl max. 23 sein.");
    EXPECT_EQ(ResultChecks::checkStartTime("10:00:00", "OCS").value_or(""),
              "Für diese Wettfahrt wurde bereits  \"OCS\"  als Ergebnis eingegeben!\rEine Startzeit kann nicht eingegeben werden, da dies Boot nicht gestartet ist!");
    EXPECT_FALSE(ResultChecks::checkStartTime("10:00:00", "DSQ").has_value());
    // sailedTime subtracts start from finish: 10:00:00 to 11:05:30 is 01:05:30. A finish before
    // the start gives 00:00:00 and sets negative, and an empty finish gives an empty result.
    bool negative = false;
    EXPECT_EQ(ResultChecks::sailedTime("10:00:00", "11:05:30", &negative), "01:05:30");
    EXPECT_EQ(ResultChecks::sailedTime("10:00:00", "09:00:00", &negative), "00:00:00");
    EXPECT_TRUE(negative);
    EXPECT_EQ(ResultChecks::sailedTime("10:00:00", "", &negative), "");
}

TEST_F(ResultEntryTest, ClockTimesGiveSailedTimesAndWarnOnceWhenNegative)
{
    open(2, 1);
    ASSERT_TRUE(enter("21", ResultField::FinishTime, "11:05:30"));
    // 09:59:00 is before class 2's 10:00:00 start, so the sailed time is 00:00:00 and the
    // negative-time warning appears once.
    ASSERT_TRUE(enter("22", ResultField::FinishTime, "09:59:00"));
    EXPECT_EQ(shown("21", &ResultLine::sailedTime), "01:05:30");
    EXPECT_EQ(shown("22", &ResultLine::sailedTime), "00:00:00");
    EXPECT_EQ(ui.texts(), QStringList{ResultChecks::negativeTimeMessage()});
    // The same finish time again is a tie only when the person says so.
    ui.answerNext(Answer::No);
    // A No to the tie question makes the post fail, and cancel drops the line, so boat 23 stores
    // nothing.
    EXPECT_FALSE(enter("23", ResultField::FinishTime, "11:05:30"));
    EXPECT_EQ(ui.messages.back().text, ResultChecks::timeTieQuestion());
    entry->cancel();
    EXPECT_EQ(stored(1), (std::map<QString, QString>{{"21", "||11:05:30|01:05:30|"}, {"22", "||09:59:00|00:00:00|"}}));
    // Loading the race again warns once about the negative time.
    ui.messages.clear();
    entry->reload();
    EXPECT_EQ(ui.texts(), QStringList{ResultChecks::negativeTimeMessage()});

    // Race 2 has no start time for the clock-time class: one warning per race selection.
    ui.messages.clear();
    // Race 2 has no start time for this class, so the sailed time equals the finish time, and the
    // missing start is reported once for both boats.
    ASSERT_TRUE(entry->selectRace("2"));
    ASSERT_TRUE(enter("21", ResultField::FinishTime, "11:00:00"));
    ASSERT_TRUE(enter("22", ResultField::FinishTime, "11:10:00"));
    EXPECT_EQ(ui.texts(), QStringList{ResultChecks::clockStartMissingMessage(2)});
    EXPECT_EQ(shown("21", &ResultLine::sailedTime), "11:00:00");
}

TEST_F(ResultEntryTest, StopwatchAndIndividualStarts)
{
    open(3, 1);
    // The stopwatch class accepts more than 23 hours, and the sailed time is the typed time.
    ASSERT_TRUE(enter("31", ResultField::FinishTime, "26:10:00"));
    EXPECT_EQ(shown("31", &ResultLine::sailedTime), "26:10:00");
    // A DNF code takes the stored finish and sailed times away.
    ASSERT_TRUE(enter("31", ResultField::Code, "DNF"));
    EXPECT_EQ(stored(1), (std::map<QString, QString>{{"31", "|DNF|||"}}));

    open(4, 1);
    // An individual start at 10:02:00 with a finish at 11:00:00 gives 00:58:00.
    ASSERT_TRUE(enter("41", ResultField::StartTime, "10:02:00"));
    ASSERT_TRUE(enter("41", ResultField::FinishTime, "11:00:00"));
    EXPECT_EQ(shown("41", &ResultLine::sailedTime), "00:58:00");
    // A 25:00:00 start is refused, and the line is cancelled before going on.
    EXPECT_FALSE(enter("42", ResultField::StartTime, "25:00:00"));
    entry->cancel();
    // A start that did not happen takes start and sailed time with it.
    ASSERT_TRUE(enter("41", ResultField::Code, "OCS"));
    EXPECT_EQ(shown("41", &ResultLine::startTime), "");
    EXPECT_EQ(shown("41", &ResultLine::sailedTime), "");
}

TEST_F(ResultEntryTest, CodesAndRedressValues)
{
    open(1, 1);
    EXPECT_FALSE(enter("11", ResultField::Code, "XYZ"));
    EXPECT_EQ(ui.texts().value(0).left(38), "Der eingegebener Wert \"XYZ\" ist ungült");
    entry->cancel();
    // Lower-case "rdg" is accepted and stored as RDG, as the last check of this test shows.
    ASSERT_TRUE(enter("11", ResultField::Code, "rdg"));
    ASSERT_TRUE(enter("11", ResultField::Value, "4"));
    EXPECT_EQ(shown("11", &ResultLine::value), "4,0");
    ui.messages.clear();
    // 12 is more than the six entries, and 0 is refused as a redress value.
    EXPECT_FALSE(enter("11", ResultField::Value, "12"));
    EXPECT_FALSE(enter("11", ResultField::Value, "0"));
    EXPECT_EQ(ui.texts(), (QStringList{ResultChecks::valueAboveEntriesMessage(6), ResultChecks::redressZeroMessage()}));
    entry->cancel();
    ASSERT_TRUE(enter("12", ResultField::Code, "ZFP"));
    // ZFP starts the count at 1, enables the count field and leaves the value field disabled.
    EXPECT_EQ(entry->line(row("12")).zfpCount, 1);
    EXPECT_TRUE(entry->fieldEnabled(row("12"), ResultField::ZfpCount));
    EXPECT_FALSE(entry->fieldEnabled(row("12"), ResultField::Value));
    // Clearing every value of a line removes its stored result.
    ASSERT_TRUE(enter("12", ResultField::Code, ""));
    EXPECT_EQ(stored(1), (std::map<QString, QString>{{"11", "|RDG|||4,0"}}));
}

TEST_F(ResultEntryTest, DncForTheRestAndClearingTheRace)
{
    open(1, 1);
    ASSERT_TRUE(enter("11", ResultField::Rank, "1"));
    ASSERT_TRUE(enter("12", ResultField::Code, "DSQ"));
    // Every boat without a result gets DNC, while the place and the DSQ stay, so all six boats are
    // stored.
    entry->assignCodeToRest("DNC");
    EXPECT_EQ(stored(1).size(), 6u);
    EXPECT_EQ(stored(1).at("16"), "|DNC|||");
    EXPECT_EQ(stored(1).at("12"), "|DSQ|||");
    // The entries hold the working copy once the tab hands it over.
    entry->flushWorkingCopy();
    dm.Segler.refresh();
    // Entries are looked up by their full key string, which differs here only in the sail number.
    ASSERT_TRUE(dm.Segler.findKey({"00        16GER&&&0100"}));
    EXPECT_EQ(dm.Segler.text("DNF"), "DNC");
    ASSERT_TRUE(dm.Segler.findKey({"00        11GER&&&0100"}));
    EXPECT_EQ(dm.Segler.text("GesegRg"), "1");

    // clearAll without an argument asks first, unlike clearAll(false) above; the Yes lets it clear
    // every result, and class 1's Gewert_Wf then starts with "0".
    ui.answerNext(Answer::Yes);
    ASSERT_TRUE(entry->clearAll());
    EXPECT_TRUE(stored(1).empty());
    ASSERT_TRUE(dm.Klassen.findKey({1}));
    EXPECT_EQ(dm.Klassen.text("Gewert_Wf").left(1), "0");
}

TEST_F(ResultEntryTest, APostKeepsTheResultsViewsFilterAndPutsTheScoresOutOfDate)
{
    // Whoever shows the results view narrowed to a race keeps it so through a post.
    dm.Ergeb.setIndexAndFilter(dm.Ergeb.indexName(), QStringLiteral("Wf = 1"), true);
    // Class 1 is marked scored so the post can be seen setting changedSinceScored.
    dm.classCache[1].scored = true;
    open(1, 1);
    ASSERT_TRUE(enter("11", ResultField::Rank, "1"));
    EXPECT_EQ(dm.Ergeb.filter(), "Wf = 1");
    EXPECT_TRUE(dm.Ergeb.filtered());
    EXPECT_TRUE(dm.Ergeb.locate("SSNr", "00        11GER&&&0100")); // it sees the new result at once
    EXPECT_TRUE(dm.classCache[1].changedSinceScored);

    // Taking the result away again puts the scores out of date as well.
    dm.classCache[1].changedSinceScored = false;
    ui.answerNext(Answer::No); // keep the gap
    ASSERT_TRUE(enter("11", ResultField::Rank, ""));
    EXPECT_FALSE(dm.Ergeb.locate("SSNr", "00        11GER&&&0100"));
    EXPECT_TRUE(dm.classCache[1].changedSinceScored);
}

TEST_F(ResultEntryTest, SortKeyOrderFollowsEveryPost)
{
    open(1, 1);
    // In SortKey order the lines are re-sorted after each post.
    entry->setOrder(ResultEntry::Order::SortKey);
    ASSERT_TRUE(enter("16", ResultField::Rank, "1"));
    ASSERT_TRUE(enter("11", ResultField::Code, "DNF"));
    ASSERT_TRUE(enter("13", ResultField::Rank, "2"));
    QStringList order;
    for (int r = 0; r < entry->rowCount(); ++r)
        order << entry->line(r).sailNr.trimmed();
    // Lines without a result first, then places, then codes.
    EXPECT_EQ(order, (QStringList{"12", "14", "15", "16", "13", "11"}));
    // The current row follows the last boat posted to its new position.
    EXPECT_EQ(entry->line(entry->currentRow()).sailNr.trimmed(), "13");
}

TEST_F(ResultEntryTest, ClassChoiceIsChecked)
{
    // 0 and 9 are both refused with different messages: 0 is outside 1 to 15, and 9 is in range
    // but is not a class of this regatta. Blanks around "M" or a number are accepted.
    EXPECT_EQ(entry->selectClassText("0"), ResultEntry::ClassChoice::Refused);
    EXPECT_EQ(entry->selectClassText("9"), ResultEntry::ClassChoice::Refused);
    EXPECT_EQ(entry->selectClassText(" M "), ResultEntry::ClassChoice::Several);
    EXPECT_EQ(entry->selectClassText("1 "), ResultEntry::ClassChoice::Single);
    EXPECT_FALSE(entry->selectRace("16"));
    EXPECT_EQ(ui.texts(), (QStringList{"Eine ungültige Klassen-Nr. wurde eingegeben! \rGültige Klassennummern sind 1 bis 15! ",
                                       "Die Klassen-Nr. 9 existiert nicht!",
                                       "Eine ungültige Wettfahrt-Nr. wurde eingegeben! \rGültige Wettfahrt-Nrn. sind 1 bis 15 !"}));
    // Only class 1, the class chosen singly, ends up marked for results; class 2 stays unmarked.
    EXPECT_TRUE(dm.classCache[1].resultSelected);
    EXPECT_FALSE(dm.classCache[2].resultSelected);
}

} // namespace
} // namespace kelvane
