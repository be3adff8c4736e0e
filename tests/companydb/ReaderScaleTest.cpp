// The statement reader on a long crafted text. A reader that looks back over
// what it read takes about a minute on it with the sanitizers (quadratic) where
// a linear one takes a second or two; CTest's time-out for this program
// (tests.cmake) ends the slow one, so nothing here is timed. bench_reader has
// the figures.
#include "companydb/CompanyDb.h"
#include "companydb/Reader.h"

#include <gtest/gtest.h>

using namespace companydb;

namespace {

constexpr qsizetype kLength = 1024 * 1024;

QString repeated(const char* head, const char* piece, const char* tail)
{
    QString text = QString::fromUtf8(head);
    const QString p = QString::fromUtf8(piece);
    text.reserve(kLength + 64);
    while (text.size() < kLength)
        text += p;
    return text + QString::fromUtf8(tail);
}

TEST(ReaderScale, ALongCraftedJoinIsReadInOnePass)
{
    // Every word is looked up among the tables named so far.
    const reader::PlainStatement joins =
        reader::translatePlain(repeated("Select IdUsuario From Usuarios", " Join Usuarios On IdUsuario = IdUsuario", ""));
    EXPECT_EQ(joins.tables, QStringList{QStringLiteral("Usuarios")});
    EXPECT_GT(joins.sql.size(), kLength / 2);
}

} // namespace
