// Inventory accounting in the company database: the stock and cost ledger on
// a worked example computed by hand, the mapping of movement types and the
// warehouses chosen for a report.
#include "ExistenciasFixture.h"

using namespace companydb;
using namespace companydb::test;

namespace {

// Reads the kardex of presentation 9001 in date, movement and line order and compares each row
// with the fixture's kKardex table, field by field. The ORDER BY has to follow the order in which
// kKardex is written, or rows would be checked against the wrong entries.
TEST_F(Existencias, TheWorkedExampleCostsAsComputedByHand)
{
    ejemplo();
    sql::Statement s = sql::Statement::prepare(
        db().handle(), QStringLiteral("SELECT Fecha, Cantidad, Valor, ExistenciaCia, ValorCia, CostoPromedio"
                                      " FROM InvKardex WHERE IdPresentacion = 9001"
                                      " ORDER BY Fecha, IdMovimientoInv, IdLinea"));
    // Each expected row steps the statement once. ASSERT stops the test on a missing row, so the
    // EXPECTs below never read past the end of the result.
    for (const FilaKardex& f : kKardex) {
        ASSERT_TRUE(s.step()) << f.dia;
        // Quantities, values and averages are compared as the integers cifra makes of the decimal
        // strings. A difference in the last stored digit therefore fails.
        EXPECT_EQ(s.text(0), marzo(f.dia));
        EXPECT_EQ(s.integer(1), cifra(f.cantidad)) << f.dia;
        EXPECT_EQ(s.integer(2), cifra(f.valor)) << f.dia;
        EXPECT_EQ(s.integer(3), cifra(f.existencia)) << f.dia;
        EXPECT_EQ(s.integer(4), cifra(f.valorCia)) << f.dia;
        EXPECT_EQ(s.integer(5), cifra(f.promedio)) << f.dia;
    }
    // Fails when the kardex holds rows beyond the hand-computed ones.
    EXPECT_FALSE(s.step());
}

TEST_F(Existencias, StockPerWarehouseAtAnyDate)
{
    // Each case reads the running sum in the comment below up to its day. B01 holds 40 on the 7th
    // (10 + 30), 60 on the 9th (adding the 20) and 40 again on the 16th after the 12 and 8 go out.
    // By the 31st every exit has happened, so both warehouses read 0.
    ejemplo();
    // One expectation: a warehouse code, a day of March and the units expected there at that day,
    // written as a decimal string.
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
    // Annuls every movement dated the 25th by setting Estado to 'N'. The test then expects costing
    // to drop those kardex rows and to recost the later lines from the changed running stock and
    // value.
    ejemplo();
    // Without the count of the 25th: stock 45, value 241.50 before the 31st;
    // 37.5 out at 37.5*241.5/45 = 201.25 leaves 7.5 and 40.25; 5 out at
    // 5*40.25/7.5 = 26.8333 leaves 2.5 and 13.4167.
    exec(db(), QStringLiteral("UPDATE InvMovimientos SET Estado = 'N' WHERE Fecha = '%1'").arg(marzo(25)));
    costeo::costearPendientes(db().handle());
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM InvKardex WHERE Fecha = '%1'").arg(marzo(25))), 0);
    // The 31st holds two exits, read in movement order. The first takes 37.5 of the 45 units and
    // the second takes 5 of what remains, as in the worked numbers above.
    sql::Statement s = sql::Statement::prepare(
        db().handle(), QStringLiteral("SELECT Valor, ExistenciaCia, ValorCia FROM InvKardex WHERE Fecha = '%1'"
                                      " ORDER BY IdMovimientoInv").arg(marzo(31)));
    ASSERT_TRUE(s.step());
    // Exit values are stored negative in the kardex.
    EXPECT_EQ(s.integer(0), -cifra("201.25"));
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.integer(0), -cifra("26.8333"));
    // The running stock and value are checked only after the second exit. The company is left with
    // 2.5 units worth 40.25 - 26.8333 = 13.4167.
    EXPECT_EQ(s.integer(1), cifra("2.5"));
    EXPECT_EQ(s.integer(2), cifra("13.4167"));
}

