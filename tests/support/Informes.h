#pragma once

// The report layouts loaded now, each built whole. A run returns once page 1
// is whole and lays out the rest from the event loop, so a test that counts
// pages or reads the last one waits for that first; on a loaded machine the
// rest can come well after the click.
#include "support/Wait.h"

#include "platform/reportkit/Report.h"

#include <QList>
#include <gtest/gtest.h>

#include <algorithm>

namespace testing_support {

template <class T = platform::reportkit::Report>
QList<T*> builtReports()
{
    const auto allBuilt = [] {
        const QList<platform::reportkit::Report*> loaded = platform::reportkit::loadedReports();
        return std::none_of(loaded.begin(), loaded.end(),
                            [](platform::reportkit::Report* r) { return r->isBuilding(); });
    };
    if (!waitUntil(allBuilt, 120000))
        ADD_FAILURE() << "a report was still being built after two minutes";
    QList<T*> out;
    for (platform::reportkit::Report* r : platform::reportkit::loadedReports())
        if (auto* t = dynamic_cast<T*>(r))
            out.append(t);
    return out;
}

} // namespace testing_support
