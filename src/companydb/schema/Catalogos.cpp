// Migration 3: the ledger's catalogues: branches, cost centres and sections,
// the organisation map that combines them, journal-entry types, the months
// table and the fiscal periods with their month rows and their log.

#include "companydb/Migrations.h"

namespace companydb::schema {

// SQL text for the ledger catalogues. Branches, cost centres and sections share one shape: a
// non-empty key, a 1–5 character code and a 1–100 character name. The map chains them through
// composite foreign keys, so a section row needs its branch and cost-centre pair, and each parent
// declares ON DELETE CASCADE. Meses is seeded with its twelve rows. A period stores month numbers:
// January 1900 is 1900*12+0 = 22800, the lowest Inicio allowed, and Fin 22811 gives Fin-Inicio =
// 11, the largest span, twelve months. UNIQUE (Ano, Mes) is what stops a month from being given to
// two periods.
const char* const kCatalogos3 = R"sql(
-- The three organisation catalogues: independent lists of codes.
CREATE TABLE ContaSucursales (
    IdSucursalKey     TEXT NOT NULL PRIMARY KEY CHECK (IdSucursalKey <> ''),
    IdSucursal        TEXT NOT NULL CHECK (length(IdSucursal) BETWEEN 1 AND 5),
    Sucursal          TEXT NOT NULL CHECK (length(Sucursal) BETWEEN 1 AND 100),
    Descripcion       TEXT,
    IdUsuarioCrea     TEXT NOT NULL,
    FechaCrea         TEXT NOT NULL,
    IdUsuarioModifica TEXT,
    FechaModifica     TEXT
);

CREATE TABLE ContaCentroCosto (
    IdCentroCostoKey  TEXT NOT NULL PRIMARY KEY CHECK (IdCentroCostoKey <> ''),
    IdCentroCosto     TEXT NOT NULL CHECK (length(IdCentroCosto) BETWEEN 1 AND 5),
    CentroCosto       TEXT NOT NULL CHECK (length(CentroCosto) BETWEEN 1 AND 100),
    Descripcion       TEXT,
    IdUsuarioCrea     TEXT NOT NULL,
    FechaCrea         TEXT NOT NULL,
    IdUsuarioModifica TEXT,
    FechaModifica     TEXT
);

CREATE TABLE ContaSecciones (
    IdSeccionKey      TEXT NOT NULL PRIMARY KEY CHECK (IdSeccionKey <> ''),
    IdSeccion         TEXT NOT NULL CHECK (length(IdSeccion) BETWEEN 1 AND 5),
    Seccion           TEXT NOT NULL CHECK (length(Seccion) BETWEEN 1 AND 100),
    Descripcion       TEXT,
    IdUsuarioCrea     TEXT NOT NULL,
    FechaCrea         TEXT NOT NULL,
    IdUsuarioModifica TEXT,
    FechaModifica     TEXT
);

-- The organisation map: branch -> cost centre -> section. Each level needs its
-- parent, and removing a level removes the levels under it. An item the map uses
-- cannot leave its catalogue (checked with a message by the procedures, and here
-- as the last guard). Journal lines keep their own codes, not references to the
-- map, so removals never touch what was posted.
CREATE TABLE ContaMapaSucursales (
    IdSucursalKey TEXT NOT NULL PRIMARY KEY REFERENCES ContaSucursales (IdSucursalKey),
    IdUsuarioCrea TEXT NOT NULL,
    FechaCrea     TEXT NOT NULL
);

CREATE TABLE ContaMapaCentrosCosto (
    IdSucursalKey    TEXT NOT NULL REFERENCES ContaMapaSucursales (IdSucursalKey) ON DELETE CASCADE,
    IdCentroCostoKey TEXT NOT NULL REFERENCES ContaCentroCosto (IdCentroCostoKey),
    IdUsuarioCrea    TEXT NOT NULL,
    FechaCrea        TEXT NOT NULL,
    PRIMARY KEY (IdSucursalKey, IdCentroCostoKey)
);
CREATE INDEX ContaMapaCentrosCostoPorCentro ON ContaMapaCentrosCosto (IdCentroCostoKey);

CREATE TABLE ContaMapaSecciones (
    IdSucursalKey    TEXT NOT NULL,
    IdCentroCostoKey TEXT NOT NULL,
    IdSeccionKey     TEXT NOT NULL REFERENCES ContaSecciones (IdSeccionKey),
    IdUsuarioCrea    TEXT NOT NULL,
    FechaCrea        TEXT NOT NULL,
    PRIMARY KEY (IdSucursalKey, IdCentroCostoKey, IdSeccionKey),
    FOREIGN KEY (IdSucursalKey, IdCentroCostoKey)
        REFERENCES ContaMapaCentrosCosto (IdSucursalKey, IdCentroCostoKey) ON DELETE CASCADE
);
CREATE INDEX ContaMapaSeccionesPorSeccion ON ContaMapaSecciones (IdSeccionKey);

-- Journal-entry types; never deleted.
CREATE TABLE ContaTiposPartidas (
    IdTipoPartidaKey  TEXT NOT NULL PRIMARY KEY CHECK (IdTipoPartidaKey <> ''),
    IdTipoPartida     TEXT NOT NULL CHECK (length(IdTipoPartida) BETWEEN 1 AND 5),
    TipoPartida       TEXT NOT NULL CHECK (length(TipoPartida) BETWEEN 1 AND 50),
    IdUsuarioCrea     TEXT NOT NULL,
    FechaCrea         TEXT NOT NULL,
    IdUsuarioModifica TEXT,
    FechaModifica     TEXT
);

-- The calendar months, numbered from 1, with their Spanish names.
CREATE TABLE Meses (
    IdMes    INTEGER PRIMARY KEY CHECK (IdMes BETWEEN 1 AND 12),
    LargoEsp TEXT    NOT NULL
);
INSERT INTO Meses (IdMes, LargoEsp) VALUES
    (1, 'Enero'), (2, 'Febrero'), (3, 'Marzo'), (4, 'Abril'), (5, 'Mayo'), (6, 'Junio'), (7, 'Julio'),
    (8, 'Agosto'), (9, 'Septiembre'), (10, 'Octubre'), (11, 'Noviembre'), (12, 'Diciembre');

-- Fiscal periods: 1 to 12 consecutive months. Inicio and Fin are month numbers
-- counted as Ano * 12 + Mes - 1, so a period's length is Fin - Inicio + 1.
CREATE TABLE ContaPeriodos (
    IdPeriodo     INTEGER PRIMARY KEY,
    Descripcion   TEXT    NOT NULL CHECK (length(Descripcion) BETWEEN 1 AND 50),
    Inicio        INTEGER NOT NULL,
    Fin           INTEGER NOT NULL,
    IdUsuarioCrea TEXT    NOT NULL,
    FechaCrea     TEXT    NOT NULL,
    CHECK (Inicio BETWEEN 1900 * 12 AND 2999 * 12 + 11),
    CHECK (Fin - Inicio BETWEEN 0 AND 11)
);

-- One row per month of a period. A calendar month belongs to one period at most,
-- which is what keeps periods from overlapping. Estado: 'A' open, 'C' closed.
-- The journal reads the state by (Ano, Mes): nothing can be posted, and nothing
-- posted can change, in a closed month.
CREATE TABLE ContaPeriodosMeses (
    IdTabla           INTEGER PRIMARY KEY,
    IdPeriodo         INTEGER NOT NULL REFERENCES ContaPeriodos (IdPeriodo),
    Ano               INTEGER NOT NULL CHECK (Ano BETWEEN 1900 AND 2999),
    Mes               INTEGER NOT NULL REFERENCES Meses (IdMes),
    Estado            TEXT    NOT NULL DEFAULT 'A' CHECK (Estado IN ('A', 'C')),
    IdUsuarioModifica TEXT,
    FechaModifica     TEXT,
    UNIQUE (Ano, Mes)
);
CREATE INDEX ContaPeriodosMesesPorPeriodo ON ContaPeriodosMeses (IdPeriodo, Ano, Mes);

-- Every opening ('A') and closing ('C') of a month row, with who and when.
CREATE TABLE ContaPeriodosLog (
    IdLog     INTEGER PRIMARY KEY,
    IdTabla   INTEGER NOT NULL REFERENCES ContaPeriodosMeses (IdTabla),
    Fecha     TEXT    NOT NULL,
    Accion    TEXT    NOT NULL CHECK (Accion IN ('A', 'C')),
    IdUsuario TEXT    NOT NULL
);
CREATE INDEX ContaPeriodosLogPorMes ON ContaPeriodosLog (IdTabla, Fecha);
)sql";

} // namespace companydb::schema
