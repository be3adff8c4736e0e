// Test runner for every test program: an offscreen application in the
// program's one locale.
#include "platform/locale/Locale.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS(); // discovery needs no application
    QApplication app(argc, argv);
    platform::initProcessLocale();
    return RUN_ALL_TESTS();
}
