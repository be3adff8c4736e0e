/*
 * Wraps the SQLite C API for the company database: failures become Error exceptions, and faults of
 * the file itself get Spanish texts naming the file or folder. Statement either owns a prepared
 * statement or borrows one from StatementCache, which marks the borrowed one as in use until
 * release() resets it and clears the mark. readAll names the columns, then reads each row through
 * an AnswerReader (which looks up declared types once and shares repeated short texts) and passes
 * it to RowParts, which hands rows to a stream in growing parts.
 */
#include "companydb/Sqlite.h"

#include "companydb/Values.h"

#include <QFileInfo>
#include <QHashFunctions>

#include <algorithm>
#include <cstring>
#include <utility>

namespace companydb::sql {

// With no handle or no file name the file text is empty and the folder is whatever QFileInfo makes
// of an empty path.
QString fileFault(sqlite3* db, int extendedCode)
{
    const char* name = db ? sqlite3_db_filename(db, "main") : nullptr;
    const QString file = name ? QString::fromUtf8(name) : QString();
    const QString folder = QFileInfo(file).absolutePath();
    // Only the low byte, the primary code, selects the case, so every extended variant of a
    // primary code shares its text unless handled below.
    switch (extendedCode & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
        // A handle on a file it may only read is read-only itself; otherwise the
        // folder refused the work files the database keeps beside the file.
        if (db && sqlite3_db_readonly(db, "main") == 1)
            return QStringLiteral("No se puede escribir en el archivo de la empresa '%1': revise sus permisos.")
                .arg(file);
        return QStringLiteral("No se puede escribir en la carpeta '%1' del archivo de la empresa: revise sus permisos "
                              "(la base de datos crea ahí sus archivos de trabajo).")
            .arg(folder);
    case SQLITE_NOTADB:
        return QStringLiteral("El archivo '%1' no es una base de datos de empresa de Orvanta.").arg(file);
    case SQLITE_CORRUPT:
        return QStringLiteral("El archivo de la empresa '%1' está dañado o incompleto.").arg(file);
    case SQLITE_FULL:
        return QStringLiteral("No queda espacio en el disco para el archivo de la empresa '%1'. Libere espacio en "
                              "el disco y vuelva a intentarlo.")
            .arg(file);
    case SQLITE_BUSY:
        // Another handle holds the file's write lock past the wait: another
        // station posting, or bringing the file up to this version.
        return QStringLiteral("El archivo de la empresa '%1' está ocupado por otra estación (por ejemplo, mientras "
                              "lo actualiza a una versión nueva del programa). Espere a que termine y vuelva a "
                              "intentarlo.")
            .arg(file);
    case SQLITE_IOERR:
        // Out of memory reported as an I/O error gets no text, so the caller falls back to
        // SQLite's own message.
        if (extendedCode == SQLITE_IOERR_NOMEM)
            return {};
        // A write the disk refused (almost full: the work files beside the
        // company file cannot grow) or a read it could not do.
        return QStringLiteral("El disco no pudo leer o escribir el archivo de la empresa '%1' o sus archivos de "
                              "trabajo en la carpeta '%2'. Revise que el disco tenga espacio libre y no tenga "
                              "fallas, y vuelva a intentarlo.")
            .arg(file, folder);
    default:
        return {};
    }
}

namespace {

// A fault of the file, or a rule of the schema that speaks English, told in Spanish.
QString faultText(sqlite3* db, int extendedCode)
{
    // Checked before fileFault, since its primary code is a constraint, which fileFault leaves
    // empty.
    if (extendedCode == SQLITE_CONSTRAINT_FOREIGNKEY)
        return QStringLiteral("Un dato hace referencia a un registro que no existe (por ejemplo un tipo, una cuenta o "
                              "una bodega); no se guardó.");
    return fileFault(db, extendedCode);
}

} // namespace

// Always throws; when no Spanish text applies, SQLite's message for the handle is used.
void fail(sqlite3* db)
{
    const QString fault = faultText(db, sqlite3_extended_errcode(db));
    throw Error(fault.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(db)) : fault);
}

// ROW and DONE count as success, so the result of a step can be passed through here too.
void check(sqlite3* db, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        fail(db);
}

