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
// July counts in the annual report of the period.
#pragma once

#include "companydb/CompanyDb.h"

#include <QList>
#include <QString>

#include <functional>

namespace testing_support {

struct LineaEstado {
    const char* cuenta;
    const char* sucursal;
    const char* centro;
    const char* seccion;
    const char* debe;
    const char* haber;
};

struct AsientoEstado {
    int id;
    const char* fecha;
    QList<LineaEstado> lineas;
    bool contabilizar = true;
};

inline const QList<AsientoEstado> kAsientosEstados = {
    {9001, "2040-01-10", {{"110101001", "", "", "", "50000", "0"}, {"310101001", "", "", "", "0", "50000"}}},
    {9002, "2040-02-05", {{"120103001", "", "", "", "12000", "0"}, {"210101001", "", "", "", "0", "12000"}}},
    {9003, "2040-03-15", {{"110101001", "", "", "", "8000", "0"}, {"410101001", "CEN", "", "", "0", "8000"}}},
    {9004, "2040-03-15", {{"510101001", "CEN", "", "", "4500", "0"}, {"110101001", "", "", "", "0", "4500"}}},
    {9005, "2040-03-20", {{"110201001", "", "", "", "1000", "0"}, {"410101002", "CEN", "", "", "0", "1000"}}},
    {9006, "2040-04-20", {{"620201001", "CEN", "ADM", "", "1250.50", "0"}, {"110101001", "", "", "", "0", "1250.50"}}},
    {9007, "2040-04-30", {{"610101001", "CEN", "VEN", "MOS", "2000", "0"}, {"110101001", "", "", "", "0", "2000"}}},
    {9008, "2040-05-03", {{"110102001", "", "", "", "20000", "0"}, {"110101001", "", "", "", "0", "20000"}}},
    {9009, "2040-05-10", {{"110101001", "", "", "", "999", "0"}, {"410101001", "CEN", "", "", "0", "999"}}, false},
    {9010, "2040-07-02", {{"110101001", "", "", "", "300", "0"}, {"410101001", "CEN", "", "", "0", "300"}}},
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

// Sends the entries through `run` (the procedures' statements); answers the
// first refusal, or an empty text.
inline QString crearAsientosEstados(const std::function<companydb::Result(const QString&)>& run)
{
    const auto error = [](const companydb::Result& r) {
        const qsizetype i = r.columns.indexOf(QStringLiteral("Error"));
        return i < 0 || r.rows.isEmpty() ? QString() : r.rows[0][i].toString();
    };
    for (const AsientoEstado& a : kAsientosEstados) {
        run(QStringLiteral("Exec juvSetContaDiario @Opcion = '01',@IdDiario = %1,@Fecha = '%2',"
                           "@IdUsuario = 'admin',@Detalle = 'Estados',@IdTipoPartida = 'DIA'")
                .arg(a.id)
                .arg(QLatin1String(a.fecha)));
        for (const LineaEstado& l : a.lineas)
            run(QStringLiteral("Exec juvSetContaDiario @Opcion='03',@IdDiario=%1,@IdCuenta='%2',@IdSucursal='%3'"
                               ",@IdCentroCosto='%4',@IdSeccion='%5',@Debe=%6,@Haber=%7")
                    .arg(a.id)
                    .arg(QLatin1String(l.cuenta), QLatin1String(l.sucursal), QLatin1String(l.centro),
                         QLatin1String(l.seccion), QLatin1String(l.debe), QLatin1String(l.haber)));
        if (a.contabilizar) {
            const QString e = error(
                run(QStringLiteral("Exec juvSetContaDiario @Opcion = '07', @IdDiario=%1,@IdUsuario='admin'").arg(a.id)));
            if (!e.isEmpty())
                return QStringLiteral("%1: %2").arg(a.id).arg(e);
        }
    }
    return {};
}

} // namespace testing_support
