/*
 * Checks formatValue against a table of values and output formats. The cases cover grouped
 * decimals with rounding, signed and zero sections, escaped literals, numeric strings, empty
 * formats, null values, date patterns with month names and AM/PM, and digit masks. Each case
 * expects the exact text.
 */
#include "platform/reportkit/Format.h"

#include <QDateTime>
#include <gtest/gtest.h>

using platform::reportkit::formatValue;

TEST(FieldFormat, ValuesPrintThroughTheirOutputFormat)
{
    // One row of the table: the input value, the format as UTF-8 text and the exact text expected
    // back.
    struct Case {
        QVariant value;
        const char* format;
        const char* text;
    };
    const QDateTime afternoon(QDate(2026, 3, 5), QTime(14, 7, 9));
    // Text that is not a number is returned unchanged under a number format, and so is a string
    // too short for its digit mask. An empty format prints the plain number, with 1e15 written in
    // full and no exponent. A null value gives empty text.
    const Case cases[] = {
        {1234.5, "#,##0.00", "1,234.50"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {0.0, "#,##0.00", "0.00"},
        {-0.004, "#,##0.00", "0.00"},
        {2.675, "#,##0.00", "2.68"}, // rounded on the decimal value, not its binary neighbour
        {1234567.891, "##,##0.00", "1,234,567.89"},
        {999.995, "#,##0.00", "1,000.00"},
        {0.5, "#,##0.0000", "0.5000"},
        {1234.5, "\\Q#,##0.00", "Q1,234.50"},
        {-1234.5, "#,##0.00;(#,##0.00)", "(1,234.50)"},
        {0.0, "#,##0.00;(#,##0.00);\"-\"", "-"},
        {42, "#,##0.00", "42.00"},
        {7.0, "0", "7"},
        {QStringLiteral("1234.5"), "#,##0.00", "1,234.50"},
        {QStringLiteral("ABC"), "#,##0.00", "ABC"},
        {1234.5, "", "1234.5"},
        {1e15, "", "1000000000000000"},
        {QVariant(), "#,##0.00", ""},
        {QStringLiteral("2026-03-05"), "dd-MMM-yyyy", "05-mar-2026"},
        {QStringLiteral("2026-03-05 14:07:09"), "dd-mmm-yyyy", "05-mar-2026"},
        {afternoon, "dd-MMM-yyyy   HH:MM:SS", "05-mar-2026   14:07:09"},
        {afternoon, "dd-MMM-yyyy h:mm AM/PM", "05-mar-2026 2:07 PM"},
        {QStringLiteral("2026-12-31 00:05:00"), "dd-MMM-yyyy h:mm AM/PM", "31-dic-2026 12:05 AM"},
        {QDate(2026, 1, 9), "d/m/yy", "9/1/26"},
        {QStringLiteral("hola"), "dd-MMM-yyyy", "hola"},
        {QStringLiteral("110101001"), "#-#-##-##-###", "1-1-01-01-001"},
        {QStringLiteral("1101"), "#-#-##-##-###", "1101"}, // does not fit: printed as it is
    };
    // On a mismatch, the value as text and the format are streamed after the failure, so the
    // failing case can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(formatValue(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.text))
            << c.value.toString().toStdString() << " / " << c.format;
}
