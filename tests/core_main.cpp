#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // The report engine measures text: the GUI application without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
