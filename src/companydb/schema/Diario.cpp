// Migration 4: journal entries (a header and its debit and credit lines).
//
// An entry is a draft ('P') until it posts ('C'); posting gives it its printed
// number, a sequence per entry type and year. A posted entry never changes:
// the procedures refuse it with a message, and the triggers below are the last
// guard against any other writer.

#include "companydb/Migrations.h"
#include "companydb/Sqlite.h"
#include "companydb/Values.h"

#include <algorithm>
#include <limits>

namespace companydb::schema {

const char* const kDiario4 = R"sql(
-- Headers. IdDiario is the number the client reserved from the series "PACON".
-- The type may stay empty on a draft; posting needs one.
CREATE TABLE ContaDiario (
    IdDiario           INTEGER PRIMARY KEY CHECK (IdDiario >= 1),
    IdTipoPartidaKey   TEXT    REFERENCES ContaTiposPartidas (IdTipoPartidaKey),
    Fecha              TEXT    NOT NULL CHECK (Fecha GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]'),
    Detalle            TEXT    NOT NULL DEFAULT '',
    Estado             TEXT    NOT NULL DEFAULT 'P' CHECK (Estado IN ('P', 'C')),
    Numero             INTEGER CHECK (Numero >= 1),
    IdUsuarioCrea      TEXT    NOT NULL,
    IdUsuarioCreaKey   TEXT    NOT NULL,
    FechaCrea          TEXT    NOT NULL,
    IdUsuarioActualiza TEXT,
    FechaActualiza     TEXT,
    CHECK ((Estado = 'C') = (Numero IS NOT NULL AND IdTipoPartidaKey IS NOT NULL
                             AND IdUsuarioActualiza IS NOT NULL AND FechaActualiza IS NOT NULL))
);
CREATE INDEX ContaDiarioPorUsuario ON ContaDiario (IdUsuarioCreaKey, IdDiario);
CREATE INDEX ContaDiarioPorFecha ON ContaDiario (Fecha, IdTipoPartidaKey) WHERE Estado = 'C';
-- The printed number: one sequence per entry type and year.
CREATE UNIQUE INDEX ContaDiarioNumeros ON ContaDiario (IdTipoPartidaKey, substr(Fecha, 1, 4), Numero)
    WHERE Numero IS NOT NULL;

-- Lines: either a debit or a credit, never both, never negative; amounts in
-- ten-thousandths. Empty dimensions are NULL. The catalogue references keep an
-- account, branch, cost centre or section with lines from being removed.
CREATE TABLE ContaDiarioLineas (
    IdTabla          INTEGER PRIMARY KEY,
    IdDiario         INTEGER NOT NULL REFERENCES ContaDiario (IdDiario),
    IdCuenta         TEXT    NOT NULL REFERENCES ContaCuentas (IdCuenta),
    IdSucursalKey    TEXT    REFERENCES ContaSucursales (IdSucursalKey),
    IdCentroCostoKey TEXT    REFERENCES ContaCentroCosto (IdCentroCostoKey),
    IdSeccionKey     TEXT    REFERENCES ContaSecciones (IdSeccionKey),
    Debe             AMOUNT_E4 INTEGER NOT NULL CHECK (Debe >= 0),
    Haber            AMOUNT_E4 INTEGER NOT NULL CHECK (Haber >= 0),
    CHECK ((Debe > 0) <> (Haber > 0))
);
CREATE INDEX ContaDiarioLineasPorPartida ON ContaDiarioLineas (IdDiario, IdTabla);
CREATE INDEX ContaDiarioLineasPorCuenta ON ContaDiarioLineas (IdCuenta);
CREATE INDEX ContaDiarioLineasPorSucursal ON ContaDiarioLineas (IdSucursalKey) WHERE IdSucursalKey IS NOT NULL;
CREATE INDEX ContaDiarioLineasPorCentroCosto ON ContaDiarioLineas (IdCentroCostoKey)
    WHERE IdCentroCostoKey IS NOT NULL;
CREATE INDEX ContaDiarioLineasPorSeccion ON ContaDiarioLineas (IdSeccionKey) WHERE IdSeccionKey IS NOT NULL;

CREATE TRIGGER ContaDiarioContabilizadaSinCambios BEFORE UPDATE ON ContaDiario WHEN OLD.Estado = 'C'
BEGIN
    SELECT RAISE(ABORT, 'La partida está contabilizada; no se puede modificar.');
END;
CREATE TRIGGER ContaDiarioContabilizadaSinBorrar BEFORE DELETE ON ContaDiario WHEN OLD.Estado = 'C'
BEGIN
    SELECT RAISE(ABORT, 'La partida está contabilizada; no se puede eliminar.');
END;
CREATE TRIGGER ContaDiarioLineasNuevaContabilizada BEFORE INSERT ON ContaDiarioLineas
    WHEN (SELECT Estado FROM ContaDiario WHERE IdDiario = NEW.IdDiario) = 'C'
BEGIN
    SELECT RAISE(ABORT, 'La partida está contabilizada; no se puede modificar.');
END;
CREATE TRIGGER ContaDiarioLineasCambioContabilizada BEFORE UPDATE ON ContaDiarioLineas
    WHEN (SELECT Estado FROM ContaDiario WHERE IdDiario = OLD.IdDiario) = 'C'
      OR (SELECT Estado FROM ContaDiario WHERE IdDiario = NEW.IdDiario) = 'C'
BEGIN
    SELECT RAISE(ABORT, 'La partida está contabilizada; no se puede modificar.');
END;
CREATE TRIGGER ContaDiarioLineasBorradoContabilizada BEFORE DELETE ON ContaDiarioLineas
    WHEN (SELECT Estado FROM ContaDiario WHERE IdDiario = OLD.IdDiario) = 'C'
BEGIN
    SELECT RAISE(ABORT, 'La partida está contabilizada; no se puede modificar.');
END;

-- Balances count posted lines only.
DROP VIEW ContaLineasContabilizadas;
CREATE VIEW ContaLineasContabilizadas (IdCuenta, Debe, Haber) AS
    SELECT l.IdCuenta, l.Debe, l.Haber FROM ContaDiarioLineas l
    JOIN ContaDiario d ON d.IdDiario = l.IdDiario WHERE d.Estado = 'C';
)sql";

