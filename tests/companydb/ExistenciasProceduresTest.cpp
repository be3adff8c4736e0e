// Inventory accounting in the company database: the stock and cost ledger on
// a worked example computed by hand, the posting of movements to the ledger
// (juvSetContaInventario), the mapping of movement types and the warehouses
// chosen for a report.
#include "Fixture.h"

#include "companydb/Costeo.h"
#include "companydb/Sqlite.h"
#include "companydb/Values.h"

#include <gtest/gtest.h>

#include <QDate>

#include <cstdlib>
#include <map>
#include <vector>

using namespace companydb;
using namespace companydb::test;

namespace {

// An amount or quantity in ten-thousandths.
std::int64_t cifra(const char* texto) { return amountFromText(QString::fromLatin1(texto)); }

int anio() { return QDate::currentDate().year(); }
// A day of March this year: the demo keeps this year's months open.
QString marzo(int dia) { return QDate(anio(), 3, dia).toString(Qt::ISODate); }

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

QString inventario(const QString& fecha, const char* reporte = "ZR1-PRUEBA", const char* desde = "PRUEBA",
                   const char* hasta = "PRUEBA")
{
    return QStringLiteral("Exec juvRepInventario @Tipo='05',@Fecha_Final='%1',@cInicial='%2',@cFinal='%3',"
                          "@IdReporte='%4'")
        .arg(fecha, QLatin1String(desde), QLatin1String(hasta), QLatin1String(reporte));
}

QString kardex(const QString& desde, const QString& hasta, const char* bodega = "", qlonglong presentacion = 0,
               const char* articulo = "PRUEBA")
{
    return QStringLiteral("Exec juvRepKardexCos2018 @IDARTICULO='%1', @IDBODEGA='%2', @FECHA_INICIAL='%3',"
                          " @FECHA_FINAL='%4', @IDPRESENTACION=%5, @IDLOTE=0")
        .arg(QLatin1String(articulo), QLatin1String(bodega), desde, hasta)
        .arg(presentacion);
}

// A figure of a report as its ten-thousandths.
std::int64_t e4(const Result& r, int fila, const char* columna)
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

TEST_F(Existencias, TheWorkedExampleCostsAsComputedByHand)
{
    ejemplo();
    sql::Statement s = sql::Statement::prepare(
        db().handle(), QStringLiteral("SELECT Fecha, Cantidad, Valor, ExistenciaCia, ValorCia, CostoPromedio"
                                      " FROM InvKardex WHERE IdPresentacion = 9001"
                                      " ORDER BY Fecha, IdMovimientoInv, IdLinea"));
    for (const FilaKardex& f : kKardex) {
        ASSERT_TRUE(s.step()) << f.dia;
        EXPECT_EQ(s.text(0), marzo(f.dia));
        EXPECT_EQ(s.integer(1), cifra(f.cantidad)) << f.dia;
        EXPECT_EQ(s.integer(2), cifra(f.valor)) << f.dia;
        EXPECT_EQ(s.integer(3), cifra(f.existencia)) << f.dia;
        EXPECT_EQ(s.integer(4), cifra(f.valorCia)) << f.dia;
        EXPECT_EQ(s.integer(5), cifra(f.promedio)) << f.dia;
    }
    EXPECT_FALSE(s.step());
}

TEST_F(Existencias, StockPerWarehouseAtAnyDate)
{
    ejemplo();
    struct Caso {
        const char* bodega;
        int dia;
        const char* unidades;
    };
    // B01: 10 + 30 + 20 - 12 - 8 - 2.5 - 37.5; B02: 8 - 3 - 5.
    for (const Caso& c : {Caso{"B01", 7, "40"}, Caso{"B01", 9, "60"}, Caso{"B01", 16, "40"}, Caso{"B01", 25, "37.5"},
                          Caso{"B01", 31, "0"}, Caso{"B02", 16, "8"}, Caso{"B02", 20, "5"}, Caso{"B02", 31, "0"}})
        EXPECT_EQ(existencia(c.bodega, c.dia), cifra(c.unidades)) << c.bodega << " " << c.dia;
}

TEST_F(Existencias, AnnullingAMovementCostsTheRestAgain)
{
    ejemplo();
    // Without the count of the 25th: stock 45, value 241.50 before the 31st;
    // 37.5 out at 37.5*241.5/45 = 201.25 leaves 7.5 and 40.25; 5 out at
    // 5*40.25/7.5 = 26.8333 leaves 2.5 and 13.4167.
    exec(db(), QStringLiteral("UPDATE InvMovimientos SET Estado = 'N' WHERE Fecha = '%1'").arg(marzo(25)));
    costeo::costearPendientes(db().handle());
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM InvKardex WHERE Fecha = '%1'").arg(marzo(25))), 0);
    sql::Statement s = sql::Statement::prepare(
        db().handle(), QStringLiteral("SELECT Valor, ExistenciaCia, ValorCia FROM InvKardex WHERE Fecha = '%1'"
                                      " ORDER BY IdMovimientoInv").arg(marzo(31)));
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.integer(0), -cifra("201.25"));
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.integer(0), -cifra("26.8333"));
    EXPECT_EQ(s.integer(1), cifra("2.5"));
    EXPECT_EQ(s.integer(2), cifra("13.4167"));
}

TEST_F(Existencias, AnExitBeyondTheStockIsRefusedNamingTheMovement)
{
    movimiento({1, 2, "B01", "4", "10"});
    movimiento({2, 3, "B01", "4.0001", nullptr});
    try {
        costeo::costearPendientes(db().handle());
        FAIL() << "the exit was costed";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("La salida 'Venta' número 1 del %1 saca 4.0001 de la presentación 9001, y "
                                              "la empresa solo tiene 4.00 en ese momento.")
                                   .arg(QDate(anio(), 3, 3).toString(QStringLiteral("dd-MM-yyyy"))));
    }
}

TEST_F(Existencias, ATransferOfTheWholeStockArrivesWithTheValueThatLeft)
{
    // 10 bought at 260 into B01 and 10 at 240 into B02: 20 worth 5,000. B02
    // sells its 10 at 250 = 2,500. Then B01's 10 - the company's whole stock,
    // worth 2,500 - go to B03: the entry half, without a cost, takes the 2,500
    // its exit half took, not the catalogue's 7.00 a unit (70.00).
    movimiento({1, 1, "B01", "10", "260"});
    movimiento({1, 2, "B02", "10", "240"});
    movimiento({2, 3, "B02", "10", nullptr});
    movimiento({3, 4, "B01", "10", nullptr});
    const qlonglong entra = movimiento({4, 4, "B03", "10", nullptr});
    costeo::costearPendientes(db().handle());
    sql::Statement s = sql::Statement::prepare(
        db().handle(), QStringLiteral("SELECT Valor, CostoUnitario, ExistenciaCia, ValorCia FROM InvKardex"
                                      " WHERE IdMovimientoInv = %1").arg(entra));
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.integer(0), cifra("2500"));
    EXPECT_EQ(s.integer(1), cifra("250"));
    EXPECT_EQ(s.integer(2), cifra("10"));
    EXPECT_EQ(s.integer(3), cifra("2500"));
    // With no stock and no exit to pair, an entry without a cost takes the catalogue's.
    const qlonglong devolucion = movimiento({4, 5, "B03", "1", nullptr, 0, 9001});
    movimiento({2, 4, "B03", "10", nullptr}); // empties the stock the day before
    costeo::costearPendientes(db().handle());
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT Valor FROM InvKardex WHERE IdMovimientoInv = %1").arg(devolucion)),
              cifra("7"));
}

struct SalidaDeBodega {
    const char* nombre;
    int lote;
    const char* mensaje; // %1 the date
};

class SalidasDeBodega : public Existencias, public ::testing::WithParamInterface<SalidaDeBodega> {};

