#include "app/WindowPositions.h"
#include "ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// At 200 % a window of 1000 pixels needs 2000 on the screen: a default size or one stored at
// another scale is cut to the screen, so no window reaches past its bottom edge.
TEST(WindowPlacementTest, SizesAreCutToTheScreen)
{
    const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
    const QSize larger = room + QSize(300, 400);
    struct Case {
        const char *what;
        QSize wanted;
        bool fits;
    };
    for (const Case &c : {Case{"small", QSize(300, 200), true}, Case{"too large", larger, false}}) {
        SCOPED_TRACE(c.what);
        QWidget window;
        WindowPlacement::resizeWithinScreen(window, c.wanted.width(), c.wanted.height());
        if (c.fits)
            EXPECT_EQ(window.size(), c.wanted);
        else
            EXPECT_TRUE(room.expandedTo(window.size()) == room) << window.width() << "x" << window.height();

        WindowPositions positions;
        positions.setPosition(QStringLiteral("Vorschau"), WindowPosition{10, 10, c.wanted.width(), c.wanted.height(), 0});
        QWidget restored;
        ASSERT_TRUE(WindowPlacement::restore(restored, positions, QStringLiteral("Vorschau"), true));
        EXPECT_EQ(restored.size(), window.size());
    }
}

} // namespace
} // namespace kelvane
