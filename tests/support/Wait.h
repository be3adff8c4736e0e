#pragma once

#include <QElapsedTimer>
#include <QTest>

#include <functional>

namespace testing_support {

// Runs the event loop until the condition holds or the time is up; returns
// whether it held, so that a gtest assertion can fail on it.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() >= timeoutMs)
            return condition();
        QTest::qWait(20);
    }
    return true;
}

} // namespace testing_support
