#include "common/TextBuffer.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

using namespace kelvane;

namespace {

// The buffer stands in for QString arithmetic in the cells of grids and lists: what it builds
// must be what the string operations built, including past its stack capacity.
TEST(TextBuffer, BuildsWhatTheStringOperationsBuilt)
{
    TextBuffer text;
    EXPECT_TRUE(text.toString().isNull()) << "empty as the string operations left it";

    text << std::string_view("  (") << -1234 << u')' << QStringView(u"ä");
    EXPECT_EQ(text.toString(), QStringLiteral("  (-1234)ä"));

    // Right-justified from a position, as QString::rightJustified() pads the part after it.
    text.clear();
    text << QStringView(u"Rang:");
    const qsizetype from = text.size();
    text << 7;
    text.rightJustifyFrom(from, 5);
    EXPECT_EQ(text.toString(), QStringLiteral("Rang:    7"));
    text.rightJustifyFrom(from, 2);
    EXPECT_EQ(text.toString(), QStringLiteral("Rang:    7")) << "never cut";

    // Longer than the stack part: grows like a string.
    const QString longText = QString(500, u'x');
    text.clear();
    text.fill(u'0', 3);
    text << longText << std::int64_t(-9223372036854775807LL - 1);
    EXPECT_EQ(text.toString(), QStringLiteral("000") + longText + QStringLiteral("-9223372036854775808"));
    EXPECT_EQ(text.view(), text.toString());
}

} // namespace
