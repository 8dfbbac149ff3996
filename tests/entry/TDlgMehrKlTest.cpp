/*
 * Tests a dialog for choosing several classes, run against a small class cache. In the fixture,
 * the dialog's showRequested signal calls `person`, a callback each test sets to act as the user:
 * it ticks boxes and presses OK or Abbrechen while Show is running. Show returns an Outcome
 * holding ok and the choice text. On OK, the ticked classes go into the cache entries' flag for
 * the given use. The tests check three things: each use keeps its own flags, which boxes are
 * enabled depends on the use and list type, and the protocol class and group flag stay remembered
 * across openings.
 */
#include "data/ClassCache.h"
#include "entry/TDlgMehrKl.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelvane;

namespace {

/// A cache of classes 1 (Pirat), 3 (Opti B, secondary), 4, 9 and 12; class 9 is scored in groups.
class TDlgMehrKlTest : public ::testing::Test {
protected:
    // Declared before `dialog`, which is built with it; members are set up in declaration order.
    ClassCache cache;
    TDlgMehrKl dialog{cache};
    // Empty until a test sets it. Calling an empty std::function throws, so each test must set it
    // before Show fires the signal.
    std::function<void()> person; // what the person does while the dialog is shown

    void SetUp() override
    {
        // Each of the five classes exists as a primary class with a default name; the lines below
        // then give 1 its own name, make 3 secondary and put 9 under group scoring.
        for (int n : {1, 3, 4, 9, 12}) {
            cache[n].exists = true;
            cache[n].kind = ClassKind::Primary;
            cache[n].name = QStringLiteral("Klasse %1").arg(n);
        }
        cache[1].name = QStringLiteral("Pirat");
        cache[3].kind = ClassKind::Secondary;
        cache[9].groupScoring = true;
        // The lambda calls `person` at the moment the signal fires, so a test can swap the
        // behaviour between openings without connecting again.
        QObject::connect(&dialog, &TDlgMehrKl::showRequested, [this] { person(); });
    }

    /// Opens the dialog, ticks exactly the given boxes and presses OK.
    TDlgMehrKl::Outcome choose(ClassSelectionUse use, std::initializer_list<int> classes, int listType = 0)
    {
        // Captures `classes` by reference, which only holds while this call runs; the callback is
        // used inside Show below.
        person = [&] {
            // Every box from 1 to Boxes is set, so a tick left from an earlier opening is cleared
            // unless it is in `classes`; a disabled box ignores this.
            for (int n = 1; n <= TDlgMehrKl::Boxes; ++n)
                dialog.setTicked(n, std::find(classes.begin(), classes.end(), n) != classes.end());
            dialog.OKClick();
        };
        return dialog.Show(use, listType);
    }

