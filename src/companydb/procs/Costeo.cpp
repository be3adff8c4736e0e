#include "companydb/Costeo.h"

#include "companydb/CompanyDb.h"
#include "companydb/Sqlite.h"
#include "companydb/Values.h"

#include <QDate>

#include <map>
#include <utility>
#include <vector>

namespace companydb::costeo {

std::int64_t dividir(__int128 n, __int128 d)
{
    const bool negativo = n < 0;
    const __int128 a = negativo ? -n : n;
    const __int128 q = (a + d / 2) / d;
    return std::int64_t(negativo ? -q : q);
}

namespace {

using sql::Statement;

QString fechaMostrada(const QString& iso)
{
    const QDate fecha = QDate::fromString(iso, Qt::ISODate);
    return fecha.isValid() ? fecha.toString(QStringLiteral("dd-MM-yyyy")) : iso;
}

void costear(sqlite3* db, std::int64_t presentacion, const QString& desde)
{
    // The company's stock and value just before the first changed date.
    std::int64_t existencia = 0, valor = 0;
    {
        Statement s = Statement::prepare(
            db, QStringLiteral("SELECT ExistenciaCia, ValorCia FROM InvKardex WHERE IdPresentacion = ?1 AND Fecha < ?2"
                               " ORDER BY Fecha DESC, IdMovimientoInv DESC, IdLinea DESC LIMIT 1"));
        s.bind(1, presentacion).bind(2, desde);
        if (s.step()) {
            existencia = s.integer(0);
            valor = s.integer(1);
        }
    }
    // ... and of each warehouse and batch (no batch: -1).
    std::map<std::pair<QString, std::int64_t>, std::int64_t> bodegas;
    {
        Statement s = Statement::prepare(
            db, QStringLiteral("SELECT IdBodegaKey, IFNULL(IdLote, -1), SUM(Cantidad) FROM InvKardex"
                               " WHERE IdPresentacion = ?1 AND Fecha < ?2 GROUP BY IdBodegaKey, IdLote"));
        s.bind(1, presentacion).bind(2, desde);
        while (s.step())
            bodegas[{s.text(0), s.integer(1)}] = s.integer(2);
    }
    std::int64_t costoCatalogo = 0;
    {
        Statement s = Statement::prepare(db, QStringLiteral("SELECT Costo FROM Presentaciones WHERE IdPresentacion = ?1"));
        s.bind(1, presentacion);
        if (s.step())
            costoCatalogo = s.integer(0);
    }
    {
        Statement s = Statement::prepare(
            db, QStringLiteral("DELETE FROM InvKardex WHERE IdPresentacion = ?1 AND Fecha >= ?2"));
        s.bind(1, presentacion).bind(2, desde);
        s.run();
    }

    Statement lineas = Statement::prepare(
        db, QStringLiteral(
                "SELECT l.IdLinea, m.Fecha, m.IdMovimientoInv, m.IdBodegaKey, l.IdLote, l.Cantidad, l.CostoUnitario,"
                " t.Signo, t.Descripcion, m.Numero FROM InvMovimientosLineas l"
                " JOIN InvMovimientos m ON m.IdMovimientoInv = l.IdMovimientoInv"
                " JOIN InvTiposMovimiento t ON t.IdMovimiento = m.IdMovimiento"
                " WHERE l.IdPresentacion = ?1 AND m.Estado = 'A' AND m.Fecha >= ?2"
                " ORDER BY m.Fecha, m.IdMovimientoInv, l.IdLinea"));
    lineas.bind(1, presentacion).bind(2, desde);
    Statement insertar = Statement::prepare(
        db, QStringLiteral("INSERT INTO InvKardex (IdLinea, IdPresentacion, Fecha, IdMovimientoInv, IdBodegaKey, IdLote,"
                           " Cantidad, Valor, CostoUnitario, ExistenciaCia, ValorCia, CostoPromedio, ExistenciaBodega)"
                           " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)"));
    // The average of the moment, in ten-thousandths per unit.
    const auto promedio = [&] { return existencia > 0 ? dividir(__int128(valor) * kAmountScale, existencia) : 0; };
    while (lineas.step()) {
        const std::int64_t cantidad = lineas.integer(5);
        const bool salida = lineas.text(7) == QLatin1String("S");
        std::int64_t costo = 0, monto = 0;
        if (salida) {
            if (cantidad > existencia)
                throw Error(QStringLiteral("La salida '%1' número %2 del %3 saca %4 de la presentación %5, y la empresa "
                                           "solo tiene %6 en ese momento.")
                                .arg(lineas.text(8))
                                .arg(lineas.integer(9))
                                .arg(fechaMostrada(lineas.text(1)), amountForMessage(cantidad))
                                .arg(presentacion)
                                .arg(amountForMessage(existencia)));
            costo = promedio();
            // The whole stock out takes the whole value: no residue of rounding stays.
            monto = cantidad == existencia ? valor : dividir(__int128(cantidad) * valor, existencia);
            existencia -= cantidad;
            valor -= monto;
        } else {
            if (!lineas.isNull(6)) {
                costo = lineas.integer(6);
                monto = dividir(__int128(cantidad) * costo, kAmountScale);
            } else if (existencia > 0) {
                costo = promedio();
                monto = dividir(__int128(cantidad) * valor, existencia);
            } else {
                costo = costoCatalogo;
                monto = dividir(__int128(cantidad) * costo, kAmountScale);
            }
            existencia += cantidad;
            valor += monto;
        }
        const std::int64_t lote = lineas.isNull(4) ? -1 : lineas.integer(4);
        std::int64_t& enBodega = bodegas[{lineas.text(3), lote}];
        enBodega += salida ? -cantidad : cantidad;
        insertar.bind(1, lineas.integer(0)).bind(2, presentacion).bind(3, lineas.text(1)).bind(4, lineas.integer(2));
        insertar.bind(5, lineas.text(3));
        if (lote < 0)
            insertar.bindNull(6);
        else
            insertar.bind(6, lote);
        insertar.bind(7, salida ? -cantidad : cantidad).bind(8, salida ? -monto : monto).bind(9, costo);
        insertar.bind(10, existencia).bind(11, valor).bind(12, promedio()).bind(13, enBodega);
        insertar.run();
        insertar.reset();
    }
}

} // namespace

void costearPendientes(sqlite3* db)
{
    std::vector<std::pair<std::int64_t, QString>> pendientes;
    {
        Statement s = Statement::prepare(
            db, QStringLiteral("SELECT IdPresentacion, Desde FROM InvCosteoPendiente ORDER BY IdPresentacion"));
        while (s.step())
            pendientes.emplace_back(s.integer(0), s.text(1));
    }
    for (const auto& [presentacion, desde] : pendientes)
        costear(db, presentacion, desde);
    sql::exec(db, "DELETE FROM InvCosteoPendiente");
}

} // namespace companydb::costeo
