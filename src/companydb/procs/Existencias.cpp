// Inventory accounting: the mapping of movement types to the ledger
// (juvGetMovInvTipos, juvSetMovInvTipos), the posting of a date range's
// movements to the ledger (juvSetContaInventario) and the
// warehouses chosen for a report (juvSetBodegas; juvGetBodegas reads them in
// procs/Consultas.cpp).

#include "companydb/Costeo.h"
#include "companydb/Procedures.h"
#include "companydb/Values.h"
#include "companydb/procs/Diario.h"
#include "companydb/procs/Saldos.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace companydb::procs {

namespace {

// Formats the current local date and time with isoDateTime; it stamps the user audit fields and
// new entries.
QString ahora() { return isoDateTime(QDateTime::currentDateTime()); }

// An absent parameter reads as an empty string, so callers check emptiness instead of presence.
QString texto(const Context& c, const char* parametro) { return c.args().optionalText(parametro).value_or(QString()); }

// True when the query yields at least one row. Only the first parameter is bound, so the query
// must use exactly ?1.
bool existe(const Context& c, const char* sqlText, const QVariant& valor)
{
    sql::Statement s = c.prepare(sqlText);
    s.bind(1, valor);
    return s.step();
}

void exigirUsuario(const Context& c, const QString& usuario)
{
    // The folded key is checked before querying, so a blank or whitespace-only user is refused
    // without a lookup. Users whose Activo flag is not 1 count as missing too.
    if (foldKey(usuario).isEmpty()
        || !existe(c, "SELECT 1 FROM Usuarios WHERE IdUsuarioKey = ?1 AND Activo = 1", foldKey(usuario)))
        throw Error(QStringLiteral("El usuario '%1' no existe.").arg(usuario));
}

// ---- Movement types ---------------------------------------------------------------

Result juvGetMovInvTipos(Context& c)
{
    // Option "03" lists every movement type, ordered by id, with its entry type's name. Option
    // "04" returns one type with the names of its accounts.
    const QString option = c.args().option();
    if (option == QLatin1String("03")) {
        sql::Statement s = c.prepare(
            "SELECT m.IdMovimiento, m.Descripcion, m.IdCuentaDebe, m.IdCuentaHaber, t.TipoPartida"
            " FROM InvTiposMovimiento m LEFT JOIN ContaTiposPartidas t ON t.IdTipoPartidaKey = m.IdTipoPartidaKey"
            " ORDER BY m.IdMovimiento");
        return sql::readAll(s);
    }
    if (option == QLatin1String("04")) {
        // Left joins keep an unmapped type in the result, with Null account names and Null entry
        // type, instead of dropping it.
        sql::Statement s = c.prepare(
            "SELECT m.Descripcion, m.IdCuentaDebe, d.Cuenta AS CuentaDebe, m.IdCuentaHaber, h.Cuenta AS CuentaHaber,"
            " t.IdTipoPartida, t.TipoPartida, m.IdUsuarioConta, m.FechaConta FROM InvTiposMovimiento m"
            " LEFT JOIN ContaCuentas d ON d.IdCuenta = m.IdCuentaDebe"
            " LEFT JOIN ContaCuentas h ON h.IdCuenta = m.IdCuentaHaber"
            " LEFT JOIN ContaTiposPartidas t ON t.IdTipoPartidaKey = m.IdTipoPartidaKey WHERE m.IdMovimiento = ?1");
        s.bind(1, c.args().integer("IdMovimiento"));
        return sql::readAll(s);
    }
    // Any other option goes to unknownOption.
    c.args().unknownOption();
}

// An account a mapping names: it must exist and take journal lines.
QString cuentaDeMapeo(const Context& c, const char* parametro, const char* lado)
{
    // The account is given as typed by the user. codigoCuenta turns it into the stored code, and
    // an empty code is treated as a missing account.
    const QString dada = texto(c, parametro);
    const QString codigo = codigoCuenta(c, dada);
    sql::Statement s = c.prepare("SELECT Suma, Diario FROM ContaCuentas WHERE IdCuenta = ?1");
    s.bind(1, codigo);
    // The messages quote the text as given, trimmed, because an unknown account has no stored form
    // to show.
    if (codigo.isEmpty() || !s.step())
        throw Error(QStringLiteral("La cuenta %1 '%2' no existe.").arg(QLatin1String(lado), dada.trimmed()));
    // Suma = 'S' marks a totalling account, and Diario must be 'S' for the account to take lines.
    // Both checks repeat what mapeo demands at posting time, so a mapping saved here passes there.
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
    // The checks run in this order: the type exists, the two accounts, the entry type, then the
    // user. Only then is the row updated, so any refusal leaves the mapping untouched.
    const std::int64_t id = c.args().integer("IdMovimiento");
    if (!existe(c, "SELECT 1 FROM InvTiposMovimiento WHERE IdMovimiento = ?1", qlonglong(id)))
        throw Error(QStringLiteral("El tipo de movimiento %1 no existe.").arg(id));
    const QString debe = cuentaDeMapeo(c, "IdCuentaDebe", "del debe");
    const QString haber = cuentaDeMapeo(c, "IdCuentaHaber", "del haber");
    // The entry type is stored by its folded key, matching how ContaTiposPartidas is searched.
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
    // The user and the current time are stamped with the mapping, and operation "04" shows them.
    s.bind(1, id).bind(2, debe).bind(3, haber).bind(4, foldKey(tipo)).bind(5, usuario).bind(6, ahora());
    s.run();
    return {};
}

// ---- Posting to the ledger -------------------------------------------------------------

// The posting posts its entries under the rules of any journal posting, in the
// caller's transaction; a posted entry never changes, so regenerating reverses
// it with a posted mirror entry and posts the range again at today's costs.
//
// Amounts: each account a type keeps its stock in (the debit of an entry type,
// the credit of an exit type) follows the running value of the stock ledger
// over every date and type in order, rounded to the cent as it runs; an
// entry takes the step of that rounded value, so whatever ranges are posted,
// the account adds up to the stock's value rounded once. The other account of
// the entry takes the same total.

struct Mapeo {
    // `debe` and `haber` are account codes as stored in ContaCuentas.
    QString descripcion, debe, haber;
    // Set from Signo = 'S'. An exit keeps its stock in the credit account, and an entry keeps it
    // in the debit account.
    bool salida = false;
    QVariant tipo; // key of the entry type; Null when unmapped
    // The account that holds the stock, and the other one.
    const QString& inventario() const { return salida ? haber : debe; }
};

struct Exige {
    // Each flag says whether the account demands that dimension on its lines. exigencias fills
    // them from the 'S' columns of ContaCuentas.
    bool sucursal = false, centro = false, seccion = false;
};

Exige exigencias(const Context& c, const QString& cuenta)
{
    sql::Statement s = c.prepare("SELECT Sucursal, CentroCosto, Seccion FROM ContaCuentas WHERE IdCuenta = ?1");
    s.bind(1, cuenta);
    Exige e;
    // An account not found leaves every flag false, so its lines carry no dimensions.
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
        "SELECT Descripcion, IdCuentaDebe, IdCuentaHaber, IdTipoPartidaKey, Signo FROM InvTiposMovimiento"
        " WHERE IdMovimiento = ?1");
    s.bind(1, tipo);
    // A movement whose type row is missing stops the whole posting; it is not skipped.
    if (!s.step())
        throw Error(QStringLiteral("Hay movimientos de inventario de tipo %1, que no existe entre los tipos de "
                                   "movimiento; no se pueden contabilizar.")
                        .arg(tipo));
    Mapeo m;
    m.descripcion = s.text(0);
    m.salida = s.text(4) == QLatin1String("S");
    // All three mapping fields must be set. A type with accounts but no entry type is refused like
    // an unmapped one.
    if (s.isNull(1) || s.isNull(2) || s.isNull(3))
        throw Error(QStringLiteral("El tipo de movimiento %1 (%2) no tiene asignadas sus cuentas contables y su tipo "
                                   "de partida; asígnelas en Parametros contables Inventario.")
                        .arg(tipo)
                        .arg(m.descripcion));
    m.debe = s.text(1);
    m.haber = s.text(2);
    m.tipo = s.text(3);
    // Both accounts are re-checked at posting time, because an account can stop taking lines after
    // the mapping was saved.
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
    // The left join finds the month's name even when the year has no period row. In that case
    // Estado is Null and the date belongs to no period.
    sql::Statement p = c.prepare("SELECT m.Estado, n.LargoEsp FROM Meses n"
                                 " LEFT JOIN ContaPeriodosMeses m ON m.Mes = n.IdMes AND m.Ano = ?1 WHERE n.IdMes = ?2");
    p.bind(1, fecha.year()).bind(2, fecha.month());
    if (!p.step() || p.isNull(0))
        throw Error(QStringLiteral("La fecha %1 de movimientos de inventario no pertenece a ningún período contable.")
                        .arg(fecha.toString(QStringLiteral("dd-MM-yyyy"))));
    // Only Estado 'A' counts as open. Any other state refuses, naming the month by its LargoEsp
    // name.
    if (p.text(0) != QLatin1String("A"))
        throw Error(QStringLiteral("El mes de %1 de %2 está cerrado; sus movimientos de inventario no se pueden "
                                   "contabilizar.")
                        .arg(p.text(1))
                        .arg(fecha.year()));
}

