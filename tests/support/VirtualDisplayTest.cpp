// When the private display cannot be had, the error says which server ended,
// how, and in its own words, without waiting out the time it is given.
#include "support/EnvironmentVariable.h"
#include "support/VirtualDisplay.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;

struct Ending {
    const char* program; // the server replaced by a stand-in
    const char* script;  // what the stand-in does
    const char* words;   // what it wrote, quoted in the error
    const char* how;     // how the error says it ended
};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.program << ": " << e.how; }

class DisplayThatCannotBeHad : public ::testing::TestWithParam<Ending> {};

TEST_P(DisplayThatCannotBeHad, SaysWhichServerEndedHowAndInItsOwnWords)
{
    const Ending& e = GetParam();
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    QFile standIn(bin.filePath(QString::fromLatin1(e.program)));
    ASSERT_TRUE(standIn.open(QIODevice::WriteOnly));
    standIn.write(QByteArray("#!/bin/sh\n") + e.script + '\n');
    standIn.close();
    standIn.setPermissions(standIn.permissions() | QFileDevice::ExeOwner);
    testing_support::EnvironmentVariable path("PATH", bin.path().toLocal8Bit() + ':' + qgetenv("PATH"));

    testing_support::VirtualDisplay display;

    ASSERT_FALSE(display.ok());
    const std::string error = display.error().toStdString();
    EXPECT_THAT(error, HasSubstr(e.words));
    EXPECT_THAT(error, HasSubstr(e.how));
    if (QString::fromLatin1(e.program) == QStringLiteral("openbox")) {
        // The display read back is named, and its own server still holds it.
        EXPECT_FALSE(display.display().isEmpty());
        EXPECT_THAT(error, HasSubstr("display " + display.display().toStdString() + " before it or Xvfb ended"));
        EXPECT_THAT(error, HasSubstr("Xvfb is running"));
    }
}

// A server that resets when its last client leaves drops a window manager
// connecting at that moment: each look at the root window is such a client.
// The stand-in sets a mark on the root window and leaves; a reset would wipe
// the mark before the real openbox is started.
TEST(PrivateDisplay, KeepsItsStateWhenItsLastClientLeaves)
{
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    ASSERT_FALSE(openbox.isEmpty());
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    QFile standIn(bin.filePath(QStringLiteral("openbox")));
    ASSERT_TRUE(standIn.open(QIODevice::WriteOnly));
    standIn.write("#!/bin/sh\n"
                  "xprop -root -f _ORVANTA_MARCA 8s -set _ORVANTA_MARCA kept || exit 4\n"
                  "for i in 1 2 3 4 5 6 7 8 9 10; do\n"
                  "  sleep 0.2\n"
                  "  xprop -root _ORVANTA_MARCA | grep -q kept || { echo 'the display was reset' >&2; exit 3; }\n"
                  "done\n"
                  "exec '" + openbox.toLocal8Bit() + "' \"$@\"\n");
    standIn.close();
    standIn.setPermissions(standIn.permissions() | QFileDevice::ExeOwner);
    testing_support::EnvironmentVariable path("PATH", bin.path().toLocal8Bit() + ':' + qgetenv("PATH"));

    testing_support::VirtualDisplay display;

    EXPECT_TRUE(display.ok()) << display.error().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Servers, DisplayThatCannotBeHad,
    ::testing::Values(
        Ending{"openbox", "echo 'Openbox-Message: the stand-in refuses this display' >&2; exit 3",
               "Openbox-Message: the stand-in refuses this display", "openbox ended with exit status 3"},
        Ending{"openbox", "echo 'the stand-in breaks down'; kill -SEGV $$", "the stand-in breaks down",
               "openbox was ended by signal 11"},
        Ending{"Xvfb", "echo '(EE) the stand-in finds no screen' >&2; exit 1", "(EE) the stand-in finds no screen",
               "Xvfb ended with exit status 1"}));

} // namespace
