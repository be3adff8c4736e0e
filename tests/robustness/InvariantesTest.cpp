// The checks the fuzz run, the kills and the workstations rely on: each finds
// its fault in a file where it was planted, asked again through the queries it
// already compiled, and the data version that lets the fuzz run skip them
// moves with every write.
#include "robustness/Invariantes.h"
#include "support/DemoCompany.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace robustez;

namespace {

// `sqlite3_exec` runs every ';'-separated statement in `sql`. The ASSERT stops the calling test on
// the first error and prints the message and the SQL. Being a fatal assertion, it needs a void
// function.
void ejecutar(sqlite3* db, const char* sql)
{
    char* mensaje = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &mensaje), SQLITE_OK) << (mensaje ? mensaje : "") << "\n" << sql;
}

// Gives each test its own copy of the demo company in a temporary directory, opened with the fast
// options. The statement cache is built on that copy's handle.
class ConDemo {
public:
    ConDemo()
    {
        testing_support::copyDemoCompany(archivo_);
        db_ = companydb::Database::open(archivo_, testing_support::fastCompanyOptions());
        consultas_ = std::make_unique<Consultas>(db_->handle());
    }
    companydb::Database& db() { return *db_; }
    Consultas& consultas() { return *consultas_; }

private:
    QTemporaryDir dir_;
    // Initialized from `dir_`, so it must stay declared after `dir_`, which is then already
    // constructed.
    const QString archivo_ = dir_.filePath(QStringLiteral("empresa.sqlite"));
    std::unique_ptr<companydb::Database> db_;
    std::unique_ptr<Consultas> consultas_; // closed before the handle
};

// Posted entries are guarded by triggers; a plant goes round them as a fault
// in the program (or a tool writing the file) would.
constexpr const char* kSinGuardas = "DROP TRIGGER ContaDiarioLineasCambioContabilizada;"
                                    "DROP TRIGGER ContaDiarioContabilizadaSinCambios;";

// One planted fault: the SQL that plants it, the check that must find it, and text expected in
// that check's report.
struct Plantada {
    const char* nombre;
    const char* sql;
    QStringList (*comprobacion)(Consultas&);
    const char* esperado; // a piece of the fault it must tell
};

class FallaPlantada : public ::testing::TestWithParam<Plantada> {};

// The foreign-key case switches foreign_keys off so the line for the nonexistent entry 999999 is
// accepted. It is checked with quick_check through the lambda, because `archivoIntegro` has two
// parameters and does not match the function pointer type.
INSTANTIATE_TEST_SUITE_P(
    Comprobaciones, FallaPlantada,
    ::testing::Values(
        Plantada{"PartidaDescuadrada",
                 "UPDATE ContaDiarioLineas SET Debe = Debe + 10000 WHERE IdTabla = (SELECT min(l.IdTabla)"
                 " FROM ContaDiarioLineas l JOIN ContaDiario d USING (IdDiario) WHERE d.Estado = 'C' AND l.Debe > 0)",
                 &partidasCuadradasYNumeradas, "partida sin cuadrar"},
        Plantada{"NumeroSaltado",
                 "UPDATE ContaDiario SET Numero = Numero + 5"
                 " WHERE IdDiario = (SELECT max(IdDiario) FROM ContaDiario WHERE Estado = 'C')",
                 &partidasCuadradasYNumeradas, "numeración con huecos"},
        Plantada{"TotalesGuardadosDesfasados", "UPDATE ContaDiarioTotales SET Debe = Debe + 10000",
                 &partidasCuadradasYNumeradas, "totales guardados"},
        Plantada{"KardexSinUnaFila", "DELETE FROM InvKardex WHERE rowid = (SELECT max(rowid) FROM InvKardex)",
                 &inventarioEnOrden, "kardex con filas distintas"},
        Plantada{"LineaDeUnaPartidaQueNoExiste",
                 "PRAGMA foreign_keys = OFF; INSERT INTO ContaDiarioLineas (IdDiario, IdCuenta, Debe, Haber)"
                 " VALUES (999999, '110101001', 10000, 0)",
                 [](Consultas& c) { return archivoIntegro(c, false); }, "foreign_key_check"}),
    [](const ::testing::TestParamInfo<Plantada>& info) { return std::string(info.param.nombre); });

// The first clean run also compiles every query of the check into the cache. The second run
// therefore shows that reused statements still see rows written afterwards through the same
// handle. The triggers are dropped first so the plant can touch posted rows.
TEST_P(FallaPlantada, LaComprobacionLaEncuentraConSusConsultasYaCompiladas)
{
    ConDemo demo;
    ASSERT_EQ(GetParam().comprobacion(demo.consultas()), QStringList()) << "the demo company is sound";
    ejecutar(demo.db().handle(), kSinGuardas);
    ejecutar(demo.db().handle(), GetParam().sql);
    const QStringList faltas = GetParam().comprobacion(demo.consultas());
    ASSERT_FALSE(faltas.isEmpty());
    EXPECT_TRUE(faltas.join(QLatin1Char('\n')).contains(QString::fromUtf8(GetParam().esperado)))
        << faltas.join(QLatin1Char('\n')).toStdString();
}

