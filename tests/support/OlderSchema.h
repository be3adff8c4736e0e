#pragma once

// A company file as the program before the kept day balances left it
// (schema 15): the same posted entries, none of what they keep now. Opening
// it brings it up to date again, with its progress told.
#include "DemoCompany.h"

#include "companydb/CompanyDb.h"

#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace testing_support {

inline void rollBackBeforeDayBalances(const QString& path)
{
    // Through the program's own handle: the schema names its SQL functions.
    const auto db = companydb::Database::open(path, fastCompanyOptions());
    char* message = nullptr;
    const int rc = sqlite3_exec(
        db->handle(),
        "DROP INDEX ContaDiarioLineasPorCuentaFecha;"
        "DROP TRIGGER ContaDiarioLineasFechaAlContabilizar; DROP TRIGGER ContaSaldosDiaAlContabilizar;"
        "DROP TABLE ContaSaldosDia; DROP TABLE ContaSaldosMesCentro;"
        "DROP TRIGGER ContaDiarioLineasCambioContabilizada;"
        "ALTER TABLE ContaDiarioLineas DROP COLUMN Fecha;"
        "CREATE TRIGGER ContaDiarioLineasCambioContabilizada BEFORE UPDATE ON ContaDiarioLineas"
        " WHEN (SELECT Estado FROM ContaDiario WHERE IdDiario = OLD.IdDiario) = 'C'"
        " OR (SELECT Estado FROM ContaDiario WHERE IdDiario = NEW.IdDiario) = 'C'"
        " BEGIN SELECT RAISE(ABORT, 'La partida está contabilizada; no se puede modificar.'); END;"
        // What the inventory posting keeps since it posts its entries (18).
        "DROP TABLE InvContabilizados;"
        "CREATE TABLE InvPartidasAntes (IdDiario INTEGER NOT NULL PRIMARY KEY"
        " REFERENCES ContaDiario (IdDiario) ON DELETE CASCADE);"
        "INSERT INTO InvPartidasAntes SELECT IdDiario FROM InvPartidas;"
        "DROP TABLE InvPartidas; ALTER TABLE InvPartidasAntes RENAME TO InvPartidas;"
        "PRAGMA user_version = 15;",
        nullptr, nullptr, &message);
    const std::string text = message ? message : "";
    sqlite3_free(message);
    ASSERT_EQ(rc, SQLITE_OK) << text;
}

} // namespace testing_support
