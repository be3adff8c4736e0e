// The financial statements and the annual report: juvRepContaFinancieros (the
// balance sheet '01' and the income statement '02') and juvRepContaDiario '01'
// (each account's amount in every month of a fiscal period).
//
// The class of an account type (ContaTiposCuentas.Clase) says in which section
// of a statement its accounts stand: 'A' assets, 'P' liabilities, 'K' equity,
// 'I' income, 'C' costs, 'G' expenses. Amounts go out in the natural sign of
// the class: credit balances positive for liabilities, equity and income.

#include "companydb/Procedures.h"
#include "companydb/Values.h"
#include "companydb/procs/Saldos.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

namespace companydb::procs {

namespace {

bool acreedora(QChar clase)
{
    return clase == QLatin1Char('P') || clase == QLatin1Char('K') || clase == QLatin1Char('I');
}

// ---- juvRepContaFinancieros -----------------------------------------------------

// Where an account stands in the chart.
struct Nodo {
    QString padre;
    QChar clase; // null when its type has none
    QString tipo;
    bool conRangos = false;
    int profundidad = 0; // 1 for a top-level account
};

QHash<QString, Nodo> arbol(const Context& c)
{
    QHash<QString, Nodo> nodos;
    sql::Statement s = c.prepare(
        "SELECT c.IdCuenta, c.IdCuentaPadre, t.Clase, t.TipoCuenta,"
        " EXISTS (SELECT 1 FROM ContaCuentasRangos r WHERE r.IdCuenta = c.IdCuenta)"
        " FROM ContaCuentas c JOIN ContaTiposCuentas t ON t.IdTipoCuenta = c.IdTipoCuenta");
    while (s.step()) {
        Nodo n;
        n.padre = s.isNull(1) ? QString() : s.text(1);
        n.clase = s.isNull(2) || s.text(2).isEmpty() ? QChar() : s.text(2).at(0);
        n.tipo = s.text(3);
        n.conRangos = s.integer(4) != 0;
        nodos.insert(s.text(0), n);
    }
    for (auto it = nodos.begin(); it != nodos.end(); ++it) {
        int d = 1;
        for (QString p = it->padre; !p.isEmpty() && d < 64; ++d) {
            const auto up = nodos.constFind(p);
            if (up == nodos.constEnd())
                break;
            p = up->padre;
        }
        it->profundidad = d;
    }
    return nodos;
}

// A summary account that totals code ranges regroups accounts printed elsewhere
// in their section; it and whatever hangs from it stay out of the statements.
bool reagrupa(const QHash<QString, Nodo>& nodos, QString codigo)
{
    for (int d = 0; !codigo.isEmpty() && d < 64; ++d) {
        const auto it = nodos.constFind(codigo);
        if (it == nodos.constEnd())
            return false;
        if (it->conRangos)
            return true;
        codigo = it->padre;
    }
    return false;
}

struct Seccion {
    QChar clase;
    const char* grupo;
    const char* titulo;
    const char* total;
};

const Seccion kBalance[] = {
    {QLatin1Char('A'), "1", "ACTIVO", "TOTAL ACTIVO"},
    {QLatin1Char('P'), "2", "PASIVO", "TOTAL PASIVO"},
    {QLatin1Char('K'), "3", "CAPITAL", "TOTAL CAPITAL"},
};
const Seccion kResultados[] = {
    {QLatin1Char('I'), "1", "INGRESOS", "TOTAL INGRESOS"},
    {QLatin1Char('C'), "2", "COSTOS", "TOTAL COSTOS"},
    {QLatin1Char('G'), "3", "GASTOS", "TOTAL GASTOS"},
};

// The lines of one statement. Each account's amount stands in one column of a
// staircase by depth: Total1 for the deepest printed accounts (and posting
// accounts above them), Total3 one level up, Total4 for the levels above that,
// Total5 for the section totals and the results.
class Estado {
public:
    Estado(const std::vector<CuentaConCifras>& cuentas, const QHash<QString, Nodo>& nodos, int nivel,
           std::function<__int128(const CuentaConCifras&)> valor)
        : cuentas_(cuentas), nodos_(nodos), nivel_(nivel), valor_(std::move(valor))
    {
        r_.columns = {QStringLiteral("Grupo"), QStringLiteral("GRUPO"), QStringLiteral("IdCuenta"),
                      QStringLiteral("Cuenta"), QStringLiteral("Total1"), QStringLiteral("Total3"),
                      QStringLiteral("Total4"), QStringLiteral("Total5"), QStringLiteral("Tipo")};
        int honda = 1;
        for (const CuentaConCifras& f : cuentas_) {
            const Nodo& n = nodos_.value(f.codigo);
            if (!n.clase.isNull() && !reagrupa(nodos_, f.codigo))
                honda = std::max(honda, n.profundidad);
        }
        impresa_ = std::min(nivel_, honda);
        // A line prints when an account it covers has an amount.
        for (const CuentaConCifras& f : cuentas_) {
            if (f.suma || valor_(f) == 0)
                continue;
            QString codigo = f.codigo;
            for (int d = 0; !codigo.isEmpty() && d < 64 && !activas_.contains(codigo); ++d) {
                activas_.insert(codigo);
                codigo = nodos_.value(codigo).padre;
            }
        }
    }

