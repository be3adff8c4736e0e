#include "companydb/CompanyDb.h"

#include "companydb/Migrations.h"
#include "companydb/PlainTables.h"
#include "companydb/Procedures.h"
#include "companydb/Reader.h"
#include "companydb/Sqlite.h"
#include "companydb/Values.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace companydb {

namespace {

// ---- SQL functions ------------------------------------------------------------

void getDate(sqlite3_context* context, int, sqlite3_value**)
{
    // Answers the local current date and time as the ISO text from isoDateTime. SQLITE_TRANSIENT
    // makes SQLite copy the bytes, since the QByteArray dies at return.
    const QByteArray now = isoDateTime(QDateTime::currentDateTime()).toUtf8();
    sqlite3_result_text(context, now.constData(), int(now.size()), SQLITE_TRANSIENT);
}

void foldKeyFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    // A NULL argument answers NULL, not the key of an empty text.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    // sqlite3_value_bytes is asked after sqlite3_value_text, so the length is that of the UTF-8
    // form just produced.
    const QByteArray key = foldKey(QString::fromUtf8(text, sqlite3_value_bytes(argv[0]))).toUtf8();
    sqlite3_result_text(context, key.constData(), int(key.size()), SQLITE_TRANSIENT);
}

// Functions a plain statement may call.
bool allowedFunction(const char* name)
{
    // Matched lower-cased, so "GETDATE" and "getdate" both pass.
    static const QSet<QString> names = {
        QStringLiteral("ifnull"), QStringLiteral("coalesce"), QStringLiteral("nullif"), QStringLiteral("getdate"),
        QStringLiteral("foldkey"), QStringLiteral("min"),     QStringLiteral("max"),    QStringLiteral("count"),
        QStringLiteral("sum"),    QStringLiteral("total"),    QStringLiteral("avg"),    QStringLiteral("abs"),
        QStringLiteral("round"),  QStringLiteral("upper"),    QStringLiteral("lower"),  QStringLiteral("trim"),
        QStringLiteral("ltrim"),  QStringLiteral("rtrim"),    QStringLiteral("substr"), QStringLiteral("length"),
    };
    // A null name is refused.
    return name && names.contains(QString::fromUtf8(name).toLower());
}

} // namespace

// ---- The handle -------------------------------------------------------------------

struct Database::Impl {
    sqlite3* db = nullptr;
    Options options;
    std::unique_ptr<sql::StatementCache> cache;      // procedures' statements
    // The authorizer acts while a statement is prepared, so a plain statement's checks happen when
    // plainCache prepares it.
    std::unique_ptr<sql::StatementCache> plainCache; // translated plain statements, authorised when prepared
    std::unique_ptr<PasswordHasher> passwords;
    sql::Statement begin, beginImmediate, commit, rollback;

    // While a plain statement is prepared and run, the authorizer lets it read
    // only the plain tables and write only their listed columns.
    bool plainMode = false;
    // The first reason the authorizer gave for denying the current plain statement; runPlain turns
    // it into the message.
    QString refusal;

    // The condition below needs cache, which openFile sets only after migration succeeded, so a
    // handle that failed while opening skips optimize.
    ~Impl()
    {
        // Statistics kept current where SQLite advises: as a handle closes,
        // analysing only what the handle's queries showed to need it, on a
        // sample, never waiting for another station's lock.
        if (db && cache) {
            // A zero busy time-out makes optimize give up at once on a locked file; its result is
            // ignored.
            sqlite3_busy_timeout(db, 0);
            sqlite3_exec(db, "PRAGMA analysis_limit = 1000; PRAGMA optimize", nullptr, nullptr, nullptr);
        }
        // Prepared statements are finalized and the caches emptied before sqlite3_close, which
        // refuses to close a connection that still has unfinalized statements.
        begin = {};
        beginImmediate = {};
        commit = {};
        rollback = {};
        cache.reset();
        plainCache.reset();
        if (db)
            sqlite3_close(db);
    }

