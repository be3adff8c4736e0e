// What the user waits for on screen.
//
// On the generated company of five million lines (`bench_vista --empresa
// [LINEAS]`), each figure from a new process on the real file, timed from the
// user's action ("Imprimir" on the ledger's or the journal book's form, the
// entry list opened) to the first page painted, beside its plain twin (a new
// process reading the same rows with plain SQLite into rows, Gemelos.h); the
// rows on the first page are compared with the twin's before anything is
// timed. The same process then runs the action again (the warm handle).
// Then the peak memory of the busiest account's year (about 100,000 lines)
// built, printed to PDF and exported to .xlsx from its form with the preview
// still open, in a new process; and the export's own peak once the preview
// is closed.
//
// On synthetic answers handed over by a driver of the bench's own (the
// statement's own time is the company benches' business):
// - a 100,000-line report: from the start of the run to its first preview page
//   painted, and to the last page built with the event loop turning;
// - the journal entry list of 50,000 entries: the grid filled, sized and painted;
// - the peak memory of a 100,000-line report built and printed, and of
//   exporting its rows to .xlsx (with what was resident before).
#include "BenchSesion.h"
#include "EmpresaGrande.h"
#include "Gemelos.h"
#include "LibroSintetico.h"

#include "ledger/frmMov_PartidasCon.h"
#include "shell/Funciones.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "reports/frmRep_Diario.h"
#include "reports/frmRep_Mayor.h"

#include "platform/db/Driver.h"
#include "platform/reportkit/Output.h"
#include "platform/reportkit/Preview.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/ui/Grid.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

using namespace bench;

namespace {

// An answer ready beforehand: the time is the run's own, not the statement's.
struct Respuesta final : platform::db::Driver {
    explicit Respuesta(platform::db::Answer a) : answer(std::move(a)) {}
    platform::db::Answer execute(const QString&) override { return answer; }
    platform::db::Answer answer;
};

// Each statement answers rows of its own, as a database does: nothing of the
// answer outlives the run that read it (for the peak memory).
struct RespuestaNueva final : platform::db::Driver {
    explicit RespuestaNueva(int rows) : rows(rows) {}
    platform::db::Answer execute(const QString&) override { return ledgerAnswer(rows); }
    int rows;
};

void answerWith(int rows)
{
    auto driver = std::make_shared<Respuesta>(ledgerAnswer(rows));
    platform::db::setDriverFactory([driver](const QString&, int) { return driver; });
}

void answerFreshWith(int rows)
{
    platform::db::setDriverFactory([rows](const QString&, int) { return std::make_shared<RespuestaNueva>(rows); });
}

arLibro& started()
{
    auto& r = create<arLibro>();
    DataControl* data = r.addDataControl(QStringLiteral("dcRepo"));
    data->ConnectionString = QStringLiteral("Provider=SQLOLEDB.1;Data Source=servidor");
    data->Source = QStringLiteral("Exec juvGetContaMayor @Opcion='01'");
    r.Start();
    r.Show();
    return r;
}

void drop()
{
    unloadAll();
}

void FirstPreviewPage(benchmark::State& state)
{
    answerWith(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        arLibro& r = started();
        r.preview()->repaint();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        state.counters["pages_then"] = r.pages().pageCount();
        drop();
    }
    platform::db::setDriverFactory({});
}

void WholeReportBuilt(benchmark::State& state)
{
    answerWith(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        arLibro& r = started();
        qint64 longestTurn = 0;
        QElapsedTimer turn;
        while (r.isBuilding()) {
            turn.start();
            QCoreApplication::processEvents();
            longestTurn = std::max(longestTurn, turn.elapsed());
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        state.counters["pages"] = r.pages().pageCount();
        state.counters["longest_turn_ms"] = static_cast<double>(longestTurn);
        drop();
    }
    platform::db::setDriverFactory({});
}

QList<QStringList> entryRows(int n)
{
    QList<QStringList> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i)
        rows.append({QString::number(100000 + i), QStringLiteral("DIA"), QStringLiteral("Diario"),
                     QStringLiteral("%1-ene-2026").arg(i % 28 + 1, 2, 10, QLatin1Char('0')),
                     QStringLiteral("Pago de factura %1 a proveedor").arg(i), QStringLiteral("Contabilizada"),
                     QStringLiteral("contador"), QStringLiteral("02-ene-2026 10:15:00")});
    return rows;
}

void EntryListOnScreen(benchmark::State& state)
{
    const QList<QStringList> rows = entryRows(static_cast<int>(state.range(0)));
    {
        // Fonts and style loaded once, as in a program already running.
        platform::ui::Grid warm;
        warm.setCols(9);
        warm.show();
        warm.setDataRows(entryRows(100));
        warm.autoSize();
        warm.repaint();
    }
    for (auto _ : state) {
        platform::ui::Grid grid;
        grid.setCols(9);
        grid.resize(1000, 700);
        grid.show();
        QElapsedTimer clock;
        clock.start();
        grid.setDataRows(rows);
        const qint64 filled = clock.nsecsElapsed();
        grid.autoSize();
        const qint64 sized = clock.nsecsElapsed();
        grid.repaint();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        state.counters["fill_ms"] = static_cast<double>(filled) / 1e6;
        state.counters["size_ms"] = static_cast<double>(sized - filled) / 1e6;
        state.counters["paint_ms"] = static_cast<double>(clock.nsecsElapsed() - sized) / 1e6;
    }
}

// Peak memory (run it alone: the peak is the process's): a 100,000-line
// report built through the preview's run, then printed to a PDF file.
void ReportBuiltAndPrinted(benchmark::State& state)
{
    QTemporaryDir dir;
    answerFreshWith(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        arLibro& r = started();
        while (r.isBuilding())
            QCoreApplication::processEvents();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("libro.pdf")));
        if (!printDocument(r.pages(), printer))
            state.SkipWithError("no PDF");
        state.counters["pages"] = r.pages().pageCount();
        drop();
    }
    platform::db::setDriverFactory({});
    state.counters["peak_MB"] = static_cast<double>(peakKilobytes()) / 1024.0;
}