// Migration 5: balances as of today. An entry posted with a later date counts
// from that date on; "today" is the local date of the machine holding the file.
const char* const kDiario5 = R"sql(
DROP VIEW ContaLineasContabilizadas;
CREATE VIEW ContaLineasContabilizadas (IdCuenta, Debe, Haber) AS
    SELECT l.IdCuenta, l.Debe, l.Haber FROM ContaDiarioLineas l
    JOIN ContaDiario d ON d.IdDiario = l.IdDiario
    WHERE d.Estado = 'C' AND d.Fecha <= date('now', 'localtime');
)sql";

// Migration 6: a draft may wait for its date. The entry form saves the header
// whenever it closes, also a new entry closed at once, and the number it
// reserved must not be lost; posting still refuses an entry without a date or
// a type. SQLite cannot loosen a column in place, and with foreign keys on a
// parent table cannot be dropped under its children: the lines wait in a plain
// copy while the header table is rebuilt, then come back with their ids.
const char* const kDiario6 = R"sql(
DROP VIEW ContaLineasContabilizadas;

CREATE TABLE ContaDiarioNuevo (
    IdDiario           INTEGER PRIMARY KEY CHECK (IdDiario >= 1),
    IdTipoPartidaKey   TEXT    REFERENCES ContaTiposPartidas (IdTipoPartidaKey),
    Fecha              TEXT    CHECK (Fecha GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]'),
    Detalle            TEXT    NOT NULL DEFAULT '',
    Estado             TEXT    NOT NULL DEFAULT 'P' CHECK (Estado IN ('P', 'C')),
    Numero             INTEGER CHECK (Numero >= 1),
    IdUsuarioCrea      TEXT    NOT NULL,
    IdUsuarioCreaKey   TEXT    NOT NULL,
    FechaCrea          TEXT    NOT NULL,
    IdUsuarioActualiza TEXT,
    FechaActualiza     TEXT,
    CHECK ((Estado = 'C') = (Numero IS NOT NULL AND IdTipoPartidaKey IS NOT NULL
                             AND IdUsuarioActualiza IS NOT NULL AND FechaActualiza IS NOT NULL)),
    CHECK (Estado = 'P' OR Fecha IS NOT NULL)
);
INSERT INTO ContaDiarioNuevo (IdDiario, IdTipoPartidaKey, Fecha, Detalle, Estado, Numero, IdUsuarioCrea,
                              IdUsuarioCreaKey, FechaCrea, IdUsuarioActualiza, FechaActualiza)
    SELECT IdDiario, IdTipoPartidaKey, Fecha, Detalle, Estado, Numero, IdUsuarioCrea, IdUsuarioCreaKey, FechaCrea,
           IdUsuarioActualiza, FechaActualiza FROM ContaDiario;
