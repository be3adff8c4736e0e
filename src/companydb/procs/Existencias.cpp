// Inventory accounting: the mapping of movement types to the ledger
// (juvGetMovInvTipos, juvSetMovInvTipos), the posting of a date range's
// movements as draft journal entries (juvSetContaInventario) and the
// warehouses chosen for a report (juvSetBodegas; juvGetBodegas reads them in
// procs/Consultas.cpp).

#include "companydb/Costeo.h"
#include "companydb/Procedures.h"
#include "companydb/Values.h"
#include "companydb/procs/Saldos.h"

#include <QDateTime>

#include <map>
#include <tuple>
#include <vector>

namespace companydb::procs {

namespace {

QString ahora() { return isoDateTime(QDateTime::currentDateTime()); }

QString texto(const Context& c, const char* parametro) { return c.args().optionalText(parametro).value_or(QString()); }

bool existe(const Context& c, const char* sqlText, const QVariant& valor)
{
    sql::Statement s = c.prepare(sqlText);
    s.bind(1, valor);
    return s.step();
}

void exigirUsuario(const Context& c, const QString& usuario)
{
    if (foldKey(usuario).isEmpty()
        || !existe(c, "SELECT 1 FROM Usuarios WHERE IdUsuarioKey = ?1 AND Activo = 1", foldKey(usuario)))
        throw Error(QStringLiteral("El usuario '%1' no existe.").arg(usuario));
}

// ---- Movement types ---------------------------------------------------------------

Result juvGetMovInvTipos(Context& c)
{
    const QString option = c.args().option();
    if (option == QLatin1String("03")) {
        sql::Statement s = c.prepare(
            "SELECT m.IdMovimiento, m.Descripcion, m.IdCuentaDebe, m.IdCuentaHaber, t.TipoPartida"
            " FROM InvTiposMovimiento m LEFT JOIN ContaTiposPartidas t ON t.IdTipoPartidaKey = m.IdTipoPartidaKey"
            " ORDER BY m.IdMovimiento");
        return sql::readAll(s);
    }
    if (option == QLatin1String("04")) {
        sql::Statement s = c.prepare(
            "SELECT m.Descripcion, m.IdCuentaDebe, d.Cuenta AS CuentaDebe, m.IdCuentaHaber, h.Cuenta AS CuentaHaber,"
            " t.IdTipoPartida, t.TipoPartida, m.IdUsuarioConta, m.FechaConta FROM InvTiposMovimiento m"
            " LEFT JOIN ContaCuentas d ON d.IdCuenta = m.IdCuentaDebe"
            " LEFT JOIN ContaCuentas h ON h.IdCuenta = m.IdCuentaHaber"
            " LEFT JOIN ContaTiposPartidas t ON t.IdTipoPartidaKey = m.IdTipoPartidaKey WHERE m.IdMovimiento = ?1");
        s.bind(1, c.args().integer("IdMovimiento"));
        return sql::readAll(s);
    }
    c.args().unknownOption();
}

// An account a mapping names: it must exist and take journal lines.
QString cuentaDeMapeo(const Context& c, const char* parametro, const char* lado)
{
    const QString dada = texto(c, parametro);
    const QString codigo = codigoCuenta(c, dada);
    sql::Statement s = c.prepare("SELECT Suma, Diario FROM ContaCuentas WHERE IdCuenta = ?1");
    s.bind(1, codigo);
    if (codigo.isEmpty() || !s.step())
        throw Error(QStringLiteral("La cuenta %1 '%2' no existe.").arg(QLatin1String(lado), dada.trimmed()));
    if (s.text(0) == QLatin1String("S"))
        throw Error(QStringLiteral("La cuenta %1 %2 es totalizadora; no recibe líneas de partida.")
                        .arg(QLatin1String(lado), cuentaMostrada(c, codigo)));
    if (s.text(1) != QLatin1String("S"))
        throw Error(QStringLiteral("La cuenta %1 %2 no está activa en diario.")
                        .arg(QLatin1String(lado), cuentaMostrada(c, codigo)));
    return codigo;
}

// Nothing is read back: a refusal is raised.
Result juvSetMovInvTipos(Context& c)
{
    if (c.args().option() != QLatin1String("06"))
        c.args().unknownOption();
    const std::int64_t id = c.args().integer("IdMovimiento");
    if (!existe(c, "SELECT 1 FROM InvTiposMovimiento WHERE IdMovimiento = ?1", qlonglong(id)))
        throw Error(QStringLiteral("El tipo de movimiento %1 no existe.").arg(id));
    const QString debe = cuentaDeMapeo(c, "IdCuentaDebe", "del debe");
    const QString haber = cuentaDeMapeo(c, "IdCuentaHaber", "del haber");
    const QString tipo = texto(c, "IdTipoPartida");
    if (foldKey(tipo).isEmpty())
        throw Error(QStringLiteral("Indique el tipo de partida del movimiento %1.").arg(id));
    if (!existe(c, "SELECT 1 FROM ContaTiposPartidas WHERE IdTipoPartidaKey = ?1", foldKey(tipo)))
        throw Error(QStringLiteral("El tipo de partida '%1' no existe.").arg(tipo));
    const QString usuario = texto(c, "IdUsuario").trimmed();
    exigirUsuario(c, usuario);
    sql::Statement s = c.prepare(
        "UPDATE InvTiposMovimiento SET IdCuentaDebe = ?2, IdCuentaHaber = ?3, IdTipoPartidaKey = ?4,"
        " IdUsuarioConta = ?5, FechaConta = ?6 WHERE IdMovimiento = ?1");
    s.bind(1, id).bind(2, debe).bind(3, haber).bind(4, foldKey(tipo)).bind(5, usuario).bind(6, ahora());
    s.run();
    return {};
}

// ---- Posting to the ledger -------------------------------------------------------------

struct Mapeo {
    QString descripcion, debe, haber;
    QVariant tipo; // key of the entry type; Null when unmapped
};

struct Exige {
    bool sucursal = false, centro = false, seccion = false;
};

Exige exigencias(const Context& c, const QString& cuenta)
{
    sql::Statement s = c.prepare("SELECT Sucursal, CentroCosto, Seccion FROM ContaCuentas WHERE IdCuenta = ?1");
    s.bind(1, cuenta);
    Exige e;
    if (s.step()) {
        e.sucursal = s.text(0) == QLatin1String("S");
        e.centro = s.text(1) == QLatin1String("S");
        e.seccion = s.text(2) == QLatin1String("S");
    }
    return e;
}

// A type whose movements are to post: mapped, to accounts that take lines.
Mapeo mapeo(const Context& c, std::int64_t tipo)
{
    sql::Statement s = c.prepare(
        "SELECT Descripcion, IdCuentaDebe, IdCuentaHaber, IdTipoPartidaKey FROM InvTiposMovimiento"
        " WHERE IdMovimiento = ?1");
    s.bind(1, tipo);
    s.step();
    Mapeo m;
    m.descripcion = s.text(0);
    if (s.isNull(1) || s.isNull(2) || s.isNull(3))
        throw Error(QStringLiteral("El tipo de movimiento %1 (%2) no tiene asignadas sus cuentas contables y su tipo "
                                   "de partida; asígnelas en Parametros contables Inventario.")
                        .arg(tipo)
                        .arg(m.descripcion));
    m.debe = s.text(1);
    m.haber = s.text(2);
    m.tipo = s.text(3);
    for (const QString& cuenta : {m.debe, m.haber}) {
        sql::Statement k = c.prepare("SELECT Suma, Diario FROM ContaCuentas WHERE IdCuenta = ?1");
        k.bind(1, cuenta);
        if (!k.step())
            throw Error(QStringLiteral("La cuenta %1 del tipo de movimiento %2 (%3) no existe.")
                            .arg(cuentaMostrada(c, cuenta))
                            .arg(tipo)
                            .arg(m.descripcion));
        if (k.text(0) == QLatin1String("S") || k.text(1) != QLatin1String("S"))
            throw Error(QStringLiteral("La cuenta %1 del tipo de movimiento %2 (%3) no recibe líneas de partida.")
                            .arg(cuentaMostrada(c, cuenta))
                            .arg(tipo)
                            .arg(m.descripcion));
    }
    return m;
}

void exigirMesAbierto(const Context& c, const QDate& fecha)
{
    sql::Statement p = c.prepare("SELECT m.Estado, n.LargoEsp FROM Meses n"
                                 " LEFT JOIN ContaPeriodosMeses m ON m.Mes = n.IdMes AND m.Ano = ?1 WHERE n.IdMes = ?2");
    p.bind(1, fecha.year()).bind(2, fecha.month());
    if (!p.step() || p.isNull(0))
        throw Error(QStringLiteral("La fecha %1 de movimientos de inventario no pertenece a ningún período contable.")
                        .arg(fecha.toString(QStringLiteral("dd-MM-yyyy"))));
    if (p.text(0) != QLatin1String("A"))
        throw Error(QStringLiteral("El mes de %1 de %2 está cerrado; sus movimientos de inventario no se pueden "
                                   "contabilizar.")
                        .arg(p.text(1))
                        .arg(fecha.year()));
}

// A warehouse's value in one entry, and its dimensions.
struct Bodega {
    QString codigo;
    QVariant sucursal, centro, seccion; // keys, Null when the warehouse has none
    std::int64_t centavos = 0;          // value rounded to cents, in ten-thousandths
};

// The dimensions a line on the account carries: the warehouse's, where the account asks for them.
std::tuple<QVariant, QVariant, QVariant> dimensiones(const Context& c, const Bodega& b, const QString& cuenta,
                                                   const Exige& e)
{
    const auto falta = [&](const char* que) {
        return Error(QStringLiteral("La bodega %1 no tiene %2, que exige la cuenta %3.")
                         .arg(b.codigo, QLatin1String(que), cuentaMostrada(c, cuenta)));
    };
    if (e.sucursal && b.sucursal.isNull())
        throw falta("sucursal");
    if (e.centro && b.centro.isNull())
        throw falta("centro de costo");
    if (e.seccion && b.seccion.isNull())
        throw falta("sección");
    return {e.sucursal ? b.sucursal : QVariant(), e.centro ? b.centro : QVariant(),
            e.seccion ? b.seccion : QVariant()};
}

std::int64_t reservarPartida(const Context& c)
{
    // The journal entry form takes its numbers from the same series.
    for (;;) {
        sql::Statement s = c.prepare(
            "INSERT INTO Correlativos (TipoKey, Tipo, Ultimo) VALUES ('pacon', 'PACON', 1)"
            " ON CONFLICT (TipoKey) DO UPDATE SET Ultimo = Ultimo + 1 RETURNING Ultimo");
        s.step();
        const std::int64_t id = s.integer(0);
        s.run();
        if (!existe(c, "SELECT 1 FROM ContaDiario WHERE IdDiario = ?1", qlonglong(id)))
            return id;
    }
}

struct Grupo {
    QString fecha;
    std::int64_t tipo = 0;
};

// Generates the entries; throws Error for every refusal (the caller rolls back).
void generar(Context& c, const QDate& inicial, const QDate& final, bool regenera, const QString& usuario)
{
    costeo::costearPendientes(c.db());
    if (regenera) {
        // This process's drafts of the range; their movements become pending again.
        sql::Statement borrar = c.prepare(
            "DELETE FROM ContaDiarioLineas WHERE IdDiario IN (SELECT p.IdDiario FROM InvPartidas p"
            " JOIN ContaDiario d ON d.IdDiario = p.IdDiario WHERE d.Estado = 'P' AND EXISTS (SELECT 1"
            " FROM InvMovimientos m WHERE m.IdDiario = p.IdDiario AND m.Fecha BETWEEN ?1 AND ?2))");
        borrar.bind(1, isoDate(inicial)).bind(2, isoDate(final));
        borrar.run();
        sql::Statement encabezados = c.prepare(
            "DELETE FROM ContaDiario WHERE Estado = 'P' AND IdDiario IN (SELECT p.IdDiario FROM InvPartidas p"
            " WHERE EXISTS (SELECT 1 FROM InvMovimientos m WHERE m.IdDiario = p.IdDiario"
            " AND m.Fecha BETWEEN ?1 AND ?2))");
        encabezados.bind(1, isoDate(inicial)).bind(2, isoDate(final));
        encabezados.run();
    }

    // Pending movements with a value, by date and type.
    std::vector<Grupo> grupos;
    {
        sql::Statement s = c.prepare(
            "SELECT m.Fecha, m.IdMovimiento FROM InvMovimientos m WHERE m.Estado = 'A' AND m.IdDiario IS NULL"
            " AND m.Fecha BETWEEN ?1 AND ?2 AND EXISTS (SELECT 1 FROM InvMovimientosLineas l"
            " JOIN InvKardex k ON k.IdLinea = l.IdLinea WHERE l.IdMovimientoInv = m.IdMovimientoInv AND k.Valor <> 0)"
            " GROUP BY m.Fecha, m.IdMovimiento ORDER BY m.Fecha, m.IdMovimiento");
        s.bind(1, isoDate(inicial)).bind(2, isoDate(final));
        while (s.step())
            grupos.push_back({s.text(0), s.integer(1)});
    }
    if (grupos.empty())
        throw Error(QStringLiteral("No hay movimientos pendientes de contabilizar en el rango."));

    std::map<std::int64_t, Mapeo> mapeos;
    for (const Grupo& g : grupos) {
        if (!mapeos.count(g.tipo))
            mapeos.emplace(g.tipo, mapeo(c, g.tipo));
        exigirMesAbierto(c, QDate::fromString(g.fecha, Qt::ISODate));
    }

    for (const Grupo& g : grupos) {
        const Mapeo& m = mapeos.at(g.tipo);
        // The value of each warehouse, rounded to the cent once, so that both
        // sides add up the same figures whatever dimensions each asks for.
        std::vector<Bodega> bodegas;
        {
            sql::Statement s = c.prepare(
                "SELECT b.IdBodega, b.IdSucursalKey, b.IdCentroCostoKey, b.IdSeccionKey, SUM(abs(k.Valor))"
                " FROM InvMovimientos m JOIN InvMovimientosLineas l ON l.IdMovimientoInv = m.IdMovimientoInv"
                " JOIN InvKardex k ON k.IdLinea = l.IdLinea JOIN Bodegas b ON b.IdBodegaKey = m.IdBodegaKey"
                " WHERE m.Estado = 'A' AND m.IdDiario IS NULL AND m.Fecha = ?1 AND m.IdMovimiento = ?2"
                " GROUP BY b.IdBodegaKey ORDER BY b.IdBodegaKey");
            s.bind(1, g.fecha).bind(2, g.tipo);
            const auto valor = [&s](int k) { return s.isNull(k) ? QVariant() : QVariant(s.text(k)); };
            while (s.step()) {
                const std::int64_t centavos = costeo::dividir(s.integer(4), 100) * 100;
                if (centavos != 0)
                    bodegas.push_back({s.text(0), valor(1), valor(2), valor(3), centavos});
            }
        }
        if (bodegas.empty())
            continue; // less than half a cent: nothing to post

        // Lines per side, summed over the dimensions the side's account asks for.
        using Clave = std::tuple<QString, QString, QString>;
        const auto lineas = [&](const QString& cuenta) {
            const Exige e = exigencias(c, cuenta);
            std::map<Clave, std::tuple<QVariant, QVariant, QVariant, std::int64_t>> suma;
            for (const Bodega& b : bodegas) {
                const auto [s, k, x] = dimensiones(c, b, cuenta, e);
                auto& fila = suma[{s.toString(), k.toString(), x.toString()}];
                std::get<0>(fila) = s;
                std::get<1>(fila) = k;
                std::get<2>(fila) = x;
                std::get<3>(fila) += b.centavos;
            }
            return suma;
        };
        const auto debe = lineas(m.debe);
        const auto haber = lineas(m.haber);

        const std::int64_t id = reservarPartida(c);
        const QDate fecha = QDate::fromString(g.fecha, Qt::ISODate);
        sql::Statement h = c.prepare(
            "INSERT INTO ContaDiario (IdDiario, IdTipoPartidaKey, Fecha, Detalle, IdUsuarioCrea, IdUsuarioCreaKey,"
            " FechaCrea) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        h.bind(1, id).bind(2, m.tipo).bind(3, g.fecha);
        h.bind(4, QStringLiteral("Inventario: %1 del %2").arg(m.descripcion, fecha.toString(QStringLiteral("dd-MM-yyyy"))));
        h.bind(5, usuario).bind(6, foldKey(usuario)).bind(7, ahora());
        h.run();
        sql::Statement p = c.prepare("INSERT INTO InvPartidas (IdDiario) VALUES (?1)");
        p.bind(1, id);
        p.run();
        const auto escribir = [&](const QString& cuenta, const auto& suma, bool alDebe) {
            for (const auto& [clave, fila] : suma) {
                sql::Statement l = c.prepare(
                    "INSERT INTO ContaDiarioLineas (IdDiario, IdCuenta, IdSucursalKey, IdCentroCostoKey, IdSeccionKey,"
                    " Debe, Haber) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
                const std::int64_t monto = std::get<3>(fila);
                l.bind(1, id).bind(2, cuenta).bind(3, std::get<0>(fila)).bind(4, std::get<1>(fila));
                l.bind(5, std::get<2>(fila)).bind(6, alDebe ? monto : 0).bind(7, alDebe ? 0 : monto);
                l.run();
            }
        };
        escribir(m.debe, debe, true);
        escribir(m.haber, haber, false);
        sql::Statement v = c.prepare("UPDATE InvMovimientos SET IdDiario = ?1 WHERE Estado = 'A' AND IdDiario IS NULL"
                                     " AND Fecha = ?2 AND IdMovimiento = ?3");
        v.bind(1, id).bind(2, g.fecha).bind(3, g.tipo);
        v.run();
    }
}

// One transaction: a refusal leaves everything as it was and answers why.
Result juvSetContaInventario(Context& c)
{
    const auto error = [](const QString& m) { return oneRow({"Error"}, {m}); };
    QDate inicial, final;
    try {
        inicial = fechaParametro(c, "FechaInicial");
        final = fechaParametro(c, "FechaFinal");
    } catch (const Error& e) {
        return error(e.message());
    }
    if (final < inicial)
        return error(QStringLiteral("La fecha final %1 es anterior a la inicial %2.")
                         .arg(final.toString(QStringLiteral("dd-MM-yyyy")), inicial.toString(QStringLiteral("dd-MM-yyyy"))));
    const QString regenera = texto(c, "Regenera").trimmed().toUpper();
    if (regenera != QLatin1String("S") && regenera != QLatin1String("N"))
        return error(QStringLiteral("El valor '%1' de @Regenera no es válido: se espera 'S' o 'N'.")
                         .arg(texto(c, "Regenera")));
    const QString usuario = texto(c, "IdUsuario").trimmed();
    try {
        exigirUsuario(c, usuario);
    } catch (const Error& e) {
        return error(e.message());
    }

    sql::exec(c.db(), "SAVEPOINT ContaInventario");
    try {
        generar(c, inicial, final, regenera == QLatin1String("S"), usuario);
    } catch (const Error& e) {
        sql::exec(c.db(), "ROLLBACK TO ContaInventario; RELEASE ContaInventario");
        return error(e.message());
    }
    sql::exec(c.db(), "RELEASE ContaInventario");
    return error(QString());
}

// ---- Warehouse selection ---------------------------------------------------------------------

// Nothing is read back: a refusal is raised.
Result juvSetBodegas(Context& c)
{
    const QString option = c.args().option();
    const QString reporte = texto(c, "IdReporte");
    if (foldKey(reporte).isEmpty())
        throw Error(QStringLiteral("Falta el identificador del reporte de la selección de bodegas."));
    // Selections a closed or killed report form left behind, a day old.
    sql::Statement purgar = c.prepare(
        "DELETE FROM BodegasSeleccion WHERE FechaCrea < datetime('now', 'localtime', '-1 day') AND IdReporteKey <> ?1");
    purgar.bind(1, foldKey(reporte));
    purgar.run();
    if (option == QLatin1String("a")) {
        sql::Statement s = c.prepare("DELETE FROM BodegasSeleccion WHERE IdReporteKey = ?1");
        s.bind(1, foldKey(reporte));
        s.run();
        return {};
    }
    if (option != QLatin1String("f") && option != QLatin1String("g"))
        c.args().unknownOption();
    const QString bodega = texto(c, "IdBodega");
    if (!existe(c, "SELECT 1 FROM Bodegas WHERE IdBodegaKey = ?1", foldKey(bodega)))
        throw Error(QStringLiteral("La bodega '%1' no existe.").arg(bodega));
    sql::Statement s = c.prepare(option == QLatin1String("f")
                                     ? "INSERT INTO BodegasSeleccion (IdReporteKey, IdBodegaKey, FechaCrea)"
                                       " VALUES (?1, ?2, ?3) ON CONFLICT DO NOTHING"
                                     : "DELETE FROM BodegasSeleccion WHERE IdReporteKey = ?1 AND IdBodegaKey = ?2");
    s.bind(1, foldKey(reporte)).bind(2, foldKey(bodega));
    if (option == QLatin1String("f"))
        s.bind(3, ahora());
    s.run();
    return {};
}

} // namespace

void registerExistencias(ProcedureRegistry& r)
{
    r.add({"juvGetMovInvTipos", Access::Read, {{"Opcion", true}, {"IdMovimiento"}}, juvGetMovInvTipos});
    r.add({"juvSetMovInvTipos", Access::Write,
           {{"Opcion", true}, {"IdMovimiento"}, {"IdCuentaDebe"}, {"IdCuentaHaber"}, {"IdTipoPartida"}, {"IdUsuario"}},
           juvSetMovInvTipos});
    r.add({"juvSetContaInventario", Access::Write,
           {{"FechaInicial", true}, {"FechaFinal", true}, {"Regenera"}, {"IdUsuario"}}, juvSetContaInventario});
    r.add({"juvSetBodegas", Access::Write, {{"Opcion", true}, {"IdReporte"}, {"IdBodega"}}, juvSetBodegas});
}

} // namespace companydb::procs