// A sale of 4.0001 after a purchase of 4 exceeds the company's stock by one unit of the fourth
// decimal. Costing has to throw Error rather than clamp. The message names the type, the number
// and the dd-MM-yyyy date, and shows the stock with two decimals.
TEST_F(Existencias, AnExitBeyondTheStockIsRefusedNamingTheMovement)
{
    // A purchase (type 1) of 4 at 10 into B01 on March 2. The sale (type 2) follows on the 3rd.
    movimiento({1, 2, "B01", "4", "10"});
    movimiento({2, 3, "B01", "4.0001", nullptr});
    try {
        costeo::costearPendientes(db().handle());
        // Reached only when costing throws nothing.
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
    // Movements are written in this order, so within the 4th the transfer-out half has a lower
    // movement id than the entry half.
    movimiento({1, 2, "B02", "10", "240"});
    movimiento({2, 3, "B02", "10", nullptr});
    movimiento({3, 4, "B01", "10", nullptr});
    // The entry half carries the exit's day and quantity and no cost. Its movement id is kept so
    // its kardex row can be read.
    const qlonglong entra = movimiento({4, 4, "B03", "10", nullptr});
    costeo::costearPendientes(db().handle());
    sql::Statement s = sql::Statement::prepare(
        db().handle(), QStringLiteral("SELECT Valor, CostoUnitario, ExistenciaCia, ValorCia FROM InvKardex"
                                      " WHERE IdMovimientoInv = %1").arg(entra));
    ASSERT_TRUE(s.step());
    // 2,500 over 10 units gives the unit cost of 250. The company's running stock is back to the
    // 10 units that left B01, with the same 2,500, so the transfer neither adds value nor loses
    // it.
    EXPECT_EQ(s.integer(0), cifra("2500"));
    EXPECT_EQ(s.integer(1), cifra("250"));
    EXPECT_EQ(s.integer(2), cifra("10"));
    EXPECT_EQ(s.integer(3), cifra("2500"));
    // With no stock and no exit to pair, an entry without a cost takes the catalogue's.
    const qlonglong devolucion = movimiento({4, 5, "B03", "1", nullptr, 0, 9001});
    // Written after the transfer, this sale comes after the entry within the 4th. It takes B03's
    // 10 units, so nothing is left on the 5th.
    movimiento({2, 4, "B03", "10", nullptr}); // empties the stock the day before
    costeo::costearPendientes(db().handle());
    // An entry with no cost, no stock and nothing to pair with falls back to the catalogue cost.
    // Here the kardex value of that one unit must be 7.
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT Valor FROM InvKardex WHERE IdMovimientoInv = %1").arg(devolucion)),
              cifra("7"));
}

// One case of the warehouse-or-batch refusal: the name gtest prints, the batch every movement
// carries (0 for none) and the expected message.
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
    // Lot 7001 is used for all movements in the batch case. B01's 10 units are also in that lot,
    // so the lot holds 12 in the company but only 2 in B02.
    const int lote = GetParam().lote;
    movimiento({1, 1, "B01", "10", "5", lote});
    movimiento({1, 2, "B02", "2", "5", lote});
    // With batches, this 8 in lot 7002 lets B02 hold 10 in all, so only the check on lot 7001 can
    // refuse the sale of 3. Without batches it would sit in the same pool, so it is deleted below.
    movimiento({1, 2, "B02", "8", "5", lote ? 7002 : 0}); // another batch of B02, when batches count
    movimiento({2, 3, "B02", "3", nullptr, lote});
    // Removes the movement whose line carries 8 units, leaving B02 with the 2 that the message
    // names.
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
    // Posting meets the same refusal. contabilizar answers it as text, which must match the
    // costing error word for word.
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

// One oversized case: quantity and unit cost as decimal strings, how many identical purchases to
// write, and the expected message with %1 for the date.
struct Desmesura {
    const char* nombre;
    const char *cantidad, *costo;
    int lineas;
    const char* mensaje; // %1 the date
};

class CifrasDesmesuradas : public Existencias, public ::testing::WithParamInterface<Desmesura> {};

// Every case writes only purchases, on March 2 into B01. The refusal must leave InvKardex empty,
// so no partial costing stays behind.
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

