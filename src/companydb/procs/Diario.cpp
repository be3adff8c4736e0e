// Journal entries: juvGetContaDiario (a user's entries, an entry's lines, the
// printed entry, the journal book, the account range of the ledger),
// juvSetContaDiario (header, lines, deletion and posting) and the general
// ledger juvGetContaMayor.
//
// Only posting is answered (Error); every other write reads nothing back, so
// its refusals are raised. A posted entry never changes: a header save that
// changes nothing is accepted as a no-op, everything else is refused.

#include "companydb/Procedures.h"
#include "companydb/Values.h"
#include "companydb/procs/Diario.h"
#include "companydb/procs/Saldos.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace companydb::procs {

namespace {

// Current local date and time in the isoDateTime form; it stamps FechaCrea on a new header and
// FechaActualiza on posting.
QString ahora() { return isoDateTime(QDateTime::currentDateTime()); }

// An optional parameter as text, empty when it is absent, so callers treat a missing parameter and
// an empty one alike.
QString texto(const Context& c, const char* parametro)
{
    return c.args().optionalText(parametro).value_or(QString());
}

// ---- The header -------------------------------------------------------------------------

struct Encabezado {
    // Stays false when no ContaDiario row has the id; the other fields then keep their defaults.
    bool existe = false;
    // True only for Estado 'C', the state asentar writes.
    bool contabilizada = false;
    // Compared with fechaPartida's result in guardarEncabezado; both sides are Null or ISO text.
    QVariant fecha; // Null without a date
    QString detalle;
    QVariant tipoKey; // Null without a type
};

// Reads one header by IdDiario; a missing entry is reported through existe, not an exception, so
// each caller picks its own message.
Encabezado encabezado(const Context& c, std::int64_t id)
{
    Encabezado e;
    sql::Statement s =
        c.prepare("SELECT Estado, Fecha, Detalle, IdTipoPartidaKey FROM ContaDiario WHERE IdDiario = ?1");
    s.bind(1, id);
    if (s.step()) {
        e.existe = true;
        e.contabilizada = s.text(0) == QLatin1String("C");
        e.fecha = s.isNull(1) ? QVariant() : QVariant(s.text(1));
        e.detalle = s.text(2);
        e.tipoKey = s.isNull(3) ? QVariant() : QVariant(s.text(3));
    }
    return e;
}

// The entry to change: it must exist and not be posted.
void exigirModificable(const Context& c, std::int64_t id)
{
    // Shared guard of the line writes: an unknown entry is refused before a posted one.
    const Encabezado e = encabezado(c, id);
    if (!e.existe)
        throw Error(QStringLiteral("La partida %1 no existe.").arg(id));
    if (e.contabilizada)
        throw Error(QStringLiteral("La partida %1 está contabilizada; no se puede modificar.").arg(id));
}

// The user must exist by folded key; unlike the posting check, activity and permissions are not
// looked at here.
void exigirUsuario(const Context& c, const QString& usuario)
{
    sql::Statement s = c.prepare("SELECT 1 FROM Usuarios WHERE IdUsuarioKey = ?1");
    s.bind(1, foldKey(usuario));
    // An empty key is refused before the lookup runs, thanks to the short-circuit.
    if (foldKey(usuario).isEmpty() || !s.step())
        throw Error(QStringLiteral("El usuario '%1' no existe.").arg(usuario));
}

// The date of a header: Null while a draft has none (posting asks for it).
QVariant fechaPartida(const Context& c)
{
    // The date is optional for a draft; it is stored as ISO text, so a later save of the same date
    // compares equal to what is stored.
    const QString dada = texto(c, "Fecha");
    if (dada.trimmed().isEmpty())
        return QVariant();
    try {
        return isoDate(dateFromClient(dada.trimmed()));
    } catch (const Error&) {
        // Any parse failure of dateFromClient is replaced by a message that names the entry's
        // date.
        throw Error(QStringLiteral("La fecha '%1' de la partida no es válida.").arg(dada));
    }
}

// The type's key, Null for an empty type; an unknown type is refused.
QVariant tipoPartida(const Context& c)
{
    // The type is stored by its folded key, and an empty key means no type, which a draft may have
    // but posting refuses.
    const QString tipo = texto(c, "IdTipoPartida");
    const QString key = foldKey(tipo);
    if (key.isEmpty())
        return QVariant();
    sql::Statement s = c.prepare("SELECT 1 FROM ContaTiposPartidas WHERE IdTipoPartidaKey = ?1");
    s.bind(1, key);
    if (!s.step())
        throw Error(QStringLiteral("El tipo de partida '%1' no existe.").arg(tipo));
    return key;
}

Result guardarEncabezado(Context& c, bool nueva)
{
    // The client chooses the entry number; it is inserted as given, so only numbers from 1 up are
    // accepted.
    const std::int64_t id = c.args().integer("IdDiario");
    if (id < 1)
        throw Error(QStringLiteral("El número de partida %1 no es válido.").arg(id));
    const QVariant fecha = fechaPartida(c);
    const QString usuario = c.args().text("IdUsuario");
    // Every parameter is checked before the current header is read, so a bad value is reported
    // even for an entry that does not exist or is posted.
    exigirUsuario(c, usuario);
    const QString detalle = texto(c, "Detalle");
    const QVariant tipo = tipoPartida(c);
    const Encabezado actual = encabezado(c, id);

    // Option '01' only creates: an existing number is refused rather than overwritten.
    if (nueva) {
        if (actual.existe)
            throw Error(QStringLiteral("La partida %1 ya existe.").arg(id));
        sql::Statement s = c.prepare(
            "INSERT INTO ContaDiario (IdDiario, IdTipoPartidaKey, Fecha, Detalle, IdUsuarioCrea, IdUsuarioCreaKey,"
            " FechaCrea) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        // The user is kept as typed (trimmed) and by folded key; juvGetContaDiario '01' finds a
        // user's entries by that key.
        s.bind(1, id).bind(2, tipo).bind(3, fecha).bind(4, detalle).bind(5, usuario.trimmed());
        s.bind(6, foldKey(usuario)).bind(7, ahora());
        s.run();
        return {};
    }
    if (!actual.existe)
        throw Error(QStringLiteral("La partida %1 no existe.").arg(id));
    // A posted header accepts a save only when date, detail and type all equal what is stored
    // (Null equals Null); any difference is refused.
    if (actual.contabilizada) {
        // The entry form saves its header on every close: the same values are no change.
        if (actual.fecha == fecha && actual.detalle == detalle && actual.tipoKey == tipo)
            return {};
        throw Error(QStringLiteral("La partida %1 está contabilizada; no se puede modificar.").arg(id));
    }
    // The update touches only type, date and detail; state, number and the creating user stay as
    // they are.
    sql::Statement s =
        c.prepare("UPDATE ContaDiario SET IdTipoPartidaKey = ?2, Fecha = ?3, Detalle = ?4 WHERE IdDiario = ?1");
    s.bind(1, id).bind(2, tipo).bind(3, fecha).bind(4, detalle);
    s.run();
    return {};
}

// ---- Lines -------------------------------------------------------------------------------

// A branch, cost centre or section of a line: Null when empty, else its key,
// which must be in its catalogue.
QVariant dimension(const Context& c, const char* parametro, const char* existe, const char* nombre)
{
    // The catalogue query passed in must take the key as ?1; whether the dimension fits the
    // organisation map is left to posting.
    const QString codigo = texto(c, parametro);
    const QString key = foldKey(codigo);
    if (key.isEmpty())
        return QVariant();
    sql::Statement s = c.prepare(existe);
    s.bind(1, key);
    if (!s.step())
        throw Error(QStringLiteral("%1 '%2' no existe.").arg(QString::fromUtf8(nombre), codigo));
    return key;
}

// A line keeps cents, up to the line limit: whatever sums its lines (the
// printed entry, the reports) then adds up to what it prints.
std::int64_t montoLinea(const Context& c, const char* parametro, const char* nombre)
{
    // Builds the out-of-range error once for the two places that need it.
    const QString dado = c.args().text(parametro);
    const auto pasaDelMaximo = [&] {
        return Error(QStringLiteral("El monto del %1 '%2' pasa del máximo de %3 por línea.")
                         .arg(QLatin1String(nombre), dado.trimmed(), amountForMessage(kMaxLineAmount)));
    };
    // Compiled once; it recognises a plain non-negative decimal, used to tell a number too large
    // to parse from text that is no number at all.
    static const QRegularExpression positivo(QStringLiteral("^\\s*\\+?\\d+(\\.\\d*)?\\s*$"));
    std::int64_t monto = 0;
    try {
        // Example: '12.5' parses; 'abc' fails and does not match the pattern, so it is invalid; a
        // long run of digits fails but matches, so it is reported as over the maximum.
        monto = amountFromText(dado);
    } catch (const Error&) {
        if (positivo.match(dado).hasMatch()) // a number too large for any amount
            throw pasaDelMaximo();
        throw Error(QStringLiteral("El monto del %1 '%2' no es válido.").arg(QLatin1String(nombre), dado));
    }
    // The decimals are checked before the size, so '1.005' is refused for its third decimal
    // whatever its value.
    if (amountDecimals(dado) > 2)
        throw Error(QStringLiteral("El monto del %1 '%2' tiene más de dos decimales; una línea lleva centavos.")
                        .arg(QLatin1String(nombre), dado.trimmed()));
    if (monto > kMaxLineAmount)
        throw pasaDelMaximo();
    // A negative amount passes here; guardarLinea refuses it.
    return monto;
}

Result guardarLinea(Context& c, bool nueva)
{
    // The entry must exist and be a draft before anything of the line is read.
    const std::int64_t id = c.args().integer("IdDiario");
    exigirModificable(c, id);
    std::int64_t linea = 0;
    if (!nueva) {
        // On an edit the line must exist and belong to the given entry, so a line cannot be moved
        // to another entry.
        linea = c.args().integer("IdTabla");
        sql::Statement s = c.prepare("SELECT IdDiario FROM ContaDiarioLineas WHERE IdTabla = ?1");
        s.bind(1, linea);
        if (!s.step())
            throw Error(QStringLiteral("La línea %1 no existe.").arg(linea));
        if (s.integer(0) != id)
            throw Error(QStringLiteral("La línea %1 no es de la partida %2.").arg(linea).arg(id));
    }
    const AccountStructure m = estructuraCuentas(c);
    // The client's account text is turned into the stored code; an empty result or an unknown code
    // is refused, shown with every position of the structure.
    const QString cuenta = m.fromClient(texto(c, "IdCuenta"));
    {
        sql::Statement s = c.prepare("SELECT 1 FROM ContaCuentas WHERE IdCuenta = ?1");
        s.bind(1, cuenta);
        if (cuenta.isEmpty() || !s.step())
            throw Error(QStringLiteral("La cuenta '%1' no existe.")
                            .arg(m.shown(cuenta, AccountStructure::Shown::EveryPosition)));
    }
    const QVariant sucursal =
        dimension(c, "IdSucursal", "SELECT 1 FROM ContaSucursales WHERE IdSucursalKey = ?1", "La sucursal");
    const QVariant centro = dimension(c, "IdCentroCosto", "SELECT 1 FROM ContaCentroCosto WHERE IdCentroCostoKey = ?1",
                                      "El centro de costo");
    const QVariant seccion =
        dimension(c, "IdSeccion", "SELECT 1 FROM ContaSecciones WHERE IdSeccionKey = ?1", "La sección");
    // Exactly one of Debe and Haber must be positive: negatives, both set, or both zero are
    // refused in that order.
    const std::int64_t debe = montoLinea(c, "Debe", "debe");
    const std::int64_t haber = montoLinea(c, "Haber", "haber");
    if (debe < 0 || haber < 0)
        throw Error(QStringLiteral("Los montos de una línea no pueden ser negativos."));
    if (debe > 0 && haber > 0)
        throw Error(QStringLiteral("Una línea lleva un monto en el debe o en el haber, no en ambos."));
    if (debe == 0 && haber == 0)
        throw Error(QStringLiteral("Indique un monto en el debe o en el haber."));

    // The update also matches IdDiario, repeating the ownership check in the statement itself.
    sql::Statement s = c.prepare(
        nueva ? "INSERT INTO ContaDiarioLineas (IdDiario, IdCuenta, IdSucursalKey, IdCentroCostoKey, IdSeccionKey,"
                " Debe, Haber) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"
              : "UPDATE ContaDiarioLineas SET IdCuenta = ?2, IdSucursalKey = ?3, IdCentroCostoKey = ?4,"
                " IdSeccionKey = ?5, Debe = ?6, Haber = ?7 WHERE IdTabla = ?8 AND IdDiario = ?1");
    s.bind(1, id).bind(2, cuenta).bind(3, sucursal).bind(4, centro).bind(5, seccion).bind(6, debe).bind(7, haber);
    if (!nueva)
        s.bind(8, linea);
    s.run();
    return {};
}

Result eliminarLinea(Context& c)
{
    // Locates the entry from the line, because the posted check belongs to the entry.
    const std::int64_t linea = c.args().integer("IdTabla");
    sql::Statement s = c.prepare("SELECT IdDiario FROM ContaDiarioLineas WHERE IdTabla = ?1");
    s.bind(1, linea);
    if (!s.step())
        throw Error(QStringLiteral("La línea %1 no existe.").arg(linea));
    const std::int64_t id = s.integer(0);
    // Ends the lookup before exigirModificable prepares its own statements.
    s.reset();
    exigirModificable(c, id);
    sql::Statement borrar = c.prepare("DELETE FROM ContaDiarioLineas WHERE IdTabla = ?1");
    borrar.bind(1, linea);
    borrar.run();
    return {};
}

Result eliminarPartida(Context& c)
{
    // Same refusals as exigirModificable, with a deletion message.
    const std::int64_t id = c.args().integer("IdDiario");
    const Encabezado e = encabezado(c, id);
    if (!e.existe)
        throw Error(QStringLiteral("La partida %1 no existe.").arg(id));
    if (e.contabilizada)
        throw Error(QStringLiteral("La partida %1 está contabilizada; no se puede eliminar.").arg(id));
    // Lines go first, then the header, so no step leaves lines whose header is already gone.
    for (const char* sqlText : {"DELETE FROM ContaDiarioLineas WHERE IdDiario = ?1",
                                "DELETE FROM ContaDiario WHERE IdDiario = ?1"}) {
        sql::Statement s = c.prepare(sqlText);
        s.bind(1, id);
        s.run();
    }
    return {};
}

} // namespace

// ---- Posting --------------------------------------------------------------------------------

QString motivoRechazo(const Context& c, std::int64_t id, const QString& usuario)
{
    // Returns the first reason the entry cannot be posted, or an empty string when it can; checks
    // run in order: entry, state, user, type, date, each line, the sums, the company totals, the
    // period.
    sql::Statement h = c.prepare("SELECT d.Estado, d.Fecha, d.IdTipoPartidaKey FROM ContaDiario d WHERE d.IdDiario = ?1");
    h.bind(1, id);
    if (!h.step())
        return QStringLiteral("La partida %1 no existe.").arg(id);
    if (h.text(0) == QLatin1String("C"))
        return QStringLiteral("La partida %1 ya está contabilizada.").arg(id);
    // A Null date becomes an invalid QDate, refused below once the user and type are checked.
    const QDate fecha = h.isNull(1) ? QDate() : QDate::fromString(h.text(1), Qt::ISODate);
    const bool sinTipo = h.isNull(2);
    // Frees the header read before the other statements run.
    h.reset();

    {
        // One row only for an active user; its value is 1 for an administrator or a user holding
        // the 'zo01' menu permission, else 0.
        sql::Statement u = c.prepare(
            "SELECT u.Administrador = 1 OR EXISTS (SELECT 1 FROM UsuariosPermisos p"
            " WHERE p.IdUsuarioKey = u.IdUsuarioKey AND p.IdMenuKey = 'zo01')"
            " FROM Usuarios u WHERE u.IdUsuarioKey = ?1 AND u.Activo = 1");
        u.bind(1, foldKey(usuario));
        if (!u.step())
            return QStringLiteral("El usuario '%1' no existe.").arg(usuario);
        if (u.integer(0) == 0)
            return QStringLiteral("El usuario '%1' no tiene permiso para contabilizar partidas.").arg(usuario);
    }
    if (sinTipo)
        return QStringLiteral("La partida %1 no tiene tipo de partida.").arg(id);
    if (!fecha.isValid())
        return QStringLiteral("La partida %1 no tiene fecha.").arg(id);

    // The account structure is only used to show codes in the messages.
    const AccountStructure m = estructuraCuentas(c);
    sql::Statement l = c.prepare(
        "SELECT l.IdCuenta, c.Suma, c.Diario, c.Sucursal, c.CentroCosto, c.Seccion,"
        " s.IdSucursal, k.IdCentroCosto, x.IdSeccion, l.Debe, l.Haber,"
        " l.IdSucursalKey IS NULL OR EXISTS (SELECT 1 FROM ContaMapaSucursales ms"
        "   WHERE ms.IdSucursalKey = l.IdSucursalKey),"
        " l.IdCentroCostoKey IS NULL OR EXISTS (SELECT 1 FROM ContaMapaCentrosCosto mc"
        "   WHERE mc.IdSucursalKey = l.IdSucursalKey AND mc.IdCentroCostoKey = l.IdCentroCostoKey),"
        " l.IdSeccionKey IS NULL OR EXISTS (SELECT 1 FROM ContaMapaSecciones mx"
        "   WHERE mx.IdSucursalKey = l.IdSucursalKey AND mx.IdCentroCostoKey = l.IdCentroCostoKey"
        "   AND mx.IdSeccionKey = l.IdSeccionKey)"
        " FROM ContaDiarioLineas l JOIN ContaCuentas c ON c.IdCuenta = l.IdCuenta"
        " LEFT JOIN ContaSucursales s ON s.IdSucursalKey = l.IdSucursalKey"
        " LEFT JOIN ContaCentroCosto k ON k.IdCentroCostoKey = l.IdCentroCostoKey"
        " LEFT JOIN ContaSecciones x ON x.IdSeccionKey = l.IdSeccionKey"
        " WHERE l.IdDiario = ?1 ORDER BY l.IdTabla");
    l.bind(1, id);
    // Kept in 128 bits so that many lines near kMaxLineAmount cannot overflow before the totals
    // are compared with kMaxTotalAmount.
    __int128 debe = 0, haber = 0;
    bool conLineas = false;
    // Account flags are 'S' or not; anything other than 'S' counts as no.
    const auto si = [&l](int col) { return l.text(col) == QLatin1String("S"); };
    // A dimension whose key is not in its catalogue reads as empty, so a required dimension is
    // then missing.
    const auto nombre = [&l](int col) { return l.isNull(col) ? QString() : l.text(col); };
    while (l.step()) {
        conLineas = true;
        const QString cuenta = m.shown(l.text(0), AccountStructure::Shown::EveryPosition);
        const QString sucursal = nombre(6), centro = nombre(7), seccion = nombre(8);
        // A summary account (Suma 'S') takes no lines, and the account must be open for journal
        // use (Diario 'S').
        if (si(1))
            return QStringLiteral("La cuenta %1 es totalizadora; no recibe líneas de partida.").arg(cuenta);
        if (!si(2))
            return QStringLiteral("La cuenta %1 no está activa en diario.").arg(cuenta);
        // Each account flag demands its dimension on the line; the first missing one is reported.
        if (si(3) && sucursal.isEmpty())
            return QStringLiteral("La cuenta %1 exige sucursal.").arg(cuenta);
        if (si(4) && centro.isEmpty())
            return QStringLiteral("La cuenta %1 exige centro de costo.").arg(cuenta);
        if (si(5) && seccion.isEmpty())
            return QStringLiteral("La cuenta %1 exige sección.").arg(cuenta);
        // Columns 11 to 13 are the map tests of the statement: 1 when the dimension is empty or is
        // mapped under the line's branch (and cost centre, for a section), else 0.
        if (l.integer(11) == 0)
            return QStringLiteral("La sucursal '%1' de la cuenta %2 no está en el mapa de organización.")
                .arg(sucursal, cuenta);
        if (l.integer(12) == 0)
            return QStringLiteral("El centro de costo '%1' no está en el mapa bajo la sucursal '%2' (cuenta %3).")
                .arg(centro, sucursal, cuenta);
        if (l.integer(13) == 0)
            return QStringLiteral("La sección '%1' no está en el mapa bajo la sucursal '%2' y el centro de costo "
                                  "'%3' (cuenta %4).")
                .arg(seccion, sucursal, centro, cuenta);
        // A line reaches a posted entry however it was written: the limit '03' keeps holds here too.
        if (l.integer(9) > kMaxLineAmount || l.integer(10) > kMaxLineAmount)
            return QStringLiteral("Una línea de la cuenta %1 de la partida %2 pasa del máximo de %3 por línea.")
                .arg(cuenta)
                .arg(id)
                .arg(amountForMessage(kMaxLineAmount));
        // Reached only when every check of the line passed, so the sums hold lines no larger than
        // kMaxLineAmount.
        debe += l.integer(9);
        haber += l.integer(10);
    }
    // An entry with no lines is refused before the sums are compared.
    if (!conLineas)
        return QStringLiteral("La partida %1 no tiene líneas.").arg(id);
    // Each line carries one positive amount, so a balanced entry is above zero.
    if (debe > kMaxTotalAmount || haber > kMaxTotalAmount)
        return QStringLiteral("Los montos de la partida %1 pasan de %2, el máximo que el programa suma y muestra "
                              "exactamente al centavo.")
            .arg(id)
            .arg(amountForMessage(kMaxTotalAmount));
    // After the check above both sums are at most kMaxTotalAmount, so the casts to 64 bits keep
    // their value.
    if (debe != haber)
        return QStringLiteral("La partida %1 no cuadra: el debe suma %2 y el haber %3.")
            .arg(id)
            .arg(amountForMessage(std::int64_t(debe)), amountForMessage(std::int64_t(haber)));
    // Every balance and report total is a part of the company's posted debits
    // or credits: they stay where a report can sum and show them to the cent.
    // The company keeps them as entries post (ContaDiarioTotales): a company of
    // millions of lines posts without summing them.
    {
        // The company's posted totals live in one row, IdEmpresa 1; without it nothing can be
        // posted.
        sql::Statement t = c.prepare("SELECT Debe, Haber FROM ContaDiarioTotales WHERE IdEmpresa = 1");
        if (!t.step())
            return QStringLiteral("Faltan los totales contabilizados de la empresa; la partida %1 no se puede "
                                  "contabilizar.")
                .arg(id);
        // Adds this entry to the kept totals, in 128 bits, to test that the company's sums stay
        // within kMaxTotalAmount after posting.
        const __int128 debitos = __int128(t.integer(0)) + debe;
        const __int128 creditos = __int128(t.integer(1)) + haber;
        if (debitos > kMaxTotalAmount || creditos > kMaxTotalAmount)
            return QStringLiteral("La partida %1 no se puede contabilizar: el total contabilizado del debe o del "
                                  "haber de la empresa pasaría de %2, el máximo que el programa suma y muestra "
                                  "exactamente al centavo.")
                .arg(id)
                .arg(amountForMessage(kMaxTotalAmount));
    }

    // Meses always names the month (LargoEsp); the left join finds that month's state in the
    // date's year, Null when no period holds it.
    sql::Statement p = c.prepare("SELECT m.Estado, n.LargoEsp FROM Meses n"
                                 " LEFT JOIN ContaPeriodosMeses m ON m.Mes = n.IdMes AND m.Ano = ?1 WHERE n.IdMes = ?2");
    p.bind(1, fecha.year()).bind(2, fecha.month());
    if (!p.step() || p.isNull(0))
        return QStringLiteral("La fecha %1 no pertenece a ningún período contable.").arg(fecha.toString(Qt::ISODate));
    // Only state 'A' lets the entry in; the message names the month by LargoEsp.
    if (p.text(0) != QLatin1String("A"))
        return QStringLiteral("El mes de %1 de %2 está cerrado; la partida %3 no se puede contabilizar.")
            .arg(p.text(1))
            .arg(fecha.year())
            .arg(id);
    // The empty string is the only answer that lets contabilizar post.
    return {};
}

// Marks the entry posted and records who posted it and when; called after motivoRechazo found no
// reason.
void asentar(const Context& c, std::int64_t id, const QString& usuario)
{
    // The printed number: the next of the entry's type in the entry's year.
    sql::Statement s = c.prepare(
        "UPDATE ContaDiario SET Estado = 'C', IdUsuarioActualiza = ?2, FechaActualiza = ?3,"
        " Numero = (SELECT IFNULL(MAX(o.Numero), 0) + 1 FROM ContaDiario o"
        "   WHERE o.IdTipoPartidaKey = ContaDiario.IdTipoPartidaKey"
        "   AND substr(o.Fecha, 1, 4) = substr(ContaDiario.Fecha, 1, 4) AND o.Numero IS NOT NULL)"
        " WHERE IdDiario = ?1");
    // Numero is the highest number already given to the entry's type in the same year (first four
    // characters of the ISO date) plus one: with numbers 1 to 7 taken it gets 8, and the first of
    // a year gets 1.
    s.bind(1, id).bind(2, usuario).bind(3, ahora());
    s.run();
}

namespace {

// Posting answers rather than raises: a refusal comes back in the one-row Error column, and an
// empty Error means the entry was posted.
Result contabilizar(Context& c)
{
    const std::int64_t id = c.args().integer("IdDiario");
    // The user is trimmed before checking, and the same text is recorded as IdUsuarioActualiza.
    const QString usuario = texto(c, "IdUsuario").trimmed();
    if (const QString motivo = motivoRechazo(c, id, usuario); !motivo.isEmpty())
        return oneRow({"Error"}, {motivo});
    asentar(c, id, usuario);
    return oneRow({"Error"}, {QString()});
}

// Options '01' and '02' save the header (new and existing), '03' and '04' a line, '05' deletes a
// line, '06' an entry, '07' posts.
Result juvSetContaDiario(Context& c)
{
    const QString option = c.args().option();
    if (option == QLatin1String("01"))
        return guardarEncabezado(c, true);
    if (option == QLatin1String("02"))
        return guardarEncabezado(c, false);
    if (option == QLatin1String("03"))
        return guardarLinea(c, true);
    if (option == QLatin1String("04"))
        return guardarLinea(c, false);
    if (option == QLatin1String("05"))
        return eliminarLinea(c);
    if (option == QLatin1String("06"))
        return eliminarPartida(c);
    if (option == QLatin1String("07"))
        return contabilizar(c);
    c.args().unknownOption();
}

// ---- Reads -----------------------------------------------------------------------------------

// The printable branch / cost centre / section of a line: the codes it names.
#define DIARIO_CENTRO_DE_COSTO \
    " substr(IFNULL(' / ' || s.IdSucursal, '') || IFNULL(' / ' || k.IdCentroCosto, '')" \
    " || IFNULL(' / ' || x.IdSeccion, ''), 4) AS CentroDeCosto"
// The joins behind DIARIO_CENTRO_DE_COSTO, whose aliases s, k and x come from here, so both go in
// the same statement; left joins keep lines without dimensions. The substr drops the leading ' /
// ': a branch 'S1' and section 'X2' give ' / S1 / X2', printed as 'S1 / X2'.
#define DIARIO_DIMENSIONES \
    " LEFT JOIN ContaSucursales s ON s.IdSucursalKey = l.IdSucursalKey" \
    " LEFT JOIN ContaCentroCosto k ON k.IdCentroCostoKey = l.IdCentroCostoKey" \
    " LEFT JOIN ContaSecciones x ON x.IdSeccionKey = l.IdSeccionKey"

// Options: '01' a user's entries newest first, '02' an entry's lines, '03' the printed entry
// (header repeated on each line), '04' the journal book, '06' the account range of the ledger.
Result juvGetContaDiario(Context& c)
{
    const QString option = c.args().option();
    if (option == QLatin1String("01")) {
        sql::Statement s = c.prepare(
            "SELECT d.IdDiario, t.IdTipoPartida, t.TipoPartida, d.Fecha, d.Detalle,"
            " CASE d.Estado WHEN 'C' THEN 'Contabilizada' ELSE 'Pendiente' END AS Estado,"
            " d.IdUsuarioCrea, d.FechaCrea FROM ContaDiario d"
            " LEFT JOIN ContaTiposPartidas t ON t.IdTipoPartidaKey = d.IdTipoPartidaKey"
            " WHERE d.IdUsuarioCreaKey = ?1 ORDER BY d.IdDiario DESC");
        // Matched by folded creator key; an absent user gives an empty key and no rows.
        s.bind(1, foldKey(texto(c, "IdUsuario")));
        return sql::readAll(s, c.stream());
    }
    if (option == QLatin1String("02")) {
        sql::Statement s = c.prepare(
            "SELECT l.IdTabla, s.IdSucursal, s.Sucursal, k.IdCentroCosto, k.CentroCosto, x.IdSeccion, x.Seccion,"
            " l.IdCuenta, c.Cuenta," DIARIO_CENTRO_DE_COSTO ", l.Debe, l.Haber"
            " FROM ContaDiarioLineas l JOIN ContaCuentas c ON c.IdCuenta = l.IdCuenta" DIARIO_DIMENSIONES
            " WHERE l.IdDiario = ?1 ORDER BY l.IdTabla");
        // The inner join with ContaCuentas leaves out a line whose account is not in the
        // catalogue.
        s.bind(1, c.args().integer("IdDiario"));
        return sql::readAll(s);
    }
    if (option == QLatin1String("03")) {
        // Inner joins with the lines: an entry with no lines prints no rows.
        sql::Statement s = c.prepare(
            "SELECT d.Numero, t.TipoPartida, d.Fecha, l.IdCuenta, c.Cuenta," DIARIO_CENTRO_DE_COSTO ","
            " l.Debe, l.Haber, d.Detalle, d.IdUsuarioCrea, d.FechaCrea, d.IdUsuarioActualiza, d.FechaActualiza"
            " FROM ContaDiario d JOIN ContaDiarioLineas l ON l.IdDiario = d.IdDiario"
            " JOIN ContaCuentas c ON c.IdCuenta = l.IdCuenta"
            " LEFT JOIN ContaTiposPartidas t ON t.IdTipoPartidaKey = d.IdTipoPartidaKey" DIARIO_DIMENSIONES
            " WHERE d.IdDiario = ?1 ORDER BY l.IdTabla");
        s.bind(1, c.args().integer("IdDiario"));
        return sql::readAll(s);
    }
    if (option == QLatin1String("04")) {
        // The journal book: posted entries of one type (every type when none is
        // given) in a date range, entry by entry.
        const auto fecha = [&c](const char* parametro) { return isoDate(fechaParametro(c, parametro)); };
        // Only posted entries; the inner join with the types leaves out any entry without a type.
        sql::Statement s = c.prepare(
            "SELECT d.IdDiario, d.Numero, d.Fecha, d.IdUsuarioCrea, d.FechaCrea, d.IdUsuarioActualiza,"
            " d.FechaActualiza, t.TipoPartida, l.IdCuenta, c.Cuenta," DIARIO_CENTRO_DE_COSTO ", l.Debe, l.Haber,"
            " d.Detalle FROM ContaDiario d JOIN ContaDiarioLineas l ON l.IdDiario = d.IdDiario"
            " JOIN ContaCuentas c ON c.IdCuenta = l.IdCuenta"
            " JOIN ContaTiposPartidas t ON t.IdTipoPartidaKey = d.IdTipoPartidaKey" DIARIO_DIMENSIONES
            " WHERE d.Estado = 'C' AND d.Fecha BETWEEN ?1 AND ?2 AND (?3 = '' OR d.IdTipoPartidaKey = ?3)"
            " ORDER BY d.Fecha, d.IdTipoPartidaKey, d.Numero, d.IdDiario, l.IdTabla");
        // An empty type key matches every type through '?3 = '''.
        s.bind(1, fecha("Inicial")).bind(2, fecha("Final")).bind(3, foldKey(texto(c, "IdTipoPartida")));
        return sql::readAll(s, c.stream());
    }
    if (option == QLatin1String("06")) {
        // The first and last account that takes journal lines.
        sql::Statement s = c.prepare("SELECT MIN(IdCuenta) AS IdCuentaInicial, MAX(IdCuenta) AS IdCuentaFinal"
                                     " FROM ContaCuentas WHERE Suma = 'N' AND Diario = 'S'");
        // Both codes are compared as text; with no such account the row holds two Nulls.
        return sql::readAll(s);
    }
    c.args().unknownOption();
}

// The general ledger of one account ('01' the preview, '02' the workbook): its
// opening balance before @Inicial on every row, then each posted line in the
// range in date and number order ('01' without lines: one row with the account
// and its opening balance, the line's columns Null). A summary account answers the lines of the
// posting accounts it covers, under its own code. '01' gives credits negative,
// so that adding Debe and Haber runs the balance; '02' gives them positive.
Result juvGetContaMayor(Context& c)
{
    // Only '01' and '02' are answered; every other option is handed to unknownOption.
    const QString option = c.args().option();
    const bool vista = option == QLatin1String("01");
    if (!vista && option != QLatin1String("02"))
        c.args().unknownOption();
    const QDate inicial = fechaParametro(c, "Inicial");
    const QDate final = fechaParametro(c, "Final");
    if (final < inicial)
        throw Error(QStringLiteral("La fecha final %1 es anterior a la inicial %2.")
                        .arg(final.toString(Qt::ISODate), inicial.toString(Qt::ISODate)));
    const QString dada = texto(c, "IdCuenta").trimmed();
    if (dada.isEmpty())
        throw Error(QStringLiteral("Indique la cuenta del mayor."));
    // The typed code becomes the stored code, which every row then carries, even for lines of
    // covered accounts.
    const QString codigo = codigoCuenta(c, dada);
    QString nombre;
    {
        sql::Statement s = c.prepare("SELECT Cuenta FROM ContaCuentas WHERE IdCuenta = ?1");
        s.bind(1, codigo);
        if (!s.step())
            throw Error(QStringLiteral("La cuenta %1 no existe.").arg(cuentaMostrada(c, codigo)));
        nombre = s.text(0);
    }
    // The covered accounts go to the statement as one bound JSON array.
    const QStringList cubiertas = cuentasCubiertas(c, codigo);
    // Compact JSON text that the statements open with json_each; the same list feeds the opening
    // balance and the lines.
    const QByteArray cuentas = QJsonDocument(QJsonArray::fromStringList(cubiertas)).toJson(QJsonDocument::Compact);

    // The opening balance: whole months from the kept monthly balances, the
    // days of the first date's month before it from the kept day balances (a
    // capped row by its lines).
    const Tramos t = tramos(inicioDeSaldos(c, inicial), inicial, final);
    sql::Statement apertura = c.prepare(
        "SELECT " AMOUNT_SUM_PARTS("Debe") ", " AMOUNT_SUM_PARTS("Haber") " FROM ("
        " SELECT Debe, Haber"
        " FROM " SALDOS_MES("IdCuenta IN (SELECT value FROM json_each(?1)) AND Mes >= ?2 AND Mes < ?3")
        " UNION ALL SELECT Debe, Haber"
        " FROM " SALDOS_DIA("IdCuenta IN (SELECT value FROM json_each(?1)) AND Fecha >= ?4 AND Fecha < ?5") ")");
    apertura.bind(1, QString::fromUtf8(cuentas)).bind(2, t.aperturaDesde).bind(3, t.aperturaHasta);
    apertura.bind(4, t.dias1Desde).bind(5, isoDate(inicial));
    // Aggregates always give one row, so the step is not checked.
    apertura.step();
    // The opening balance is debits minus credits over both kinds of kept balances.
    const double saldoInicial = amountToDouble(shownTotal(amountFromSumParts(apertura.integer(0), apertura.integer(1)) -
                                                          amountFromSumParts(apertura.integer(2), apertura.integer(3))));
    apertura.reset();

#define MAYOR_LINEAS(cuentas) \
    "SELECT d.IdDiario, d.Numero, t.TipoPartida, d.Fecha," DIARIO_CENTRO_DE_COSTO ", d.Detalle, l.Debe, l.Haber," \
    " d.IdUsuarioCrea FROM ContaDiarioLineas l JOIN ContaDiario d ON d.IdDiario = l.IdDiario" \
    " LEFT JOIN ContaTiposPartidas t ON t.IdTipoPartidaKey = d.IdTipoPartidaKey" DIARIO_DIMENSIONES \
    " WHERE " cuentas " AND l.Fecha >= ?2 AND l.Fecha <= ?3" \
    " AND d.Estado = 'C' ORDER BY l.Fecha, d.Numero, d.IdDiario, l.IdTabla"
    // One account's lines come from the index in date order, a day at a time,
    // so the first page's rows come at once; several accounts' are sorted whole.
    const bool una = cubiertas.size() == 1;
    // Lines are chosen by their own date, inclusive at both ends, and only from posted entries.
    sql::Statement s = c.prepare(una ? MAYOR_LINEAS("l.IdCuenta = ?1")
                                     : MAYOR_LINEAS("l.IdCuenta IN (SELECT value FROM json_each(?1))"));
#undef MAYOR_LINEAS
    // ?1 is the single code or the JSON array, to match the statement chosen.
    s.bind(1, una ? cubiertas.first() : QString::fromUtf8(cuentas)).bind(2, isoDate(inicial)).bind(3, isoDate(final));
    Result r;
    // The workbook's last six columns are always Null here.
    if (vista)
        r.columns = {"IdCuenta", "Cuenta", "SaldoInicial", "IdDiario", "Numero", "TipoPartida", "Fecha",
                     "CentroDeCosto", "Detalle", "Debe", "Haber"};
    else
        r.columns = {"IdCuenta", "Cuenta", "SaldoInicial", "IdDiario", "Numero", "Fecha", "CentroDeCosto",
                     "Detalle", "Debe", "Haber", "IdUsuarioCrea", "ModuloOrigen", "Documento", "SerieDocumento",
                     "NumeroDocumento", "Codigo", "Nombre"};
    // Rows go through partes with the context's stream rather than straight into r.rows.
    sql::RowParts partes(r, c.stream());
    sql::AnswerReader lector(s);
    const auto valor = [&lector](int k) { return lector.text(k); };
    while (s.step()) {
        // The amounts of columns 6 and 7 are read as integers and turned to doubles once per row.
        const double debe = amountToDouble(s.integer(6));
        const double haber = amountToDouble(s.integer(7));
        QVariantList row;
        row.reserve(r.columns.size());
        row << codigo << nombre << saldoInicial << qlonglong(s.integer(0)) << qlonglong(s.integer(1));
        if (vista)
            row << valor(2) << valor(3) << valor(4) << valor(5) << debe << (haber == 0 ? 0.0 : -haber);
        else
            row << valor(3) << valor(4) << valor(5) << debe << haber << valor(8) << QVariant() << QVariant()
                << QVariant() << QVariant() << QVariant() << QVariant();
        partes.add(std::move(row));
    }
    // The preview of an account that did not move in the range still prints
    // its header with the opening balance: one row with no line.
    if (vista && r.rows.isEmpty()) {
        // Padded with Nulls up to the preview's column count.
        QVariantList row{codigo, nombre, saldoInicial};
        while (row.size() < r.columns.size())
            row.append(QVariant());
        r.rows.append(std::move(row));
    }
    return r;
}

#undef DIARIO_CENTRO_DE_COSTO
#undef DIARIO_DIMENSIONES

} // namespace

// A date parameter for any procedure here and in the sales book: trimmed, parsed by
// dateFromClient, and any failure reported with the text as given.
QDate fechaParametro(const Context& c, const char* parametro)
{
    const QString dada = c.args().text(parametro);
    try {
        return dateFromClient(dada.trimmed());
    } catch (const Error&) {
        throw Error(QStringLiteral("La fecha '%1' no es válida.").arg(dada));
    }
}

namespace {

// Months counted from year 0: month m of year Y is Y*12 + m - 1; primerDia reverses it, so Y*12 +
// 2 gives the 1st of March of year Y.
std::int64_t mesDe(const QDate& fecha) { return std::int64_t(fecha.year()) * 12 + fecha.month() - 1; }
QDate primerDia(std::int64_t mes) { return QDate(int(mes / 12), int(mes % 12) + 1, 1); }

} // namespace

// Splits a range for the kept balances: whole months from mesesDesde to mesesHasta, days before
// them in dias1 and days after them in dias2; the opening months run from aperturaDesde up to, but
// not including, the first date's month.
Tramos tramos(const QDate& inicio, const QDate& inicial, const QDate& final)
{
    Tramos t;
    const std::int64_t mesInicial = mesDe(inicial), mesFinal = mesDe(final);
    t.aperturaDesde = inicio.isValid() ? mesDe(inicio) : 0;
    t.aperturaHasta = mesInicial;
    // The first month counts whole only when the range starts on its 1st, and the last only when
    // it ends on that month's last day.
    const std::int64_t desde = inicial.day() == 1 ? mesInicial : mesInicial + 1;
    const std::int64_t hasta = final.day() == final.daysInMonth() ? mesFinal : mesFinal - 1;
    t.dias1Desde = isoDate(primerDia(mesInicial));
    if (desde <= hasta) {
        t.mesesDesde = desde;
        t.mesesHasta = hasta;
        // When the range starts on a 1st, dias1 ends the day before it begins and holds no day;
        // likewise dias2 starts after @Final when the range ends on a month's last day.
        t.dias1Hasta = isoDate(primerDia(desde).addDays(-1));
        // Example: from the 10th of month m to the last day of month m+2, the whole months are m+1
        // and m+2, dias1 runs from the 1st to the last day of m, and dias2 is empty.
        t.dias2Desde = isoDate(primerDia(hasta + 1));
        t.dias2Hasta = isoDate(final);
    } else {
        t.dias1Hasta = isoDate(final);
        // Without whole months dias1 covers all the days to @Final, and dias2 gets the text bounds
        // '1' and '0', which no value can fall between.
        t.dias2Desde = QStringLiteral("1");
        t.dias2Hasta = QStringLiteral("0");
    }
    return t;
}

QDate inicioDeSaldos(const Context& c, const QDate& inicial)
{
    // @PSaldos is read trimmed and without regard to case.
    const QString dado = texto(c, "PSaldos");
    const QString bandera = dado.trimmed().toUpper();
    // Blank or 'N' gives an invalid date, which tramos turns into month 0: the opening balance
    // then counts from the very beginning.
    if (bandera.isEmpty() || bandera == QLatin1String("N"))
        return {};
    if (bandera != QLatin1String("S"))
        throw Error(QStringLiteral("El valor '%1' de @PSaldos no es válido: se espera 'S' o 'N'.").arg(dado));
    // 'S' starts the opening at the first day of the period holding @Inicial; a date outside every
    // period is refused.
    const QDate inicio = inicioDelPeriodo(c, inicial);
    if (!inicio.isValid())
        throw Error(QStringLiteral("Ningún período contable contiene la fecha %1; no hay saldos del período actual.")
                        .arg(inicial.toString(Qt::ISODate)));
    return inicio;
}

QDate inicioDelPeriodo(const Context& c, const QDate& fecha)
{
    // Periods are stored in the month numbers of mesDe; a date's month must lie between Inicio and
    // Fin, both included.
    sql::Statement s = c.prepare("SELECT Inicio FROM ContaPeriodos WHERE Inicio <= ?1 AND Fin >= ?1");
    s.bind(1, mesDe(fecha));
    // The first matching row is used; with none the date is invalid.
    return s.step() ? primerDia(s.integer(0)) : QDate();
}

// juvSetContaDiario is the only one registered for writing; each procedure declares every
// parameter of all its options, and each option reads only the ones it needs.
void registerDiario(ProcedureRegistry& r)
{
    r.add({"juvGetContaDiario", Access::Read,
           {{"Opcion", true}, {"IdUsuario"}, {"IdDiario"}, {"Inicial"}, {"Final"}, {"IdTipoPartida"}},
           juvGetContaDiario});
    r.add({"juvGetContaMayor", Access::Read,
           {{"Opcion", true}, {"Inicial", true}, {"Final", true}, {"IdCuenta"}, {"PSaldos"}},
           juvGetContaMayor});
    r.add({"juvSetContaDiario", Access::Write,
           {{"Opcion", true},
            {"IdDiario"},
            {"Fecha"},
            {"IdUsuario"},
            {"Detalle"},
            {"IdTipoPartida"},
            {"IdTabla"},
            {"IdCuenta"},
            {"IdSucursal"},
            {"IdCentroCosto"},
            {"IdSeccion"},
            {"Debe"},
            {"Haber"}},
           juvSetContaDiario});
}

} // namespace companydb::procs
