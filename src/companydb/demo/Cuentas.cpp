// Demo data of the chart of accounts: account types, a Spanish chart of accounts
// in five levels under the demo mask #-#-##-##-###, and two summary accounts
// that total code ranges, each a top-level account of its own: under a section
// it would be printed beside the accounts it totals, and the section's lines
// would no longer add up to the section.

#include "companydb/Demo.h"
#include "companydb/Values.h"

#include <QStringList>

namespace companydb::demo {

namespace {

// Each type with its class in the financial statements.
const char* const kTipos[][2] = {{"Activo", "A"},   {"Pasivo", "P"}, {"Patrimonio", "K"},
                                 {"Ingresos", "I"}, {"Costos", "C"}, {"Gastos", "G"}};

// Codes as the mask shows them; the type is the first digit.
const char* const kCuentas[][2] = {
    {"1-0-00-00-000", "ACTIVO"},
    {"1-1-00-00-000", "Activo Corriente"},
    {"1-1-01-00-000", "Efectivo y Equivalentes"},
    {"1-1-01-01-000", "Caja"},
    {"1-1-01-01-001", "Caja General"},
    {"1-1-01-01-002", "Caja Chica Oficinas Centrales"},
    {"1-1-01-01-003", "Caja Chica Sala de Ventas"},
    {"1-1-01-02-000", "Bancos"},
    {"1-1-01-02-001", "Banco Agrícola del Norte, Cuenta Monetaria"},
    {"1-1-01-02-002", "Banco Mercantil del Sur, Cuenta Monetaria"},
    {"1-1-01-02-003", "Banco Mercantil del Sur, Cuenta en Dólares"},
    {"1-1-01-03-000", "Inversiones Temporales"},
    {"1-1-01-03-001", "Depósitos a Plazo Fijo"},
    {"1-1-02-00-000", "Cuentas por Cobrar"},
    {"1-1-02-01-000", "Clientes"},
    {"1-1-02-01-001", "Clientes Locales"},
    {"1-1-02-01-002", "Clientes del Exterior"},
    {"1-1-02-02-000", "Otras Cuentas por Cobrar"},
    {"1-1-02-02-001", "Anticipos a Proveedores"},
    {"1-1-02-02-002", "Préstamos al Personal"},
    {"1-1-02-02-003", "Deudores Varios"},
    {"1-1-02-03-000", "Estimación para Cuentas Incobrables"},
    {"1-1-02-03-001", "Estimación para Cuentas Incobrables"},
    {"1-1-03-00-000", "Inventarios"},
    {"1-1-03-01-000", "Mercadería"},
    {"1-1-03-01-001", "Inventario de Mercadería"},
    {"1-1-03-01-002", "Mercadería en Tránsito"},
    {"1-1-03-01-003", "Mercadería en Consignación"},
    {"1-1-03-02-000", "Materiales y Suministros"},
    {"1-1-03-02-001", "Material de Empaque"},
    {"1-1-03-02-002", "Suministros de Oficina"},
    {"1-1-04-00-000", "Impuestos por Cobrar"},
    {"1-1-04-01-000", "Impuesto al Valor Agregado"},
    {"1-1-04-01-001", "IVA por Cobrar"},
    {"1-1-04-01-002", "IVA Retenido por Clientes"},
    {"1-1-04-02-000", "Impuesto sobre la Renta"},
    {"1-1-04-02-001", "ISR Pagado por Anticipado"},
    {"1-1-05-00-000", "Gastos Pagados por Anticipado"},
    {"1-1-05-01-000", "Seguros y Alquileres"},
    {"1-1-05-01-001", "Seguros Pagados por Anticipado"},
    {"1-1-05-01-002", "Alquileres Pagados por Anticipado"},
    {"1-2-00-00-000", "Activo No Corriente"},
    {"1-2-01-00-000", "Propiedad, Planta y Equipo"},
    {"1-2-01-01-000", "Terrenos"},
    {"1-2-01-01-001", "Terrenos"},
    {"1-2-01-02-000", "Edificios"},
    {"1-2-01-02-001", "Edificios"},
    {"1-2-01-03-000", "Mobiliario y Equipo"},
    {"1-2-01-03-001", "Mobiliario y Equipo de Oficina"},
    {"1-2-01-03-002", "Equipo de Cómputo"},
    {"1-2-01-04-000", "Vehículos"},
    {"1-2-01-04-001", "Vehículos de Reparto"},
    {"1-2-02-00-000", "Depreciación Acumulada"},
    {"1-2-02-01-000", "Depreciación Acumulada"},
    {"1-2-02-01-001", "Depreciación Acumulada de Edificios"},
    {"1-2-02-01-002", "Depreciación Acumulada de Mobiliario y Equipo"},
    {"1-2-02-01-003", "Depreciación Acumulada de Equipo de Cómputo"},
    {"1-2-02-01-004", "Depreciación Acumulada de Vehículos"},
    {"1-2-03-00-000", "Otros Activos"},
    {"1-2-03-01-000", "Activos Intangibles"},
    {"1-2-03-01-001", "Licencias de Programas"},
    {"1-2-03-02-000", "Depósitos en Garantía"},
    {"1-2-03-02-001", "Depósitos en Garantía"},

    {"2-0-00-00-000", "PASIVO"},
    {"2-1-00-00-000", "Pasivo Corriente"},
    {"2-1-01-00-000", "Cuentas por Pagar"},
    {"2-1-01-01-000", "Proveedores"},
    {"2-1-01-01-001", "Proveedores Locales"},
    {"2-1-01-01-002", "Proveedores del Exterior"},
    {"2-1-01-02-000", "Acreedores Varios"},
    {"2-1-01-02-001", "Acreedores Varios"},
    {"2-1-02-00-000", "Impuestos por Pagar"},
    {"2-1-02-01-000", "Impuesto al Valor Agregado"},
    {"2-1-02-01-001", "IVA por Pagar"},
    {"2-1-02-01-002", "Retenciones de IVA por Pagar"},
    {"2-1-02-02-000", "Impuesto sobre la Renta"},
    {"2-1-02-02-001", "ISR por Pagar"},
    {"2-1-02-02-002", "Retenciones de ISR por Pagar"},
    {"2-1-03-00-000", "Obligaciones Laborales"},
    {"2-1-03-01-000", "Prestaciones por Pagar"},
    {"2-1-03-01-001", "Cuotas Patronales por Pagar"},
    {"2-1-03-01-002", "Aguinaldo por Pagar"},
    {"2-1-03-01-003", "Bono 14 por Pagar"},
    {"2-1-03-01-004", "Vacaciones por Pagar"},
    {"2-1-03-01-005", "Cuotas Laborales por Pagar"},
    {"2-1-04-00-000", "Préstamos a Corto Plazo"},
    {"2-1-04-01-000", "Préstamos Bancarios"},
    {"2-1-04-01-001", "Préstamo Bancario a Corto Plazo"},
    {"2-2-00-00-000", "Pasivo No Corriente"},
    {"2-2-01-00-000", "Préstamos a Largo Plazo"},
    {"2-2-01-01-000", "Préstamos Bancarios"},
    {"2-2-01-01-001", "Préstamo Hipotecario"},
    {"2-2-02-00-000", "Provisiones"},
    {"2-2-02-01-000", "Indemnizaciones"},
    {"2-2-02-01-001", "Provisión para Indemnizaciones"},

    {"3-0-00-00-000", "PATRIMONIO"},
    {"3-1-00-00-000", "Capital"},
    {"3-1-01-00-000", "Capital Social"},
    {"3-1-01-01-000", "Capital Suscrito y Pagado"},
    {"3-1-01-01-001", "Capital Autorizado"},
    {"3-1-01-01-002", "Capital no Pagado"},
    {"3-2-00-00-000", "Reservas y Resultados"},
    {"3-2-01-00-000", "Reservas"},
    {"3-2-01-01-000", "Reserva Legal"},
    {"3-2-01-01-001", "Reserva Legal"},
    {"3-2-02-00-000", "Resultados"},
    {"3-2-02-01-000", "Resultados Acumulados"},
    {"3-2-02-01-001", "Utilidades Acumuladas"},
    {"3-2-02-01-002", "Pérdidas Acumuladas"},
    {"3-2-02-01-003", "Resultado del Ejercicio"},

    {"4-0-00-00-000", "INGRESOS"},
    {"4-1-00-00-000", "Ingresos de Operación"},
    {"4-1-01-00-000", "Ventas"},
    {"4-1-01-01-000", "Ventas de Mercadería"},
    {"4-1-01-01-001", "Ventas al Contado"},
    {"4-1-01-01-002", "Ventas al Crédito"},
    {"4-1-01-01-003", "Ventas de Exportación"},
    {"4-1-01-02-000", "Rebajas y Devoluciones"},
    {"4-1-01-02-001", "Devoluciones sobre Ventas"},
    {"4-1-01-02-002", "Descuentos sobre Ventas"},
    {"4-2-00-00-000", "Otros Ingresos"},
    {"4-2-01-00-000", "Ingresos Financieros"},
    {"4-2-01-01-000", "Intereses y Diferencial Cambiario"},
    {"4-2-01-01-001", "Intereses Bancarios"},
    {"4-2-01-01-002", "Diferencial Cambiario a Favor"},
    {"4-2-02-00-000", "Ingresos Diversos"},
    {"4-2-02-01-000", "Otros Ingresos"},
    {"4-2-02-01-001", "Venta de Activos"},
    {"4-2-02-01-002", "Otros Ingresos"},

    {"5-0-00-00-000", "COSTOS"},
    {"5-1-00-00-000", "Costo de Ventas"},
    {"5-1-01-00-000", "Costo de Mercadería Vendida"},
    {"5-1-01-01-000", "Costo de Ventas"},
    {"5-1-01-01-001", "Costo de Ventas Locales"},
    {"5-1-01-01-002", "Costo de Ventas de Exportación"},
    {"5-1-01-02-000", "Ajustes de Inventario"},
    {"5-1-01-02-001", "Faltantes de Inventario"},
    {"5-1-01-02-002", "Mermas y Averías"},
    {"5-1-02-00-000", "Costos de Importación"},
    {"5-1-02-01-000", "Gastos de Importación"},
    {"5-1-02-01-001", "Fletes sobre Compras"},
    {"5-1-02-01-002", "Derechos Arancelarios"},
    {"5-1-02-01-003", "Seguros sobre Compras"},

    {"6-0-00-00-000", "GASTOS"},
    {"6-1-00-00-000", "Gastos de Venta"},
    {"6-1-01-00-000", "Personal de Ventas"},
    {"6-1-01-01-000", "Sueldos y Prestaciones"},
    {"6-1-01-01-001", "Sueldos"},
    {"6-1-01-01-002", "Comisiones sobre Ventas"},
    {"6-1-01-01-003", "Bonificación Incentivo"},
    {"6-1-01-01-004", "Cuotas Patronales"},
    {"6-1-02-00-000", "Gastos de Distribución"},
    {"6-1-02-01-000", "Vehículos y Fletes"},
    {"6-1-02-01-001", "Combustibles y Lubricantes"},
    {"6-1-02-01-002", "Mantenimiento de Vehículos"},
    {"6-1-02-01-003", "Fletes sobre Ventas"},
    {"6-1-02-02-000", "Publicidad"},
    {"6-1-02-02-001", "Publicidad y Propaganda"},
    {"6-1-02-02-002", "Material Promocional"},
    {"6-2-00-00-000", "Gastos de Administración"},
    {"6-2-01-00-000", "Personal Administrativo"},
    {"6-2-01-01-000", "Sueldos y Prestaciones"},
    {"6-2-01-01-001", "Sueldos"},
    {"6-2-01-01-002", "Horas Extra"},
    {"6-2-01-01-003", "Bonificación Incentivo"},
    {"6-2-01-01-004", "Cuotas Patronales"},
    {"6-2-01-01-005", "Indemnizaciones"},
    {"6-2-02-00-000", "Gastos Generales"},
    {"6-2-02-01-000", "Servicios"},
    {"6-2-02-01-001", "Energía Eléctrica"},
    {"6-2-02-01-002", "Agua"},
    {"6-2-02-01-003", "Teléfono e Internet"},
    {"6-2-02-01-004", "Alquileres"},
    {"6-2-02-02-000", "Gastos de Oficina"},
    {"6-2-02-02-001", "Papelería y Útiles"},
    {"6-2-02-02-002", "Limpieza"},
    {"6-2-02-02-003", "Seguridad y Vigilancia"},
    {"6-2-02-03-000", "Honorarios"},
    {"6-2-02-03-001", "Honorarios Profesionales"},
    {"6-2-02-03-002", "Auditoría Externa"},
    {"6-2-03-00-000", "Depreciaciones"},
    {"6-2-03-01-000", "Depreciaciones del Período"},
    {"6-2-03-01-001", "Depreciación de Edificios"},
    {"6-2-03-01-002", "Depreciación de Mobiliario y Equipo"},
    {"6-2-03-01-003", "Depreciación de Equipo de Cómputo"},
    {"6-2-03-01-004", "Depreciación de Vehículos"},
    {"6-3-00-00-000", "Gastos Financieros"},
    {"6-3-01-00-000", "Intereses y Comisiones"},
    {"6-3-01-01-000", "Gastos Bancarios"},
    {"6-3-01-01-001", "Intereses sobre Préstamos"},
    {"6-3-01-01-002", "Comisiones Bancarias"},
    {"6-3-01-01-003", "Diferencial Cambiario en Contra"},
};

// Top-level summary accounts that total code ranges instead of descendants;
// their type is that of the accounts they total.
const struct {
    // Code of the summary account as the mask shows it; plano strips its dashes before it is
    // stored, the same as for the codes of kCuentas.
    const char* cuenta;
    // Stored as Cuenta, with its foldKey as CuentaKey.
    const char* nombre;
    // IdTipoCuenta of the accounts being totalled. The ids come from the order of kTipos, so 4 is
    // Ingresos and 6 is Gastos.
    int tipo;
} kTotales[] = {
    {"7-0-00-00-000", "Ventas Netas", 4},
    {"8-0-00-00-000", "Total Gastos de Personal", 6},
};

// Each row gives a summary account, the first code and the last code it totals, all masked. An
// account may have several rows: 8-0-00-00-000 has one for the salaries of sales staff and one for
// those of administrative staff. 7-0-00-00-000 spans both Ventas de Mercadería and Rebajas y
// Devoluciones, from 410101001 to 410102999 once the dashes are removed.
const char* const kRangos[][3] = {
    {"7-0-00-00-000", "4-1-01-01-001", "4-1-01-02-999"},
    {"8-0-00-00-000", "6-1-01-01-001", "6-1-01-01-999"},
    {"8-0-00-00-000", "6-2-01-01-001", "6-2-01-01-999"},
};

// One fixed creation time is used for every account and range row, so FechaCrea is the same on
// each run of the demo.
const char* const kCreado = "2024-01-02 08:00:00";

// Drops the mask's dashes, so "1-1-01-01-001" becomes "110101001". This is the form stored in
// IdCuenta, IdCuentaPadre and the ranges.
QString plano(const char* masked) { return QString::fromLatin1(masked).remove(QLatin1Char('-')); }

// The last non-zero group set to zeros; empty for a top-level code.
QVariant padre(const char* masked)
{
    // Walks the groups from the last one backwards, so the deepest group that is not zero is the
    // one that gets cleared.
    QStringList groups = QString::fromLatin1(masked).split(QLatin1Char('-'));
    // Stops before group 0, the type digit. A code whose other groups are all zeros therefore has
    // no parent.
    for (qsizetype g = groups.size() - 1; g > 0; --g)
        if (groups[g].count(QLatin1Char('0')) != groups[g].size()) {
            // A group counts as zero when every character in it is '0'. For "1-1-01-01-001" the
            // last group becomes "000" and the parent is "110101000". For "1-1-01-00-000" the two
            // trailing groups are already zero, so "01" becomes "00" and the parent is
            // "110000000".
            groups[g].fill(QLatin1Char('0'));
            // Joined without dashes, so the parent is in the same plain form that plano gives the
            // account itself.
            return groups.join(QString());
        }
    // An empty QVariant binds as NULL for IdCuentaPadre, as it does for "1-0-00-00-000".
    return QVariant();
}

// A code whose last three-digit group is zero is a heading that totals its descendants; any other
// code takes postings. "1-1-01-01-000" is a heading and "1-1-01-01-001" is a posting account.
bool esSuma(const char* masked) { return QString::fromLatin1(masked).endsWith(QLatin1String("-000")); }

} // namespace

// Inserts the types, then the chart, then the summary accounts, then their ranges. The type ids
// run 1 to 6 in kTipos order, and both the first digit of each code and the tipo of kTotales rely
// on that. Within kCuentas each parent is listed before its children, so every IdCuentaPadre names
// an account inserted earlier.
void cuentas(DemoContext& demo)
{
    // ++id makes the ids 1-based, from Activo 1 to Gastos 6.
    int id = 0;
    // Names are read as UTF-8 because some carry accents; the class letters are plain ASCII.
    for (const auto& tipo : kTipos)
        demo.run("INSERT INTO ContaTiposCuentas (IdTipoCuenta, TipoCuenta, Clase) VALUES (?1, ?2, ?3)",
                 {++id, QString::fromUtf8(tipo[0]), QString::fromLatin1(tipo[1])});

    // Every flag of a row follows from its code alone: whether it is a heading, its type digit and
    // its first two digits.
    for (const auto& cuenta : kCuentas) {
        const QString code = plano(cuenta[0]);
        const QString name = QString::fromUtf8(cuenta[1]);
        // The type digit is read from the plain code: "6-2-02-01-001" becomes "620201001", which
        // gives 6, Gastos.
        const int tipo = code.at(0).digitValue();
        const bool suma = esSuma(cuenta[0]);
        // Posting accounts: results go to budgets and by branch; expenses also by
        // cost centre, and selling expenses by section.
        const bool resultados = tipo >= 4;
        // Branch applies only to posting accounts of types 4 to 6. Balance-sheet accounts and all
        // headings get 'N'.
        const bool sucursal = !suma && resultados;
        // Cost centre applies only to posting expense accounts of type 6, not to the costs of type
        // 5.
        const bool centro = !suma && tipo == 6;
        // A plain code starting with "61" falls under Gastos de Venta. So "6-1-02-01-001" takes a
        // section and "6-2-02-01-001" does not.
        const bool seccion = !suma && code.startsWith(QLatin1String("61"));
        // These flags are stored as 'S' or 'N'.
        const auto sn = [](bool b) { return b ? QStringLiteral("S") : QStringLiteral("N"); };
        // Diario is the inverse of Suma, so only posting accounts take journal lines; Presupuesto
        // follows the same rule as the branch. For "6-1-01-01-001" Sueldos every flag except Suma
        // is 'S'. For "1-1-01-01-001" Caja General only Diario is 'S'. For "4-1-00-00-000" only
        // Suma is 'S'.
        demo.run("INSERT INTO ContaCuentas (IdCuenta, Cuenta, CuentaKey, IdTipoCuenta, IdCuentaPadre, Suma, Diario,"
                 " Presupuesto, Sucursal, CentroCosto, Seccion, IdUsuarioCrea, FechaCrea)"
                 " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, 'admin', ?12)",
                 {code, name, foldKey(name), tipo, padre(cuenta[0]), sn(suma), sn(!suma), sn(!suma && resultados),
                  sn(sucursal), sn(centro), sn(seccion), QString::fromLatin1(kCreado)});
    }

    // Summary accounts go in after the chart as headings with no parent. They have no posting,
    // budget, branch, cost centre or section flags, because their totals come from kRangos rather
    // than from children.
    for (const auto& total : kTotales) {
        const QString name = QString::fromUtf8(total.nombre);
        demo.run("INSERT INTO ContaCuentas (IdCuenta, Cuenta, CuentaKey, IdTipoCuenta, IdCuentaPadre, Suma, Diario,"
                 " Presupuesto, Sucursal, CentroCosto, Seccion, IdUsuarioCrea, FechaCrea)"
                 " VALUES (?1, ?2, ?3, ?4, NULL, 'S', 'N', 'N', 'N', 'N', 'N', 'admin', ?5)",
                 {plano(total.cuenta), name, foldKey(name), total.tipo, QString::fromLatin1(kCreado)});
    }

    // Range ids restart at 1, separate from the type ids that used this counter earlier.
    id = 0;
    // Desde and Hasta are stored plain, in the same nine-digit form as IdCuenta. For example
    // "6-1-01-01-999" becomes "610101999", which sorts after every detail code under 6-1-01-01.
    for (const auto& rango : kRangos)
        demo.run("INSERT INTO ContaCuentasRangos (IdTabla, IdCuenta, Desde, Hasta, IdUsuarioCrea, FechaCrea)"
                 " VALUES (?1, ?2, ?3, ?4, 'admin', ?5)",
                 {++id, plano(rango[0]), plano(rango[1]), plano(rango[2]), QString::fromLatin1(kCreado)});
}

} // namespace companydb::demo
