/*
 * Holds an answer as column names plus rows and walks it with a cursor index. eof(), moveNext()
 * and the field accessors all check that index against the row count, and a missing column or a
 * read with no current row throws DbError.
 */
#include "Recordset.h"

#include "Error.h"

#include <utility>

namespace platform::db {

Recordset::Recordset(QStringList columns, QList<QVariantList> rows)
    : columns_(std::move(columns)), rows_(std::move(rows))
{
}

void Recordset::moveNext()
{
    if (eof())
        throw DbError(QStringLiteral("No hay más filas en la respuesta."));
    ++current_;
}

qsizetype Recordset::columnIndex(const QString& name) const
{
    // An exact match wins; otherwise the first column that is equal without regard to case, so
    // with columns "ID" and "id", "Id" finds "ID".
    const qsizetype exact = columns_.indexOf(name);
    if (exact >= 0)
        return exact;
    for (qsizetype i = 0; i < columns_.size(); ++i) {
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const QVariantList& Recordset::currentRow() const
{
    if (eof())
        throw DbError(QStringLiteral("La respuesta no tiene una fila actual."));
    return rows_[current_];
}

QVariant Recordset::field(const QString& name) const
{
    const qsizetype index = columnIndex(name);
    if (index < 0)
        throw DbError(QStringLiteral("La respuesta no tiene la columna \"%1\".").arg(name));
    // value() gives an invalid QVariant when the row is shorter than the column list.
    return currentRow().value(index);
}

QVariant Recordset::field(int index) const
{
    if (index < 0 || index >= columns_.size())
        throw DbError(QStringLiteral("La respuesta no tiene la columna número %1.").arg(index));
    return currentRow().value(index);
}

QList<QVariantList> Recordset::takeRows()
{
    // The cursor is reset so that, once the rows are gone, eof() is true.
    current_ = 0;
    return std::exchange(rows_, {});
}

void Recordset::close()
{
    columns_.clear();
    rows_.clear();
    current_ = 0;
}

} // namespace platform::db
