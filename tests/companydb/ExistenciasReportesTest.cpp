// The inventory reports read from the company database: costed inventory,
// kardex, movement summary, stock by warehouse and the free zone, on the
// worked example and on the demo company.
#include "ExistenciasFixture.h"

using namespace companydb;
using namespace companydb::test;

namespace {

using DemoExistencias = CompanyDbTest;

// Checks the demo company's inventory data and posting. The demo opens with its movements already
// costed: more than 100 kardex rows, nothing waiting in InvCosteoPendiente, three warehouses and
// six movement types. It then posts inventory to accounting from January 1st of anio() to today
// and requires that posting to link every movement to a journal entry whose debits equal its
// credits.
TEST_F(DemoExistencias, TheDemoCompanysMovementsCostAndPost)
{
    EXPECT_GT(scalar(db(), QStringLiteral("SELECT count(*) FROM InvKardex")), 100);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM InvCosteoPendiente")), 0);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(DISTINCT IdBodegaKey) FROM InvMovimientos")), 3);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(DISTINCT IdMovimiento) FROM InvMovimientos")), 6);
    const QString hoy = QDate::currentDate().toString(Qt::ISODate);
    // The posting procedure answers with a row whose Error column is empty on success. ASSERT
    // stops the test here, so the two ledger checks below never run against a failed posting.
    ASSERT_EQ(field(run(QStringLiteral("Exec juvSetContaInventario @FechaInicial='%1-01-01',@FechaFinal='%2',"
                                       "@Regenera='N',@IdUsuario='admin'").arg(anio()).arg(hoy)),
                    0, "Error")
                  .toString(),
              QString());
    // A NULL IdDiario would mean a movement stayed outside the ledger after posting.
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM InvMovimientos WHERE IdDiario IS NULL")), 0);
    // Groups the lines of each journal entry reached through InvPartidas and keeps only the
    // unbalanced ones. A count of zero means each inventory entry balances.
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM (SELECT IdDiario FROM ContaDiarioLineas JOIN InvPartidas"
                                          " USING (IdDiario) GROUP BY IdDiario HAVING SUM(Debe) <> SUM(Haber))")),
              0);
}


// ---- Reports read from the ledger ----------------------------------------------------

TEST_F(Existencias, CostedInventoryAtADateForTheChosenWarehouses)
{
    ejemplo();
    // Option 'F' ties report 'ZR1-B02' to B02 and 'ZR1-B01' to B01. 'ZR1-NINGUNA' is given no
    // warehouse, and its rows carry the company's totals.
    run(QStringLiteral("Exec juvSetBodegas @OPCION='F', @IDREPORTE='ZR1-B02', @IDBODEGA='B02'"));
    run(QStringLiteral("Exec juvSetBodegas @OPCION='F', @IDREPORTE='ZR1-B01', @IDBODEGA='B01'"));
    // One expected row: the March day, the report id, and the balance, unit cost and cost as
    // decimal strings. A null saldo means no row at all.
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
        // The column list is checked before the empty case is handled, so even an empty result
        // must keep these eight columns.
        EXPECT_EQ(r.columns, QStringList({"IdArticulo", "IdPresentacion", "Articulo", "Presentacion", "Proveedor",
                                          "Saldo", "Costo_U", "Costo"}));
        if (!c.saldo) {
            EXPECT_TRUE(r.rows.isEmpty()) << c.dia;
            continue;
        }
        // The worked example holds a single article, so every case that has stock yields exactly
        // one row.
        ASSERT_EQ(r.rows.size(), 1) << c.dia << c.reporte;
        EXPECT_EQ(field(r, 0, "IdPresentacion").toLongLong(), 9001);
        EXPECT_EQ(field(r, 0, "Articulo").toString(), QStringLiteral("Articulo de prueba"));
        // Every warehouse carries the company's unit cost of 5.3667, and its cost is its share of
        // the company value. For example, B02's 8 of 48 units give 8*257.6/48 = 42.9333. On the
        // 7th, B01 alone holds 40 at 5.75 = 230.
        EXPECT_EQ(e4(r, 0, "Saldo"), cifra(c.saldo)) << c.dia << c.reporte;
        EXPECT_EQ(e4(r, 0, "Costo_U"), cifra(c.unitario)) << c.dia << c.reporte;
        EXPECT_EQ(e4(r, 0, "Costo"), cifra(c.costo)) << c.dia << c.reporte;
    }
    // Outside the code range, nothing.
    EXPECT_TRUE(run(inventario(marzo(16), "ZR1-NINGUNA", "A", "B")).rows.isEmpty());
}

