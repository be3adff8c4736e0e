#pragma once

// The stored procedures of the embedded company database: C++ functions
// registered by name, grouped by area (procs/<Area>.cpp). Each runs inside the
// one transaction of its statement and answers a Result with exactly the columns
// its client reads.

#include "companydb/CompanyDb.h"
#include "companydb/Reader.h"
#include "companydb/Sqlite.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace companydb {

class PasswordHasher;

// A procedure's named parameter. A parameter without a default must be given in
// every call; the others default to NULL and the procedure asks for them per option.
struct ParameterSpec {
    const char* name; // without "@", as the client spells it
    bool required = false;
};

// Read procedures run in a deferred transaction and may not write; write
// procedures start with BEGIN IMMEDIATE, so they are atomic and serialised.
enum class Access { Read, Write };

class Context;
using ProcedureFn = Result (*)(Context&);

struct ProcedureSpec {
    const char* name;
    Access access;
    std::vector<ParameterSpec> parameters;
    ProcedureFn run;
};

// The arguments of one call, matched to the procedure's parameters without
// regard to case. Texts and numbers convert into each other as SQL Server
// converts them; a missing parameter, a NULL where a value is needed or a value
// that does not convert throws Error.
class Arguments {
public:
    Arguments(const ProcedureSpec& procedure, const reader::Call& call);

    bool given(const char* name) const;
    bool isNull(const char* name) const;
    // The value as text; a number gives its text as written. Throws when the
    // parameter is missing or NULL.
    QString text(const char* name) const;
    // Absent or NULL gives nullopt.
    std::optional<QString> optionalText(const char* name) const;
    // A whole number (bare or quoted). Throws when missing, NULL or not whole.
    std::int64_t integer(const char* name) const;
    // The option parameter ("@Opcion"/"@OPCION") as a folded key: 'A' -> "a".
    QString option() const;
    // Throws the "option not valid" error of the procedure.
    [[noreturn]] void unknownOption() const;

private:
    const reader::Value* find(const char* name) const;
    [[noreturn]] void missing(const char* name) const;
    const ProcedureSpec& procedure_;
    std::vector<std::pair<QString, reader::Value>> values_; // folded name -> value
};

// What a procedure works with: its arguments, the handle, prepared statements
// from the handle's cache and the password hasher.
class Context {
public:
    Context(sqlite3* db, Access access, const Arguments& args, sql::StatementCache& cache, PasswordHasher& hasher,
            RowStream* stream = nullptr)
        : db_(db), access_(access), args_(args), cache_(cache), hasher_(hasher), stream_(stream)
    {
    }
    const Arguments& args() const { return args_; }
    sqlite3* db() const { return db_; }
    PasswordHasher& passwords() const { return hasher_; }
    // Where a long answer goes while it is read, or null (sql::RowParts).
    RowStream* stream() const { return stream_; }
    // A prepared statement from the handle's cache. In a read procedure a
    // statement that writes throws Error.
    sql::Statement prepare(const char* sqlText) const;

private:
    sqlite3* db_;
    Access access_;
    const Arguments& args_;
    sql::StatementCache& cache_;
    PasswordHasher& hasher_;
    RowStream* stream_;
};

// Builds a one-row answer.
Result oneRow(std::initializer_list<const char*> columns, QVariantList values);

class ProcedureRegistry {
public:
    void add(ProcedureSpec procedure);
    // The procedure of that name without regard to case, or null.
    const ProcedureSpec* find(const QString& name) const;
    const std::vector<ProcedureSpec>& all() const { return procedures_; }

private:
    std::vector<ProcedureSpec> procedures_;
};

// Every area's procedures (Procedures.cpp holds the list of areas).
const ProcedureRegistry& procedures();

// One registration function per area; append a new area to the list in Procedures.cpp.
namespace procs {
void registerShell(ProcedureRegistry& registry);
void registerCuentas(ProcedureRegistry& registry);
void registerCatalogos(ProcedureRegistry& registry);
void registerDiario(ProcedureRegistry& registry);
void registerConsultas(ProcedureRegistry& registry);
void registerFinancieros(ProcedureRegistry& registry);
void registerCxPVentas(ProcedureRegistry& registry);
void registerExistencias(ProcedureRegistry& registry);
void registerRepInventario(ProcedureRegistry& registry);
void registerRegistros(ProcedureRegistry& registry);
void registerSap(ProcedureRegistry& registry);
} // namespace procs

// argon2id hashes of folded passwords (libsodium), with the cost of the Options.
class PasswordHasher {
public:
    // Makes the stand-in hash of verifyNothing at once: built on the first
    // unknown user, it made that refusal take twice as long as any other.
    explicit PasswordHasher(const Options& options);
    // Hash of foldPassword(password): an "$argon2id$..." text.
    QString hash(const QString& password) const;
    // Whether foldPassword(password) matches the hash.
    bool verify(const QString& password, const QString& hash) const;
    // Spends the time of one verification, so a refusal takes as long whether the
    // user or the password was wrong.
    void verifyNothing(const QString& password) const;

    // The hashes built and verified in this process so far: the work a check
    // costs, which must not depend on whether the user exists.
    struct Work {
        std::uint64_t hashes = 0;
        std::uint64_t verifications = 0;
    };
    static Work work();

private:
    QString standIn() const;

    unsigned long long opsLimit_;
    std::size_t memLimit_;
    QString dummy_;
};

} // namespace companydb