// A field of /proc/self/status in kB ("VmRSS:", "VmHWM:"); 0 when unreadable.
long statusKilobytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The high-water mark of resident memory starts again from what is resident now.
bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// The same rows written cell by cell to an .xlsx workbook, as the books'
// export does (an .xls sheet stops at 65,536 rows). The export's own peak:
// the rows are read first (the export has them whole from the statement),
// what the process freed is handed back, and the peak counts from there.
void RowsExportedToXlsx(benchmark::State& state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        Recordset rows = ledgerRows(static_cast<int>(state.range(0)));
        malloc_trim(0);
        const long before = statusKilobytes("VmRSS:");
        if (!resetPeak())
            state.SkipWithError("the peak cannot be reset");
        state.ResumeTiming();
        platform::spreadsheet::CellWorkbook libro;
        int fila = 1;
        for (; !rows.eof(); rows.moveNext(), ++fila)
            for (int c = 0; c < rows.fieldCount(); ++c)
                libro.setValue(fila, c + 1, rows.field(c));
        QString error;
        if (!libro.save(dir.filePath(QStringLiteral("libro.xlsx")), &error))
            state.SkipWithError(error.toStdString().c_str());
        state.counters["resident_before_MB"] = static_cast<double>(before) / 1024.0;
        state.counters["peak_MB"] = static_cast<double>(statusKilobytes("VmHWM:")) / 1024.0;
    }
}

// ---- On the real company, each figure from a new process -----------------------------

// The figures: the busiest account's year in the ledger's preview, a month of
// the journal book (type DIA) in its preview, a user's entry list.
enum class Figura { Mayor, Diario, Lista };

struct Medida {
    double ms = 0;       // from the action to the first page painted
    double otraMs = 0;   // the same action again in that process
    double enteraMs = 0; // to the last page built (reports)
    qlonglong filas = 0; // rows on the first page (the whole list)
    qlonglong centavos = 0;
    qlonglong paginas = 0;
};

struct Datos {
    QString path;
    int ano = 0;
};

// Rows and cents printed in the detail bands of page 1, by the amount fields named.
std::pair<qlonglong, qlonglong> primeraPagina(const Document& d, const QStringList& montos)
{
    qlonglong filas = 0, centavos = 0;
    if (d.pages.empty())
        return {0, 0};
    const Page& p = d.pages.front();
    for (const PrintedBand& b : p.bands) {
        if (d.names[b.section] != QLatin1String("Detail"))
            continue;
        ++filas;
        for (size_t i = b.first; i < b.first + b.count; ++i)
            if (montos.contains(d.controlName(p.items[i])) && p.items[i].numeric)
                centavos += std::llround(p.items[i].number * 100);
    }
    return {filas, centavos};
}