// The kardex opens with a SALDO ANTERIOR row that carries the balance before the range. Each later
// row moves a quantity and a cost (PESO), and SALDO/SALDOCOSTO run on from that opening balance.
// On the 1st nothing came before, so the opening row is zero, followed by a purchase of 10 units
// at 50.
TEST_F(Existencias, KardexRunsBalancesFromTheBalanceBroughtForward)
{
    ejemplo();
    struct Linea {
        const char *movimiento, *cantidad, *peso, *saldo, *saldoCosto;
    };
    struct Caso {
        int desde, hasta;
        // An empty string asks for every warehouse. The two transfer legs then cancel, taking the
        // company from 40 back to 48 units and from 214.6667 back to 257.6.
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
        // Asserting the row count first keeps c.lineas[i] within range in the loop below.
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

// Option '02' of the movement summary gives the cost per movement type. The test cross-checks it
// against the kardex over the same range, 10th to 20th.
TEST_F(Existencias, MovementSummaryCostsEqualTheKardexMovementsByType)
{
    ejemplo();
    // From the 10th to the 20th: sales 64.40 + 16.10, both transfer legs 42.9333.
    const Result r = run(QStringLiteral("Exec juvRepMovInv @OPCION='02', @FECHA_INICIAL = '10-MAR-%1',"
                                        " @FECHA_FINAL = '20-MAR-%1'").arg(anio()));
    // Code 2 carries the two sales, 64.40 + 16.10 = 80.5. Codes 3 and 4 each carry one leg of the
    // transfer, 42.9333 apiece.
    EXPECT_EQ(column(r, "Codigo"), QStringList({"2", "3", "4"}));
    EXPECT_EQ(e4(r, 0, "Costo"), cifra("80.5"));
    EXPECT_EQ(e4(r, 1, "Costo"), cifra("42.9333"));
    EXPECT_EQ(e4(r, 2, "Costo"), cifra("42.9333"));
    const Result k = run(kardex(marzo(10), marzo(20)));
    std::map<qlonglong, std::int64_t> porTipo;
    // Starting at row 1 skips SALDO ANTERIOR. std::abs is needed because outgoing rows carry a
    // negative PESO, as the sale's -64.4 does, while the summary reports positive costs.
    for (int i = 1; i < k.rows.size(); ++i)
        porTipo[field(k, i, "IDMOVIMIENTO").toLongLong()] += std::abs(e4(k, i, "PESO"));
    // The kardex and the summary must name the same set of types, not just agree on the types they
    // share.
    ASSERT_EQ(porTipo.size(), std::size_t(r.rows.size()));
    for (int i = 0; i < r.rows.size(); ++i)
        EXPECT_EQ(porTipo[field(r, i, "Codigo").toLongLong()], e4(r, i, "Costo"));
}

// Shows that the inventory report costs pending movements before it reads. The result is 45 + 5 =
// 50 units and 241.50 + 40 = 281.50.
TEST_F(Existencias, ReportsCostPendingMovementsBeforeReading)
{
    ejemplo();
    movimiento({1, 21, "B01", "5", "8"}); // not costed yet: 45 + 5 units, 241.50 + 40
    const Result r = run(inventario(marzo(21)));
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(e4(r, 0, "Saldo"), cifra("50"));
    EXPECT_EQ(e4(r, 0, "Costo"), cifra("281.5"));
}

// Each statement must come back refused with a message: the impossible date 31-02-2026, @Tipo '04'
// with report 'X', month 13 in the kardex, and option '01' of the summary.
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
    // 'IR1-B02' is tied to B02. 'IR1-TODAS' is given no warehouse, so it lists both.
    run(QStringLiteral("Exec juvSetBodegas @OPCION='F', @IDREPORTE='IR1-B02', @IDBODEGA='B02'"));
    // The company holds 42.5 worth 228.0833 (5.3667 each): B01 37.5 of them,
    // 37.5*228.0833/42.5 = 201.24997; B02 5, 26.83333.
    struct Caso {
        const char* sentencia;
        QStringList bodegas, cantidades, totales;
    };
    // Option '02' with bounds '' and 'prueba' returns the same rows as option '01' over
    // PRUEBA..PRUEBA. The Q..Z range leaves out PRUEBA, so that case yields no rows.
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
            // The unit cost is the company-wide 5.3667 whichever warehouse the row belongs to.
            EXPECT_EQ(e4(r, i, "COSTO_P"), cifra("5.3667")) << c.sentencia;
            EXPECT_EQ(e4(r, i, "TOTAL_P"), cifra(c.totales[i].toLatin1().constData())) << c.sentencia;
        }
    }
    // Option '03' is refused with a message.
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
    // Dates the movement tomorrow: 100 units at 9 into B01. B01's row must still show 37.5 worth
    // 201.25, as in the previous test.
    movimiento({1, 0, "B01", "100", "9"}, QDate::currentDate().addDays(1).toString(Qt::ISODate));
    const Result r = run(QStringLiteral("Exec juvRepInventario2025 @IDREPORTE = 'IR1-TODAS', @CINICIAL='PRUEBA',"
                                        " @CFINAL='PRUEBA', @Opcion='02'"));
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(field(r, 0, "IDBODEGA").toString(), QStringLiteral("B01"));
    EXPECT_EQ(e4(r, 0, "CANTIDAD_P"), cifra("37.5"));
    EXPECT_EQ(e4(r, 0, "TOTAL_P"), cifra("201.25"));
}

