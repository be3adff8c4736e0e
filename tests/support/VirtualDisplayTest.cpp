// When the private display cannot be had, the error says which server ended,
// how, and in its own words, without waiting out the time it is given.
#include "support/EnvironmentVariable.h"
#include "support/VirtualDisplay.h"

#include <QDir>
#include <QFile>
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
