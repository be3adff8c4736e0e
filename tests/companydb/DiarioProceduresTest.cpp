// Journal entries in the company database: the statement texts the forms send,
// exactly as they send them, on a fresh demo company; posting and its refusals;
// posted entries that never change; lines and headers; printed numbers.
#include "DiarioFixture.h"

#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace companydb;
using namespace companydb::test;

namespace {

// ---- The statements as the forms send them ----------------------------------------------

struct Sent {
    const char* text;
    QStringList columns;
    // An empty string means the statement must answer no rows.
    const char* firstColumn; // the first column of every row, joined by "|"
};

// Names a case in test output by its statement text.
void PrintTo(const Sent& c, std::ostream* os) { *os << c.text; }

class DiarioStatements : public Diario, public ::testing::WithParamInterface<Sent> {};

TEST_P(DiarioStatements, AnswerWithTheColumnsTheFormsAndReportsRead)
{
    const Sent& c = GetParam();
    // The year placeholders are filled in before sending, so the cases hold in any year.
    const Result r = run(conAno(c.text));
    EXPECT_EQ(r.columns, c.columns) << c.text;
    // The first expected column's values are joined with "|"; an empty result joins to "".
    EXPECT_EQ(column(r, c.columns.value(0).toLatin1().constData()).join(QLatin1Char('|')),
              QString::fromLatin1(c.firstColumn))
        << c.text;
}

// The column lists the forms and reports read, in order: the entry list (Opcion 01), the lines
// (02), the printed entry (03) and the journal book (04).
const QStringList kLista = {"IdDiario", "IdTipoPartida", "TipoPartida", "Fecha", "Detalle", "Estado", "IdUsuarioCrea",
                            "FechaCrea"};
const QStringList kLineas = {"IdTabla", "IdSucursal", "Sucursal", "IdCentroCosto", "CentroCosto", "IdSeccion",
                             "Seccion", "IdCuenta", "Cuenta", "CentroDeCosto", "Debe", "Haber"};
const QStringList kImpresa = {"Numero", "TipoPartida", "Fecha", "IdCuenta", "Cuenta", "CentroDeCosto", "Debe", "Haber",
                              "Detalle", "IdUsuarioCrea", "FechaCrea", "IdUsuarioActualiza", "FechaActualiza"};
const QStringList kLibro = {"IdDiario", "Numero", "Fecha", "IdUsuarioCrea", "FechaCrea", "IdUsuarioActualiza",
                            "FechaActualiza", "TipoPartida", "IdCuenta", "Cuenta", "CentroDeCosto", "Debe", "Haber",
                            "Detalle"};

// The lists come newest first. 'CONTADOR ' with capitals and a trailing space still finds
// contador's entries, and an unknown user or entry answers no rows. The printed entry repeats its
// number on every line. The book can be filtered by one type or, with '', show every type.
INSTANTIATE_TEST_SUITE_P(
    Table, DiarioStatements,
    ::testing::Values(
        Sent{"Exec juvGetContaDiario @Opcion='01', @IdUsuario='admin'", kLista, "7|4|3|1"},
        Sent{"Exec juvGetContaDiario @Opcion='01', @IdUsuario='CONTADOR '", kLista, "10|8|5|2"},
        Sent{"Exec juvGetContaDiario @Opcion='01', @IdUsuario='nadie'", kLista, ""},
        Sent{"Exec juvGetContaDiario @Opcion = '02', @IdDiario=5", kLineas, "15|16|17|18|19|20|21|22"},
        Sent{"Exec juvGetContaDiario @Opcion = '02', @IdDiario=999", kLineas, ""},
        Sent{"Exec juvGetContaDiario @Opcion='03', @IdDiario=5", kImpresa, "1|1|1|1|1|1|1|1"},
        Sent{"Exec juvGetContaDiario @Opcion='04', @Inicial='{Y}-01-01', @Final='{Y}-12-31', @IdTipoPartida='DIA'",
             kLibro, "3|3|3"},
        Sent{"Exec juvGetContaDiario @Opcion='04', @Inicial='{Y-1}-01-01', @Final='{Y-1}-12-31', @IdTipoPartida=''",
             kLibro, "1|1|1|1|1|1|2|2|2|10|10"},
        Sent{"Exec juvGetContaDiario @Opcion='06'", QStringList{"IdCuentaInicial", "IdCuentaFinal"}, "110101001"}));

TEST_F(Diario, LinesAnswerNamesTheirDimensionsAndExactAmounts)
{
    // Entry 5 carries the demo payroll, which DemoContableTest also checks: 2597.35 is 12.67 % of
    // 20,500.00.
    const Result r = run(QStringLiteral("Exec juvGetContaDiario @Opcion = '02', @IdDiario=5"));
    ASSERT_EQ(r.rows.size(), 8);
    EXPECT_EQ(column(r, "IdCuenta"), (QStringList{"610101001", "620101001", "610101004", "620101004", "210301005",
                                                  "210202002", "210301001", "110102001"}));
    // CentroDeCosto joins the branch, centre and section codes with " / " and stays empty for
    // lines without dimensions.
    EXPECT_EQ(column(r, "CentroDeCosto"),
              (QStringList{"CEN / VEN / MOS", "CEN / ADM", "CEN / VEN / MOS", "CEN / ADM", "", "", "", ""}));
    EXPECT_EQ(column(r, "Sucursal"), (QStringList{"Casa Matriz", "Casa Matriz", "Casa Matriz", "Casa Matriz", "", "", "", ""}));
    EXPECT_EQ(column(r, "Seccion"), (QStringList{"Mostrador", "", "Mostrador", "", "", "", "", ""}));
    EXPECT_EQ(field(r, 2, "Debe").toDouble(), 1076.95);
    EXPECT_EQ(field(r, 6, "Haber").toDouble(), 2597.35);
    EXPECT_EQ(field(r, 7, "Haber").toDouble(), 18019.5);
    EXPECT_EQ(field(r, 0, "Haber").toDouble(), 0.0);
    // The account range of Opcion '06' ends at the last journal account of the demo chart.
    EXPECT_EQ(field(run("Exec juvGetContaDiario @Opcion='06'"), 0, "IdCuentaFinal"), "630101003");
}

// ---- The road of an entry, statement by statement ------------------------------------------

TEST_F(Diario, AnEntryIsSavedChangedAndPostedWithItsPrintedNumber)
{
    // Opcion 01 creates entry 20. The lowercase type 'dia' is accepted, and the apostrophe is
    // doubled for the SQL string literal; only the detail contains "o'H".
    run(encabezado("01", 20, "{Y}-02-03", "contador", "Compra de o'Higgins", "dia").replace("o'H", "o''H"));
    // Opcion 02 rewrites the header: the printed entry later shows the new date, the new detail
    // and the type "Diario".
    run(encabezado("02", 20, "{Y}-02-04", "contador", "Compra de mobiliario", "DIA"));
    run(linea(20, "120103001", "", "", "", "1500.25", "0"));
    run(linea(20, "1-1-04-01-001", "", "", "", "180.03", "0")); // masked as typed: normalised
    run(linea(20, "110101001", "", "", "", "0", "1000"));
    const Result antes = run(QStringLiteral("Exec juvGetContaDiario @Opcion = '02', @IdDiario=20"));
    ASSERT_EQ(antes.rows.size(), 3);
    EXPECT_EQ(field(antes, 1, "IdCuenta"), "110401001");
    // The last line's IdTabla is kept so that line can be edited through Opcion 04.
    const qlonglong ultima = field(antes, 2, "IdTabla").toLongLong();
    // Debits 1500.25 + 180.03 = 1680.28 against 1000 of credit, printed with thousands separators
    // and two decimals.
    EXPECT_EQ(errorOf(contabilizar(20)), QStringLiteral("La partida 20 no cuadra: el debe suma 1,680.28 y el haber 1,000.00."));
    // Turns the last line into a credit of 1680.28, so both sides add to 1680.28.
    run(QStringLiteral("Exec juvSetContaDiario @Opcion='04',@IdTabla=%1,@IdDiario=20,@IdCuenta='110101001',"
                       "@IdSucursal='',@IdCentroCosto='',@IdSeccion='',@Debe=0,@Haber=1680.28")
            .arg(ultima));
    // Lists are per creating user, so contador's entry does not show up in admin's list.
    EXPECT_EQ(estado(20), QStringLiteral("(no está)")) << "contador's entry is not in admin's list";
    EXPECT_EQ(errorOf(contabilizar(20)), QString());

    const Result impresa = run(QStringLiteral("Exec juvGetContaDiario @Opcion='03', @IdDiario=20"));
    ASSERT_EQ(impresa.rows.size(), 3);
    // Numbers are handed out when an entry is posted; the demo already holds DIA 1 this year.
    EXPECT_EQ(field(impresa, 0, "Numero").toLongLong(), 2) << "the demo posted DIA 1 this year";
    EXPECT_EQ(field(impresa, 0, "TipoPartida"), "Diario");
    EXPECT_EQ(field(impresa, 0, "Fecha"), conAno("{Y}-02-04"));
    EXPECT_EQ(field(impresa, 0, "Detalle"), "Compra de mobiliario");
    EXPECT_EQ(field(impresa, 0, "IdUsuarioCrea"), "contador");
    // The user who posted, admin by default, is recorded as the one who updated the entry.
    EXPECT_EQ(field(impresa, 0, "IdUsuarioActualiza"), "admin");
    EXPECT_FALSE(field(impresa, 0, "FechaActualiza").toString().isEmpty());
    const Result lista = run(QStringLiteral("Exec juvGetContaDiario @Opcion='01', @IdUsuario='contador'"));
    // The newest entry heads contador's list.
    EXPECT_EQ(field(lista, 0, "IdDiario").toLongLong(), 20);
    EXPECT_EQ(field(lista, 0, "Estado"), "Contabilizada");
    EXPECT_EQ(field(lista, 0, "IdTipoPartida"), "DIA");
}

TEST_F(Diario, PrintedNumbersRunPerTypeAndYear)
{
    struct Caso {
        int id;
        const char* fecha;
        const char* tipo;
        qlonglong numero;
    };
    // Each type keeps its own series for the year: AJU goes 1, 2, 3; DIA and EGR continue at 2
    // after the demo's posted entry of each. The order of posting decides the number, not the
    // entry id, which is why 13 gets EGR 2.
    const Caso casos[] = {
        {20, "{Y}-01-20", "AJU", 1}, {21, "{Y}-01-21", "AJU", 2}, {22, "{Y}-01-22", "DIA", 2},
        {13, "{Y}-01-22", "EGR", 2}, {14, "{Y}-01-23", "AJU", 3},
    };
    for (const Caso& c : casos) {
        run(encabezado("01", c.id, c.fecha, "admin", "x", c.tipo));
        run(linea(c.id, "110101001", "", "", "", "10", "0"));
        run(linea(c.id, "110101002", "", "", "", "0", "10"));
        ASSERT_EQ(errorOf(contabilizar(c.id)), QString()) << c.id;
        EXPECT_EQ(field(run(QStringLiteral("Exec juvGetContaDiario @Opcion='03', @IdDiario=%1").arg(c.id)), 0,
                        "Numero")
                      .toLongLong(),
                  c.numero)
            << c.id;
    }
    EXPECT_EQ(errorOf(contabilizar(7)), QString());
    // Draft 7 continues its own type's series at 4.
    EXPECT_EQ(field(run("Exec juvGetContaDiario @Opcion='03', @IdDiario=7"), 0, "Numero").toLongLong(), 4);
}

TEST_F(Diario, TwoWorkstationsPostingTheSameTypeAndYearGetDistinctConsecutiveNumbers)
{
    // Drafts of the same type and year, half for each workstation.
    constexpr int perStation = 12;
    // 24 balanced drafts, ids 100 to 123, all DIA on the same date, so every posting competes for
    // the same series.
    for (int id = 100; id < 100 + 2 * perStation; ++id) {
        run(encabezado("01", id, "{Y}-01-15", "admin", "Concurrente", "DIA"));
        run(linea(id, "110101001", "", "", "", "1", "0"));
        run(linea(id, "110101002", "", "", "", "0", "1"));
    }
    struct Station {
        std::unique_ptr<Database> db;
        int firstId;
        QStringList answers; // the Error of each posting, or the refusal raised
    };
    // Each station posts through its own connection to the same company file.
    std::array<Station, 2> stations{Station{openAnother(), 100, {}}, Station{openAnother(), 100 + perStation, {}}};
    std::atomic<int> ready{0};
    // Each thread counts itself ready and spins until both are, so their postings overlap.
    const auto post = [&ready](Station& station) {
        ++ready;
        while (ready.load() < 2) {
        }
        for (int id = station.firstId; id < station.firstId + perStation; ++id) {
            try {
                // A successful posting answers an empty Error. A refusal thrown as Error keeps its
                // message, so both outcomes are collected.
                const Result r = station.db->execute(contabilizar(id));
                station.answers << r.rows.value(0).value(0).toString();
            } catch (const Error& e) {
                station.answers << e.message();
            }
        }
    };
    // std::ref makes the threads fill the stations in the array, not copies.
    std::thread a(post, std::ref(stations[0])), b(post, std::ref(stations[1]));
    a.join();
    b.join();

    const QString busy = QStringLiteral("La base de datos de la empresa está ocupada por otra estación; "
                                        "intente de nuevo.");
    int posted = 0;
    for (const Station& station : stations)
        for (const QString& answer : station.answers) {
            // The only refusal allowed is the busy message.
            EXPECT_TRUE(answer.isEmpty() || answer == busy) << answer.toStdString();
            posted += answer.isEmpty() ? 1 : 0;
        }
    // The demo posted DIA 1 this year; the rest follow without gaps or repeats.
    const QString thisYear = QStringLiteral(" FROM ContaDiario WHERE IdTipoPartidaKey = 'dia' AND Numero IS NOT NULL"
                                            " AND substr(Fecha, 1, 4) = '%1'")
                                 .arg(conAno("{Y}"));
    // Every empty answer must match an entry that really is posted.
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM ContaDiario WHERE IdDiario >= 100 AND Estado = 'C'")),
              posted);
    // Count, distinct count and maximum all equal to posted + 1 mean the numbers run from 1 to
    // posted + 1 with no gap or repeat.
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*)") + thisYear), posted + 1);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(DISTINCT Numero)") + thisYear), posted + 1);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT max(Numero)") + thisYear), posted + 1);
    EXPECT_EQ(posted, 2 * perStation) << "a five-second wait covers the other station's postings";
    // A posting counted twice or missed would make the kept totals differ from a recount.
    EXPECT_EQ(guardados(db()), recontados(db())) << "each posting added its lines to the kept totals once";
}

