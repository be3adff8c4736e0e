#pragma once

// What the chart of accounts and the journal share for balances and the books
// of the ledger: the figures of every account (a summary account's over the
// posting accounts it covers), the dates a report reads and where its opening
// balances count from.

#include "companydb/Procedures.h"
#include "companydb/Values.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace companydb::procs {

// Figures of one account in exact ten-thousandths; each report gives the
// positions their own meaning (a balance; or opening, debits, credits).
using Cifras = std::array<__int128, 3>;

struct CuentaConCifras {
    QString codigo, nombre;
    bool suma = false;
    Cifras cifras{};
};

// Every account in code order. A posting account gets what `propias` answers
// for it (the account code, then the figures' sum parts, two columns per slot;
// the rows of one account add up); a summary account the sum over the posting
// accounts it covers: those of its ranges when it has any, else its descendants.
std::vector<CuentaConCifras> cifrasPorCuenta(const Context& c, sql::Statement& propias, int usadas);

// Every account (as cifrasPorCuenta) with its posted opening balance before
// `inicial` counted from `inicio` (an invalid date: from the first entry), and
// its debits and credits from `inicial` to `final`. `sinTipo`, an entry type's
// folded key, leaves that type's posted entries out of every figure (empty:
// none is left out).
std::vector<CuentaConCifras> aperturaYMovimientos(const Context& c, const QDate& inicio, const QDate& inicial,
                                                  const QDate& final, const QString& sinTipo = {});

// The company's closing entry type, named by the parameter "TipoPartidaCierre"
// (read as the client's GetParametro reads it): its folded key, or empty when
// the parameter is missing or empty. The statements of results leave it out.
QString tipoDeCierre(const Context& c);

// Binds LINEAS_DEL_TIPO's values ?T ?A ?Z ?D ?H, numbered from `primero`: the
// type (empty: NULL, no line), the entries dated from `desde` (invalid: from
// the first) to `hasta`.
void bindLineasDelTipo(sql::Statement& s, int primero, const QString& tipo, const QDate& desde, const QDate& hasta);

// The posted lines of the entries of one type (folded key ?T, NULL for none)
// dated from ?D to ?H, years ?A to ?Z (substr of the dates: the index by type
// and year finds the few closing entries whatever the size of the journal).
// Columns: l.IdCuenta, l.IdCentroCostoKey, d.Fecha, l.Debe, l.Haber. Its five
// values, from the statement's parameter `primero` on: bindLineasDelTipo.
#define LINEAS_DEL_TIPO(T, A, Z, D, H)                                                                        \
    "(SELECT l.IdCuenta, l.IdCentroCostoKey, d.Fecha, l.Debe, l.Haber"                                         \
    " FROM ContaDiario d INDEXED BY ContaDiarioNumeros JOIN ContaDiarioLineas l ON l.IdDiario = d.IdDiario"   \
    " WHERE d.IdTipoPartidaKey = " T " AND substr(d.Fecha, 1, 4) BETWEEN " A " AND " Z                         \
    " AND d.Numero IS NOT NULL AND d.Estado = 'C' AND d.Fecha BETWEEN " D " AND " H ")"

// The posting accounts whose lines an account answers: itself, or the posting
// accounts a summary account covers (as above). Empty when the code is no
// account of the company.
QStringList cuentasCubiertas(const Context& c, const QString& codigo);

// The company's account mask and code length, from SYSDATA.
AccountStructure estructuraCuentas(const Context& c);

// An account code as the client sends it (plain or masked) -> the plain code.
QString codigoCuenta(const Context& c, const QString& dado);

// The code laid into the company's mask, for messages.
QString cuentaMostrada(const Context& c, const QString& codigo);

// A date parameter the client sends; refused with a clear message.
QDate fechaParametro(const Context& c, const char* parametro);

// From which day a report's opening balance counts: the first entry (an
// invalid date) or, with `@PSaldos`='S', the first day of the fiscal period
// holding `inicial` (refused when no period holds it).
QDate inicioDeSaldos(const Context& c, const QDate& inicial);

// The first day of the fiscal period holding `fecha`; invalid when none does.
QDate inicioDelPeriodo(const Context& c, const QDate& fecha);

// A report's dates split for the monthly balances the company keeps
// (ContaSaldosMes): the whole months are read from there, only the days of the
// months the dates cut from the lines. Months count as Ano * 12 + Mes - 1.
struct Tramos {
    std::int64_t aperturaDesde = 0, aperturaHasta = 0; // opening balance: months [desde, hasta)
    std::int64_t mesesDesde = 0, mesesHasta = -1;      // whole months [desde, hasta] inside the range
    // Days read from the lines (ISO, both ends included; an empty span when
    // the end comes before the start): the first holds the opening's days
    // before the first date of the range as well.
    QString dias1Desde, dias1Hasta, dias2Desde, dias2Hasta;
};
Tramos tramos(const QDate& inicio, const QDate& inicial, const QDate& final);

