// The demo company every bench starts from, made with the tests' cheapest password cost.
#pragma once

#include "../tests/support/DemoCompany.h"
#include "companydb/CompanyDb.h"

#include <QTemporaryDir>

#include <cstdio>
#include <optional>

namespace bench {

inline companydb::Options fastOptions() { return testing_support::fastCompanyOptions(); }

// The demo company's path in dir, or nothing (the reason on standard error).
inline std::optional<QString> demoCompany(const QTemporaryDir& dir, const char* fileName)
{
    const QString path = dir.filePath(QString::fromUtf8(fileName));
    try {
        companydb::createDemoCompany(path, fastOptions());
    } catch (const companydb::Error& e) {
        std::fprintf(stderr, "demo company: %s\n", e.what());
        return std::nullopt;
    }
    return path;
}

} // namespace bench