// The text is built before the message is freed, because the message may be the one shown.
void exec(sqlite3* db, const char* script)
{
    char* message = nullptr;
    if (sqlite3_exec(db, script, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString fault = faultText(db, sqlite3_extended_errcode(db));
        const QString text = !fault.isEmpty() ? fault : QString::fromUtf8(message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        throw Error(text);
    }
}

Statement::~Statement() { release(); }

// The source is left empty, so its destructor releases nothing.
Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), stmt_(std::exchange(other.stmt_, nullptr)),
      owned_(std::exchange(other.owned_, false)), inUse_(std::exchange(other.inUse_, nullptr))
{
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        // The statement held so far is finalized or handed back to its cache before the other's is
        // taken.
        release();
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
        owned_ = std::exchange(other.owned_, false);
        inUse_ = std::exchange(other.inUse_, nullptr);
    }
    return *this;
}

// Owned statements are finalized; borrowed ones are reset and unbound so the next borrower starts
// clean, and the cache's in-use mark is cleared so get() lends it again.
void Statement::release()
{
    if (!stmt_)
        return;
    if (owned_) {
        sqlite3_finalize(stmt_);
    } else {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        if (inUse_)
            *inUse_ = false;
    }
    stmt_ = nullptr;
    inUse_ = nullptr;
}

Statement Statement::prepare(sqlite3* db, const QString& sql)
{
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, &tail) != SQLITE_OK)
        fail(db);
    // Text holding no statement (blank or only a comment) prepares with OK but gives no statement.
    if (!stmt)
        throw Error(QStringLiteral("Sentencia vacía."));
    return Statement(db, stmt, true);
}

Statement& Statement::bind(int index, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since the UTF-8 buffer ends with this call.
    check(db_, sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bind(int index, std::int64_t value)
{
    check(db_, sqlite3_bind_int64(stmt_, index, value));
    return *this;
}

Statement& Statement::bind(int index, double value)
{
    check(db_, sqlite3_bind_double(stmt_, index, value));
    return *this;
}

Statement& Statement::bind(int index, const QByteArray& blob)
{
    check(db_, sqlite3_bind_blob(stmt_, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bindNull(int index)
{
    check(db_, sqlite3_bind_null(stmt_, index));
    return *this;
}

Statement& Statement::bind(int index, const QVariant& value)
{
    // An invalid or null variant binds NULL; UInt and Bool fit an int64 (Bool as 0 or 1), and
    // every type not listed is bound as its text.
    if (!value.isValid() || value.isNull())
        return bindNull(index);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        return bind(index, std::int64_t(value.toLongLong()));
    case QMetaType::Double:
        return bind(index, value.toDouble());
    case QMetaType::QByteArray:
        return bind(index, value.toByteArray());
    default:
        return bind(index, value.toString());
    }
}

// fail() is noreturn, so no value is needed after it.
bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(db_);
}

void Statement::run()
{
    while (step()) {
    }
}

QString Statement::columnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(stmt_, i));
}

// The text pointer is asked for before the byte count, so the count is that of the UTF-8 text; a
// NULL column gives a null QString.
QString Statement::text(int i) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
    return data ? QString::fromUtf8(data, sqlite3_column_bytes(stmt_, i)) : QString();
}

namespace {

// Compares the declared type with kAmountType ignoring case; an expression column has no declared
// type and so is never an amount.
bool declaredAmount(sqlite3_stmt* stmt, int i)
{
    const char* declared = sqlite3_column_decltype(stmt, i);
    return declared && sqlite3_stricmp(declared, kAmountType) == 0;
}

// A column's value as a Result carries it: `amount` says whether the column is
// declared with kAmountType (asked only for integers), `text` reads a text.
template <typename Amount, typename Text>
QVariant columnValue(sqlite3_stmt* stmt, int i, Amount amount, Text text)
{
    // Only an integer is checked for being an amount; a value stored as a float stays a double as
    // read.
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER: {
        const std::int64_t v = sqlite3_column_int64(stmt, i);
        if (amount())
            return amountToDouble(v);
        return QVariant(qlonglong(v));
    }
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, i);
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, i));
        return QByteArray(data, sqlite3_column_bytes(stmt, i));
    }
    default:
        return text();
    }
}

} // namespace

// The declared type is looked up only when the column holds an integer.
QVariant Statement::value(int i) const
{
    return columnValue(stmt_, i, [&] { return declaredAmount(stmt_, i); }, [&] { return QVariant(text(i)); });
}

void Statement::reset()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

// Finalizes every cached statement, lent or not, so each Statement borrowed from this cache must
// be gone before it, or its release would reset a finalized statement.
StatementCache::~StatementCache()
{
    for (auto& [sql, entry] : entries_)
        sqlite3_finalize(entry.stmt);
}

