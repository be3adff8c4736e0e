// Demo data of the SAP adjustments: the SAP accounts and cost centres, the two
// adjustment types as SAP adjustments, the count adjustments of past quarters
// accepted by SAP, today's count (two adjustments pending) and yesterday's
// surplus in Cobán that SAP refused, with the transfer's log of its failures.

#include "companydb/Costeo.h"
#include "companydb/Demo.h"
#include "companydb/Values.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

namespace companydb::demo {

namespace {

struct Codigo {
    const char *codigo, *nombre;
};
const Codigo kCuentas[] = {
    {"51020100", "Faltantes de inventario"},
    {"41050100", "Sobrantes de inventario"},
    {"51020300", "Mermas y deterioro de mercadería"},
    {"14010100", "Inventario de mercadería"},
};

const Codigo kCentros[] = {
    {"GT01-VEN01", "Ventas Bodega Central"},
    {"GT01-VEN02", "Ventas Cobán"},
    {"GT01-LOG01", "Logística y Distribución"},
    {"GT01-PRD01", "Planta de Producción"},
    {"GT01-ADM01", "Administración"},
};

QVariant texto(const char* utf8) { return QString::fromUtf8(utf8); }

qlonglong escalar(DemoContext& demo, const char* sqlText, std::initializer_list<QVariant> valores)
{
    sql::Statement s = sql::Statement::prepare(demo.db(), QString::fromUtf8(sqlText));
    int i = 1;
    for (const QVariant& v : valores)
        s.bind(i++, v);
    return s.step() ? qlonglong(s.integer(0)) : -1;
}

// The day of the count: today, but never before the year's first purchase.
QDate diaConteo()
{
    const QDate hoy = QDate::currentDate();
    return std::max(hoy, QDate(hoy.year(), 1, 2));
}

// A movement with one line; answers its id.
qlonglong ajuste(DemoContext& demo, const QDate& fecha, int tipo, const char* bodega, const char* notas,
                 int presentacion, std::int64_t cantidad, const QVariant& costo)
{
    const qlonglong numero = escalar(demo, "SELECT IFNULL(max(Numero), 0) + 1 FROM InvMovimientos WHERE IdMovimiento = ?1",
                                     {tipo});
    demo.run("INSERT INTO InvMovimientos (IdMovimiento, Numero, Fecha, IdBodegaKey, IdUsuario, Referencia, Notas)"
             " VALUES (?1, ?2, ?3, ?4, 'contador', ?5, ?6)",
             {tipo, numero, isoDate(fecha), texto(bodega),
              QStringLiteral("CONTEO-%1").arg(fecha.toString(QStringLiteral("yyyyMMdd"))), texto(notas)});
    const qlonglong id = sqlite3_last_insert_rowid(demo.db());
    demo.run("INSERT INTO InvMovimientosLineas (IdMovimientoInv, IdPresentacion, Cantidad, CostoUnitario)"
             " VALUES (?1, ?2, ?3, ?4)",
             {id, presentacion, qlonglong(cantidad), costo});
    return id;
}

} // namespace

void sap(DemoContext& demo)
{
    for (const Codigo& c : kCuentas)
        demo.run("INSERT INTO SapCuentas (IdCuentaSAP, Cuenta) VALUES (?1, ?2)", {texto(c.codigo), texto(c.nombre)});
    for (const Codigo& c : kCentros)
        demo.run("INSERT INTO SapCentrosCosto (IdCentroCostoKey, IdCentroCosto, CentroCosto) VALUES (?1, ?2, ?3)",
                 {foldKey(QString::fromUtf8(c.codigo)), texto(c.codigo), texto(c.nombre)});
    demo.run("INSERT INTO SapTiposAjuste (IdMovimiento) VALUES (5), (6)", {});

    // The counts of past quarters went to SAP two days after each.
    demo.run("INSERT INTO SapAjustes (IdMovimientoInv, Estado, IdCuentaSAP, sapCC1Key, IdUsuarioAsigna, FechaAsigna)"
             " SELECT IdMovimientoInv, 'C', CASE IdMovimiento WHEN 5 THEN '41050100' ELSE '51020100' END,"
             " 'gt01-log01', 'contador', date(Fecha, '+2 days') || ' 10:30:00' FROM InvMovimientos"
             " WHERE IdMovimiento IN (5, 6)",
             {});

    // Today's count in the central warehouse: a surplus of sugar and a
    // shortage of what it holds most of, of the articles kept without batches.
    const std::int64_t unidad = kAmountScale;
    ajuste(demo, diaConteo(), 5, "b01", "Sobrante en conteo físico de bodega central", 1003, 2 * unidad,
           qlonglong(amountFromText(QStringLiteral("425.75"))));
    costeo::costearPendientes(demo.db());
    const qlonglong surtida =
        escalar(demo,
                "SELECT k.IdPresentacion FROM InvKardex k WHERE k.IdBodegaKey = 'b01' AND k.IdLote IS NULL"
                " AND k.Fecha <= ?2 AND k.ExistenciaBodega >= ?1 AND NOT EXISTS (SELECT 1 FROM InvKardex y"
                " WHERE y.IdPresentacion = k.IdPresentacion AND y.IdBodegaKey = 'b01' AND y.IdLote IS NULL"
                " AND y.Fecha <= ?2 AND (y.Fecha, y.IdMovimientoInv, y.IdLinea) > (k.Fecha, k.IdMovimientoInv, k.IdLinea))"
                " AND (SELECT z.ExistenciaCia FROM InvKardex z WHERE z.IdPresentacion = k.IdPresentacion"
                " AND z.Fecha <= ?2 ORDER BY z.Fecha DESC, z.IdMovimientoInv DESC, z.IdLinea DESC LIMIT 1) >= ?1"
                " ORDER BY k.ExistenciaBodega DESC, k.IdPresentacion LIMIT 1",
                {qlonglong(5 * unidad), isoDate(diaConteo())});
    if (surtida > 0)
        ajuste(demo, diaConteo(), 6, "b01", "Faltante en conteo físico: empaques dañados", int(surtida), 3 * unidad, QVariant());
    // Cobán counted the day before; SAP refused that surplus.
    const QDate ayer = diaConteo().addDays(-1);
    const qlonglong rechazado = ajuste(demo, ayer, 5, "b02", "Sobrante en conteo físico de Cobán", 1008, 12 * unidad,
                                       qlonglong(amountFromText(QStringLiteral("9.6"))));
    const QString dia = isoDate(ayer);
    demo.run("INSERT INTO SapAjustes (IdMovimientoInv, Estado, IdCuentaSAP, sapCC1Key, sapCC2Key, IdUsuarioAsigna,"
             " FechaAsigna) VALUES (?1, 'R', '41050100', 'gt01-ven02', 'gt01-prd01', 'contador', ?2)",
             {rechazado, dia + QStringLiteral(" 16:05:00")});
    const struct {
        const char* hora;
        const char* mensaje;
    } kLog[] = {
        {"16:15:12", "Centro de costo GT01-PRD01 no está asignado a la sociedad GT01 en el período actual"},
        {"16:45:03", "Centro de costo GT01-PRD01 bloqueado para contabilizaciones (KS 148)"},
    };
    for (const auto& l : kLog)
        demo.run("INSERT INTO sapLogContabilizaciones (IdMovInv, FechaHora, MensajeSAP, Usuario) VALUES (?1, ?2, ?3, ?4)",
                 {rechazado, dia + QLatin1Char(' ') + QLatin1String(l.hora), texto(l.mensaje),
                  QStringLiteral("interfaz.sap")});
    costeo::costearPendientes(demo.db());
}

} // namespace companydb::demo
