// Several workstations posting on one company file at once: every number once,
// none lost, and nobody refused at the default lock wait.
#include "robustness/Invariantes.h"
#include "robustness/Procesos.h"
#include "support/DemoCompany.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <vector>

using namespace robustez;

TEST(EstacionesALaVez, CuatroEstacionesContabilizanSinRepetirNiPerderNumeros)
{
    // Four processes of fifteen entries each, so every count below expects sixty.
    constexpr int kEstaciones = 4;
    constexpr int kPorEstacion = 15;
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("empresa.sqlite"));
    testing_support::copyDemoCompany(archivo);
    qlonglong serieAntes = 0;
    QString diaAntes;
    {
        // Opened inside a block so this handle is closed before the workstations open the file;
        // the series' last number is the baseline.
        auto db = companydb::Database::open(archivo, testing_support::fastCompanyOptions());
        serieAntes = escalar(db->handle(), QStringLiteral("SELECT Ultimo FROM Correlativos WHERE TipoKey = 'pacon'"));
    }
    ASSERT_GT(serieAntes, 0);

    std::vector<std::unique_ptr<QProcess>> estaciones;
    for (int i = 0; i < kEstaciones; ++i)
        estaciones.push_back(iniciarContabilizador(archivo, kPorEstacion));
    QSet<QString> ids;
    for (auto& e : estaciones) {
        // Each process gets two minutes; a timeout stops the test, since its reported steps would
        // be incomplete.
        ASSERT_TRUE(e->waitForFinished(120000));
        EXPECT_EQ(e->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(e->exitCode(), 0) << e->readAllStandardError().toStdString();
        // Only entries reported as "contabilizada N" count, and the set keeps one copy of a
        // repeated number, so a duplicate shows as fewer than sixty.
        for (const QString& paso : reportado(*e))
            if (paso.startsWith(QLatin1String("contabilizada ")))
                ids.insert(paso.section(QLatin1Char(' '), 1));
    }
    EXPECT_EQ(ids.size(), kEstaciones * kPorEstacion) << "each entry got a number of its own";

    auto db = companydb::Database::open(archivo, testing_support::fastCompanyOptions());
    sqlite3* h = db->handle();
    // With a baseline of 100 the series must now read 160: higher means a number was reserved and
    // lost, lower means one was handed out twice.
    EXPECT_EQ(escalar(h, QStringLiteral("SELECT Ultimo FROM Correlativos WHERE TipoKey = 'pacon'")),
              serieAntes + kEstaciones * kPorEstacion)
        << "no number of the series reserved twice or skipped";
    // Entries numbered past the baseline, 101 to 160 in that example, must all be in state 'C'.
    EXPECT_EQ(escalar(h, QStringLiteral("SELECT count(*) FROM ContaDiario WHERE IdDiario > %1 AND Estado = 'C'")
                             .arg(serieAntes)),
              kEstaciones * kPorEstacion);
    Consultas consultas(h);
    // Both checks return a list of faults, so the empty list means none was found.
    EXPECT_EQ(archivoIntegro(consultas), QStringList());
    EXPECT_EQ(partidasCuadradasYNumeradas(consultas), QStringList()) << "posting numbers unique and gap-free";
}