// Regenerating reverses in the range's months: every one of them must be open.
void exigirMesesAbiertos(const Context& c, const QDate& inicial, const QDate& final)
{
    // Months are compared as the ordinal year*12 + month, so a range that crosses a year end stays
    // one interval. November of year Y is 12Y+11 and the next February is 12Y+14. Only months with
    // a period row that is not open are caught here; months without a row fall to
    // exigirMesAbierto.
    sql::Statement p = c.prepare("SELECT m.Ano, n.LargoEsp FROM ContaPeriodosMeses m JOIN Meses n ON n.IdMes = m.Mes"
                                 " WHERE m.Estado <> 'A' AND m.Ano * 12 + m.Mes BETWEEN ?1 AND ?2"
                                 " ORDER BY m.Ano, m.Mes LIMIT 1");
    p.bind(1, inicial.year() * 12 + inicial.month()).bind(2, final.year() * 12 + final.month());
    if (p.step())
        throw Error(QStringLiteral("El mes de %1 de %2 está cerrado; las partidas de inventario del rango no se "
                                   "pueden regenerar.")
                        .arg(p.text(1))
                        .arg(p.integer(0)));
}

// A warehouse's dimensions (keys, Null when it has none).
struct Dimensiones {
    // The readable code of the warehouse, used only in messages.
    QString codigo;
    QVariant sucursal, centro, seccion;
};

