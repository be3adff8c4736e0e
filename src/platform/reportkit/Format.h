#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// Output formats of report fields, in the process's one locale.
namespace platform::reportkit {

// The text of a value through a field's output format:
// - numbers: "#,##0.00", "##,##0.00", "#,##0.0000", "0", "\Q#,##0.00" (a
//   backslash or double quotes make literals), sections "pos;neg;zero";
// - dates and times (a date, a date-time or an ISO text): "dd-MMM-yyyy",
//   "dd-mmm-yyyy", "dd-MMM-yyyy   HH:MM:SS", "dd-MMM-yyyy h:mm AM/PM"
//   (m after h or before s is minutes; month names as the locale gives them);
// - texts with an account mask ("#-#-##-##-###"): the characters laid into the
//   "#" positions when they fit exactly, else the text unchanged;
// - an empty format, Null or a value the format does not apply to: the value's
//   plain text (numbers without exponent).
QString formatValue(const QVariant& value, const QString& format);

// A value read as a number when it is one (integer, double or a numeric text).
std::optional<double> numericValue(const QVariant& value);

} // namespace platform::reportkit