    // The accounts of the section down to the level, in code order; answers
    // the section's total over its posting accounts (in the class's natural sign).
    __int128 cuentas(const Seccion& s)
    {
        __int128 total = 0;
        for (const CuentaConCifras& f : cuentas_) {
            const Nodo& n = nodos_.value(f.codigo);
            if (n.clase != s.clase)
                continue;
            const __int128 v = signo(s) * valor_(f);
            if (!f.suma)
                total += v;
            if (n.profundidad > nivel_ || !activas_.contains(f.codigo) || reagrupa(nodos_, f.codigo))
                continue;
            const int columna = (!f.suma || n.profundidad >= impresa_) ? 0 : (impresa_ - n.profundidad == 1 ? 1 : 2);
            linea(s, f.codigo, f.nombre, columna, v, QStringLiteral("D"));
        }
        return total;
    }

    // A line that is no account (the results in equity), in the column of the
    // top-level accounts so that it adds up with them.
    void leyenda(const Seccion& s, const QString& texto, __int128 v)
    {
        linea(s, QString(), texto, impresa_ == 1 ? 0 : (impresa_ == 2 ? 1 : 2), v, QStringLiteral("C"));
    }

    void total(const Seccion& s, const QString& texto, __int128 v) { linea(s, QString(), texto, 3, v, QStringLiteral("T")); }

    static int signo(const Seccion& s) { return acreedora(s.clase) ? -1 : 1; }

    Result resultado() { return std::move(r_); }

private:
    void linea(const Seccion& s, const QString& codigo, const QString& nombre, int columna, __int128 v,
               const QString& tipo)
    {
        QVariantList row{QString::fromLatin1(s.grupo), QString::fromLatin1(s.titulo), codigo, nombre};
        for (int k = 0; k < 4; ++k)
            row.append(k == columna ? amountToDouble(shownTotal(v)) : 0.0);
        row.append(tipo);
        r_.rows.append(row);
    }