// The time of a grid's first paint after rows came into it.
struct PrimeraPintura final : QObject {
    PrimeraPintura(platform::ui::Grid& grid, const QElapsedTimer& reloj) : reloj(reloj)
    {
        grid.viewport()->installEventFilter(this);
        connect(grid.model(), &QAbstractItemModel::rowsInserted, this, [this] { llegaron = true; });
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Paint || !llegaron || ms >= 0)
            return false;
        // Painted here, so that the time is taken once it is done.
        o->removeEventFilter(this);
        QCoreApplication::sendEvent(o, e);
        ms = double(reloj.nsecsElapsed()) / 1e6;
        o->installEventFilter(this);
        return true;
    }
    const QElapsedTimer& reloj;
    bool llegaron = false;
    double ms = -1;
};

// The action a user takes, timed to its first page painted.
Medida accion(Figura f, const Datos& datos)
{
    Medida m;
    const auto informe = [&](const std::function<void()>& imprimir, const QStringList& montos, bool primera) {
        QElapsedTimer reloj;
        reloj.start();
        imprimir();
        const QList<Report*> hechos = loadedReports();
        Report* r = hechos.isEmpty() ? nullptr : hechos.last();
        if (!r || !r->preview()) {
            std::fprintf(stderr, "no preview\n");
            std::exit(1);
        }
        r->preview()->repaint();
        const double ms = double(reloj.nsecsElapsed()) / 1e6;
        if (primera) {
            m.ms = ms;
            std::tie(m.filas, m.centavos) = primeraPagina(r->pages(), montos);
            while (r->isBuilding())
                QCoreApplication::processEvents();
            m.enteraMs = double(reloj.nsecsElapsed()) / 1e6;
            m.paginas = r->pages().pageCount();
        } else {
            m.otraMs = ms;
        }
        unloadAll();
    };
    switch (f) {
    case Figura::Mayor: {
        frmRep_Mayor& form = platform::ui::form<frmRep_Mayor>();
        form.Show();
        form.Inicial->setDate(QDate(datos.ano, 1, 1));
        form.Final->setDate(QDate(datos.ano, 12, 31));
        form.IdCuentaInicial->setMaskedText(FormatoCuenta(QLatin1String(bench::kCuentaConcurrida)));
        for (bool primera : {true, false})
            informe([&form] { form.cImprimir_Click(); }, {QStringLiteral("fDebe"), QStringLiteral("fHaber")}, primera);
        break;
    }
    case Figura::Diario: {
        frmRep_Diario& form = platform::ui::form<frmRep_Diario>();
        form.Show();
        form.Inicial->setDate(QDate(datos.ano, 6, 1));
        form.Final->setDate(QDate(datos.ano, 6, 30));
        for (int r = 0; r < form.IdTipoPartida->rowCount(); ++r)
            if (form.IdTipoPartida->text(r, 1) == QLatin1String("DIA"))
                form.IdTipoPartida->setRow(r);
        for (bool primera : {true, false})
            informe([&form] { form.cImprimir_Click(); }, {QStringLiteral("Debe"), QStringLiteral("Haber")}, primera);
        break;
    }
    case Figura::Lista: {
        IdUsuario = QLatin1String(bench::kUsuarioDeLista);
        // Opened from the menu (the form reads its list as it shows), then
        // reloaded: each timed to the first paint of the grid after rows came.
        QElapsedTimer reloj;
        reloj.start();
        frmMov_PartidasCon& lista = platform::ui::form<frmMov_PartidasCon>();
        PrimeraPintura pintura(*lista.vsData, reloj);
        lista.Show();
        lista.vsData->repaint();
        m.ms = pintura.ms >= 0 ? pintura.ms : double(reloj.nsecsElapsed()) / 1e6;
        m.enteraMs = double(reloj.nsecsElapsed()) / 1e6;
        m.filas = lista.vsData->rows() - 1;
        for (int r = 1; r < lista.vsData->rows(); ++r)
            m.centavos += lista.vsData->textMatrix(r, 1).toLongLong(); // the entries' numbers, as a check
        pintura.ms = -1;
        reloj.restart();
        lista.GetDiarioEnc();
        lista.vsData->repaint();
        m.otraMs = pintura.ms >= 0 ? pintura.ms : double(reloj.nsecsElapsed()) / 1e6;
        break;
    }
    }
    return m;
}

