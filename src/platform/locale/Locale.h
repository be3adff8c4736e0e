#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>
#include <stdexcept>

namespace platform {

// A value that cannot be turned into what a statement or a display needs.
class InvalidValue : public std::runtime_error {
public:
    explicit InvalidValue(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Sets the one locale of the process, Spanish (Guatemala), and loads the
// toolkit's Spanish translations. Call once, after the QApplication exists
// (Qt adopts the system locale for the C library when the application starts).
void initProcessLocale();

// Installs the toolkit's own Spanish translations; false when they cannot be
// found (the standard buttons then stay in English).
bool loadToolkitTranslations();

// The locale used for every display and every parse.
QLocale processLocale();

// A month (1 to 12) abbreviated as users read it here: its first three
// letters ("ene" .. "dic"; "sep", never "sept").
QString monthAbbreviation(int month);

// A date or date and time in the process locale, through a Qt format whose
// "MMM" gives monthAbbreviation: "dd-MMM-yyyy" -> "29-sep-2026".
QString formatDate(const QDate& date, const QString& format);
QString formatDateTime(const QDateTime& dateTime, const QString& format);
// Reads back what formatDate wrote (also the locale's own abbreviations);
// an invalid date when the text is none.
QDate parseDate(const QString& text, const QString& format);

// Shortest text that reads back as the same double, with a point and never an
// exponent: 1234567.89 -> "1234567.89", 1e15 -> "1000000000000000".
// Throws InvalidValue for NaN and infinities.
QString numberToText(double value);

// The same for a typed value: blanks around it are ignored; an empty text or
// anything that is not a plain decimal number throws InvalidValue.
QString numberToText(const QString& value);

// The number a shown text stands for, read as a spreadsheet reads a pasted
// cell: a plain or thousands-grouped decimal number ("1234.5", "-1,234.50",
// ".5") gives its value; anything else gives nullopt, codes with leading zeros
// ("0101") and laid into a mask ("1-1-01") included. The report export and the
// pasted workbook read printed and pasted cells through it.
std::optional<double> shownNumber(const QString& text);

// The decimal digits of |value| rounded half away from zero to `decimals`
// places, taken from its shortest round-trip text, so that 2.675 (held as
// 2.67499999...) rounds to 2.68 as typed. Every display rounds through it.
// integer has no leading zeros ("0" at least); fraction has `decimals` digits.
void roundedDigits(double value, int decimals, QString& integer, QString& fraction);

// "##,##0.00": grouped thousands, two decimals, rounded as roundedDigits does.
QString formatAmount(double value);

} // namespace platform
