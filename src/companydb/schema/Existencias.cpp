// Migration: inventory movements and what the ledger makes of them.
//
// Movement types carry their sign (entry 'E', exit 'S') and their mapping to
// a debit account, a credit account and an entry type. A movement is a header
// (type, number, date, warehouse, user, reference, notes, state) and its lines
// (presentation, batch, quantity, unit cost). Warehouses carry the branch,
// cost centre and section their postings use.
//
// The stock and cost ledger (InvKardex) holds one row per line of an applied
// movement, in costing order per presentation (date, movement, line): the
// line's signed quantity and value, the company's stock and value of the
// presentation after it, and the stock of its warehouse and batch after it.
// Whoever writes movements, the triggers below note from which date each
// presentation must be costed again (InvCosteoPendiente); the costing
// (procs/Costeo.cpp) takes that list before anything reads the ledger.
//
// Quantities are integer ten-thousandths (QTY_E4), amounts as everywhere.

#include "companydb/Migrations.h"

namespace companydb::schema {

const char* const kExistencias = R"sql(
CREATE TABLE InvTiposMovimiento (
    IdMovimiento     INTEGER NOT NULL PRIMARY KEY CHECK (IdMovimiento BETWEEN 1 AND 99999),
    Descripcion      TEXT    NOT NULL CHECK (length(Descripcion) BETWEEN 1 AND 50),
    Signo            TEXT    NOT NULL CHECK (Signo IN ('E', 'S')),
    IdCuentaDebe     TEXT    REFERENCES ContaCuentas (IdCuenta),
    IdCuentaHaber    TEXT    REFERENCES ContaCuentas (IdCuenta),
    IdTipoPartidaKey TEXT    REFERENCES ContaTiposPartidas (IdTipoPartidaKey),
    IdUsuarioConta   TEXT,
    FechaConta       TEXT
);

ALTER TABLE Bodegas ADD COLUMN IdSucursalKey TEXT REFERENCES ContaSucursales (IdSucursalKey);
ALTER TABLE Bodegas ADD COLUMN IdCentroCostoKey TEXT REFERENCES ContaCentroCosto (IdCentroCostoKey);
ALTER TABLE Bodegas ADD COLUMN IdSeccionKey TEXT REFERENCES ContaSecciones (IdSeccionKey);

-- Estado: 'A' applied, 'N' annulled (out of stock and costs). IdDiario: the
-- draft or posted entry that took the movement to the ledger; deleting that
-- draft leaves the movement pending again.
CREATE TABLE InvMovimientos (
    IdMovimientoInv INTEGER NOT NULL PRIMARY KEY,
    IdMovimiento    INTEGER NOT NULL REFERENCES InvTiposMovimiento (IdMovimiento),
    Numero          INTEGER NOT NULL CHECK (Numero >= 1),
    Fecha           TEXT    NOT NULL CHECK (Fecha GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]'),
    IdBodegaKey     TEXT    NOT NULL REFERENCES Bodegas (IdBodegaKey),
    IdUsuario       TEXT    NOT NULL,
    Referencia      TEXT,
    Notas           TEXT,
    Estado          TEXT    NOT NULL DEFAULT 'A' CHECK (Estado IN ('A', 'N')),
    IdDiario        INTEGER REFERENCES ContaDiario (IdDiario) ON DELETE SET NULL,
    UNIQUE (IdMovimiento, Numero)
);
CREATE INDEX InvMovimientosPorFecha ON InvMovimientos (Fecha, IdMovimiento);
CREATE INDEX InvMovimientosPorDiario ON InvMovimientos (IdDiario) WHERE IdDiario IS NOT NULL;

-- CostoUnitario: what an entry cost; NULL for an exit, and for an entry valued
-- at the average of its moment (a transfer received, a return).
CREATE TABLE InvMovimientosLineas (
    IdLinea         INTEGER NOT NULL PRIMARY KEY,
    IdMovimientoInv INTEGER NOT NULL REFERENCES InvMovimientos (IdMovimientoInv) ON DELETE CASCADE,
    IdPresentacion  INTEGER NOT NULL REFERENCES Presentaciones (IdPresentacion),
    IdLote          INTEGER REFERENCES Lotes (IdLote),
    Cantidad        QTY_E4 INTEGER NOT NULL CHECK (Cantidad > 0),
    CostoUnitario   AMOUNT_E4 INTEGER CHECK (CostoUnitario IS NULL OR CostoUnitario >= 0)
);
CREATE INDEX InvMovimientosLineasPorMovimiento ON InvMovimientosLineas (IdMovimientoInv);
CREATE INDEX InvMovimientosLineasPorPresentacion ON InvMovimientosLineas (IdPresentacion);

CREATE TABLE InvKardex (
    IdLinea           INTEGER NOT NULL PRIMARY KEY REFERENCES InvMovimientosLineas (IdLinea) ON DELETE CASCADE,
    IdPresentacion    INTEGER NOT NULL,
    Fecha             TEXT    NOT NULL,
    IdMovimientoInv   INTEGER NOT NULL,
    IdBodegaKey       TEXT    NOT NULL,
    IdLote            INTEGER,
    Cantidad          QTY_E4 INTEGER NOT NULL,
    Valor             AMOUNT_E4 INTEGER NOT NULL,
    CostoUnitario     AMOUNT_E4 INTEGER NOT NULL,
    ExistenciaCia     QTY_E4 INTEGER NOT NULL CHECK (ExistenciaCia >= 0),
    ValorCia          AMOUNT_E4 INTEGER NOT NULL,
    CostoPromedio     AMOUNT_E4 INTEGER NOT NULL,
    ExistenciaBodega  QTY_E4 INTEGER NOT NULL
);
CREATE INDEX InvKardexOrden ON InvKardex (IdPresentacion, Fecha, IdMovimientoInv, IdLinea);
CREATE INDEX InvKardexPorBodega ON InvKardex (IdPresentacion, IdBodegaKey, IdLote, Fecha, IdMovimientoInv, IdLinea);
CREATE INDEX InvKardexPorFecha ON InvKardex (Fecha, IdBodegaKey);

CREATE TABLE InvCosteoPendiente (
    IdPresentacion INTEGER NOT NULL PRIMARY KEY,
    Desde          TEXT    NOT NULL
) WITHOUT ROWID;

CREATE TRIGGER InvLineaNueva AFTER INSERT ON InvMovimientosLineas
BEGIN
    INSERT INTO InvCosteoPendiente (IdPresentacion, Desde)
        SELECT NEW.IdPresentacion, m.Fecha FROM InvMovimientos m WHERE m.IdMovimientoInv = NEW.IdMovimientoInv
        ON CONFLICT (IdPresentacion) DO UPDATE SET Desde = min(Desde, excluded.Desde);
END;
CREATE TRIGGER InvLineaCambio AFTER UPDATE ON InvMovimientosLineas
BEGIN
    INSERT INTO InvCosteoPendiente (IdPresentacion, Desde)
        SELECT p.Id, m.Fecha FROM InvMovimientos m,
               (SELECT OLD.IdPresentacion AS Id UNION SELECT NEW.IdPresentacion) p
        WHERE m.IdMovimientoInv IN (OLD.IdMovimientoInv, NEW.IdMovimientoInv)
        ON CONFLICT (IdPresentacion) DO UPDATE SET Desde = min(Desde, excluded.Desde);
END;
CREATE TRIGGER InvLineaBorrada AFTER DELETE ON InvMovimientosLineas
BEGIN
    INSERT INTO InvCosteoPendiente (IdPresentacion, Desde)
        SELECT OLD.IdPresentacion, IFNULL((SELECT m.Fecha FROM InvMovimientos m
                                           WHERE m.IdMovimientoInv = OLD.IdMovimientoInv), '0000-00-00') WHERE 1
        ON CONFLICT (IdPresentacion) DO UPDATE SET Desde = min(Desde, excluded.Desde);
END;
CREATE TRIGGER InvMovimientoCambio AFTER UPDATE OF Fecha, Estado, IdBodegaKey, IdMovimiento ON InvMovimientos
BEGIN
    INSERT INTO InvCosteoPendiente (IdPresentacion, Desde)
        SELECT l.IdPresentacion, min(OLD.Fecha, NEW.Fecha) FROM InvMovimientosLineas l
        WHERE l.IdMovimientoInv = NEW.IdMovimientoInv
        ON CONFLICT (IdPresentacion) DO UPDATE SET Desde = min(Desde, excluded.Desde);
END;
CREATE TRIGGER InvMovimientoBorrado BEFORE DELETE ON InvMovimientos
BEGIN
    INSERT INTO InvCosteoPendiente (IdPresentacion, Desde)
        SELECT l.IdPresentacion, OLD.Fecha FROM InvMovimientosLineas l WHERE l.IdMovimientoInv = OLD.IdMovimientoInv
        ON CONFLICT (IdPresentacion) DO UPDATE SET Desde = min(Desde, excluded.Desde);
END;

-- The journal entries the inventory posting generated; a hand-made entry is
-- never here, so regenerating never touches one.
CREATE TABLE InvPartidas (
    IdDiario INTEGER NOT NULL PRIMARY KEY REFERENCES ContaDiario (IdDiario) ON DELETE CASCADE
);

-- Warehouses chosen for a report, under its report id (folded).
CREATE TABLE BodegasSeleccion (
    IdReporteKey TEXT NOT NULL CHECK (IdReporteKey <> ''),
    IdBodegaKey  TEXT NOT NULL REFERENCES Bodegas (IdBodegaKey) ON DELETE CASCADE,
    FechaCrea    TEXT NOT NULL,
    PRIMARY KEY (IdReporteKey, IdBodegaKey)
) WITHOUT ROWID;
CREATE INDEX BodegasSeleccionPorFecha ON BodegasSeleccion (FechaCrea);
)sql";

