#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>

struct sqlite3;

// The embedded company database: one SQLite file per company, answering the
// statement texts the client sends as the suite's SQL Server would.
namespace companydb {

// A failed or refused statement; message() is the text to show the user.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// One answer. A Null field is an invalid QVariant; texts are QString, whole
// numbers qlonglong, amounts and other decimals double, pictures QByteArray.
// Dates come as ISO texts: "yyyy-MM-dd", and "yyyy-MM-dd HH:mm:ss" for a date
// and time (GETDATE(), LastLogin). A statement that answers nothing gives no
// columns.
struct Result {
    QStringList columns;
    QList<QVariantList> rows;
};

// Takes a long answer while it is read, on the statement's thread: the columns
// once, then the rows in order, in parts (a page's worth first). The statement
// still answers at its end: the same columns and the rows not yet handed over.
class RowStream {
public:
    virtual ~RowStream() = default;
    virtual void columns(const QStringList& names) = 0;
    virtual void rows(QList<QVariantList>&& part) = 0;
};

struct Options {
    // Longest wait for another handle's write lock; kept between 0 and 60000 ms.
    int busyTimeoutMs = 5000;
    // Cost of the password hash (argon2id); tests use the minimum
    // (crypto_pwhash_argon2id_OPSLIMIT_MIN = 1, MEMLIMIT_MIN = 8192).
    unsigned long long passwordOpsLimit = 2;
    std::size_t passwordMemLimit = 64u * 1024u * 1024u;
    // Told how far a long schema change of an older file got (percent, ending
    // at 100), for the opener to show; called on the opening thread.
    std::function<void(int percent)> migrationProgress;
};

class Database {
public:
    // Opens an existing company file and migrates its schema as needed: WAL,
    // foreign keys on, the busy time-out, the SQL functions GETDATE() and
    // FOLDKEY(text). Never creates the file, and writes nothing to a file before
    // it is known to be a company file. Throws Error (also for a missing, empty
    // or read-only file, one that is not a company file or belongs to a newer
    // program) with a Spanish message naming the file or its folder.
    static std::unique_ptr<Database> open(const QString& path, const Options& options = {});
    // Creates a new, empty company file at path, which must not exist yet, and
    // opens it as open() does.
    static std::unique_ptr<Database> create(const QString& path, const Options& options = {});
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs one statement text as the client sends it: a procedure call
    // ("Exec juvX @A='..', @B=1") or one of the plain statements it uses
    // (a single SELECT or UPDATE on the tables plain statements name), each in a
    // transaction of its own. Throws Error for a failed, refused or unknown
    // statement. One handle serves one thread at a time; open a handle per thread.
    Result execute(const QString& statement);
    // The same, handing a long answer to `stream` as it is read (the ledger,
    // the journal book, a user's entries); a short one comes whole at the end.
    Result execute(const QString& statement, RowStream* stream);

    // True once the file at the opened path was deleted, renamed or replaced:
    // this handle then writes to a file nobody else sees. A file system that
    // cannot tell counts as unmoved.
    bool hasMoved() const;

    sqlite3* handle() const;

private:
    struct Impl;
    explicit Database(std::unique_ptr<Impl> impl);
    static std::unique_ptr<Database> openFile(const QString& path, const Options& options, bool create);
    std::unique_ptr<Impl> impl_;
};

// Writes a new demo company into path, which must not exist yet: the company
// row, users and rights, the menu and what later areas add (demo/). Logins:
// "admin"/"admin" (administrator), "contador"/"debe-haber" (no posting right
// "ZO01"), "auxiliar"/"cambiame" (must change the password). Throws Error.
void createDemoCompany(const QString& path, const Options& options = {});

} // namespace companydb
