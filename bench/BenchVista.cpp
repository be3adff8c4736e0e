// What the user waits for on screen, on synthetic answers handed over by a
// driver of the bench's own (the statement's own time is the company benches'
// business):
// - a 100,000-line report: from the start of the run to its first preview page
//   painted, and to the last page built with the event loop turning;
// - the journal entry list of 50,000 entries: the grid filled, sized and painted;
// - the peak memory of a 100,000-line report built and printed, and of
//   exporting its rows to .xlsx (with what was resident before).
#include "LibroSintetico.h"

#include "platform/db/Driver.h"
#include "platform/reportkit/Output.h"
#include "platform/reportkit/Preview.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/ui/Grid.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstring>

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

} // namespace

BENCHMARK(FirstPreviewPage)->Arg(100000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeReportBuilt)->Arg(100000)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(EntryListOnScreen)->Arg(50000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(ReportBuiltAndPrinted)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RowsExportedToXlsx)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::runOffscreen(argc, argv);
}
