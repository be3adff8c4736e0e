// Journal entries in the company database: the statement texts the forms send,
// exactly as they send them, on a fresh demo company; posting and its refusals;
// posted entries that never change; exact amounts; printed numbers.
#include "Fixture.h"

#include "companydb/Migrations.h"

#include <QDate>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <array>
#include <atomic>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

using namespace companydb;
using namespace companydb::test;

namespace {

// "{Y}" is this year, "{Y-1}" last year, "{Y+5}" a year without a period.
QString conAno(const char* text)
{
    const int y = QDate::currentDate().year();
    return QString::fromUtf8(text)
        .replace(QLatin1String("{Y-1}"), QString::number(y - 1))
        .replace(QLatin1String("{Y+5}"), QString::number(y + 5))
        .replace(QLatin1String("{Y}"), QString::number(y));
}

// The header as the entry form saves it.
QString encabezado(const char* opcion, int id, const char* fecha, const char* usuario, const char* detalle,
                   const char* tipo)
{
    return conAno("Exec juvSetContaDiario @Opcion = '%1',@IdDiario = %2,@Fecha = '%3',@IdUsuario = '%4'"
                  ",@Detalle = '%5',@IdTipoPartida = '%6'")
        .arg(QLatin1String(opcion))
        .arg(id)
        .arg(conAno(fecha), QLatin1String(usuario), QString::fromUtf8(detalle), QLatin1String(tipo));
}

// A new line as the line dialog saves it.
QString linea(int id, const char* cuenta, const char* sucursal, const char* centro, const char* seccion,
              const char* debe, const char* haber)
{
    return QStringLiteral("Exec juvSetContaDiario @Opcion='03',@IdDiario=%1,@IdCuenta='%2',@IdSucursal='%3'"
                          ",@IdCentroCosto='%4',@IdSeccion='%5',@Debe=%6,@Haber=%7")
        .arg(id)
        .arg(QLatin1String(cuenta), QLatin1String(sucursal), QLatin1String(centro), QLatin1String(seccion),
             QLatin1String(debe), QLatin1String(haber));
}

QString contabilizar(int id, const char* usuario = "admin")
{
    return QStringLiteral("Exec juvSetContaDiario @Opcion = '07', @IdDiario=%1,@IdUsuario='%2'")
        .arg(id)
        .arg(QLatin1String(usuario));
}

// The company's posted debits and credits (ten-thousandths): as the company
// keeps them, and as a full recount of its posted lines gives them.
using Totales = std::pair<qlonglong, qlonglong>;

Totales guardados(Database& db)
{
    return {scalar(db, "SELECT Debe FROM ContaDiarioTotales"), scalar(db, "SELECT Haber FROM ContaDiarioTotales")};
}

Totales recontados(Database& db)
{
    const QLatin1String contabilizadas(
        " FROM ContaDiarioLineas l JOIN ContaDiario d ON d.IdDiario = l.IdDiario WHERE d.Estado = 'C'");
    return {scalar(db, QLatin1String("SELECT IFNULL(sum(l.Debe), 0)") + contabilizadas),
            scalar(db, QLatin1String("SELECT IFNULL(sum(l.Haber), 0)") + contabilizadas)};
}

class Diario : public CompanyDbTest {
protected:
    QString errorOf(const QString& statement) { return field(run(statement), 0, QStringLiteral("Error")).toString(); }
    QString estado(int id)
    {
        const Result r = run(QStringLiteral("Exec juvGetContaDiario @Opcion='01', @IdUsuario='admin'"));
        for (int i = 0; i < r.rows.size(); ++i)
            if (field(r, i, QStringLiteral("IdDiario")).toLongLong() == id)
                return field(r, i, QStringLiteral("Estado")).toString();
        return QStringLiteral("(no está)");
    }
};

// ---- The statements as the forms send them ----------------------------------------------

struct Sent {
    const char* text;
    QStringList columns;
    const char* firstColumn; // the first column of every row, joined by "|"
};

void PrintTo(const Sent& c, std::ostream* os) { *os << c.text; }

class DiarioStatements : public Diario, public ::testing::WithParamInterface<Sent> {};

TEST_P(DiarioStatements, AnswerWithTheColumnsTheFormsAndReportsRead)
{
    const Sent& c = GetParam();
    const Result r = run(conAno(c.text));
    EXPECT_EQ(r.columns, c.columns) << c.text;
    EXPECT_EQ(column(r, c.columns.value(0).toLatin1().constData()).join(QLatin1Char('|')),
              QString::fromLatin1(c.firstColumn))
        << c.text;
}

const QStringList kLista = {"IdDiario", "IdTipoPartida", "TipoPartida", "Fecha", "Detalle", "Estado", "IdUsuarioCrea",
                            "FechaCrea"};
const QStringList kLineas = {"IdTabla", "IdSucursal", "Sucursal", "IdCentroCosto", "CentroCosto", "IdSeccion",
                             "Seccion", "IdCuenta", "Cuenta", "CentroDeCosto", "Debe", "Haber"};
const QStringList kImpresa = {"Numero", "TipoPartida", "Fecha", "IdCuenta", "Cuenta", "CentroDeCosto", "Debe", "Haber",
                              "Detalle", "IdUsuarioCrea", "FechaCrea", "IdUsuarioActualiza", "FechaActualiza"};
const QStringList kLibro = {"IdDiario", "Numero", "Fecha", "IdUsuarioCrea", "FechaCrea", "IdUsuarioActualiza",
                            "FechaActualiza", "TipoPartida", "IdCuenta", "Cuenta", "CentroDeCosto", "Debe", "Haber",
                            "Detalle"};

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
    const Result r = run(QStringLiteral("Exec juvGetContaDiario @Opcion = '02', @IdDiario=5"));
    ASSERT_EQ(r.rows.size(), 8);
    EXPECT_EQ(column(r, "IdCuenta"), (QStringList{"610101001", "620101001", "610101004", "620101004", "210301005",
                                                  "210202002", "210301001", "110102001"}));
    EXPECT_EQ(column(r, "CentroDeCosto"),
              (QStringList{"CEN / VEN / MOS", "CEN / ADM", "CEN / VEN / MOS", "CEN / ADM", "", "", "", ""}));
    EXPECT_EQ(column(r, "Sucursal"), (QStringList{"Casa Matriz", "Casa Matriz", "Casa Matriz", "Casa Matriz", "", "", "", ""}));
    EXPECT_EQ(column(r, "Seccion"), (QStringList{"Mostrador", "", "Mostrador", "", "", "", "", ""}));
    EXPECT_EQ(field(r, 2, "Debe").toDouble(), 1076.95);
    EXPECT_EQ(field(r, 6, "Haber").toDouble(), 2597.35);
    EXPECT_EQ(field(r, 7, "Haber").toDouble(), 18019.5);
    EXPECT_EQ(field(r, 0, "Haber").toDouble(), 0.0);
    EXPECT_EQ(field(run("Exec juvGetContaDiario @Opcion='06'"), 0, "IdCuentaFinal"), "630101003");
}

