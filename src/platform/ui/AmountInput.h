#pragma once

#include <QString>
#include <QtGlobal>

class QLineEdit;

namespace platform::ui {

// The largest amount one journal line may carry, in cents: 999,999,999,999.99.
// The company database refuses a larger line with the same figure
// (companydb/Values.h, kMaxLineAmount in ten-thousandths); a test holds the two equal.
inline constexpr qint64 kMaxLineAmountCents = 99'999'999'999'999;

// Whether an amount box may hold this text: digits, the thousands separators
// the box shows after "##,##0.00", one point, at most two decimals and at most
// kMaxLineAmountCents. Empty and unfinished texts ("", "12.") are fine.
bool isAmountInput(const QString& text);

// Typing or pasting into the box what would break isAmountInput is dropped,
// the text staying as it was: the box never shows a figure the database would
// refuse or keep otherwise. Texts set by the program are not checked. The box
// is made wide enough to show the largest amount whole.
void installAmountInput(QLineEdit* box);

} // namespace platform::ui