TEST_F(Diario, EveryDemoDraftPostsAndTheDemoHasWhatEachUserNeeds)
{
    // Each demo user needs both a pending and a posted entry in their own list.
    for (const char* usuario : {"admin", "contador", "auxiliar"}) {
        const QStringList estados = column(
            run(QStringLiteral("Exec juvGetContaDiario @Opcion='01', @IdUsuario='%1'").arg(QLatin1String(usuario))),
            "Estado");
        EXPECT_TRUE(estados.contains("Pendiente") && estados.contains("Contabilizada")) << usuario;
    }
    for (const int id : {7, 8, 9})
        EXPECT_EQ(errorOf(contabilizar(id)), QString()) << id;
    // After the demo's entries 1 to 10 the correlative stands at 11.
    EXPECT_EQ(field(run("Exec juvGetCorrelativo @TIPO='PACON'"), 0, "CORRELATIVO").toLongLong(), 11)
        << "the series goes on after the demo's entries";
}

// ---- Posting refused --------------------------------------------------------------------------

struct Rechazo {
    const char* nombre;
    const char* fecha;
    const char* tipo;
    std::vector<std::array<const char*, 6>> lineas; // account, branch, centre, section, debit, credit
    const char* usuario;
    // Runs straight on the database after the lines are in, to change accounts or the kept totals
    // before posting.
    const char* preparar; // SQL run before posting, or null
    const char* mensaje;
};

