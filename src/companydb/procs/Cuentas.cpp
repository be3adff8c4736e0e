// The chart of accounts: juvGetContaCuentas (lists, one account, lookups, the
// journal's and the inventory's account checks, ranges, balances, the printed
// catalogue) and juvSetContaCuentas (accounts, ranges, the parent check).

#include "companydb/Procedures.h"
#include "companydb/Values.h"
#include "companydb/procs/Saldos.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <vector>

namespace companydb::procs {

namespace {

// ---- The structure of a code ---------------------------------------------------

using Estructura = AccountStructure;

// True when every character is an ASCII digit 0 to 9; an empty text also passes, since std::all_of
// holds over no elements, so callers that need a real code must check the length as well.
bool soloDigitos(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar ch) { return ch >= QLatin1Char('0') && ch <= QLatin1Char('9'); });
}

// A full code of this company: a defined positive length, exactly that many characters, digits
// only. With a length of 8, "11010001" passes, while "1101-0001" or "1101" fail.
bool esCodigo(const QString& codigo, const Estructura& e)
{
    return e.length > 0 && codigo.size() == e.length && soloDigitos(codigo);
}

// The code laid into the mask, for the printed catalogue and for messages.
QString mostrar(const QString& codigo, const Estructura& e) { return e.shown(codigo, Estructura::Shown::WholeCode); }

// Where a code stands in the tree: zero (no group but zeros), top level, or
// under the parent made by setting its last non-zero group to zeros.
struct Posicion {
    // Cero when no group has a non-zero digit, Superior when only the first group does, Hijo when
    // a later group does; padre is set only for Hijo.
    enum class Nivel { Cero, Superior, Hijo } nivel = Nivel::Cero;
    QString padre;
};

// Finds the last group holding a non-zero digit; groupEnds holds each group's exclusive end
// offset. With ends {1,2,4,8} and "11010000", groups "1","1","01","0000" give ultimo 2, so chars
// 2–3 become zeros and padre is "11000000". Callers pass a code already checked as full length
// before this runs.
Posicion posicion(const QString& codigo, const Estructura& e)
{
    int inicio = 0;
    int ultimo = -1;
    for (int g = 0; g < e.groupEnds.size(); ++g) {
        const int fin = e.groupEnds[g];
        for (int i = inicio; i < fin && i < codigo.size(); ++i)
            if (codigo.at(i) != QLatin1Char('0')) {
                ultimo = g;
                break;
            }
        inicio = fin;
    }
    Posicion p;
    if (ultimo < 0)
        return p;
    if (ultimo == 0) {
        p.nivel = Posicion::Nivel::Superior;
        return p;
    }
    p.nivel = Posicion::Nivel::Hijo;
    p.padre = codigo;
    // Only the last non-zero group is cleared, so the parent is the next level up, not the
    // top-level account.
    for (int i = e.groupEnds[ultimo - 1]; i < e.groupEnds[ultimo]; ++i)
        p.padre[i] = QLatin1Char('0');
    return p;
}

// A missing parameter goes to fromClient as an empty text, so callers still check the result
// before using it as a code.
QString codigoArgumento(const Context& c, const char* parametro, const Estructura& e)
{
    return e.fromClient(c.args().optionalText(parametro).value_or(QString()));
}

// Timestamp written to FechaCrea and FechaModifica.
QString ahora() { return isoDateTime(QDateTime::currentDateTime()); }

// Throws instead of returning an Error row, so a write without a user fails as a whole before
// anything is stored.
QString usuario(const Context& c)
{
    const QString u = c.args().optionalText("IdUsuario").value_or(QString()).trimmed();
    if (u.isEmpty())
        throw Error(QStringLiteral("Indique el usuario que hace el cambio."));
    return u;
}

// Why a code cannot be an account of this company, or an empty text.
QString problemaCodigo(const QString& codigo, const Estructura& e)
{
    // Configuration problems are checked before the code itself, so a broken length or mask is
    // reported whatever code the client sent.
    if (e.length <= 0)
        return QStringLiteral("El largo de las cuentas no está definido en los parámetros de la empresa.");
    if (!e.valid)
        return QStringLiteral("La máscara de cuentas '%1' no tiene %2 posiciones; corrija los parámetros de la empresa.")
            .arg(e.mask)
            .arg(e.length);
    if (!soloDigitos(codigo))
        return QStringLiteral("El código de la cuenta '%1' solo admite dígitos.").arg(codigo);
    if (codigo.size() != e.length)
        return QStringLiteral("El código de la cuenta debe tener %1 dígitos; '%2' tiene %3.")
            .arg(e.length)
            .arg(codigo)
            .arg(codigo.size());
    return {};
}

// Each of these probes returns whether the query yields at least one row; tieneHijos, tieneRangos
// and tieneLineas are the links that block deleting an account or changing its summary flag.
bool existe(const Context& c, const QString& codigo)
{
    sql::Statement s = c.prepare("SELECT 1 FROM ContaCuentas WHERE IdCuenta = ?1");
    s.bind(1, codigo);
    return s.step();
}

bool tieneHijos(const Context& c, const QString& codigo)
{
    sql::Statement s = c.prepare("SELECT 1 FROM ContaCuentas WHERE IdCuentaPadre = ?1 LIMIT 1");
    s.bind(1, codigo);
    return s.step();
}

bool tieneRangos(const Context& c, const QString& codigo)
{
    sql::Statement s = c.prepare("SELECT 1 FROM ContaCuentasRangos WHERE IdCuenta = ?1 LIMIT 1");
    s.bind(1, codigo);
    return s.step();
}

bool tieneLineas(const Context& c, const QString& codigo)
{
    sql::Statement s = c.prepare("SELECT 1 FROM ContaDiarioLineas WHERE IdCuenta = ?1 LIMIT 1");
    s.bind(1, codigo);
    return s.step();
}