// The peak memory of the busiest account's year (about 100,000 lines) on the
// real file, as a user goes: "Imprimir", the whole report built in its
// preview, printed to a PDF file, then "Excel" on the same form, the preview
// still open. What was resident before (the session, the form) is told apart.
struct Memoria {
    double picoMb = 0;
    double construidoMb = 0, impresoMb = 0; // the peak when each step ended
    double soloExportadoMb = 0;             // exporting with the preview closed

    double antesMb = 0;
    qlonglong paginas = 0;
    qlonglong bytesPdf = 0;
    qlonglong bytesLibro = 0;
};

Memoria memoria(const Datos& datos, platform::ui::ScriptedDialogs& dialogs)
{
    Memoria m;
    QTemporaryDir dir;
    frmRep_Mayor& form = platform::ui::form<frmRep_Mayor>();
    form.Show();
    form.Inicial->setDate(QDate(datos.ano, 1, 1));
    form.Final->setDate(QDate(datos.ano, 12, 31));
    form.IdCuentaInicial->setMaskedText(FormatoCuenta(QLatin1String(bench::kCuentaConcurrida)));
    QCoreApplication::processEvents();
    malloc_trim(0);
    m.antesMb = double(statusKilobytes("VmRSS:")) / 1024.0;
    if (!resetPeak()) {
        std::fprintf(stderr, "the peak cannot be reset\n");
        std::exit(1);
    }
    form.cImprimir_Click();
    const QList<Report*> hechos = loadedReports();
    Report* r = hechos.isEmpty() ? nullptr : hechos.last();
    if (!r) {
        std::fprintf(stderr, "no report\n");
        std::exit(1);
    }
    while (r->isBuilding())
        QCoreApplication::processEvents();
    m.paginas = r->pages().pageCount();
    m.construidoMb = double(statusKilobytes("VmHWM:")) / 1024.0;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("mayor.pdf")));
    if (!printDocument(r->pages(), printer)) {
        std::fprintf(stderr, "no PDF\n");
        std::exit(1);
    }
    m.bytesPdf = QFileInfo(dir.filePath(QStringLiteral("mayor.pdf"))).size();
    m.impresoMb = double(statusKilobytes("VmHWM:")) / 1024.0;
    dialogs.answerSave(dir.filePath(QStringLiteral("mayor")));
    form.cGenerar_Click();
    m.bytesLibro = QFileInfo(dir.filePath(QStringLiteral("mayor.xlsx"))).size();
    m.picoMb = double(statusKilobytes("VmHWM:")) / 1024.0;
    // The export again once the preview is closed: its own peak.
    r->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    malloc_trim(0);
    if (!resetPeak())
        std::exit(1);
    dialogs.answerSave(dir.filePath(QStringLiteral("mayor2")));
    form.cGenerar_Click();
    m.soloExportadoMb = double(statusKilobytes("VmHWM:")) / 1024.0;
    unloadAll();
    return m;
}

// The plain twin: a new handle on the file, the same rows read into rows (the
// first `filas` of a report, the whole list).
Medida gemela(Figura f, const Datos& datos, qlonglong filas)
{
    Medida m;
    QElapsedTimer reloj;
    reloj.start();
    sqlite3* db = bench::abrirPlana(datos.path);
    if (!db)
        std::exit(1);
    const QString ano = QString::number(datos.ano);
    platform::db::Recordset rs;
    QStringList montos;
    switch (f) {
    case Figura::Mayor:
        rs = bench::filasPlanas(db, bench::mayorPlano(),
                                {QLatin1String(bench::kCuentaConcurrida), ano + QStringLiteral("-01-01"),
                                 ano + QStringLiteral("-12-31"), qlonglong(datos.ano) * 12},
                                filas);
        montos = QStringList{QStringLiteral("Debe"), QStringLiteral("Haber")};
        break;
    case Figura::Diario:
        rs = bench::filasPlanas(db, bench::diarioPlano(),
                                {ano + QStringLiteral("-06-01"), ano + QStringLiteral("-06-30"), QStringLiteral("dia")},
                                filas);
        montos = QStringList{QStringLiteral("Debe"), QStringLiteral("Haber")};
        break;
    case Figura::Lista:
        rs = bench::filasPlanas(db, bench::listaPlana(), {QString::fromLatin1(bench::kUsuarioDeLista)});
        break;
    }
    m.filas = bench::leer(rs);
    m.ms = double(reloj.nsecsElapsed()) / 1e6;
    sqlite3_close(db);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (f == Figura::Lista)
            m.centavos += rs.field(QStringLiteral("IdDiario")).toLongLong();
        for (const QString& c : montos)
            m.centavos += std::llround(rs.field(c).toDouble() * 100);
    }
    return m;
}