void PrintTo(const Rechazo& c, std::ostream* os) { *os << c.nombre; }

class DiarioRechazos : public Diario, public ::testing::WithParamInterface<Rechazo> {};

TEST_P(DiarioRechazos, SayWhatIsWrongAndPostNothing)
{
    const Rechazo& c = GetParam();
    run(encabezado("01", 20, c.fecha, "admin", "Prueba", c.tipo));
    for (const auto& l : c.lineas)
        run(linea(20, l[0], l[1], l[2], l[3], l[4], l[5]));
    if (c.preparar)
        exec(db(), c.preparar);
    // Snapshot of the kept totals: a refused posting must leave them exactly as they were.
    const Totales antes = guardados(db());
    EXPECT_EQ(errorOf(contabilizar(20, c.usuario)), conAno(c.mensaje));
    EXPECT_EQ(estado(20), QStringLiteral("Pendiente"));
    EXPECT_EQ(guardados(db()), antes);
    // A refused entry must also still have no printed number.
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM ContaDiario WHERE IdDiario = 20 AND Numero IS NULL"), 1);
}

// Balanced at 100.00 a side on two journal accounts with no dimensions.
const std::vector<std::array<const char*, 6>> kCuadrada = {{"110101001", "", "", "", "100", "0"},
                                                           {"110101002", "", "", "", "0", "100"}};