// The write answers of guardarCuenta, eliminarCuenta and cuentaMostrada's callers use one Error
// column; an empty text there means the operation succeeded.
Result conError(const QString& error) { return oneRow({"Error"}, {error}); }

// ---- juvGetContaCuentas ---------------------------------------------------------

// Accounts whose code starts with the filter's digits (the filter may carry the
// mask's separators) or whose name contains it, without regard to case.
Result listaFiltrada(Context& c, const char* sqlText)
{
    // ?1 is the folded filter, matched anywhere in CuentaKey; ?2 is the filter read as a code,
    // used as a prefix only when it is all digits, so a name like "caja" never becomes a code
    // prefix.
    const Estructura e = estructuraCuentas(c);
    const QString filtro = c.args().optionalText("Cuenta").value_or(QString()).trimmed();
    const QString codigo = e.fromClient(filtro);
    sql::Statement s = c.prepare(sqlText);
    // The ?2 <> '' guard in CUENTAS_FILTRO keeps an empty prefix from matching every account.
    s.bind(1, foldKey(filtro)).bind(2, soloDigitos(codigo) ? codigo : QString());
    return sql::readAll(s);
}

// The whole condition is parenthesised, so a query may append "AND …" after it, as option 05 does,
// without breaking the OR.
#define CUENTAS_FILTRO \
    " WHERE (?1 = '' OR (?2 <> '' AND substr(c.IdCuenta, 1, length(?2)) = ?2) OR instr(c.CuentaKey, ?1) > 0)"

// The balance of every account as of today: a posting account's is the sum of
// the debits minus credits of its entries posted with a date up to today; a
// summary account's is summed as cifrasPorCuenta sums. It is the opening
// balance of tomorrow: the months before this one from the kept monthly
// balances, this month's days up to today from the kept day balances.
Result saldos(Context& c)
{
    // Tomorrow is the exclusive end: day balances with Fecha < tomorrow include every entry dated
    // today.
    const QDate manana = QDate::currentDate().addDays(1);
    const Tramos t = tramos(QDate(), manana, manana);
    // Kept rows as they are (a capped one by its lines): cifrasPorCuenta adds
    // them up per account.
    sql::Statement propias = c.prepare(
        "SELECT IdCuenta, " AMOUNT_PARTS("Debe") ", " AMOUNT_PARTS("Haber")
        " FROM " SALDOS_MES("Mes >= ?1 AND Mes < ?2")
        " UNION ALL SELECT IdCuenta, " AMOUNT_PARTS("Debe") ", " AMOUNT_PARTS("Haber")
        " FROM " SALDOS_DIA("Fecha >= ?3 AND Fecha < ?4"));
    // ?1 and ?2 pick the monthly rows of the opening span; ?3 and ?4 pick the day rows from the
    // first day tramos gives up to before tomorrow.
    propias.bind(1, t.aperturaDesde).bind(2, t.aperturaHasta).bind(3, t.dias1Desde).bind(4, isoDate(manana));
    // Two figures per account: position 0 debits, position 1 credits, each read from its pair of
    // AMOUNT_PARTS columns.
    const std::vector<CuentaConCifras> cuentas = cifrasPorCuenta(c, propias, 2);
    Result r;
    r.columns = {QStringLiteral("IdCuenta"), QStringLiteral("Cuenta"), QStringLiteral("Saldo"), QStringLiteral("Suma")};
    r.rows.reserve(qsizetype(cuentas.size()));
    for (const CuentaConCifras& f : cuentas) {
        // Balance is debits minus credits, so a credit-heavy account shows a negative Saldo.
        const std::int64_t saldo = shownTotal(f.cifras[0] - f.cifras[1]);
        // Suma reports "S" for a summary account, whose figures came from its children or ranges
        // rather than its own rows.
        r.rows.append({f.codigo, f.nombre, amountToDouble(saldo), f.suma ? QStringLiteral("S") : QStringLiteral("N")});
    }
    return r;
}

// The trial balance: one row per account of the range in code order, with its
// opening balance before the first date (from the start of the fiscal period
// with @PSaldos='S'), its debits and credits in the range and its closing
// balance. The range's codes may come masked or partly typed; a partial final
// code takes every account that starts with it.
Result balanceComprobacion(Context& c)
{
    // Parameter names must match the registration below, including the spelling "fFInal".
    const QDate inicial = fechaParametro(c, "fInicial");
    const QDate final = fechaParametro(c, "fFInal");
    if (final < inicial)
        throw Error(QStringLiteral("La fecha final %1 es anterior a la inicial %2.")
                        .arg(final.toString(Qt::ISODate), inicial.toString(Qt::ISODate)));
    const QString desde = codigoCuenta(c, c.args().optionalText("IdCuentaInicial").value_or(QString()));
    const QString hasta = codigoCuenta(c, c.args().optionalText("IdCuentaFinal").value_or(QString()));
    // The initial code is cut to the final code's length before comparing, so a short final code
    // acts as a prefix: desde "21000000" against hasta "1" compares "2" > "1" and is refused.
    if (!hasta.isEmpty() && desde.left(hasta.size()) > hasta)
        throw Error(QStringLiteral("La cuenta inicial %1 es mayor que la cuenta final %2.")
                        .arg(cuentaMostrada(c, desde), cuentaMostrada(c, hasta)));
    const std::vector<CuentaConCifras> cuentas = aperturaYMovimientos(c, inicioDeSaldos(c, inicial), inicial, final);

    Result r;
    r.columns = {QStringLiteral("IdCuenta"), QStringLiteral("Cuenta"), QStringLiteral("Inicial"),
                 QStringLiteral("Cargos"), QStringLiteral("Abonos"), QStringLiteral("Saldo"), QStringLiteral("Suma")};
    for (const CuentaConCifras& f : cuentas) {
        // Same prefix rule per account: with hasta "11", code "11990000" is cut to "11", not
        // greater, and is kept. An empty desde excludes nothing, since no code is less than an
        // empty text; an empty hasta sets no upper bound.
        if (f.codigo < desde || (!hasta.isEmpty() && f.codigo.left(hasta.size()) > hasta))
            continue;
        // Positions 0, 1 and 2 are the opening balance, debits and credits as aperturaYMovimientos
        // builds them; the closing balance is opening plus debits minus credits.
        const auto& [abierto, cargos, abonos] = f.cifras;
        r.rows.append({f.codigo, f.nombre, amountToDouble(shownTotal(abierto)), amountToDouble(shownTotal(cargos)),
                       amountToDouble(shownTotal(abonos)), amountToDouble(shownTotal(abierto + cargos - abonos)),
                       f.suma ? QStringLiteral("S") : QStringLiteral("N")});
    }
    return r;
}

