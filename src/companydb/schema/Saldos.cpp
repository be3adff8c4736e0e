// Migration 16: balances a report reads at any date without summing lines.
//
// A posted line carries its entry's date (Fecha, NULL while the entry is a
// draft), so that one account's ledger seeks its lines by account and date.
// Day balances per account (ContaSaldosDia) answer the days a report's dates
// cut from a month, and month balances per account and cost centre
// (ContaSaldosMesCentro, '' for lines without one) the annual report by cost
// centre. Like the company totals and the monthly balances, triggers keep them
// in the statement that posts an entry, whoever posts it; posted lines never
// change afterwards.

#include "companydb/Migrations.h"
#include "companydb/Sqlite.h"
#include "companydb/Values.h"

#include <QDate>

#include <algorithm>
#include <limits>

namespace companydb::schema {

namespace {

// The last guard on posted lines; dropped while the migration dates the lines
// of entries posted before it, then made again as it was.
const char* const kGuardaLineas = R"sql(
CREATE TRIGGER ContaDiarioLineasCambioContabilizada BEFORE UPDATE ON ContaDiarioLineas
    WHEN (SELECT Estado FROM ContaDiario WHERE IdDiario = OLD.IdDiario) = 'C'
      OR (SELECT Estado FROM ContaDiario WHERE IdDiario = NEW.IdDiario) = 'C'
BEGIN
    SELECT RAISE(ABORT, 'La partida está contabilizada; no se puede modificar.');
END;
)sql";

// The posted lines' index by account and date, made once they carry it.
const char* const kIndiceCuentaFecha =
    "CREATE INDEX ContaDiarioLineasPorCuentaFecha ON ContaDiarioLineas (IdCuenta, Fecha) WHERE Fecha IS NOT NULL";

std::int64_t acotado(__int128 total)
{
    return std::int64_t(std::min<__int128>(total, std::numeric_limits<std::int64_t>::max()));
}

} // namespace

const char* const kSaldos16 = R"sql(
DROP TRIGGER ContaDiarioLineasCambioContabilizada;
ALTER TABLE ContaDiarioLineas ADD COLUMN Fecha TEXT;

CREATE TABLE ContaSaldosDia (
    IdCuenta TEXT      NOT NULL REFERENCES ContaCuentas (IdCuenta),
    Fecha    TEXT      NOT NULL,
    Debe     AMOUNT_E4 INTEGER NOT NULL CHECK (Debe >= 0),
    Haber    AMOUNT_E4 INTEGER NOT NULL CHECK (Haber >= 0),
    PRIMARY KEY (IdCuenta, Fecha)
) WITHOUT ROWID;
-- Covering: a report reads a span of days of every account from the index alone.
CREATE INDEX ContaSaldosDiaPorFecha ON ContaSaldosDia (Fecha, IdCuenta, Debe, Haber);
-- The same for the months of every account (an opening balance reads them all).
DROP INDEX ContaSaldosMesPorMes;
CREATE INDEX ContaSaldosMesPorMes ON ContaSaldosMes (Mes, IdCuenta, Debe, Haber);

CREATE TABLE ContaSaldosMesCentro (
    IdCuenta         TEXT      NOT NULL REFERENCES ContaCuentas (IdCuenta),
    Mes              INTEGER   NOT NULL,
    IdCentroCostoKey TEXT      NOT NULL,
    Debe             AMOUNT_E4 INTEGER NOT NULL CHECK (Debe >= 0),
    Haber            AMOUNT_E4 INTEGER NOT NULL CHECK (Haber >= 0),
    PRIMARY KEY (Mes, IdCuenta, IdCentroCostoKey)
) WITHOUT ROWID;

-- Before the header turns 'C': the guard above still lets its lines change.
CREATE TRIGGER ContaDiarioLineasFechaAlContabilizar BEFORE UPDATE OF Estado ON ContaDiario
    WHEN OLD.Estado = 'P' AND NEW.Estado = 'C'
BEGIN
    UPDATE ContaDiarioLineas SET Fecha = NEW.Fecha WHERE IdDiario = NEW.IdDiario;
END;
CREATE TRIGGER ContaSaldosDiaAlContabilizar AFTER UPDATE OF Estado ON ContaDiario
    WHEN OLD.Estado = 'P' AND NEW.Estado = 'C'
BEGIN
    INSERT INTO ContaSaldosDia (IdCuenta, Fecha, Debe, Haber)
        SELECT l.IdCuenta, NEW.Fecha, SUM(l.Debe), SUM(l.Haber)
        FROM ContaDiarioLineas l WHERE l.IdDiario = NEW.IdDiario GROUP BY l.IdCuenta
        ON CONFLICT (IdCuenta, Fecha) DO UPDATE SET Debe = min(Debe + excluded.Debe, 9223372036854775807),
            Haber = min(Haber + excluded.Haber, 9223372036854775807);
    INSERT INTO ContaSaldosMesCentro (IdCuenta, Mes, IdCentroCostoKey, Debe, Haber)
        SELECT l.IdCuenta, CAST(substr(NEW.Fecha, 1, 4) AS INTEGER) * 12 + CAST(substr(NEW.Fecha, 6, 2) AS INTEGER) - 1,
               IFNULL(l.IdCentroCostoKey, ''), SUM(l.Debe), SUM(l.Haber)
        FROM ContaDiarioLineas l WHERE l.IdDiario = NEW.IdDiario GROUP BY l.IdCuenta, IFNULL(l.IdCentroCostoKey, '')
        ON CONFLICT (Mes, IdCuenta, IdCentroCostoKey) DO UPDATE SET
            Debe = min(Debe + excluded.Debe, 9223372036854775807), Haber = min(Haber + excluded.Haber, 9223372036854775807);
