// Migration 2: the chart of accounts (account types, accounts, the code ranges
// that summary accounts total).
//
// Account codes are digits only, exactly SYSDATA.ContaLargoCuentas long, stored
// without the mask's separators; being digits, they need no folded key. The
// parent of a code comes from the mask's groups (procs/Cuentas.cpp) and is kept
// in IdCuentaPadre, so children are found by an index instead of by reparsing
// every code.

#include "companydb/Migrations.h"

namespace companydb::schema {

const char* const kCuentas2 = R"sql(
-- Account types: "Select IdTipoCuenta, TipoCuenta From ContaTiposCuentas ..." reads them.
CREATE TABLE ContaTiposCuentas (
    IdTipoCuenta INTEGER PRIMARY KEY CHECK (IdTipoCuenta BETWEEN 1 AND 999999999),
    TipoCuenta   TEXT    NOT NULL CHECK (TipoCuenta <> '')
);

-- Accounts. A top-level account has no parent; every other one hangs from an
-- existing summary account (Suma 'S') and carries its parent's type. Flags are
-- 'S'/'N'; a summary account takes no journal lines, and a required section
-- implies a required cost centre, which implies a required branch.
CREATE TABLE ContaCuentas (
    IdCuenta          TEXT    NOT NULL PRIMARY KEY
                      CHECK (length(IdCuenta) BETWEEN 1 AND 50 AND IdCuenta NOT GLOB '*[^0-9]*'),
    Cuenta            TEXT    NOT NULL CHECK (length(Cuenta) BETWEEN 1 AND 150),
    CuentaKey         TEXT    NOT NULL,
    IdTipoCuenta      INTEGER NOT NULL REFERENCES ContaTiposCuentas (IdTipoCuenta),
    IdCuentaPadre     TEXT    REFERENCES ContaCuentas (IdCuenta),
    Suma              TEXT    NOT NULL CHECK (Suma IN ('S', 'N')),
    Diario            TEXT    NOT NULL CHECK (Diario IN ('S', 'N')),
    Presupuesto       TEXT    NOT NULL CHECK (Presupuesto IN ('S', 'N')),
    Sucursal          TEXT    NOT NULL CHECK (Sucursal IN ('S', 'N')),
    CentroCosto       TEXT    NOT NULL CHECK (CentroCosto IN ('S', 'N')),
    Seccion           TEXT    NOT NULL CHECK (Seccion IN ('S', 'N')),
    IdUsuarioCrea     TEXT    NOT NULL,
    FechaCrea         TEXT    NOT NULL,
    IdUsuarioModifica TEXT,
    FechaModifica     TEXT,
    CHECK (Suma = 'N' OR (Diario = 'N' AND Sucursal = 'N' AND CentroCosto = 'N' AND Seccion = 'N')),
    CHECK (Seccion = 'N' OR CentroCosto = 'S'),
    CHECK (CentroCosto = 'N' OR Sucursal = 'S'),
    CHECK (IdCuentaPadre IS NULL OR IdCuentaPadre <> IdCuenta)
);
CREATE INDEX ContaCuentasPorPadre ON ContaCuentas (IdCuentaPadre);

-- The code ranges a summary account totals; the ranges of one account never overlap.
CREATE TABLE ContaCuentasRangos (
    IdTabla           INTEGER PRIMARY KEY CHECK (IdTabla BETWEEN 1 AND 999999999),
    IdCuenta          TEXT    NOT NULL REFERENCES ContaCuentas (IdCuenta),
    Desde             TEXT    NOT NULL CHECK (Desde <> '' AND Desde NOT GLOB '*[^0-9]*'),
    Hasta             TEXT    NOT NULL CHECK (Hasta <> '' AND Hasta NOT GLOB '*[^0-9]*'),
    IdUsuarioCrea     TEXT    NOT NULL,
    FechaCrea         TEXT    NOT NULL,
    IdUsuarioModifica TEXT,
    FechaModifica     TEXT,
    CHECK (length(Desde) = length(Hasta) AND Desde <= Hasta)
);
CREATE INDEX ContaCuentasRangosPorCuenta ON ContaCuentasRangos (IdCuenta, Desde);

-- The posted amounts per account line (ten-thousandths) from which balances are
-- summed. Empty until the journal exists: the journal's migration replaces this
-- view with one over its posted lines, keeping the three columns.
CREATE VIEW ContaLineasContabilizadas (IdCuenta, Debe, Haber) AS
    SELECT CAST(NULL AS TEXT), 0, 0 WHERE 0;
)sql";

} // namespace companydb::schema
