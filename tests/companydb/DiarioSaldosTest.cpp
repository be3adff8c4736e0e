// What posted entries add up to in the company database: balances of the chart
// and the catalogues, amounts at the limits, the company's kept totals, drafts
// that wait for their date, and long answers read in parts.
#include "DiarioFixture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

using namespace companydb;
using namespace companydb::test;

namespace {

// ---- What the journal adds to the chart and the catalogues ---------------------------------------

double saldo(const Result& r, const char* code)
{
    for (int i = 0; i < r.rows.size(); ++i)
        if (field(r, i, QStringLiteral("IdCuenta")) == QLatin1String(code))
            return field(r, i, QStringLiteral("Saldo")).toDouble();
    ADD_FAILURE() << "no account " << code;
    return 0;
}

TEST_F(Diario, BalancesCountPostedLinesOnly)
{
    const QString saldos = QStringLiteral("Exec juvGetContaCuentas @Opcion='08'");
    Result r = run(saldos);
    EXPECT_EQ(saldo(r, "110101001"), 36200.0) << "opening and this year's sales; drafts do not count";
    EXPECT_EQ(saldo(r, "110101000"), 36200.0);
    EXPECT_EQ(saldo(r, "110102001"), 350000.0 - 1850.75 - 18019.5);
    ASSERT_EQ(errorOf(contabilizar(9)), QString());
    r = run(saldos);
    EXPECT_EQ(saldo(r, "110101001"), 35955.0) << "the draft counts once posted";
    EXPECT_EQ(saldo(r, "110101000"), 35955.0);
    EXPECT_EQ(saldo(r, "620202001"), 245.0);
    EXPECT_EQ(saldo(r, "600000000"), 25193.1) << "1,850.75 + 8,500 + 12,000 + 1,076.95 + 1,520.40 + 245";
}

// A posted entry of one amount (ten-thousandths) from one account to another,
// written past the procedures (they may refuse its date or its amount).
void postedDirectly(Database& db, int id, const QDate& date, const char* debit, const char* credit, qlonglong amount)
{
    const QString fecha = date.toString(Qt::ISODate);
    const QString sqlText =
        QStringLiteral("INSERT INTO ContaDiario (IdDiario, IdTipoPartidaKey, Fecha, Detalle, IdUsuarioCrea,"
                       " IdUsuarioCreaKey, FechaCrea) VALUES (%1, 'dia', '%2', 'Prueba', 'admin', 'admin', '%2 08:00:00');"
                       " INSERT INTO ContaDiarioLineas (IdDiario, IdCuenta, Debe, Haber)"
                       " VALUES (%1, '%3', %5, 0), (%1, '%4', 0, %5);"
                       " UPDATE ContaDiario SET Estado = 'C', Numero = %1, IdUsuarioActualiza = 'admin',"
                       " FechaActualiza = '%2 08:00:00' WHERE IdDiario = %1;")
            .arg(id)
            .arg(fecha, QLatin1String(debit), QLatin1String(credit))
            .arg(amount);
    exec(db, sqlText.toUtf8().constData());
}

// 100.0001 from cash to sales on that date.
void postedOn(Database& db, int id, const QDate& date)
{
    postedDirectly(db, id, date, "110101001", "410101001", 1000001);
}

TEST_F(Diario, BalancesCountEntriesPostedUpToToday)
{
    const QString saldos = QStringLiteral("Exec juvGetContaCuentas @Opcion='08'");
    const QDate hoy = QDate::currentDate();
    postedOn(db(), 901, hoy.addDays(1));
    postedOn(db(), 902, hoy.addYears(1));
    Result r = run(saldos);
    EXPECT_EQ(saldo(r, "110101001"), 36200.0) << "entries dated after today do not count yet";
    EXPECT_EQ(saldo(r, "110101000"), 36200.0);
    EXPECT_EQ(saldo(r, "410101001"), -10000.0);

    postedOn(db(), 903, hoy);
    r = run(saldos);
    EXPECT_EQ(saldo(r, "110101001"), 36300.0001) << "today's entry counts, to the ten-thousandth";
    EXPECT_EQ(saldo(r, "110101000"), 36300.0001);
    EXPECT_EQ(saldo(r, "410101001"), -10100.0001);
}

TEST_F(Diario, AccountsAndCatalogueItemsUsedByLinesStay)
{
    // Items outside the map, so that only the journal line holds them.
    run(QStringLiteral("Exec juvSetContaSecciones @Opcion='01',@IdSeccion='TMP',@Seccion='Temporal',@Descripcion='',"
                       "@IdUsuario='admin'"));
    run(linea(7, "110101003", "OCC", "PRY", "TMP", "1", "0"));
    const struct {
        const char* statement;
        const char* message;
    } casos[] = {
        {"Exec juvSetContaSucursales @Opcion = '03', @IdSucursal='occ'",
         "La sucursal 'occ' tiene líneas de partidas; no se puede eliminar."},
        {"Exec juvSetContaCentroCosto @Opcion = '03', @IdCentroCosto='PRY'",
         "El centro de costo 'PRY' tiene líneas de partidas; no se puede eliminar."},
        {"Exec juvSetContaSecciones @Opcion = '03', @IdSeccion='TMP'",
         "La sección 'TMP' tiene líneas de partidas; no se puede eliminar."},
        {"Exec juvSetContaCuentas @Opcion='02',@IdCuenta='110101003',@Cuenta='Caja Chica',@IdTipoCuenta=1,"
         "@Suma='S',@Diario='N',@Sucursal='N',@CentroCosto='N',@Seccion='N',@Presupuesto='N',@IdUsuario='admin'",
         "La cuenta 1-1-01-01-003 tiene líneas de partidas; no puede ser totalizadora."},
        {"Exec juvSetContaCuentas @Opcion='03', @IdCuenta='110101003'",
         "La cuenta 1-1-01-01-003 tiene líneas de partidas; no se puede eliminar."},
    };
    for (const auto& c : casos)
        EXPECT_EQ(errorOf(QString::fromUtf8(c.statement)), QString::fromUtf8(c.message)) << c.statement;
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM ContaCuentas WHERE IdCuenta = '110101003' AND Suma = 'N'"), 1);

    // Without the line nothing holds them.
    run(QStringLiteral("Exec juvSetContaDiario @Opcion='06',@IdDiario=7"));
    for (const auto& c : casos)
        EXPECT_EQ(errorOf(QString::fromUtf8(c.statement)), QString()) << c.statement;
}

// ---- Amounts at the limits -----------------------------------------------------------------------

// The limits in ten-thousandths: 999,999,999,999.99 a line, 9,999,999,999,999.99
// the company's posted debits or credits.
constexpr qlonglong kLinea = 9'999'999'999'999'900LL;
constexpr qlonglong kEmpresa = 99'999'999'999'999'900LL;

// Cents, as "1234.56": the amount a line statement carries.
QString centavos(qlonglong diezMilesimos)
{
    return QStringLiteral("%1.%2").arg(diezMilesimos / 10000).arg((diezMilesimos % 10000) / 100, 2, 10, QLatin1Char('0'));
}

TEST_F(Diario, PostingsFillTheCompanyToItsLimitEveryBalanceStaysExactAndTheNextCentIsRefused)
{
    const QString saldos = QStringLiteral("Exec juvGetContaCuentas @Opcion='08'");
    const qlonglong contabilizado = scalar(
        db(), "SELECT sum(l.Debe) FROM ContaDiarioLineas l JOIN ContaDiario d ON d.IdDiario = l.IdDiario"
              " WHERE d.Estado = 'C'");
    const Result antes = run(saldos);

    // One entry whose own lines pass the company limit: eleven full lines a side.
    run(encabezado("01", 20, "{Y}-02-01", "admin", "Aporte", "DIA"));
    for (int i = 0; i < 11; ++i) {
        run(linea(20, "110101001", "", "", "", "999999999999.99", "0"));
        run(linea(20, "310101001", "", "", "", "0", "999999999999.99"));
    }
    EXPECT_EQ(errorOf(contabilizar(20)),
              QStringLiteral("Los montos de la partida 20 pasan de 9,999,999,999,999.99, el máximo que el programa "
                             "suma y muestra exactamente al centavo."));

    // Capital paid in cash up to the last cent the company may post.
    const qlonglong aporte = kEmpresa - contabilizado;
    run(encabezado("01", 21, "{Y}-02-01", "admin", "Aporte", "DIA"));
    for (qlonglong falta = aporte; falta > 0; falta -= std::min(falta, kLinea)) {
        const QString monto = centavos(std::min(falta, kLinea));
        run(linea(21, "110101001", "", "", "", monto.toLatin1().constData(), "0"));
        run(linea(21, "310101001", "", "", "", "0", monto.toLatin1().constData()));
    }
    ASSERT_EQ(errorOf(contabilizar(21)), QString());
    EXPECT_EQ(guardados(db()), Totales(kEmpresa, kEmpresa));
    EXPECT_EQ(recontados(db()), guardados(db()));

    // Every balance, posting or summary, is exact to the cent.
    const Result r = run(saldos);
    ASSERT_EQ(r.rows.size(), antes.rows.size());
    const auto exacto = [](const Result& res, const char* code) {
        return std::llround(saldo(res, code) * 100);
    };
    for (const char* code : {"110101001", "110101000", "110000000", "100000000"})
        EXPECT_EQ(exacto(r, code), exacto(antes, code) + aporte / 100) << code;
    for (const char* code : {"310101001", "300000000"})
        EXPECT_EQ(exacto(r, code), exacto(antes, code) - aporte / 100) << code;
    EXPECT_EQ(exacto(r, "200000000"), exacto(antes, "200000000"));

    // One cent more on any account is refused, and the balances stay as they were.
    run(encabezado("01", 22, "{Y}-02-02", "admin", "Un centavo", "DIA"));
    run(linea(22, "110101002", "", "", "", "0.01", "0"));
    run(linea(22, "110101003", "", "", "", "0", "0.01"));
    EXPECT_EQ(errorOf(contabilizar(22)),
              QStringLiteral("La partida 22 no se puede contabilizar: el total contabilizado del debe o del haber de "
                             "la empresa pasaría de 9,999,999,999,999.99, el máximo que el programa suma y muestra "
                             "exactamente al centavo."));
    EXPECT_EQ(estado(22), QStringLiteral("Pendiente"));
    EXPECT_EQ(run(saldos).rows, r.rows);
    EXPECT_EQ(guardados(db()), Totales(kEmpresa, kEmpresa));
}

// A file written past today's limits (by hand, or before they existed): sums
// beyond the integer range still come out exact, and a balance too large to
// show is refused with a message instead of SQLite's overflow.
TEST_F(Diario, BalancesOfAFileWrittenPastTheLimitsAreExactOrRefusedInSpanish)
{
    const QString saldos = QStringLiteral("Exec juvGetContaCuentas @Opcion='08'");
    const Result antes = run(saldos);
    // Cash takes 1.8e15 in debits and as much in credits: past 2^63 ten-thousandths each.
    constexpr qlonglong enorme = 9'000'000'000'000'000'000LL;
    const QDate hoy = QDate::currentDate();
    postedDirectly(db(), 901, hoy, "110101001", "110101002", enorme);
    postedDirectly(db(), 902, hoy, "110101002", "110101001", enorme);
    postedDirectly(db(), 903, hoy, "110101001", "110101002", enorme);
    postedDirectly(db(), 904, hoy, "110101002", "110101001", enorme);
    const Result r = run(saldos);
    EXPECT_EQ(r.rows, antes.rows);
    // The kept totals stop at the largest integer: still far past the limit.
    constexpr qlonglong tope = std::numeric_limits<qlonglong>::max();
    EXPECT_EQ(guardados(db()), Totales(tope, tope));
    EXPECT_EQ(scalar(db(), "SELECT typeof(Debe) = 'integer' AND typeof(Haber) = 'integer' FROM ContaDiarioTotales"), 1);
    EXPECT_EQ(errorOf(contabilizar(7)),
              QStringLiteral("La partida 7 no se puede contabilizar: el total contabilizado del debe o del haber de "
                             "la empresa pasaría de 9,999,999,999,999.99, el máximo que el programa suma y muestra "
                             "exactamente al centavo."));

    postedDirectly(db(), 905, hoy, "110101001", "110101002", 200'000'000'000'000'000LL);
    EXPECT_EQ(refusal(db(), saldos),
              QStringLiteral("Una suma de importes pasa de 9,999,999,999,999.99, el máximo que el programa suma y "
                             "muestra exactamente al centavo."));
}

// ---- The company's posted totals, kept -------------------------------------------------------------

TEST_F(Diario, KeptTotalsFollowEveryPostingAndEqualAFullRecount)
{
    const Totales demo = guardados(db());
    EXPECT_EQ(demo, recontados(db())) << "the demo's postings are kept too";
    EXPECT_GT(demo.first, 0);

    // Drafts count for nothing until they post.
    run(encabezado("01", 20, "{Y}-02-01", "admin", "Venta al contado", "DIA"));
    run(linea(20, "110101001", "", "", "", "1500.25", "0"));
    run(linea(20, "410101001", "CEN", "", "", "0", "1500.25"));
    run(QStringLiteral("Exec juvSetContaDiario @Opcion='06',@IdDiario=8"));
    EXPECT_EQ(guardados(db()), demo);

    const struct {
        int id;
        qlonglong monto; // each side
    } pasos[] = {{7, 4'123'000}, {9, 2'450'000}, {20, 15'002'500}};
    for (const auto& paso : pasos) {
        const Totales antes = guardados(db());
        ASSERT_EQ(errorOf(contabilizar(paso.id)), QString()) << paso.id;
        EXPECT_EQ(guardados(db()), Totales(antes.first + paso.monto, antes.second + paso.monto)) << paso.id;
        EXPECT_EQ(guardados(db()), recontados(db())) << paso.id;
    }

    // Refused postings add nothing; an entry posted by another writer (with a
    // later date, which counts toward the limit) is kept as well.
    run(encabezado("01", 21, "{Y}-02-01", "admin", "Descuadrada", "DIA"));
    run(linea(21, "110101001", "", "", "", "5", "0"));
    const Totales antes = guardados(db());
    EXPECT_NE(errorOf(contabilizar(21)), QString());
    EXPECT_EQ(guardados(db()), antes);
    postedOn(db(), 901, QDate::currentDate().addYears(1));
    EXPECT_EQ(guardados(db()), Totales(antes.first + 1000001, antes.second + 1000001));
    EXPECT_EQ(guardados(db()), recontados(db()));
}

// ---- Drafts without a date -----------------------------------------------------------------------

TEST_F(Diario, ADraftIsSavedWithoutDateOrTypeAndPostsOnceItHasThem)
{
    run(encabezado("01", 20, "", "admin", "", ""));
    const Result lista = run(QStringLiteral("Exec juvGetContaDiario @Opcion='01', @IdUsuario='admin'"));
    ASSERT_EQ(field(lista, 0, "IdDiario").toLongLong(), 20);
    EXPECT_TRUE(field(lista, 0, "Fecha").isNull());
    EXPECT_TRUE(field(lista, 0, "IdTipoPartida").isNull());
    EXPECT_EQ(field(lista, 0, "Estado"), "Pendiente");
    run(linea(20, "110101001", "", "", "", "5", "0"));
    run(linea(20, "110101002", "", "", "", "0", "5"));
    EXPECT_EQ(errorOf(contabilizar(20)), QStringLiteral("La partida 20 no tiene tipo de partida."));
    run(encabezado("02", 20, "", "admin", "", "DIA"));
    EXPECT_EQ(errorOf(contabilizar(20)), QStringLiteral("La partida 20 no tiene fecha."));
    run(encabezado("02", 20, "{Y}-02-01", "admin", "Completa", "DIA"));
    EXPECT_EQ(errorOf(contabilizar(20)), QString());
    // A posted entry keeps its date: the table refuses one without it.
    const RawOutcome sinFecha = execRaw(
        db(), QStringLiteral("INSERT INTO ContaDiario (IdDiario, IdTipoPartidaKey, Detalle, Estado, Numero, IdUsuarioCrea,"
                             " IdUsuarioCreaKey, FechaCrea, IdUsuarioActualiza, FechaActualiza) VALUES"
                             " (30, 'dia', '', 'C', 99, 'admin', 'admin', '2025-01-01', 'admin', '2025-01-01')"));
    EXPECT_EQ(sinFecha.code, SQLITE_CONSTRAINT_CHECK) << sinFecha.message.toStdString();
}

} // namespace

namespace {

// What a statement hands over while it is read.
struct Partes final : RowStream {
    void columns(const QStringList& names) override { columnas = names; }
    void rows(QList<QVariantList>&& part) override
    {
        tamanos.append(part.size());
        filas.append(std::move(part));
    }
    QStringList columnas;
    QList<qsizetype> tamanos;
    QList<QVariantList> filas;
};

} // namespace

TEST_F(Diario, LongAnswersComeInPartsThatTogetherAreTheWholeAnswer)
{
    // 300 posted entries of two lines in February: long enough for several parts.
    for (int id = 100; id < 400; ++id) {
        run(encabezado("01", id, "{Y}-02-10", "admin", "Venta", "DIA"));
        run(linea(id, "110101001", "", "", "", "10.25", "0"));
        run(linea(id, "410101001", "CEN", "", "", "0", "10.25"));
        ASSERT_EQ(errorOf(contabilizar(id)), QString()) << id;
    }
    const QStringList largas = {
        QStringLiteral("Exec juvGetContaDiario @Opcion='01', @IdUsuario='admin'"),
        conAno("Exec juvGetContaDiario @Opcion='04', @Inicial='{Y}-02-01', @Final='{Y}-02-28', @IdTipoPartida=''"),
        conAno("Exec juvGetContaMayor @Opcion='01', @Inicial='01/01/{Y}', @Final='31/12/{Y}', @IdCuenta='110101001',"
               " @PSaldos='N'"),
        conAno("Exec juvGetContaMayor @Opcion='02', @Inicial='01/01/{Y}', @Final='31/12/{Y}', @IdCuenta='410101001',"
               " @PSaldos='N'")};
    for (const QString& sentencia : largas) {
        const Result entera = run(sentencia);
        ASSERT_GT(entera.rows.size(), 300) << qPrintable(sentencia);
        Partes partes;
        const Result resto = db().execute(sentencia, &partes);
        EXPECT_EQ(partes.columnas, entera.columns) << qPrintable(sentencia);
        EXPECT_EQ(resto.columns, entera.columns) << qPrintable(sentencia);
        ASSERT_GE(partes.tamanos.size(), 2) << qPrintable(sentencia);
        EXPECT_EQ(partes.tamanos.value(0), 64) << "a page's worth first: " << qPrintable(sentencia);
        EXPECT_EQ(partes.tamanos.value(1), 128) << qPrintable(sentencia);
        EXPECT_EQ(partes.filas + resto.rows, entera.rows) << qPrintable(sentencia);
    }

    // A short answer comes whole at the end.
    Partes ninguna;
    const Result corta = db().execute(QStringLiteral("Exec juvGetContaDiario @Opcion='02', @IdDiario=100"), &ninguna);
    EXPECT_TRUE(ninguna.tamanos.isEmpty());
    EXPECT_EQ(corta.rows.size(), 2);
}
