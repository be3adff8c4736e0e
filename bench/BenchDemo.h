// The demo company every bench starts from, made with the cheapest password cost.
#pragma once

#include "companydb/CompanyDb.h"

#include <QTemporaryDir>

#include <cstdio>
#include <optional>

namespace bench {

inline companydb::Options fastOptions()
{
    companydb::Options options;
    options.passwordOpsLimit = 1;
    options.passwordMemLimit = 8192;
    return options;
}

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