END;
-- A kept balance past the integer range (only a file written past the posting
-- limits holds one) stays at the largest integer, as the company totals do:
-- SQLite would turn the sum into an inexact real, which a report would then
-- print instead of refusing it. The monthly balances' trigger, made again so.
DROP TRIGGER ContaSaldosMesAlContabilizar;
CREATE TRIGGER ContaSaldosMesAlContabilizar AFTER UPDATE OF Estado ON ContaDiario
    WHEN OLD.Estado = 'P' AND NEW.Estado = 'C'
BEGIN
    INSERT INTO ContaSaldosMes (IdCuenta, Mes, Debe, Haber)
        SELECT l.IdCuenta, CAST(substr(NEW.Fecha, 1, 4) AS INTEGER) * 12 + CAST(substr(NEW.Fecha, 6, 2) AS INTEGER) - 1,
               SUM(l.Debe), SUM(l.Haber)
        FROM ContaDiarioLineas l WHERE l.IdDiario = NEW.IdDiario GROUP BY l.IdCuenta
        ON CONFLICT (IdCuenta, Mes) DO UPDATE SET Debe = min(Debe + excluded.Debe, 9223372036854775807),
            Haber = min(Haber + excluded.Haber, 9223372036854775807);
END;
)sql";

// The lines of the entries posted before, dated, and their balances from a
// recount, a month at a time so that the opener can show how far it got.
void saldos16(sqlite3* db, const MigrationProgress& progress)
{
    QStringList meses;
    {
        sql::Statement s = sql::Statement::prepare(
            db, QStringLiteral("SELECT DISTINCT substr(Fecha, 1, 7) FROM ContaDiario WHERE Estado = 'C' ORDER BY 1"));
        while (s.step())
            meses.append(s.text(0));
    }
    sql::Statement fechar = sql::Statement::prepare(
        db, QStringLiteral("UPDATE ContaDiarioLineas SET Fecha = d.Fecha FROM ContaDiario d"
                           " WHERE d.IdDiario = ContaDiarioLineas.IdDiario AND d.Estado = 'C'"
                           " AND d.Fecha >= ?1 AND d.Fecha < ?2"));
    sql::Statement dias = sql::Statement::prepare(
        db, QStringLiteral("SELECT l.IdCuenta, d.Fecha, " AMOUNT_SUM_PARTS("l.Debe") ", " AMOUNT_SUM_PARTS("l.Haber")
                           " FROM ContaDiario d JOIN ContaDiarioLineas l ON l.IdDiario = d.IdDiario"
                           " WHERE d.Estado = 'C' AND d.Fecha >= ?1 AND d.Fecha < ?2 GROUP BY l.IdCuenta, d.Fecha"));
    sql::Statement centros = sql::Statement::prepare(
        db, QStringLiteral("SELECT l.IdCuenta, IFNULL(l.IdCentroCostoKey, ''), " AMOUNT_SUM_PARTS("l.Debe") ", "
                           AMOUNT_SUM_PARTS("l.Haber")
                           " FROM ContaDiario d JOIN ContaDiarioLineas l ON l.IdDiario = d.IdDiario"
                           " WHERE d.Estado = 'C' AND d.Fecha >= ?1 AND d.Fecha < ?2"
                           " GROUP BY l.IdCuenta, IFNULL(l.IdCentroCostoKey, '')"));
    sql::Statement dia = sql::Statement::prepare(
        db, QStringLiteral("INSERT INTO ContaSaldosDia (IdCuenta, Fecha, Debe, Haber) VALUES (?1, ?2, ?3, ?4)"));
    sql::Statement centro = sql::Statement::prepare(
        db, QStringLiteral("INSERT INTO ContaSaldosMesCentro (IdCuenta, Mes, IdCentroCostoKey, Debe, Haber)"
                           " VALUES (?1, ?2, ?3, ?4, ?5)"));
    const auto parte = [](const sql::Statement& s, int column) {
        return acotado(amountFromSumParts(s.integer(column), s.integer(column + 1)));
    };
    // The index is made at the end (one sort instead of a growing index); the
    // last step's share of the work is small beside the months'.
    const int pasos = int(meses.size()) + 1;
    for (int k = 0; k < meses.size(); ++k) {
        const QDate primero = QDate::fromString(meses[k] + QStringLiteral("-01"), Qt::ISODate);
        const QString desde = isoDate(primero), hasta = isoDate(primero.addMonths(1));
        const std::int64_t mes = std::int64_t(primero.year()) * 12 + primero.month() - 1;
        fechar.bind(1, desde).bind(2, hasta);
        fechar.run();
        fechar.reset();
        dias.bind(1, desde).bind(2, hasta);
        while (dias.step()) {
            dia.bind(1, dias.text(0)).bind(2, dias.text(1)).bind(3, parte(dias, 2)).bind(4, parte(dias, 4));
            dia.run();
            dia.reset();
        }
        dias.reset();
        centros.bind(1, desde).bind(2, hasta);
        while (centros.step()) {
            centro.bind(1, centros.text(0)).bind(2, mes).bind(3, centros.text(1));
            centro.bind(4, parte(centros, 2)).bind(5, parte(centros, 4));
            centro.run();
            centro.reset();
        }
        centros.reset();
        if (progress)
            progress(100 * (k + 1) / pasos);
    }
    sql::exec(db, kIndiceCuentaFecha);
    sql::exec(db, kGuardaLineas);
    // The planner's statistics for the new index and tables (a sample each),
    // for a company with a ledger; a new, empty file would only record that
    // its tables are empty, and its handles analyse it as it fills.
    if (!meses.isEmpty())
        sql::exec(db, "PRAGMA analysis_limit = 1000; ANALYZE;");
    if (progress)
        progress(100);
}

} // namespace companydb::schema