const char* nombre(Figura f)
{
    switch (f) {
    case Figura::Mayor: return "mayor";
    case Figura::Diario: return "diario";
    case Figura::Lista: return "lista";
    }
    return "";
}

// One measure in a process of its own: "ms otra entera filas centavos paginas".
std::optional<Medida> enOtroProceso(const QStringList& argumentos)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), argumentos);
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return std::nullopt;
    const QList<QByteArray> v = p.readAllStandardOutput().trimmed().split(' ');
    if (v.size() < 6)
        return std::nullopt;
    return Medida{v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toLongLong(), v[4].toLongLong(),
                  v[5].toLongLong()};
}

double medianaDe(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

int enLaEmpresa(qlonglong lineas)
{
    const std::optional<bench::EmpresaGrande> empresa = bench::empresaGrande(lineas);
    if (!empresa)
        return 1;
    const QString ano = QString::number(empresa->primerAno + 2);
    std::printf("Empresa: %s (%lld lineas pedidas); cada medida en un proceso nuevo, mediana de 5\n\n",
                qPrintable(empresa->path), lineas);
    std::printf("%-42s %6s %9s %9s %8s %9s %9s %6s %6s  %s\n", "cifra (accion -> primera pagina pintada)", "meta",
                "nuestra", "plana", "n./plana", "otra vez", "entera", "carga", "filas", "respuestas");
    struct Caso {
        Figura figura;
        const char* que;
        double meta;
    };
    bool bien = true;
    for (const Caso& c : {Caso{Figura::Mayor, "Mayor, cuenta mas concurrida, un ano", 50},
                          Caso{Figura::Diario, "Libro diario de junio (DIA)", 300},
                          Caso{Figura::Lista, "Lista de partidas de un usuario (*)", 300}}) {
        std::vector<double> propias, otras, enteras, planas;
        std::optional<Medida> primera;
        QString acuerdo;
        for (int vez = 0; vez < 5; ++vez) {
            const auto m = enOtroProceso({QStringLiteral("--una"), QString::fromLatin1(nombre(c.figura)),
                                          empresa->path, ano});
            if (!m) {
                std::fprintf(stderr, "%s: the measuring process failed\n", c.que);
                return 1;
            }
            const auto p = enOtroProceso({QStringLiteral("--gemela"), QString::fromLatin1(nombre(c.figura)),
                                          empresa->path, ano, QString::number(m->filas)});
            if (!p)
                return 1;
            if (!primera) {
                primera = m;
                acuerdo = m->filas == p->filas && m->centavos == p->centavos
                    ? QStringLiteral("iguales: %1 filas, %2 centavos").arg(m->filas).arg(m->centavos)
                    : QStringLiteral("DISTINTAS: %1 filas y %2 contra %3 filas y %4")
                          .arg(m->filas)
                          .arg(m->centavos)
                          .arg(p->filas)
                          .arg(p->centavos);
                bien = bien && m->filas == p->filas && m->centavos == p->centavos;
            }
            propias.push_back(m->ms);
            otras.push_back(m->otraMs);
            enteras.push_back(m->enteraMs);
            planas.push_back(p->ms);
        }
        const double propia = medianaDe(propias), plana = medianaDe(planas), entera = medianaDe(enteras);
        // (*) The plain twin reads the whole list: the list's ratio is of the whole list.
        const double razon = (c.figura == Figura::Lista ? entera : propia) / plana;
        std::printf("%-42s %6.0f %9.1f %9.1f %7.1fx %9.1f %9.1f %6.1f %6lld  %s  %s\n", c.que, c.meta, propia, plana,
                    razon, medianaDe(otras), entera, bench::cargaDeLaMaquina(), primera->filas,
                    propia <= c.meta ? "ok" : "PASA DE LA META", qPrintable(acuerdo));
        std::fflush(stdout);
    }

    // The peak memory, in a process of its own as the others.
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--memoria"), QStringLiteral("mayor"), empresa->path, ano});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "the memory process failed\n");
        return 1;
    }
    const QList<QByteArray> v = p.readAllStandardOutput().trimmed().split(' ');
    if (v.size() < 8)
        return 1;
    const double pico = v[0].toDouble();
    std::printf("\n%-42s %6s %9s %9s %9s %9s %8s %6s  %s\n", "memoria (Mayor mas concurrido: vista, PDF, Excel)",
                "meta", "pico MB", "antes MB", "tras vista", "tras PDF", "paginas", "carga", "archivos");
    std::printf("%-42s %6.0f %9.1f %9.1f %9.1f %9.1f %8lld %6.1f  %s  PDF %lld bytes, libro %lld bytes\n",
                "construido, impreso y exportado", 300.0, pico, v[1].toDouble(), v[5].toDouble(), v[6].toDouble(),
                v[2].toLongLong(), bench::cargaDeLaMaquina(), pico <= 300 ? "ok" : "PASA DE LA META",
                v[3].toLongLong(), v[4].toLongLong());
    std::printf("%-42s %6.0f %9.1f %9s %9s %9s %8s %6.1f  %s\n", "exportado con la vista ya cerrada", 300.0,
                v[7].toDouble(), "", "", "", "", bench::cargaDeLaMaquina(), v[7].toDouble() <= 300 ? "ok" : "PASA DE LA META");
    std::fflush(stdout);
    return bien && v[3].toLongLong() > 0 && v[4].toLongLong() > 0 ? 0 : 1;
}