// Migration 18: the inventory posting posts its entries itself. A posted
// entry never changes, so regenerating a range reverses each entry the posting
// made there with a mirror entry (InvPartidas.Revierte names the entry it
// reverses, RevertidaPor the mirror of a reversed one) and posts the range
// again. InvContabilizados keeps what each movement was posted at - its date,
// type, warehouse and value - so that a movement changed, annulled or deleted
// since is found. Movements already linked to a posted entry are taken at the
// value the ledger holds for them now.
const char* const kExistencias18 = R"sql(
ALTER TABLE InvPartidas ADD COLUMN Revierte INTEGER REFERENCES ContaDiario (IdDiario);
ALTER TABLE InvPartidas ADD COLUMN RevertidaPor INTEGER REFERENCES ContaDiario (IdDiario);

CREATE TABLE InvContabilizados (
    IdMovimientoInv INTEGER NOT NULL PRIMARY KEY,
    IdDiario        INTEGER NOT NULL REFERENCES ContaDiario (IdDiario),
    Fecha           TEXT    NOT NULL,
    IdMovimiento    INTEGER NOT NULL,
    IdBodegaKey     TEXT    NOT NULL,
    Valor           AMOUNT_E4 INTEGER NOT NULL
);
CREATE INDEX InvContabilizadosPorDiario ON InvContabilizados (IdDiario);
CREATE INDEX InvContabilizadosPorFecha ON InvContabilizados (Fecha);

INSERT INTO InvContabilizados (IdMovimientoInv, IdDiario, Fecha, IdMovimiento, IdBodegaKey, Valor)
    SELECT m.IdMovimientoInv, m.IdDiario, m.Fecha, m.IdMovimiento, m.IdBodegaKey,
           (SELECT IFNULL(SUM(abs(k.Valor)), 0) FROM InvMovimientosLineas l JOIN InvKardex k ON k.IdLinea = l.IdLinea
            WHERE l.IdMovimientoInv = m.IdMovimientoInv)
    FROM InvMovimientos m JOIN ContaDiario d ON d.IdDiario = m.IdDiario WHERE d.Estado = 'C';
)sql";

} // namespace companydb::schema
