#pragma once

#include <sqlite3.h>

#include <functional>
#include <vector>

namespace companydb {

// One numbered schema change. Numbers run 1, 2, 3... without gaps; the file's
// PRAGMA user_version is the number of the last one applied. A released
// migration is never edited: a change is a new migration appended to the list.
// How far a long migration got, in percent (0..100); the opener may show it.
using MigrationProgress = std::function<void(int percent)>;

struct Migration {
    int number;
    const char* area;
    const char* script;                 // trusted SQL, run in the migration's transaction
    void (*after)(sqlite3*) = nullptr;  // optional C++ step in the same transaction
    // A long C++ step that tells its progress, ending at 100 (instead of `after`).
    void (*build)(sqlite3*, const MigrationProgress&) = nullptr;
};

// Every migration, in order (Migrations.cpp).
const std::vector<Migration>& migrations();

// Applies the migrations the file lacks, each in its own BEGIN IMMEDIATE
// transaction (safe when several handles open the same file at once). Throws
// Error for a file of a newer program or one that is not a company file.
void migrate(sqlite3* db);
// The same, stopping after migration `last` (a file as an older program left it).
void migrate(sqlite3* db, int last);
// The same, telling the progress of the long migrations applied.
void migrate(sqlite3* db, int last, const MigrationProgress& progress);

// PRAGMA application_id of a company file ("ORVN").
inline constexpr int kApplicationId = 0x4F52564E;

namespace schema {
// The SQL of each area's migrations (schema/<Area>.cpp).
extern const char* const kShell1;
extern const char* const kCuentas2;   // chart of accounts
extern const char* const kCatalogos3;
extern const char* const kDiario4;    // journal entries // branches, cost centres, sections, map, entry types, periods
extern const char* const kDiario5;    // balances as of today
extern const char* const kDiario6;    // drafts without a date
extern const char* const kDiario7;    // the company's posted totals, kept
void diario7(sqlite3* db);            // ... filled from a recount of the posted lines
extern const char* const kInventario; // articles, presentations, batches, warehouses, suppliers
extern const char* const kComercial;  // the other modules' catalogues that the lookups list
extern const char* const kDiario10;   // posted debits and credits per account and month, kept
void diario10(sqlite3* db);           // ... filled from a recount of the posted lines
extern const char* const kFinancieros11; // the class of each account type for the statements
extern const char* const kCxPVentas;  // currencies, supplier documents and payments, sales invoices
extern const char* const kExistencias; // movements, the stock and cost ledger, warehouse selections
extern const char* const kRegistros14; // what the list lookup records: order fields, catalogue links
extern const char* const kSap15;      // SAP accounts, cost centres, adjustments and the transfer's log
extern const char* const kSaldos16;   // posted lines dated; day balances, month balances per cost centre
void saldos16(sqlite3* db, const MigrationProgress& progress); // ... built from the posted lines
extern const char* const kMayor17;    // the lines' index by account and date covers the ledger
void mayor17(sqlite3* db, const MigrationProgress& progress);  // ... made again, with progress
extern const char* const kExistencias18; // the inventory posting posts; regenerating reverses
} // namespace schema

} // namespace companydb
