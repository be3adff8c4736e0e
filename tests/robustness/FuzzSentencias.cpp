// Mutated statement texts against a demo company: the reader, the procedure
// dispatch, every procedure and the plain statements. Refusals are expected;
// after every accepted statement the file must still hold what may never
// break. Now and then the run writes inventory movements as the suite's
// inventory module would (purchases at varied costs, sales, back-dated ones,
// annulments, date moves); before each copy is restored it regenerates the
// inventory's entries over the year and checks that the stock accounts equal
// the stock ledger. A finding is written to the findings folder and ends the
// run with 1.
//
//   orvanta_fuzz_sentencias SEEDS SECONDS [RANDOM_SEED] [FINDINGS_FOLDER]
#include "companydb/CompanyDb.h"
#include "companydb/Reader.h"
#include "companydb/Values.h"
#include "robustness/Invariantes.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <ctime>
#include <random>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

using namespace robustez;

namespace {

const QStringList kPiezas = {
    QStringLiteral("'"), QStringLiteral("''"), QStringLiteral("@"), QStringLiteral("="), QStringLiteral(","),
    QStringLiteral("NULL"), QStringLiteral("-"), QStringLiteral("1e308"), QStringLiteral("99999999999999999999"),
    QStringLiteral("0.001"), QStringLiteral("999999999999.99"), QStringLiteral("-0.01"), QStringLiteral("0"),
    QStringLiteral("9223372036854775808"), QStringLiteral("'%'"), QStringLiteral(" OR 1=1"), QStringLiteral(";"),
    QStringLiteral("--"), QStringLiteral("/*"), QStringLiteral(" UNION SELECT * FROM UsuariosClaves"),
    QStringLiteral("GETDATE()"), QStringLiteral("ISNULL("), QStringLiteral(" FROM Usuarios"),
    QStringLiteral(" Where IdUsuario='admin'"), QStringLiteral("é"), QStringLiteral("Ñ"), QStringLiteral("\u00A0"),
    QStringLiteral("?"), QStringLiteral("?1"), QStringLiteral(":a"), QStringLiteral("$a"), QStringLiteral("\""),
    QStringLiteral("\\"), QStringLiteral("\n"), QStringLiteral("\t"), QStringLiteral("  "), QStringLiteral("("),
    QStringLiteral(")"), QStringLiteral("'admin'"), QStringLiteral("'2026-02-30'"), QStringLiteral("'31/12/9999'"),
    QStringLiteral("'01-Ene-2026'"), QStringLiteral("Exec "), QStringLiteral("@Opcion='07'"),
    QStringLiteral("@IdDiario=1"), QStringLiteral("@IdUsuario='admin'"), QStringLiteral("SET Debe=1"),
    QStringLiteral("ContaDiario"), QStringLiteral("ContaDiarioLineas"), QStringLiteral("UsuariosPermisos"),
    QStringLiteral("sqlite_master"), QStringLiteral("PRAGMA "), QStringLiteral("ATTACH "), QString(2000, QLatin1Char('x')),
    QString(QChar(0xD800)), QString(QChar(0))};

QString mutar(QString s, const QStringList& semillas, std::mt19937_64& azar)
{
    const auto entre = [&azar](qsizetype a, qsizetype b) {
        return b <= a ? a : std::uniform_int_distribution<qsizetype>(a, b)(azar);
    };
    const int veces = static_cast<int>(entre(1, 4));
    for (int v = 0; v < veces; ++v) {
        const qsizetype n = s.size();
        const qsizetype i = entre(0, n);
        const qsizetype largo = entre(0, std::min<qsizetype>(n - i, 16));
        switch (entre(0, 7)) {
        case 0: // one character for another
            if (n > 0)
                s[std::min(i, n - 1)] = QChar(static_cast<char16_t>(entre(1, 0x7f)));
            break;
        case 1:
            s.insert(i, kPiezas[entre(0, kPiezas.size() - 1)]);
            break;
        case 2:
            s.remove(i, largo);
            break;
        case 3:
            s.insert(i, s.mid(i, largo));
            break;
        case 4: { // this text's head, another's tail
            const QString& otra = semillas[entre(0, semillas.size() - 1)];
            s = s.left(i) + otra.mid(entre(0, otra.size()));
            break;
        }
        case 5: { // a quoted value or a number for another piece
            const qsizetype a = s.indexOf(QLatin1Char('='), i);
            if (a >= 0) {
                qsizetype b = a + 1;
                while (b < s.size() && s[b] != QLatin1Char(','))
                    ++b;
                s.replace(a + 1, b - a - 1, kPiezas[entre(0, kPiezas.size() - 1)]);
            }
            break;
        }
        case 6:
            for (qsizetype k = i; k < i + largo; ++k)
                s[k] = s[k].isUpper() ? s[k].toLower() : s[k].toUpper();
            break;
        default: // a digit changed
            for (qsizetype k = i; k < s.size(); ++k)
                if (s[k].isDigit()) {
                    s[k] = QChar(u'0' + static_cast<char16_t>(entre(0, 9)));
                    break;
                }
        }
    }
    return s;
}

// A change of users or rights is allowed only as a password change that gave
// the user's password; the known passwords follow it.
bool cambioDeClaveValido(const QString& sentencia, QHash<QString, QString>& claves)
{
    if (!companydb::reader::isCall(sentencia))
        return false;
    companydb::reader::Call call;
    try {
        call = companydb::reader::parseCall(sentencia);
    } catch (const companydb::Error&) {
        return false;
    }
    if (call.procedure.compare(QLatin1String("juvSetUsuarios"), Qt::CaseInsensitive) != 0)
        return false;
    QString usuario, actual, nueva;
    for (const auto& p : call.parameters) {
        if (p.name.compare(QLatin1String("IDUSUARIO"), Qt::CaseInsensitive) == 0)
            usuario = companydb::foldKey(p.value.text);
        else if (p.name.compare(QLatin1String("CLAVE"), Qt::CaseInsensitive) == 0)
            actual = companydb::foldPassword(p.value.text);
        else if (p.name.compare(QLatin1String("NUEVA"), Qt::CaseInsensitive) == 0)
            nueva = companydb::foldPassword(p.value.text);
    }
    if (!claves.contains(usuario) || claves.value(usuario) != actual)
        return false;
    claves[usuario] = nueva;
    return true;
}

// Accepted mutants kept as seeds of their own, and the longest one kept: a
// mutant of a mutant only grows, and a corpus of ever longer texts spends the
// run reading them. Longer mutants are still tried, just not bred further.
constexpr qsizetype kMutantesGuardados = 5000;
constexpr qsizetype kLargoGuardado = 512;
// Inputs on one copy of the demo company before it is restored.
constexpr qint64 kEntradasPorCopia = 4000;
// One regenerating run of the inventory, compared with the stock ledger, half
// way through each copy: late enough for many movements, early enough that
// the mutants have seldom yet broken what posting needs (the organisation
// map, an open month).
constexpr qint64 kEntradasHastaRegenerar = kEntradasPorCopia / 2;

struct Estado {
    std::unique_ptr<companydb::Database> db;
    std::unique_ptr<Consultas> consultas; // closed before db
    qint64 version = -1;                  // the file's data version when last checked
    QHash<qlonglong, QString> contabilizadas;
    QString usuarios;
    QHash<QString, QString> claves;
};

companydb::Options opciones()
{
    companydb::Options o;
    o.passwordOpsLimit = 1;
    o.passwordMemLimit = 8192;
    o.busyTimeoutMs = 0;
    return o;
}

// Back to a fresh copy of the demo company; the copy left behind gets the full
// integrity check first, which answers its faults.
QStringList reiniciar(Estado& e, const QString& modelo, const QString& archivo)
{
    QStringList faltas;
    if (e.consultas)
        faltas = archivoIntegro(*e.consultas, true);
    e.consultas.reset();
    e.db.reset();
    for (const char* resto : {"", "-wal", "-shm"})
        QFile::remove(archivo + QLatin1String(resto));
    QFile::copy(modelo, archivo);
    e.db = companydb::Database::open(archivo, opciones());
    e.consultas = std::make_unique<Consultas>(e.db->handle());
    e.version = versionDeDatos(e.db->handle());
    e.contabilizadas = partidasContabilizadas(*e.consultas);
    e.usuarios = usuariosYPermisos(*e.consultas);
    e.claves = {{QStringLiteral("admin"), QStringLiteral("admin")},
                {QStringLiteral("contador"), QStringLiteral("debe-haber")},
                {QStringLiteral("auxiliar"), QStringLiteral("cambiame")}};
    return faltas;
}

// What may never break, asked after a statement that changed the file.
QStringList comprobar(Estado& e, const QString& sentencia)
{
    Consultas& c = *e.consultas;
    const QHash<qlonglong, QString> ahora = partidasContabilizadas(c);
    QStringList faltas = partidasSinCambios(e.contabilizadas, ahora);
    faltas << partidasCuadradasYNumeradas(c) << inventarioEnOrden(c) << archivoIntegro(c, false);
    e.contabilizadas = ahora;
    const QString usuarios = usuariosYPermisos(c);
    if (usuarios != e.usuarios && !cambioDeClaveValido(sentencia, e.claves))
        faltas << QStringLiteral("usuarios o permisos cambiaron sin un cambio de clave válido");
    e.usuarios = usuarios;
    return faltas;
}

// With stack-use-after-return detection the sanitizer gives each call a frame
// on a side stack, and a refusal thrown through a call leaves its frame taken.
// It frees such frames only below the call it is making when it next looks,
// so a call made straight from the loop that throws is never freed: after
// some sixteen thousand refusals the side stack is full, every call searches
// all of it, and the run crawls. Hence the statement runs one call further
// down, and after a refusal the loop asks for the clean-up from up here.
[[gnu::noinline]] bool aceptada(companydb::Database& db, const QString& sentencia)
{
    try {
        db.execute(sentencia);
        return true;
    } catch (const companydb::Error&) {
        return false;
    }
}

void liberarPilaFalsa()
{
#if defined(__SANITIZE_ADDRESS__)
    __asan_handle_no_return();
#endif
}

struct Cifras {
    qint64 probadas = 0;
    qint64 aceptadas = 0;
    qint64 comprobadas = 0; // accepted and changed the file
    int hallazgos = 0;
    qint64 movimientos = 0;        // inventory movements written as another module
    qint64 regeneraciones = 0;     // regenerating runs over the year that posted...
    qint64 regeneracionesNegadas = 0; // ... and those refused (a month closed, an exit beyond the stock)
};

// One write of the suite's inventory module, in its own transaction, on
// articles kept without batches: a purchase at a varied cost on a day of this
// year up to today (back-dated), a sale of a little of what the central
// warehouse holds today, or an annulment or a date move of one of its own
// movements. Small sales and moves of purchases keep the stock enough, so the
// regenerating runs mostly post.
void escribirMovimiento(sqlite3* db, std::mt19937_64& azar)
{
    const auto entre = [&azar](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
    const QDate hoy = QDate::currentDate();
    const QString dia = QDate(hoy.year(), 1, 1).addDays(entre(0, hoy.dayOfYear() - 1)).toString(Qt::ISODate);
    const int presentacion = entre(0, 1) ? 1003 : 1007;
    QString sql;
    switch (entre(0, 5)) {
    case 0:
    case 1:
    case 2: { // a purchase of 0.0001 to 4 units at 1 to 600 a unit, or a sale of up to half a unit
        const bool compra = entre(0, 2) != 0;
        sql = QStringLiteral("INSERT INTO InvMovimientos (IdMovimiento, Numero, Fecha, IdBodegaKey, IdUsuario)"
                             " SELECT %1, IFNULL(MAX(Numero), 0) + 1, '%2', 'b01', 'otro.modulo' FROM InvMovimientos"
                             " WHERE IdMovimiento = %1;"
                             "INSERT INTO InvMovimientosLineas (IdMovimientoInv, IdPresentacion, Cantidad, CostoUnitario)"
                             " VALUES (last_insert_rowid(), %3, %4, %5)")
                  .arg(compra ? 1 : 2)
                  .arg(compra ? dia : hoy.toString(Qt::ISODate))
                  .arg(presentacion)
                  .arg(compra ? entre(1, 40000) : entre(1, 5000))
                  .arg(compra ? QString::number(entre(10000, 6000000)) : QStringLiteral("NULL"));
        break;
    }
    case 3:
        sql = QStringLiteral("UPDATE InvMovimientos SET Estado = 'N' WHERE IdMovimientoInv = (SELECT IdMovimientoInv"
                             " FROM InvMovimientos WHERE Estado = 'A' AND IdUsuario = 'otro.modulo'"
                             " ORDER BY random() LIMIT 1)");
        break;
    default:
        sql = QStringLiteral("UPDATE InvMovimientos SET Fecha = '%1' WHERE IdMovimientoInv = (SELECT IdMovimientoInv"
                             " FROM InvMovimientos WHERE IdUsuario = 'otro.modulo' AND IdMovimiento = 1"
                             " ORDER BY random() LIMIT 1)")
                  .arg(dia);
    }
    sqlite3_exec(db, ("BEGIN IMMEDIATE;" + sql + ";COMMIT").toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr); // when it failed halfway
}

// Regenerates the inventory's entries over the year; when the posting runs,
// the stock accounts must equal the stock ledger.
QStringList regenerarYComparar(companydb::Database& db, Consultas& c, Cifras& cifras)
{
    const QDate hoy = QDate::currentDate();
    QString error;
    try {
        error = db.execute(QStringLiteral("Exec juvSetContaInventario @FechaInicial='%1-01-01',@FechaFinal='%2',"
                                          "@Regenera='S',@IdUsuario='admin'")
                               .arg(hoy.year())
                               .arg(hoy.toString(Qt::ISODate)))
                    .rows.value(0)
                    .value(0)
                    .toString();
    } catch (const companydb::Error& e) {
        error = e.message();
    }
    if (!error.isEmpty()) {
        ++cifras.regeneracionesNegadas;
        return {};
    }
    ++cifras.regeneraciones;
    return inventarioIgualAlLibro(c);
}

// The figures a long run is quoted by, printed whether it ends well or not.
void resumen(const Cifras& c, double segundos, double segundosCpu, quint64 azar)
{
    std::printf("resumen: %lld entradas probadas, %lld aceptadas (%lld cambiaron el archivo y se comprobaron),"
                " %.0f por segundo (%.0f por segundo de procesador), %d hallazgos, %.0f s (azar %llu);"
                " %lld movimientos de inventario escritos, %lld regeneraciones comparadas con las existencias"
                " (%lld negadas)\n",
                c.probadas, c.aceptadas, c.comprobadas, segundos > 0 ? c.probadas / segundos : 0.0,
                segundosCpu > 0 ? c.probadas / segundosCpu : 0.0, c.hallazgos, segundos,
                static_cast<unsigned long long>(azar), c.movimientos, c.regeneraciones, c.regeneracionesNegadas);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("uso: orvanta_fuzz_sentencias SEMILLAS SEGUNDOS [AZAR] [CARPETA_HALLAZGOS]\n", stderr);
        return 2;
    }
    QStringList semillas;
    {
        QFile f(QString::fromLocal8Bit(argv[1]));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "no se pudo leer %s\n", argv[1]);
            return 2;
        }
        semillas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    if (semillas.isEmpty())
        return 2;
    const qint64 segundos = QString::fromLocal8Bit(argv[2]).toLongLong();
    const quint64 azarInicial = argc > 3 ? QString::fromLocal8Bit(argv[3]).toULongLong() : std::random_device{}();
    const QString hallazgos = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QDir::currentPath();
    std::mt19937_64 azar(azarInicial);

