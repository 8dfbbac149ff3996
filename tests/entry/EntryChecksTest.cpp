/*
 * Tests the entry checks on a class cache filled by hand, in which only primary class 1 and
 * secondary class 12 exist. Each check is called directly with a QString, with no table or user
 * interface involved. The class-field check returns the stored value and an optional error
 * refusal. The tab's class choice returns a refusal or nullopt. The single-value checks for
 * yardstick correction, team, birth year and birth date are compared with the form in which they
 * are stored.
 */
#include "data/ClassCache.h"
#include "entry/EntryChecks.h"

#include <gtest/gtest.h>

using namespace kelvane;

namespace {

// One row of the class-field table, giving the typed text, the kind of class the field wants, the
// stored text and how the refusal begins.
struct ClassFieldCase {
    const char *name;
    // Raw text as the user types it. Blanks inside the number are removed as well, so "1 2" is
    // stored as "12".
    const char *typed;
    ClassKind wanted;
    const char *stored;  ///< the value as it is written, refused or not
    const char *refusal; ///< start of the refusal, or null when the value passes
};

TEST(EntryChecks, ClassFieldsWantAnExistingClassOfTheirKind)
{
    // Class 3 is never marked as existing here, and the "class not defined" case depends on that.
    ClassCache classes;
    classes[1].exists = true;
    classes[1].kind = ClassKind::Primary;
    classes[12].exists = true;
    classes[12].kind = ClassKind::Secondary;

    // The order of the checks shows in the cases. "16" and "01" fail on form before existence is
    // asked, even though class 1 exists. Existence is checked next, and the kind of class last.
    const ClassFieldCase cases[] = {
        {"blank means no class", "  ", ClassKind::Primary, "", nullptr},
        {"primary in PKl, blanks removed", " 1 ", ClassKind::Primary, "1", nullptr},
        {"secondary in a secondary field", "1 2", ClassKind::Secondary, "12", nullptr},
        {"no class number", "16", ClassKind::Primary, "16", "Eine ungültige Klassen-Nr wurde eingegeben!"},
        {"leading zero", "01", ClassKind::Secondary, "01", "Eine ungültige Klassen-Nr wurde eingegeben!"},
        {"class not defined", "3", ClassKind::Primary, "3", "Klassen-Nr 3 existiert nicht!"},
        {"secondary in PKl", "12", ClassKind::Primary, "12", "Die Klassen-Nr  12  kennzeichnet eine sekundäre"},
        {"primary in a secondary field", "1", ClassKind::Secondary, "1", "Die Klassen-Nr  1  kennzeichnet eine primäre"},
    };
    for (const ClassFieldCase &c : cases) {
        // Names the case in any failure message, so a failing row of the table can be identified.
        SCOPED_TRACE(c.name);
        const CheckedValue checked = EntryChecks::checkClassField(QString::fromUtf8(c.typed), c.wanted, classes);
        EXPECT_EQ(checked.value, QString::fromUtf8(c.stored));
        // ASSERT rather than EXPECT, because the lines below dereference the optional refusal and
        // must not run when it is empty.
        ASSERT_EQ(checked.refusal.has_value(), c.refusal != nullptr);
        if (c.refusal) {
            EXPECT_EQ(checked.refusal->kind, MsgKind::Error);
            // Only the start of the refusal is compared. On a failure the full text is printed.
            EXPECT_TRUE(checked.refusal->text.startsWith(QString::fromUtf8(c.refusal))) << qPrintable(checked.refusal->text);
        }
    }

    // The class chosen for the tab: all classes or an existing class.
    EXPECT_EQ(EntryChecks::checkClassChoice(QStringLiteral("A"), classes), std::nullopt);
    // The tab choice takes class 12 even though it is secondary: this check asks only whether the
    // class exists, unlike checkClassField. "A" passes as the choice of all classes.
    EXPECT_EQ(EntryChecks::checkClassChoice(QStringLiteral("12"), classes), std::nullopt);
    EXPECT_EQ(EntryChecks::checkClassChoice(QStringLiteral("3"), classes),
              (EntryRefusal{MsgKind::Error, QStringLiteral("Die Klassen-Nr. 3 existiert nicht!")}));
    // Any other letter, here "B", is refused with the invalid-number message.
    EXPECT_TRUE(EntryChecks::checkClassChoice(QStringLiteral("B"), classes)->text.startsWith(
        QStringLiteral("Eine ungültige Klassen-Nr. wurde eingegeben!")));
    // Choosing a secondary class is reported as information, not as an error.
    EXPECT_EQ(EntryChecks::secondaryClassChosen(12).kind, MsgKind::Information);
}

// Each typed value is compared with the exact text that would be written, and each refused value
// must not be ok().
TEST(EntryChecks, TypedValuesAsTheyAreStored)
{
    // Yardstick correction: a bare digit is positive; zero and two digits are refused.
    for (const auto &[typed, stored] : {std::pair{"", ""}, {"3", "+3"}, {" - 4", "-4"}, {"+9", "+9"}})
        EXPECT_EQ(EntryChecks::checkYardstickCorrection(QString::fromUtf8(typed)).value, QString::fromUtf8(stored)) << typed;
    // Zero is refused with or without a sign. "10" has two digits. "+-1" has two signs.
    for (const char *typed : {"0", "+0", "10", "x", "+-1"})
        EXPECT_FALSE(EntryChecks::checkYardstickCorrection(QString::fromUtf8(typed)).ok()) << typed;

    // An empty team passes, "3b" passes, and "0" is refused.
    EXPECT_EQ(EntryChecks::checkTeam(QString()), std::nullopt);
    EXPECT_EQ(EntryChecks::checkTeam(QStringLiteral("3b")), std::nullopt);
    EXPECT_TRUE(EntryChecks::checkTeam(QStringLiteral("0")).has_value());
    EXPECT_TRUE(EntryChecks::checkBirthYear(QStringLiteral("8a")).has_value());

    // The unfilled date pattern stores nothing; the year comes only from a full date.
    EXPECT_EQ(EntryChecks::birthDateOf(QStringLiteral("  .  .  ")).date, QString());
    // A full date such as 03.05.87 yields year "87". A date whose year is still blank yields no
    // year.
    EXPECT_EQ(EntryChecks::birthDateOf(QStringLiteral("03.05.87")).year, QStringLiteral("87"));
    EXPECT_EQ(EntryChecks::birthDateOf(QStringLiteral("03.05.  ")).year, QString());

    // Years up to 30 belong to this century.
    EXPECT_EQ(EntryChecks::birthSortKey(QStringLiteral("03.05.30"), QString(), true), QStringLiteral("20300503"));
    EXPECT_EQ(EntryChecks::birthSortKey(QStringLiteral("03.05.31"), QString(), true), QStringLiteral("19310503"));
    // A four-digit year does not fit the pattern, so no key is produced.
    EXPECT_EQ(EntryChecks::birthSortKey(QStringLiteral("3.5.1987"), QString(), true), QString());
    // With no date, the key is the year alone, widened to four digits: "07" becomes "2007".
    EXPECT_EQ(EntryChecks::birthSortKey(QString(), QStringLiteral("07"), false), QStringLiteral("2007"));
}

} // namespace
