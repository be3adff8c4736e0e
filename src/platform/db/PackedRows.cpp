/*
 * Packs rows handed in as QVariant lists into compact byte parts and unpacks them again, in order,
 * a few at a time. rows() turns each incoming batch into one QByteArray: for each row a field
 * count, then for each field a one-byte tag followed by its payload, with sizes and integers
 * written as base-128 varints. next() resumes reading the front part at offset_, drops each part
 * once it is read to its end, and wraps the rows it read with the stored column names. pack() and
 * Unpacker must stay in step, because a layout changed on one side misreads every following byte
 * of the part.
 */
#include "PackedRows.h"

#include "Error.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace platform::db {

namespace {

// Each packed field starts with one of these as a byte, and Unpacker::value() switches on the same
// values.
enum Tag : char { Null, TypedNull, Latin1, Utf16, Real, Integer, LongInteger, Streamed };

// Writes v seven bits at a time, low bits first, and sets the high bit on every byte but the last:
// 300 becomes 0xAC 0x02, and anything under 128 takes one byte.
void putSize(QByteArray& out, quint64 v)
{
    while (v >= 0x80) {
        out.append(char((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.append(char(v));
}

// Small magnitudes of either sign take a byte or two.
void putInteger(QByteArray& out, qint64 v)
{
    // Zigzag mapping: 0, -1, 1 and -2 become 0, 1, 2 and 3, so a negative sign does not force a
    // ten-byte varint; Unpacker::integer() reverses it.
    putSize(out, (quint64(v) << 1) ^ quint64(v >> 63));
}

// A varint length followed by n raw bytes; n counts bytes, not characters.
void putBytes(QByteArray& out, const void* data, qsizetype n)
{
    putSize(out, quint64(n));
    out.append(static_cast<const char*>(data), n);
}

void pack(QByteArray& out, const QVariant& v)
{
    if (!v.isValid()) {
        out.append(char(Null));
        return;
    }
    // A server driver's Null keeps its column's type; the stream would bring
    // it back as a value.
    if (v.isNull()) {
        out.append(char(TypedNull));
        putSize(out, quint64(v.typeId()));
        return;
    }
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QString& s = *static_cast<const QString*>(v.constData());
        if (s.isNull())
            break; // kept apart from "" through the stream
        // A text whose every character fits in one byte is stored one byte a character; any other
        // text keeps its two-byte UTF-16 units, with its length written in bytes.
        if (std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 0x100; })) {
            out.append(char(Latin1));
            putBytes(out, s.toLatin1().constData(), s.size());
        } else {
            out.append(char(Utf16));
            putBytes(out, s.constData(), s.size() * qsizetype(sizeof(QChar)));
        }
        return;
    }
    case QMetaType::Double: {
        const double d = v.toDouble();
        out.append(char(Real));
        // The double's raw bytes in host order, copied back with memcpy when unpacked.
        out.append(reinterpret_cast<const char*>(&d), sizeof d);
        return;
    }
    case QMetaType::Int:
        out.append(char(Integer));
        putInteger(out, v.toInt());
        return;
    case QMetaType::LongLong:
        out.append(char(LongInteger));
        putInteger(out, v.toLongLong());
        return;
    default:
        break;
    }
    // Every other type, and a null QString, goes through QVariant's stream operator, which records
    // its own type; a type the stream cannot write makes the whole batch fail with DbError.
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << v;
    if (stream.status() != QDataStream::Ok)
        throw DbError(QStringLiteral("La respuesta trae un valor de tipo %1 que no se puede guardar.")
                          .arg(QString::fromLatin1(v.typeName())));
    out.append(char(Streamed));
    putBytes(out, bytes.constData(), bytes.size());
}

// Reads what pack() wrote, from `at` on.
class Unpacker {
public:
    // Reads straight from part's buffer and trusts the bytes to be exactly what pack() produced;
    // offset() is the position to resume from.
    Unpacker(const QByteArray& part, qsizetype at) : p_(part.constData() + at), begin_(part.constData()) {}
    qsizetype offset() const { return p_ - begin_; }

    quint64 size()
    {
        quint64 v = 0;
        for (int shift = 0;; shift += 7) {
            const auto b = quint8(*p_++);
            v |= quint64(b & 0x7f) << shift;
            if (!(b & 0x80))
                return v;
        }
    }

    qint64 integer()
    {
        const quint64 z = size();
        // Undoes the zigzag mapping: z = 3 gives 1 ^ -1 = -2.
        return qint64(z >> 1) ^ -qint64(z & 1);
    }

    QVariant value()
    {
        switch (Tag(*p_++)) {
        case Null:
            return QVariant();
        case TypedNull:
            // A null QVariant of the stored type id, not an invalid one.
            return QVariant(QMetaType(int(size())));
        case Latin1: {
            const auto n = qsizetype(size());
            QString s = QString::fromLatin1(p_, n);
            p_ += n;
            return s;
        }
        case Utf16: {
            const auto n = qsizetype(size());
            // n is in bytes; the QString is sized in QChars and filled by copying the units back.
            QString s(n / qsizetype(sizeof(QChar)), Qt::Uninitialized);
            std::memcpy(s.data(), p_, size_t(n));
            p_ += n;
            return s;
        }
        case Real: {
            double d = 0;
            std::memcpy(&d, p_, sizeof d);
            p_ += sizeof d;
            return d;
        }
        case Integer:
            return int(integer());
        case LongInteger:
            return qlonglong(integer());
        case Streamed: {
            const auto n = qsizetype(size());
            // fromRawData wraps the bytes without copying them, which is enough because the stream
            // is read before this call returns.
            QDataStream stream(QByteArray::fromRawData(p_, n));
            p_ += n;
            QVariant v;
            stream >> v;
            return v;
        }
        }
        return QVariant();
    }

private:
    const char* p_;
    const char* begin_;
};

} // namespace

void PackedRows::rows(QList<QVariantList>&& part)
{
    // An empty batch is ignored, so every part in parts_ holds at least one row's bytes.
    if (part.isEmpty())
        return;
    QByteArray packed;
    for (const QVariantList& row : std::as_const(part)) {
        putSize(packed, quint64(row.size()));
        for (const QVariant& v : row)
            pack(packed, v);
    }
    count_ += part.size();
    // The QVariants are released as soon as they are packed.
    part.clear();
    // Drops the spare capacity left by appending, so a stored part costs only its bytes.
    packed.squeeze();
    parts_.push_back(std::move(packed));
}

Recordset PackedRows::next(qsizetype most)
{
    QList<QVariantList> out;
    // Takes rows across part boundaries until `most` are gathered: with parts of 3 and 2 rows and
    // offset_ at 0, next(4) reads the first part whole, pops it, then reads one row of the second
    // and leaves offset_ after that row.
    while (out.size() < most && !parts_.empty()) {
        const QByteArray& part = parts_.front();
        Unpacker in(part, offset_);
        while (out.size() < most && in.offset() < part.size()) {
            QVariantList row;
            const auto n = qsizetype(in.size());
            row.reserve(n);
            for (qsizetype i = 0; i < n; ++i)
                row.append(in.value());
            out.append(std::move(row));
        }
        offset_ = in.offset();
        // A part read to its end is released at once, and the next part starts from offset 0.
        if (offset_ >= part.size()) {
            parts_.pop_front();
            offset_ = 0;
        }
    }
    // When `most` is zero or less, or nothing is left, the recordset has the columns and no rows.
    return Recordset(columns_, std::move(out));
}

} // namespace platform::db
