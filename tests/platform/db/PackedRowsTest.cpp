#include "platform/db/PackedRows.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using platform::db::PackedRows;
using platform::db::Recordset;

namespace {

// Equal as a field reader sees it: the same type, Null the same, the same
// value (a double to the bit, so -0.0 and NaN count).
void expectSame(const QVariant& got, const QVariant& want)
{
    EXPECT_EQ(got.typeId(), want.typeId()) << want.typeName();
    EXPECT_EQ(got.isValid(), want.isValid());
    EXPECT_EQ(got.isNull(), want.isNull());
    if (want.typeId() == QMetaType::Double) {
        const double a = got.toDouble(), b = want.toDouble();
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << a << " vs " << b;
    } else if (want.typeId() == QMetaType::QString) {
        EXPECT_EQ(got.toString(), want.toString());
        EXPECT_EQ(got.toString().isNull(), want.toString().isNull());
    } else {
        EXPECT_EQ(got, want);
    }
}

} // namespace

// Every kind of value an answer brings comes back as it went in, in order,
// whatever the parts it came in and the reads it goes out in.
TEST(PackedRows, ValuesComeBackWithTheirTypesAcrossPartsAndReads)
{
    const QVariantList values = {
        QVariant(),
        QString(),
        QString(QLatin1String("")),
        QStringLiteral("Caja chica, año 2026 ñÑáé"),
        QStringLiteral("Cuota € 12"),
        QString(QChar(0xD800)), // a lone surrogate: kept, not replaced
        0.0,
        -0.0,
        -1234567.89,
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        0,
        -1,
        std::numeric_limits<int>::min(),
        qlonglong(0),
        qlonglong(300),
        std::numeric_limits<qlonglong>::min(),
        std::numeric_limits<qlonglong>::max(),
        true,
        QByteArray("\x00\x01 binario", 10),
        QDate(2026, 12, 13),
        QDateTime(QDate(2026, 2, 28), QTime(23, 59, 58), QTimeZone::utc()),
        QVariant(QMetaType::fromType<int>()), // a typed Null, as a server driver gives it
        QVariant(QMetaType::fromType<QDate>()),
        QVariant(QMetaType::fromType<QString>()),
    };
    const qsizetype columns = values.size();
    // Row r holds the values turned r places, so each column sees every kind.
    auto row = [&](qsizetype r) {
        QVariantList out;
        for (qsizetype c = 0; c < columns; ++c)
            out.append(values[(c + r) % columns]);
        return out;
    };
    QStringList names;
    for (qsizetype c = 0; c < columns; ++c)
        names.append(QStringLiteral("C%1").arg(c));

    struct Case {
        QList<qsizetype> parts;
        qsizetype read;
    };
    const Case cases[] = {{{1}, 1}, {{3, 2, 7}, 2}, {{3, 2, 7}, 5}, {{12}, 100}, {{0, 4, 0, 20}, 6}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.parts.size() << " parts, reads of " << k.read);
        PackedRows packed;
        packed.columns(names);
        qsizetype sent = 0;
        for (const qsizetype n : k.parts) {
            QList<QVariantList> part;
            for (qsizetype i = 0; i < n; ++i)
                part.append(row(sent++));
            packed.rows(std::move(part));
        }
        EXPECT_EQ(packed.rowCount(), sent);
        EXPECT_EQ(packed.columnNames(), names);

        qsizetype seen = 0;
        for (Recordset rs = packed.next(k.read); !rs.eof(); rs = packed.next(k.read)) {
            EXPECT_LE(rs.recordCount(), k.read);
            EXPECT_EQ(rs.columns(), names);
            for (; !rs.eof(); rs.moveNext(), ++seen) {
                const QVariantList want = row(seen);
                for (int c = 0; c < int(columns); ++c) {
                    SCOPED_TRACE(::testing::Message() << "row " << seen << ", column " << c);
                    expectSame(rs.field(c), want[c]);
                }
            }
        }
        EXPECT_EQ(seen, sent);
        EXPECT_EQ(packed.rowCount(), sent) << "the count stays once the rows are read";
        EXPECT_TRUE(packed.next(k.read).eof());
    }
}

// An answer without rows gives its columns and nothing to read.
TEST(PackedRows, AnAnswerWithoutRowsReadsAsEmpty)
{
    PackedRows packed;
    packed.columns({QStringLiteral("A")});
    packed.rows({});
    EXPECT_EQ(packed.rowCount(), 0);
    const Recordset rs = packed.next(10);
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.columns(), QStringList{QStringLiteral("A")});
}