Dimensiones dimensionesDeBodega(const Context& c, const QString& bodegaKey)
{
    sql::Statement s = c.prepare(
        "SELECT IdBodega, IdSucursalKey, IdCentroCostoKey, IdSeccionKey FROM Bodegas WHERE IdBodegaKey = ?1");
    s.bind(1, bodegaKey);
    // An unknown warehouse keeps its key as its displayed code, with no dimensions. Any account
    // that demands one then refuses it in dimensiones.
    Dimensiones d{bodegaKey, {}, {}, {}};
    if (s.step()) {
        // A Null column stays an invalid QVariant, so isNull checks and Null binds keep working
        // downstream.
        const auto valor = [&s](int k) { return s.isNull(k) ? QVariant() : QVariant(s.text(k)); };
        d = {s.text(0), valor(1), valor(2), valor(3)};
    }
    return d;
}

// The dimensions a line on the account carries: the warehouse's, where the account asks for them.
std::tuple<QVariant, QVariant, QVariant> dimensiones(const Context& c, const Dimensiones& b, const QString& cuenta,
                                                   const Exige& e)
{
    const auto falta = [&](const char* que) {
        return Error(QStringLiteral("La bodega %1 no tiene %2, que exige la cuenta %3.")
                         .arg(b.codigo, QLatin1String(que), cuentaMostrada(c, cuenta)));
    };
    // A demanded dimension the warehouse lacks refuses the posting, naming both the warehouse and
    // the account.
    if (e.sucursal && b.sucursal.isNull())
        throw falta("sucursal");
    if (e.centro && b.centro.isNull())
        throw falta("centro de costo");
    if (e.seccion && b.seccion.isNull())
        throw falta("sección");
    // Dimensions the account does not ask for are dropped. This keeps lines of different
    // warehouses mergeable in lado when they differ only in unneeded dimensions.
    return {e.sucursal ? b.sucursal : QVariant(), e.centro ? b.centro : QVariant(),
            e.seccion ? b.seccion : QVariant()};
}

std::int64_t reservarPartida(const Context& c)
{
    // The journal entry form takes its numbers from the same series.
    for (;;) {
        // The upsert creates the counter at 1 on first use, or adds one and returns the new value.
        sql::Statement s = c.prepare(
            "INSERT INTO Correlativos (TipoKey, Tipo, Ultimo) VALUES ('pacon', 'PACON', 1)"
            " ON CONFLICT (TipoKey) DO UPDATE SET Ultimo = Ultimo + 1 RETURNING Ultimo");
        s.step();
        const std::int64_t id = s.integer(0);
        s.run();
        // A number already held by a ContaDiario row is skipped, and the loop takes the next one
        // until it finds a free id.
        if (!existe(c, "SELECT 1 FROM ContaDiario WHERE IdDiario = ?1", qlonglong(id)))
            return id;
    }
}

// A value in ten-thousandths rounded to the cent, half away from zero.
__int128 aCentavos(__int128 e4)
{
    // Works on the magnitude so that rounding is symmetric. 12345 (1.2345) becomes 12395 / 100 *
    // 100 = 12300 (1.23). -12350 becomes -12400 (-1.24).
    const __int128 a = e4 < 0 ? -e4 : e4;
    const __int128 r = (a + 50) / 100 * 100;
    return e4 < 0 ? -r : r;
}

QString fechaMostrada(const QString& iso)
{
    // Turns an ISO date into dd-MM-yyyy for messages and entry details.
    return QDate::fromString(iso, Qt::ISODate).toString(QStringLiteral("dd-MM-yyyy"));
}

// Header, lines and the posting of one generated entry; `lineas`: account,
// branch, cost centre, section, debit, credit. A refusal is raised naming
// what the entry was for.
struct Linea {
    QString cuenta;
    QVariant sucursal, centro, seccion;
    // The amounts use the same ten-thousandths as the stock ledger; the integer division in
    // aCentavos produces them.
    std::int64_t debe = 0, haber = 0;
};

