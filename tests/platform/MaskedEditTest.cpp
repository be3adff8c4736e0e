/*
 * Drives a MaskedEdit with simulated key presses and with setMaskedText, then checks maskedText.
 * In the masks shown, '#' and '9' each take one digit, every other mask character is a literal
 * separator, and an empty position shows '_'. setMask empties the box, and an empty mask gives a
 * box that takes any character.
 */
#include "platform/ui/MaskedEdit.h"

#include <QTest>
#include <gtest/gtest.h>

using platform::ui::MaskedEdit;

namespace {

// One typing row: the mask, the keys typed, and the text the box must then show.
struct TypingCase {
    const char* mask;
    const char* typed;
    const char* masked;
};

// Names a failing row by its mask and typed keys.
void PrintTo(const TypingCase& c, std::ostream* os)
{
    *os << "mask \"" << c.mask << "\" typed \"" << c.typed << "\"";
}

class MaskedEditTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(MaskedEditTyping, GivesSeparatorsAndBlanks)
{
    MaskedEdit edit;
    edit.setMask(QString::fromUtf8(GetParam().mask));
    // QTest::keyClicks sends each character as its own key event, so this exercises the editor's
    // key handling rather than a text setter.
    QTest::keyClicks(&edit, QString::fromUtf8(GetParam().typed));
    EXPECT_EQ(edit.maskedText(), QString::fromUtf8(GetParam().masked));
}

// Worked row: "a1b_1 -0x1" into "#.#.##" keeps only the digits 1, 1, 0, 1 and gives "1.1.01".
// Digits beyond the last position are dropped: "123456789" gives "12-34-5678". A mask without '#',
// such as "--", keeps its separators and takes no digits.
INSTANTIATE_TEST_SUITE_P(
    Table, MaskedEditTyping,
    ::testing::Values(
        // Dates.
        TypingCase{"99-99-9999", "", "__-__-____"}, TypingCase{"99-99-9999", "05032025", "05-03-2025"},
        TypingCase{"99-99-9999", "05-03-2025", "05-03-2025"},
        // Account masks; separators may be typed or skipped.
        TypingCase{"#.#.##", "1101", "1.1.01"}, TypingCase{"#.#.##", "1.1.01", "1.1.01"},
        TypingCase{"#.#.##", "11", "1.1.__"}, TypingCase{"##-##-####", "12", "12-__-____"},
        TypingCase{"##-##-####", "123456789", "12-34-5678"},
        // A digit position takes nothing else.
        TypingCase{"#.#.##", "a1b_1 -0x1", "1.1.01"}, TypingCase{"99-99-9999", "dd", "__-__-____"},
        // Qt's own mask characters are plain separators here.
        TypingCase{"#A#a#N#X#H#B#D#0#", "123456789", "1A2a3N4X5H6B7D809"},
        TypingCase{">#<#!#", "123", ">1<2!3"}, TypingCase{"[#]{#}", "12", "[1]{2}"},
        TypingCase{"#\\#", "12", "1\\2"}, TypingCase{"#;#", "12", "1;2"}, TypingCase{"#_#", "12", "1_2"},
        TypingCase{"# #", "1", "1 _"}, TypingCase{"Ñ#", "5", "Ñ5"},
        // No digit position at all, or no mask: a plain box.
        TypingCase{"--", "12", "--"}, TypingCase{"", "Caja 1.1", "Caja 1.1"}));

// One fill row: the mask, the text handed to setMaskedText, and the text the box must then show.
struct FillCase {
    const char* mask;
    const char* text;
    const char* masked;
};

// Names a failing fill row by its mask and text.
void PrintTo(const FillCase& c, std::ostream* os)
{
    *os << "mask \"" << c.mask << "\" text \"" << c.text << "\"";
}

class MaskedEditFilling : public ::testing::TestWithParam<FillCase> {};

TEST_P(MaskedEditFilling, LaysTheTextIntoTheMask)
{
    MaskedEdit edit;
    edit.setMask(QString::fromUtf8(GetParam().mask));
    // setMaskedText accepts text already laid out ("1.1.01") or a bare code ("1101"). A short text
    // leaves blanks, and text that fits no position ("Error") leaves the mask empty, "_._.__".
    edit.setMaskedText(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(edit.maskedText(), QString::fromUtf8(GetParam().masked));
}

INSTANTIATE_TEST_SUITE_P(
    Table, MaskedEditFilling,
    ::testing::Values(FillCase{"#.#.##", "1.1.01", "1.1.01"}, FillCase{"#.#.##", "1101", "1.1.01"},
                      FillCase{"#.#.##", "1.1", "1.1.__"}, FillCase{"#.#.##", "", "_._.__"},
                      FillCase{"#.#.##", "Error", "_._.__"}, FillCase{"##-##-####", "12-34-5678", "12-34-5678"},
                      FillCase{"##-##-####", "12-3_-____", "12-3_-____"}, FillCase{"99-99-9999", "31-12-2024", "31-12-2024"},
                      FillCase{"#;#", "1;2", "1;2"}, FillCase{"", "1.1.01", "1.1.01"}));

// A new mask throws away the old text, and typing starts again at the first position.
TEST(MaskedEdit, ANewMaskEmptiesTheBox)
{
    MaskedEdit edit;
    edit.setMask(QStringLiteral("#.#.##"));
    edit.setMaskedText(QStringLiteral("1.1.01"));

    edit.setMask(QStringLiteral("99-99-9999"));
    EXPECT_EQ(edit.maskedText(), QStringLiteral("__-__-____"));
    QTest::keyClicks(&edit, QStringLiteral("01"));
    EXPECT_EQ(edit.maskedText(), QStringLiteral("01-__-____")) << "typing starts at the first position";

    // An empty mask turns the box into a plain editor that keeps '-' and '_' as typed.
    edit.setMask(QString());
    EXPECT_EQ(edit.maskedText(), QString());
    QTest::keyClicks(&edit, QStringLiteral("ab-_"));
    EXPECT_EQ(edit.maskedText(), QStringLiteral("ab-_")) << "a plain box takes any character";
}

// Backspace blanks the position it removes and does not shift later characters left. After "1234",
// the text becomes "12-3_-____".
TEST(MaskedEdit, BackspaceBlanksThePosition)
{
    MaskedEdit edit;
    edit.setMask(QStringLiteral("##-##-####"));
    QTest::keyClicks(&edit, QStringLiteral("1234"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.maskedText(), QStringLiteral("12-3_-____"));
}

} // namespace
