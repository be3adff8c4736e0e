// A company of five million posted lines (or the size given): each figure the
// books must meet, through the statement path the forms use (a Connection,
// every field of every row read), beside the best plain SQLite query for the
// same answer on the same file (a read-only handle with SQLite's defaults,
// summing the posted lines as a file without kept balances must), and the
// ratio. Posting runs last, on a copy: the client's statements for an entry
// of ten lines, each its own durable commit, beside the same writes sent
// plainly, with the statements and commits counted.
//
//   bench_escala [LINEAS]        (default 5000000; the company is cached)
#include "EmpresaGrande.h"

#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using Reloj = std::chrono::steady_clock;

bench::EmpresaGrande gEmpresa;
QString gConexion;
sqlite3* gPlano = nullptr;

double ms(Reloj::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The median of up to seven runs after one to warm the caches, stopping once
// the runs took three seconds.
double mediana(const std::function<qlonglong()>& una, qlonglong* filas)
{
    *filas = una();
    std::vector<double> veces;
    const auto inicio = Reloj::now();
    while (veces.size() < 7 && (veces.empty() || ms(Reloj::now() - inicio) < 3000)) {
        const auto t = Reloj::now();
        una();
        veces.push_back(ms(Reloj::now() - t));
    }
    std::sort(veces.begin(), veces.end());
    return veces[veces.size() / 2];
}

qlonglong nuestra(const QString& sentencia)
{
    platform::db::Connection connection;
    connection.open(gConexion);
    platform::db::Recordset rs = connection.execute(sentencia);
    qlonglong filas = 0;
    for (; !rs.eof(); rs.moveNext(), ++filas)
        for (int i = 0; i < rs.fieldCount(); ++i)
            static_cast<void>(rs.field(i));
    connection.close();
    return filas;
}

void bindText(sqlite3_stmt* s, int i, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(s, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

qlonglong plana(const QByteArray& sqlText, const QStringList& valores)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(gPlano, sqlText.constData(), -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "plain query: %s\n%s\n", sqlite3_errmsg(gPlano), sqlText.constData());
        std::exit(1);
    }
    for (int i = 0; i < valores.size(); ++i)
        bindText(s, i + 1, valores[i]);
    qlonglong filas = 0;
    const int columnas = sqlite3_column_count(s);
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++filas;
        for (int i = 0; i < columnas; ++i)
            if (sqlite3_column_type(s, i) == SQLITE_TEXT)
                static_cast<void>(sqlite3_column_text(s, i));
            else
                static_cast<void>(sqlite3_column_int64(s, i));
    }
    sqlite3_finalize(s);
    return filas;
}

struct Cifra {
    const char* que;
    double meta; // ms
    QString sentencia;
    QByteArray plano;
    QStringList valores;
};