Result juvGetContaCuentas(Context& c)
{
    // Each option answers with its own columns; the client must read the shape that matches the
    // option it sent.
    const QString option = c.args().option();
    if (option == QLatin1String("01"))
        return listaFiltrada(c, "SELECT c.IdCuenta, c.Cuenta, t.TipoCuenta, c.Diario, c.Presupuesto, c.Sucursal,"
                                " c.CentroCosto, c.Seccion, c.Suma FROM ContaCuentas c"
                                " JOIN ContaTiposCuentas t ON t.IdTipoCuenta = c.IdTipoCuenta" CUENTAS_FILTRO
                                " ORDER BY c.IdCuenta");
    if (option == QLatin1String("02")) {
        // Modifica is 'N' when the account has children, ranges or journal lines, the same three
        // links that make eliminarCuenta refuse.
        const Estructura e = estructuraCuentas(c);
        sql::Statement s = c.prepare(
            "SELECT c.Cuenta, t.TipoCuenta, c.IdTipoCuenta, c.Diario, c.Suma, c.Presupuesto, c.Sucursal,"
            " c.CentroCosto, c.Seccion, c.IdUsuarioCrea, c.FechaCrea, c.IdUsuarioModifica, c.FechaModifica,"
            " CASE WHEN EXISTS (SELECT 1 FROM ContaCuentas h WHERE h.IdCuentaPadre = c.IdCuenta)"
            " OR EXISTS (SELECT 1 FROM ContaCuentasRangos r WHERE r.IdCuenta = c.IdCuenta)"
            " OR EXISTS (SELECT 1 FROM ContaDiarioLineas l WHERE l.IdCuenta = c.IdCuenta)"
            " THEN 'N' ELSE 'S' END AS Modifica"
            " FROM ContaCuentas c JOIN ContaTiposCuentas t ON t.IdTipoCuenta = c.IdTipoCuenta WHERE c.IdCuenta = ?1");
        s.bind(1, codigoArgumento(c, "IdCuenta", e));
        return sql::readAll(s);
    }
    // Lookups: every account ('03', '09'), or those that take journal lines ('05').
    if (option == QLatin1String("03") || option == QLatin1String("09"))
        return listaFiltrada(c, "SELECT c.IdCuenta, c.Cuenta, t.TipoCuenta FROM ContaCuentas c"
                                " JOIN ContaTiposCuentas t ON t.IdTipoCuenta = c.IdTipoCuenta" CUENTAS_FILTRO
                                " ORDER BY c.IdCuenta");
    if (option == QLatin1String("05"))
        return listaFiltrada(c, "SELECT c.IdCuenta, c.Cuenta, t.TipoCuenta FROM ContaCuentas c"
                                " JOIN ContaTiposCuentas t ON t.IdTipoCuenta = c.IdTipoCuenta" CUENTAS_FILTRO
                                " AND c.Suma = 'N' AND c.Diario = 'S' ORDER BY c.IdCuenta");
    // Ranges of one summary account, in order of their first code.
    if (option == QLatin1String("04")) {
        const Estructura e = estructuraCuentas(c);
        sql::Statement s =
            c.prepare("SELECT IdTabla, Desde, Hasta FROM ContaCuentasRangos WHERE IdCuenta = ?1 ORDER BY Desde");
        s.bind(1, codigoArgumento(c, "IdCuenta", e));
        return sql::readAll(s);
    }
    // Account checks of a journal line and of an inventory mapping: no row unless
    // the account exists and takes journal lines.
    if (option == QLatin1String("06") || option == QLatin1String("07")) {
        // Both options return no row unless the account exists, is not a summary and is active in
        // the journal; 06 also returns the dimension flags a journal line must fill.
        const Estructura e = estructuraCuentas(c);
        sql::Statement s = c.prepare(
            option == QLatin1String("06")
                ? "SELECT Cuenta, Sucursal, CentroCosto, Seccion FROM ContaCuentas"
                  " WHERE IdCuenta = ?1 AND Suma = 'N' AND Diario = 'S'"
                : "SELECT Cuenta FROM ContaCuentas WHERE IdCuenta = ?1 AND Suma = 'N' AND Diario = 'S'");
        s.bind(1, codigoArgumento(c, "IdCuenta", e));
        return sql::readAll(s);
    }
    if (option == QLatin1String("08"))
        return saldos(c);
    // The printed catalogue lists every account with its code laid into the mask, under the column
    // name IdCuentaCat.
    if (option == QLatin1String("10")) {
        const Estructura e = estructuraCuentas(c);
        sql::Statement s = c.prepare("SELECT c.IdCuenta, c.Cuenta, t.TipoCuenta, c.Suma FROM ContaCuentas c"
                                     " JOIN ContaTiposCuentas t ON t.IdTipoCuenta = c.IdTipoCuenta"
                                     " ORDER BY c.IdCuenta");
        Result r;
        r.columns = {QStringLiteral("IdCuentaCat"), QStringLiteral("Cuenta"), QStringLiteral("TipoCuenta"),
                     QStringLiteral("Suma")};
        while (s.step())
            r.rows.append({mostrar(s.text(0), e), s.text(1), s.text(2), s.text(3)});
        return r;
    }
    // Reached for any option not handled above.
    c.args().unknownOption();
}

