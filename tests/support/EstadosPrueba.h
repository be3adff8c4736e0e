// The statements' worked example on the demo chart: the fiscal year 2040 (a
// period of its own, January to December) with a few entries, posted through
// the journal's procedures. The demo's own entries are years before it.
//
// By hand, at 30 June 2040 counting only the fiscal period:
//   Caja General 50,000.00 + 8,000.00 - 4,500.00 - 1,250.50 - 2,000.00
//                - 20,000.00 = 30,249.50; Banco 20,000.00; Clientes 1,000.00;
//   Mobiliario 12,000.00: assets 63,249.50.
//   Proveedores 12,000.00: liabilities 12,000.00. Capital 50,000.00.
//   Income 8,000.00 + 1,000.00 = 9,000.00; costs 4,500.00; expenses
//   1,250.50 + 2,000.00 = 3,250.50; result 1,249.50.
//   Equity 51,249.50; liabilities and equity 63,249.50.
// The draft of May and the sale of July do not count at 30 June; the sale of
// July counts in the annual report of the period. They post with
// registrarAsientos.
#pragma once

#include "support/PartidasPrueba.h"

#include <QList>
#include <QString>

namespace testing_support {

inline const QList<AsientoPrueba> kAsientosEstados = {
    {9001, "2040-01-10", "Estados", {{"110101001", "50000", "0"}, {"310101001", "0", "50000"}}},
    {9002, "2040-02-05", "Estados", {{"120103001", "12000", "0"}, {"210101001", "0", "12000"}}},
    {9003, "2040-03-15", "Estados", {{"110101001", "8000", "0"}, {"410101001", "0", "8000", "CEN"}}},
    {9004, "2040-03-15", "Estados", {{"510101001", "4500", "0", "CEN"}, {"110101001", "0", "4500"}}},
    {9005, "2040-03-20", "Estados", {{"110201001", "1000", "0"}, {"410101002", "0", "1000", "CEN"}}},
    {9006, "2040-04-20", "Estados", {{"620201001", "1250.50", "0", "CEN", "ADM"}, {"110101001", "0", "1250.50"}}},
    {9007, "2040-04-30", "Estados", {{"610101001", "2000", "0", "CEN", "VEN", "MOS"}, {"110101001", "0", "2000"}}},
    {9008, "2040-05-03", "Estados", {{"110102001", "20000", "0"}, {"110101001", "0", "20000"}}},
    {9009, "2040-05-10", "Estados", {{"110101001", "999", "0"}, {"410101001", "0", "999", "CEN"}}, false},
    {9010, "2040-07-02", "Estados", {{"110101001", "300", "0"}, {"410101001", "0", "300", "CEN"}}},
};

// The period's code in ContaPeriodos.
inline constexpr int kPeriodoEstados = 940;

inline QString periodoEstadosSql()
{
    QString months;
    for (int m = 1; m <= 12; ++m)
        months += QStringLiteral("%1(%2, 2040, %3)").arg(m == 1 ? QString() : QStringLiteral(", ")).arg(kPeriodoEstados).arg(m);
    return QStringLiteral("INSERT INTO ContaPeriodos (IdPeriodo, Descripcion, Inicio, Fin, IdUsuarioCrea, FechaCrea)"
                          " VALUES (%1, 'Ejercicio Fiscal 2040', %2, %3, 'admin', '2039-12-01');"
                          " INSERT INTO ContaPeriodosMeses (IdPeriodo, Ano, Mes) VALUES %4;")
        .arg(kPeriodoEstados)
        .arg(2040 * 12)
        .arg(2040 * 12 + 11)
        .arg(months);
}

} // namespace testing_support