// ---- The kept balances as every report reads them ---------------------------------
// A kept balance stops at the largest integer once its sum passes the integer
// range (only a file written past the posting limits holds one). Reports read
// the kept rows through these: a table in parentheses of the rows `donde` picks
// (naming the kept table's own columns), each row below the cap as it is kept,
// a capped row as its posted lines (the row's keys with each line's Debe and
// Haber), so that a sum in __int128 or in AMOUNT_SUM_PARTS stays exact.
//
// A capped row is a part of the company's kept totals, capped the same way, so
// the lines' branch starts from that one row and reads nothing more on a
// company below the cap. The kept row leads the lines (CROSS JOIN keeps that
// order), each seeking its own lines by account and date.
#define SALDOS_TOPE "9223372036854775807"
#define SALDOS_BAJO_TOPE " AND Debe < " SALDOS_TOPE " AND Haber < " SALDOS_TOPE
#define SALDOS_EN_TOPE " AND (Debe >= " SALDOS_TOPE " OR Haber >= " SALDOS_TOPE ")"
#define SALDOS_EMPRESA_EN_TOPE " WHERE t.Debe >= " SALDOS_TOPE " OR t.Haber >= " SALDOS_TOPE
// The posted lines of the kept row `s`'s month (Ano * 12 + Mes - 1).
#define SALDOS_LINEAS_DEL_MES                                                                                 \
    " CROSS JOIN ContaDiarioLineas l ON l.IdCuenta = s.IdCuenta"                                              \
    " AND l.Fecha >= printf('%04d-%02d-01', s.Mes / 12, s.Mes % 12 + 1)"                                      \
    " AND l.Fecha < date(printf('%04d-%02d-01', s.Mes / 12, s.Mes % 12 + 1), '+1 month')"

// ContaSaldosMes: IdCuenta, Mes, Debe, Haber.
#define SALDOS_MES(donde)                                                                                     \
    "(SELECT IdCuenta, Mes, Debe, Haber FROM ContaSaldosMes WHERE (" donde ")" SALDOS_BAJO_TOPE                \
    " UNION ALL SELECT s.IdCuenta, s.Mes, l.Debe, l.Haber FROM ContaDiarioTotales t"                          \
    " CROSS JOIN (SELECT IdCuenta, Mes FROM ContaSaldosMes WHERE (" donde ")" SALDOS_EN_TOPE ") s"             \
    SALDOS_LINEAS_DEL_MES SALDOS_EMPRESA_EN_TOPE ")"

// ContaSaldosDia: IdCuenta, Fecha, Debe, Haber. (`+` keeps the planner from
// seeking the lines by the span of days instead of the row's own day.)
#define SALDOS_DIA(donde)                                                                                     \
    "(SELECT IdCuenta, Fecha, Debe, Haber FROM ContaSaldosDia WHERE (" donde ")" SALDOS_BAJO_TOPE              \
    " UNION ALL SELECT s.IdCuenta, s.Fecha, l.Debe, l.Haber FROM ContaDiarioTotales t"                        \
    " CROSS JOIN (SELECT IdCuenta, Fecha FROM ContaSaldosDia WHERE (" donde ")" SALDOS_EN_TOPE ") s"           \
    " CROSS JOIN ContaDiarioLineas l ON l.IdCuenta = s.IdCuenta AND l.Fecha = +s.Fecha" SALDOS_EMPRESA_EN_TOPE ")"

// ContaSaldosMesCentro: IdCuenta, Mes, IdCentroCostoKey ('' for none), Debe, Haber.
#define SALDOS_MES_CENTRO(donde)                                                                              \
    "(SELECT IdCuenta, Mes, IdCentroCostoKey, Debe, Haber FROM ContaSaldosMesCentro"                          \
    " WHERE (" donde ")" SALDOS_BAJO_TOPE                                                                     \
    " UNION ALL SELECT s.IdCuenta, s.Mes, s.IdCentroCostoKey, l.Debe, l.Haber FROM ContaDiarioTotales t"      \
    " CROSS JOIN (SELECT IdCuenta, Mes, IdCentroCostoKey FROM ContaSaldosMesCentro"                           \
    " WHERE (" donde ")" SALDOS_EN_TOPE ") s" SALDOS_LINEAS_DEL_MES                                           \
    " AND IFNULL(l.IdCentroCostoKey, '') = s.IdCentroCostoKey" SALDOS_EMPRESA_EN_TOPE ")"

} // namespace companydb::procs
