/*
 * Gathers every area's procedures into one registry built on first use, and gives each procedure
 * its arguments, statements and password hashing. Arguments pairs each parameter of a parsed call
 * with the procedure's declared parameter and converts its value only when asked. Context hands
 * out statements from the handle's cache and refuses writing ones in a read procedure.
 * PasswordHasher wraps libsodium's argon2id with the configured cost and counts, across the
 * process, the hashes built and verified.
 */
#include "companydb/Procedures.h"

#include "companydb/Values.h"

#include <sodium.h>

#include <atomic>
#include <string>

namespace companydb {

// ---- The areas -----------------------------------------------------------------

const ProcedureRegistry& procedures()
{
    // The lambda runs once, on the first call, and C++ makes that initialisation thread-safe;
    // should it throw (a duplicate name), the exception propagates and the next call tries again.
    static const ProcedureRegistry registry = [] {
        ProcedureRegistry r;
        // One line per area, in the order the areas were built.
        procs::registerShell(r);
        procs::registerCuentas(r);
        procs::registerCatalogos(r);
        procs::registerDiario(r);
        procs::registerConsultas(r);
        procs::registerFinancieros(r);
        procs::registerCxPVentas(r);
        procs::registerExistencias(r);
        procs::registerRepInventario(r);
        procs::registerRegistros(r);
        procs::registerSap(r);
        return r;
    }();
    return registry;
}

void ProcedureRegistry::add(ProcedureSpec procedure)
{
    // Names are compared without regard to case, so "Foo" and "FOO" count as one procedure; each
    // add scans the whole list.
    if (find(QString::fromLatin1(procedure.name)))
        throw Error(QStringLiteral("Procedimiento registrado dos veces: %1").arg(QLatin1String(procedure.name)));
    procedures_.push_back(std::move(procedure));
}

const ProcedureSpec* ProcedureRegistry::find(const QString& name) const
{
    for (const ProcedureSpec& procedure : procedures_)
        if (name.compare(QLatin1String(procedure.name), Qt::CaseInsensitive) == 0)
            return &procedure;
    return nullptr;
}

// ---- Arguments ----------------------------------------------------------------

Arguments::Arguments(const ProcedureSpec& procedure, const reader::Call& call) : procedure_(procedure)
{
    for (const reader::Parameter& parameter : call.parameters) {
        const ParameterSpec* match = nullptr;
        for (const ParameterSpec& p : procedure.parameters)
            if (parameter.name.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0)
                match = &p;
        if (!match)
            throw Error(QStringLiteral("@%1 no es un parámetro del procedimiento %2.")
                            .arg(parameter.name, QLatin1String(procedure.name)));
        // The key is the declared spelling lower-cased, so later lookups match whatever case the
        // client or the procedure code uses.
        values_.emplace_back(QString::fromLatin1(match->name).toLower(), parameter.value);
    }
    // Only required parameters are checked here; optional ones stay absent and read as NULL
    // through isNull and optionalText.
    for (const ParameterSpec& p : procedure.parameters)
        if (p.required && !given(p.name))
            missing(p.name);
}

const reader::Value* Arguments::find(const char* name) const
{
    // Lower-casing both sides is how case is ignored: "OPCION", "Opcion" and "opcion" all find the
    // key "opcion".
    const QString key = QString::fromLatin1(name).toLower();
    for (const auto& [k, v] : values_)
        if (k == key)
            return &v;
    return nullptr;
}

void Arguments::missing(const char* name) const
{
    throw Error(QStringLiteral("El procedimiento %1 espera el parámetro '@%2', que no se ha proporcionado.")
                    .arg(QLatin1String(procedure_.name), QLatin1String(name)));
}

bool Arguments::given(const char* name) const { return find(name) != nullptr; }

bool Arguments::isNull(const char* name) const
{
    const reader::Value* v = find(name);
    return !v || v->kind == reader::Value::Kind::Null;
}

QString Arguments::text(const char* name) const
{
    const reader::Value* v = find(name);
    if (!v)
        missing(name);
    if (v->kind == reader::Value::Kind::Null)
        throw Error(QStringLiteral("El parámetro '@%1' del procedimiento %2 no admite NULL.")
                        .arg(QLatin1String(name), QLatin1String(procedure_.name)));
    return v->text;
}

std::optional<QString> Arguments::optionalText(const char* name) const
{
    const reader::Value* v = find(name);
    if (!v || v->kind == reader::Value::Kind::Null)
        return std::nullopt;
    return v->text;
}

std::int64_t Arguments::integer(const char* name) const
{
    const QString value = text(name);
    // Whole numbers only; a number given with zero decimals ("12.00") is whole too.
    QString digits = value.trimmed();
    // Only a tail made entirely of zeros is cut: "12.00" and "12." become "12", while "12.50"
    // keeps its point and fails to convert below.
    if (const qsizetype point = digits.indexOf(QLatin1Char('.')); point >= 0) {
        const QString decimals = digits.mid(point + 1);
        if (decimals.count(QLatin1Char('0')) == decimals.size())
            digits.truncate(point);
    }
    bool ok = false;
    // toLongLong also fails on empty text and on values outside the 64-bit range; both are
    // reported as not a whole number.
    const qlonglong number = digits.toLongLong(&ok);
    if (!ok)
        throw Error(QStringLiteral("Error al convertir '%1' en un número entero (parámetro '@%2').")
                        .arg(value, QLatin1String(name)));
    return number;
}

// Goes through text, so an absent or NULL @Opcion throws instead of giving an empty key.
QString Arguments::option() const { return foldKey(text("Opcion")); }

void Arguments::unknownOption() const
{
    // optionalText is used so that an absent or NULL option is named as "NULL" in the message
    // instead of raising a missing-parameter error.
    throw Error(QStringLiteral("Opción no válida '%1' del procedimiento %2.")
                    .arg(optionalText("Opcion").value_or(QStringLiteral("NULL")), QLatin1String(procedure_.name)));
}

// ---- Context ----------------------------------------------------------------

sql::Statement Context::prepare(const char* sqlText) const
{
    sql::Statement statement = cache_.get(sqlText);
    // The check runs on every statement a read procedure is handed, cached ones included.
    if (access_ == Access::Read && !sqlite3_stmt_readonly(statement.get()))
        throw Error(QStringLiteral("Error interno: un procedimiento de consulta intentó escribir."));
    return statement;
}

Result oneRow(std::initializer_list<const char*> columns, QVariantList values)
{
    Result result;
    for (const char* column : columns)
        result.columns.append(QString::fromLatin1(column));
    // The answer has exactly one row, whose values line up with the columns by position.
    result.rows.append(std::move(values));
    return result;
}

// ---- Passwords ------------------------------------------------------------------

namespace {
// Process-wide counters shared by every hasher; work() reads them so the cost of a refusal can be
// compared whether or not the user exists.
std::atomic<std::uint64_t> hashesBuilt{0};
std::atomic<std::uint64_t> hashesVerified{0};
} // namespace

PasswordHasher::PasswordHasher(const Options& options)
    : opsLimit_(options.passwordOpsLimit), memLimit_(options.passwordMemLimit)
{
    // sodium_init returns 0 on first success and 1 when already initialised, so only a negative
    // value is a failure and several hashers can be built.
    if (sodium_init() < 0)
        throw Error(QStringLiteral("No se pudo iniciar la biblioteca de cifrado."));
    // The costs are checked against argon2id's limits once, here, so that hash and verify are
    // never called with an out-of-range cost.
    if (opsLimit_ < crypto_pwhash_argon2id_OPSLIMIT_MIN || opsLimit_ > crypto_pwhash_argon2id_OPSLIMIT_MAX
        || memLimit_ < crypto_pwhash_argon2id_MEMLIMIT_MIN || memLimit_ > crypto_pwhash_argon2id_MEMLIMIT_MAX)
        throw Error(QStringLiteral("El costo de las contraseñas no es válido."));
    // Built at construction so the first verifyNothing costs no more than later ones.
    dummy_ = standIn();
}

QString PasswordHasher::standIn() const
{
    // A hash of this cost with a random salt and a random digest: verifying a
    // password against it costs what a real verification costs, and building it
    // costs nothing (a hash made by hashing would add a whole hash to every open).
    unsigned char salt[crypto_pwhash_SALTBYTES];
    unsigned char digest[32];
    randombytes_buf(salt, sizeof salt);
    randombytes_buf(digest, sizeof digest);
    const auto base64 = [](const unsigned char* bytes, std::size_t size) {
        std::string out(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL_NO_PADDING), '\0');
        sodium_bin2base64(out.data(), out.size(), bytes, size, sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
        return QString::fromLatin1(out.c_str());
    };
    // The memory cost is written in KiB, as the argon2 text form expects: a memLimit_ of 67108864
    // bytes gives m=65536. If libsodium does not read the result as a hash of exactly these
    // limits, a real hash is computed instead, so verifying against it still costs one full run.
    const QString text = QStringLiteral("$argon2id$v=19$m=%1,t=%2,p=1$%3$%4")
                             .arg(memLimit_ / 1024)
                             .arg(opsLimit_)
                             .arg(base64(salt, sizeof salt), base64(digest, sizeof digest));
    // Should the library not read it as a hash of this cost, a real one serves.
    if (crypto_pwhash_str_needs_rehash(text.toLatin1().constData(), opsLimit_, memLimit_) != 0)
        return hash(QStringLiteral("\x01"));
    return text;
}

PasswordHasher::Work PasswordHasher::work() { return {hashesBuilt.load(), hashesVerified.load()}; }

QString PasswordHasher::hash(const QString& password) const
{
    const QByteArray folded = foldPassword(password).toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, folded.constData(), static_cast<unsigned long long>(folded.size()), opsLimit_,
                              memLimit_, crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw Error(QStringLiteral("No hay memoria suficiente para cifrar la contraseña."));
    // Counted only after a successful hash; a failure throws first and leaves the counter
    // unchanged.
    ++hashesBuilt;
    return QString::fromLatin1(out);
}

bool PasswordHasher::verify(const QString& password, const QString& hash) const
{
    // A text not in argon2id form is refused at once, without work or counting; the hash
    // verifyNothing uses always has this prefix, so its cost never takes this branch.
    if (!hash.startsWith(QLatin1String("$argon2id$")))
        return false;
    const QByteArray folded = foldPassword(password).toUtf8();
    const QByteArray stored = hash.toLatin1();
    // Counted before the check, so matching and failing verifications count alike.
    ++hashesVerified;
    return crypto_pwhash_str_verify(stored.constData(), folded.constData(),
                                    static_cast<unsigned long long>(folded.size()))
        == 0;
}

// The result is discarded; only the time spent and the counter matter.
void PasswordHasher::verifyNothing(const QString& password) const { (void)verify(password, dummy_); }

} // namespace companydb