// Amounts are checked to the cent: 0.01 against 0.02 is already refused. Codes are printed with
// the mask. When both the type and the date are missing, the type is reported.
INSTANTIATE_TEST_SUITE_P(
    Table, DiarioRechazos,
    ::testing::Values(
        Rechazo{"SinLineas", "{Y}-02-01", "DIA", {}, "admin", nullptr, "La partida 20 no tiene líneas."},
        Rechazo{"Descuadrada", "{Y}-02-01", "DIA",
                {{"110101001", "", "", "", "100.01", "0"}, {"110101002", "", "", "", "0", "100"}}, "admin", nullptr,
                "La partida 20 no cuadra: el debe suma 100.01 y el haber 100.00."},
        Rechazo{"DescuadradaPorUnCentavo", "{Y}-02-01", "DIA",
                {{"110101001", "", "", "", "0.01", "0"}, {"110101002", "", "", "", "0", "0.02"}}, "admin",
                nullptr, "La partida 20 no cuadra: el debe suma 0.01 y el haber 0.02."},
        Rechazo{"CuentaTotalizadora", "{Y}-02-01", "DIA",
                {{"110101000", "", "", "", "100", "0"}, {"110101002", "", "", "", "0", "100"}}, "admin", nullptr,
                "La cuenta 1-1-01-01-000 es totalizadora; no recibe líneas de partida."},
        Rechazo{"CuentaInactivaEnDiario", "{Y}-02-01", "DIA", kCuadrada, "admin",
                "UPDATE ContaCuentas SET Diario = 'N' WHERE IdCuenta = '110101002'",
                "La cuenta 1-1-01-01-002 no está activa en diario."},
        Rechazo{"SinSucursal", "{Y}-02-01", "DIA",
                {{"110101001", "", "", "", "100", "0"}, {"410101001", "", "", "", "0", "100"}}, "admin", nullptr,
                "La cuenta 4-1-01-01-001 exige sucursal."},
        Rechazo{"SinCentroDeCosto", "{Y}-02-01", "DIA",
                {{"620202001", "CEN", "", "", "100", "0"}, {"110101002", "", "", "", "0", "100"}}, "admin", nullptr,
                "La cuenta 6-2-02-02-001 exige centro de costo."},
        Rechazo{"SinSeccion", "{Y}-02-01", "DIA",
                {{"610101001", "CEN", "VEN", "", "100", "0"}, {"110101002", "", "", "", "0", "100"}}, "admin",
                nullptr, "La cuenta 6-1-01-01-001 exige sección."},
        Rechazo{"SucursalFueraDelMapa", "{Y}-02-01", "DIA",
                {{"110101001", "", "", "", "100", "0"}, {"410101001", "OCC", "", "", "0", "100"}}, "admin", nullptr,
                "La sucursal 'OCC' de la cuenta 4-1-01-01-001 no está en el mapa de organización."},
        Rechazo{"CentroFueraDelMapa", "{Y}-02-01", "DIA",
                {{"620202001", "SUR", "ADM", "", "100", "0"}, {"110101002", "", "", "", "0", "100"}}, "admin",
                nullptr, "El centro de costo 'ADM' no está en el mapa bajo la sucursal 'SUR' (cuenta 6-2-02-02-001)."},
        Rechazo{"SeccionFueraDelMapa", "{Y}-02-01", "DIA",
                {{"610101001", "CEN", "VEN", "CON", "100", "0"}, {"110101002", "", "", "", "0", "100"}}, "admin",
                nullptr,
                "La sección 'CON' no está en el mapa bajo la sucursal 'CEN' y el centro de costo 'VEN' "
                "(cuenta 6-1-01-01-001)."},
        Rechazo{"MesCerrado", "{Y-1}-12-31", "DIA", kCuadrada, "admin", nullptr,
                "El mes de Diciembre de {Y-1} está cerrado; la partida 20 no se puede contabilizar."},
        Rechazo{"SinPeriodo", "{Y+5}-06-01", "DIA", kCuadrada, "admin", nullptr,
                "La fecha {Y+5}-06-01 no pertenece a ningún período contable."},
        Rechazo{"SinTipo", "{Y}-02-01", "", kCuadrada, "admin", nullptr, "La partida 20 no tiene tipo de partida."},
        Rechazo{"SinFecha", "", "DIA", kCuadrada, "admin", nullptr, "La partida 20 no tiene fecha."},
        Rechazo{"SinFechaNiTipo", "", "", kCuadrada, "admin", nullptr, "La partida 20 no tiene tipo de partida."},
        Rechazo{"UsuarioSinPermiso", "{Y}-02-01", "DIA", kCuadrada, "contador", nullptr,
                "El usuario 'contador' no tiene permiso para contabilizar partidas."},
        // The company limit is checked against the kept totals, not a recount
        // of the (here small) posted lines: 100.00 passes by one ten-thousandth.
        Rechazo{"TotalGuardadoDelDebeAlLimite", "{Y}-02-01", "DIA", kCuadrada, "admin",
                "UPDATE ContaDiarioTotales SET Debe = 99999999999999900 - 999999",
                "La partida 20 no se puede contabilizar: el total contabilizado del debe o del haber de la empresa "
                "pasaría de 9,999,999,999,999.99, el máximo que el programa suma y muestra exactamente al centavo."},
        Rechazo{"TotalGuardadoDelHaberAlLimite", "{Y}-02-01", "DIA", kCuadrada, "admin",
                "UPDATE ContaDiarioTotales SET Haber = 99999999999999900 - 999999",
                "La partida 20 no se puede contabilizar: el total contabilizado del debe o del haber de la empresa "
                "pasaría de 9,999,999,999,999.99, el máximo que el programa suma y muestra exactamente al centavo."},
        Rechazo{"SinTotalesGuardados", "{Y}-02-01", "DIA", kCuadrada, "admin", "DELETE FROM ContaDiarioTotales",
                "Faltan los totales contabilizados de la empresa; la partida 20 no se puede contabilizar."}));