    // Returns the numbers from 1 to 15 whose entry has the given member flag set. The pointer to
    // member lets one helper read resultSelected, printSelected or protocolSelected.
    std::vector<int> flagged(bool ClassCacheEntry::*flag) const
    {
        std::vector<int> out;
        for (int n = 1; n <= 15; ++n)
            if (cache[n].*flag)
                out.push_back(n);
        return out;
    }
};

TEST_F(TDlgMehrKlTest, EachUseKeepsItsOwnFlagsAndGivesBackTheChoiceText)
{
    // Flags of the other two uses are preset so the test can see that a ResultEntry choice leaves
    // them alone.
    cache[4].printSelected = cache[9].protocolSelected = true;
    const auto outcome = choose(ClassSelectionUse::ResultEntry, {1, 4, 12});
    EXPECT_TRUE(outcome.ok);
    // The choice text lists the ticked numbers in ascending order, separated by ", ".
    EXPECT_EQ(outcome.choice, QStringLiteral("1, 4, 12"));
    EXPECT_EQ(flagged(&ClassCacheEntry::resultSelected), (std::vector<int>{1, 4, 12}));
    EXPECT_EQ(flagged(&ClassCacheEntry::printSelected), std::vector<int>{4});
    EXPECT_EQ(flagged(&ClassCacheEntry::protocolSelected), std::vector<int>{9});

    // The next opening shows the use's own ticks; "Abbrechen" leaves everything.
    person = [&] {
        // The ticks come from the resultSelected flags the previous OK wrote. Class 9 carries only
        // protocolSelected, so its box opens unticked.
        EXPECT_TRUE(dialog.box(1).ticked && dialog.box(12).ticked && !dialog.box(9).ticked);
        EXPECT_EQ(dialog.box(1).caption, QStringLiteral("1  Pirat"));
        // Box 2 has no class behind it, so its caption is the number, two blanks and an empty
        // name.
        EXPECT_EQ(dialog.box(2).caption, QStringLiteral("2  "));
        EXPECT_EQ(dialog.heading(), QStringLiteral("Ergebnisse für Klassen . ."));
        EXPECT_EQ(dialog.hint(3), QStringLiteral("Klassen auswählen, für die in dieser Wettfahrt Ergebnisse eingegeben werden sollen."));
        EXPECT_EQ(dialog.hint(4), QString());
        // This untick happens just before the cancel and must not reach the cache.
        dialog.setTicked(12, false);
        dialog.AbbrechenClick();
    };
    const auto cancelled = dialog.Show(ClassSelectionUse::ResultEntry);
    EXPECT_FALSE(cancelled.ok);
    EXPECT_EQ(flagged(&ClassCacheEntry::resultSelected), (std::vector<int>{1, 4, 12}));

    // OK with nothing ticked clears the use's flags and gives no text for the class-name box.
    const auto none = choose(ClassSelectionUse::ResultEntry, {});
    // An empty choice still counts as OK; only the text is empty.
    EXPECT_TRUE(none.ok);
    EXPECT_EQ(none.choice, QString());
    EXPECT_TRUE(flagged(&ClassCacheEntry::resultSelected).empty());
}

TEST_F(TDlgMehrKlTest, WhichBoxesMayBeTickedDependsOnTheUseAndTheList)
{
    struct Case {
        const char *name;
        ClassSelectionUse use;
        int listType;
        bool secondaryEnabled; // class 3
    };
    // Class 3 is secondary. Its box is enabled only for the entry list (type 12) and for
    // protocols; results, list 21 and list 11 keep it shut. Class 1 is enabled in every case.
    for (const Case &c : {Case{"results", ClassSelectionUse::ResultEntry, 0, false}, Case{"entry list", ClassSelectionUse::Lists, 12, true},
                          Case{"results list of primary classes", ClassSelectionUse::Lists, 21, false},
                          Case{"list 11", ClassSelectionUse::Lists, 11, false}, Case{"protocol", ClassSelectionUse::Protocol, 0, true}}) {
        SCOPED_TRACE(c.name);
        person = [&] {
            EXPECT_EQ(dialog.box(3).enabled, c.secondaryEnabled);
            EXPECT_TRUE(dialog.box(1).enabled);
            EXPECT_FALSE(dialog.box(2).enabled); // no class 2
            // setTicked on a disabled box is ignored, so the box still shows the state it had when
            // opened.
            dialog.setTicked(2, true);           // a disabled box keeps its state
            EXPECT_FALSE(dialog.box(2).ticked);
            dialog.OKClick();
        };
        dialog.Show(c.use, c.listType);
    }
    // A disabled box takes part with the state it was opened with.
    cache[3].resultSelected = true;
    // Class 3 is disabled for ResultEntry but opens ticked from its preset flag. choose's
    // setTicked(3, false) is ignored, so the choice becomes "1, 3".
    EXPECT_EQ(choose(ClassSelectionUse::ResultEntry, {1}).choice, QStringLiteral("1, 3"));
}

TEST_F(TDlgMehrKlTest, ProtocolsStartAtTheLowestClassAndGroupScoringIsRemembered)
{
    // The current protocol class is the lowest ticked class: {4, 9} gives 4, and the later {12}
    // gives 12.
    choose(ClassSelectionUse::Protocol, {4, 9});
    EXPECT_EQ(dialog.currentProtocolClass(), 4);
    choose(ClassSelectionUse::Protocol, {12});
    EXPECT_EQ(dialog.currentProtocolClass(), 12);

    EXPECT_FALSE(dialog.groupChosen());
    // Ticking class 9, the one scored in groups, sets groupChosen.
    choose(ClassSelectionUse::ResultEntry, {1, 9});
    EXPECT_TRUE(dialog.groupChosen());
    choose(ClassSelectionUse::ResultEntry, {1}); // unticking the group class keeps the flag
    EXPECT_TRUE(dialog.groupChosen());
    // Within these tests, only clearGroupChosen resets the flag; neither another choice without
    // class 9 nor a Lists use does.
    choose(ClassSelectionUse::Lists, {9});
    dialog.clearGroupChosen();
    EXPECT_FALSE(dialog.groupChosen());
}

} // namespace
