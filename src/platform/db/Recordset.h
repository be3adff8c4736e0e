#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform::db {

// One answer, read to its end when the statement ran. A Null field is an
// invalid QVariant, kept apart from "" and 0.
class Recordset {
public:
    Recordset() = default;
    Recordset(QStringList columns, QList<QVariantList> rows);

    // Column names in the order of the answer.
    const QStringList& columns() const { return columns_; }
    int fieldCount() const { return static_cast<int>(columns_.size()); }
    int recordCount() const { return static_cast<int>(rows_.size()); }

    // True past the last row (and at once for an answer without rows).
    bool eof() const { return current_ >= rows_.size(); }
    // Throws DbError when already past the last row.
    void moveNext();
    void moveFirst() { current_ = 0; }

    // Field of the current row, by name: exact case first, then without regard
    // to case. Throws DbError for a missing column or when there is no current row.
    QVariant field(const QString& name) const;
    QVariant field(int index) const;

    // Drops the rows; the recordset then answers as an empty one.
    void close();
    // Gives every row away (the columns stay); the recordset then has none.
    QList<QVariantList> takeRows();

private:
    qsizetype columnIndex(const QString& name) const;
    const QVariantList& currentRow() const;

    QStringList columns_;
    QList<QVariantList> rows_;
    qsizetype current_ = 0;
};

} // namespace platform::db
