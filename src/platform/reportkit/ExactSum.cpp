#include "ExactSum.h"

#include "Format.h"

#include <cmath>

namespace platform::reportkit {

void ExactSum::add(const QVariant& value)
{
    const auto d = numericValue(value);
    if (!d)
        return;
    const double scaled = *d * 10000.0;
    if (std::fabs(scaled) < 9.0e15) {
        const double whole = std::nearbyint(scaled);
        // A ten-thousandth as the database gives it (the double nearest
        // k/10000), or within arithmetic noise of one; the noise allowed is
        // absolute, so that 150.00005 is never taken for one.
        if (whole / 10000.0 == *d || std::fabs(whole - scaled) <= 1e-6) {
            tenThousandths_ += static_cast<long long>(whole);
            return;
        }
    }
    const double y = *d - compensation_;
    const double t = rest_ + y;
    compensation_ = (t - rest_) - y;
    rest_ = t;
}

double ExactSum::value() const { return static_cast<double>(tenThousandths_) / 10000.0 + rest_; }

} // namespace platform::reportkit