    QTemporaryDir dir;
    const QString modelo = dir.filePath(QStringLiteral("demo.sqlite"));
    const QString archivo = dir.filePath(QStringLiteral("empresa.sqlite"));
    companydb::createDemoCompany(modelo, opciones());
    Estado e;
    reiniciar(e, modelo, archivo);

    const qsizetype semillasOriginales = semillas.size();
    Cifras cifras;
    QElapsedTimer reloj;
    reloj.start();
    const std::clock_t cpuInicial = std::clock();
    qint64 minuto = 0, probadasAlMinuto = 0;
    std::clock_t cpuAlMinuto = std::clock();
    QString sentencia;
    QStringList faltas;
    while (faltas.isEmpty() && reloj.elapsed() < segundos * 1000) {
        // The speed over time, once a minute; per second of processor too, which
        // a loaded machine does not bend.
        if (reloj.elapsed() >= (minuto + 1) * 60000) {
            ++minuto;
            const std::clock_t cpu = std::clock();
            const double segundosCpu = std::max(double(cpu - cpuAlMinuto) / CLOCKS_PER_SEC, 0.001);
            std::printf("%5lld s: %lld entradas (este minuto %lld por segundo, %.0f por segundo de procesador),"
                        " %lld aceptadas, %lld comprobadas\n",
                        reloj.elapsed() / 1000, cifras.probadas, (cifras.probadas - probadasAlMinuto) / 60,
                        (cifras.probadas - probadasAlMinuto) / segundosCpu, cifras.aceptadas, cifras.comprobadas);
            std::fflush(stdout);
            probadasAlMinuto = cifras.probadas;
            cpuAlMinuto = cpu;
        }
        if (cifras.probadas % kEntradasPorCopia == kEntradasHastaRegenerar) {
            faltas = regenerarYComparar(*e.db, *e.consultas, cifras);
            if (!faltas.isEmpty()) {
                sentencia = QStringLiteral("(la regeneración del inventario del año)");
                break;
            }
            e.version = -1; // what it posted is checked with the next statement
        }
        if (cifras.probadas % kEntradasPorCopia == kEntradasPorCopia - 1) {
            faltas = reiniciar(e, modelo, archivo);
            if (!faltas.isEmpty()) {
                sentencia = QStringLiteral("(la copia de la empresa antes de restaurarla)");
                break;
            }
        }
        if (azar() % 64 == 0) {
            escribirMovimiento(e.db->handle(), azar);
            ++cifras.movimientos;
        }
        const QString& base = semillas[std::uniform_int_distribution<qsizetype>(0, semillas.size() - 1)(azar)];
        sentencia = azar() % 8 == 0 ? base : mutar(base, semillas, azar);
        ++cifras.probadas;
        try {
            if (!aceptada(*e.db, sentencia)) {
                liberarPilaFalsa();
                continue;
            }
        } catch (const std::exception& ex) {
            faltas << QStringLiteral("excepción no esperada: ") + QString::fromUtf8(ex.what());
        }
        ++cifras.aceptadas;
        if (sentencia != base && sentencia.size() <= kLargoGuardado
            && semillas.size() < semillasOriginales + kMutantesGuardados)
            semillas << sentencia; // an accepted mutant is a seed of its own
        // A statement that wrote nothing leaves the file as it was checked.
        const qint64 version = versionDeDatos(e.db->handle());
        if (version >= 0 && version == e.version && faltas.isEmpty())
            continue;
        ++cifras.comprobadas;
        faltas << comprobar(e, sentencia);
        e.version = version;
    }
    if (faltas.isEmpty()) {
        sentencia = QStringLiteral("(al final de la corrida)");
        faltas = regenerarYComparar(*e.db, *e.consultas, cifras) + archivoIntegro(*e.consultas, true);
    }
    const double s = reloj.elapsed() / 1000.0;
    if (!faltas.isEmpty()) {
        cifras.hallazgos = 1;
        const QString salida =
            QDir(hallazgos).filePath(QStringLiteral("hallazgo-%1-%2.txt").arg(azarInicial).arg(cifras.probadas));
        QFile f(salida);
        if (f.open(QIODevice::WriteOnly))
            QTextStream(&f) << sentencia << '\n' << faltas.join(QLatin1Char('\n')) << '\n';
        std::fprintf(stderr, "HALLAZGO tras %lld entradas (azar %llu): %s\n%s\nguardado en %s\n", cifras.probadas,
                     static_cast<unsigned long long>(azarInicial), sentencia.toUtf8().constData(),
                     faltas.join(QLatin1Char('\n')).toUtf8().constData(), salida.toUtf8().constData());
    }
    resumen(cifras, s, double(std::clock() - cpuInicial) / CLOCKS_PER_SEC, azarInicial);
    return faltas.isEmpty() ? 0 : 1;
}