std::int64_t asentarGenerada(const Context& c, const QVariant& tipo, const QString& fecha, const QString& detalle,
                             const std::vector<Linea>& lineas, const QString& usuario, const QString& que)
{
    // The header is written first so the lines have an IdDiario to reference.
    const std::int64_t id = reservarPartida(c);
    sql::Statement h = c.prepare(
        "INSERT INTO ContaDiario (IdDiario, IdTipoPartidaKey, Fecha, Detalle, IdUsuarioCrea, IdUsuarioCreaKey,"
        " FechaCrea) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    h.bind(1, id).bind(2, tipo).bind(3, fecha).bind(4, detalle).bind(5, usuario).bind(6, foldKey(usuario));
    h.bind(7, ahora());
    h.run();
    for (const Linea& l : lineas) {
        // A line never passes the limit of a journal line: a larger amount takes several.
        for (std::int64_t debe = l.debe, haber = l.haber; debe > 0 || haber > 0;) {
            // Each pass takes at most kMaxLineAmount from each side. A debit of 2.5 times the
            // limit becomes three rows: the limit, the limit, and half the limit. A line with both
            // sides zero writes nothing.
            const std::int64_t d = std::min(debe, kMaxLineAmount), k = std::min(haber, kMaxLineAmount);
            sql::Statement s = c.prepare(
                "INSERT INTO ContaDiarioLineas (IdDiario, IdCuenta, IdSucursalKey, IdCentroCostoKey, IdSeccionKey,"
                " Debe, Haber) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
            s.bind(1, id).bind(2, l.cuenta).bind(3, l.sucursal).bind(4, l.centro).bind(5, l.seccion);
            s.bind(6, d).bind(7, k);
            s.run();
            debe -= d;
            haber -= k;
        }
    }
    // The entry goes through the same checks as any hand-made entry before asentar posts it. A
    // refusal is raised wrapped with `que`, and the inserted rows remain for the caller's rollback
    // to undo.
    if (const QString motivo = motivoRechazo(c, id, usuario); !motivo.isEmpty())
        throw Error(QStringLiteral("La partida de %1 no se puede contabilizar: %2").arg(que, motivo));
    asentar(c, id, usuario);
    return id;
}

// A movement as the messages name it.
QString movimientoMostrado(const QString& descripcion, std::int64_t numero, const QString& fecha)
{
    // Builds the label used in refusals: the description in quotes, the movement number, and the
    // date in dd-MM-yyyy.
    return QStringLiteral("'%1' número %2 del %3").arg(descripcion).arg(numero).arg(fechaMostrada(fecha));
}

// Reverses the live entries the posting made for the range (by their date, or
// holding a movement now dated in it) with posted mirror entries; their
// movements wait to be posted again. Answers those movements; `revertidas`
// counts the entries.
QSet<std::int64_t> revertir(const Context& c, const QString& inicial, const QString& final, const QString& usuario,
                            int& revertidas)
{
    // The ids are collected and the statement is closed before any entry is written, so the mirror
    // inserts never run while this query is open.
    std::vector<std::int64_t> partidas;
    {
        // Only live entries qualify: posted (Estado 'C'), not mirrors themselves, and not already
        // reversed. Selecting by a movement's date as well catches entries whose movements were
        // re-dated into the range.
        sql::Statement s = c.prepare(
            "SELECT p.IdDiario FROM InvPartidas p JOIN ContaDiario d ON d.IdDiario = p.IdDiario"
            " WHERE d.Estado = 'C' AND p.Revierte IS NULL AND p.RevertidaPor IS NULL"
            " AND (d.Fecha BETWEEN ?1 AND ?2 OR EXISTS (SELECT 1 FROM InvMovimientos m"
            "  WHERE m.IdDiario = p.IdDiario AND m.Fecha BETWEEN ?1 AND ?2))"
            " ORDER BY d.Fecha, d.IdDiario");
        s.bind(1, inicial).bind(2, final);
        while (s.step())
            partidas.push_back(s.integer(0));
    }
    QSet<std::int64_t> liberados;
    // Counted before reversing, so the caller can tell that work was done even if nothing is
    // re-posted.
    revertidas = int(partidas.size());
    for (const std::int64_t id : partidas) {
        sql::Statement h = c.prepare("SELECT d.IdTipoPartidaKey, d.Fecha, d.Detalle, d.Numero, t.IdTipoPartida"
                                     " FROM ContaDiario d JOIN ContaTiposPartidas t USING (IdTipoPartidaKey)"
                                     " WHERE d.IdDiario = ?1");
        h.bind(1, id);
        h.step();
        const QVariant tipo = h.text(0);
        const QString fecha = h.text(1);
        const QString detalle = QStringLiteral("Reversión de la partida %1 (%2 número %3): %4")
                                    .arg(id)
                                    .arg(h.text(4))
                                    .arg(h.integer(3))
                                    .arg(h.text(2));
        // The header statement is reset before more statements are prepared and the mirror entry
        // is posted.
        h.reset();
        std::vector<Linea> lineas;
        sql::Statement l = c.prepare("SELECT IdCuenta, IdSucursalKey, IdCentroCostoKey, IdSeccionKey, Debe, Haber"
                                     " FROM ContaDiarioLineas WHERE IdDiario = ?1 ORDER BY IdTabla");
        l.bind(1, id);
        const auto valor = [&l](int k) { return l.isNull(k) ? QVariant() : QVariant(l.text(k)); };
        while (l.step())
            lineas.push_back({l.text(0), valor(1), valor(2), valor(3), l.integer(5), l.integer(4)});
        // The mirror entry takes the original's entry type and date, and it is posted through the
        // same rules as any generated entry.
        const std::int64_t espejo = asentarGenerada(
            c, tipo, fecha, detalle, lineas, usuario, QStringLiteral("reversión de la partida %1").arg(id));
        // Both entries are linked, so neither is picked up again by revertir or counted by
        // movimientosCambiados.
        sql::Statement p = c.prepare("INSERT INTO InvPartidas (IdDiario, Revierte) VALUES (?1, ?2)");
        p.bind(1, espejo).bind(2, id);
        p.run();
        sql::Statement r = c.prepare("UPDATE InvPartidas SET RevertidaPor = ?2 WHERE IdDiario = ?1");
        r.bind(1, id).bind(2, espejo);
        r.run();
        // The movements are gathered before the link is cleared, because after the UPDATE they can
        // no longer be found by IdDiario.
        sql::Statement m = c.prepare("SELECT IdMovimientoInv FROM InvMovimientos WHERE IdDiario = ?1");
        m.bind(1, id);
        while (m.step())
            liberados.insert(m.integer(0));
        // The movement is unlinked and its posted value is forgotten, so generar treats it as
        // pending again.
        for (const char* sqlText : {"UPDATE InvMovimientos SET IdDiario = NULL WHERE IdDiario = ?1",
                                    "DELETE FROM InvContabilizados WHERE IdDiario = ?1"}) {
            sql::Statement u = c.prepare(sqlText);
            u.bind(1, id);
            u.run();
        }
    }
    return liberados;
}

// How many movements of the range the ledger holds at another value, date,
// type or warehouse than they have now, or holds though they were annulled or
// deleted since.
int movimientosCambiados(const Context& c, const QString& inicial, const QString& final)
{
    // The third column is nonzero when the movement is gone, no longer applied ('A'), or moved to
    // another date, type or warehouse since posting. Such a movement counts at once, without
    // comparing values.
    sql::Statement s = c.prepare(
        "SELECT x.IdMovimientoInv, x.Valor, m.IdMovimientoInv IS NULL OR m.Estado <> 'A' OR m.Fecha <> x.Fecha"
        " OR m.IdMovimiento <> x.IdMovimiento OR m.IdBodegaKey <> x.IdBodegaKey"
        " FROM InvContabilizados x JOIN InvPartidas p ON p.IdDiario = x.IdDiario"
        " LEFT JOIN InvMovimientos m ON m.IdMovimientoInv = x.IdMovimientoInv"
        " WHERE p.RevertidaPor IS NULL AND (x.Fecha BETWEEN ?1 AND ?2 OR m.Fecha BETWEEN ?1 AND ?2)");
    s.bind(1, inicial).bind(2, final);
    // Prepared once and reset for each movement. It yields the kardex values of every line of the
    // movement.
    sql::Statement v = c.prepare("SELECT k.Valor FROM InvMovimientosLineas l JOIN InvKardex k ON k.IdLinea = l.IdLinea"
                                 " WHERE l.IdMovimientoInv = ?1");
    int cambiados = 0;
    while (s.step()) {
        if (s.integer(2) != 0) {
            ++cambiados;
            continue;
        }
        __int128 valor = 0;
        v.reset();
        v.bind(1, s.integer(0));
        // Magnitudes of the kardex values are summed and compared with the recorded Valor; any
        // difference counts the movement as changed.
        while (v.step())
            valor += v.integer(0) < 0 ? -__int128(v.integer(0)) : __int128(v.integer(0));
        cambiados += valor != s.integer(1) ? 1 : 0;
    }
    return cambiados;
}

// A movement waiting to be posted, with its signed value.
struct Pendiente {
    // `numero` is the movement's number as shown in messages. `bodega` is the folded warehouse
    // key.
    std::int64_t id = 0, numero = 0;
    QString bodega, descripcion;
    // Signed: the sum of the movement's kardex values, all lines together.
    __int128 valor = 0;
};

struct Grupo {
    QString fecha;
    std::int64_t tipo = 0;
    // Groups order by ISO date, then by type. Posting therefore runs in chronological order, and
    // the group key matches the keys of the running values.
    bool operator<(const Grupo& o) const { return std::tie(fecha, tipo) < std::tie(o.fecha, o.tipo); }
};

// The lines of one side: `total` shared over the dimensions the account asks
// for, each part rounded to the cent and what rounding leaves on the largest.
std::vector<Linea> lado(const Context& c, const QString& cuenta, bool alDebe, __int128 total,
                        const std::map<QString, __int128>& porBodega)
{
    const Exige e = exigencias(c, cuenta);
    // Warehouses whose kept dimensions coincide share one entry in the map, and their values are
    // added as magnitudes.
    std::map<std::tuple<QString, QString, QString>, std::pair<Linea, __int128>> partes;
    for (const auto& [bodega, valor] : porBodega) {
        const auto [s, k, x] = dimensiones(c, dimensionesDeBodega(c, bodega), cuenta, e);
        auto& parte = partes[{s.toString(), k.toString(), x.toString()}];
        parte.first = {cuenta, s, k, x, 0, 0};
        parte.second += valor < 0 ? -valor : valor;
    }
    std::vector<std::pair<Linea, __int128>> filas;
    __int128 suma = 0;
    for (auto& [clave, parte] : partes) {
        // Each part is rounded on its own, so the sum of the rounded parts can differ from `total`
        // by a few cents.
        filas.push_back({parte.first, aCentavos(parte.second)});
        suma += filas.back().second;
    }
    // The largest rounded part absorbs the difference, and a tie keeps the first in key order.
    // With parts 149 and 149 (each rounding to 100) and a total of 300, the first part becomes
    // 200.
    std::size_t mayor = 0;
    for (std::size_t i = 1; i < filas.size(); ++i)
        if (filas[i].second > filas[mayor].second)
            mayor = i;
    filas[mayor].second += total - suma;
    // With three parts of 50, each rounds to 100, so the sum is 300. Against a total of 100 the
    // largest becomes -100, so every part is cleared and the largest takes the 100 alone.
    if (filas[mayor].second < 0) { // cents of rounding larger than a part: one line takes it all
        for (auto& f : filas)
            f.second = 0;
        filas[mayor].second = total;
    }
    std::vector<Linea> out;
    // Parts left at zero or below write no line.
    for (auto& [linea, monto] : filas) {
        if (monto <= 0)
            continue;
        (alDebe ? linea.debe : linea.haber) = std::int64_t(monto);
        out.push_back(linea);
    }
    return out;
}

// Posts the range; throws Error for every refusal (the caller rolls back).
void generar(Context& c, const QDate& fechaInicial, const QDate& fechaFinal, bool regenera, const QString& usuario)
{
    const QString inicial = isoDate(fechaInicial), final = isoDate(fechaFinal);
    // Pending costing runs first, so the kardex values read below are current. Its failures are
    // kept and consulted by exigirCosteadas.
    const costeo::Fallas fallas = costeo::costearLoPendiente(c.db());

    // Drafts an earlier version of this posting left in the range: gone, their
    // movements wait again.
    {
        // Unposted drafts (Estado 'P') that belong to this posting are deleted outright, because a
        // draft has no ledger effect to reverse. Their movements are unlinked first, so they are
        // collected again below.
        sql::Statement s = c.prepare(
            "SELECT p.IdDiario FROM InvPartidas p JOIN ContaDiario d ON d.IdDiario = p.IdDiario WHERE d.Estado = 'P'"
            " AND (d.Fecha BETWEEN ?1 AND ?2 OR EXISTS (SELECT 1 FROM InvMovimientos m"
            "  WHERE m.IdDiario = p.IdDiario AND m.Fecha BETWEEN ?1 AND ?2))");
        s.bind(1, inicial).bind(2, final);
        std::vector<std::int64_t> borradores;
        while (s.step())
            borradores.push_back(s.integer(0));
        for (const std::int64_t id : borradores)
            for (const char* sqlText : {"UPDATE InvMovimientos SET IdDiario = NULL WHERE IdDiario = ?1",
                                        "DELETE FROM ContaDiarioLineas WHERE IdDiario = ?1",
                                        "DELETE FROM ContaDiario WHERE IdDiario = ?1"}) {
                sql::Statement u = c.prepare(sqlText);
                u.bind(1, id);
                u.run();
            }
    }

    // What the range takes in must be costed: its movements' presentations.
    {
        // Covers presentations of the range's movements and those of live entries dated in it,
        // since regenerating re-posts both. exigirCosteadas refuses when any of them failed
        // costing.
        sql::Statement s = c.prepare(
            "SELECT DISTINCT l.IdPresentacion FROM InvMovimientos m JOIN InvMovimientosLineas l"
            " ON l.IdMovimientoInv = m.IdMovimientoInv WHERE m.Fecha BETWEEN ?1 AND ?2 OR m.IdDiario IN"
            " (SELECT p.IdDiario FROM InvPartidas p JOIN ContaDiario d ON d.IdDiario = p.IdDiario"
            "  WHERE p.Revierte IS NULL AND p.RevertidaPor IS NULL AND d.Fecha BETWEEN ?1 AND ?2)");
        s.bind(1, inicial).bind(2, final);
        costeo::exigirCosteadas(fallas, s);
    }
    QSet<std::int64_t> liberados;
    int revertidas = 0;
    // Regenerating needs every month of the range open before it reverses anything. Without
    // regeneration, any drift between the ledger and the current costs refuses the run instead.
    if (regenera) {
        exigirMesesAbiertos(c, fechaInicial, fechaFinal);
        liberados = revertir(c, inicial, final, usuario, revertidas);
    } else if (const int cambiados = movimientosCambiados(c, inicial, final); cambiados > 0) {
        // The message chooses singular or plural wording by the count.
        throw Error(QStringLiteral("%1 del rango ya contabilizado%2 cambi%3 de valor o se anul%3 desde que se "
                                   "contabiliz%3: el libro ya no coincide con las existencias. Contabilice el rango "
                                   "con 'Sobreescribe' marcado para llevarlo a los costos actuales.")
                        .arg(cambiados == 1 ? QStringLiteral("Un movimiento de inventario")
                                            : QStringLiteral("%1 movimientos de inventario").arg(cambiados),
                             cambiados == 1 ? QString() : QStringLiteral("s"),
                             cambiados == 1 ? QStringLiteral("ó") : QStringLiteral("aron")));
    }

    // The movements to post: applied, with a value, not in a live entry; of
    // the range, or freed from a reversed entry of it.
    std::map<Grupo, std::vector<Pendiente>> grupos;
    {
        // The freed ids are passed as a JSON array, so `json_each` can match them in one bound
        // parameter. An empty set gives "[]", which matches nothing.
        QStringList ids;
        for (const std::int64_t id : liberados)
            ids << QString::number(id);
        sql::Statement s = c.prepare(
            "SELECT m.IdMovimientoInv, m.Fecha, m.IdMovimiento, m.IdBodegaKey, m.Numero, IFNULL(t.Descripcion, ''),"
            " k.Valor FROM InvMovimientos m JOIN InvMovimientosLineas l ON l.IdMovimientoInv = m.IdMovimientoInv"
            " JOIN InvKardex k ON k.IdLinea = l.IdLinea LEFT JOIN InvTiposMovimiento t ON t.IdMovimiento = m.IdMovimiento"
            " WHERE m.Estado = 'A' AND m.IdDiario IS NULL"
            " AND (m.Fecha BETWEEN ?1 AND ?2 OR m.IdMovimientoInv IN (SELECT value FROM json_each(?3)))"
            " ORDER BY m.Fecha, m.IdMovimiento, m.IdMovimientoInv");
        s.bind(1, inicial).bind(2, final).bind(3, QStringLiteral("[%1]").arg(ids.join(QLatin1Char(','))));
        while (s.step()) {
            // Rows come ordered by date, type and movement, so all lines of one movement arrive
            // together in the same group. The back of the vector is then the movement being
            // summed.
            std::vector<Pendiente>& g = grupos[{s.text(1), s.integer(2)}];
            if (g.empty() || g.back().id != s.integer(0))
                g.push_back({s.integer(0), s.integer(4), s.text(3), s.text(5), 0});
            g.back().valor += s.integer(6);
        }
    }
    // A movement worth nothing has nothing to post; one worth more than a
    // journal line can carry cannot be posted.
    for (auto it = grupos.begin(); it != grupos.end();) {
        std::vector<Pendiente>& g = it->second;
        // The limit is checked on the signed value in both directions, before zero-valued
        // movements are dropped.
        for (const Pendiente& p : g)
            if (p.valor > kMaxLineAmount || p.valor < -kMaxLineAmount)
                throw Error(QStringLiteral("El movimiento %1 vale más de %2, el máximo de una línea de partida; no se "
                                           "puede contabilizar.")
                                .arg(movimientoMostrado(p.descripcion, p.numero, it->first.fecha),
                                     amountForMessage(kMaxLineAmount)));
        g.erase(std::remove_if(g.begin(), g.end(), [](const Pendiente& p) { return p.valor == 0; }), g.end());
        // A group whose movements all net to zero is removed entirely.
        it = g.empty() ? grupos.erase(it) : std::next(it);
    }
    const auto nadaPendiente = [] {
        return Error(QStringLiteral("No hay movimientos pendientes de contabilizar en el rango."));
    };
    // A run that only reversed entries is still a success, because the reversals are its work.
    if (grupos.empty() && revertidas == 0)
        throw nadaPendiente();

    std::map<std::int64_t, Mapeo> mapeos;
    for (const auto& [g, movimientos] : grupos) {
        // Each type is validated once, even when it appears on many dates. Every group's date must
        // also fall in an open month.
        if (!mapeos.count(g.tipo))
            mapeos.emplace(g.tipo, mapeo(c, g.tipo));
        exigirMesAbierto(c, QDate::fromString(g.fecha, Qt::ISODate));
    }

    // The running value of each stock account, over every date and type.
    std::map<Grupo, __int128> corrido; // the account's value after the group
    {
        std::map<std::int64_t, QString> cuentaDeTipo;
        // The stock account of each mapped type is its credit account for exits and its debit
        // account for entries, as in Mapeo::inventario.
        sql::Statement t = c.prepare("SELECT IdMovimiento, CASE Signo WHEN 'S' THEN IdCuentaHaber ELSE IdCuentaDebe END"
                                     " FROM InvTiposMovimiento WHERE IdTipoPartidaKey IS NOT NULL");
        while (t.step())
            if (!t.isNull(1))
                cuentaDeTipo[t.integer(0)] = t.text(1);
        std::map<QString, __int128> valor;
        // Every applied movement from the start of the ledger is included, not only the range, so
        // the running value is absolute. The sum arrives as two columns and amountFromSumParts
        // rebuilds it.
        sql::Statement s = c.prepare(
            "SELECT m.Fecha, m.IdMovimiento, " AMOUNT_SUM_PARTS("k.Valor") " FROM InvKardex k"
            " JOIN InvMovimientos m ON m.IdMovimientoInv = k.IdMovimientoInv WHERE m.Estado = 'A'"
            " GROUP BY m.Fecha, m.IdMovimiento ORDER BY m.Fecha, m.IdMovimiento");
        while (s.step()) {
            const auto cuenta = cuentaDeTipo.find(s.integer(1));
            if (cuenta == cuentaDeTipo.end())
                continue;
            // Types that share a stock account add into one running value. An unmapped type is
            // skipped and does not move any account.
            __int128& v = valor[cuenta->second];
            v += amountFromSumParts(s.integer(2), s.integer(3));
            // Records the account's value after the last movement of this date and type.
            corrido[{s.text(0), s.integer(1)}] = v;
        }
    }

    // Both statements are prepared once and reset after each movement.
    sql::Statement ligar = c.prepare("UPDATE InvMovimientos SET IdDiario = ?2 WHERE IdMovimientoInv = ?1");
    sql::Statement anotar = c.prepare(
        "INSERT OR REPLACE INTO InvContabilizados (IdMovimientoInv, IdDiario, Fecha, IdMovimiento, IdBodegaKey, Valor)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    int asentadas = 0;
    for (const auto& [g, movimientos] : grupos) {
        const Mapeo& m = mapeos.at(g.tipo);
        // `nuevo` is the signed value of this group's pending movements. `porBodega` splits it by
        // warehouse, so lado can spread the lines over dimensions.
        __int128 nuevo = 0;
        std::map<QString, __int128> porBodega;
        for (const Pendiente& p : movimientos) {
            nuevo += p.valor;
            porBodega[p.bodega] += p.valor;
        }
        const __int128 despues = corrido.at(g);
        // The entry is the step of the rounded running value across this group. With a value after
        // the group of 100050 and a pending value of 30, the step is 100100 - 100000 = 100, one
        // cent. Only the magnitude is kept, because the mapping decides which account is debited.
        __int128 total = aCentavos(despues) - aCentavos(despues - nuevo);
        if (total < 0)
            total = -total;
        // The group's movements stay unlinked and are picked up by a later run once the running
        // value crosses a cent.
        if (total == 0)
            continue; // less than a cent of the running value: nothing to post yet
        // Both sides carry the same total, so the entry balances. Each side is split by the
        // dimensions its own account demands.
        std::vector<Linea> lineas = lado(c, m.debe, true, total, porBodega);
        const std::vector<Linea> haber = lado(c, m.haber, false, total, porBodega);
        lineas.insert(lineas.end(), haber.begin(), haber.end());
        const QString que = QStringLiteral("inventario '%1' del %2").arg(m.descripcion, fechaMostrada(g.fecha));
        const std::int64_t id = asentarGenerada(
            c, m.tipo, g.fecha, QStringLiteral("Inventario: %1 del %2").arg(m.descripcion, fechaMostrada(g.fecha)),
            lineas, usuario, que);
        // Registering the entry in InvPartidas makes it visible to later reversals and drift
        // checks.
        sql::Statement p = c.prepare("INSERT INTO InvPartidas (IdDiario) VALUES (?1)");
        p.bind(1, id);
        p.run();
        ++asentadas;
        for (const Pendiente& mov : movimientos) {
            ligar.bind(1, mov.id).bind(2, id);
            ligar.run();
            ligar.reset();
            anotar.bind(1, mov.id).bind(2, id).bind(3, g.fecha).bind(4, g.tipo).bind(5, mov.bodega);
            // The recorded magnitude is what movimientosCambiados compares against later. INSERT
            // OR REPLACE keeps one row per movement when a freed movement is posted again.
            anotar.bind(6, std::int64_t(mov.valor < 0 ? -mov.valor : mov.valor));
            anotar.run();
            anotar.reset();
        }
    }
    // Only values below a cent of the running value waited: nothing to post yet.
    if (asentadas == 0 && revertidas == 0)
        throw nadaPendiente();
}

// One transaction: a refusal leaves everything as it was and answers why.
Result juvSetContaInventario(Context& c)
{
    // Every outcome is a single row with an Error column, and an empty message means success.
    const auto error = [](const QString& m) { return oneRow({"Error"}, {m}); };
    QDate inicial, final;
    try {
        // Bad dates, a reversed range, a wrong Regenera value or an unknown user are answered
        // before the savepoint opens, so nothing is written for them.
        inicial = fechaParametro(c, "FechaInicial");
        final = fechaParametro(c, "FechaFinal");
    } catch (const Error& e) {
        return error(e.message());
    }
    if (final < inicial)
        return error(QStringLiteral("La fecha final %1 es anterior a la inicial %2.")
                         .arg(final.toString(QStringLiteral("dd-MM-yyyy")), inicial.toString(QStringLiteral("dd-MM-yyyy"))));
    // Regenera is trimmed and upper-cased, so " s " is read as "S". An absent value is refused,
    // because it is neither "S" nor "N".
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

    // The savepoint nests inside the caller's transaction. Rolling back to it undoes the drafts
    // deleted, the reversals and every entry of this run, together.
    sql::exec(c.db(), "SAVEPOINT ContaInventario");
    try {
        generar(c, inicial, final, regenera == QLatin1String("S"), usuario);
    } catch (const Error& e) {
        sql::exec(c.db(), "ROLLBACK TO ContaInventario; RELEASE ContaInventario");
        return error(e.message());
    }
    // Releasing the savepoint keeps the work inside the caller's transaction.
    sql::exec(c.db(), "RELEASE ContaInventario");
    return error(QString());
}

// ---- Warehouse selection ---------------------------------------------------------------------

// Nothing is read back: a refusal is raised.
Result juvSetBodegas(Context& c)
{
    const QString option = c.args().option();
    // Selections are kept per report by the report's folded key, so several open report forms keep
    // separate lists.
    const QString reporte = texto(c, "IdReporte");
    if (foldKey(reporte).isEmpty())
        throw Error(QStringLiteral("Falta el identificador del reporte de la selección de bodegas."));
    // Selections a closed or killed report form left behind, a day old.
    sql::Statement purgar = c.prepare(
        "DELETE FROM BodegasSeleccion WHERE FechaCrea < datetime('now', 'localtime', '-1 day') AND IdReporteKey <> ?1");
    // Old rows of other reports are purged on every call. The calling report's own rows are never
    // purged here, however old.
    purgar.bind(1, foldKey(reporte));
    purgar.run();
    // Option "a" clears the report's whole selection, needs no warehouse, and returns before any
    // warehouse check.
    if (option == QLatin1String("a")) {
        sql::Statement s = c.prepare("DELETE FROM BodegasSeleccion WHERE IdReporteKey = ?1");
        s.bind(1, foldKey(reporte));
        s.run();
        return {};
    }
    // Option "f" adds a warehouse and option "g" removes one. Anything else goes to unknownOption.
    if (option != QLatin1String("f") && option != QLatin1String("g"))
        c.args().unknownOption();
    const QString bodega = texto(c, "IdBodega");
    if (!existe(c, "SELECT 1 FROM Bodegas WHERE IdBodegaKey = ?1", foldKey(bodega)))
        throw Error(QStringLiteral("La bodega '%1' no existe.").arg(bodega));
    // Adding a warehouse already selected does nothing, because of ON CONFLICT DO NOTHING.
    // Removing one not selected deletes no rows.
    sql::Statement s = c.prepare(option == QLatin1String("f")
                                     ? "INSERT INTO BodegasSeleccion (IdReporteKey, IdBodegaKey, FechaCrea)"
                                       " VALUES (?1, ?2, ?3) ON CONFLICT DO NOTHING"
                                     : "DELETE FROM BodegasSeleccion WHERE IdReporteKey = ?1 AND IdBodegaKey = ?2");
    s.bind(1, foldKey(reporte)).bind(2, foldKey(bodega));
    // Only the insert has a third parameter, the creation time the purge uses.
    if (option == QLatin1String("f"))
        s.bind(3, ahora());
    s.run();
    return {};
}

} // namespace

void registerExistencias(ProcedureRegistry& r)
{
    // Registers the procedures of this file with their access mode and parameter names. Only
    // juvGetMovInvTipos is registered as read access.
    r.add({"juvGetMovInvTipos", Access::Read, {{"Opcion", true}, {"IdMovimiento"}}, juvGetMovInvTipos});
    r.add({"juvSetMovInvTipos", Access::Write,
           {{"Opcion", true}, {"IdMovimiento"}, {"IdCuentaDebe"}, {"IdCuentaHaber"}, {"IdTipoPartida"}, {"IdUsuario"}},
           juvSetMovInvTipos});
    r.add({"juvSetContaInventario", Access::Write,
           {{"FechaInicial", true}, {"FechaFinal", true}, {"Regenera"}, {"IdUsuario"}}, juvSetContaInventario});
    r.add({"juvSetBodegas", Access::Write, {{"Opcion", true}, {"IdReporte"}, {"IdBodega"}}, juvSetBodegas});
}

} // namespace companydb::procs