    const std::vector<CuentaConCifras>& cuentas_;
    const QHash<QString, Nodo>& nodos_;
    int nivel_;
    int impresa_ = 1;
    std::function<__int128(const CuentaConCifras&)> valor_;
    QSet<QString> activas_;
    Result r_;
};

int nivelPedido(const Context& c)
{
    const std::int64_t nivel = c.args().integer("Nivel");
    if (nivel < 1)
        throw Error(QStringLiteral("El nivel de detalle %1 no es válido: debe ser 1 o mayor.").arg(nivel));
    return int(std::min<std::int64_t>(nivel, 64));
}

// Accounts with figures whose type has no class would leave a statement out of
// balance: refused with the type named.
void exigirClases(const std::vector<CuentaConCifras>& cuentas, const QHash<QString, Nodo>& nodos)
{
    for (const CuentaConCifras& f : cuentas) {
        const Nodo& n = nodos.value(f.codigo);
        if (!f.suma && n.clase.isNull() && f.cifras != Cifras{})
            throw Error(QStringLiteral("El tipo de cuenta '%1' no indica si sus cuentas son de activo, pasivo, "
                                       "capital, ingresos, costos o gastos; no se pueden preparar los estados "
                                       "financieros.")
                            .arg(n.tipo));
    }
}

bool deResultados(QChar clase)
{
    return clase == QLatin1Char('I') || clase == QLatin1Char('C') || clase == QLatin1Char('G');
}

// The balance sheet at @fFinal: every account's balance (from the first entry,
// or from the start of the fiscal period with @PSaldos='S'); in equity the
// result of the fiscal year to that date and, when earlier years were left
// unclosed, their results, so that assets equal liabilities plus equity.
Result balanceGeneral(Context& c)
{
    const QDate final = fechaParametro(c, "fFinal");
    const int nivel = nivelPedido(c);
    const QDate inicio = inicioDeSaldos(c, final);
    const QDate periodo = inicioDelPeriodo(c, final);
    // Outside every fiscal period, the whole result counts as the year's.
    const QDate inicial = periodo.isValid() ? periodo : QDate(1900, 1, 1);
    const QHash<QString, Nodo> nodos = arbol(c);
    const std::vector<CuentaConCifras> cuentas = aperturaYMovimientos(c, inicio, inicial, final);
    exigirClases(cuentas, nodos);

    __int128 anteriores = 0, ejercicio = 0; // profits positive
    for (const CuentaConCifras& f : cuentas) {
        const Nodo& n = nodos.value(f.codigo);
        if (f.suma || !deResultados(n.clase))
            continue;
        anteriores -= f.cifras[0];
        ejercicio -= f.cifras[1] - f.cifras[2];
    }
    Estado e(cuentas, nodos, nivel, [](const CuentaConCifras& f) { return f.cifras[0] + f.cifras[1] - f.cifras[2]; });
    const __int128 activo = e.cuentas(kBalance[0]);
    e.total(kBalance[0], QStringLiteral("TOTAL ACTIVO"), activo);
    const __int128 pasivo = e.cuentas(kBalance[1]);
    e.total(kBalance[1], QStringLiteral("TOTAL PASIVO"), pasivo);
    __int128 capital = e.cuentas(kBalance[2]);
    if (anteriores != 0)
        e.leyenda(kBalance[2], QStringLiteral("Resultados de ejercicios anteriores"), anteriores);
    e.leyenda(kBalance[2], QStringLiteral("Resultado del ejercicio"), ejercicio);
    capital += anteriores + ejercicio;
    e.total(kBalance[2], QStringLiteral("TOTAL CAPITAL"), capital);
    e.total(kBalance[2], QStringLiteral("TOTAL PASIVO Y CAPITAL"), pasivo + capital);
    return e.resultado();
}

// The income statement from @fInicial to @fFinal: the movements of income,
// costs and expenses in the range, the gross profit and the net result.
Result estadoResultados(Context& c)
{
    const QDate inicial = fechaParametro(c, "fInicial");
    const QDate final = fechaParametro(c, "fFinal");
    const int nivel = nivelPedido(c);
    const QHash<QString, Nodo> nodos = arbol(c);
    // A range that ends before it starts is one in which nothing moved.
    std::vector<CuentaConCifras> cuentas =
        aperturaYMovimientos(c, inicial, inicial, std::max(inicial, final), tipoDeCierre(c));
    if (final < inicial)
        for (CuentaConCifras& f : cuentas)
            f.cifras = Cifras{};
    std::vector<CuentaConCifras> resultados;
    for (const CuentaConCifras& f : cuentas) {
        const Nodo& n = nodos.value(f.codigo);
        if (n.clase.isNull() || deResultados(n.clase))
            resultados.push_back(f);
    }
    exigirClases(resultados, nodos);

    Estado e(cuentas, nodos, nivel, [](const CuentaConCifras& f) { return f.cifras[1] - f.cifras[2]; });
    const __int128 ingresos = e.cuentas(kResultados[0]);
    e.total(kResultados[0], QStringLiteral("TOTAL INGRESOS"), ingresos);
    const __int128 costos = e.cuentas(kResultados[1]);
    e.total(kResultados[1], QStringLiteral("TOTAL COSTOS"), costos);
    e.total(kResultados[1], QStringLiteral("UTILIDAD BRUTA"), ingresos - costos);
    const __int128 gastos = e.cuentas(kResultados[2]);
    e.total(kResultados[2], QStringLiteral("TOTAL GASTOS"), gastos);
    e.total(kResultados[2], QStringLiteral("UTILIDAD (PERDIDA) NETA"), ingresos - costos - gastos);
    return e.resultado();
}

Result juvRepContaFinancieros(Context& c)
{
    const QString option = c.args().option();
    if (option == QLatin1String("01"))
        return balanceGeneral(c);
    if (option == QLatin1String("02"))
        return estadoResultados(c);
    c.args().unknownOption();
}

// ---- juvRepContaDiario ----------------------------------------------------------

// "1,4,6" -> the type codes; refused with the wrong item named.
QList<qlonglong> tiposPedidos(const Context& c)
{
    const QString dado = c.args().optionalText("TiposCuentas").value_or(QString());
    QList<qlonglong> tipos;
    for (const QString& parte : dado.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qlonglong tipo = parte.trimmed().toLongLong(&ok);
        if (!ok)
            throw Error(QStringLiteral("El tipo de cuenta '%1' no es válido.").arg(parte.trimmed()));
        tipos.append(tipo);
    }
    if (tipos.isEmpty())
        throw Error(QStringLiteral("Debe seleccionar al menos un tipo de cuenta"));
    return tipos;
}

const char* const kMeses[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                              "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};

// The annual report: for the posting accounts of the chosen types with posted
// lines in the fiscal period, the amount of each month (in the column of its
// calendar month) and the total, in the natural sign of the type's class;
// consolidated ('C') or by the lines' cost centre ('D', lines without one
// last). Ordered by cost centre, type and account.
Result anualIngresosGastos(Context& c)
{
    const std::int64_t periodo = c.args().integer("IdPeriodo");
    const QString detRes = c.args().optionalText("DetRes").value_or(QString()).trimmed().toUpper();
    if (detRes != QLatin1String("C") && detRes != QLatin1String("D"))
        throw Error(QStringLiteral("El valor '%1' de @DetRes no es válido: se espera 'C' o 'D'.").arg(detRes));
    const QList<qlonglong> tipos = tiposPedidos(c);
    sql::Statement p = c.prepare("SELECT Inicio, Fin FROM ContaPeriodos WHERE IdPeriodo = ?1");
    p.bind(1, periodo);
    if (!p.step())
        throw Error(QStringLiteral("El período contable %1 no existe.").arg(periodo));
    const std::int64_t desde = p.integer(0), hasta = p.integer(1);
    p.reset();
    QJsonArray lista;
    for (qlonglong t : tipos)
        lista.append(t);
    const QString json = QString::fromUtf8(QJsonDocument(lista).toJson(QJsonDocument::Compact));

    // Per account (and cost centre): month -> debits minus credits, added up
    // here in __int128 (a capped kept row comes as its lines). The closing
    // type's lines in the period come off, debits and credits swapped.
#define ANUAL_CIERRE(centro)                                                                                  \
    " UNION ALL SELECT IdCuenta, CAST(substr(Fecha, 1, 4) AS INTEGER) * 12 + CAST(substr(Fecha, 6, 2) AS INTEGER)" \
    " - 1, " centro " Haber, Debe FROM " LINEAS_DEL_TIPO("?4", "?5", "?6", "?7", "?8")
    sql::Statement s = c.prepare(
        detRes == QLatin1String("C")
            ? "SELECT m.IdCuenta, '' AS CC, '' AS CCosto, m.Mes, " AMOUNT_PARTS("m.Debe - m.Haber")
              " FROM (SELECT * FROM " SALDOS_MES("Mes BETWEEN ?1 AND ?2") ANUAL_CIERRE("") ") m"
              " JOIN ContaCuentas c ON c.IdCuenta = m.IdCuenta"
              " WHERE c.IdTipoCuenta IN (SELECT value FROM json_each(?3))"
            : "SELECT m.IdCuenta, IFNULL(cc.IdCentroCosto, '') AS CC, IFNULL(cc.CentroCosto, '') AS CCosto, m.Mes, "
              AMOUNT_PARTS("m.Debe - m.Haber")
              " FROM (SELECT * FROM " SALDOS_MES_CENTRO("Mes BETWEEN ?1 AND ?2")
              ANUAL_CIERRE("IFNULL(IdCentroCostoKey, ''),") ") m JOIN ContaCuentas c ON c.IdCuenta = m.IdCuenta"
              " LEFT JOIN ContaCentroCosto cc ON cc.IdCentroCostoKey = m.IdCentroCostoKey"
              " WHERE c.IdTipoCuenta IN (SELECT value FROM json_each(?3))");
#undef ANUAL_CIERRE
    s.bind(1, desde).bind(2, hasta).bind(3, json);
    bindLineasDelTipo(s, 4, tipoDeCierre(c), QDate(int(desde / 12), int(desde % 12) + 1, 1),
                      QDate(int(hasta / 12), int(hasta % 12) + 1, 1).addMonths(1).addDays(-1));
    struct Fila {
        QString cc, ccosto;
        std::array<__int128, 12> meses{};
    };
    // Key: cost centre order (none last), then account.
    std::map<std::pair<std::pair<bool, QString>, QString>, Fila> filas;
    while (s.step()) {
        const QString cc = s.text(1);
        Fila& f = filas[{{cc.isEmpty() && detRes == QLatin1String("D"), cc}, s.text(0)}];
        f.cc = cc;
        f.ccosto = s.text(2);
        f.meses[std::size_t(s.integer(3) % 12)] += amountFromSumParts(s.integer(4), s.integer(5));
    }
    s.reset();

    sql::Statement cuenta = c.prepare(
        "SELECT c.Cuenta, c.IdTipoCuenta, t.TipoCuenta, t.Clase FROM ContaCuentas c"
        " JOIN ContaTiposCuentas t ON t.IdTipoCuenta = c.IdTipoCuenta WHERE c.IdCuenta = ?1");
    struct Salida {
        std::pair<bool, QString> centro;
        qlonglong tipo;
        QString codigo;
        QVariantList row;
    };
    std::vector<Salida> salida;
    for (const auto& [clave, f] : filas) {
        cuenta.bind(1, clave.second);
        if (!cuenta.step()) {
            cuenta.reset();
            continue;
        }
        const QString clase = cuenta.isNull(3) ? QString() : cuenta.text(3);
        const int signo = !clase.isEmpty() && acreedora(clase.at(0)) ? -1 : 1;
        QVariantList row{f.cc, detRes == QLatin1String("C") ? QStringLiteral("CONSOLIDADO")
                                                            : (f.cc.isEmpty() ? QStringLiteral("SIN CENTRO DE COSTO")
                                                                              : f.ccosto),
                         qlonglong(cuenta.integer(1)), cuenta.text(2), clave.second, cuenta.text(0)};
        __int128 acumulado = 0;
        for (const __int128 m : f.meses) {
            row.append(amountToDouble(shownTotal(signo * m)));
            acumulado += signo * m;
        }
        row.append(amountToDouble(shownTotal(acumulado)));
        salida.push_back({clave.first, qlonglong(cuenta.integer(1)), clave.second, row});
        cuenta.reset();
    }
    std::stable_sort(salida.begin(), salida.end(), [](const Salida& a, const Salida& b) {
        return std::tie(a.centro, a.tipo, a.codigo) < std::tie(b.centro, b.tipo, b.codigo);
    });
    Result r;
    r.columns = {QStringLiteral("CC"), QStringLiteral("CCosto"), QStringLiteral("IdTipoCuenta"),
                 QStringLiteral("TipoDesc"), QStringLiteral("IdCuenta"), QStringLiteral("Cuenta")};
    for (const char* mes : kMeses)
        r.columns.append(QString::fromLatin1(mes));
    r.columns.append(QStringLiteral("Acumulado"));
    for (Salida& f : salida)
        r.rows.append(std::move(f.row));
    return r;
}

Result juvRepContaDiario(Context& c)
{
    if (c.args().option() == QLatin1String("01"))
        return anualIngresosGastos(c);
    c.args().unknownOption();
}

} // namespace

void registerFinancieros(ProcedureRegistry& r)
{
    r.add({"juvRepContaFinancieros", Access::Read,
           {{"Opcion", true}, {"fInicial"}, {"fFinal", true}, {"Nivel", true}, {"PSaldos"}},
           juvRepContaFinancieros});
    r.add({"juvRepContaDiario", Access::Read,
           {{"Opcion", true}, {"IdPeriodo", true}, {"TiposCuentas"}, {"DetRes"}},
           juvRepContaDiario});
}

} // namespace companydb::procs
