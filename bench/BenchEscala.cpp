// A company of five million posted lines (or the size given): each figure the
// books must meet, through the statement path the forms use (a Connection,
// every field of every row read), beside its plain twin (Gemelos.h: the best
// plain SQLite query for the same answer on the same file, reading the same
// kept tables, its rows read the same way), the two answers compared before
// timing, the ratio ours / plain and the machine's load. Posting runs last, on a copy: the client's statements for an entry
// of ten lines, each its own durable commit, beside the same writes sent
// plainly, with the statements and commits counted.
//
//   bench_escala [LINEAS]        (default 5000000; the company is cached)
#include "EmpresaGrande.h"
#include "Gemelos.h"

#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using Reloj = std::chrono::steady_clock;

bench::EmpresaGrande gEmpresa;
QString gConexion;
sqlite3* gPlano = nullptr;

double ms(Reloj::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The median of up to seven runs after one to warm the caches, stopping once
// the runs took three seconds.
double mediana(const std::function<qlonglong()>& una, qlonglong* filas)
{
    *filas = una();
    std::vector<double> veces;
    const auto inicio = Reloj::now();
    while (veces.size() < 7 && (veces.empty() || ms(Reloj::now() - inicio) < 3000)) {
        const auto t = Reloj::now();
        una();
        veces.push_back(ms(Reloj::now() - t));
    }
    std::sort(veces.begin(), veces.end());
    return veces[veces.size() / 2];
}

platform::db::Recordset nuestra(const QString& sentencia)
{
    platform::db::Connection connection;
    connection.open(gConexion);
    platform::db::Recordset rs = connection.execute(sentencia);
    connection.close();
    return rs;
}

struct Cifra {
    const char* que;
    double meta; // ms
    QString sentencia;
    QStringList claves, montos; // the columns both answers are compared by
    QByteArray plano;           // the twin: the same columns under the same names
    QVariantList valores;
};

// The process's peak memory since the last reset (Linux: /proc/self/status).
long memoriaMaximaKb()
{
    QFile estado(QStringLiteral("/proc/self/status"));
    if (!estado.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& l : estado.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

void olvidarMaximo()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Ours beside the plain twin: ratio ours / plain (under 1: ours is faster).
void linea(const char* que, double meta, double propia, qlonglong filasPropias, double simple, qlonglong filasPlanas,
           const QString& acuerdo, double megas = 0)
{
    std::printf("%-44s %7.0f %10.2f %10.2f %8.2fx %8lld %8lld %6.0f %6.1f  %s  %s\n", que, meta, propia, simple,
                propia / simple, filasPropias, filasPlanas, megas, bench::cargaDeLaMaquina(),
                propia <= meta ? "ok" : "PASA DE LA META", qPrintable(acuerdo));
    std::fflush(stdout);
}

// Both answers compared first; a difference is told and the figure still timed.
bool medir(const Cifra& c)
{
    platform::db::Recordset propia;
    try {
        propia = nuestra(c.sentencia);
    } catch (const platform::db::DbError& e) {
        std::fprintf(stderr, "%s: %s\n", c.que, qPrintable(e.message()));
        std::exit(1);
    }
    // No plain query gives some answers whole yet: those are timed alone, told so.
    const bool gemela = !c.plano.isEmpty();
    QString distinta, acuerdo = QStringLiteral("sin gemela: no comparada");
    if (gemela) {
        platform::db::Recordset plana = bench::filasPlanas(gPlano, c.plano, c.valores);
        distinta = bench::diferencia(bench::huella(propia, c.claves, c.montos), bench::huella(plana, c.claves, c.montos));
        acuerdo = distinta.isEmpty()
            ? QStringLiteral("iguales: %1 filas, %2 montos al centavo").arg(propia.recordCount()).arg(c.montos.size())
            : QStringLiteral("DISTINTAS: ") + distinta;
    }
    qlonglong filasPropias = 0, filasPlanas = 0;
    olvidarMaximo();
    const double ms1 = mediana(
        [&c] {
            platform::db::Recordset rs = nuestra(c.sentencia);
            return bench::leer(rs);
        },
        &filasPropias);
    const double megas = double(memoriaMaximaKb()) / 1024.0;
    if (!gemela) {
        std::printf("%-44s %7.0f %10.2f %10s %9s %8lld %8s %6.0f %6.1f  %s  %s\n", c.que, c.meta, ms1, "-", "-",
                    filasPropias, "-", megas, bench::cargaDeLaMaquina(), ms1 <= c.meta ? "ok" : "PASA DE LA META",
                    qPrintable(acuerdo));
        return true;
    }
    const double ms2 = mediana(
        [&c] {
            platform::db::Recordset rs = bench::filasPlanas(gPlano, c.plano, c.valores);
            return bench::leer(rs);
        },
        &filasPlanas);
    linea(c.que, c.meta, ms1, filasPropias, ms2, filasPlanas, acuerdo, megas);
    return distinta.isEmpty();
}

// A financial statement at level ?1, as plain SQL over the kept balances.
// `propias` answers per posting account IdCuenta, s (its amount: debits minus
// credits in ten-thousandths) and r (the part of s that is results of earlier
// years; the balance sheet's alone). The chart gives each account its depth,
// whether it hangs from a summary account with ranges (left out), whether a
// posting account under it moved; the staircase: posting accounts and the
// deepest printed ones in Total1, one level up in Total3, above in Total4,
// totals in Total5. `secciones`: (order, class, group, title, sign, total's
// text) rows; `leyendas` and `finales` more lines of `lineas`, over the
// section totals t1, t2, t3 and the results (t.anteriores, t.ejercicio).
QByteArray estadoPlano(const QByteArray& propias, const QByteArray& secciones, const QByteArray& leyendas,
                       const QByteArray& finales)
{
    return "WITH RECURSIVE f AS MATERIALIZED (SELECT IdCuenta, SUM(s) AS s, SUM(r) AS r FROM (" + propias
        + ") GROUP BY IdCuenta)," BENCH_CUBRE_PLANO ","
           " hondo (IdCuenta, p) AS (SELECT IdCuenta, 1 FROM ContaCuentas WHERE IdCuentaPadre IS NULL"
           "   UNION ALL SELECT c.IdCuenta, h.p + 1 FROM ContaCuentas c JOIN hondo h ON c.IdCuentaPadre = h.IdCuenta),"
           " reagrupa (IdCuenta) AS (SELECT IdCuenta FROM ContaCuentasRangos"
           "   UNION SELECT c.IdCuenta FROM ContaCuentas c JOIN reagrupa g ON c.IdCuentaPadre = g.IdCuenta),"
           " cifras AS MATERIALIZED (SELECT c.IdCuenta, c.Cuenta, c.Suma, NULLIF(t.Clase, '') AS Clase, h.p,"
           "   IFNULL(SUM(f.s), 0) AS s, IFNULL(SUM(f.r), 0) AS r"
           "   FROM ContaCuentas c JOIN ContaTiposCuentas t ON t.IdTipoCuenta = c.IdTipoCuenta"
           "   JOIN hondo h ON h.IdCuenta = c.IdCuenta"
           "   LEFT JOIN cubre ON cubre.Cuenta = c.IdCuenta LEFT JOIN f ON f.IdCuenta = cubre.Propia"
           "   GROUP BY c.IdCuenta),"
           " movidas (IdCuenta) AS (SELECT IdCuenta FROM cifras WHERE Suma = 'N' AND s <> 0"
           "   UNION SELECT c.IdCuentaPadre FROM movidas m JOIN ContaCuentas c ON c.IdCuenta = m.IdCuenta"
           "   WHERE c.IdCuentaPadre IS NOT NULL),"
           " impresa (n) AS (SELECT MIN(?1, MAX(1, IFNULL(MAX(p), 1))) FROM cifras"
           "   WHERE Clase IS NOT NULL AND IdCuenta NOT IN reagrupa),"
           " secciones (orden, Clase, Grupo, Titulo, signo, total) AS (VALUES " + secciones + "),"
           " totales AS (SELECT x.orden, IFNULL(SUM(CASE WHEN c.Suma = 'N' THEN x.signo * c.s END), 0) AS t"
           "   FROM secciones x LEFT JOIN cifras c ON c.Clase = x.Clase GROUP BY x.orden),"
           " t (t1, t2, t3, anteriores, ejercicio) AS (SELECT (SELECT t FROM totales WHERE orden = 1),"
           "   (SELECT t FROM totales WHERE orden = 2), (SELECT t FROM totales WHERE orden = 3),"
           "   -IFNULL((SELECT SUM(r) FROM cifras WHERE Suma = 'N' AND Clase IN ('I', 'C', 'G')), 0),"
           "   -IFNULL((SELECT SUM(s - r) FROM cifras WHERE Suma = 'N' AND Clase IN ('I', 'C', 'G')), 0)),"
           " lineas (orden, sub, IdCuenta, Cuenta, columna, v, Tipo) AS ("
           "   SELECT x.orden, 0, c.IdCuenta, c.Cuenta,"
           "    CASE WHEN c.Suma = 'N' OR c.p >= i.n THEN 1 WHEN i.n - c.p = 1 THEN 3 ELSE 4 END, x.signo * c.s, 'D'"
           "   FROM cifras c JOIN secciones x ON x.Clase = c.Clase JOIN impresa i"
           "   WHERE c.p <= ?1 AND c.IdCuenta IN movidas AND c.IdCuenta NOT IN reagrupa"
           // Equity's total counts the results it shows.
           "   UNION ALL SELECT x.orden, 2, '', x.total, 5,"
           "    tt.t + CASE WHEN x.Clase = 'K' THEN (SELECT anteriores + ejercicio FROM t) ELSE 0 END, 'T'"
           "   FROM secciones x JOIN totales tt USING (orden)"
           + leyendas + finales + ")"
           " SELECT x.Grupo, x.Titulo AS GRUPO, l.IdCuenta, l.Cuenta,"
           " CASE WHEN l.columna = 1 THEN l.v ELSE 0 END / 10000.0 AS Total1,"
           " CASE WHEN l.columna = 3 THEN l.v ELSE 0 END / 10000.0 AS Total3,"
           " CASE WHEN l.columna = 4 THEN l.v ELSE 0 END / 10000.0 AS Total4,"
           " CASE WHEN l.columna = 5 THEN l.v ELSE 0 END / 10000.0 AS Total5, l.Tipo"
           " FROM lineas l JOIN secciones x ON x.orden = l.orden ORDER BY l.orden, l.sub, l.IdCuenta";
}

// The column of a line that is no account: that of the top-level accounts.
#define BENCH_COLUMNA_LEYENDA "(SELECT CASE n WHEN 1 THEN 1 WHEN 2 THEN 3 ELSE 4 END FROM impresa)"

std::vector<Cifra> cifras()
{
    const int y = gEmpresa.primerAno + 2;
    const QString ano = QString::number(y);
    const QString periodo = QString::number(
        bench::detail::entero(gPlano, QStringLiteral("SELECT IdPeriodo FROM ContaPeriodos WHERE Inicio = %1")
                                          .arg(qlonglong(y) * 12)
                                          .toUtf8()
                                          .constData()));
    const QString desde = ano + QStringLiteral("-02-14"), hasta = ano + QStringLiteral("-08-17");
    const qlonglong enero = qlonglong(y) * 12;
    const QStringList balance = {QStringLiteral("Inicial"), QStringLiteral("Cargos"), QStringLiteral("Abonos"),
                                 QStringLiteral("Saldo")};
    // Opening (a), debits (d) and credits (h) of 14 Feb - 17 Aug: whole months
    // from the monthly balances, the days the dates cut from the daily ones.
    const QByteArray balancePlano = bench::porCuenta(
        "SELECT IdCuenta, SUM(a) AS a, SUM(d) AS d, SUM(h) AS h FROM ("
        " SELECT IdCuenta, Debe - Haber AS a, 0 AS d, 0 AS h FROM ContaSaldosMes WHERE Mes < ?1"
        " UNION ALL SELECT IdCuenta, Debe - Haber, 0, 0 FROM ContaSaldosDia WHERE Fecha >= ?2 AND Fecha < ?3"
        " UNION ALL SELECT IdCuenta, 0, Debe, Haber FROM ContaSaldosDia"
        "  WHERE (Fecha >= ?3 AND Fecha < ?4) OR (Fecha >= ?5 AND Fecha <= ?6)"
        " UNION ALL SELECT IdCuenta, 0, Debe, Haber FROM ContaSaldosMes WHERE Mes >= ?7 AND Mes <= ?8"
        ") GROUP BY IdCuenta",
        "IFNULL(SUM(f.a), 0) / 10000.0 AS Inicial, IFNULL(SUM(f.d), 0) / 10000.0 AS Cargos,"
        " IFNULL(SUM(f.h), 0) / 10000.0 AS Abonos, IFNULL(SUM(f.a + f.d - f.h), 0) / 10000.0 AS Saldo",
        "");
    const QVariantList balanceValores = {enero + 1,
                                         ano + QStringLiteral("-02-01"),
                                         desde,
                                         ano + QStringLiteral("-03-01"),
                                         ano + QStringLiteral("-08-01"),
                                         hasta,
                                         enero + 2,
                                         enero + 6};
    const QDate hoy = QDate::currentDate();
    // Up to today: the months before this one, this month's days.
    const QByteArray saldosPlano =
        bench::porCuenta("SELECT IdCuenta, SUM(Debe - Haber) AS s FROM (SELECT IdCuenta, Debe, Haber"
                         " FROM ContaSaldosMes WHERE Mes < ?1 UNION ALL SELECT IdCuenta, Debe, Haber"
                         " FROM ContaSaldosDia WHERE Fecha >= ?2 AND Fecha <= ?3) GROUP BY IdCuenta",
                         "IFNULL(SUM(f.s), 0) / 10000.0 AS Saldo", "");
    // A period's month by month, in the natural sign of the account's class.
    QByteArray meses;
    QStringList montosAnuales;
    const char* const nombres[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                                   "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    for (int m = 0; m < 12; ++m) {
        const QByteArray columna(nombres[m]);
        montosAnuales.append(QString::fromUtf8(columna));
        meses += " SUM(CASE WHEN m.Mes = ?1 + " + QByteArray::number(m) + " THEN m.Debe - m.Haber ELSE 0 END) * g.s"
                 " / 10000.0 AS " + columna + ",";
    }
    montosAnuales.append(QStringLiteral("Acumulado"));
    const auto anualPlano = [&meses](bool centros) {
        return "SELECT IFNULL(cc.IdCentroCosto, '') AS CC, m.IdCuenta," + meses
            + " SUM(m.Debe - m.Haber) * g.s / 10000.0 AS Acumulado, c.Cuenta, c.IdTipoCuenta"
              " FROM " + QByteArray(centros ? "ContaSaldosMesCentro" : "ContaSaldosMes")
            + " m JOIN ContaCuentas c ON c.IdCuenta = m.IdCuenta"
              " JOIN (SELECT t.IdTipoCuenta, CASE WHEN t.Clase IN ('P', 'K', 'I') THEN -1 ELSE 1 END AS s"
              "  FROM ContaTiposCuentas t) g ON g.IdTipoCuenta = c.IdTipoCuenta"
            + (centros ? " LEFT JOIN ContaCentroCosto cc ON cc.IdCentroCostoKey = m.IdCentroCostoKey"
                       : " LEFT JOIN (SELECT NULL AS IdCentroCosto) cc ON 1")
            + " WHERE m.Mes BETWEEN ?1 AND ?1 + 11 AND c.IdTipoCuenta IN (4, 5, 6)"
            + (centros ? " GROUP BY CC, m.IdCuenta ORDER BY CC = '', CC, c.IdTipoCuenta, m.IdCuenta"
                       : " GROUP BY m.IdCuenta ORDER BY c.IdTipoCuenta, m.IdCuenta");
    };
    // The balance sheet at 17 Aug: every account's balance to that day (months
    // before August, August's days); r: the results of the years before.
    const QByteArray balanceGeneralPlano = estadoPlano(
        "SELECT IdCuenta, Debe - Haber AS s, CASE WHEN Mes < ?2 THEN Debe - Haber ELSE 0 END AS r"
        " FROM ContaSaldosMes WHERE Mes < ?3"
        " UNION ALL SELECT IdCuenta, Debe - Haber, 0 FROM ContaSaldosDia WHERE Fecha >= ?4 AND Fecha <= ?5",
        "(1, 'A', '1', 'ACTIVO', 1, 'TOTAL ACTIVO'), (2, 'P', '2', 'PASIVO', -1, 'TOTAL PASIVO'),"
        " (3, 'K', '3', 'CAPITAL', -1, 'TOTAL CAPITAL')",
        // The results in equity; its total counts them, and liabilities and equity close.
        " UNION ALL SELECT 3, 1, '', 'Resultados de ejercicios anteriores', " BENCH_COLUMNA_LEYENDA ", anteriores, 'C'"
        "  FROM t WHERE anteriores <> 0"
        " UNION ALL SELECT 3, 1.5, '', 'Resultado del ejercicio', " BENCH_COLUMNA_LEYENDA ", ejercicio, 'C' FROM t",
        " UNION ALL SELECT 3, 3, '', 'TOTAL PASIVO Y CAPITAL', 5, t2 + t3 + anteriores + ejercicio, 'T' FROM t");
    const QVariantList balanceGeneralValores = {qlonglong(4), enero, enero + 7, ano + QStringLiteral("-08-01"), hasta};
    // The income statement of 14 Feb - 17 Aug: the movements of the range, as
    // the trial balance's twin splits it.
    const QByteArray resultadosPlano = estadoPlano(
        "SELECT IdCuenta, Debe - Haber AS s, 0 AS r FROM ContaSaldosDia WHERE Fecha >= ?2 AND Fecha < ?3"
        " UNION ALL SELECT IdCuenta, Debe - Haber, 0 FROM ContaSaldosDia WHERE Fecha >= ?4 AND Fecha <= ?5"
        " UNION ALL SELECT IdCuenta, Debe - Haber, 0 FROM ContaSaldosMes WHERE Mes >= ?6 AND Mes <= ?7",
        "(1, 'I', '1', 'INGRESOS', -1, 'TOTAL INGRESOS'), (2, 'C', '2', 'COSTOS', 1, 'TOTAL COSTOS'),"
        " (3, 'G', '3', 'GASTOS', 1, 'TOTAL GASTOS')",
        "",
        " UNION ALL SELECT 2, 3, '', 'UTILIDAD BRUTA', 5, t1 - t2, 'T' FROM t"
        " UNION ALL SELECT 3, 3, '', 'UTILIDAD (PERDIDA) NETA', 5, t1 - t2 - t3, 'T' FROM t");
    const QVariantList resultadosValores = {qlonglong(4), desde, ano + QStringLiteral("-03-01"),
                                            ano + QStringLiteral("-08-01"), hasta, enero + 2, enero + 6};
    const QStringList estado = {QStringLiteral("Grupo"), QStringLiteral("IdCuenta"), QStringLiteral("Cuenta"),
                                QStringLiteral("Tipo")};
    const QStringList escalera = {QStringLiteral("Total1"), QStringLiteral("Total3"), QStringLiteral("Total4"),
                                  QStringLiteral("Total5")};
    const QString mayor = QStringLiteral("Exec juvGetContaMayor @Opcion='01', @Inicial='01/01/%1', @Final='31/12/%1', "
                                         "@IdCuenta='%2', @PSaldos='N'");
    const QStringList lineas = {QStringLiteral("SaldoInicial"), QStringLiteral("Debe"), QStringLiteral("Haber")};
    const QString primero = ano + QStringLiteral("-01-01"), ultimo = ano + QStringLiteral("-12-31");
    const QStringList porDiario = {QStringLiteral("IdDiario")};
    return {
        {"Balance de comprobacion (14 feb - 17 ago)", 10,
         QStringLiteral("Exec juvRepContaBalanceComprobacion @fInicial='%1', @fFInal='%2', @IdCuentaInicial='',"
                        " @IdCuentaFinal='', @PSaldos='N'")
             .arg(desde, hasta),
         {QStringLiteral("IdCuenta")}, balance, balancePlano, balanceValores},
        {"Saldos '08' (hoy)", 10, QStringLiteral("Exec juvGetContaCuentas @Opcion='08'"), {QStringLiteral("IdCuenta")},
         {QStringLiteral("Saldo")}, saldosPlano,
         {qlonglong(hoy.year()) * 12 + hoy.month() - 1, QDate(hoy.year(), hoy.month(), 1).toString(Qt::ISODate),
          hoy.toString(Qt::ISODate)}},
        {"Balance general (al 17 ago)", 10,
         QStringLiteral("Exec juvRepContaFinancieros @Opcion='01', @fFinal='%1', @Nivel=4,@PSaldos='N'").arg(hasta),
         estado, escalera, balanceGeneralPlano, balanceGeneralValores},
        {"Estado de resultados (14 feb - 17 ago)", 10,
         QStringLiteral("Exec juvRepContaFinancieros @Opcion='02',@fInicial='%1',@fFinal='%2', @Nivel=4")
             .arg(desde, hasta),
         estado, escalera, resultadosPlano, resultadosValores},
        {"Informe anual consolidado", 10,
         QStringLiteral("Exec juvRepContaDiario @Opcion='01', @IdPeriodo=%1,@TiposCuentas = '4,5,6',@DetRes='C'")
             .arg(periodo),
         {QStringLiteral("IdCuenta")}, montosAnuales, anualPlano(false), {enero}},
        {"Informe anual por centro de costo", 10,
         QStringLiteral("Exec juvRepContaDiario @Opcion='01', @IdPeriodo=%1,@TiposCuentas = '4,5,6',@DetRes='D'")
             .arg(periodo),
         {QStringLiteral("CC"), QStringLiteral("IdCuenta")}, montosAnuales, anualPlano(true), {enero}},
        {"Mayor de un ano, cuenta tranquila", 5, mayor.arg(ano, QLatin1String(bench::kCuentaTranquila)), porDiario,
         lineas, bench::mayorPlano(), {QLatin1String(bench::kCuentaTranquila), primero, ultimo, enero}},
        {"Mayor de un ano, cuenta mas concurrida", 400, mayor.arg(ano, QLatin1String(bench::kCuentaConcurrida)),
         porDiario, lineas, bench::mayorPlano(), {QLatin1String(bench::kCuentaConcurrida), primero, ultimo, enero}},
        {"Libro diario de junio (todos los tipos)", 300,
         QStringLiteral("Exec juvGetContaDiario @Opcion='04', @Inicial='%1-06-01', @Final='%1-06-30', "
                        "@IdTipoPartida=''")
             .arg(ano),
         porDiario, {QStringLiteral("Debe"), QStringLiteral("Haber")}, bench::diarioPlano(),
         {ano + QStringLiteral("-06-01"), ano + QStringLiteral("-06-30"), QString()}},
        {"Lista de partidas de un usuario", 300,
         QStringLiteral("Exec juvGetContaDiario @Opcion='01', @IdUsuario='%1'").arg(QLatin1String(bench::kUsuarioDeLista)),
         porDiario, {}, bench::listaPlana(), {QString::fromLatin1(bench::kUsuarioDeLista).toLower()}},
    };
}

// ---- Posting ---------------------------------------------------------------------------------

struct Cuenta {
    int sentencias = 0, disparadores = 0, commits = 0;
};

int contar(unsigned tipo, void* cuenta, void*, void* x)
{
    auto* c = static_cast<Cuenta*>(cuenta);
    if (tipo != SQLITE_TRACE_STMT)
        return 0;
    const char* texto = static_cast<const char*>(x);
    if (texto && texto[0] == '-' && texto[1] == '-') {
        ++c->disparadores;
    } else {
        ++c->sentencias;
        if (texto && qstrnicmp(texto, "COMMIT", 6) == 0)
            ++c->commits;
    }
    return 0;
}

// The client's statements for one entry of ten lines, dated today (an open
// month of the demo), each a transaction of its own.
QStringList sentenciasDePartida(qlonglong id)
{
    const QString hoy = QDate::currentDate().toString(Qt::ISODate);
    QStringList out = {QStringLiteral("Exec juvSetContaDiario @Opcion='01', @IdDiario=%1, @Fecha='%2',"
                                      " @IdUsuario='admin', @Detalle='Venta', @IdTipoPartida='DIA'")
                           .arg(id)
                           .arg(hoy)};
    for (int k = 0; k < 5; ++k) {
        out << QStringLiteral("Exec juvSetContaDiario @Opcion='03', @IdDiario=%1, @IdCuenta='110101001',"
                              " @Debe=%2.25, @Haber=0")
                   .arg(id)
                   .arg(100 + k);
        out << QStringLiteral("Exec juvSetContaDiario @Opcion='03', @IdDiario=%1, @IdCuenta='410101001',"
                              " @IdSucursal='CEN', @Debe=0, @Haber=%2.25")
                   .arg(id)
                   .arg(100 + k);
    }
    out << QStringLiteral("Exec juvSetContaDiario @Opcion='07', @IdDiario=%1, @IdUsuario='admin'").arg(id);
    return out;
}

// The same writes sent plainly, each committed on its own.
QStringList escriturasPlanas(qlonglong id)
{
    const QString hoy = QDate::currentDate().toString(Qt::ISODate);
    QStringList out = {QStringLiteral("INSERT INTO ContaDiario (IdDiario, IdTipoPartidaKey, Fecha, Detalle,"
                                      " IdUsuarioCrea, IdUsuarioCreaKey, FechaCrea) VALUES (%1, 'dia', '%2', 'Venta',"
                                      " 'admin', 'admin', '%2 08:00:00')")
                           .arg(id)
                           .arg(hoy)};
    for (int k = 0; k < 5; ++k) {
        out << QStringLiteral("INSERT INTO ContaDiarioLineas (IdDiario, IdCuenta, Debe, Haber)"
                              " VALUES (%1, '110101001', %2, 0)")
                   .arg(id)
                   .arg((100 + k) * 10000 + 2500);
        out << QStringLiteral("INSERT INTO ContaDiarioLineas (IdDiario, IdCuenta, IdSucursalKey, Debe, Haber)"
                              " VALUES (%1, '410101001', 'cen', 0, %2)")
                   .arg(id)
                   .arg((100 + k) * 10000 + 2500);
    }
    out << QStringLiteral("UPDATE ContaDiario SET Estado = 'C', IdUsuarioActualiza = 'admin',"
                          " FechaActualiza = '%2 17:00:00', Numero = (SELECT IFNULL(MAX(o.Numero), 0) + 1"
                          " FROM ContaDiario o WHERE o.IdTipoPartidaKey = 'dia' AND substr(o.Fecha, 1, 4) = '%3'"
                          " AND o.Numero IS NOT NULL) WHERE IdDiario = %1")
               .arg(id)
               .arg(hoy)
               .arg(QDate::currentDate().year());
    return out;
}

// The posting of kVeces entries through the statements and, plainly, on a
// handle as the program opens one (WAL, foreign keys, the same triggers);
// `durable`: every commit waits for the disk, as the program's do.
bool contabilizar(const QString& path, bool durable, qlonglong& id)
{
    constexpr int kVeces = 100;
    const char* const espera = durable ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = OFF";
    std::unique_ptr<companydb::Database> db;
    try {
        db = companydb::Database::open(path, bench::fastOptions());
    } catch (const companydb::Error& e) {
        std::fprintf(stderr, "posting: %s\n", e.what());
        return false;
    }
    if (!bench::detail::ejecutar(db->handle(), espera, "pragmas"))
        return false;
    Cuenta cuenta;
    sqlite3_trace_v2(db->handle(), SQLITE_TRACE_STMT, contar, &cuenta);
    // The posting ('07') alone, and the whole entry: saved line by line, then posted.
    std::vector<double> propias, propiasPosteo;
    try {
        for (int v = 0; v < kVeces; ++v) {
            const QStringList sentencias = sentenciasDePartida(id++);
            const auto t = Reloj::now();
            companydb::Result r;
            for (const QString& s : sentencias.mid(0, sentencias.size() - 1))
                r = db->execute(s);
            const auto tPosteo = Reloj::now();
            r = db->execute(sentencias.last());
            const auto fin = Reloj::now();
            propias.push_back(ms(fin - t));
            propiasPosteo.push_back(ms(fin - tPosteo));
            if (const QString error = r.rows.value(0).value(0).toString(); !error.isEmpty()) {
                std::fprintf(stderr, "posting: %s\n", qPrintable(error));
                return false;
            }
        }
    } catch (const companydb::Error& e) {
        std::fprintf(stderr, "posting: %s\n", e.what());
        return false;
    }
    sqlite3_trace_v2(db->handle(), 0, nullptr, nullptr);
    db.reset();

    sqlite3* plano = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &plano, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
        || !bench::detail::ejecutar(plano, QByteArray("PRAGMA foreign_keys = ON; ") + espera, "pragmas"))
        return false;
    std::vector<double> planas, planasPosteo;
    for (int v = 0; v < kVeces; ++v) {
        const QStringList escrituras = escriturasPlanas(id++);
        const auto t = Reloj::now();
        auto tPosteo = t;
        for (qsizetype k = 0; k < escrituras.size(); ++k) {
            if (k == escrituras.size() - 1)
                tPosteo = Reloj::now();
            if (!bench::detail::ejecutar(plano, escrituras[k].toUtf8(), "plain posting"))
                return false;
        }
        const auto fin = Reloj::now();
        planas.push_back(ms(fin - t));
        planasPosteo.push_back(ms(fin - tPosteo));
    }
    sqlite3_close(plano);
    const auto medianaDe = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    linea(durable ? "Contabilizar partida de 10 lineas (durable)" : "Contabilizarla sin esperar al disco", 3,
          medianaDe(propiasPosteo), 1, medianaDe(planasPosteo), 1, QStringLiteral("las mismas escrituras"));
    // Twelve user actions (eleven saved lines and the posting), each with the
    // posting's goal of 3 ms.
    linea("  guardada linea a linea y contabilizada", 3 * 12, medianaDe(propias), 12, medianaDe(planas), 12,
          QStringLiteral("las mismas escrituras"));
    if (durable)
        std::printf("  por partida: %lld sentencias del cliente, %.1f commits, %.1f sentencias en total"
                    " (%.1f de disparadores)\n",
                    qlonglong(sentenciasDePartida(0).size()), double(cuenta.commits) / kVeces,
                    double(cuenta.sentencias) / kVeces, double(cuenta.disparadores) / kVeces);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qlonglong lineas = argc > 1 ? QByteArray(argv[1]).toLongLong() : 5'000'000;
    // Only the figures whose name holds this text (any case); all when empty.
    const QString filtro = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (lineas <= 0) {
        std::fprintf(stderr, "usage: bench_escala [LINES [FIGURE-TEXT]]\n");
        return 2;
    }
    const auto elegida = [&filtro](const char* que) {
        return filtro.isEmpty() || QString::fromUtf8(que).contains(filtro, Qt::CaseInsensitive);
    };
    const std::optional<bench::EmpresaGrande> empresa = bench::empresaGrande(lineas);
    if (!empresa)
        return 1;
    gEmpresa = *empresa;
    gPlano = bench::abrirPlana(gEmpresa.path);
    if (!gPlano)
        return 1;
    gConexion = QStringLiteral("Provider=SQLOLEDB.1;Data Source=")
        + platform::db::connectionStringValue(gEmpresa.path);
    std::printf("Empresa: %s\nLineas contabilizadas: %lld, partidas generadas: %lld, anos %d-%d\n\n",
                qPrintable(gEmpresa.path), bench::lineasContabilizadas(gPlano), gEmpresa.partidas, gEmpresa.primerAno,
                gEmpresa.primerAno + bench::kAnos - 1);
    std::printf("%-44s %7s %10s %10s %9s %8s %8s %6s %6s  %s\n", "cifra", "meta ms", "nuestra ms", "plana ms",
                "n./plana", "filas", "planas", "MB", "carga", "respuestas");
    bool iguales = true;
    for (const Cifra& c : cifras())
        if (elegida(c.que))
            iguales = medir(c) && iguales;
    sqlite3_close(gPlano);
    if (!iguales)
        std::printf("\nAlguna respuesta difiere de su gemela plana: esas cifras no valen.\n");
    if (!elegida("Contabilizar"))
        return iguales ? 0 : 1;

    // Posting changes the company: on a copy beside the cached one.
    QTemporaryDir dir(QFileInfo(gEmpresa.path).absolutePath() + QStringLiteral("/copia-XXXXXX"));
    const QString copia = dir.filePath(QStringLiteral("empresa.orvanta"));
    if (!dir.isValid() || !QFile::copy(gEmpresa.path, copia)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(gEmpresa.path));
        return 1;
    }
    QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner);
    qlonglong id = gEmpresa.siguienteId;
    bool bien = contabilizar(copia, true, id) && contabilizar(copia, false, id);
    if (bien) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(copia.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        const QStringList distintos = companydb::saldosDistintosDelRecuento(db);
        sqlite3_close(db);
        std::printf("  saldos guardados tras contabilizar: %s\n",
                    distintos.isEmpty() ? "coinciden con el recuento" : qPrintable(distintos.join(QLatin1Char(' '))));
        bien = distintos.isEmpty();
    }
    return bien && iguales ? 0 : 1;
}