// The first request for a text prepares it as persistent and keeps it for the handle's life. If
// that statement is already lent, an owned copy is prepared, so two users never step one cursor.
// The pointer to inUse given to the Statement stays valid because unordered_map keeps its elements
// in place when it rehashes.
Statement StatementCache::get(const QString& sql)
{
    auto it = entries_.find(sql);
    if (it == entries_.end()) {
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt, &tail)
            != SQLITE_OK)
            fail(db_);
        if (!stmt)
            throw Error(QStringLiteral("Sentencia vacía."));
        it = entries_.emplace(sql, Entry{stmt, false}).first;
    }
    if (it->second.inUse)
        return Statement::prepare(db_, sql);
    it->second.inUse = true;
    return Statement(db_, it->second.stmt, false, &it->second.inUse);
}

namespace {

// Texts longer than this rarely repeat (details, descriptions): made each time.
constexpr int kSharedTextBytes = 112;
// The hash of the bytes picks one of these slots; a different text with the same slot replaces the
// one held.
constexpr int kSlots = 64;
// A column whose texts hardly repeat stops looking after this many.
constexpr int kTrialLookups = 512;

} // namespace

// Keeps only the raw statement, so the Statement must outlive this reader; declared types are read
// once here.
AnswerReader::AnswerReader(const Statement& statement) : stmt_(statement.get())
{
    const int n = sqlite3_column_count(stmt_);
    columns_.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        columns_[size_t(i)].amount = declaredAmount(stmt_, i);
    }
}

// A repeated text returns the slot's QString, whose buffer the rows then share through Qt's
// implicit sharing. After 512 lookups, a miss with fewer than one hit in eight (under 64 hits at
// that point) ends sharing for the column and frees its slots. Texts over 112 bytes are never
// looked up.
QString AnswerReader::sharedText(Column& column, const char* data, int size)
{
    if (!column.sharing || size > kSharedTextBytes)
        return QString::fromUtf8(data, size);
    if (column.recent.empty())
        column.recent.resize(kSlots);
    Slot& slot = column.recent[qHashBits(data, size_t(size)) % kSlots];
    ++column.lookups;
    if (slot.bytes.size() == size && std::memcmp(slot.bytes.constData(), data, size_t(size)) == 0) {
        ++column.hits;
        return slot.text;
    }
    if (column.lookups >= kTrialLookups && column.hits * 8 < column.lookups) {
        column.sharing = false;
        column.recent = {};
        return QString::fromUtf8(data, size);
    }
    slot.bytes = QByteArray(data, size);
    slot.text = QString::fromUtf8(data, size);
    return slot.text;
}

// NULL is tested by type first, so an empty text is not mistaken for NULL.
QVariant AnswerReader::text(int i)
{
    if (sqlite3_column_type(stmt_, i) == SQLITE_NULL)
        return QVariant();
    // Asked for before the length: the bytes are then the text's own.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
    if (!data)
        return QVariant(); // no memory: the value reads as Null, as Statement::text gives it
    return sharedText(columns_[size_t(i)], data, sqlite3_column_bytes(stmt_, i));
}

// Same values as Statement::value, but the amount flag comes from the constructor's lookup.
QVariant AnswerReader::value(int i)
{
    return columnValue(stmt_, i, [&] { return columns_[size_t(i)].amount; }, [&] { return text(i); });
}

namespace {

// The first part is about a page of a report or a screenful of a list; the
// parts then grow, so that a long answer costs few hand-overs.
constexpr qsizetype kFirstPart = 64;
constexpr qsizetype kLargestPart = 8192;

} // namespace

// The column names reach the stream before any row.
RowParts::RowParts(Result& result, RowStream* stream) : result_(result), stream_(stream), part_(kFirstPart)
{
    if (stream_)
        stream_->columns(result_.columns);
}

// With a stream, each time the kept rows reach the part size they are handed over and the result
// emptied; parts go 64, 128, 256 … up to 8192. Rows short of a part stay in the result for the
// caller.
void RowParts::add(QVariantList&& row)
{
    result_.rows.append(std::move(row));
    if (!stream_ || result_.rows.size() < part_)
        return;
    stream_->rows(std::exchange(result_.rows, {}));
    part_ = std::min(part_ * 2, kLargestPart);
}

// Throws from step() on failure; with a stream, the returned result holds the columns and only the
// rows not yet handed over.
Result readAll(Statement& statement, RowStream* stream)
{
    Result result;
    const int n = statement.columnCount();
    for (int i = 0; i < n; ++i)
        result.columns.append(statement.columnName(i));
    RowParts parts(result, stream);
    AnswerReader reader(statement);
    while (statement.step()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row.append(reader.value(i));
        parts.add(std::move(row));
    }
    return result;
}

} // namespace companydb::sql
