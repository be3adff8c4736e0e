// The posting of inventory movements to the ledger (juvSetContaInventario):
// one balanced entry per date and type, regenerating, the ledger's drift and
// the refusals that change nothing.
#include "ExistenciasFixture.h"

#include "support/PartidasPrueba.h"

using namespace companydb;
using namespace companydb::test;
using namespace testing_support;

namespace {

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
    run(sentenciaEncabezado({88001, marzo(10), QStringLiteral("A mano")}));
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
    run(sentenciaEncabezado({88002, marzo(2), QStringLiteral("Grande")}));
    exec(db(), QStringLiteral("INSERT INTO ContaDiarioLineas (IdDiario, IdCuenta, Debe, Haber) VALUES"
                              " (88002, '110301001', %1, 0), (88002, '210101001', 0, %1)")
                   .arg(kMaxLineAmount + 100));
    EXPECT_EQ(errorRespuesta(run(sentenciaContabilizar(88002))),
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

} // namespace