// The Value case passes each limit on its own but not their product: 1,000,000 × 1,000,000.01 =
// 1,000,000,010,000. In the StockValue case, each purchase is 99,999,999,999.999 × 10 =
// 999,999,999,999.99. Eleven of them give 10,999,999,999,999.89, which passes the stock limit, so
// only the eleventh is named.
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
    // A purchase of 4 of 9001 on the 2nd and a sale of 5 on the 20th make PRUEBA impossible to
    // cost. OTRO only gets 3 boxes at 2 each into B03 on the 5th.
    movimiento({1, 2, "B01", "4", "10"});
    movimiento({2, 20, "B01", "5", nullptr});
    movimiento({1, 5, "B03", "3", "2", 0, 9002});
    const QString motivo = QStringLiteral("La salida 'Venta' número 1 del %1 saca 5.00 de la presentación 9001, y la "
                                          "empresa solo tiene 4.00 en ese momento.")
                               .arg(QDate(anio(), 3, 20).toString(QStringLiteral("dd-MM-yyyy")));
    // Selects only B03 under report id ZR1-B03, so that inventory reading is limited to OTRO's
    // warehouse.
    run(QStringLiteral("Exec juvSetBodegas @OPCION='F', @IDREPORTE='ZR1-B03', @IDBODEGA='B03'"));
    // Readings without PRUEBA answer as usual.
    const Result otro = run(inventario(marzo(31), "ZR1-TODAS", "OTRO", "OTRO"));
    ASSERT_EQ(otro.rows.size(), 1);
    // OTRO's Costo reads 6, which is 3 boxes at 2.
    EXPECT_EQ(e4(otro, 0, "Costo"), cifra("6"));
    EXPECT_EQ(run(inventario(marzo(31), "ZR1-B03", "", "")).rows.size(), 1);
    EXPECT_EQ(run(kardex(marzo(1), marzo(31), "", 0, "OTRO")).rows.size(), 2);
    // The 5th holds only OTRO's purchase, so the movement report for that single day is answered.
    EXPECT_EQ(run(QStringLiteral("Exec juvRepMovInv @OPCION='02', @FECHA_INICIAL = '%1', @FECHA_FINAL = '%1'")
                      .arg(marzo(5)))
                  .rows.size(),
              1);
    // An empty answer means posting went through despite PRUEBA's sale, which cannot be costed.
    EXPECT_EQ(contabilizar("N", "admin", 5, 5), QString());
    // An SAP adjustment of the other article is valued (a count found one more box).
    const qlonglong ajuste = movimiento({5, 6, "B03", "1", nullptr, 0, 9002});
    const Result sap = run(QStringLiteral("Exec juvGetSAPAjustes @Opcion=2, @IdMovInv='%1'").arg(ajuste));
    ASSERT_EQ(sap.rows.size(), 1);
    // The line is valued at the running average of 6 / 3 = 2 a box.
    EXPECT_EQ(e4(sap, 0, "tLinea"), cifra("2"));
    EXPECT_FALSE(run(QStringLiteral("Exec juvGetSAPAjustes @Opcion=1")).rows.isEmpty());
    // What takes it in refuses, naming the movement.
    for (const QString& sentencia :
         {inventario(marzo(31), "ZR1-TODAS", "", ""), kardex(marzo(1), marzo(31)),
          QStringLiteral("Exec juvRepMovInv @OPCION='02', @FECHA_INICIAL = '%1', @FECHA_FINAL = '%2'")
              .arg(marzo(1), marzo(31)),
          QStringLiteral("Exec juvRepInventario2025 @IDREPORTE = 'IR1-X', @CINICIAL='', @CFINAL='', @Opcion='01'")})
        EXPECT_EQ(refusal(db(), sentencia), motivo) << sentencia.toStdString();
    // Every reading that takes PRUEBA in, and posting over the whole range, answers the same
    // refusal naming the sale of the 20th.
    EXPECT_EQ(contabilizar("N"), motivo);
}

