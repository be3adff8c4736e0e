#pragma once

// Inventory accounting tests: a worked example of one presentation in two
// warehouses, its stock ledger computed by hand, and a company database with
// only that example in it.
#include "Fixture.h"

#include "companydb/Costeo.h"
#include "companydb/Sqlite.h"
#include "companydb/Values.h"

#include <gtest/gtest.h>

#include <QDate>

#include <cstdint>

namespace companydb::test {

// An amount or quantity in ten-thousandths.
inline std::int64_t cifra(const char* texto) { return amountFromText(QString::fromLatin1(texto)); }

inline int anio() { return QDate::currentDate().year(); }
// A day of March this year: the demo keeps this year's months open.
inline QString marzo(int dia) { return QDate(anio(), 3, dia).toString(Qt::ISODate); }

struct Mov {
    int tipo;
    int dia;
    const char* bodega;
    const char* cantidad; // units
    const char* costo;    // nullptr: exits, and entries at the average
    int lote = 0;         // 0: none
    int presentacion = 9001;
};

// Presentation 9001, no batch. Figures computed by hand:
//  01 buy 10 @ 5.00            -> stock 10, value  50.0000
//  05 buy 30 @ 6.00            -> stock 40, value 230.0000
//  08 buy 20 @ 4.60 (entered after the rest: back-dated)
//                              -> stock 60, value 322.0000, average 5.3667
//  10 sell 12: 12*322/60 = 64.40            -> 48, 257.6000
//  15 transfer 8 out of B01: 8*257.6/48 = 42.9333  -> 40, 214.6667
//     and into B02 at the average: 8*214.6667/40 = 42.93334 -> 42.9333 -> 48, 257.6000
//  20 sell 3 from B02: 3*257.6/48 = 16.10   -> 45, 241.5000
//  25 count short 2.5 in B01: 2.5*241.5/45 = 13.41666 -> 13.4167 -> 42.5, 228.0833
//  31 sell 37.5 from B01: 37.5*228.0833/42.5 = 201.24997 -> 201.2500 -> 5, 26.8333
//  31 sell the last 5 from B02: the value left, 26.8333 -> 0, 0
const Mov kMovimientos[] = {
    {1, 1, "B01", "10", "5"},   {1, 5, "B01", "30", "6"},  {2, 10, "B01", "12", nullptr},
    {3, 15, "B01", "8", nullptr}, {4, 15, "B02", "8", nullptr}, {2, 20, "B02", "3", nullptr},
    {6, 25, "B01", "2.5", nullptr},
};
// Entered once the above are costed: a purchase dated before most of them.
const Mov kAtrasado = {1, 8, "B01", "20", "4.6"};
// Then the end of the month empties the stock.
const Mov kCierre[] = {{2, 31, "B01", "37.5", nullptr}, {2, 31, "B02", "5", nullptr}};

struct FilaKardex {
    int dia;
    const char *cantidad, *valor, *existencia, *valorCia, *promedio;
};
const FilaKardex kKardex[] = {
    {1, "10", "50", "10", "50", "5"},
    {5, "30", "180", "40", "230", "5.75"},
    {8, "20", "92", "60", "322", "5.3667"},
    {10, "-12", "-64.4", "48", "257.6", "5.3667"},
    {15, "-8", "-42.9333", "40", "214.6667", "5.3667"},
    {15, "8", "42.9333", "48", "257.6", "5.3667"},
    {20, "-3", "-16.1", "45", "241.5", "5.3667"},
    {25, "-2.5", "-13.4167", "42.5", "228.0833", "5.3667"},
    {31, "-37.5", "-201.25", "5", "26.8333", "5.3667"},
    {31, "-5", "-26.8333", "0", "0", "0"},
};

inline QString inventario(const QString& fecha, const char* reporte = "ZR1-PRUEBA", const char* desde = "PRUEBA",
                   const char* hasta = "PRUEBA")
{
    return QStringLiteral("Exec juvRepInventario @Tipo='05',@Fecha_Final='%1',@cInicial='%2',@cFinal='%3',"
                          "@IdReporte='%4'")
        .arg(fecha, QLatin1String(desde), QLatin1String(hasta), QLatin1String(reporte));
}

inline QString kardex(const QString& desde, const QString& hasta, const char* bodega = "", qlonglong presentacion = 0,
               const char* articulo = "PRUEBA")
{
    return QStringLiteral("Exec juvRepKardexCos2018 @IDARTICULO='%1', @IDBODEGA='%2', @FECHA_INICIAL='%3',"
                          " @FECHA_FINAL='%4', @IDPRESENTACION=%5, @IDLOTE=0")
        .arg(QLatin1String(articulo), QLatin1String(bodega), desde, hasta)
        .arg(presentacion);
}

// A figure of a report as its ten-thousandths.
inline std::int64_t e4(const Result& r, int fila, const char* columna)
{
    return amountFromDouble(field(r, fila, QString::fromLatin1(columna)).toDouble());
}

class Existencias : public CompanyDbTest {
protected:
    void SetUp() override
    {
        CompanyDbTest::SetUp();
        // The demo's own movements out of the way: only the worked example counts.
        exec(db(), QStringLiteral("DELETE FROM InvMovimientos; DELETE FROM InvCosteoPendiente;"));
        exec(db(), QStringLiteral(
                       "INSERT INTO Articulos (IdArticuloKey, IdArticulo, Descripcion, DescripcionKey, IdTipoArticulo)"
                       " VALUES ('prueba', 'PRUEBA', 'Articulo de prueba', 'articulo de prueba', 1);"
                       "INSERT INTO Presentaciones (IdPresentacion, IdArticuloKey, Presentacion, PresentacionKey, Costo)"
                       " VALUES (9001, 'prueba', 'Unidad', 'unidad', 70000);"));
    }