TEST_P(SalidasDeBodega, BeyondWhatTheWarehouseOrBatchHoldsAreRefused)
{
    // The company holds 12, B02 (or its batch) only 2: B02 cannot give 3.
    exec(db(), QStringLiteral("INSERT INTO Lotes (IdLote, IdArticuloKey, NumeroLote, NumeroLoteKey)"
                              " VALUES (7001, 'prueba', 'L-01', 'l-01'), (7002, 'prueba', 'L-02', 'l-02')"));
    const int lote = GetParam().lote;
    movimiento({1, 1, "B01", "10", "5", lote});
    movimiento({1, 2, "B02", "2", "5", lote});
    movimiento({1, 2, "B02", "8", "5", lote ? 7002 : 0}); // another batch of B02, when batches count
    movimiento({2, 3, "B02", "3", nullptr, lote});
    if (!lote)
        exec(db(), QStringLiteral("DELETE FROM InvMovimientos WHERE IdMovimientoInv = (SELECT IdMovimientoInv"
                                  " FROM InvMovimientosLineas WHERE Cantidad = %1)").arg(cifra("8")));
    try {
        costeo::costearPendientes(db().handle());
        FAIL() << "the exit was costed";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(GetParam().mensaje)
                                   .arg(QDate(anio(), 3, 3).toString(QStringLiteral("dd-MM-yyyy"))));
    }
    EXPECT_EQ(contabilizar("N"), QString::fromUtf8(GetParam().mensaje)
                                     .arg(QDate(anio(), 3, 3).toString(QStringLiteral("dd-MM-yyyy"))));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SalidasDeBodega,
    ::testing::Values(SalidaDeBodega{"Warehouse", 0,
                                     "La salida 'Venta' número 1 del %1 saca 3.00 de la presentación 9001 de la "
                                     "bodega B02, y la bodega solo tiene 2.00 en ese momento."},
                      SalidaDeBodega{"Batch", 7001,
                                     "La salida 'Venta' número 1 del %1 saca 3.00 de la presentación 9001 de la "
                                     "bodega B02, lote L-01, y el lote solo tiene 2.00 en ese momento."}),
    [](const auto& info) { return std::string(info.param.nombre); });

struct Desmesura {
    const char* nombre;
    const char *cantidad, *costo;
    int lineas;
    const char* mensaje; // %1 the date
};

class CifrasDesmesuradas : public Existencias, public ::testing::WithParamInterface<Desmesura> {};

TEST_P(CifrasDesmesuradas, AreRefusedNamingTheMovement)
{
    const Desmesura& d = GetParam();
    for (int i = 0; i < d.lineas; ++i)
        movimiento({1, 2, "B01", d.cantidad, d.costo});
    const QString mensaje =
        QString::fromUtf8(d.mensaje).arg(QDate(anio(), 3, 2).toString(QStringLiteral("dd-MM-yyyy")));
    try {
        costeo::costearPendientes(db().handle());
        FAIL() << "costed";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), mensaje);
    }
    EXPECT_EQ(contabilizar("N"), mensaje);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM InvKardex")), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CifrasDesmesuradas,
    ::testing::Values(
        Desmesura{"Quantity", "1000000000000", "1000000000000", 1,
                  "La entrada 'Compra Local' número 1 del %1 lleva una cantidad de 1,000,000,000,000.00 de la "
                  "presentación 9001, más de 999,999,999,999.99, el máximo que los libros pueden llevar."},
        Desmesura{"UnitCost", "1", "1000000000000", 1,
                  "La entrada 'Compra Local' número 1 del %1 lleva un costo unitario de 1,000,000,000,000.00 de la "
                  "presentación 9001, más de 999,999,999,999.99, el máximo que los libros pueden llevar."},
        Desmesura{"Value", "1000000", "1000000.01", 1,
                  "La entrada 'Compra Local' número 1 del %1 lleva un valor de 1,000,000,010,000.00 de la "
                  "presentación 9001, más de 999,999,999,999.99, el máximo que los libros pueden llevar."},
        // Eleven purchases of 999,999,999,999.99 pass what the company can hold of one presentation.
        Desmesura{"StockValue", "99999999999.999", "10", 11,
                  "La entrada 'Compra Local' número 11 del %1 lleva un valor en existencia de "
                  "10,999,999,999,999.89 de la presentación 9001, más de 9,999,999,999,999.99, el máximo que los "
                  "libros pueden llevar."}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Existencias, AMovementThatCannotBeCostedBlocksOnlyWhatTakesInItsPresentation)
{
    // Article OTRO (presentation 9002) in B03 is fine; PRUEBA sells more than it has.
    exec(db(), QStringLiteral(
                   "INSERT INTO Articulos (IdArticuloKey, IdArticulo, Descripcion, DescripcionKey, IdTipoArticulo)"
                   " VALUES ('otro', 'OTRO', 'Otro articulo', 'otro articulo', 1);"
                   "INSERT INTO Presentaciones (IdPresentacion, IdArticuloKey, Presentacion, PresentacionKey, Costo)"
                   " VALUES (9002, 'otro', 'Caja', 'caja', 10000)"));
    movimiento({1, 2, "B01", "4", "10"});
    movimiento({2, 20, "B01", "5", nullptr});
    movimiento({1, 5, "B03", "3", "2", 0, 9002});
    const QString motivo = QStringLiteral("La salida 'Venta' número 1 del %1 saca 5.00 de la presentación 9001, y la "
                                          "empresa solo tiene 4.00 en ese momento.")
                               .arg(QDate(anio(), 3, 20).toString(QStringLiteral("dd-MM-yyyy")));
    run(QStringLiteral("Exec juvSetBodegas @OPCION='F', @IDREPORTE='ZR1-B03', @IDBODEGA='B03'"));
    // Readings without PRUEBA answer as usual.
    const Result otro = run(inventario(marzo(31), "ZR1-TODAS", "OTRO", "OTRO"));
    ASSERT_EQ(otro.rows.size(), 1);
    EXPECT_EQ(e4(otro, 0, "Costo"), cifra("6"));
    EXPECT_EQ(run(inventario(marzo(31), "ZR1-B03", "", "")).rows.size(), 1);
    EXPECT_EQ(run(kardex(marzo(1), marzo(31), "", 0, "OTRO")).rows.size(), 2);
    EXPECT_EQ(run(QStringLiteral("Exec juvRepMovInv @OPCION='02', @FECHA_INICIAL = '%1', @FECHA_FINAL = '%1'")
                      .arg(marzo(5)))
                  .rows.size(),
              1);
    EXPECT_EQ(contabilizar("N", "admin", 5, 5), QString());
    // An SAP adjustment of the other article is valued (a count found one more box).
    const qlonglong ajuste = movimiento({5, 6, "B03", "1", nullptr, 0, 9002});
    const Result sap = run(QStringLiteral("Exec juvGetSAPAjustes @Opcion=2, @IdMovInv='%1'").arg(ajuste));
    ASSERT_EQ(sap.rows.size(), 1);
    EXPECT_EQ(e4(sap, 0, "tLinea"), cifra("2"));
    EXPECT_FALSE(run(QStringLiteral("Exec juvGetSAPAjustes @Opcion=1")).rows.isEmpty());
    // What takes it in refuses, naming the movement.
    for (const QString& sentencia :
         {inventario(marzo(31), "ZR1-TODAS", "", ""), kardex(marzo(1), marzo(31)),
          QStringLiteral("Exec juvRepMovInv @OPCION='02', @FECHA_INICIAL = '%1', @FECHA_FINAL = '%2'")
              .arg(marzo(1), marzo(31)),
          QStringLiteral("Exec juvRepInventario2025 @IDREPORTE = 'IR1-X', @CINICIAL='', @CFINAL='', @Opcion='01'")})
        EXPECT_EQ(refusal(db(), sentencia), motivo) << sentencia.toStdString();
    EXPECT_EQ(contabilizar("N"), motivo);
}

TEST_F(Existencias, AMovementOfAnUnknownTypeIsRefusedByName)
{
    movimiento({1, 2, "B01", "4", "10"});
    exec(db(), QStringLiteral("PRAGMA foreign_keys = OFF;"
                              "INSERT INTO InvMovimientos (IdMovimiento, Numero, Fecha, IdBodegaKey, IdUsuario)"
                              " VALUES (99, 4, '%1', 'b01', 'otro');"
                              "INSERT INTO InvMovimientosLineas (IdMovimientoInv, IdPresentacion, Cantidad)"
                              " VALUES (last_insert_rowid(), 9001, 10000);"
                              "PRAGMA foreign_keys = ON")
                   .arg(marzo(3)));
    const QString motivo = QStringLiteral("El movimiento número 4 del %1 es de tipo 99, que no existe entre los tipos de "
                                          "movimiento de inventario; no se puede costear ni contabilizar.")
                               .arg(QDate(anio(), 3, 3).toString(QStringLiteral("dd-MM-yyyy")));
    EXPECT_EQ(contabilizar("N"), motivo);
    EXPECT_EQ(refusal(db(), kardex(marzo(1), marzo(31))), motivo);
    // With foreign keys on, the same write by another module is refused in Spanish.
    try {
        sql::exec(db().handle(), QStringLiteral("INSERT INTO InvMovimientos (IdMovimiento, Numero, Fecha, IdBodegaKey,"
                                                " IdUsuario) VALUES (98, 1, '%1', 'b01', 'otro')")
                                     .arg(marzo(3))
                                     .toUtf8()
                                     .constData());
        FAIL() << "written";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Un dato hace referencia a un registro que no existe (por ejemplo un tipo, "
                                              "una cuenta o una bodega); no se guardó."));
    }
}