// ---- The road of an entry, statement by statement ------------------------------------------

TEST_F(Diario, AnEntryIsSavedChangedAndPostedWithItsPrintedNumber)
{
    run(encabezado("01", 20, "{Y}-02-03", "contador", "Compra de o'Higgins", "dia").replace("o'H", "o''H"));
    run(encabezado("02", 20, "{Y}-02-04", "contador", "Compra de mobiliario", "DIA"));
    run(linea(20, "120103001", "", "", "", "1500.25", "0"));
    run(linea(20, "1-1-04-01-001", "", "", "", "180.03", "0")); // masked as typed: normalised
    run(linea(20, "110101001", "", "", "", "0", "1000"));
    const Result antes = run(QStringLiteral("Exec juvGetContaDiario @Opcion = '02', @IdDiario=20"));
    ASSERT_EQ(antes.rows.size(), 3);
    EXPECT_EQ(field(antes, 1, "IdCuenta"), "110401001");
    const qlonglong ultima = field(antes, 2, "IdTabla").toLongLong();
    EXPECT_EQ(errorOf(contabilizar(20)), QStringLiteral("La partida 20 no cuadra: el debe suma 1,680.28 y el haber 1,000.00."));
    run(QStringLiteral("Exec juvSetContaDiario @Opcion='04',@IdTabla=%1,@IdDiario=20,@IdCuenta='110101001',"
                       "@IdSucursal='',@IdCentroCosto='',@IdSeccion='',@Debe=0,@Haber=1680.28")
            .arg(ultima));
    EXPECT_EQ(estado(20), QStringLiteral("(no está)")) << "contador's entry is not in admin's list";
    EXPECT_EQ(errorOf(contabilizar(20)), QString());

    const Result impresa = run(QStringLiteral("Exec juvGetContaDiario @Opcion='03', @IdDiario=20"));
    ASSERT_EQ(impresa.rows.size(), 3);
    EXPECT_EQ(field(impresa, 0, "Numero").toLongLong(), 2) << "the demo posted DIA 1 this year";
    EXPECT_EQ(field(impresa, 0, "TipoPartida"), "Diario");
    EXPECT_EQ(field(impresa, 0, "Fecha"), conAno("{Y}-02-04"));
    EXPECT_EQ(field(impresa, 0, "Detalle"), "Compra de mobiliario");
    EXPECT_EQ(field(impresa, 0, "IdUsuarioCrea"), "contador");
    EXPECT_EQ(field(impresa, 0, "IdUsuarioActualiza"), "admin");
    EXPECT_FALSE(field(impresa, 0, "FechaActualiza").toString().isEmpty());
    const Result lista = run(QStringLiteral("Exec juvGetContaDiario @Opcion='01', @IdUsuario='contador'"));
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
    EXPECT_EQ(field(run("Exec juvGetContaDiario @Opcion='03', @IdDiario=7"), 0, "Numero").toLongLong(), 4);
}