#undef CUENTAS_FILTRO

// ---- juvSetContaCuentas ----------------------------------------------------------

// A flag as the client sends it: "S" or "N" in either case.
bool bandera(const Context& c, const char* parametro)
{
    // Case and surrounding blanks are ignored; any other value, an empty one included, throws with
    // the text as sent.
    const QString v = c.args().text(parametro).trimmed().toUpper();
    if (v == QLatin1String("S"))
        return true;
    if (v == QLatin1String("N"))
        return false;
    throw Error(QStringLiteral("El valor '%1' de @%2 no es válido: se espera 'S' o 'N'.")
                    .arg(c.args().text(parametro), QLatin1String(parametro)));
}

QString sn(bool value) { return value ? QStringLiteral("S") : QStringLiteral("N"); }

// '01' adds and '02' changes an account; the answer's Error says why a change is refused.
Result guardarCuenta(Context& c, bool nueva)
{
    // Checks run in a fixed order: code, name, flags, user, flag combinations, zero code,
    // existence, parent or type, then the write. Most failures return an Error row, but bandera
    // and usuario throw.
    const Estructura e = estructuraCuentas(c);
    const QString codigo = codigoArgumento(c, "IdCuenta", e);
    if (const QString problema = problemaCodigo(codigo, e); !problema.isEmpty())
        return conError(problema);
    const QString nombre = c.args().text("Cuenta").trimmed();
    if (nombre.isEmpty())
        return conError(QStringLiteral("Indique el nombre de la cuenta."));
    // 150 is the longest name accepted.
    if (nombre.size() > 150)
        return conError(QStringLiteral("El nombre de la cuenta admite hasta 150 caracteres."));
    const bool suma = bandera(c, "Suma"), diario = bandera(c, "Diario"), presupuesto = bandera(c, "Presupuesto");
    const bool sucursal = bandera(c, "Sucursal"), centro = bandera(c, "CentroCosto"), seccion = bandera(c, "Seccion");
    const QString quien = usuario(c);
    const QString cuenta = mostrar(codigo, e);

    // A summary account takes no journal lines, so it may not be active in the journal or demand
    // any dimension.
    if (suma && (diario || sucursal || centro || seccion))
        return conError(QStringLiteral("Una cuenta totalizadora no puede estar activa en diario ni exigir sucursal, "
                                       "centro de costo o sección."));
    // The dimensions form a chain: section needs cost centre, cost centre needs branch. Seccion
    // "S" with CentroCosto "N" is refused, as is CentroCosto "S" with Sucursal "N".
    if ((seccion && !centro) || (centro && !sucursal))
        return conError(QStringLiteral("La sección obligatoria exige el centro de costo, y el centro de costo la "
                                       "sucursal."));

    const Posicion p = posicion(codigo, e);
    // Cero means every group is zeros, as in "00000000".
    if (p.nivel == Posicion::Nivel::Cero)
        return conError(QStringLiteral("El código de la cuenta no puede ser cero."));

    const bool yaExiste = existe(c, codigo);
    if (nueva && yaExiste)
        return conError(QStringLiteral("La cuenta %1 ya existe.").arg(cuenta));
    if (!nueva && !yaExiste)
        return conError(QStringLiteral("La cuenta %1 no existe.").arg(cuenta));

    // The type: a top-level account's own, else its parent's.
    std::int64_t tipo = 0;
    // A child takes the type of its parent, and the client's IdTipoCuenta is not read; the parent
    // must already exist and be a summary account.
    if (p.nivel == Posicion::Nivel::Hijo) {
        sql::Statement s = c.prepare("SELECT Suma, IdTipoCuenta FROM ContaCuentas WHERE IdCuenta = ?1");
        s.bind(1, p.padre);
        if (!s.step())
            return conError(QStringLiteral("No existe la cuenta de mayor %1; debe crearla primero.")
                                .arg(mostrar(p.padre, e)));
        if (s.text(0) != QLatin1String("S"))
            return conError(QStringLiteral("La cuenta de mayor %1 no es totalizadora; no puede tener cuentas "
                                           "dependientes.")
                                .arg(mostrar(p.padre, e)));
        tipo = s.integer(1);
    } else {
        // Only a top-level account takes its type from the client, and that type must exist in
        // ContaTiposCuentas.
        tipo = c.args().integer("IdTipoCuenta");
        sql::Statement s = c.prepare("SELECT 1 FROM ContaTiposCuentas WHERE IdTipoCuenta = ?1");
        s.bind(1, tipo);
        if (!s.step())
            return conError(QStringLiteral("El tipo de cuenta %1 no existe.").arg(tipo));
    }

    if (nueva) {
        sql::Statement s = c.prepare(
            "INSERT INTO ContaCuentas (IdCuenta, Cuenta, CuentaKey, IdTipoCuenta, IdCuentaPadre, Suma, Diario,"
            " Presupuesto, Sucursal, CentroCosto, Seccion, IdUsuarioCrea, FechaCrea)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
        s.bind(1, codigo).bind(2, nombre).bind(3, foldKey(nombre)).bind(4, tipo);
        // IdCuentaPadre stays NULL for a top-level account; cifrasPorCuenta and cuentasCubiertas
        // follow this link to climb or descend the tree.
        if (p.nivel == Posicion::Nivel::Hijo)
            s.bind(5, p.padre);
        else
            s.bindNull(5);
        s.bind(6, sn(suma)).bind(7, sn(diario)).bind(8, sn(presupuesto)).bind(9, sn(sucursal));
        s.bind(10, sn(centro)).bind(11, sn(seccion)).bind(12, quien).bind(13, ahora());
        s.run();
        return conError(QString());
    }

    // A change may not turn an account with journal lines into a summary account, nor a summary
    // account with children or ranges into a posting one, since its totals would lose their
    // source.
    if (suma && tieneLineas(c, codigo))
        return conError(QStringLiteral("La cuenta %1 tiene líneas de partidas; no puede ser totalizadora.").arg(cuenta));
    if (!suma && (tieneHijos(c, codigo) || tieneRangos(c, codigo)))
        return conError(QStringLiteral("La cuenta %1 tiene cuentas dependientes o rangos de cuentas; debe seguir "
                                       "siendo totalizadora.")
                            .arg(cuenta));
    sql::Statement s = c.prepare(
        "UPDATE ContaCuentas SET Cuenta = ?2, CuentaKey = ?3, IdTipoCuenta = ?4, Suma = ?5, Diario = ?6,"
        " Presupuesto = ?7, Sucursal = ?8, CentroCosto = ?9, Seccion = ?10, IdUsuarioModifica = ?11,"
        " FechaModifica = ?12 WHERE IdCuenta = ?1");
    s.bind(1, codigo).bind(2, nombre).bind(3, foldKey(nombre)).bind(4, tipo).bind(5, sn(suma)).bind(6, sn(diario));
    s.bind(7, sn(presupuesto)).bind(8, sn(sucursal)).bind(9, sn(centro)).bind(10, sn(seccion));
    s.bind(11, quien).bind(12, ahora());
    s.run();
    // Descendants carry the type of their top-level account.
    sql::Statement tipos = c.prepare(
        "WITH RECURSIVE d (IdCuenta) AS (SELECT IdCuenta FROM ContaCuentas WHERE IdCuentaPadre = ?1"
        " UNION ALL SELECT h.IdCuenta FROM ContaCuentas h JOIN d ON h.IdCuentaPadre = d.IdCuenta)"
        " UPDATE ContaCuentas SET IdTipoCuenta = ?2 WHERE IdCuenta IN (SELECT IdCuenta FROM d)"
        " AND IdTipoCuenta <> ?2");
    tipos.bind(1, codigo).bind(2, tipo);
    tipos.run();
    return conError(QString());
}

Result eliminarCuenta(Context& c)
{
    const Estructura e = estructuraCuentas(c);
    const QString codigo = codigoArgumento(c, "IdCuenta", e);
    const QString cuenta = mostrar(codigo, e);
    // Deletion is refused while any child, range or journal line refers to the account, in that
    // order of checks.
    if (!existe(c, codigo))
        return conError(QStringLiteral("La cuenta %1 no existe.").arg(cuenta));
    if (tieneHijos(c, codigo))
        return conError(QStringLiteral("La cuenta %1 tiene cuentas dependientes; no se puede eliminar.").arg(cuenta));
    if (tieneRangos(c, codigo))
        return conError(QStringLiteral("La cuenta %1 tiene rangos de cuentas que totaliza; no se puede eliminar.")
                            .arg(cuenta));
    if (tieneLineas(c, codigo))
        return conError(QStringLiteral("La cuenta %1 tiene líneas de partidas; no se puede eliminar.").arg(cuenta));
    sql::Statement s = c.prepare("DELETE FROM ContaCuentas WHERE IdCuenta = ?1");
    s.bind(1, codigo);
    s.run();
    return conError(QString());
}

// '04' adds and '05' changes a range; the client reads nothing back, so a
// refusal is raised.
Result guardarRango(Context& c, bool nuevo)
{
    // Unlike guardarCuenta, every refusal here throws, since the client reads no Error row back.
    const Estructura e = estructuraCuentas(c);
    const QString codigo = codigoArgumento(c, "IdCuenta", e);
    const QString desde = codigoArgumento(c, "Desde", e);
    const QString hasta = codigoArgumento(c, "Hasta", e);
    const QString quien = usuario(c);
    sql::Statement cuenta = c.prepare("SELECT Suma FROM ContaCuentas WHERE IdCuenta = ?1");
    cuenta.bind(1, codigo);
    if (!cuenta.step())
        throw Error(QStringLiteral("La cuenta %1 no existe.").arg(mostrar(codigo, e)));
    // Only a summary account may own ranges; cifrasPorCuenta then totals it from the ranges
    // instead of its children.
    if (cuenta.text(0) != QLatin1String("S"))
        throw Error(QStringLiteral("La cuenta %1 no es totalizadora; solo una cuenta totalizadora tiene rangos.")
                        .arg(mostrar(codigo, e)));
    cuenta.reset();
    // Both ends must be full codes, so comparing them as text agrees with numeric order.
    for (const QString& extremo : {desde, hasta})
        if (!esCodigo(extremo, e))
            throw Error(QStringLiteral("La cuenta '%1' del rango no es un código de %2 dígitos.")
                            .arg(extremo)
                            .arg(e.length));
    if (desde > hasta)
        throw Error(QStringLiteral("La cuenta desde %1 es mayor que la cuenta hasta %2.")
                        .arg(mostrar(desde, e), mostrar(hasta, e)));

    std::int64_t id = 0;
    if (!nuevo) {
        // A change must name an existing range of the same account; a range cannot be moved to
        // another account by editing it.
        id = c.args().integer("IdTabla");
        sql::Statement s = c.prepare("SELECT IdCuenta FROM ContaCuentasRangos WHERE IdTabla = ?1");
        s.bind(1, id);
        if (!s.step())
            throw Error(QStringLiteral("El rango %1 no existe.").arg(id));
        if (s.text(0) != codigo)
            throw Error(QStringLiteral("El rango %1 no es de la cuenta %2.").arg(id).arg(mostrar(codigo, e)));
    }
    // Two closed ranges overlap when each starts no later than the other ends. Existing 1000–1999
    // against new 1500–2500: 1000 ≤ 2500 and 1999 ≥ 1500, so it is refused. Only the same
    // account's ranges are checked, and id 0 for a new range excludes none, since inserted ids
    // start at 1.
    sql::Statement cruce = c.prepare(
        "SELECT Desde, Hasta FROM ContaCuentasRangos"
        " WHERE IdCuenta = ?1 AND IdTabla <> ?2 AND Desde <= ?4 AND Hasta >= ?3 ORDER BY Desde LIMIT 1");
    cruce.bind(1, codigo).bind(2, id).bind(3, desde).bind(4, hasta);
    if (cruce.step())
        throw Error(QStringLiteral("El rango %1 - %2 se cruza con el rango %3 - %4 de la cuenta %5.")
                        .arg(mostrar(desde, e), mostrar(hasta, e), mostrar(cruce.text(0), e),
                             mostrar(cruce.text(1), e), mostrar(codigo, e)));
    cruce.reset();

    if (nuevo) {
        // The new IdTabla is one past the largest in use, or 1 on an empty table.
        sql::Statement s = c.prepare(
            "INSERT INTO ContaCuentasRangos (IdTabla, IdCuenta, Desde, Hasta, IdUsuarioCrea, FechaCrea)"
            " VALUES ((SELECT IFNULL(MAX(IdTabla), 0) + 1 FROM ContaCuentasRangos), ?1, ?2, ?3, ?4, ?5)");
        s.bind(1, codigo).bind(2, desde).bind(3, hasta).bind(4, quien).bind(5, ahora());
        s.run();
    } else {
        sql::Statement s = c.prepare("UPDATE ContaCuentasRangos SET Desde = ?2, Hasta = ?3, IdUsuarioModifica = ?4,"
                                     " FechaModifica = ?5 WHERE IdTabla = ?1");
        s.bind(1, id).bind(2, desde).bind(3, hasta).bind(4, quien).bind(5, ahora());
        s.run();
    }
    return {};
}

Result eliminarRango(Context& c)
{
    // Deletes by id alone, without checking the account.
    const std::int64_t id = c.args().integer("IdTabla");
    sql::Statement s = c.prepare("DELETE FROM ContaCuentasRangos WHERE IdTabla = ?1");
    s.bind(1, id);
    s.run();
    // sqlite3_changes counts the rows the DELETE removed, so zero means the id did not exist.
    if (sqlite3_changes(c.db()) == 0)
        throw Error(QStringLiteral("El rango %1 no existe.").arg(id));
    return {};
}

// '07': "S" with the parent's type, code and name when the code hangs from an
// existing account; "M" for a top-level code; "N" when its parent is missing;
// "" for a text that is no code of this company (the client's length check tells).
Result cuentaMayor(Context& c)
{
    const Estructura e = estructuraCuentas(c);
    const QString codigo = codigoArgumento(c, "IdCuenta", e);
    // Pads the four parent columns with nulls when no parent is reported, so every answer has the
    // same five columns.
    const auto respuesta = [](const char* valida, QVariantList padre) {
        QVariantList row{QString::fromLatin1(valida)};
        row.append(padre.isEmpty() ? QVariantList{QVariant(), QVariant(), QVariant(), QVariant()} : padre);
        return oneRow({"CuentaValida", "IdTipoCuenta", "TipoCuenta", "IdCuenta", "Cuenta"}, row);
    };
    if (!esCodigo(codigo, e))
        return respuesta("", {});
    const Posicion p = posicion(codigo, e);
    if (p.nivel == Posicion::Nivel::Superior)
        return respuesta("M", {});
    // A zero code has no parent and is reported as "N".
    if (p.nivel == Posicion::Nivel::Cero)
        return respuesta("N", {});
    sql::Statement s = c.prepare("SELECT c.IdTipoCuenta, t.TipoCuenta, c.IdCuenta, c.Cuenta FROM ContaCuentas c"
                                 " JOIN ContaTiposCuentas t ON t.IdTipoCuenta = c.IdTipoCuenta WHERE c.IdCuenta = ?1");
    s.bind(1, p.padre);
    if (!s.step())
        return respuesta("N", {});
    return respuesta("S", {qlonglong(s.integer(0)), s.text(1), s.text(2), s.text(3)});
}

Result juvSetContaCuentas(Context& c)
{
    const QString option = c.args().option();
    if (option == QLatin1String("01"))
        return guardarCuenta(c, true);
    if (option == QLatin1String("02"))
        return guardarCuenta(c, false);
    if (option == QLatin1String("03"))
        return eliminarCuenta(c);
    if (option == QLatin1String("04"))
        return guardarRango(c, true);
    if (option == QLatin1String("05"))
        return guardarRango(c, false);
    if (option == QLatin1String("06"))
        return eliminarRango(c);
    if (option == QLatin1String("07"))
        return cuentaMayor(c);
    c.args().unknownOption();
}

} // namespace