// ---- Posting -------------------------------------------------------------------------

struct LineaEsperada {
    const char *cuenta, *sucursal;
    double debe, haber;
};

// Per entry type of the year: as many posted entries as numbers, 1 to n.
qlonglong numeracionConHuecos(Database& db)
{
    return scalar(db, QStringLiteral("SELECT count(*) FROM (SELECT IdTipoPartidaKey FROM ContaDiario WHERE Estado = 'C'"
                                     " GROUP BY IdTipoPartidaKey, substr(Fecha, 1, 4)"
                                     " HAVING count(*) <> count(DISTINCT Numero) OR max(Numero) <> count(*))"));
}

TEST_F(Existencias, PostingPostsOneBalancedEntryPerDateAndTypeItself)
{
    ejemplo();
    const qlonglong antes = lastInSeries(db(), QStringLiteral("PACON"));
    const qlonglong impresas = scalar(db(), QStringLiteral("SELECT count(*) FROM ContaDiario WHERE Estado = 'C'"));
    ASSERT_EQ(contabilizar("N"), QString());
    // 1, 5, 8 purchases; 10 sale; 15 out and in; 20 sale; 25 count; 31 both sales in one.
    EXPECT_EQ(generadas(), 9);
    EXPECT_EQ(lastInSeries(db(), QStringLiteral("PACON")), antes + 9);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM InvMovimientos WHERE IdDiario IS NULL")), 0);
    // Posted, numbered in their types' sequences without gaps, by the user who ran it.
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM ContaDiario d JOIN InvPartidas USING (IdDiario)"
                                          " WHERE d.Estado = 'C' AND d.IdUsuarioActualiza = 'admin'")),
              9);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM ContaDiario WHERE Estado = 'C'")), impresas + 9);
    EXPECT_EQ(numeracionConHuecos(db()), 0);

    // The sales of the 31st: cost of sales by branch (the account asks for it),
    // inventory without: 201.25 from B01 (CEN) and 26.8333 -> 26.83 from B02 (SUR).
    const qlonglong id = scalar(db(), QStringLiteral("SELECT d.IdDiario FROM ContaDiario d JOIN InvPartidas USING (IdDiario)"
                                                     " WHERE d.Fecha = '%1'").arg(marzo(31)));
    const Result lineas = run(QStringLiteral("Exec juvGetContaDiario @Opcion='02', @IdDiario=%1").arg(id));
    const LineaEsperada esperadas[] = {
        {"510101001", "CEN", 201.25, 0}, {"510101001", "SUR", 26.83, 0}, {"110301001", "", 0, 228.08}};
    ASSERT_EQ(lineas.rows.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(field(lineas, i, "IdCuenta").toString(), QLatin1String(esperadas[i].cuenta)) << i;
        EXPECT_EQ(field(lineas, i, "IdSucursal").toString(), QLatin1String(esperadas[i].sucursal)) << i;
        EXPECT_EQ(field(lineas, i, "IdCentroCosto").toString(), QString()) << i;
        EXPECT_DOUBLE_EQ(field(lineas, i, "Debe").toDouble(), esperadas[i].debe) << i;
        EXPECT_DOUBLE_EQ(field(lineas, i, "Haber").toDouble(), esperadas[i].haber) << i;
    }
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT t.IdTipoPartida = 'INV' FROM ContaDiario d JOIN ContaTiposPartidas t"
                                          " USING (IdTipoPartidaKey) WHERE d.IdDiario = %1").arg(id)),
              1);
    // The inventory account ends where the stock does: at zero; the payables at
    // the three purchases, 50 + 180 + 92.
    EXPECT_EQ(enCuenta("110301001"), 0);
    EXPECT_EQ(enCuenta("210101001"), -cifra("322"));
}

TEST_F(Existencias, PostingTwiceGeneratesNothingTheSecondTime)
{
    ejemplo();
    ASSERT_EQ(contabilizar("N"), QString());
    const qlonglong serie = lastInSeries(db(), QStringLiteral("PACON"));
    EXPECT_EQ(contabilizar("N"), QStringLiteral("No hay movimientos pendientes de contabilizar en el rango."));
    EXPECT_EQ(generadas(), 9);
    EXPECT_EQ(lastInSeries(db(), QStringLiteral("PACON")), serie);
}

TEST_F(Existencias, RegeneratingReversesWithPostedMirrorsAndPostsAgain)
{
    ejemplo();
    ASSERT_EQ(contabilizar("N"), QString());
    const qlonglong primera = scalar(db(), QStringLiteral("SELECT d.IdDiario FROM ContaDiario d JOIN InvPartidas"
                                                          " USING (IdDiario) WHERE d.Fecha = '%1'").arg(marzo(1)));
    const qlonglong numero = scalar(db(), QStringLiteral("SELECT Numero FROM ContaDiario WHERE IdDiario = %1").arg(primera));
    // A hand-made draft in the range is no entry of this posting.
    run(QStringLiteral("Exec juvSetContaDiario @Opcion='01',@IdDiario=88001,@Fecha='%1',@IdUsuario='admin',"
                       "@Detalle='A mano',@IdTipoPartida='DIA'").arg(marzo(10)));
    const qlonglong serie = lastInSeries(db(), QStringLiteral("PACON"));

    ASSERT_EQ(contabilizar("S"), QString());
    // Nine mirrors and nine new entries, each on a number of the series it used.
    EXPECT_EQ(generadas(), 27);
    EXPECT_EQ(lastInSeries(db(), QStringLiteral("PACON")), serie + 18);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM ContaDiario d JOIN InvPartidas USING (IdDiario)"
                                          " WHERE d.Estado <> 'C'")),
              0);
    EXPECT_EQ(numeracionConHuecos(db()), 0);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM ContaDiario WHERE IdDiario = 88001")), 1);
    // The first purchase: reversed by a mirror of its date that names it, sides swapped.
    const qlonglong espejo = scalar(db(), QStringLiteral("SELECT RevertidaPor FROM InvPartidas WHERE IdDiario = %1").arg(primera));
    ASSERT_GT(espejo, 0);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT Revierte FROM InvPartidas WHERE IdDiario = %1").arg(espejo)), primera);
    const Result r = run(QStringLiteral("Exec juvGetContaDiario @Opcion='03', @IdDiario=%1").arg(espejo));
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(field(r, 0, "Detalle").toString(),
              QStringLiteral("Reversión de la partida %1 (INV número %2): Inventario: Compra Local del %3")
                  .arg(primera)
                  .arg(numero)
                  .arg(QDate(anio(), 3, 1).toString(QStringLiteral("dd-MM-yyyy"))));
    EXPECT_EQ(field(r, 0, "Fecha").toString(), marzo(1));
    EXPECT_EQ(field(r, 0, "IdCuenta").toString(), QStringLiteral("110301001"));
    EXPECT_DOUBLE_EQ(field(r, 0, "Haber").toDouble(), 50.0);
    EXPECT_EQ(field(r, 1, "IdCuenta").toString(), QStringLiteral("210101001"));
    EXPECT_DOUBLE_EQ(field(r, 1, "Debe").toDouble(), 50.0);
    // Every movement now sits in a live entry; the reversed ones hold none.
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM InvMovimientos m JOIN InvPartidas p USING (IdDiario)"
                                          " WHERE p.Revierte IS NULL AND p.RevertidaPor IS NULL")),
              10);
    EXPECT_EQ(enCuenta("110301001"), 0);
    EXPECT_EQ(enCuenta("210101001"), -cifra("322"));
}

struct Deriva {
    const char* nombre;
    bool conAtrasada;    // the back-dated purchase, after posting
    bool anulaConteo;    // the count of the 25th annulled, after posting
    const char* mensaje; // what 'N' says
    const char* valor;   // the stock's value once 'S' ran
};

class DerivaDelLibro : public Existencias, public ::testing::WithParamInterface<Deriva> {};