TEST_F(Diario, TwoWorkstationsPostingTheSameTypeAndYearGetDistinctConsecutiveNumbers)
{
    // Drafts of the same type and year, half for each workstation.
    constexpr int perStation = 12;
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
    std::array<Station, 2> stations{Station{openAnother(), 100, {}}, Station{openAnother(), 100 + perStation, {}}};
    std::atomic<int> ready{0};
    const auto post = [&ready](Station& station) {
        ++ready;
        while (ready.load() < 2) {
        }
        for (int id = station.firstId; id < station.firstId + perStation; ++id) {
            try {
                const Result r = station.db->execute(contabilizar(id));
                station.answers << r.rows.value(0).value(0).toString();
            } catch (const Error& e) {
                station.answers << e.message();
            }
        }
    };
    std::thread a(post, std::ref(stations[0])), b(post, std::ref(stations[1]));
    a.join();
    b.join();

    const QString busy = QStringLiteral("La base de datos de la empresa está ocupada por otra estación; "
                                        "intente de nuevo.");
    int posted = 0;
    for (const Station& station : stations)
        for (const QString& answer : station.answers) {
            EXPECT_TRUE(answer.isEmpty() || answer == busy) << answer.toStdString();
            posted += answer.isEmpty() ? 1 : 0;
        }
    // The demo posted DIA 1 this year; the rest follow without gaps or repeats.
    const QString thisYear = QStringLiteral(" FROM ContaDiario WHERE IdTipoPartidaKey = 'dia' AND Numero IS NOT NULL"
                                            " AND substr(Fecha, 1, 4) = '%1'")
                                 .arg(conAno("{Y}"));
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM ContaDiario WHERE IdDiario >= 100 AND Estado = 'C'")),
              posted);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*)") + thisYear), posted + 1);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(DISTINCT Numero)") + thisYear), posted + 1);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT max(Numero)") + thisYear), posted + 1);
    EXPECT_EQ(posted, 2 * perStation) << "a five-second wait covers the other station's postings";
    EXPECT_EQ(guardados(db()), recontados(db())) << "each posting added its lines to the kept totals once";
}

TEST_F(Diario, EveryDemoDraftPostsAndTheDemoHasWhatEachUserNeeds)
{
    for (const char* usuario : {"admin", "contador", "auxiliar"}) {
        const QStringList estados = column(
            run(QStringLiteral("Exec juvGetContaDiario @Opcion='01', @IdUsuario='%1'").arg(QLatin1String(usuario))),
            "Estado");
        EXPECT_TRUE(estados.contains("Pendiente") && estados.contains("Contabilizada")) << usuario;
    }
    for (const int id : {7, 8, 9})
        EXPECT_EQ(errorOf(contabilizar(id)), QString()) << id;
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
    const Totales antes = guardados(db());
    EXPECT_EQ(errorOf(contabilizar(20, c.usuario)), conAno(c.mensaje));
    EXPECT_EQ(estado(20), QStringLiteral("Pendiente"));
    EXPECT_EQ(guardados(db()), antes);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM ContaDiario WHERE IdDiario = 20 AND Numero IS NULL"), 1);
}

