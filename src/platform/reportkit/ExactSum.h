#pragma once

#include <QVariant>

// Amounts added exactly: the report's sums and the running balances that
// layouts and workbooks carry from row to row.
namespace platform::reportkit {

// A sum exact to the ten-thousandth: amounts are added as integers; a value
// with more decimals is kept apart as a compensated binary sum. Null, empty
// and non-numeric values add nothing.
class ExactSum {
public:
    void add(const QVariant& value);
    // The sum as the nearest double (exact for every sum of ten-thousandths
    // an amount column can hold).
    double value() const;
    void reset() { *this = ExactSum(); }

private:
    __int128 tenThousandths_ = 0;
    double rest_ = 0;
    double compensation_ = 0;
};

} // namespace platform::reportkit