TEST_P(DerivaDelLibro, IsToldWithNAndMendedWithS)
{
    const Deriva& d = GetParam();
    for (const Mov& m : kMovimientos)
        movimiento(m);
    ASSERT_EQ(contabilizar("N"), QString());
    // Posted at 40 units bought for 230: the 10th sold 12 at 69.00, ...
    if (d.conAtrasada)
        movimiento(kAtrasado);
    if (d.anulaConteo)
        exec(db(), QStringLiteral("UPDATE InvMovimientos SET Estado = 'N' WHERE Fecha = '%1'").arg(marzo(25)));
    const qlonglong serie = lastInSeries(db(), QStringLiteral("PACON"));
    EXPECT_EQ(contabilizar("N"), QString::fromUtf8(d.mensaje));
    EXPECT_EQ(lastInSeries(db(), QStringLiteral("PACON")), serie);

    ASSERT_EQ(contabilizar("S"), QString());
    EXPECT_EQ(valorExistencias(), cifra(d.valor));
    EXPECT_EQ(enCuenta("110301001"), costeo::dividir(cifra(d.valor), 100) * 100);
    EXPECT_EQ(contabilizar("N"), QStringLiteral("No hay movimientos pendientes de contabilizar en el rango."));
}

// With the purchase of the 8th (20 at 4.60) the sale of the 10th, both halves
// of the transfer, the sale of the 20th and the count of the 25th cost again:
// 42.5 units worth 228.0833. Without it and without the count of the 25th:
// 40 bought for 230, 12 sold at 69.00, 3 at 3 * 161 / 28 = 17.25: 25 worth 143.75.
INSTANTIATE_TEST_SUITE_P(
    Casos, DerivaDelLibro,
    ::testing::Values(
        Deriva{"BackDatedPurchase", true, false,
               "5 movimientos de inventario del rango ya contabilizados cambiaron de valor o se anularon desde que se "
               "contabilizaron: el libro ya no coincide con las existencias. Contabilice el rango con 'Sobreescribe' "
               "marcado para llevarlo a los costos actuales.",
               "228.0833"},
        Deriva{"Annulled", false, true,
               "Un movimiento de inventario del rango ya contabilizado cambió de valor o se anuló desde que se "
               "contabilizó: el libro ya no coincide con las existencias. Contabilice el rango con 'Sobreescribe' "
               "marcado para llevarlo a los costos actuales.",
               "143.75"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Existencias, TheRunningValueIsRoundedNotEachPiece)
{
    // One unit at 10.005 on each of the 1st, 2nd and 3rd: the stock runs
    // 10.005, 20.010, 30.015 -> 10.01, 20.01, 30.02 to the cent, so the
    // entries take 10.01, 10.00 and 10.01 (each piece rounded: 30.03). The
    // 4th sells two: 2 * 30.015 / 3 = 20.01 out, 10.005 left -> 10.01: 20.01.
    for (int dia : {1, 2, 3})
        movimiento({1, dia, "B01", "1", "10.005"});
    movimiento({2, 4, "B01", "2", nullptr});
    ASSERT_EQ(contabilizar("N"), QString());
    const auto monto = [this](int dia) {
        return scalar(db(), QStringLiteral("SELECT l.Debe + l.Haber FROM ContaDiarioLineas l JOIN ContaDiario d"
                                           " USING (IdDiario) WHERE d.Fecha = '%1' AND l.IdCuenta = '110301001'")
                                .arg(marzo(dia)));
    };
    EXPECT_EQ(monto(1), cifra("10.01"));
    EXPECT_EQ(monto(2), cifra("10"));
    EXPECT_EQ(monto(3), cifra("10.01"));
    EXPECT_EQ(monto(4), cifra("20.01"));
    EXPECT_EQ(valorExistencias(), cifra("10.005"));
    EXPECT_EQ(enCuenta("110301001"), cifra("10.01"));
}

TEST_F(Existencias, LinesPastTheLimitAreRefusedOnEveryPath)
{
    // Another writer puts a line past the limit into a draft: posting refuses it, as '03' would.
    run(QStringLiteral("Exec juvSetContaDiario @Opcion='01',@IdDiario=88002,@Fecha='%1',@IdUsuario='admin',"
                       "@Detalle='Grande',@IdTipoPartida='DIA'").arg(marzo(2)));
    exec(db(), QStringLiteral("INSERT INTO ContaDiarioLineas (IdDiario, IdCuenta, Debe, Haber) VALUES"
                              " (88002, '110301001', %1, 0), (88002, '210101001', 0, %1)")
                   .arg(kMaxLineAmount + 100));
    EXPECT_EQ(field(run(QStringLiteral("Exec juvSetContaDiario @Opcion='07',@IdDiario=88002,@IdUsuario='admin'")), 0,
                    "Error")
                  .toString(),
              QStringLiteral("Una línea de la cuenta 1-1-03-01-001 de la partida 88002 pasa del máximo de "
                             "999,999,999,999.99 por línea."));
    exec(db(), QStringLiteral("DELETE FROM ContaDiarioLineas WHERE IdDiario = 88002"));

    // A movement worth more than a line can carry is refused by name: two
    // lines of 600,000 units at 1,000,000.
    const qlonglong grande = movimiento({1, 2, "B01", "600000", "1000000"});
    exec(db(), QStringLiteral("INSERT INTO InvMovimientosLineas (IdMovimientoInv, IdPresentacion, Cantidad, CostoUnitario)"
                              " VALUES (%1, 9001, %2, %3)")
                   .arg(grande)
                   .arg(cifra("600000"))
                   .arg(cifra("1000000")));
    const qlonglong serie = lastInSeries(db(), QStringLiteral("PACON"));
    EXPECT_EQ(contabilizar("N"),
              QStringLiteral("El movimiento 'Compra Local' número 1 del %1 vale más de 999,999,999,999.99, el máximo de "
                             "una línea de partida; no se puede contabilizar.")
                  .arg(QDate(anio(), 3, 2).toString(QStringLiteral("dd-MM-yyyy"))));
    EXPECT_EQ(lastInSeries(db(), QStringLiteral("PACON")), serie);

    // Two such movements of one day post, each side in lines within the limit:
    // 1,200,000,000,000 = 999,999,999,999.99 + 200,000,000,000.01.
    exec(db(), QStringLiteral("DELETE FROM InvMovimientosLineas WHERE IdMovimientoInv = %1 AND IdLinea <>"
                              " (SELECT min(IdLinea) FROM InvMovimientosLineas WHERE IdMovimientoInv = %1)")
                   .arg(grande));
    movimiento({1, 2, "B01", "600000", "1000000"});
    ASSERT_EQ(contabilizar("N"), QString());
    sql::Statement s = sql::Statement::prepare(
        db().handle(), QStringLiteral("SELECT l.Debe FROM ContaDiarioLineas l JOIN InvPartidas USING (IdDiario)"
                                      " WHERE l.IdCuenta = '110301001' ORDER BY l.Debe DESC"));
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.integer(0), kMaxLineAmount);
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.integer(0), cifra("200000000000.01"));
    EXPECT_FALSE(s.step());
    EXPECT_EQ(enCuenta("110301001"), cifra("1200000000000"));
}

struct Rechazo {
    const char* nombre;
    const char* preparar; // SQL; %1 the year
    const char* inicial;  // day of March, or a literal date
    const char* final;
    const char* mensaje;  // %1 the year
    const char* usuario = "admin";
};

class RechazosContabilizacion : public Existencias, public ::testing::WithParamInterface<Rechazo> {};

TEST_P(RechazosContabilizacion, ChangeNothingAndSayWhy)
{
    ejemplo();
    const Rechazo& r = GetParam();
    if (*r.preparar)
        exec(db(), QString::fromUtf8(r.preparar).arg(anio()));
    const auto foto = [this] {
        return QStringList{QString::number(scalar(db(), QStringLiteral("SELECT count(*) FROM ContaDiario"))),
                           QString::number(scalar(db(), QStringLiteral("SELECT count(*) FROM ContaDiarioLineas"))),
                           QString::number(lastInSeries(db(), QStringLiteral("PACON"))),
                           QString::number(scalar(db(), QStringLiteral("SELECT count(*) FROM InvMovimientos"
                                                                       " WHERE IdDiario IS NOT NULL")))};
    };
    const QStringList antes = foto();
    const auto fecha = [](const char* dada) {
        return QString::fromLatin1(dada).contains(QLatin1Char('-')) ? QString::fromLatin1(dada).arg(anio())
                                                                     : marzo(QString::fromLatin1(dada).toInt());
    };
    const Result r1 = run(QStringLiteral("Exec juvSetContaInventario @FechaInicial='%1',@FechaFinal='%2',"
                                         "@Regenera='S',@IdUsuario='%3'")
                              .arg(fecha(r.inicial), fecha(r.final), QLatin1String(r.usuario)));
    EXPECT_EQ(field(r1, 0, "Error").toString(), QString::fromUtf8(r.mensaje).arg(anio()));
    EXPECT_EQ(foto(), antes);
}

