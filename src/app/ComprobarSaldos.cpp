// orvanta-comprobar-saldos FILE: whether the balances a company file keeps
// agree with a full recount of its posted lines. Opening the file brings an
// older one up to date first, as the program does, with its progress shown.
// Exit status: 0 they agree, 1 they do not, 2 the file could not be read.
#include "companydb/CompanyDb.h"
#include "companydb/Recuento.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "Uso: orvanta-comprobar-saldos ARCHIVO\n");
        return 2;
    }
    companydb::Options options;
    options.migrationProgress = [](int percent) {
        std::fprintf(stderr, "Actualizando el archivo: %d %%\n", percent);
    };
    try {
        const std::unique_ptr<companydb::Database> db = companydb::Database::open(args.at(1), options);
        const QStringList distintos = companydb::saldosDistintosDelRecuento(db->handle());
        if (distintos.isEmpty()) {
            std::printf("Los saldos guardados coinciden con el recuento de las partidas contabilizadas.\n");
            return 0;
        }
        std::printf("Los saldos guardados NO coinciden con el recuento de las partidas contabilizadas:\n");
        for (const QString& d : distintos)
            std::printf("- %s\n", d.toUtf8().constData());
        return 1;
    } catch (const companydb::Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 2;
    }
}