CREATE TEMP TABLE ContaDiarioLineasCopia AS SELECT * FROM ContaDiarioLineas;
DROP TABLE ContaDiarioLineas;
DROP TABLE ContaDiario;
ALTER TABLE ContaDiarioNuevo RENAME TO ContaDiario;
CREATE INDEX ContaDiarioPorUsuario ON ContaDiario (IdUsuarioCreaKey, IdDiario);
CREATE INDEX ContaDiarioPorFecha ON ContaDiario (Fecha, IdTipoPartidaKey) WHERE Estado = 'C';
CREATE UNIQUE INDEX ContaDiarioNumeros ON ContaDiario (IdTipoPartidaKey, substr(Fecha, 1, 4), Numero)
    WHERE Numero IS NOT NULL;

CREATE TABLE ContaDiarioLineas (
    IdTabla          INTEGER PRIMARY KEY,
    IdDiario         INTEGER NOT NULL REFERENCES ContaDiario (IdDiario),
    IdCuenta         TEXT    NOT NULL REFERENCES ContaCuentas (IdCuenta),
    IdSucursalKey    TEXT    REFERENCES ContaSucursales (IdSucursalKey),
    IdCentroCostoKey TEXT    REFERENCES ContaCentroCosto (IdCentroCostoKey),
    IdSeccionKey     TEXT    REFERENCES ContaSecciones (IdSeccionKey),
    Debe             AMOUNT_E4 INTEGER NOT NULL CHECK (Debe >= 0),
    Haber            AMOUNT_E4 INTEGER NOT NULL CHECK (Haber >= 0),
    CHECK ((Debe > 0) <> (Haber > 0))
);
INSERT INTO ContaDiarioLineas (IdTabla, IdDiario, IdCuenta, IdSucursalKey, IdCentroCostoKey, IdSeccionKey, Debe, Haber)
    SELECT IdTabla, IdDiario, IdCuenta, IdSucursalKey, IdCentroCostoKey, IdSeccionKey, Debe, Haber
    FROM temp.ContaDiarioLineasCopia;
DROP TABLE temp.ContaDiarioLineasCopia;
CREATE INDEX ContaDiarioLineasPorPartida ON ContaDiarioLineas (IdDiario, IdTabla);
CREATE INDEX ContaDiarioLineasPorCuenta ON ContaDiarioLineas (IdCuenta);
CREATE INDEX ContaDiarioLineasPorSucursal ON ContaDiarioLineas (IdSucursalKey) WHERE IdSucursalKey IS NOT NULL;
CREATE INDEX ContaDiarioLineasPorCentroCosto ON ContaDiarioLineas (IdCentroCostoKey)
    WHERE IdCentroCostoKey IS NOT NULL;
CREATE INDEX ContaDiarioLineasPorSeccion ON ContaDiarioLineas (IdSeccionKey) WHERE IdSeccionKey IS NOT NULL;

CREATE TRIGGER ContaDiarioContabilizadaSinCambios BEFORE UPDATE ON ContaDiario WHEN OLD.Estado = 'C'
BEGIN
    SELECT RAISE(ABORT, 'La partida está contabilizada; no se puede modificar.');