    // Called by SQLite while a statement is prepared. Outside plainMode it passes everything:
    // procedures' statements and migrations. SQLITE_DENY makes the preparation fail.
    static int authorize(void* self, int action, const char* a, const char* b, const char* dbName, const char*)
    {
        auto* impl = static_cast<Impl*>(self);
        if (!impl->plainMode)
            return SQLITE_OK;
        // One statement may be denied several times; only the first reason is kept.
        const auto deny = [impl](const QString& why) {
            if (impl->refusal.isEmpty())
                impl->refusal = why;
            return SQLITE_DENY;
        };
        // Tables of temp or attached databases do not count as main and are refused; a null name
        // passes as main.
        const bool mainDb = dbName == nullptr || qstrcmp(dbName, "main") == 0;
        switch (action) {
        // The SELECT itself passes; each column it reads is checked through SQLITE_READ.
        case SQLITE_SELECT:
            return SQLITE_OK;
        case SQLITE_READ:
            if (mainDb && findPlainTable(QString::fromUtf8(a)))
                return SQLITE_OK;
            return deny(QStringLiteral("la tabla '%1' no se puede usar en una sentencia directa").arg(QString::fromUtf8(a)));
        // An UPDATE passes only for a column in the table's updatable list, compared
        // case-insensitively; here a is the table and b the column.
        case SQLITE_UPDATE:
            if (const PlainTable* table = findPlainTable(QString::fromUtf8(a)); mainDb && table) {
                for (const char* column : table->updatable)
                    if (sqlite3_stricmp(column, b) == 0)
                        return SQLITE_OK;
            }
            return deny(QStringLiteral("la columna %1.%2 no se puede modificar con una sentencia directa")
                            .arg(QString::fromUtf8(a), QString::fromUtf8(b)));
        // For SQLITE_FUNCTION, SQLite passes the function's name in b.
        case SQLITE_FUNCTION:
            if (allowedFunction(b))
                return SQLITE_OK;
            return deny(QStringLiteral("la función %1 no se admite").arg(QString::fromUtf8(b)));
        default:
            return deny(QStringLiteral("operación no admitida en una sentencia directa"));
        }
    }

    // One transaction per statement; rolled back unless committed.
    class Transaction {
    public:
        // BEGIN IMMEDIATE takes the write lock at the start, so a write waits for another station
        // here and not halfway through its work.
        Transaction(Impl& impl, bool write) : impl_(impl)
        {
            sql::Statement& start = write ? impl.beginImmediate : impl.begin;
            const int rc = sqlite3_step(start.get());
            // Reset at once so the same prepared statement can start the next transaction.
            sqlite3_reset(start.get());
            // The mask also catches extended busy codes, which the handle reports once extended
            // codes are switched on.
            if (rc == SQLITE_BUSY || (rc & 0xff) == SQLITE_BUSY)
                throw Error(QStringLiteral("La base de datos de la empresa está ocupada por otra estación; "
                                           "intente de nuevo."));
            // open_ stays false on any failure, so the destructor does not roll back a transaction
            // that never began.
            if (rc != SQLITE_DONE)
                sql::fail(impl.db);
            open_ = true;
        }
        // Reached without commit() when the work threw; the rollback's own result is ignored.
        ~Transaction()
        {
            if (open_) {
                sqlite3_step(impl_.rollback.get());
                sqlite3_reset(impl_.rollback.get());
            }
        }
        void commit()
        {
            // If COMMIT fails, sql::fail throws with open_ still true, so the destructor rolls
            // back.
            const int rc = sqlite3_step(impl_.commit.get());
            sqlite3_reset(impl_.commit.get());
            if (rc != SQLITE_DONE)
                sql::fail(impl_.db);
            open_ = false;
        }

    private:
        Impl& impl_;
        bool open_ = false;
    };

    // Sets plainMode and clears any earlier refusal; the destructor turns the mode off even when
    // preparing or running throws.
    struct PlainModeGuard {
        explicit PlainModeGuard(Impl& impl) : impl_(impl)
        {
            impl_.plainMode = true;
            impl_.refusal.clear();
        }
        ~PlainModeGuard() { impl_.plainMode = false; }
        Impl& impl_;
    };

    Result runCall(const QString& text, RowStream* stream)
    {
        // The text is parsed, the procedure found and its arguments built before any transaction
        // opens, so a bad call fails without taking a lock.
        const reader::Call call = reader::parseCall(text);
        const ProcedureSpec* procedure = procedures().find(call.procedure);
        if (!procedure)
            throw Error(QStringLiteral("No se encontró el procedimiento almacenado '%1'.").arg(call.procedure));
        const Arguments args(*procedure, call);
        Transaction transaction(*this, procedure->access == Access::Write);
        // The procedure gets the handle, its access, its arguments, the statement cache, the
        // password hasher and the stream.
        Context context(db, procedure->access, args, *cache, *passwords, stream);
        Result result = procedure->run(context);
        // Reached only if run returned; an exception leaves the rollback to the Transaction's
        // destructor.
        transaction.commit();
        return result;
    }