TEST_F(Existencias, AMovementOfAnUnknownTypeIsRefusedByName)
{
    movimiento({1, 2, "B01", "4", "10"});
    // Foreign keys are off only for these two inserts. This lets a movement of type 99, which the
    // type table does not hold, be stored with one line of 9001.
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
    // Posting and the kardex both refuse, naming the movement's number and date, rather than
    // skipping it.
    EXPECT_EQ(contabilizar("N"), motivo);
    EXPECT_EQ(refusal(db(), kardex(marzo(1), marzo(31))), motivo);
    // With foreign keys on, the same write by another module is refused in Spanish.
    try {
        // With foreign keys back on, the raw write of type 98 through sql::exec must throw Error
        // carrying the Spanish foreign-key message.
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

// ---- Movement types --------------------------------------------------------------------------

TEST_F(Existencias, MovementTypesListAndLoadTheirMapping)
{
    // Option 03 lists the seven movement types with their accounts. Row 1 is type 2, and row 6 is
    // type 7, which starts without a debit account.
    const Result lista = run(QStringLiteral("Exec juvGetMovInvTipos @Opcion='03'"));
    EXPECT_EQ(lista.columns, (QStringList{"IdMovimiento", "Descripcion", "IdCuentaDebe", "IdCuentaHaber", "TipoPartida"}));
    EXPECT_EQ(column(lista, "IdMovimiento"), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(field(lista, 1, "IdCuentaDebe").toString(), QStringLiteral("510101001"));
    EXPECT_EQ(field(lista, 1, "TipoPartida").toString(), QStringLiteral("Inventario"));
    EXPECT_FALSE(field(lista, 6, "IdCuentaDebe").isValid());

    // Maps type 7 with dashed account codes and gets no columns back. The read-back below returns
    // the debit as 210101001, so the dashes are not kept.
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
    // FechaConta is stamped with today's date when the mapping is written.
    EXPECT_TRUE(field(uno, 0, "FechaConta").toString().startsWith(QDate::currentDate().toString(Qt::ISODate)));
}

TEST_F(Existencias, AMappingThatCannotPostIsRefusedAndNothingChanges)
{
    // %1, %2 and %3 take the movement type, the debit account and the entry type of each case.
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
    // Each bad mapping must be refused, and type 7 must stay the one type without a debit account.
    // So no case leaves a partial write, even after an earlier refusal.
    for (const Caso& c : casos) {
        EXPECT_EQ(refusal(db(), QString::fromLatin1(base).arg(QLatin1String(c.tipo), QLatin1String(c.cuenta),
                                                             QLatin1String(c.partida))),
                  QString::fromUtf8(c.mensaje));
        EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM InvTiposMovimiento WHERE IdCuentaDebe IS NULL")), 1);
    }
}

// ---- Warehouse selection -----------------------------------------------------------------------

struct Paso {
    // A juvSetBodegas call with %1 for the first report id and %2 for the second.
    const char* sentencia;
    const char* marcadasZ; // CHK of B01..B05 under the first id after the step
    const char* marcadasI; // ... and under the second
};

// The steps check several rules. Adding B05 twice keeps one mark. Lower-case 'b03' marks B03.
// Option G clears only a marked warehouse and does nothing for B02, which was never marked. Option
// A clears every mark of its own id, and none of these steps touch the other id.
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
        // replace fills whichever placeholder the statement uses, and leaves the string unchanged
        // where it has none.
        run(QString::fromLatin1(p.sentencia).replace(QLatin1String("%1"), z).replace(QLatin1String("%2"), i));
        EXPECT_EQ(marcas(z), QLatin1String(p.marcadasZ)) << p.sentencia;
        EXPECT_EQ(marcas(i), QLatin1String(p.marcadasI)) << p.sentencia;
    }
    const Result h = run(QStringLiteral("Exec juvGetBodegas @OPCION='H', @IDREPORTE='%1'").arg(i));
    EXPECT_EQ(column(h, "ESTADO").join(QString()), QStringLiteral("AAAAI"));
    // Row 1 is B02, whose name carries a non-ASCII letter.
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
    // Option C looks up one warehouse by code. Lower-case 'b03' finds it, and an unknown code
    // answers no rows.
    EXPECT_EQ(column(run(QStringLiteral("Exec juvGetBodegas @OPCION='C', @IDBODEGA = 'b03'")), "NOMBRE"),
              QStringList{QStringLiteral("Planta de Producción")});
    EXPECT_TRUE(run(QStringLiteral("Exec juvGetBodegas @OPCION='C', @IDBODEGA = 'B99'")).rows.isEmpty());
}

TEST_F(Existencias, SelectionWritesRefuseWhatTheyCannotStoreAndPurgeOldRows)
{
    // An unknown warehouse and an empty report id are both refused with messages that name what is
    // missing.
    EXPECT_EQ(refusal(db(), QStringLiteral("Exec juvSetBodegas @OPCION='F', @IDREPORTE='ZR1-x', @IDBODEGA='B99'")),
              QStringLiteral("La bodega 'B99' no existe."));
    EXPECT_EQ(refusal(db(), QStringLiteral("Exec juvSetBodegas @OPCION='F', @IDREPORTE='', @IDBODEGA='B01'")),
              QStringLiteral("Falta el identificador del reporte de la selección de bodegas."));
    // Rows a killed program left two days ago go at the next write of another id;
    // the writing id keeps its own.
    exec(db(), QStringLiteral("INSERT INTO BodegasSeleccion VALUES ('zr1-viejo', 'b01', datetime('now', 'localtime', "
                              "'-2 day')), ('zr1-propio', 'b02', datetime('now', 'localtime', '-2 day'))"));
    // The write under ZR1-PROPIO purges the two-day-old row of the other id. It keeps its own old
    // b02 row beside the new B03, which gives the count of 2 below.
    run(QStringLiteral("Exec juvSetBodegas @OPCION='F', @IDREPORTE='ZR1-PROPIO', @IDBODEGA='B03'"));
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM BodegasSeleccion WHERE IdReporteKey = 'zr1-viejo'")), 0);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM BodegasSeleccion WHERE IdReporteKey = 'zr1-propio'")), 2);
}

} // namespace
