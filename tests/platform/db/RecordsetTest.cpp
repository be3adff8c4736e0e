/*
 * Tests Recordset built directly from column names and rows, with no driver. Fields are looked up
 * by name, exact case first and then the first case-insensitive match, or by index. Null stays
 * apart from empty text and zero. A missing column, an index out of range, a read past the last
 * row, moveNext at eof and reads after close all throw DbError. Walking the rows, moveFirst and
 * close are also covered.
 */
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

using platform::db::DbError;
using platform::db::Recordset;

namespace {

// One row holding Null, an empty text and a zero, beside two columns whose
// names differ only by case.
Recordset mixedAnswer()
{
    // Error and ERROR differ only by case, so a lookup has to prefer the exact spelling. The one
    // row holds "texto", 7, Null, an empty text and 0.
    return Recordset({QStringLiteral("Error"), QStringLiteral("ERROR"), QStringLiteral("Nombre"),
                      QStringLiteral("Vacio"), QStringLiteral("Cero")},
                     {{QStringLiteral("texto"), 7, QVariant(), QString(""), 0}});
}

} // namespace

TEST(Recordset, ReadsFieldsByNameExactCaseFirst)
{
    const Recordset rs = mixedAnswer();
    EXPECT_EQ(rs.field(QStringLiteral("Error")).toString(), QStringLiteral("texto"));
    EXPECT_EQ(rs.field(QStringLiteral("ERROR")).toInt(), 7);
    // No exact match: the first column whose name matches without regard to case.
    EXPECT_EQ(rs.field(QStringLiteral("error")).toString(), QStringLiteral("texto"));
    // "CERO" has no exact match and finds Cero without regard to case.
    EXPECT_EQ(rs.field(QStringLiteral("CERO")).toInt(), 0);
    // Index 1 is the second column, ERROR, which holds 7.
    EXPECT_EQ(rs.field(1).toInt(), 7);
}

TEST(Recordset, KeepsNullApartFromEmptyTextAndZero)
{
    const Recordset rs = mixedAnswer();
    const QVariant null = rs.field(QStringLiteral("Nombre"));
    const QVariant empty = rs.field(QStringLiteral("Vacio"));
    const QVariant zero = rs.field(QStringLiteral("Cero"));
    EXPECT_FALSE(null.isValid());
    ASSERT_TRUE(empty.isValid());
    EXPECT_EQ(empty.typeId(), QMetaType::QString);
    EXPECT_TRUE(empty.toString().isEmpty());
    ASSERT_TRUE(zero.isValid());
    EXPECT_EQ(zero.toInt(), 0);
    // An invalid QVariant compares unequal both to an empty string and to 0.
    EXPECT_NE(null, empty);
    EXPECT_NE(null, zero);
}

TEST(Recordset, MissingColumnOrRowIsAClearError)
{
    Recordset rs = mixedAnswer();
    try {
        rs.field(QStringLiteral("Usuario"));
        FAIL() << "no error for a missing column";
    } catch (const DbError& e) {
        // The message quotes the missing name, so it can be found in logs.
        EXPECT_TRUE(e.message().contains(QStringLiteral("\"Usuario\""))) << e.what();
    }
    // Five columns give valid indexes 0 to 4; 5 and -1 are both outside.
    EXPECT_THROW(rs.field(5), DbError);
    EXPECT_THROW(rs.field(-1), DbError);

    // With one row, a single moveNext reaches eof, and a second moveNext throws instead of staying
    // put.
    rs.moveNext();
    ASSERT_TRUE(rs.eof());
    EXPECT_THROW(rs.field(QStringLiteral("Error")), DbError);
    EXPECT_THROW(rs.moveNext(), DbError);

    // A Recordset with columns but no rows starts at eof.
    const Recordset none({QStringLiteral("A")}, {});
    EXPECT_TRUE(none.eof());
    EXPECT_THROW(none.field(QStringLiteral("A")), DbError);
}

TEST(Recordset, WalksRowsInOrderAndGivesColumnsAndCount)
{
    Recordset rs({QStringLiteral("Id"), QStringLiteral("Nombre")},
                 {{1, QStringLiteral("uno")}, {2, QStringLiteral("dos")}, {3, QStringLiteral("tres")}});
    EXPECT_EQ(rs.columns(), (QStringList{QStringLiteral("Id"), QStringLiteral("Nombre")}));
    EXPECT_EQ(rs.fieldCount(), 2);
    EXPECT_EQ(rs.recordCount(), 3);

    QStringList seen;
    while (!rs.eof()) {
        seen << rs.field(QStringLiteral("nombre")).toString();
        rs.moveNext();
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("uno"), QStringLiteral("dos"), QStringLiteral("tres")}));
    // moveFirst goes back to the first row after the walk reached eof.
    rs.moveFirst();
    EXPECT_EQ(rs.field(QStringLiteral("Id")).toInt(), 1);

    // After close the Recordset reads as empty: eof, no records, and field throws.
    rs.close();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_THROW(rs.field(QStringLiteral("Id")), DbError);
}
