// A small chart of its own, apart from the demo's, for the books' worked
// examples: group 9 with cash, bank, sales, expenses and capital, and a
// top-level total over cash and bank by range.
#pragma once

#include <QLatin1String>
#include <QString>

#include <iterator>

namespace testing_support {

struct CuentaPrueba {
    const char* codigo;
    const char* nombre;
    bool suma;
};

inline constexpr CuentaPrueba kCuentasPrueba[] = {
    {"900000000", "Prueba", true},
    {"910000000", "Activo de prueba", true},
    {"910100000", "Disponible", true},
    {"910101000", "Caja y bancos", true},
    {"910101001", "Caja", false},
    {"910101002", "Banco", false},
    {"920000000", "Resultados", true},
    {"920100000", "Resultados de operacion", true},
    {"920101000", "Operaciones", true},
    {"920101001", "Ventas", false},
    {"920101002", "Gastos", false},
    {"930000000", "Capital", true},
    {"930100000", "Capital social", true},
    {"930101000", "Aportes", true},
    {"930101001", "Capital pagado", false},
    {"990000000", "Total disponible", true},
};

// The statement that creates one account of the chart.
inline QString crearCuentaPrueba(const CuentaPrueba& c)
{
    return QStringLiteral("Exec juvSetContaCuentas @Opcion='01',@IdCuenta='%1',@Cuenta='%2',@IdTipoCuenta=1,"
                          "@Suma='%3',@Diario='%4',@Sucursal='N',@CentroCosto='N',@Seccion='N',"
                          "@Presupuesto='N',@IdUsuario='admin'")
        .arg(QLatin1String(c.codigo), QLatin1String(c.nombre), QLatin1String(c.suma ? "S" : "N"),
             QLatin1String(c.suma ? "N" : "S"));
}

// The range of the total over cash and bank, sent once the accounts exist.
inline const QString kRangoTotalDisponible =
    QStringLiteral("Exec juvSetContaCuentas @Opcion='04',@IdCuenta='990000000',@Desde='910101001',"
                   "@Hasta='910101002',@IdUsuario='admin'");

} // namespace testing_support
