// Test runner for the tests that need a real window manager: a private X
// display with openbox, and the application on it in the program's locale.
#include "support/VirtualDisplay.h"

#include "platform/locale/Locale.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace testing_support {
VirtualDisplay* theDisplay = nullptr;
}

int main(int argc, char** argv)
{
    // Once, before anything else: the sanitizer reads its options at start.
    const QString options = QString::fromLocal8Bit(qgetenv("ASAN_OPTIONS"));
    if (const QString forX = testing_support::VirtualDisplay::sanitizerOptionsForX(options); forX != options) {
        qputenv("ASAN_OPTIONS", forX.toLocal8Bit());
        ::execv("/proc/self/exe", argv);
        std::perror("execv");
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS(); // discovery needs no display
    testing_support::VirtualDisplay display;
    if (!display.ok()) {
        std::fprintf(stderr, "no X display with a window manager: %s\n", qPrintable(display.error()));
        return 1;
    }
    testing_support::theDisplay = &display;
    qputenv("DISPLAY", display.display().toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int result = 0;
    {
        QApplication app(argc, argv);
        platform::initProcessLocale();
        result = RUN_ALL_TESTS();
    }
    testing_support::theDisplay = nullptr;
    return result;
}