// Refused postings leave posted entry 3 with its number 1.
TEST_F(Diario, PostingAPostedOrMissingEntryIsRefused)
{
    EXPECT_EQ(errorOf(contabilizar(3)), QStringLiteral("La partida 3 ya está contabilizada."));
    EXPECT_EQ(errorOf(contabilizar(999)), QStringLiteral("La partida 999 no existe."));
    EXPECT_EQ(field(run("Exec juvGetContaDiario @Opcion='03', @IdDiario=3"), 0, "Numero").toLongLong(), 1);
}

// ---- Posted entries never change -----------------------------------------------------------------

TEST_F(Diario, APostedEntryRefusesEveryChangeAndAcceptsTheSameHeaderAsANoOp)
{
    const Result antes = run(QStringLiteral("Exec juvGetContaDiario @Opcion='03', @IdDiario=3"));
    const QString fecha = field(antes, 0, "Fecha").toString();
    const qlonglong linea3 = field(run("Exec juvGetContaDiario @Opcion = '02', @IdDiario=3"), 0, "IdTabla").toLongLong();
    // The same header, with the type in lowercase and a trailing space, counts as no change and is
    // accepted.
    const QString mismo = QStringLiteral("Exec juvSetContaDiario @Opcion = '02',@IdDiario = 3,@Fecha = '%1'"
                                         ",@IdUsuario = 'admin',@Detalle = '%2',@IdTipoPartida = 'dia '")
                              .arg(fecha, field(antes, 0, "Detalle").toString());
    EXPECT_NO_THROW(run(mismo));

    // One change of every kind the forms can send: the detail, the type, a new line, an edited
    // line, a deleted line (05) and deleting the entry (06). Each must be refused with the same
    // opening words.
    const QString cambios[] = {
        QString(mismo).replace(QStringLiteral("sala de ventas"), QStringLiteral("sala")),
        QString(mismo).replace(QStringLiteral("'dia '"), QStringLiteral("'ING'")),
        linea(3, "110101001", "", "", "", "1", "0"),
        QStringLiteral("Exec juvSetContaDiario @Opcion='04',@IdTabla=%1,@IdDiario=3,@IdCuenta='110101001',"
                       "@IdSucursal='',@IdCentroCosto='',@IdSeccion='',@Debe=1,@Haber=0")
            .arg(linea3),
        QStringLiteral("Exec juvSetContaDiario @Opcion = '05', @IdTabla = %1").arg(linea3),
        QStringLiteral("Exec juvSetContaDiario @Opcion='06',@IdDiario=3"),
    };
    for (const QString& cambio : cambios)
        EXPECT_TRUE(refusal(db(), cambio).startsWith(QStringLiteral("La partida 3 está contabilizada; no se puede")))
            << cambio.toStdString();
    // Past the procedures too: the triggers refuse with their own message.
    const struct {
        const char* sqlText;
        const char* message;
    } directos[] = {
        {"UPDATE ContaDiarioLineas SET Debe = Debe + 1 WHERE IdDiario = 3",
         "La partida está contabilizada; no se puede modificar."},
        {"INSERT INTO ContaDiarioLineas (IdDiario, IdCuenta, Debe, Haber) VALUES (3, '110101001', 10000, 0)",
         "La partida está contabilizada; no se puede modificar."},
        {"DELETE FROM ContaDiarioLineas WHERE IdDiario = 3", "La partida está contabilizada; no se puede modificar."},
        {"UPDATE ContaDiario SET Detalle = 'otro' WHERE IdDiario = 3",
         "La partida está contabilizada; no se puede modificar."},
        {"DELETE FROM ContaDiario WHERE IdDiario = 3", "La partida está contabilizada; no se puede eliminar."},
    };
    // Direct SQL gets past the procedures, so the triggers must refuse it themselves, with
    // SQLITE_CONSTRAINT_TRIGGER and their own message.
    for (const auto& d : directos) {
        const RawOutcome outcome = execRaw(db(), QString::fromUtf8(d.sqlText));
        EXPECT_EQ(outcome.code, SQLITE_CONSTRAINT_TRIGGER) << d.sqlText;
        EXPECT_EQ(outcome.message, QString::fromUtf8(d.message)) << d.sqlText;
    }
    const Result despues = run(QStringLiteral("Exec juvGetContaDiario @Opcion='03', @IdDiario=3"));
    // Every printed field of entry 3 is unchanged, number included.
    EXPECT_EQ(despues.rows, antes.rows);
}