END;
CREATE TRIGGER ContaDiarioContabilizadaSinBorrar BEFORE DELETE ON ContaDiario WHEN OLD.Estado = 'C'
BEGIN
    SELECT RAISE(ABORT, 'La partida está contabilizada; no se puede eliminar.');
END;
CREATE TRIGGER ContaDiarioLineasNuevaContabilizada BEFORE INSERT ON ContaDiarioLineas
    WHEN (SELECT Estado FROM ContaDiario WHERE IdDiario = NEW.IdDiario) = 'C'
BEGIN
    SELECT RAISE(ABORT, 'La partida está contabilizada; no se puede modificar.');
END;
CREATE TRIGGER ContaDiarioLineasCambioContabilizada BEFORE UPDATE ON ContaDiarioLineas
    WHEN (SELECT Estado FROM ContaDiario WHERE IdDiario = OLD.IdDiario) = 'C'
      OR (SELECT Estado FROM ContaDiario WHERE IdDiario = NEW.IdDiario) = 'C'
BEGIN
    SELECT RAISE(ABORT, 'La partida está contabilizada; no se puede modificar.');
END;
CREATE TRIGGER ContaDiarioLineasBorradoContabilizada BEFORE DELETE ON ContaDiarioLineas
    WHEN (SELECT Estado FROM ContaDiario WHERE IdDiario = OLD.IdDiario) = 'C'
BEGIN
    SELECT RAISE(ABORT, 'La partida está contabilizada; no se puede modificar.');
END;

CREATE VIEW ContaLineasContabilizadas (IdCuenta, Debe, Haber) AS
    SELECT l.IdCuenta, l.Debe, l.Haber FROM ContaDiarioLineas l
    JOIN ContaDiario d ON d.IdDiario = l.IdDiario
    WHERE d.Estado = 'C' AND d.Fecha <= date('now', 'localtime');
)sql";

// Migration 7: the company's posted debits and credits, kept in one row, so
// that posting checks the company limit without summing every posted line.
// The trigger adds an entry's lines in the statement that posts it, whoever
// posts it (the posting procedure, the demo, any other writer); nothing else
// changes posted lines, which the triggers above refuse. A migration that
// rebuilds ContaDiario must create the trigger again. A total past the integer
// range (only a file written past the posting limits holds one) stays at the
// largest integer: every posting is refused then, as with the exact figure.
const char* const kDiario7 = R"sql(
CREATE TABLE ContaDiarioTotales (
    IdEmpresa INTEGER PRIMARY KEY CHECK (IdEmpresa = 1),
    Debe      AMOUNT_E4 INTEGER NOT NULL CHECK (Debe >= 0),
    Haber     AMOUNT_E4 INTEGER NOT NULL CHECK (Haber >= 0)
);
CREATE TRIGGER ContaDiarioTotalesAlContabilizar AFTER UPDATE OF Estado ON ContaDiario
    WHEN OLD.Estado = 'P' AND NEW.Estado = 'C'
BEGIN
    UPDATE ContaDiarioTotales SET
        Debe = min(Debe + (SELECT IFNULL(SUM(l.Debe), 0) FROM ContaDiarioLineas l WHERE l.IdDiario = NEW.IdDiario),
                   9223372036854775807),
        Haber = min(Haber + (SELECT IFNULL(SUM(l.Haber), 0) FROM ContaDiarioLineas l WHERE l.IdDiario = NEW.IdDiario),
                    9223372036854775807)
    WHERE IdEmpresa = 1;
END;
)sql";