    Result runPlain(const QString& text)
    {
        const reader::PlainStatement plain = reader::translatePlain(text);
        // The transaction kind comes from the translator's writes flag.
        Transaction transaction(*this, plain.writes);
        Result result;
        {
            PlainModeGuard guard(*this);
            sql::Statement statement;
            try {
                statement = plainCache->get(plain.sql);
            } catch (const Error& e) {
                // Preparation failed because the authorizer denied it; its reason replaces
                // SQLite's generic "not authorized" text.
                if (!refusal.isEmpty())
                    throw Error(QStringLiteral("Sentencia rechazada: %1.").arg(refusal));
                throw;
            }
            // A text translated as a read must also be read-only for SQLite.
            if (!plain.writes && !sqlite3_stmt_readonly(statement.get()))
                throw Error(QStringLiteral("Sentencia rechazada: una consulta no puede modificar datos."));
            // Values bind in order from parameter 1.
            for (int i = 0; i < plain.values.size(); ++i)
                statement.bind(i + 1, plain.values[i]);
            // Plain statements never stream; the whole answer is read here.
            result = sql::readAll(statement);
        }
        // The guard's block has ended, so plainMode is already off when COMMIT runs.
        transaction.commit();
        return result;
    }
};

Database::Database(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Database::~Database() = default;

sqlite3* Database::handle() const { return impl_->db; }

bool Database::hasMoved() const
{
    int moved = 0;
    // A failing file-control call counts as unmoved.
    return sqlite3_file_control(impl_->db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

namespace {

// Whether the handle's file is a company file, asked before anything writes to
// it: another program's database must not be switched to WAL or given our
// schema, and an empty file must not become an empty company.
void checkCompanyFile(sqlite3* db)
{
    const auto notOurs = [] { return Error(QStringLiteral("no es una base de datos de empresa de Orvanta.")); };
    sqlite3_stmt* statement = nullptr;
    // Reads the application id stored in the database header. This is a read only, so nothing has
    // been written when the file turns out to be foreign.
    int rc = sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &statement, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(statement);
    // No row gives 0, which never passes the check below.
    const qint64 id = rc == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW) {
        const QString fault = sql::fileFault(db, sqlite3_extended_errcode(db));
        // SQLITE_NOTADB means the file is not an SQLite database at all, so it is reported as not
        // a company file. Other failures get the sql::fileFault text, or else SQLite's own
        // message.
        if ((sqlite3_extended_errcode(db) & 0xff) == SQLITE_NOTADB)
            throw notOurs();
        throw Error(fault.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(db)) : fault);
    }
    if (id != kApplicationId)
        throw notOurs();
}

} // namespace

std::unique_ptr<Database> Database::open(const QString& path, const Options& options)
{
    return openFile(path, options, false);
}

std::unique_ptr<Database> Database::create(const QString& path, const Options& options)
{
    return openFile(path, options, true);
}

std::unique_ptr<Database> Database::openFile(const QString& path, const Options& options, bool create)
{
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    // Every setup error leaves through here, prefixed with the path unless its text already names
    // it.
    const auto failed = [&](const QString& why) {
        // A message that names the file already says which one.
        if (why.contains(path))
            return Error(why);
        return Error(QStringLiteral("No se pudo abrir la base de datos de la empresa '%1': %2").arg(path, why));
    };
    if (path.isEmpty())
        throw failed(QStringLiteral("no se indicó el archivo."));
    const QFileInfo info(path);
    if (create) {
        if (info.exists())
            throw failed(QStringLiteral("el archivo ya existe."));
    } else {
        // Opening never creates: only the demo and an explicit creation do.
        if (!info.exists())
            throw failed(QStringLiteral("el archivo no existe."));
        if (!info.isFile())
            throw failed(QStringLiteral("no es un archivo."));
        // SQLite would take an empty file as a new database, so it is refused before opening.
        if (info.size() == 0)
            throw failed(QStringLiteral("el archivo está vacío; no es una base de datos de empresa de Orvanta."));
    }
    const QByteArray file = path.toUtf8();
    // A handle serves one thread at a time (a background read opens its own):
    // SQLite's own locking of every call on it would only cost time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    // SQLite usually hands back a handle even when opening fails, and Impl's destructor closes it;
    // a null handle means it could not allocate one.
    if (sqlite3_open_v2(file.constData(), &impl->db, flags, nullptr) != SQLITE_OK) {
        if (!impl->db)
            throw failed(QStringLiteral("sin memoria."));
        const int code = sqlite3_extended_errcode(impl->db) & 0xff;
        // A permission or can't-open failure is told as a permissions problem; when creating, it
        // names the folder.
        if (code == SQLITE_CANTOPEN || code == SQLITE_PERM)
            throw failed(create ? QStringLiteral("no se puede crear el archivo en la carpeta '%1'; revise sus permisos.")
                                      .arg(info.absolutePath())
                                : QStringLiteral("no se puede abrir el archivo; revise sus permisos."));
        const QString fault = sql::fileFault(impl->db, sqlite3_extended_errcode(impl->db));
        throw failed(fault.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(impl->db)) : fault);
    }
    sqlite3* db = impl->db;
    try {
        // Extended result codes are switched on, so later checks mask them with 0xff to reach the
        // primary code.
        sqlite3_extended_result_codes(db, 1);
        // Clamped: 120000 becomes 60000, and -1 becomes 0.
        sqlite3_busy_timeout(db, std::clamp(options.busyTimeoutMs, 0, 60000));
        impl->passwords = std::make_unique<PasswordHasher>(options);
        // No writes to the schema behind SQLite's back, no functions of the program in the schema.
        sql::check(db, sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr));
        sql::check(db, sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr));
        // A freshly created file is empty; migration 1 gives it the application id.
        if (!create)
            checkCompanyFile(db);
        // A read-only file is refused before the WAL switch or a migration would fail to write.
        if (sqlite3_db_readonly(db, "main") == 1)
            throw Error(sql::fileFault(db, SQLITE_READONLY));
        sql::exec(db, "PRAGMA foreign_keys = ON");
        {
            sql::Statement mode = sql::Statement::prepare(db, QStringLiteral("PRAGMA journal_mode = WAL"));
            if (!mode.step() || mode.text(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
                throw Error(QStringLiteral("el archivo no admite el modo WAL."));
        }
        // Accounting data: every committed statement survives a power cut.
        sql::exec(db, "PRAGMA synchronous = FULL");
        // A page cache that holds a busy account's ledger and a month of the
        // journal (64 MB at most, taken only as pages are read).
        sql::exec(db, "PRAGMA cache_size = -65536");
        sql::check(db, sqlite3_create_function_v2(db, "GETDATE", 0, SQLITE_UTF8, nullptr, getDate, nullptr,
                                                  nullptr, nullptr));
        // FOLDKEY is marked deterministic and innocuous. With TRUSTED_SCHEMA off, only innocuous
        // functions may appear in the schema, for example in indexes.
        sql::check(db, sqlite3_create_function_v2(db, "FOLDKEY", 1,
                                                  SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                                  foldKeyFunction, nullptr, nullptr, nullptr));
        // Installed before migrating; plainMode is false, so migrations pass freely.
        sql::check(db, sqlite3_set_authorizer(db, &Impl::authorize, impl.get()));
        migrate(db, int(migrations().size()), options.migrationProgress);
        // The caches and transaction statements are prepared only after migration, so they see the
        // final schema.
        impl->cache = std::make_unique<sql::StatementCache>(db);
        impl->plainCache = std::make_unique<sql::StatementCache>(db);
        impl->begin = sql::Statement::prepare(db, QStringLiteral("BEGIN"));
        impl->beginImmediate = sql::Statement::prepare(db, QStringLiteral("BEGIN IMMEDIATE"));
        impl->commit = sql::Statement::prepare(db, QStringLiteral("COMMIT"));
        impl->rollback = sql::Statement::prepare(db, QStringLiteral("ROLLBACK"));
    } catch (const Error& e) {
        throw failed(e.message());
    }
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<Database>(new Database(std::move(impl)));
}

Result Database::execute(const QString& statement)
{
    return execute(statement, nullptr);
}

Result Database::execute(const QString& statement, RowStream* stream)
{
    // Only reader::isCall chooses the path: any text that is not a call is treated as a plain
    // statement.
    if (reader::isCall(statement))
        return impl_->runCall(statement, stream);
    return impl_->runPlain(statement);
}

} // namespace companydb
