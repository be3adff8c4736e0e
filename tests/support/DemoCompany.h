#pragma once

#include "companydb/CompanyDb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace testing_support {

// Cheapest password hashing: tests only.
inline companydb::Options fastCompanyOptions()
{
    companydb::Options options;
    options.passwordOpsLimit = 1;
    options.passwordMemLimit = 8192;
    options.busyTimeoutMs = 2000;
    return options;
}

// A fresh copy of the demo company at path; the demo is built once per program.
inline void copyDemoCompany(const QString& path)
{
    static QTemporaryDir folder;
    static const QString master = [] {
        const QString file = folder.filePath(QStringLiteral("demo.sqlite"));
        companydb::createDemoCompany(file, fastCompanyOptions());
        return file;
    }();
    QFile::remove(path);
    QFile::copy(master, path);
}

} // namespace testing_support