// Builds the free-zone stock call for a date. The default bounds PRUEBA..PRUEBA limit it to the
// article of the example.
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
        // SCOPED_TRACE above tags every failure inside this loop with the case's day.
        const Result z = run(zonaFranca(marzo(c.dia)));
        EXPECT_EQ(z.columns, QStringList({"IDBODEGA", "BODEGA", "IDARTICULO", "ARTICULO", "PRESENTACION",
                                          "DescripcionProveedor", "DUA", "LOTE", "FPROD", "FVEN", "CANTIDAD_P",
                                          "COSTO", "TOTAL"}));
        // On the 31st nothing is left, so the result must be empty while its column list is still
        // checked.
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
            // The free zone and the costed inventory must agree exactly on the quantity and the
            // total of each warehouse at each date.
            EXPECT_EQ(e4(inv, 0, "Saldo"), e4(z, i, "CANTIDAD_P"));
            EXPECT_EQ(e4(inv, 0, "Costo"), e4(z, i, "TOTAL"));
        }
    }
    EXPECT_TRUE(run(zonaFranca(marzo(16), "Q", "Z")).rows.isEmpty());
    // An impossible date, 2026-02-31, and option '02' must both be refused.
    for (const QString& sentencia :
         {zonaFranca(QStringLiteral("2026-02-31")),
          QStringLiteral("Exec juvRepInventarioZ @Opcion='02', @CINICIAL='', @CFINAL='', @fFinal = '2026-03-01'")})
        EXPECT_FALSE(refusal(db(), sentencia).isEmpty()) << sentencia.toStdString();
}

// Lookups by code. The article code 'prueba ' with a trailing space still finds the article. The
// batch 'L-01' is found whether written 'L-01' or 'l-01', but not under another article and not
// with an empty number.
TEST_F(Existencias, KardexChecksFindAnArticleAndABatchByCode)
{
    // The batch is inserted straight into the table for article key 'prueba', with id 7001, which
    // the lookups below must return.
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
        // Each lookup answers with a single column, so the value is read at rows[0][0].
        EXPECT_EQ(r.columns, QStringList{QString::fromLatin1(c.columna)}) << c.sentencia;
        if (!c.valor) {
            EXPECT_TRUE(r.rows.isEmpty()) << c.sentencia;
            continue;
        }
        ASSERT_EQ(r.rows.size(), 1) << c.sentencia;
        EXPECT_EQ(r.rows[0][0].toString(), QString::fromLatin1(c.valor)) << c.sentencia;
    }
}

// On the demo, each article's kardex from 2000-01-01 to today must end on the balance and cost the
// inventory shows for it. The absolute PESO of every kardex movement, summed over all articles,
// must equal the summary's total cost over the same span.
TEST_F(DemoExistencias, InventoryKardexAndSummaryAgreeOnTheDemo)
{
    const QString hoy = QDate::currentDate().toString(Qt::ISODate);
    const Result inv = run(inventario(hoy, "ZR1-DEMO", "", ""));
    ASSERT_GT(inv.rows.size(), 3);
    __int128 valorInventario = 0;
    for (int i = 0; i < inv.rows.size(); ++i) {
        valorInventario += e4(inv, i, "Costo");
        // Filters this kardex by the inventory row's own presentation and article across every
        // warehouse, so its last row is that line's final running balance.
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
    // Lists each article that has kardex rows, going from the kardex through Presentaciones to
    // Articulos.
    sql::Statement articulos = sql::Statement::prepare(
        db().handle(), QStringLiteral("SELECT DISTINCT a.IdArticulo FROM InvKardex k JOIN Presentaciones p"
                                      " USING (IdPresentacion) JOIN Articulos a ON a.IdArticuloKey = p.IdArticuloKey"));
    while (articulos.step()) {
        // Passes presentation 0 and only the article code, so that each article's movements are
        // counted once in the total.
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
    // Both sides are exact integer sums, so any difference of even one unit fails.
    EXPECT_EQ(costos, pesos);
}

} // namespace