// After a posting run with 'S' over the demo's year the stock accounts equal
// the stock ledger; a value the ledger lost, or a movement left unposted, shows.
TEST(InventarioTrasRegenerar, ElLibroIgualaLasExistenciasYLaComprobacionNotaLoQueNo)
{
    // Both plants are checked only by `inventarioIgualAlLibro`: one adds value to the last ledger
    // row, the other unlinks an entry from a movement of type 1.
    const struct {
        const char* sql;
        const char* esperado;
    } plantadas[] = {
        {"UPDATE InvKardex SET Valor = Valor + 10000 WHERE rowid = (SELECT max(rowid) FROM InvKardex)",
         "cuenta de inventario distinta del valor de las existencias"},
        {"UPDATE InvMovimientos SET IdDiario = NULL WHERE IdMovimientoInv = (SELECT max(IdMovimientoInv)"
         " FROM InvMovimientos WHERE IdMovimiento = 1)",
         "movimiento con valor sin contabilizar"},
    };
    for (const auto& p : plantadas) {
        // A fresh copy for each plant, so the first plant cannot change what the second case sees.
        ConDemo demo;
        const QDate hoy = QDate::currentDate();
        // Runs the posting procedure with regeneration from the first of January of the current
        // year up to today.
        const companydb::Result r = demo.db().execute(
            QStringLiteral("Exec juvSetContaInventario @FechaInicial='%1-01-01',@FechaFinal='%2',@Regenera='S',"
                           "@IdUsuario='admin'")
                .arg(hoy.year())
                .arg(hoy.toString(Qt::ISODate)));
        // An empty first cell passes, and so does an absent one, since `value()` on a missing row
        // or column gives an empty value.
        ASSERT_EQ(r.rows.value(0).value(0).toString(), QString());
        // Both checks must be clean before planting, so the report afterward comes from the plant
        // alone.
        ASSERT_EQ(inventarioIgualAlLibro(demo.consultas()), QStringList());
        ASSERT_EQ(inventarioEnOrden(demo.consultas()), QStringList());
        ejecutar(demo.db().handle(), p.sql);
        const QString faltas = inventarioIgualAlLibro(demo.consultas()).join(QLatin1Char('\n'));
        EXPECT_TRUE(faltas.contains(QString::fromUtf8(p.esperado))) << faltas.toStdString();
    }
}

// One posted entry's Detalle gets a dot, and one right copied from 'contador' is given to
// 'auxiliar' in the same exec. Exactly one snapshot change is expected, and the users text must
// differ.
TEST(Instantaneas, UnaPartidaContabilizadaCambiadaYUnPermisoNuevoSeNotan)
{
    ConDemo demo;
    const QHash<qlonglong, QString> antes = partidasContabilizadas(demo.consultas());
    const QString usuarios = usuariosYPermisos(demo.consultas());
    ASSERT_FALSE(antes.isEmpty());
    ejecutar(demo.db().handle(), kSinGuardas);
    // LIMIT 1 copies a single permission the 'auxiliar' user lacks. If there were none, the insert
    // would add nothing and the last expectation would fail.
    ejecutar(demo.db().handle(), "UPDATE ContaDiario SET Detalle = Detalle || '.'"
                                 " WHERE IdDiario = (SELECT min(IdDiario) FROM ContaDiario WHERE Estado = 'C');"
                                 "INSERT INTO UsuariosPermisos (IdUsuarioKey, IdMenuKey, IdMenu)"
                                 " SELECT 'auxiliar', IdMenuKey, IdMenu FROM UsuariosPermisos"
                                 " WHERE IdUsuarioKey = 'contador' AND IdMenuKey NOT IN"
                                 " (SELECT IdMenuKey FROM UsuariosPermisos WHERE IdUsuarioKey = 'auxiliar') LIMIT 1");
    const QStringList cambios = partidasSinCambios(antes, partidasContabilizadas(demo.consultas()));
    ASSERT_EQ(cambios.size(), 1) << cambios.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(cambios.first().startsWith(QStringLiteral("partida contabilizada cambió")));
    EXPECT_NE(usuariosYPermisos(demo.consultas()), usuarios);
}

// The fuzz run checks again only when the data version moved: every write must
// move it, whether a procedure's or a plain statement's.
struct Sentencia {
    const char* nombre;
    const char* texto;
    bool escribe;
};

class VersionDeDatos : public ::testing::TestWithParam<Sentencia> {};

INSTANTIATE_TEST_SUITE_P(
    Sentencias, VersionDeDatos,
    ::testing::Values(
        Sentencia{"ActualizacionDirecta", "Update Usuarios Set LastLogin=GetDate() Where IdUsuario='ADMIN '", true},
        Sentencia{"CambioDeClave",
                  "Exec juvSetUsuarios @IDUSUARIO='auxiliar', @CLAVE='cambiame', @NUEVA='otra-clave', @OPCION='02'",
                  true},
        Sentencia{"NumeroDeSerie", "Exec juvGetCorrelativo @TIPO='PACON'", true},
        Sentencia{"ConsultaDirecta", "Select Valor From Parametros Where Parametro='MonedaLocal'", false},
        Sentencia{"ProcedimientoDeLectura", "Exec juvGetContaCuentas @Opcion='01', @Cuenta='CAJA'", false}),
    [](const ::testing::TestParamInfo<Sentencia>& info) { return std::string(info.param.nombre); });

TEST_P(VersionDeDatos, SeMueveConCadaEscrituraYNoConUnaLectura)
{
    // Each statement runs on a fresh copy, so earlier cases do not move this case's starting
    // version.
    ConDemo demo;
    sqlite3* h = demo.db().handle();
    const qint64 antes = versionDeDatos(h);
    // A readable version is required, because -1 before and after would compare equal.
    ASSERT_GE(antes, 0);
    // `sqlite3_total_changes` counts rows changed through this connection, which shows whether the
    // statement really wrote before the version is judged.
    const int cambiosAntes = sqlite3_total_changes(h);
    demo.db().execute(QString::fromUtf8(GetParam().texto));
    ASSERT_EQ(sqlite3_total_changes(h) > cambiosAntes, GetParam().escribe) << "the statement does what its case says";
    EXPECT_EQ(versionDeDatos(h) != antes, GetParam().escribe);
}

} // namespace
