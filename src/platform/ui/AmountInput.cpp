/*
 * Decides whether a typed amount is acceptable and hooks that decision into a line edit.
 * isAmountInput scans the text once, counting whole digits after the first non-zero digit and
 * decimals after the point. installAmountInput gives the box a validator built on that check and
 * widens it to fit the largest amount.
 */
#include "platform/ui/AmountInput.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace platform::ui {

namespace {

// Answers only Acceptable or Invalid, never Intermediate, so any keystroke or paste that makes the
// text fail is refused outright.
class AmountValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override { return isAmountInput(input) ? Acceptable : Invalid; }
};

} // namespace

bool isAmountInput(const QString& text)
{
    // Twelve whole digits and two decimals: the line limit's figure.
    constexpr int kWholeDigits = 12;
    constexpr int kDecimals = 2;
    static_assert(kMaxLineAmountCents == 99'999'999'999'999, "the digits above describe the limit");
    int whole = 0, decimals = 0;
    bool point = false, significant = false;
    for (const QChar ch : text) {
        // A second point ends the check; a comma after the point does too.
        if (ch == QLatin1Char('.')) {
            if (point)
                return false;
            point = true;
        } else if (ch == QLatin1Char(',')) {
            if (point)
                return false;
        } else if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
            if (point) {
                if (++decimals > kDecimals)
                    return false;
            } else if (significant || ch != QLatin1Char('0')) {
                significant = true;
                if (++whole > kWholeDigits)
                    return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

void installAmountInput(QLineEdit* box)
{
    box->setValidator(new AmountValidator(box));
    // Wide enough for the largest amount, as "##,##0.00" shows it, with the
    // box's frame and inner margins.
    const int width = box->fontMetrics().horizontalAdvance(QStringLiteral("999,999,999,999.99")) + 20;
    // std::max keeps any wider minimum already set, and any larger maximum, including the
    // unlimited default.
    box->setMinimumWidth(std::max(box->minimumWidth(), width));
    box->setMaximumWidth(std::max(box->maximumWidth(), width));
}

} // namespace platform::ui