// Loads every account in code order with an index from code to row. Rows of propias (code, then
// two columns per figure) add into posting accounts only; rows for summary or unknown accounts are
// dropped. Posting figures then climb to every ancestor, and ranges total posting accounts by
// code. A summary account takes its range total when it owns any range, else its descendants'
// total; usadas says how many figures each row carries.
std::vector<CuentaConCifras> cifrasPorCuenta(const Context& c, sql::Statement& propias, int usadas)
{
    struct Fila {
        CuentaConCifras cuenta;
        QString padre;
        Cifras descendientes{}, rangos{};
        bool conRangos = false;
    };
    std::vector<Fila> filas;
    QHash<QString, int> indice;
    {
        sql::Statement s =
            c.prepare("SELECT IdCuenta, Cuenta, Suma, IdCuentaPadre FROM ContaCuentas ORDER BY IdCuenta");
        while (s.step()) {
            indice.insert(s.text(0), int(filas.size()));
            Fila f;
            f.cuenta = {s.text(0), s.text(1), s.text(2) == QLatin1String("S")};
            f.padre = s.isNull(3) ? QString() : s.text(3);
            filas.push_back(std::move(f));
        }
    }
    const auto sumar = [usadas](Cifras& a, const Cifras& b) {
        for (int k = 0; k < usadas; ++k)
            a[k] += b[k];
    };
    while (propias.step()) {
        const auto it = indice.constFind(propias.text(0));
        // Summary accounts are totalled from others' figures here, so their own kept rows are
        // dropped.
        if (it == indice.constEnd() || filas[*it].cuenta.suma)
            continue;
        Cifras& cifras = filas[*it].cuenta.cifras;
        for (int k = 0; k < usadas; ++k)
            cifras[k] += amountFromSumParts(propias.integer(1 + 2 * k), propias.integer(2 + 2 * k));
    }
    propias.reset();
    // Posting figures climb to every ancestor.
    for (const Fila& f : filas) {
        // A posting account with all figures zero adds nothing, so its climb is skipped.
        if (f.cuenta.suma || f.cuenta.cifras == Cifras{})
            continue;
        QString padre = f.padre;
        // 64 levels caps the walk so a cycle in IdCuentaPadre cannot loop forever.
        for (int depth = 0; !padre.isEmpty() && depth < 64; ++depth) {
            const auto it = indice.constFind(padre);
            if (it == indice.constEnd())
                break;
            sumar(filas[*it].descendientes, f.cuenta.cifras);
            padre = filas[*it].padre;
        }
    }
    // Ranges: prefix sums of posting figures in code order.
    std::vector<Cifras> acumulado(filas.size() + 1, Cifras{});
    for (std::size_t i = 0; i < filas.size(); ++i) {
        acumulado[i + 1] = acumulado[i];
        if (!filas[i].cuenta.suma)
            sumar(acumulado[i + 1], filas[i].cuenta.cifras);
    }
    {
        sql::Statement s = c.prepare("SELECT IdCuenta, Desde, Hasta FROM ContaCuentasRangos");
        const auto porCodigo = [](const Fila& f, const QString& codigo) { return f.cuenta.codigo < codigo; };
        const auto codigoAntes = [](const QString& codigo, const Fila& f) { return codigo < f.cuenta.codigo; };
        while (s.step()) {
            const auto it = indice.constFind(s.text(0));
            if (it == indice.constEnd())
                continue;
            const QString desde = s.text(1), hasta = s.text(2);
            // primero is the first account with code ≥ Desde, fin the first with code > Hasta, so
            // the range total is acumulado[fin] − acumulado[primero]. With posting A (10), summary
            // B and posting C (5), range A–C gives 0 and 3, 15 − 0 = 15. The search relies on the
            // ORDER BY IdCuenta matching QString order, which holds for digit codes.
            const auto primero = std::lower_bound(filas.begin(), filas.end(), desde, porCodigo) - filas.begin();
            const auto fin = std::upper_bound(filas.begin(), filas.end(), hasta, codigoAntes) - filas.begin();
            Fila& resumen = filas[*it];
            // Marked even when no account falls in the range, so such a summary shows zeros rather
            // than its children's total.
            resumen.conRangos = true;
            if (fin > primero)
                for (int k = 0; k < usadas; ++k)
                    resumen.rangos[k] += acumulado[fin][k] - acumulado[primero][k];
        }
    }
    std::vector<CuentaConCifras> out;
    out.reserve(filas.size());
    for (Fila& f : filas) {
        // Only summary accounts are replaced; posting accounts keep their own figures.
        if (f.cuenta.suma)
            f.cuenta.cifras = f.conRangos ? f.rangos : f.descendientes;
        out.push_back(std::move(f.cuenta));
    }
    return out;
}