const Rechazo kRechazos[] = {
    {"Unmapped", "UPDATE InvTiposMovimiento SET IdTipoPartidaKey = NULL WHERE IdMovimiento = 1", "1", "31",
     "El tipo de movimiento 1 (Compra Local) no tiene asignadas sus cuentas contables y su tipo de partida; "
     "asígnelas en Parametros contables Inventario."},
    {"ClosedMonth", "UPDATE ContaPeriodosMeses SET Estado = 'C' WHERE Ano = %1 AND Mes = 3", "1", "31",
     "El mes de Marzo de %1 está cerrado; las partidas de inventario del rango no se pueden regenerar."},
    {"ClosedMonthWithNothingToPost", "UPDATE ContaPeriodosMeses SET Estado = 'C' WHERE Ano = %1 AND Mes = 4", "1",
     "%1-04-30", "El mes de Abril de %1 está cerrado; las partidas de inventario del rango no se pueden regenerar."},
    {"WarehouseWithoutBranch", "UPDATE Bodegas SET IdSucursalKey = NULL, IdCentroCostoKey = NULL, IdSeccionKey = NULL"
                               " WHERE IdBodegaKey = 'b02'",
     "1", "31", "La bodega B02 no tiene sucursal, que exige la cuenta 5-1-01-01-001."},
    {"SummaryAccount", "UPDATE InvTiposMovimiento SET IdCuentaDebe = '510101000' WHERE IdMovimiento = 2", "1", "31",
     "La cuenta 5-1-01-01-000 del tipo de movimiento 2 (Venta) no recibe líneas de partida."},
    {"BadDate", "", "%1-02-30", "31", "La fecha '%1-02-30' no es válida."},
    {"DatesReversed", "", "20", "10", "La fecha final 10-03-%1 es anterior a la inicial 20-03-%1."},
    {"NothingPending", "", "%1-04-01", "%1-04-30", "No hay movimientos pendientes de contabilizar en el rango."},
    // Posting is the right of option ZO01, whoever posts.
    {"NoRightToPost", "", "1", "31",
     "La partida de inventario 'Compra Local' del 01-03-%1 no se puede contabilizar: El usuario 'contador' no tiene "
     "permiso para contabilizar partidas.",
     "contador"},
    // A branch the organisation map lacks is refused as '07' refuses it; the
    // first entry got posted in the run, and goes back with the rest.
    {"BranchOffTheMap", "DELETE FROM ContaMapaSecciones WHERE IdSucursalKey = 'sur'; DELETE FROM ContaMapaCentrosCosto"
                        " WHERE IdSucursalKey = 'sur'; DELETE FROM ContaMapaSucursales WHERE IdSucursalKey = 'sur'",
     "1", "31",
     "La partida de inventario 'Venta' del 20-03-%1 no se puede contabilizar: La sucursal 'SUR' de la cuenta "
     "5-1-01-01-001 no está en el mapa de organización."},
};
INSTANTIATE_TEST_SUITE_P(Casos, RechazosContabilizacion, ::testing::ValuesIn(kRechazos),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Existencias, ABranchAWarehousePostsWithCannotLeaveItsCatalogue)
{
    exec(db(), QStringLiteral("UPDATE Bodegas SET IdSucursalKey = 'occ' WHERE IdBodegaKey = 'b04'"));
    EXPECT_EQ(field(run(QStringLiteral("Exec juvSetContaSucursales @Opcion = '03', @IdSucursal='OCC'")), 0, "Error")
                  .toString(),
              QStringLiteral("La bodega B04 usa la sucursal 'OCC'; no se puede eliminar."));
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM ContaSucursales WHERE IdSucursalKey = 'occ'")), 1);
}

// ---- Movement types --------------------------------------------------------------------------