// ---- Lines and headers ---------------------------------------------------------------------------

TEST_F(Diario, ALineHasOneExactAmountNeverBothNeverNegative)
{
    run(encabezado("01", 20, "{Y}-03-01", "admin", "Montos", "DIA"));
    struct Caso {
        const char* debe;
        const char* haber;
        const char* rechazo; // null: accepted
    };
    // A line takes cents only: '7.100' passes because it is still 7.10, while 33.3333 does not.
    // Amounts written with thousands separators are refused. The per-line maximum is
    // 999,999,999,999.99, and a value far beyond it is refused with the same message.
    const Caso casos[] = {
        {"0.1", "0", nullptr},
        {"0.2", "0", nullptr},
        {"0", "0.3", nullptr},
        {"0", "0", "Indique un monto en el debe o en el haber."},
        {"5", "5", "Una línea lleva un monto en el debe o en el haber, no en ambos."},
        {"-1", "0", "Los montos de una línea no pueden ser negativos."},
        {"0", "-0.01", "Los montos de una línea no pueden ser negativos."},
        {"'1,000'", "0", "El monto del debe '1,000' no es válido."},
        // Cents only: the printed lines then add up to the printed total.
        {"12.50", "0", nullptr},
        {"'7.100'", "0", nullptr},
        {"33.3333", "0", "El monto del debe '33.3333' tiene más de dos decimales; una línea lleva centavos."},
        {"0", "0.001", "El monto del haber '0.001' tiene más de dos decimales; una línea lleva centavos."},
        {"1.00001", "0", "El monto del debe '1.00001' tiene más de dos decimales; una línea lleva centavos."},
        // The line limit, to the cent.
        {"999999999999.99", "0", nullptr},
        {"0", "999999999999.99", nullptr},
        {"1000000000000", "0", "El monto del debe '1000000000000' pasa del máximo de 999,999,999,999.99 por línea."},
        {"0", "'10000000000000000000000'",
         "El monto del haber '10000000000000000000000' pasa del máximo de 999,999,999,999.99 por línea."},
    };
    for (const Caso& c : casos) {
        // Every case is a new line on draft 20; accepted lines stay on it.
        const QString s = linea(20, "110101001", "", "", "", c.debe, c.haber);
        if (c.rechazo)
            EXPECT_EQ(refusal(db(), s), QString::fromUtf8(c.rechazo)) << c.debe << " " << c.haber;
        else
            EXPECT_NO_THROW(run(s)) << c.debe << " " << c.haber;
    }
}