std::vector<CuentaConCifras> aperturaYMovimientos(const Context& c, const QDate& inicio, const QDate& inicial,
                                                  const QDate& final, const QString& sinTipo)
{
    // tramos splits the span into the opening months, the whole months of the range and two spans
    // of days at the cut ends.
    const Tramos t = tramos(inicio, inicial, final);
    // Positions: opening balance, debits, credits. Whole months come from the
    // kept monthly balances, the days of the months the dates cut from the kept
    // day balances: a few thousand rows whatever the size of the ledger, each
    // as it is kept, a capped one by its lines (cifrasPorCuenta adds them up
    // per account). Each span of days is a branch of its own: one range the
    // date index seeks. A type left out comes off as its own lines, debits and
    // credits swapped, over the same span the kept rows cover.
#define BALANCE_FILAS(saldos, fecha) \
    " SELECT IdCuenta, " AMOUNT_PARTS("CASE WHEN " fecha " THEN Debe - Haber ELSE 0 END") "," \
    " " AMOUNT_PARTS("CASE WHEN " fecha " THEN 0 ELSE Debe END") "," \
    " " AMOUNT_PARTS("CASE WHEN " fecha " THEN 0 ELSE Haber END") " FROM " saldos
    // A row dated before the start date adds Debe − Haber to the opening position and nothing to
    // debits or credits; a row on or after it adds its debits and credits and nothing to the
    // opening. Month rows use ?2 as the limit, day rows and the type's lines use ?5, the initial
    // date.
    sql::Statement propias = c.prepare(
        BALANCE_FILAS(SALDOS_MES("(Mes >= ?1 AND Mes < ?2) OR (Mes >= ?3 AND Mes <= ?4)"), "Mes < ?2")
        " UNION ALL" BALANCE_FILAS(SALDOS_DIA("Fecha >= ?6 AND Fecha <= ?7"), "Fecha < ?5")
        " UNION ALL" BALANCE_FILAS(SALDOS_DIA("Fecha >= ?8 AND Fecha <= ?9"), "Fecha < ?5")
        " UNION ALL" BALANCE_FILAS("(SELECT IdCuenta, Fecha, Haber AS Debe, Debe AS Haber FROM "
                                   LINEAS_DEL_TIPO("?10", "?11", "?12", "?13", "?14") ")", "Fecha < ?5"));
#undef BALANCE_FILAS
    // ?1–?4 select months, ?5 is the initial date, ?6–?9 the two spans of days; ?10–?14 are bound
    // by bindLineasDelTipo.
    propias.bind(1, t.aperturaDesde).bind(2, t.aperturaHasta).bind(3, t.mesesDesde).bind(4, t.mesesHasta);
    propias.bind(5, isoDate(inicial)).bind(6, t.dias1Desde).bind(7, t.dias1Hasta);
    propias.bind(8, t.dias2Desde).bind(9, t.dias2Hasta);
    // The kept rows count from the first day of the opening's first month.
    bindLineasDelTipo(propias, 10, sinTipo, inicio.isValid() ? QDate(inicio.year(), inicio.month(), 1) : QDate(),
                      final);
    return cifrasPorCuenta(c, propias, 3);
}