    // As the suite's inventory module writes a movement; answers its id.
    qlonglong movimiento(const Mov& m, const QString& fecha = QString())
    {
        const int numero = int(scalar(db(), QStringLiteral("SELECT IFNULL(MAX(Numero), 0) + 1 FROM InvMovimientos"
                                                           " WHERE IdMovimiento = %1").arg(m.tipo)));
        exec(db(), QStringLiteral("INSERT INTO InvMovimientos (IdMovimiento, Numero, Fecha, IdBodegaKey, IdUsuario)"
                                  " VALUES (%1, %2, '%3', lower('%4'), 'admin');"
                                  "INSERT INTO InvMovimientosLineas (IdMovimientoInv, IdPresentacion, IdLote, Cantidad,"
                                  " CostoUnitario) VALUES (last_insert_rowid(), %7, %8, %5, %6)")
                       .arg(m.tipo)
                       .arg(numero)
                       .arg(fecha.isEmpty() ? marzo(m.dia) : fecha, QLatin1String(m.bodega))
                       .arg(cifra(m.cantidad))
                       .arg(m.costo ? QString::number(cifra(m.costo)) : QStringLiteral("NULL"))
                       .arg(m.presentacion)
                       .arg(m.lote ? QString::number(m.lote) : QStringLiteral("NULL")));
        return scalar(db(), QStringLiteral("SELECT max(IdMovimientoInv) FROM InvMovimientos"));
    }

    void ejemplo()
    {
        for (const Mov& m : kMovimientos)
            movimiento(m);
        costeo::costearPendientes(db().handle());
        movimiento(kAtrasado);
        costeo::costearPendientes(db().handle());
        for (const Mov& m : kCierre)
            movimiento(m);
        costeo::costearPendientes(db().handle());
    }

    // Stock of presentation 9001 in a warehouse at the end of a day of March.
    qlonglong existencia(const char* bodega, int dia)
    {
        return scalar(db(), QStringLiteral("SELECT ExistenciaBodega FROM InvKardex WHERE IdPresentacion = 9001"
                                           " AND IdBodegaKey = lower('%1') AND IdLote IS NULL AND Fecha <= '%2'"
                                           " ORDER BY Fecha DESC, IdMovimientoInv DESC, IdLinea DESC LIMIT 1")
                                .arg(QLatin1String(bodega), marzo(dia)));
    }

    QString contabilizar(const char* regenera, const char* usuario = "admin", int desde = 1, int hasta = 31)
    {
        return field(run(QStringLiteral("Exec juvSetContaInventario @FechaInicial='%1',@FechaFinal='%2',"
                                        "@Regenera='%3',@IdUsuario='%4'")
                             .arg(marzo(desde), marzo(hasta), QLatin1String(regenera), QLatin1String(usuario))),
                     0, QStringLiteral("Error"))
            .toString();
    }

    qlonglong generadas() { return scalar(db(), QStringLiteral("SELECT count(*) FROM InvPartidas")); }

    // What the posting's entries hold on an account: debits less credits, in ten-thousandths.
    qlonglong enCuenta(const char* cuenta)
    {
        return scalar(db(), QStringLiteral("SELECT IFNULL(SUM(l.Debe) - SUM(l.Haber), 0) FROM ContaDiarioLineas l"
                                           " JOIN InvPartidas USING (IdDiario) WHERE l.IdCuenta = '%1'")
                                .arg(QLatin1String(cuenta)));
    }
    // The stock ledger's value of every applied movement.
    qlonglong valorExistencias() { return scalar(db(), QStringLiteral("SELECT IFNULL(SUM(Valor), 0) FROM InvKardex")); }
};

} // namespace companydb::test
