/*
 * Holds the kept balances of a company against a recount of its posted lines. Each entry of
 * kComparaciones pairs a Spanish label with a query whose every row is a disagreement, and
 * saldosDistintosDelRecuento runs the entries in order and writes one line for each query that
 * answers any rows. DISTINTAS runs EXCEPT both ways, so a row missing on either side, or differing
 * in any column, appears. MES_DE reads the year and month from the start of a date text, giving
 * year * 12 + month - 1, so January and December of one year are 11 apart.
 */
#include "companydb/Recuento.h"

#include "companydb/Sqlite.h"

namespace companydb {

namespace {

// A month as the kept balances count it: Ano * 12 + Mes - 1.
#define MES_DE(fecha) \
    "CAST(substr(" fecha ", 1, 4) AS INTEGER) * 12 + CAST(substr(" fecha ", 6, 2) AS INTEGER) - 1"
// Only lines whose entry has Estado 'C' enter a recount; the joined entry gives the date and
// state.
#define CONTABILIZADAS " FROM ContaDiarioLineas l JOIN ContaDiario d ON d.IdDiario = l.IdDiario WHERE d.Estado = 'C'"
// The rows of a kept table and of its recount that the other lacks.
#define DISTINTAS(guardadas, recuento) \
    "SELECT * FROM (" guardadas " EXCEPT " recuento ") UNION ALL SELECT * FROM (" recuento " EXCEPT " guardadas ")"

// One check: the label that names it in the report, and the query whose rows disagree.
struct Comparacion {
    const char* que;
    const char* filas; // the rows in disagreement, the first columns naming each
};

// IFNULL on the totals makes an empty ledger recount as 0, 0 rather than NULL.
// IFNULL(IdCentroCostoKey, '') groups lines without a centre under the empty key. The last check
// is no difference: CASE yields NULL for an entry not in state 'C', and IS NOT treats two NULLs as
// equal, so such lines must have no date.
const Comparacion kComparaciones[] = {
    {"Totales contabilizados de la empresa (debe, haber)",
     DISTINTAS("SELECT Debe, Haber FROM ContaDiarioTotales WHERE IdEmpresa = 1",
               "SELECT IFNULL(SUM(l.Debe), 0), IFNULL(SUM(l.Haber), 0)" CONTABILIZADAS)},
    {"Saldos por cuenta y mes (cuenta, mes, debe, haber)",
     DISTINTAS("SELECT IdCuenta, Mes, Debe, Haber FROM ContaSaldosMes",
               "SELECT l.IdCuenta, " MES_DE("d.Fecha") ", SUM(l.Debe), SUM(l.Haber)" CONTABILIZADAS " GROUP BY 1, 2")},
    {"Saldos por cuenta y día (cuenta, fecha, debe, haber)",
     DISTINTAS("SELECT IdCuenta, Fecha, Debe, Haber FROM ContaSaldosDia",
               "SELECT l.IdCuenta, d.Fecha, SUM(l.Debe), SUM(l.Haber)" CONTABILIZADAS " GROUP BY 1, 2")},
    {"Saldos por cuenta, mes y centro de costo (cuenta, mes, centro, debe, haber)",
     DISTINTAS("SELECT IdCuenta, Mes, IdCentroCostoKey, Debe, Haber FROM ContaSaldosMesCentro",
               "SELECT l.IdCuenta, " MES_DE("d.Fecha") ", IFNULL(l.IdCentroCostoKey, ''), SUM(l.Debe), SUM(l.Haber)"
               CONTABILIZADAS " GROUP BY 1, 2, 3")},
    {"Líneas con otra fecha que su partida (línea, partida, fecha de la línea)",
     "SELECT l.IdTabla, l.IdDiario, l.Fecha FROM ContaDiarioLineas l JOIN ContaDiario d ON d.IdDiario = l.IdDiario"
     " WHERE l.Fecha IS NOT (CASE d.Estado WHEN 'C' THEN d.Fecha END)"},
};

#undef MES_DE
#undef CONTABILIZADAS
#undef DISTINTAS

// The current row as one text, its columns joined by ", " and NULL written as the word.
QString fila(const sql::Statement& s)
{
    QStringList campos;
    for (int i = 0; i < s.columnCount(); ++i)
        campos.append(s.isNull(i) ? QStringLiteral("NULL") : s.text(i));
    return campos.join(QStringLiteral(", "));
}

} // namespace

// Prepare and step throw Error on a fault, so no partial list is returned.
QStringList saldosDistintosDelRecuento(sqlite3* db)
{
    QStringList distintos;
    for (const Comparacion& c : kComparaciones) {
        sql::Statement s = sql::Statement::prepare(db, QString::fromUtf8(c.filas));
        qlonglong cuantas = 0;
        QString primera;
        // Every row is counted, but only the first is turned into text for the message.
        while (s.step())
            if (cuantas++ == 0)
                primera = fila(s);
        if (cuantas > 0)
            distintos.append(QStringLiteral("%1: %2 filas no coinciden con el recuento (la primera: %3).")
                                 .arg(QString::fromUtf8(c.que))
                                 .arg(cuantas)
                                 .arg(primera));
    }
    return distintos;
}

} // namespace companydb