const std::vector<std::array<const char*, 6>> kCuadrada = {{"110101001", "", "", "", "100", "0"},
                                                           {"110101002", "", "", "", "0", "100"}};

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
    const QString mismo = QStringLiteral("Exec juvSetContaDiario @Opcion = '02',@IdDiario = 3,@Fecha = '%1'"
                                         ",@IdUsuario = 'admin',@Detalle = '%2',@IdTipoPartida = 'dia '")
                              .arg(fecha, field(antes, 0, "Detalle").toString());
    EXPECT_NO_THROW(run(mismo));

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
    for (const auto& d : directos) {
        const RawOutcome outcome = execRaw(db(), QString::fromUtf8(d.sqlText));
        EXPECT_EQ(outcome.code, SQLITE_CONSTRAINT_TRIGGER) << d.sqlText;
        EXPECT_EQ(outcome.message, QString::fromUtf8(d.message)) << d.sqlText;
    }
    const Result despues = run(QStringLiteral("Exec juvGetContaDiario @Opcion='03', @IdDiario=3"));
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
        const QString s = linea(20, "110101001", "", "", "", c.debe, c.haber);
        if (c.rechazo)
            EXPECT_EQ(refusal(db(), s), QString::fromUtf8(c.rechazo)) << c.debe << " " << c.haber;
        else
            EXPECT_NO_THROW(run(s)) << c.debe << " " << c.haber;
    }
}

TEST_F(Diario, HeaderAndLineRefusalsChangeNothing)
{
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
    const qlonglong lineas = scalar(db(), "SELECT total(Debe) + count(*) FROM ContaDiarioLineas");
    for (const auto& c : casos)
        EXPECT_EQ(refusal(db(), c.statement), conAno(c.message)) << c.statement.toStdString();
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM ContaDiario"), partidas);
    EXPECT_EQ(scalar(db(), "SELECT total(Debe) + count(*) FROM ContaDiarioLineas"), lineas);
}

TEST_F(Diario, DeletingADraftTakesItsLinesAlong)
{
    run(QStringLiteral("Exec juvSetContaDiario @Opcion='06',@IdDiario=8"));
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM ContaDiarioLineas WHERE IdDiario = 8"), 0);
    EXPECT_EQ(column(run("Exec juvGetContaDiario @Opcion='01', @IdUsuario='contador'"), "IdDiario"),
              (QStringList{"10", "5", "2"}));
    const qlonglong primera = field(run("Exec juvGetContaDiario @Opcion = '02', @IdDiario=9"), 0, "IdTabla").toLongLong();
    run(QStringLiteral("Exec juvSetContaDiario @Opcion = '05', @IdTabla = %1").arg(primera));
    EXPECT_EQ(run(QStringLiteral("Exec juvGetContaDiario @Opcion = '02', @IdDiario=9")).rows.size(), 1);
}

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

// A file as the program left it at migration 5, with a chart of three
// accounts, the type "DIA" and `datos`; then opened as this program opens it.
std::unique_ptr<Database> archivoEnMigracion5(const QTemporaryDir& dir, const QString& datos)
{
    const QString file = dir.filePath(QStringLiteral("antigua.orvanta"));
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open(file.toUtf8().constData(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr), SQLITE_OK);
    migrate(raw, 5);
    const QString script =
        QStringLiteral("INSERT INTO ContaTiposCuentas VALUES (1, 'Activo');"
                       "INSERT INTO ContaCuentas (IdCuenta, Cuenta, CuentaKey, IdTipoCuenta, IdCuentaPadre, Suma, Diario,"
                       " Presupuesto, Sucursal, CentroCosto, Seccion, IdUsuarioCrea, FechaCrea) VALUES"
                       " ('1000', 'Activo', 'activo', 1, NULL, 'S', 'N', 'N', 'N', 'N', 'N', 'admin', '2020-01-01 08:00:00'),"
                       " ('1001', 'Caja', 'caja', 1, '1000', 'N', 'S', 'N', 'N', 'N', 'N', 'admin', '2020-01-01 08:00:00'),"
                       " ('1002', 'Banco', 'banco', 1, '1000', 'N', 'S', 'N', 'N', 'N', 'N', 'admin', '2020-01-01 08:00:00');"
                       "INSERT INTO ContaTiposPartidas (IdTipoPartidaKey, IdTipoPartida, TipoPartida, IdUsuarioCrea, FechaCrea)"
                       " VALUES ('dia', 'DIA', 'Diario', 'admin', '2020-01-01 08:00:00');")
        + datos;
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(raw, script.toUtf8().constData(), nullptr, nullptr, &message), SQLITE_OK) << message;
    sqlite3_free(message);
    sqlite3_close(raw);
    return Database::open(file, fastOptions());
}

} // namespace