TEST_F(Existencias, MovementTypesListAndLoadTheirMapping)
{
    const Result lista = run(QStringLiteral("Exec juvGetMovInvTipos @Opcion='03'"));
    EXPECT_EQ(lista.columns, (QStringList{"IdMovimiento", "Descripcion", "IdCuentaDebe", "IdCuentaHaber", "TipoPartida"}));
    EXPECT_EQ(column(lista, "IdMovimiento"), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(field(lista, 1, "IdCuentaDebe").toString(), QStringLiteral("510101001"));
    EXPECT_EQ(field(lista, 1, "TipoPartida").toString(), QStringLiteral("Inventario"));
    EXPECT_FALSE(field(lista, 6, "IdCuentaDebe").isValid());

    ASSERT_EQ(run(QStringLiteral("Exec juvSetMovInvTipos @Opcion='06',@IdMovimiento=7,@IdCuentaDebe='2-1-01-01-001',"
                                 "@IdCuentaHaber='1-1-03-01-001',@IdTipoPartida='AJU',@IdUsuario='contador'"))
                  .columns,
              QStringList());
    const Result uno = run(QStringLiteral("Exec juvGetMovInvTipos @Opcion='04', @IdMovimiento=7"));
    EXPECT_EQ(uno.columns, (QStringList{"Descripcion", "IdCuentaDebe", "CuentaDebe", "IdCuentaHaber", "CuentaHaber",
                                        "IdTipoPartida", "TipoPartida", "IdUsuarioConta", "FechaConta"}));
    EXPECT_EQ(field(uno, 0, "IdCuentaDebe").toString(), QStringLiteral("210101001"));
    EXPECT_EQ(field(uno, 0, "CuentaDebe").toString(), QStringLiteral("Proveedores Locales"));
    EXPECT_EQ(field(uno, 0, "CuentaHaber").toString(), QStringLiteral("Inventario de Mercadería"));
    EXPECT_EQ(field(uno, 0, "IdTipoPartida").toString(), QStringLiteral("AJU"));
    EXPECT_EQ(field(uno, 0, "IdUsuarioConta").toString(), QStringLiteral("contador"));
    EXPECT_TRUE(field(uno, 0, "FechaConta").toString().startsWith(QDate::currentDate().toString(Qt::ISODate)));
}

TEST_F(Existencias, AMappingThatCannotPostIsRefusedAndNothingChanges)
{
    const char* const base = "Exec juvSetMovInvTipos @Opcion='06',@IdMovimiento=%1,@IdCuentaDebe='%2',"
                             "@IdCuentaHaber='1-1-03-01-001',@IdTipoPartida='%3',@IdUsuario='contador'";
    struct Caso {
        const char *tipo, *cuenta, *partida, *mensaje;
    };
    const Caso casos[] = {
        {"7", "9-9-99-99-999", "AJU", "La cuenta del debe '9-9-99-99-999' no existe."},
        {"7", "5-1-01-01-000", "AJU", "La cuenta del debe 5-1-01-01-000 es totalizadora; no recibe líneas de partida."},
        {"7", "5-1-01-01-001", "XYZ", "El tipo de partida 'XYZ' no existe."},
        {"99", "5-1-01-01-001", "AJU", "El tipo de movimiento 99 no existe."},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(refusal(db(), QString::fromLatin1(base).arg(QLatin1String(c.tipo), QLatin1String(c.cuenta),
                                                             QLatin1String(c.partida))),
                  QString::fromUtf8(c.mensaje));
        EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM InvTiposMovimiento WHERE IdCuentaDebe IS NULL")), 1);
    }
}

// ---- Warehouse selection -----------------------------------------------------------------------

struct Paso {
    const char* sentencia;
    const char* marcadasZ; // CHK of B01..B05 under the first id after the step
    const char* marcadasI; // ... and under the second
};

TEST_F(Existencias, SelectionsOfTwoReportIdsAreKeptApart)
{
    const QString z = QStringLiteral("ZR1-12102026234515-ana");
    const QString i = QStringLiteral("IR1-12102026234515-ana");
    const Paso pasos[] = {
        {"Exec juvSetBodegas @OPCION='F', @IDREPORTE='%1', @IDBODEGA='B01'", "10000", "00000"},
        {"Exec juvSetBodegas @OPCION='F', @IDREPORTE='%1', @IDBODEGA='B05'", "10001", "00000"},
        {"Exec juvSetBodegas @OPCION='F', @IDREPORTE='%1', @IDBODEGA='B05'", "10001", "00000"},
        {"Exec juvSetBodegas @OPCION='F', @IDREPORTE='%2', @IDBODEGA='b03'", "10001", "00100"},
        {"Exec juvSetBodegas @OPCION='G', @IDREPORTE='%1', @IDBODEGA='B01'", "00001", "00100"},
        {"Exec juvSetBodegas @OPCION='G', @IDREPORTE='%1', @IDBODEGA='B02'", "00001", "00100"},
        {"Exec juvSetBodegas @IDREPORTE='%1', @OPCION='A'", "00000", "00100"},
    };
    const auto marcas = [this](const QString& id) {
        const Result r = run(QStringLiteral("Exec juvGetBodegas @OPCION='H', @IDREPORTE='%1'").arg(id));
        EXPECT_EQ(r.columns, (QStringList{"IDBODEGA", "NOMBRE", "ESTADO", "CHK"}));
        return column(r, QStringLiteral("CHK")).join(QString());
    };
    for (const Paso& p : pasos) {
        run(QString::fromLatin1(p.sentencia).replace(QLatin1String("%1"), z).replace(QLatin1String("%2"), i));
        EXPECT_EQ(marcas(z), QLatin1String(p.marcadasZ)) << p.sentencia;
        EXPECT_EQ(marcas(i), QLatin1String(p.marcadasI)) << p.sentencia;
    }
    const Result h = run(QStringLiteral("Exec juvGetBodegas @OPCION='H', @IDREPORTE='%1'").arg(i));
    EXPECT_EQ(column(h, "ESTADO").join(QString()), QStringLiteral("AAAAI"));
    EXPECT_EQ(field(h, 1, "NOMBRE").toString(), QStringLiteral("Bodega Cobán"));
}

TEST_F(Existencias, SelectedWarehousesPrintByNameAndNoneMeansAll)
{
    const QString id = QStringLiteral("IR1-01012027080000-admin");
    const auto nombres = [&] {
        return column(run(QStringLiteral("Exec juvGetBodegas @OPCION='I', @IDREPORTE='%1'").arg(id)), "Bodega");
    };
    EXPECT_EQ(nombres().size(), 5);
    run(QStringLiteral("Exec juvSetBodegas @OPCION='F', @IDREPORTE='%1', @IDBODEGA='B02'").arg(id));
    EXPECT_EQ(nombres(), QStringList{QStringLiteral("Bodega Cobán")});
    EXPECT_EQ(column(run(QStringLiteral("Exec juvGetBodegas @OPCION='C', @IDBODEGA = 'b03'")), "NOMBRE"),
              QStringList{QStringLiteral("Planta de Producción")});
    EXPECT_TRUE(run(QStringLiteral("Exec juvGetBodegas @OPCION='C', @IDBODEGA = 'B99'")).rows.isEmpty());
}

TEST_F(Existencias, SelectionWritesRefuseWhatTheyCannotStoreAndPurgeOldRows)
{
    EXPECT_EQ(refusal(db(), QStringLiteral("Exec juvSetBodegas @OPCION='F', @IDREPORTE='ZR1-x', @IDBODEGA='B99'")),
              QStringLiteral("La bodega 'B99' no existe."));
    EXPECT_EQ(refusal(db(), QStringLiteral("Exec juvSetBodegas @OPCION='F', @IDREPORTE='', @IDBODEGA='B01'")),
              QStringLiteral("Falta el identificador del reporte de la selección de bodegas."));
    // Rows a killed program left two days ago go at the next write of another id;
    // the writing id keeps its own.
    exec(db(), QStringLiteral("INSERT INTO BodegasSeleccion VALUES ('zr1-viejo', 'b01', datetime('now', 'localtime', "
                              "'-2 day')), ('zr1-propio', 'b02', datetime('now', 'localtime', '-2 day'))"));
    run(QStringLiteral("Exec juvSetBodegas @OPCION='F', @IDREPORTE='ZR1-PROPIO', @IDBODEGA='B03'"));
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM BodegasSeleccion WHERE IdReporteKey = 'zr1-viejo'")), 0);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM BodegasSeleccion WHERE IdReporteKey = 'zr1-propio'")), 2);
}

using DemoExistencias = CompanyDbTest;

TEST_F(DemoExistencias, TheDemoCompanysMovementsCostAndPost)
{
    EXPECT_GT(scalar(db(), QStringLiteral("SELECT count(*) FROM InvKardex")), 100);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM InvCosteoPendiente")), 0);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(DISTINCT IdBodegaKey) FROM InvMovimientos")), 3);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(DISTINCT IdMovimiento) FROM InvMovimientos")), 6);
    const QString hoy = QDate::currentDate().toString(Qt::ISODate);
    ASSERT_EQ(field(run(QStringLiteral("Exec juvSetContaInventario @FechaInicial='%1-01-01',@FechaFinal='%2',"
                                       "@Regenera='N',@IdUsuario='admin'").arg(anio()).arg(hoy)),
                    0, "Error")
                  .toString(),
              QString());
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM InvMovimientos WHERE IdDiario IS NULL")), 0);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM (SELECT IdDiario FROM ContaDiarioLineas JOIN InvPartidas"
                                          " USING (IdDiario) GROUP BY IdDiario HAVING SUM(Debe) <> SUM(Haber))")),
              0);
}


// ---- Reports read from the ledger ----------------------------------------------------

