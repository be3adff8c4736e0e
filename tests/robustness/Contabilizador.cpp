// Posts journal entries in a loop, as a workstation would: reserves the
// entry's number in the series, saves the header and two lines, posts it.
// After each statement that returned it prints what is now committed, so a
// test that kills it knows what must be in the file.
//
//   orvanta_contabilizador FILE COUNT [inventario]
//
// With "inventario" it takes stock movements to the ledger instead: each turn
// adds a movement dated today, as the suite's inventory module writes it (a
// purchase at a varied cost, every other turn a sale of part of it), and
// regenerates today's inventory entries.
//
// Exits 2 on any refusal (a busy refusal too), naming it on stderr.
#include "companydb/CompanyDb.h"

#include <QCoreApplication>
#include <QDate>
#include <QString>
#include <QStringList>
#include <sqlite3.h>

#include <cstdio>

namespace {

void informar(const QString& linea)
{
    std::fputs((linea + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// The first row of a query straight on the file, its columns as texts.
QStringList fila(sqlite3* db, const char* sql)
{
    QStringList out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        for (int i = 0; i < sqlite3_column_count(s); ++i)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)));
    sqlite3_finalize(s);
    return out;
}

int inventario(companydb::Database& db, int cantidad)
{
    const QStringList tipo = fila(db.handle(), "SELECT IdMovimiento FROM InvTiposMovimiento WHERE Signo = 'E'"
                                               " AND IdCuentaDebe IS NOT NULL AND IdCuentaHaber IS NOT NULL"
                                               " AND IdTipoPartidaKey IS NOT NULL ORDER BY 1 LIMIT 1");
    const QStringList venta = fila(db.handle(), "SELECT IdMovimiento FROM InvTiposMovimiento WHERE Signo = 'S'"
                                                " AND IdCuentaDebe IS NOT NULL AND IdCuentaHaber IS NOT NULL"
                                                " AND IdTipoPartidaKey IS NOT NULL ORDER BY 1 LIMIT 1");
    const QStringList donde = fila(db.handle(), "SELECT l.IdPresentacion, m.IdBodegaKey FROM InvMovimientosLineas l"
                                                " JOIN InvMovimientos m USING (IdMovimientoInv)"
                                                " WHERE l.IdLote IS NULL ORDER BY l.IdLinea LIMIT 1");
    if (tipo.isEmpty() || venta.isEmpty() || donde.size() != 2) {
        std::fputs("la empresa no tiene movimientos de inventario\n", stderr);
        return 2;
    }
    const QString hoy = QDate::currentDate().toString(Qt::ISODate);
    for (int n = 0; n < cantidad; ++n) {
        // A unit bought at 1.0001 to 13.0013; every other turn half a unit sold.
        const bool vende = n % 2 == 1;
        const QByteArray movimiento =
            QStringLiteral("INSERT INTO InvMovimientos (IdMovimiento, Numero, Fecha, IdBodegaKey, IdUsuario)"
                           " SELECT %1, IFNULL(MAX(Numero), 0) + 1, '%2', '%3', 'admin' FROM InvMovimientos"
                           " WHERE IdMovimiento = %1;"
                           "INSERT INTO InvMovimientosLineas (IdMovimientoInv, IdPresentacion, Cantidad, CostoUnitario)"
                           " VALUES (last_insert_rowid(), %4, %5, %6)")
                .arg(vende ? venta[0] : tipo[0], hoy, donde[1], donde[0])
                .arg(vende ? 5000 : 10000)
                .arg(vende ? QStringLiteral("NULL") : QString::number(10001 * (n % 13 + 1)))
                .toUtf8();
        // Both rows in one transaction, as the other module commits a movement.
        char* mensaje = nullptr;
        if (sqlite3_exec(db.handle(), ("BEGIN IMMEDIATE;" + movimiento + ";COMMIT").constData(), nullptr, nullptr,
                         &mensaje)
            != SQLITE_OK) {
            std::fprintf(stderr, "movimiento: %s\n", mensaje ? mensaje : "");
            sqlite3_free(mensaje);
            return 2;
        }
        const qlonglong id = fila(db.handle(), "SELECT max(IdMovimientoInv) FROM InvMovimientos").value(0).toLongLong();
        informar(QStringLiteral("movimiento %1").arg(id));
        const QString error = db.execute(QStringLiteral("Exec juvSetContaInventario @FechaInicial='%1',"
                                                        "@FechaFinal='%1',@Regenera='S',@IdUsuario='admin'")
                                             .arg(hoy))
                                  .rows.value(0)
                                  .value(0)
                                  .toString();
        if (!error.isEmpty()) {
            std::fprintf(stderr, "inventario: %s\n", error.toUtf8().constData());
            return 2;
        }
        informar(QStringLiteral("ligado %1").arg(id));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fputs("uso: orvanta_contabilizador ARCHIVO CANTIDAD [inventario]\n", stderr);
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
        if (argc == 4)
            return inventario(*db, cantidad);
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
