#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

namespace testing_support {

// Types text key by key, as a keyboard would; unlike QTest::keyClicks it also
// takes letters outside ASCII such as "ñ".
inline void type(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        const int key = c.toUpper().unicode();
        QTest::sendKeyEvent(QTest::Click, widget, static_cast<Qt::Key>(key), QString(c), Qt::NoModifier);
    }
}

} // namespace testing_support
