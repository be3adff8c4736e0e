/*
 * Checks FormatoCuenta, which lays an account code into the mask held in the global
 * ContaFormatoCuentas, and QuitarFormato, which strips separators from a formatted code. The mask
 * is global state, so each case sets it first and every test clears it afterwards, letting later
 * tests see no mask. The table shows the rules: a code is accepted only when its length ends
 * exactly at a group boundary, extra or partial lengths give "Error", and with no mask the result
 * is empty.
 */
#include "shell/Funciones.h"

#include <gtest/gtest.h>

struct FormatCase {
    const char* mask;
    const char* code;
    const char* expected;
};

class FormatoCuentaTable : public ::testing::TestWithParam<FormatCase> {
protected:
    // Clears the global mask after every case, whether the case passed or not.
    void TearDown() override { ContaFormatoCuentas.clear(); }
};

TEST_P(FormatoCuentaTable, LaysTheCodeIntoTheMask)
{
    // Set before the call, because FormatoCuenta reads the mask from the global and takes no mask
    // argument.
    ContaFormatoCuentas = QString::fromLatin1(GetParam().mask);
    EXPECT_EQ(FormatoCuenta(QString::fromLatin1(GetParam().code)), QString::fromLatin1(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Masks, FormatoCuentaTable,
    ::testing::Values(
        // #.#.##
        FormatCase{"#.#.##", "1101", "1.1.01"}, FormatCase{"#.#.##", "11", "1.1"},
        FormatCase{"#.#.##", "1", "1"}, FormatCase{"#.#.##", "110", "Error"},
        FormatCase{"#.#.##", "11011", "Error"}, FormatCase{"#.#.##", "", "Error"},
        // ##-##-####
        FormatCase{"##-##-####", "12", "12"}, FormatCase{"##-##-####", "1234", "12-34"},
        FormatCase{"##-##-####", "12345678", "12-34-5678"}, FormatCase{"##-##-####", "123", "Error"},
        FormatCase{"##-##-####", "123456789", "Error"}, FormatCase{"##-##-####", "12345", "Error"},
        // separators at the ends
        FormatCase{"#.##.", "123", "1.23"}, FormatCase{"#.##.", "1", "1"},
        FormatCase{"-##", "12", "-12"}, FormatCase{"-##", "", ""},
        // no mask, or no "#" in it
        FormatCase{"", "1101", ""}, FormatCase{"", "", ""}, FormatCase{"..", "", ""},
        FormatCase{"..", "1", "Error"},
        // letters are laid out like digits
        FormatCase{"#.#.##", "A1B2", "A.1.B2"}));

// Only dashes and underscores go; points and spaces stay, so dot masks do not round-trip through
// it.
TEST(QuitarFormato, RemovesOnlyDashesAndUnderscores)
{
    const std::pair<const char*, const char*> cases[] = {
        {"12-34-5678", "12345678"}, {"12-3_", "123"}, {"1.1.01", "1.1.01"},
        {"__-__-____", ""},         {"1 1", "1 1"},   {"", ""},
        {"1101", "1101"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(QuitarFormato(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(FormatoCuenta, RoundTripsThroughQuitarFormatoWithDashMask)
{
    ContaFormatoCuentas = QStringLiteral("##-##-####");
    for (const char* code : {"12", "1234", "12345678"})
        EXPECT_EQ(QuitarFormato(FormatoCuenta(QString::fromLatin1(code))), QString::fromLatin1(code));
    // Cleared by hand because this test has no fixture to do it.
    ContaFormatoCuentas.clear();
}
