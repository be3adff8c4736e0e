#pragma once

#include "Driver.h"
#include "Recordset.h"

#include <QByteArray>
#include <QStringList>

#include <deque>

namespace platform::db {

// A long answer kept packed until it is read once, in order: a field costs a
// tag and its bytes, where a row of QVariants costs 32 bytes a field before
// its texts. Values come back with their types, Null apart from "" and 0.
// What has been read is let go.
class PackedRows final : public RowStream {
public:
    void columns(const QStringList& names) override { columns_ = names; }
    void rows(QList<QVariantList>&& part) override;

    const QStringList& columnNames() const { return columns_; }
    // Every row packed so far, read or not.
    qsizetype rowCount() const { return count_; }
    // The next rows, at most `most` of them, as a recordset standing on the
    // first; none once every row is read.
    Recordset next(qsizetype most);

private:
    QStringList columns_;
    std::deque<QByteArray> parts_; // parts not yet read to their end
    qsizetype count_ = 0;
    qsizetype offset_ = 0; // read so far of parts_.front()
};

} // namespace platform::db
