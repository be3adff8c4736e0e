// Demo data of the journal: for each demo user, posted and draft entries dated
// in this year's open months, and last year's posted entries, whose months are
// closed, ending with the year's closing entry: every income, cost and expense
// account of last year back to zero, the year's result to equity. Every draft
// is ready to post. The series "PACON" goes on after the last demo entry.

#include "companydb/Demo.h"
#include "companydb/Values.h"

#include <QDate>
#include <QDateTime>
#include <QHash>

namespace companydb::demo {

namespace {

struct Linea {
    const char* cuenta; // as the mask shows it
    const char* sucursal;
    const char* centro;
    const char* seccion;
    const char* debe;
    const char* haber;
};

struct Partida {
    int anoAtras;     // 0 this year, 1 last year
    double fraccion;  // this year: how far from the 1st of January to today
    int mes, dia;     // last year: the date
    const char* tipo;
    const char* usuario;
    bool contabilizada;
    const char* detalle;
    std::initializer_list<Linea> lineas;
};

const Partida kPartidas[] = {
    {1, 0, 1, 2, "APE", "admin", true, "Partida de apertura del ejercicio",
     {{"1-1-01-01-001", "", "", "", "25000", "0"},
      {"1-1-01-02-001", "", "", "", "350000", "0"},
      {"1-1-03-01-001", "", "", "", "180500", "0"},
      {"1-2-01-03-001", "", "", "", "45000", "0"},
      {"2-1-01-01-001", "", "", "", "0", "120500"},
      {"3-1-01-01-001", "", "", "", "0", "480000"}}},
    {1, 0, 11, 15, "DIA", "contador", true, "Venta al crédito, factura A-1187",
     {{"1-1-02-01-001", "", "", "", "5600", "0"},
      {"4-1-01-01-002", "CEN", "", "", "0", "5000"},
      {"2-1-02-01-001", "", "", "", "0", "600"}}},
    {0, 0.10, 0, 0, "DIA", "admin", true, "Ventas al contado de la semana, sala de ventas",
     {{"1-1-01-01-001", "", "", "", "11200", "0"},
      {"4-1-01-01-001", "CEN", "", "", "0", "10000"},
      {"2-1-02-01-001", "", "", "", "0", "1200"}}},
    {0, 0.25, 0, 0, "EGR", "admin", true, "Pago de energía eléctrica, cheque 10452",
     {{"6-2-02-01-001", "CEN", "ADM", "", "1850.75", "0"},
      {"1-1-01-02-001", "", "", "", "0", "1850.75"}}},
    // Salaries, and the employer's social security (12.67 %) as an expense of
    // its own; the employees' share (4.83 %) and income tax are withheld.
    {0, 0.40, 0, 0, "PLA", "contador", true, "Planilla de sueldos de la primera quincena",
     {{"6-1-01-01-001", "CEN", "VEN", "MOS", "8500", "0"},
      {"6-2-01-01-001", "CEN", "ADM", "", "12000", "0"},
      {"6-1-01-01-004", "CEN", "VEN", "MOS", "1076.95", "0"},
      {"6-2-01-01-004", "CEN", "ADM", "", "1520.40", "0"},
      {"2-1-03-01-005", "", "", "", "0", "990.15"},
      {"2-1-02-02-002", "", "", "", "0", "1490.35"},
      {"2-1-03-01-001", "", "", "", "0", "2597.35"},
      {"1-1-01-02-001", "", "", "", "0", "18019.50"}}},
    {0, 0.55, 0, 0, "ING", "auxiliar", true, "Cobro a clientes, depósito 88213",
     {{"1-1-01-02-002", "", "", "", "3390", "0"},
      {"1-1-02-01-001", "", "", "", "0", "3390"}}},
    {0, 0.70, 0, 0, "AJU", "admin", false, "Mermas de la sala de ventas de Escuintla según conteo físico",
     {{"5-1-01-02-002", "SUR", "", "", "412.30", "0"},
      {"1-1-03-01-001", "", "", "", "0", "412.30"}}},
    {0, 0.85, 0, 0, "DIA", "contador", false, "Combustible de los camiones de ventas en ruta",
     {{"6-1-02-01-001", "CEN", "VEN", "RUT", "560", "0"},
      {"1-1-04-01-001", "", "", "", "67.20", "0"},
      {"1-1-01-01-001", "", "", "", "0", "627.20"}}},
    {0, 1.0, 0, 0, "EGR", "auxiliar", false, "Compra de papelería para oficinas centrales",
     {{"6-2-02-02-001", "CEN", "ADM", "", "245", "0"},
      {"1-1-01-01-001", "", "", "", "0", "245"}}},
};

QVariant clave(const char* codigo)
{
    const QString key = foldKey(QString::fromUtf8(codigo));
    return key.isEmpty() ? QVariant() : QVariant(key);
}

} // namespace

void diario(DemoContext& demo)
{
    const QDate hoy = QDate::currentDate();
    const QDate enero(hoy.year(), 1, 1);
    QHash<QString, int> numeros; // type and year -> last printed number
    qlonglong id = 0;
    const auto encabezado = [&demo](qlonglong partida, const char* tipo, const QDate& fecha, const char* usuario,
                                    const char* detalle) {
        demo.run("INSERT INTO ContaDiario (IdDiario, IdTipoPartidaKey, Fecha, Detalle, IdUsuarioCrea, IdUsuarioCreaKey,"
                 " FechaCrea) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                 {partida, clave(tipo), isoDate(fecha), QString::fromUtf8(detalle), QString::fromLatin1(usuario),
                  clave(usuario), isoDateTime(QDateTime(fecha, QTime(9, 12, 40)))});
    };
    // Lines go in while the entry is a draft: a posted entry takes none.
    const auto linea = [&demo](qlonglong partida, const char* cuenta, const QVariant& sucursal, const QVariant& centro,
                               const QVariant& seccion, qlonglong debe, qlonglong haber) {
        demo.run("INSERT INTO ContaDiarioLineas (IdDiario, IdCuenta, IdSucursalKey, IdCentroCostoKey, IdSeccionKey,"
                 " Debe, Haber) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                 {partida, QString::fromLatin1(cuenta).remove(QLatin1Char('-')), sucursal, centro, seccion, debe,
                  haber});
    };
    const auto contabilizar = [&demo, &numeros](qlonglong partida, const char* tipo, const QDate& fecha) {
        demo.run("UPDATE ContaDiario SET Estado = 'C', Numero = ?2, IdUsuarioActualiza = 'admin',"
                 " FechaActualiza = ?3 WHERE IdDiario = ?1",
                 {partida, ++numeros[QString::fromLatin1(tipo) + QString::number(fecha.year())],
                  isoDateTime(QDateTime(fecha, QTime(16, 5, 12)))});
    };
    const auto monto = [](const char* texto) { return qlonglong(amountFromText(QString::fromLatin1(texto))); };

    for (const Partida& p : kPartidas) {
        const QDate fecha = p.anoAtras == 0 ? enero.addDays(qint64((enero.daysTo(hoy)) * p.fraccion))
                                            : QDate(hoy.year() - p.anoAtras, p.mes, p.dia);
        encabezado(++id, p.tipo, fecha, p.usuario, p.detalle);
        for (const Linea& l : p.lineas)
            linea(id, l.cuenta, clave(l.sucursal), clave(l.centro), clave(l.seccion), monto(l.debe), monto(l.haber));
        if (p.contabilizada)
            contabilizar(id, p.tipo, fecha);
    }

    // Last year's closing entry, on its last day: each income, cost and expense
    // balance reversed by branch, cost centre and section, and the result to
    // accumulated profits (or losses).
    const QDate cierre(hoy.year() - 1, 12, 31);
    encabezado(++id, "CIE", cierre, "contador", "Cierre del ejercicio: resultado a utilidades acumuladas");
    demo.run("INSERT INTO ContaDiarioLineas (IdDiario, IdCuenta, IdSucursalKey, IdCentroCostoKey, IdSeccionKey,"
             " Debe, Haber)"
             " SELECT ?1, l.IdCuenta, l.IdSucursalKey, l.IdCentroCostoKey, l.IdSeccionKey,"
             " max(sum(l.Haber) - sum(l.Debe), 0), max(sum(l.Debe) - sum(l.Haber), 0)"
             " FROM ContaDiarioLineas l JOIN ContaDiario d ON d.IdDiario = l.IdDiario"
             " JOIN ContaCuentas c ON c.IdCuenta = l.IdCuenta"
             " WHERE d.Estado = 'C' AND substr(d.Fecha, 1, 4) = ?2 AND c.IdTipoCuenta IN (4, 5, 6)"
             " GROUP BY l.IdCuenta, l.IdSucursalKey, l.IdCentroCostoKey, l.IdSeccionKey"
             " HAVING sum(l.Debe) <> sum(l.Haber) ORDER BY l.IdCuenta",
             {id, QString::number(cierre.year())});
    sql::Statement resultado = sql::Statement::prepare(
        demo.db(), QStringLiteral("SELECT IFNULL(sum(Debe) - sum(Haber), 0) FROM ContaDiarioLineas WHERE IdDiario = ?1"));
    resultado.bind(1, std::int64_t(id));
    const qlonglong utilidad = resultado.step() ? resultado.integer(0) : 0;
    resultado.reset();
    if (utilidad > 0)
        linea(id, "3-2-02-01-001", QVariant(), QVariant(), QVariant(), 0, utilidad);
    else if (utilidad < 0)
        linea(id, "3-2-02-01-002", QVariant(), QVariant(), QVariant(), -utilidad, 0);
    contabilizar(id, "CIE", cierre);

    demo.run("INSERT INTO Correlativos (TipoKey, Tipo, Ultimo) VALUES (?1, 'PACON', ?2)"
             " ON CONFLICT (TipoKey) DO UPDATE SET Ultimo = MAX(Ultimo, excluded.Ultimo)",
             {foldKey(QStringLiteral("PACON")), id});
}

} // namespace companydb::demo