TEST_F(Existencias, CostedInventoryAtADateForTheChosenWarehouses)
{
    ejemplo();
    run(QStringLiteral("Exec juvSetBodegas @OPCION='F', @IDREPORTE='ZR1-B02', @IDBODEGA='B02'"));
    run(QStringLiteral("Exec juvSetBodegas @OPCION='F', @IDREPORTE='ZR1-B01', @IDBODEGA='B01'"));
    struct Caso {
        int dia;
        const char* reporte;
        const char *saldo, *unitario, *costo;
    };
    // Company on the 16th: 48 units worth 257.60; B02 holds 8: 8*257.6/48 =
    // 42.93333; B01 holds 40: 214.66667; together 257.60. On the 20th: 45
    // worth 241.50, 5.36667 each. On the 31st nothing is left: no row.
    const Caso casos[] = {
        {16, "ZR1-NINGUNA", "48", "5.3667", "257.6"}, {16, "ZR1-B02", "8", "5.3667", "42.9333"},
        {16, "ZR1-B01", "40", "5.3667", "214.6667"},  {20, "ZR1-NINGUNA", "45", "5.3667", "241.5"},
        {7, "ZR1-NINGUNA", "40", "5.75", "230"},      {31, "ZR1-NINGUNA", nullptr, nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        const Result r = run(inventario(marzo(c.dia), c.reporte));
        EXPECT_EQ(r.columns, QStringList({"IdArticulo", "IdPresentacion", "Articulo", "Presentacion", "Proveedor",
                                          "Saldo", "Costo_U", "Costo"}));
        if (!c.saldo) {
            EXPECT_TRUE(r.rows.isEmpty()) << c.dia;
            continue;
        }
        ASSERT_EQ(r.rows.size(), 1) << c.dia << c.reporte;
        EXPECT_EQ(field(r, 0, "IdPresentacion").toLongLong(), 9001);
        EXPECT_EQ(field(r, 0, "Articulo").toString(), QStringLiteral("Articulo de prueba"));
        EXPECT_EQ(e4(r, 0, "Saldo"), cifra(c.saldo)) << c.dia << c.reporte;
        EXPECT_EQ(e4(r, 0, "Costo_U"), cifra(c.unitario)) << c.dia << c.reporte;
        EXPECT_EQ(e4(r, 0, "Costo"), cifra(c.costo)) << c.dia << c.reporte;
    }
    // Outside the code range, nothing.
    EXPECT_TRUE(run(inventario(marzo(16), "ZR1-NINGUNA", "A", "B")).rows.isEmpty());
}

TEST_F(Existencias, KardexRunsBalancesFromTheBalanceBroughtForward)
{
    ejemplo();
    struct Linea {
        const char *movimiento, *cantidad, *peso, *saldo, *saldoCosto;
    };
    struct Caso {
        int desde, hasta;
        const char* bodega;
        std::vector<Linea> lineas;
    };
    // Every warehouse from the 10th: 60 units worth 322 brought forward.
    // Only B02 from the 16th: 8 units of the company's 48 worth 257.60 =
    // 42.9333; after the sale of the 20th 5 of 45 worth 241.50 = 26.8333.
    const Caso casos[] = {
        {10, 20, "", {{"SALDO ANTERIOR", "60", "322", "60", "322"},
                      {"Venta", "-12", "-64.4", "48", "257.6"},
                      {"Salida por Traslado", "-8", "-42.9333", "40", "214.6667"},
                      {"Ingreso por Traslado", "8", "42.9333", "48", "257.6"},
                      {"Venta", "-3", "-16.1", "45", "241.5"}}},
        {16, 31, "B02", {{"SALDO ANTERIOR", "8", "42.9333", "8", "42.9333"},
                         {"Venta", "-3", "-16.1", "5", "26.8333"},
                         {"Venta", "-5", "-26.8333", "0", "0"}}},
        {1, 1, "", {{"SALDO ANTERIOR", "0", "0", "0", "0"}, {"Compra Local", "10", "50", "10", "50"}}},
    };
    for (const Caso& c : casos) {
        const Result r = run(kardex(marzo(c.desde), marzo(c.hasta), c.bodega));
        ASSERT_EQ(r.rows.size(), qsizetype(c.lineas.size())) << c.desde << c.bodega;
        for (int i = 0; i < r.rows.size(); ++i) {
            const Linea& l = c.lineas[std::size_t(i)];
            EXPECT_EQ(field(r, i, "MOVIMIENTO").toString(), QString::fromUtf8(l.movimiento)) << c.desde << " " << i;
            EXPECT_EQ(e4(r, i, "CANTIDAD"), cifra(l.cantidad)) << c.desde << " " << i;
            EXPECT_EQ(e4(r, i, "PESO"), cifra(l.peso)) << c.desde << " " << i;
            EXPECT_EQ(e4(r, i, "SALDO"), cifra(l.saldo)) << c.desde << " " << i;
            EXPECT_EQ(e4(r, i, "SALDOCOSTO"), cifra(l.saldoCosto)) << c.desde << " " << i;
        }
    }
}

TEST_F(Existencias, MovementSummaryCostsEqualTheKardexMovementsByType)
{
    ejemplo();
    // From the 10th to the 20th: sales 64.40 + 16.10, both transfer legs 42.9333.
    const Result r = run(QStringLiteral("Exec juvRepMovInv @OPCION='02', @FECHA_INICIAL = '10-MAR-%1',"
                                        " @FECHA_FINAL = '20-MAR-%1'").arg(anio()));
    EXPECT_EQ(column(r, "Codigo"), QStringList({"2", "3", "4"}));
    EXPECT_EQ(e4(r, 0, "Costo"), cifra("80.5"));
    EXPECT_EQ(e4(r, 1, "Costo"), cifra("42.9333"));
    EXPECT_EQ(e4(r, 2, "Costo"), cifra("42.9333"));
    const Result k = run(kardex(marzo(10), marzo(20)));
    std::map<qlonglong, std::int64_t> porTipo;
    for (int i = 1; i < k.rows.size(); ++i)
        porTipo[field(k, i, "IDMOVIMIENTO").toLongLong()] += std::abs(e4(k, i, "PESO"));
    ASSERT_EQ(porTipo.size(), std::size_t(r.rows.size()));
    for (int i = 0; i < r.rows.size(); ++i)
        EXPECT_EQ(porTipo[field(r, i, "Codigo").toLongLong()], e4(r, i, "Costo"));
}

TEST_F(Existencias, ReportsCostPendingMovementsBeforeReading)
{
    ejemplo();
    movimiento({1, 21, "B01", "5", "8"}); // not costed yet: 45 + 5 units, 241.50 + 40
    const Result r = run(inventario(marzo(21)));
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(e4(r, 0, "Saldo"), cifra("50"));
    EXPECT_EQ(e4(r, 0, "Costo"), cifra("281.5"));
}

TEST_F(Existencias, ReportsRefuseWhatTheyCannotRead)
{
    for (const QString& sentencia :
         {inventario(QStringLiteral("31-02-2026")),
          QStringLiteral("Exec juvRepInventario @Tipo='04',@Fecha_Final='2026-03-01',@cInicial='',@cFinal='',"
                         "@IdReporte='X'"),
          kardex(QStringLiteral("2026-13-01"), marzo(1)), QStringLiteral("Exec juvRepMovInv @OPCION='01', "
                                                                         "@FECHA_INICIAL='2026-03-01', "
                                                                         "@FECHA_FINAL='2026-03-02'")})
        EXPECT_FALSE(refusal(db(), sentencia).isEmpty()) << sentencia.toStdString();
}

TEST_F(Existencias, StockByWarehouseSharesTheCompanysValue)
{
    for (const Mov& m : kMovimientos)
        movimiento(m);
    movimiento(kAtrasado);
    run(QStringLiteral("Exec juvSetBodegas @OPCION='F', @IDREPORTE='IR1-B02', @IDBODEGA='B02'"));
    // The company holds 42.5 worth 228.0833 (5.3667 each): B01 37.5 of them,
    // 37.5*228.0833/42.5 = 201.24997; B02 5, 26.83333.
    struct Caso {
        const char* sentencia;
        QStringList bodegas, cantidades, totales;
    };
    const Caso casos[] = {
        {"Exec juvRepInventario2025 @IDREPORTE = 'IR1-TODAS', @CINICIAL='PRUEBA', @CFINAL='PRUEBA', @Opcion='01'",
         {"B01", "B02"}, {"37.5", "5"}, {"201.25", "26.8333"}},
        {"Exec juvRepInventario2025 @IDREPORTE = 'IR1-TODAS', @CINICIAL='', @CFINAL='prueba', @Opcion='02'",
         {"B01", "B02"}, {"37.5", "5"}, {"201.25", "26.8333"}},
        {"Exec juvRepInventario2025 @IDREPORTE = 'IR1-B02', @CINICIAL='PRUEBA', @CFINAL='PRUEBA', @Opcion='01'",
         {"B02"}, {"5"}, {"26.8333"}},
        {"Exec juvRepInventario2025 @IDREPORTE = 'IR1-TODAS', @CINICIAL='Q', @CFINAL='Z', @Opcion='01'", {}, {}, {}},
    };
    for (const Caso& c : casos) {
        const Result r = run(QString::fromLatin1(c.sentencia));
        ASSERT_EQ(r.rows.size(), c.bodegas.size()) << c.sentencia;
        for (int i = 0; i < r.rows.size(); ++i) {
            EXPECT_EQ(field(r, i, "IDBODEGA").toString(), c.bodegas[i]) << c.sentencia;
            EXPECT_EQ(field(r, i, "PRESENTACION").toString(), QStringLiteral("Unidad"));
            EXPECT_EQ(e4(r, i, "CANTIDAD_P"), cifra(c.cantidades[i].toLatin1().constData())) << c.sentencia;
            EXPECT_EQ(e4(r, i, "COSTO_P"), cifra("5.3667")) << c.sentencia;
            EXPECT_EQ(e4(r, i, "TOTAL_P"), cifra(c.totales[i].toLatin1().constData())) << c.sentencia;
        }
    }
    EXPECT_FALSE(refusal(db(), QStringLiteral("Exec juvRepInventario2025 @IDREPORTE='X', @CINICIAL='', @CFINAL='',"
                                              " @Opcion='03'"))
                     .isEmpty());
}

TEST_F(Existencias, StockByWarehouseCountsUpToToday)
{
    // Titled "REPORTE DE INVENTARIOS AL: <today>": a purchase dated tomorrow
    // is not in it yet. B01 holds 37.5 worth 201.25 (above).
    for (const Mov& m : kMovimientos)
        movimiento(m);
    movimiento(kAtrasado);
    movimiento({1, 0, "B01", "100", "9"}, QDate::currentDate().addDays(1).toString(Qt::ISODate));
    const Result r = run(QStringLiteral("Exec juvRepInventario2025 @IDREPORTE = 'IR1-TODAS', @CINICIAL='PRUEBA',"
                                        " @CFINAL='PRUEBA', @Opcion='02'"));
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(field(r, 0, "IDBODEGA").toString(), QStringLiteral("B01"));
    EXPECT_EQ(e4(r, 0, "CANTIDAD_P"), cifra("37.5"));
    EXPECT_EQ(e4(r, 0, "TOTAL_P"), cifra("201.25"));
}

QString zonaFranca(const QString& fecha, const char* desde = "PRUEBA", const char* hasta = "PRUEBA")
{
    return QStringLiteral("Exec juvRepInventarioZ @Opcion='01', @CINICIAL='%1', @CFINAL='%2', @fFinal = '%3'")
        .arg(QLatin1String(desde), QLatin1String(hasta), fecha);
}

TEST_F(Existencias, FreeZoneStockAtADateAgreesWithTheCostedInventory)
{
    ejemplo();
    run(QStringLiteral("Exec juvSetBodegas @OPCION='F', @IDREPORTE='ZR1-B01', @IDBODEGA='B01'"));
    run(QStringLiteral("Exec juvSetBodegas @OPCION='F', @IDREPORTE='ZR1-B02', @IDBODEGA='B02'"));
    struct Caso {
        int dia;
        QStringList bodegas;
        std::vector<const char*> cantidades, unitarios, totales;
    };
    // 7th: B01 holds 40 at 5.75 = 230. 16th: the company 48 worth 257.60
    // (5.3667): B01 40 -> 214.66667, B02 8 -> 42.93333. 20th: 45 worth 241.50:
    // B01 40 -> 214.66667, B02 5 -> 26.83333. 31st: nothing is left.
    const Caso casos[] = {
        {7, {"B01"}, {"40"}, {"5.75"}, {"230"}},
        {16, {"B01", "B02"}, {"40", "8"}, {"5.3667", "5.3667"}, {"214.6667", "42.9333"}},
        {20, {"B01", "B02"}, {"40", "5"}, {"5.3667", "5.3667"}, {"214.6667", "26.8333"}},
        {31, {}, {}, {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dia);
        const Result z = run(zonaFranca(marzo(c.dia)));
        EXPECT_EQ(z.columns, QStringList({"IDBODEGA", "BODEGA", "IDARTICULO", "ARTICULO", "PRESENTACION",
                                          "DescripcionProveedor", "DUA", "LOTE", "FPROD", "FVEN", "CANTIDAD_P",
                                          "COSTO", "TOTAL"}));
        ASSERT_EQ(z.rows.size(), c.bodegas.size());
        for (int i = 0; i < z.rows.size(); ++i) {
            EXPECT_EQ(field(z, i, "IDBODEGA").toString(), c.bodegas[i]);
            EXPECT_EQ(field(z, i, "IDARTICULO").toString(), QStringLiteral("PRUEBA"));
            EXPECT_EQ(e4(z, i, "CANTIDAD_P"), cifra(c.cantidades[size_t(i)]));
            EXPECT_EQ(e4(z, i, "COSTO"), cifra(c.unitarios[size_t(i)]));
            EXPECT_EQ(e4(z, i, "TOTAL"), cifra(c.totales[size_t(i)]));
            // The costed inventory of that warehouse at the same date says the same.
            const QByteArray reporte = "ZR1-" + c.bodegas[i].toLatin1();
            const Result inv = run(inventario(marzo(c.dia), reporte.constData()));
            ASSERT_EQ(inv.rows.size(), 1);
            EXPECT_EQ(e4(inv, 0, "Saldo"), e4(z, i, "CANTIDAD_P"));
            EXPECT_EQ(e4(inv, 0, "Costo"), e4(z, i, "TOTAL"));
        }
    }
    EXPECT_TRUE(run(zonaFranca(marzo(16), "Q", "Z")).rows.isEmpty());
    for (const QString& sentencia :
         {zonaFranca(QStringLiteral("2026-02-31")),
          QStringLiteral("Exec juvRepInventarioZ @Opcion='02', @CINICIAL='', @CFINAL='', @fFinal = '2026-03-01'")})
        EXPECT_FALSE(refusal(db(), sentencia).isEmpty()) << sentencia.toStdString();
}

TEST_F(Existencias, KardexChecksFindAnArticleAndABatchByCode)
{
    exec(db(), QStringLiteral("INSERT INTO Lotes (IdLote, IdArticuloKey, NumeroLote, NumeroLoteKey)"
                              " VALUES (7001, 'prueba', 'L-01', 'l-01')"));
    struct Caso {
        const char* sentencia;
        const char* columna;
        const char* valor; // nullptr: no row
    };
    const Caso casos[] = {
        {"Exec juvGetArticulos @OPCION = 'C2', @IDARTICULO = 'prueba '", "DESCRIPCION", "Articulo de prueba"},
        {"Exec juvGetArticulos @OPCION = 'C2', @IDARTICULO = 'NOEXISTE'", "DESCRIPCION", nullptr},
        {"Exec juvGetArticulos @OPCION = 'C2', @IDARTICULO = ''", "DESCRIPCION", nullptr},
        {"Exec juvGetLotes @OPCION = 'L', @IDARTICULO = 'PRUEBA', @NUMERO_LOTE='L-01'", "IDLOTE", "7001"},
        {"Exec juvGetLotes @OPCION = 'L', @IDARTICULO = 'PRUEBA', @NUMERO_LOTE='l-01'", "IDLOTE", "7001"},
        {"Exec juvGetLotes @OPCION = 'L', @IDARTICULO = 'OTRO', @NUMERO_LOTE='L-01'", "IDLOTE", nullptr},
        {"Exec juvGetLotes @OPCION = 'L', @IDARTICULO = 'PRUEBA', @NUMERO_LOTE=''", "IDLOTE", nullptr},
    };
    for (const Caso& c : casos) {
        const Result r = run(QString::fromLatin1(c.sentencia));
        EXPECT_EQ(r.columns, QStringList{QString::fromLatin1(c.columna)}) << c.sentencia;
        if (!c.valor) {
            EXPECT_TRUE(r.rows.isEmpty()) << c.sentencia;
            continue;
        }
        ASSERT_EQ(r.rows.size(), 1) << c.sentencia;
        EXPECT_EQ(r.rows[0][0].toString(), QString::fromLatin1(c.valor)) << c.sentencia;
    }
}

TEST_F(DemoExistencias, InventoryKardexAndSummaryAgreeOnTheDemo)
{
    const QString hoy = QDate::currentDate().toString(Qt::ISODate);
    const Result inv = run(inventario(hoy, "ZR1-DEMO", "", ""));
    ASSERT_GT(inv.rows.size(), 3);
    __int128 valorInventario = 0;
    for (int i = 0; i < inv.rows.size(); ++i) {
        valorInventario += e4(inv, i, "Costo");
        const Result k = run(kardex(QStringLiteral("2000-01-01"), hoy, "", field(inv, i, "IdPresentacion").toLongLong(),
                                    field(inv, i, "IdArticulo").toString().toUtf8().constData()));
        ASSERT_FALSE(k.rows.isEmpty()) << i;
        const int ultima = int(k.rows.size()) - 1;
        EXPECT_EQ(e4(k, ultima, "SALDO"), e4(inv, i, "Saldo")) << i;
        EXPECT_EQ(e4(k, ultima, "SALDOCOSTO"), e4(inv, i, "Costo")) << i;
    }
    EXPECT_GT(valorInventario, 0);
    // Every movement ever, by type, is what the kardexes of all articles moved.
    __int128 pesos = 0;
    sql::Statement articulos = sql::Statement::prepare(
        db().handle(), QStringLiteral("SELECT DISTINCT a.IdArticulo FROM InvKardex k JOIN Presentaciones p"
                                      " USING (IdPresentacion) JOIN Articulos a ON a.IdArticuloKey = p.IdArticuloKey"));
    while (articulos.step()) {
        const Result k = run(kardex(QStringLiteral("2000-01-01"), hoy, "", 0, articulos.text(0).toUtf8().constData()));
        for (int j = 0; j < k.rows.size(); ++j)
            if (field(k, j, "MOVIMIENTO").toString() != QLatin1String("SALDO ANTERIOR"))
                pesos += std::abs(e4(k, j, "PESO"));
    }
    EXPECT_GT(pesos, 0);
    const Result resumen = run(QStringLiteral("Exec juvRepMovInv @OPCION='02', @FECHA_INICIAL = '2000-01-01',"
                                              " @FECHA_FINAL = '%1'").arg(hoy));
    __int128 costos = 0;
    for (int i = 0; i < resumen.rows.size(); ++i)
        costos += e4(resumen, i, "Costo");
    EXPECT_EQ(costos, pesos);
}

} // namespace