// Returns the closing entry type folded as a key, or an empty text when the parameter is missing
// or null.
QString tipoDeCierre(const Context& c)
{
    sql::Statement s = c.prepare("SELECT Valor FROM Parametros WHERE ParametroKey = ?1");
    s.bind(1, foldKey(QStringLiteral("TipoPartidaCierre")));
    return s.step() && !s.isNull(0) ? foldKey(s.text(0)) : QString();
}

// Binds five consecutive parameters from primero: the type or NULL, the start year, the end year,
// the start date and the end date. An invalid start date binds empty texts for its year and date.
// With primero 10 these are ?10 to ?14.
void bindLineasDelTipo(sql::Statement& s, int primero, const QString& tipo, const QDate& desde, const QDate& hasta)
{
    if (tipo.isEmpty())
        s.bindNull(primero);
    else
        s.bind(primero, tipo);
    const QString ano = QStringLiteral("yyyy");
    s.bind(primero + 1, desde.isValid() ? desde.toString(ano) : QString());
    s.bind(primero + 2, hasta.toString(ano));
    s.bind(primero + 3, desde.isValid() ? isoDate(desde) : QString());
    s.bind(primero + 4, isoDate(hasta));
}

// Lists the posting accounts a code covers, sorted and without repeats: the code itself when it is
// a posting account; for a summary account without ranges, every posting descendant; for one with
// ranges, every posting account whose code lies within them. This follows the rule cifrasPorCuenta
// uses for totals, and an unknown code gives an empty list.
QStringList cuentasCubiertas(const Context& c, const QString& codigo)
{
    sql::Statement s = c.prepare(
        "WITH RECURSIVE"
        " cuenta (IdCuenta, Suma, ConRangos) AS (SELECT IdCuenta, Suma,"
        "   EXISTS (SELECT 1 FROM ContaCuentasRangos r WHERE r.IdCuenta = ContaCuentas.IdCuenta)"
        "   FROM ContaCuentas WHERE IdCuenta = ?1),"
        " d (IdCuenta) AS (SELECT IdCuenta FROM cuenta WHERE Suma = 'S' AND NOT ConRangos"
        "   UNION ALL SELECT h.IdCuenta FROM ContaCuentas h JOIN d ON h.IdCuentaPadre = d.IdCuenta)"
        " SELECT IdCuenta FROM cuenta WHERE Suma = 'N'"
        " UNION SELECT h.IdCuenta FROM d JOIN ContaCuentas h ON h.IdCuenta = d.IdCuenta WHERE h.Suma = 'N'"
        " UNION SELECT h.IdCuenta FROM cuenta JOIN ContaCuentasRangos r ON r.IdCuenta = cuenta.IdCuenta"
        "   JOIN ContaCuentas h ON h.IdCuenta BETWEEN r.Desde AND r.Hasta AND h.Suma = 'N'"
        "   WHERE cuenta.Suma = 'S'"
        " ORDER BY 1");
    s.bind(1, codigo);
    QStringList out;
    while (s.step())
        out.append(s.text(0));
    return out;
}