TEST_F(Diario, HeaderAndLineRefusalsChangeNothing)
{
    // Each case must be refused before anything is written: a malformed date or 30 February, an
    // unknown type or user, an id already taken, a missing entry or line, a line of another entry,
    // an unknown account (printed masked), an unknown branch or centre.
    const struct {
        QString statement;
        const char* message;
    } casos[] = {
        {encabezado("01", 20, "__-__-____", "admin", "x", "DIA"), "La fecha '__-__-____' de la partida no es válida."},
        {encabezado("01", 20, "{Y}-02-30", "admin", "x", "DIA"), "La fecha '{Y}-02-30' de la partida no es válida."},
        {encabezado("01", 20, "{Y}-02-03", "admin", "x", "XYZ"), "El tipo de partida 'XYZ' no existe."},
        {encabezado("01", 20, "{Y}-02-03", "nadie", "x", "DIA"), "El usuario 'nadie' no existe."},
        {encabezado("01", 9, "{Y}-02-03", "admin", "x", "DIA"), "La partida 9 ya existe."},
        {encabezado("02", 99, "{Y}-02-03", "admin", "x", "DIA"), "La partida 99 no existe."},
        {linea(99, "110101001", "", "", "", "1", "0"), "La partida 99 no existe."},
        {linea(9, "119999999", "", "", "", "1", "0"), "La cuenta '1-1-99-99-999' no existe."},
        {linea(9, "620202001", "XX", "", "", "1", "0"), "La sucursal 'XX' no existe."},
        {linea(9, "620202001", "CEN", "ZZ", "", "1", "0"), "El centro de costo 'ZZ' no existe."},
        {QStringLiteral("Exec juvSetContaDiario @Opcion='04',@IdTabla=1,@IdDiario=9,@IdCuenta='110101001',"
                        "@IdSucursal='',@IdCentroCosto='',@IdSeccion='',@Debe=1,@Haber=0"),
         "La línea 1 no es de la partida 9."},
        {QStringLiteral("Exec juvSetContaDiario @Opcion = '05', @IdTabla = 9999"), "La línea 9999 no existe."},
        {QStringLiteral("Exec juvSetContaDiario @Opcion='06',@IdDiario=99"), "La partida 99 no existe."},
    };
    const qlonglong partidas = scalar(db(), "SELECT count(*) FROM ContaDiario");
    // Adding the debits to the line count detects any line added, removed or changed in its debit.
    const qlonglong lineas = scalar(db(), "SELECT total(Debe) + count(*) FROM ContaDiarioLineas");
    for (const auto& c : casos)
        EXPECT_EQ(refusal(db(), c.statement), conAno(c.message)) << c.statement.toStdString();
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM ContaDiario"), partidas);
    EXPECT_EQ(scalar(db(), "SELECT total(Debe) + count(*) FROM ContaDiarioLineas"), lineas);
}

TEST_F(Diario, DeletingADraftTakesItsLinesAlong)
{
    // Opcion 06 deletes draft 8 together with all its lines.
    run(QStringLiteral("Exec juvSetContaDiario @Opcion='06',@IdDiario=8"));
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM ContaDiarioLineas WHERE IdDiario = 8"), 0);
    EXPECT_EQ(column(run("Exec juvGetContaDiario @Opcion='01', @IdUsuario='contador'"), "IdDiario"),
              (QStringList{"10", "5", "2"}));
    const qlonglong primera = field(run("Exec juvGetContaDiario @Opcion = '02', @IdDiario=9"), 0, "IdTabla").toLongLong();
    // Deleting the first of draft 9's two lines leaves the other one.
    run(QStringLiteral("Exec juvSetContaDiario @Opcion = '05', @IdTabla = %1").arg(primera));
    EXPECT_EQ(run(QStringLiteral("Exec juvGetContaDiario @Opcion = '02', @IdDiario=9")).rows.size(), 1);
}

} // namespace