// The measuring process: `--una FIGURA ARCHIVO ANO` or `--gemela FIGURA ARCHIVO ANO FILAS`.
int medirAqui(int argc, char** argv)
{
    const QString modo = QString::fromLatin1(argv[1]);
    const QString que = QString::fromLatin1(argv[2]);
    const Datos datos{QString::fromLocal8Bit(argv[3]), QByteArray(argv[4]).toInt()};
    const Figura f = que == QLatin1String("mayor") ? Figura::Mayor
        : que == QLatin1String("diario")           ? Figura::Diario
                                                   : Figura::Lista;
    Medida m;
    if (modo == QLatin1String("--memoria")) {
        bench::sesionDemo(datos.path);
        platform::ui::ScriptedDialogs dialogs;
        const Memoria mem = memoria(datos, dialogs);
        // The export's own word that the file was written is expected; any other is a failure.
        for (const platform::ui::Shown& s : dialogs.messages())
            if (s.text != QLatin1String("Archivo Generado")) {
                std::fprintf(stderr, "message: %s\n", qPrintable(s.text));
                return 1;
            }
        std::printf("%.1f %.1f %lld %lld %lld %.1f %.1f %.1f\n", mem.picoMb, mem.antesMb, mem.paginas, mem.bytesPdf,
                    mem.bytesLibro, mem.construidoMb, mem.impresoMb, mem.soloExportadoMb);
        return 0;
    }
    if (modo == QLatin1String("--gemela")) {
        m = gemela(f, datos, argc > 5 ? QByteArray(argv[5]).toLongLong() : -1);
    } else {
        bench::sesionDemo(datos.path);
        platform::ui::ScriptedDialogs dialogs; // a failure shows in its record, not on screen
        m = accion(f, datos);
        for (const platform::ui::Shown& s : dialogs.messages())
            std::fprintf(stderr, "message: %s\n", qPrintable(s.text));
        if (!dialogs.messages().empty())
            return 1;
    }
    std::printf("%.3f %.3f %.3f %lld %lld %lld\n", m.ms, m.otraMs, m.enteraMs, m.filas, m.centavos, m.paginas);
    return 0;
}

} // namespace

BENCHMARK(FirstPreviewPage)->Arg(100000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeReportBuilt)->Arg(100000)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(EntryListOnScreen)->Arg(50000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(ReportBuiltAndPrinted)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RowsExportedToXlsx)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    const QByteArray modo = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (modo == "--una" || modo == "--gemela" || modo == "--memoria") {
        if (argc < 5)
            return 2;
        bench::sinPantalla();
        QApplication app(argc, argv);
        platform::initProcessLocale();
        return medirAqui(argc, argv);
    }
    if (modo == "--empresa") {
        QCoreApplication app(argc, argv);
        return enLaEmpresa(argc > 2 ? QByteArray(argv[2]).toLongLong() : 5'000'000);
    }
    return bench::runOffscreen(argc, argv);
}