// The totals start from a full recount of the posted lines, once.
void diario7(sqlite3* db)
{
    sql::Statement recount = sql::Statement::prepare(
        db, QStringLiteral("SELECT " AMOUNT_SUM_PARTS("l.Debe") ", " AMOUNT_SUM_PARTS("l.Haber")
                           " FROM ContaDiarioLineas l JOIN ContaDiario d ON d.IdDiario = l.IdDiario"
                           " WHERE d.Estado = 'C'"));
    recount.step();
    const auto kept = [&recount](int column) {
        const __int128 total = amountFromSumParts(recount.integer(column), recount.integer(column + 1));
        return std::int64_t(std::min<__int128>(total, std::numeric_limits<std::int64_t>::max()));
    };
    sql::Statement insert = sql::Statement::prepare(
        db, QStringLiteral("INSERT INTO ContaDiarioTotales (IdEmpresa, Debe, Haber) VALUES (1, ?1, ?2)"));
    insert.bind(1, kept(0)).bind(2, kept(2));
    insert.run();
}

// Migration 10: the posted debits and credits of each account per calendar
// month (Mes = Ano * 12 + Mes - 1), kept as entries post, so that the ledger's
// and the trial balance's opening balances and whole months are read from here
// and only the days of a month cut by a report's dates come from the lines.
// Like the company totals, the trigger adds an entry's lines in the statement
// that posts it, whoever posts it; posted lines never change afterwards.
const char* const kDiario10 = R"sql(
CREATE TABLE ContaSaldosMes (
    IdCuenta TEXT      NOT NULL REFERENCES ContaCuentas (IdCuenta),
    Mes      INTEGER   NOT NULL,
    Debe     AMOUNT_E4 INTEGER NOT NULL CHECK (Debe >= 0),
    Haber    AMOUNT_E4 INTEGER NOT NULL CHECK (Haber >= 0),
    PRIMARY KEY (IdCuenta, Mes)
) WITHOUT ROWID;
CREATE INDEX ContaSaldosMesPorMes ON ContaSaldosMes (Mes, IdCuenta);
CREATE TRIGGER ContaSaldosMesAlContabilizar AFTER UPDATE OF Estado ON ContaDiario
    WHEN OLD.Estado = 'P' AND NEW.Estado = 'C'
BEGIN
    INSERT INTO ContaSaldosMes (IdCuenta, Mes, Debe, Haber)
        SELECT l.IdCuenta, CAST(substr(NEW.Fecha, 1, 4) AS INTEGER) * 12 + CAST(substr(NEW.Fecha, 6, 2) AS INTEGER) - 1,
               SUM(l.Debe), SUM(l.Haber)
        FROM ContaDiarioLineas l WHERE l.IdDiario = NEW.IdDiario GROUP BY l.IdCuenta
        ON CONFLICT (IdCuenta, Mes) DO UPDATE SET Debe = Debe + excluded.Debe, Haber = Haber + excluded.Haber;
END;
)sql";

// The monthly balances start from a full recount of the posted lines, once.
void diario10(sqlite3* db)
{
    sql::Statement recount = sql::Statement::prepare(
        db, QStringLiteral("SELECT l.IdCuenta, CAST(substr(d.Fecha, 1, 4) AS INTEGER) * 12"
                           " + CAST(substr(d.Fecha, 6, 2) AS INTEGER) - 1 AS Mes,"
                           " " AMOUNT_SUM_PARTS("l.Debe") ", " AMOUNT_SUM_PARTS("l.Haber")
                           " FROM ContaDiarioLineas l JOIN ContaDiario d ON d.IdDiario = l.IdDiario"
                           " WHERE d.Estado = 'C' GROUP BY l.IdCuenta, Mes"));
    sql::Statement insert = sql::Statement::prepare(
        db, QStringLiteral("INSERT INTO ContaSaldosMes (IdCuenta, Mes, Debe, Haber) VALUES (?1, ?2, ?3, ?4)"));
    const auto kept = [&recount](int column) {
        const __int128 total = amountFromSumParts(recount.integer(column), recount.integer(column + 1));
        return std::int64_t(std::min<__int128>(total, std::numeric_limits<std::int64_t>::max()));
    };
    while (recount.step()) {
        insert.bind(1, recount.text(0)).bind(2, recount.integer(1)).bind(3, kept(2)).bind(4, kept(4));
        insert.run();
        insert.reset();
    }
}

} // namespace companydb::schema
