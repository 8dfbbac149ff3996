/*
 * Tests that an entry list for a group-scored class shows a boat's group letter only for some of
 * the regatta's group kinds. One boat of class 1 with group "R" is listed under each group kind
 * from 0 to 5.
 */
#include "output/TextLists.h"

#include <gtest/gtest.h>

using namespace kelvane;

namespace {

TEST(GroupLists, TheEntryListShowsTheLettersOfFixedGroupsDealtAutomaticallyOrByHand)
{
    ListSource src;
    src.cls.number = 1;
    src.cls.name = QStringLiteral("Gruppe Blau");
    src.cls.scoringKind = ScoringKind::ClassScoring;
    src.cls.groupScoring = true;
    ListEntry boat;
    boat.key = QStringLiteral("00       101GER&&&0100");
    boat.nationality = QStringLiteral("GER");
    boat.sailNumber = QStringLiteral("101");
    boat.persons[0].family = QStringLiteral("Ahlers");
    boat.group = QStringLiteral("R");
    boat.classes[0] = QStringLiteral("1");
    src.entries = {boat};
    // Points the boat's key at position 0 of entries, where the boat stands.
    src.entryIndex.insert(boat.key, 0);
    ListChoice choice;
    choice.listType = ListType::EntryList;
    choice.content = EntryListContent::BoatAndClasses;

    // Only group kinds 2 and 5 put the letter into the row; the other four leave it out.
    struct Case { int kind; bool letters; } cases[] = {{0, false}, {1, false}, {2, true}, {3, false}, {4, false}, {5, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        src.regatta.groupKind = c.kind;
        const ListTable table = TextLists::entriesTable(src, choice, u',');
        ASSERT_EQ(table.rows.size(), 1u);
        EXPECT_EQ(table.rows[0].cells.contains(QStringLiteral("R")), c.letters);
        // Whether or not the letter appears, the row must be as wide as the column list.
        EXPECT_EQ(table.columns.size(), table.rows[0].cells.size());
    }
}

} // namespace
