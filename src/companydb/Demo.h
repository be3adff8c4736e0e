#pragma once

// The demo company generator: each area adds its demo data in a step of its own
// (demo/<Area>.cpp), run in order inside one transaction by createDemoCompany.

#include "companydb/Procedures.h"
#include "companydb/Sqlite.h"

#include <QVariant>

#include <initializer_list>

namespace companydb::demo {

class DemoContext {
public:
    DemoContext(sqlite3* db, PasswordHasher& passwords) : db_(db), passwords_(passwords) {}
    sqlite3* db() const { return db_; }
    PasswordHasher& passwords() const { return passwords_; }
    // Runs one statement with its values bound in order (?1, ?2...).
    void run(const char* sqlText, std::initializer_list<QVariant> values);

private:
    sqlite3* db_;
    PasswordHasher& passwords_;
};

using DemoStep = void (*)(DemoContext&);

// Append each area's step to the list in Demo.cpp.
void shell(DemoContext& demo);
void cuentas(DemoContext& demo);
void catalogos(DemoContext& demo);
void diario(DemoContext& demo);
void inventario(DemoContext& demo);
void comercial(DemoContext& demo);
void cxpVentas(DemoContext& demo);
void existencias(DemoContext& demo);
void registros(DemoContext& demo);
void sap(DemoContext& demo);

} // namespace companydb::demo
