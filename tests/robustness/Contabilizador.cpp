// Posts journal entries in a loop, as a workstation would: reserves the
// entry's number in the series, saves the header and two lines, posts it.
// After each statement that returned it prints what is now committed, so a
// test that kills it knows what must be in the file.
//
//   orvanta_contabilizador FILE COUNT
//
// Exits 2 on any refusal (a busy refusal too), naming it on stderr.
#include "companydb/CompanyDb.h"

#include <QCoreApplication>
#include <QDate>
#include <QString>

#include <cstdio>

namespace {

void informar(const QString& linea)
{
    std::fputs((linea + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("uso: orvanta_contabilizador ARCHIVO CANTIDAD\n", stderr);
        return 1;
    }
    const QString archivo = QString::fromLocal8Bit(argv[1]);
    const int cantidad = QString::fromLocal8Bit(argv[2]).toInt();
    companydb::Options options; // the default lock wait, as a workstation has it
    options.passwordOpsLimit = 1;
    options.passwordMemLimit = 8192;
    const QString fecha = QStringLiteral("%1-01-15").arg(QDate::currentDate().year());
    try {
        auto db = companydb::Database::open(archivo, options);
        informar(QStringLiteral("abierta"));
        for (int n = 0; n < cantidad; ++n) {
            const qlonglong id = db->execute(QStringLiteral("Exec juvGetCorrelativo @TIPO='PACON'"))
                                     .rows.value(0)
                                     .value(0)
                                     .toLongLong();
            informar(QStringLiteral("serie %1").arg(id));
            db->execute(QStringLiteral("Exec juvSetContaDiario @Opcion = '01',@IdDiario = %1,@Fecha = '%2',"
                                       "@IdUsuario = 'admin',@Detalle = 'Prueba %1',@IdTipoPartida = 'DIA'")
                            .arg(id)
                            .arg(fecha));
            informar(QStringLiteral("encabezado %1").arg(id));
            const QString monto = QStringLiteral("%1.25").arg(n % 97 + 1);
            const char* cuentas[] = {"110101001", "110101002"};
            for (int k = 0; k < 2; ++k) {
                db->execute(QStringLiteral("Exec juvSetContaDiario @Opcion='03',@IdDiario=%1,@IdCuenta='%2',"
                                           "@IdSucursal='',@IdCentroCosto='',@IdSeccion='',@Debe=%3,@Haber=%4")
                                .arg(id)
                                .arg(QLatin1String(cuentas[k]), k == 0 ? monto : QStringLiteral("0"),
                                     k == 0 ? QStringLiteral("0") : monto));
                informar(QStringLiteral("linea %1 %2").arg(id).arg(k + 1));
            }
            const QString error =
                db->execute(QStringLiteral("Exec juvSetContaDiario @Opcion = '07', @IdDiario=%1,@IdUsuario='admin'")
                                .arg(id))
                    .rows.value(0)
                    .value(0)
                    .toString();
            if (!error.isEmpty()) {
                std::fprintf(stderr, "contabilizar %lld: %s\n", id, error.toUtf8().constData());
                return 2;
            }
            informar(QStringLiteral("contabilizada %1").arg(id));
        }
    } catch (const companydb::Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 2;
    }
    return 0;
}