// Reads the mask and code length of company 1 on each call; a missing row or null columns give an
// empty mask and length 0, which problemaCodigo reports as undefined length.
AccountStructure estructuraCuentas(const Context& c)
{
    sql::Statement s = c.prepare("SELECT ContaFormatoCuentas, ContaLargoCuentas FROM SYSDATA WHERE IdEmpresa = 1");
    if (!s.step())
        return AccountStructure(QString(), 0);
    return AccountStructure(s.isNull(0) ? QString() : s.text(0), s.isNull(1) ? 0 : int(s.integer(1)));
}

QString codigoCuenta(const Context& c, const QString& dado)
{
    return estructuraCuentas(c).fromClient(dado);
}

// Lays a code into the mask, reading the structure afresh.
QString cuentaMostrada(const Context& c, const QString& codigo) { return mostrar(codigo, estructuraCuentas(c)); }

void registerCuentas(ProcedureRegistry& r)
{
    r.add({"juvGetContaCuentas", Access::Read, {{"Opcion", true}, {"Cuenta"}, {"IdCuenta"}}, juvGetContaCuentas});
    // The trial balance has no option dispatch: this name maps straight to balanceComprobacion.
    r.add({"juvRepContaBalanceComprobacion", Access::Read,
           {{"fInicial", true}, {"fFInal", true}, {"IdCuentaInicial"}, {"IdCuentaFinal"}, {"PSaldos"}},
           balanceComprobacion});
    r.add({"juvSetContaCuentas", Access::Write,
           {{"Opcion", true},
            {"IdCuenta"},
            {"Cuenta"},
            {"IdTipoCuenta"},
            {"Suma"},
            {"Diario"},
            {"Sucursal"},
            {"CentroCosto"},
            {"Seccion"},
            {"Presupuesto"},
            {"IdUsuario"},
            {"Desde"},
            {"Hasta"},
            {"IdTabla"}},
           juvSetContaCuentas});
}

} // namespace companydb::procs