// A file as the program left it before drafts could wait for their date: its
// entries and lines come through with their numbers, and the rules of the
// journal (keys, posted entries that never change) still hold.
TEST(DiarioMigracion, EntriesAndLinesKeepTheirNumbersAndRules)
{
    QTemporaryDir dir;
    const std::unique_ptr<Database> db = archivoEnMigracion5(
        dir,
        QStringLiteral(
            "INSERT INTO ContaDiario (IdDiario, IdTipoPartidaKey, Fecha, Detalle, IdUsuarioCrea, IdUsuarioCreaKey,"
            " FechaCrea) VALUES (4, 'dia', '2020-03-01', 'Contabilizada', 'admin', 'admin', '2020-03-01 08:00:00'),"
            " (7, 'dia', '2020-03-02', 'Borrador', 'admin', 'admin', '2020-03-02 08:00:00');"
            "INSERT INTO ContaDiarioLineas (IdTabla, IdDiario, IdCuenta, Debe, Haber) VALUES"
            " (11, 4, '1001', 1500000, 0), (12, 4, '1002', 0, 1500000), (35, 7, '1001', 70000, 0);"
            "UPDATE ContaDiario SET Estado = 'C', Numero = 1, IdUsuarioActualiza = 'admin',"
            " FechaActualiza = '2020-03-01 09:00:00' WHERE IdDiario = 4;"));
    ASSERT_TRUE(db);
    const auto texto = [&db](const char* sqlText) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db->handle(), sqlText, -1, &st, nullptr), SQLITE_OK) << sqlText;
        const QString value = sqlite3_step(st) == SQLITE_ROW
            ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
            : QString();
        sqlite3_finalize(st);
        return value;
    };
    EXPECT_EQ(texto("SELECT group_concat(IdTabla || ':' || IdDiario || ':' || Debe || ':' || Haber, ' ')"
                    " FROM (SELECT * FROM ContaDiarioLineas ORDER BY IdTabla)"),
              QStringLiteral("11:4:1500000:0 12:4:0:1500000 35:7:70000:0"));
    EXPECT_EQ(texto("SELECT group_concat(IdDiario || ':' || Estado || ':' || Fecha || ':' || IFNULL(Numero, '-'), ' ')"
                    " FROM (SELECT * FROM ContaDiario ORDER BY IdDiario)"),
              QStringLiteral("4:C:2020-03-01:1 7:P:2020-03-02:-"));
    const struct {
        const char* sqlText;
        int code;
    } reglas[] = {
        {"INSERT INTO ContaDiarioLineas (IdDiario, IdCuenta, Debe, Haber) VALUES (99, '1001', 1, 0)",
         SQLITE_CONSTRAINT_FOREIGNKEY},
        {"DELETE FROM ContaDiario WHERE IdDiario = 7", SQLITE_CONSTRAINT_FOREIGNKEY},
        {"UPDATE ContaDiarioLineas SET Debe = 2 WHERE IdTabla = 11", SQLITE_CONSTRAINT_TRIGGER},
        {"UPDATE ContaDiario SET Detalle = 'otro' WHERE IdDiario = 4", SQLITE_CONSTRAINT_TRIGGER},
        {"UPDATE ContaDiario SET Fecha = NULL WHERE IdDiario = 7", SQLITE_OK},
    };
    for (const auto& regla : reglas)
        EXPECT_EQ(execRaw(*db, QString::fromUtf8(regla.sqlText)).code, regla.code) << regla.sqlText;
    EXPECT_EQ(texto("SELECT count(*) FROM sqlite_temp_schema"), QStringLiteral("0"));
    const Result balances = db->execute(QStringLiteral("Exec juvGetContaCuentas @Opcion='08'"));
    EXPECT_EQ(column(balances, QStringLiteral("Saldo")), (QStringList{"0", "150", "-150"}));
}

