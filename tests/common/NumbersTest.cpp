/*
 * Checks that class and race numbers share one rule: only the plain ASCII decimals 1 to 15, with
 * no sign, no leading zero and no surrounding space, give a number.
 */
#include "common/Numbers.h"

#include <QString>

#include <gtest/gtest.h>

using namespace kelvane;

namespace {

TEST(ClassNumber, AcceptsOnlyOneToFifteenAsTyped)
{
    const std::pair<const char16_t *, std::optional<int>> cases[] = {
        {u"1", 1},           {u"9", 9},           {u"10", 10},         {u"15", 15},
        {u"0", std::nullopt}, {u"01", std::nullopt}, {u"016", std::nullopt},
        {u"16", std::nullopt}, {u"99", std::nullopt}, {u"100", std::nullopt},
        {u" 1", std::nullopt}, {u"1 ", std::nullopt}, {u"", std::nullopt},
        {u"a", std::nullopt}, {u"1a", std::nullopt}, {u"+1", std::nullopt},
        {u"-1", std::nullopt}, {u"M", std::nullopt},
        {u"\u0661", std::nullopt}, // ARABIC-INDIC DIGIT ONE: a digit to Unicode, not to us
    };
    // Both parsers run on each case, so any gap between the two rules fails the same entry.
    for (const auto &[text, expected] : cases) {
        const QString typed = QString::fromUtf16(text);
        EXPECT_EQ(parseClassNumber(typed), expected) << '"' << typed.toStdString() << '"';
        EXPECT_EQ(parseRaceNumber(typed), expected) << '"' << typed.toStdString() << '"';
    }
}

} // namespace