// The process's peak memory since the last reset (Linux: /proc/self/status).
long memoriaMaximaKb()
{
    QFile estado(QStringLiteral("/proc/self/status"));
    if (!estado.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& l : estado.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

void olvidarMaximo()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

void linea(const char* que, double meta, double propia, qlonglong filasPropias, double simple, qlonglong filasPlanas,
           double megas = 0)
{
    std::printf("%-44s %7.0f %10.2f %10.2f %8.1fx %8lld %8lld %6.0f  %s\n", que, meta, propia, simple,
                simple / propia, filasPropias, filasPlanas, megas, propia <= meta ? "ok" : "PASA DE LA META");
}

void medir(const Cifra& c)
{
    qlonglong filasPropias = 0, filasPlanas = 0;
    double propia = 0;
    olvidarMaximo();
    try {
        propia = mediana([&c] { return nuestra(c.sentencia); }, &filasPropias);
    } catch (const platform::db::DbError& e) {
        std::fprintf(stderr, "%s: %s\n", c.que, qPrintable(e.message()));
        std::exit(1);
    }
    const double megas = double(memoriaMaximaKb()) / 1024.0;
    const double simple = mediana([&c] { return plana(c.plano, c.valores); }, &filasPlanas);
    linea(c.que, c.meta, propia, filasPropias, simple, filasPlanas, megas);
}

// The posted lines of the posting accounts summed to a date, as a file
// without kept balances must (its summary accounts left out).
#define PLANO_A_LA_FECHA(columnas, donde) \
    "SELECT l.IdCuenta, " columnas " FROM ContaDiarioLineas l WHERE l.Fecha IS NOT NULL " donde " GROUP BY l.IdCuenta"

std::vector<Cifra> cifras()
{
    const int y = gEmpresa.primerAno + 2;
    const QString ano = QString::number(y);
    const QString periodo = QString::number(
        bench::detail::entero(gPlano, QStringLiteral("SELECT IdPeriodo FROM ContaPeriodos WHERE Inicio = %1")
                                          .arg(qlonglong(y) * 12)
                                          .toUtf8()
                                          .constData()));
    const QString desde = ano + QStringLiteral("-02-14"), hasta = ano + QStringLiteral("-08-17");
    const QByteArray balancePlano = PLANO_A_LA_FECHA(
        "SUM(CASE WHEN l.Fecha < ?1 THEN l.Debe - l.Haber ELSE 0 END),"
        " SUM(CASE WHEN l.Fecha >= ?1 THEN l.Debe ELSE 0 END), SUM(CASE WHEN l.Fecha >= ?1 THEN l.Haber ELSE 0 END)",
        "AND l.Fecha <= ?2");
    const QByteArray mayorPlano =
        "SELECT d.IdDiario, d.Numero, t.TipoPartida, d.Fecha, d.Detalle, l.Debe, -l.Haber,"
        " (SELECT SUM(o.Debe - o.Haber) FROM ContaDiarioLineas o WHERE o.IdCuenta = ?1 AND o.Fecha < ?2)"
        " FROM ContaDiarioLineas l JOIN ContaDiario d ON d.IdDiario = l.IdDiario"
        " LEFT JOIN ContaTiposPartidas t ON t.IdTipoPartidaKey = d.IdTipoPartidaKey"
        " WHERE l.IdCuenta = ?1 AND l.Fecha BETWEEN ?2 AND ?3 ORDER BY l.Fecha, d.Numero, d.IdDiario, l.IdTabla";
    const QByteArray anualPlano =
        "SELECT l.IdCuenta, l.IdCentroCostoKey, substr(l.Fecha, 6, 2), SUM(l.Debe - l.Haber)"
        " FROM ContaDiarioLineas l JOIN ContaCuentas c ON c.IdCuenta = l.IdCuenta"
        " WHERE l.Fecha >= ?1 AND l.Fecha < ?2 AND c.IdTipoCuenta IN (4, 5, 6)";
    const QString mayor = QStringLiteral("Exec juvGetContaMayor @Opcion='01', @Inicial='01/01/%1', @Final='31/12/%1', "
                                         "@IdCuenta='%2', @PSaldos='N'");
    const QStringList ano1 = {ano + QStringLiteral("-01-01"), QString::number(y + 1) + QStringLiteral("-01-01")};
    return {
        {"Balance de comprobacion (14 feb - 17 ago)", 10,
         QStringLiteral("Exec juvRepContaBalanceComprobacion @fInicial='%1', @fFInal='%2', @IdCuentaInicial='',"
                        " @IdCuentaFinal='', @PSaldos='N'")
             .arg(desde, hasta),
         balancePlano, {desde, hasta}},
        {"Saldos '08' (hoy)", 10, QStringLiteral("Exec juvGetContaCuentas @Opcion='08'"),
         PLANO_A_LA_FECHA("SUM(l.Debe - l.Haber)", "AND l.Fecha <= ?1"),
         {QDate::currentDate().toString(Qt::ISODate)}},
        {"Balance general (al 17 ago)", 10,
         QStringLiteral("Exec juvRepContaFinancieros @Opcion='01', @fFinal='%1', @Nivel=4,@PSaldos='N'").arg(hasta),
         PLANO_A_LA_FECHA("SUM(l.Debe - l.Haber)", "AND l.Fecha <= ?1"), {hasta}},
        {"Estado de resultados (14 feb - 17 ago)", 10,
         QStringLiteral("Exec juvRepContaFinancieros @Opcion='02',@fInicial='%1',@fFinal='%2', @Nivel=4")
             .arg(desde, hasta),
         balancePlano, {desde, hasta}},
        {"Informe anual consolidado", 10,
         QStringLiteral("Exec juvRepContaDiario @Opcion='01', @IdPeriodo=%1,@TiposCuentas = '4,5,6',@DetRes='C'")
             .arg(periodo),
         anualPlano + " GROUP BY 1, 3", ano1},
        {"Informe anual por centro de costo", 10,
         QStringLiteral("Exec juvRepContaDiario @Opcion='01', @IdPeriodo=%1,@TiposCuentas = '4,5,6',@DetRes='D'")
             .arg(periodo),
         anualPlano + " GROUP BY 1, 2, 3", ano1},
        {"Mayor de un ano, cuenta tranquila", 5, mayor.arg(ano, QLatin1String(bench::kCuentaTranquila)), mayorPlano,
         {QLatin1String(bench::kCuentaTranquila), ano + QStringLiteral("-01-01"), ano + QStringLiteral("-12-31")}},
        {"Mayor de un ano, cuenta mas concurrida", 400, mayor.arg(ano, QLatin1String(bench::kCuentaConcurrida)),
         mayorPlano,
         {QLatin1String(bench::kCuentaConcurrida), ano + QStringLiteral("-01-01"), ano + QStringLiteral("-12-31")}},
        {"Libro diario de junio (todos los tipos)", 300,
         QStringLiteral("Exec juvGetContaDiario @Opcion='04', @Inicial='%1-06-01', @Final='%1-06-30', "
                        "@IdTipoPartida=''")
             .arg(ano),
         "SELECT d.IdDiario, d.Numero, d.Fecha, d.IdUsuarioCrea, d.FechaCrea, d.IdUsuarioActualiza,"
         " d.FechaActualiza, t.TipoPartida, l.IdCuenta, c.Cuenta, l.IdSucursalKey, l.IdCentroCostoKey,"
         " l.IdSeccionKey, l.Debe, l.Haber, d.Detalle FROM ContaDiario d"
         " JOIN ContaDiarioLineas l ON l.IdDiario = d.IdDiario JOIN ContaCuentas c ON c.IdCuenta = l.IdCuenta"
         " JOIN ContaTiposPartidas t ON t.IdTipoPartidaKey = d.IdTipoPartidaKey"
         " WHERE d.Estado = 'C' AND d.Fecha BETWEEN ?1 AND ?2"
         " ORDER BY d.Fecha, d.IdTipoPartidaKey, d.Numero, d.IdDiario, l.IdTabla",
         {ano + QStringLiteral("-06-01"), ano + QStringLiteral("-06-30")}},
        {"Lista de partidas de un usuario", 300,
         QStringLiteral("Exec juvGetContaDiario @Opcion='01', @IdUsuario='%1'").arg(QLatin1String(bench::kUsuarioDeLista)),
         "SELECT d.IdDiario, t.IdTipoPartida, t.TipoPartida, d.Fecha, d.Detalle, d.Estado, d.IdUsuarioCrea, d.FechaCrea"
         " FROM ContaDiario d LEFT JOIN ContaTiposPartidas t ON t.IdTipoPartidaKey = d.IdTipoPartidaKey"
         " WHERE d.IdUsuarioCreaKey = ?1 ORDER BY d.IdDiario DESC",
         {QLatin1String(bench::kUsuarioDeLista)}},
    };
}

#undef PLANO_A_LA_FECHA

// ---- Posting ---------------------------------------------------------------------------------

struct Cuenta {
    int sentencias = 0, disparadores = 0, commits = 0;
};

int contar(unsigned tipo, void* cuenta, void*, void* x)
{
    auto* c = static_cast<Cuenta*>(cuenta);
    if (tipo != SQLITE_TRACE_STMT)
        return 0;
    const char* texto = static_cast<const char*>(x);
    if (texto && texto[0] == '-' && texto[1] == '-') {
        ++c->disparadores;
    } else {
        ++c->sentencias;
        if (texto && qstrnicmp(texto, "COMMIT", 6) == 0)
            ++c->commits;
    }
    return 0;
}

// The client's statements for one entry of ten lines, dated today (an open
// month of the demo), each a transaction of its own.
QStringList sentenciasDePartida(qlonglong id)
{
    const QString hoy = QDate::currentDate().toString(Qt::ISODate);
    QStringList out = {QStringLiteral("Exec juvSetContaDiario @Opcion='01', @IdDiario=%1, @Fecha='%2',"
                                      " @IdUsuario='admin', @Detalle='Venta', @IdTipoPartida='DIA'")
                           .arg(id)
                           .arg(hoy)};
    for (int k = 0; k < 5; ++k) {
        out << QStringLiteral("Exec juvSetContaDiario @Opcion='03', @IdDiario=%1, @IdCuenta='110101001',"
                              " @Debe=%2.25, @Haber=0")
                   .arg(id)
                   .arg(100 + k);
        out << QStringLiteral("Exec juvSetContaDiario @Opcion='03', @IdDiario=%1, @IdCuenta='410101001',"
                              " @IdSucursal='CEN', @Debe=0, @Haber=%2.25")
                   .arg(id)
                   .arg(100 + k);
    }
    out << QStringLiteral("Exec juvSetContaDiario @Opcion='07', @IdDiario=%1, @IdUsuario='admin'").arg(id);
    return out;
}

// The same writes sent plainly, each committed on its own.
QStringList escriturasPlanas(qlonglong id)
{
    const QString hoy = QDate::currentDate().toString(Qt::ISODate);
    QStringList out = {QStringLiteral("INSERT INTO ContaDiario (IdDiario, IdTipoPartidaKey, Fecha, Detalle,"
                                      " IdUsuarioCrea, IdUsuarioCreaKey, FechaCrea) VALUES (%1, 'dia', '%2', 'Venta',"
                                      " 'admin', 'admin', '%2 08:00:00')")
                           .arg(id)
                           .arg(hoy)};
    for (int k = 0; k < 5; ++k) {
        out << QStringLiteral("INSERT INTO ContaDiarioLineas (IdDiario, IdCuenta, Debe, Haber)"
                              " VALUES (%1, '110101001', %2, 0)")
                   .arg(id)
                   .arg((100 + k) * 10000 + 2500);
        out << QStringLiteral("INSERT INTO ContaDiarioLineas (IdDiario, IdCuenta, IdSucursalKey, Debe, Haber)"
                              " VALUES (%1, '410101001', 'cen', 0, %2)")
                   .arg(id)
                   .arg((100 + k) * 10000 + 2500);
    }
    out << QStringLiteral("UPDATE ContaDiario SET Estado = 'C', IdUsuarioActualiza = 'admin',"
                          " FechaActualiza = '%2 17:00:00', Numero = (SELECT IFNULL(MAX(o.Numero), 0) + 1"
                          " FROM ContaDiario o WHERE o.IdTipoPartidaKey = 'dia' AND substr(o.Fecha, 1, 4) = '%3'"
                          " AND o.Numero IS NOT NULL) WHERE IdDiario = %1")
               .arg(id)
               .arg(hoy)
               .arg(QDate::currentDate().year());
    return out;
}

// The posting of kVeces entries through the statements and, plainly, on a
// handle as the program opens one (WAL, foreign keys, the same triggers);
// `durable`: every commit waits for the disk, as the program's do.
bool contabilizar(const QString& path, bool durable, qlonglong& id)
{
    constexpr int kVeces = 100;
    const char* const espera = durable ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = OFF";
    std::unique_ptr<companydb::Database> db;
    try {
        db = companydb::Database::open(path, bench::fastOptions());
    } catch (const companydb::Error& e) {
        std::fprintf(stderr, "posting: %s\n", e.what());
        return false;
    }
    if (!bench::detail::ejecutar(db->handle(), espera, "pragmas"))
        return false;
    Cuenta cuenta;
    sqlite3_trace_v2(db->handle(), SQLITE_TRACE_STMT, contar, &cuenta);
    // The posting ('07') alone, and the whole entry: saved line by line, then posted.
    std::vector<double> propias, propiasPosteo;
    try {
        for (int v = 0; v < kVeces; ++v) {
            const QStringList sentencias = sentenciasDePartida(id++);
            const auto t = Reloj::now();
            companydb::Result r;
            for (const QString& s : sentencias.mid(0, sentencias.size() - 1))
                r = db->execute(s);
            const auto tPosteo = Reloj::now();
            r = db->execute(sentencias.last());
            const auto fin = Reloj::now();
            propias.push_back(ms(fin - t));
            propiasPosteo.push_back(ms(fin - tPosteo));
            if (const QString error = r.rows.value(0).value(0).toString(); !error.isEmpty()) {
                std::fprintf(stderr, "posting: %s\n", qPrintable(error));
                return false;
            }
        }
    } catch (const companydb::Error& e) {
        std::fprintf(stderr, "posting: %s\n", e.what());
        return false;
    }
    sqlite3_trace_v2(db->handle(), 0, nullptr, nullptr);
    db.reset();

    sqlite3* plano = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &plano, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
        || !bench::detail::ejecutar(plano, QByteArray("PRAGMA foreign_keys = ON; ") + espera, "pragmas"))
        return false;
    std::vector<double> planas, planasPosteo;
    for (int v = 0; v < kVeces; ++v) {
        const QStringList escrituras = escriturasPlanas(id++);
        const auto t = Reloj::now();
        auto tPosteo = t;
        for (qsizetype k = 0; k < escrituras.size(); ++k) {
            if (k == escrituras.size() - 1)
                tPosteo = Reloj::now();
            if (!bench::detail::ejecutar(plano, escrituras[k].toUtf8(), "plain posting"))
                return false;
        }
        const auto fin = Reloj::now();
        planas.push_back(ms(fin - t));
        planasPosteo.push_back(ms(fin - tPosteo));
    }
    sqlite3_close(plano);
    const auto medianaDe = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    linea(durable ? "Contabilizar partida de 10 lineas (durable)" : "Contabilizarla sin esperar al disco", 3,
          medianaDe(propiasPosteo), 1, medianaDe(planasPosteo), 1);
    linea("  guardada linea a linea y contabilizada", 3, medianaDe(propias), 12, medianaDe(planas), 12);
    if (durable)
        std::printf("  por partida: %lld sentencias del cliente, %.1f commits, %.1f sentencias en total"
                    " (%.1f de disparadores)\n",
                    qlonglong(sentenciasDePartida(0).size()), double(cuenta.commits) / kVeces,
                    double(cuenta.sentencias) / kVeces, double(cuenta.disparadores) / kVeces);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qlonglong lineas = argc > 1 ? QByteArray(argv[1]).toLongLong() : 5'000'000;
    // Only the figures whose name holds this text (any case); all when empty.
    const QString filtro = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (lineas <= 0) {
        std::fprintf(stderr, "usage: bench_escala [LINES [FIGURE-TEXT]]\n");
        return 2;
    }
    const auto elegida = [&filtro](const char* que) {
        return filtro.isEmpty() || QString::fromUtf8(que).contains(filtro, Qt::CaseInsensitive);
    };
    const std::optional<bench::EmpresaGrande> empresa = bench::empresaGrande(lineas);
    if (!empresa)
        return 1;
    gEmpresa = *empresa;
    if (sqlite3_open_v2(gEmpresa.path.toUtf8().constData(), &gPlano, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "open: %s\n", sqlite3_errmsg(gPlano));
        return 1;
    }
    gConexion = QStringLiteral("Provider=SQLOLEDB.1;Data Source=")
        + platform::db::connectionStringValue(gEmpresa.path);
    std::printf("Empresa: %s\nLineas contabilizadas: %lld, partidas generadas: %lld, anos %d-%d\n\n",
                qPrintable(gEmpresa.path), bench::lineasContabilizadas(gPlano), gEmpresa.partidas, gEmpresa.primerAno,
                gEmpresa.primerAno + bench::kAnos - 1);
    std::printf("%-44s %7s %10s %10s %9s %8s %8s %6s\n", "cifra", "meta ms", "nuestra ms", "plana ms", "plana/n.",
                "filas", "planas", "MB");
    for (const Cifra& c : cifras())
        if (elegida(c.que))
            medir(c);
    sqlite3_close(gPlano);
    if (!elegida("Contabilizar"))
        return 0;

    // Posting changes the company: on a copy beside the cached one.
    QTemporaryDir dir(QFileInfo(gEmpresa.path).absolutePath() + QStringLiteral("/copia-XXXXXX"));
    const QString copia = dir.filePath(QStringLiteral("empresa.orvanta"));
    if (!dir.isValid() || !QFile::copy(gEmpresa.path, copia)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(gEmpresa.path));
        return 1;
    }
    QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner);
    qlonglong id = gEmpresa.siguienteId;
    bool bien = contabilizar(copia, true, id) && contabilizar(copia, false, id);
    if (bien) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(copia.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        const QStringList distintos = companydb::saldosDistintosDelRecuento(db);
        sqlite3_close(db);
        std::printf("  saldos guardados tras contabilizar: %s\n",
                    distintos.isEmpty() ? "coinciden con el recuento" : qPrintable(distintos.join(QLatin1Char(' '))));
        bien = distintos.isEmpty();
    }
    return bien ? 0 : 1;
}