// A file as the program left it before the company kept its posted totals:
// they start from a recount of its posted lines (drafts aside, later dates
// included), and the entries posted afterwards add to them.
struct PartidaAntigua {
    int id;
    const char* fecha;
    bool contabilizada;
    qlonglong monto; // from cash to the bank, in ten-thousandths
};

struct ArchivoAntiguo {
    const char* nombre;
    std::vector<PartidaAntigua> partidas;
    Totales totales;
};

void PrintTo(const ArchivoAntiguo& c, std::ostream* os) { *os << c.nombre; }

class DiarioMigracionTotales : public ::testing::TestWithParam<ArchivoAntiguo> {};

TEST_P(DiarioMigracionTotales, StartFromARecountOfThePostedLines)
{
    const ArchivoAntiguo& c = GetParam();
    QString datos;
    for (const PartidaAntigua& p : c.partidas) {
        datos += QStringLiteral("INSERT INTO ContaDiario (IdDiario, IdTipoPartidaKey, Fecha, Detalle, IdUsuarioCrea,"
                                " IdUsuarioCreaKey, FechaCrea) VALUES (%1, 'dia', '%2', 'Prueba', 'admin', 'admin',"
                                " '2020-01-01 08:00:00');"
                                "INSERT INTO ContaDiarioLineas (IdDiario, IdCuenta, Debe, Haber) VALUES"
                                " (%1, '1001', %3, 0), (%1, '1002', 0, %3);")
                     .arg(p.id)
                     .arg(QLatin1String(p.fecha))
                     .arg(p.monto);
        if (p.contabilizada)
            datos += QStringLiteral("UPDATE ContaDiario SET Estado = 'C', Numero = %1, IdUsuarioActualiza = 'admin',"
                                    " FechaActualiza = '2020-01-01 09:00:00' WHERE IdDiario = %1;")
                         .arg(p.id);
    }
    // Every file also has a draft, 7.00 a side, posted after the migration.
    datos += QStringLiteral("INSERT INTO ContaDiario (IdDiario, IdTipoPartidaKey, Fecha, Detalle, IdUsuarioCrea,"
                            " IdUsuarioCreaKey, FechaCrea) VALUES (7, 'dia', '2020-03-02', 'Borrador', 'admin', 'admin',"
                            " '2020-03-02 08:00:00');"
                            "INSERT INTO ContaDiarioLineas (IdDiario, IdCuenta, Debe, Haber) VALUES"
                            " (7, '1001', 70000, 0), (7, '1002', 0, 70000);");
    QTemporaryDir dir;
    const std::unique_ptr<Database> db = archivoEnMigracion5(dir, datos);
    ASSERT_TRUE(db);
    EXPECT_EQ(scalar(*db, "SELECT count(*) FROM ContaDiarioTotales"), 1);
    EXPECT_EQ(guardados(*db), c.totales);
    constexpr qlonglong tope = std::numeric_limits<qlonglong>::max();
    if (c.totales.first < tope) {
        EXPECT_EQ(guardados(*db), recontados(*db));
    }

    exec(*db, "UPDATE ContaDiario SET Estado = 'C', Numero = 99, IdUsuarioActualiza = 'admin',"
              " FechaActualiza = '2020-03-02 09:00:00' WHERE IdDiario = 7");
    const auto mas = [](qlonglong total) { return total < tope ? total + 70000 : tope; };
    EXPECT_EQ(guardados(*db), Totales(mas(c.totales.first), mas(c.totales.second)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DiarioMigracionTotales,
    ::testing::Values(
        ArchivoAntiguo{"SinPartidasContabilizadas", {}, {0, 0}},
        ArchivoAntiguo{"ContabilizadasBorradoresYFechasPosteriores",
                       {{4, "2020-03-01", true, 1'500'000}, {5, "2099-06-30", true, 250'000},
                        {6, "2020-03-05", false, 9'990'000}, {8, "2020-04-01", true, 12'345'678'900}},
                       {12'347'428'900, 12'347'428'900}},
        // Written past today's limits (the older program had none): beyond the
        // integer range the totals stop at the largest integer.
        ArchivoAntiguo{"MasAllaDelRangoEntero",
                       {{4, "2020-03-01", true, 9'000'000'000'000'000'000}, {5, "2020-03-02", true, 9'000'000'000'000'000'000}},
                       {std::numeric_limits<qlonglong>::max(), std::numeric_limits<qlonglong>::max()}}));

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
