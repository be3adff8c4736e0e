// A workstation killed at any moment while posting leaves a sound file that
// holds everything it was told was committed.
#include "robustness/Invariantes.h"
#include "robustness/Procesos.h"
#include "support/DemoCompany.h"
#include "support/Wait.h"

#include <QDate>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <random>

using namespace robustez;

namespace {

// How many kills: a few here; scripts/prueba-cortes.sh asks for more.
int cortes()
{
    const int n = qEnvironmentVariableIntValue("ORVANTA_CORTES");
    return n > 0 ? n : 12;
}

// Whether the file holds a step the child reported committed.
bool estaEnElArchivo(sqlite3* db, const QString& paso)
{
    const QStringList p = paso.split(QLatin1Char(' '));
    const QString id = p.value(1);
    if (p.value(0) == QLatin1String("serie"))
        return escalar(db, QStringLiteral("SELECT Ultimo >= %1 FROM Correlativos WHERE TipoKey = 'pacon'").arg(id)) == 1;
    if (p.value(0) == QLatin1String("encabezado"))
        return escalar(db, QStringLiteral("SELECT count(*) FROM ContaDiario WHERE IdDiario = %1").arg(id)) == 1;
    if (p.value(0) == QLatin1String("linea"))
        return escalar(db, QStringLiteral("SELECT count(*) FROM ContaDiarioLineas WHERE IdDiario = %1").arg(id))
            >= p.value(2).toLongLong();
    if (p.value(0) == QLatin1String("movimiento"))
        return escalar(db, QStringLiteral("SELECT count(*) FROM InvMovimientosLineas WHERE IdMovimientoInv = %1").arg(id))
            == 1;
    if (p.value(0) == QLatin1String("ligado"))
        return escalar(db, QStringLiteral("SELECT IdDiario IS NOT NULL FROM InvMovimientos WHERE IdMovimientoInv = %1")
                               .arg(id))
            == 1;
    if (p.value(0) == QLatin1String("contabilizada"))
        return escalar(db, QStringLiteral("SELECT Estado = 'C' FROM ContaDiario WHERE IdDiario = %1").arg(id)) == 1;
    return p.value(0) == QLatin1String("abierta");
}

} // namespace

// What the child does between kills: post entries, or take stock movements to
// the ledger (costing and generating entries).
struct Trabajo {
    const char* nombre;
    QStringList argumentos;
    const char* confirmacion; // the step that shows real work got committed
};

class MatarContabilizando : public ::testing::TestWithParam<Trabajo> {};

INSTANTIATE_TEST_SUITE_P(
    Trabajos, MatarContabilizando,
    ::testing::Values(Trabajo{"Diario", {}, "contabilizada"},
                      Trabajo{"Inventario", {QStringLiteral("inventario")}, "ligado"}),
    [](const ::testing::TestParamInfo<Trabajo>& info) { return std::string(info.param.nombre); });

TEST_P(MatarContabilizando, CadaCorteDejaElArchivoSanoYConTodoLoConfirmado)
{
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("empresa.sqlite"));
    testing_support::copyDemoCompany(archivo);
    std::mt19937 azar(std::random_device{}());
    QHash<qlonglong, QString> antes;
    int confirmadas = 0, comprobados = 0, hechos = 0;
    for (int corte = 0; corte < cortes(); ++corte, ++hechos) {
        auto hijo = iniciarContabilizador(archivo, 100000, GetParam().argumentos);
        ASSERT_TRUE(hijo->waitForStarted(10000));
        // Wait until it has the file open (every third time until it committed
        // real work, however loaded the machine), then kill it somewhere in its loop.
        QByteArray salida;
        const QByteArray espera = corte % 3 == 2 ? QByteArray(GetParam().confirmacion) : QByteArrayLiteral("abierta");
        ASSERT_TRUE(testing_support::waitUntil(
            [&] {
                salida += hijo->readAllStandardOutput();
                return salida.contains(espera) || hijo->state() != QProcess::Running;
            },
            60000));
        QThread::msleep(std::uniform_int_distribution<int>(0, 400)(azar));
        hijo->kill(); // SIGKILL
        ASSERT_TRUE(hijo->waitForFinished(10000));
        ASSERT_EQ(hijo->exitStatus(), QProcess::CrashExit) << hijo->readAllStandardError().toStdString();
        salida += hijo->readAllStandardOutput();
        const QStringList pasos = QString::fromUtf8(salida).split(QLatin1Char('\n'), Qt::SkipEmptyParts);

        auto db = companydb::Database::open(archivo, testing_support::fastCompanyOptions());
        sqlite3* h = db->handle();
        Consultas consultas(h);
        EXPECT_EQ(archivoIntegro(consultas), QStringList()) << "corte " << corte;
        EXPECT_EQ(partidasCuadradasYNumeradas(consultas), QStringList()) << "corte " << corte;
        EXPECT_EQ(inventarioEnOrden(consultas), QStringList()) << "corte " << corte;
        comprobados += static_cast<int>(pasos.size());
        for (const QString& paso : pasos) {
            EXPECT_TRUE(estaEnElArchivo(h, paso)) << "corte " << corte << ": falta " << paso.toStdString();
            confirmadas += paso.startsWith(QLatin1String(GetParam().confirmacion)) ? 1 : 0;
        }
        if (GetParam().argumentos.contains(QLatin1String("inventario"))) {
            // A posting run with 'S' over every movement takes the stock accounts to the stock ledger's value.
            const QDate hoy = QDate::currentDate();
            const companydb::Result r = db->execute(
                QStringLiteral("Exec juvSetContaInventario @FechaInicial='%1-01-01',@FechaFinal='%2',@Regenera='S',"
                               "@IdUsuario='admin'")
                    .arg(hoy.year())
                    .arg(hoy.toString(Qt::ISODate)));
            EXPECT_EQ(r.rows.value(0).value(0).toString(), QString()) << "corte " << corte;
            EXPECT_EQ(inventarioIgualAlLibro(consultas), QStringList()) << "corte " << corte;
            EXPECT_EQ(inventarioEnOrden(consultas), QStringList()) << "corte " << corte;
            EXPECT_EQ(partidasCuadradasYNumeradas(consultas), QStringList()) << "corte " << corte;
        }
        const QHash<qlonglong, QString> despues = partidasContabilizadas(consultas);
        EXPECT_EQ(partidasSinCambios(antes, despues), QStringList()) << "corte " << corte;
        antes = despues;
        if (HasFailure())
            break;
    }
    // The figures a long run is quoted by.
    std::printf("%s: %d cortes, %d pasos confirmados comprobados en el archivo (%d '%s')\n", GetParam().nombre,
                hechos, comprobados, confirmadas, GetParam().confirmacion);
    EXPECT_GT(confirmadas, 0) << "the kills came late enough for work to commit";
}
