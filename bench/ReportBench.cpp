// Building a report of 10,000 and of 100,000 detail rows (a ledger-like
// layout: page header, a group per account, formatted fields, sums, "page n
// of m") beside reading the same rows alone. Counters: pages per second,
// page items, heap bytes per page item, peak resident memory.
#include "LibroSintetico.h"



#include <benchmark/benchmark.h>
#include <malloc.h>

using namespace bench;

namespace {

void ReadRowsAlone(benchmark::State& state)
{
    const Recordset source = ledgerRows(static_cast<int>(state.range(0)));
    qint64 cells = 0;
    for (auto _ : state) {
        Recordset rs = source;
        rs.moveFirst();
        while (!rs.eof()) {
            for (int i = 0; i < rs.fieldCount(); ++i)
                benchmark::DoNotOptimize(rs.field(i));
            rs.moveNext();
            ++cells;
        }
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = static_cast<double>(peakKilobytes()) / 1024.0;
}

void BuildReport(benchmark::State& state)
{
    const Recordset source = ledgerRows(static_cast<int>(state.range(0)));
    double pages = 0, items = 0, bytesPerItem = 0;
    for (auto _ : state) {
        arLibro report;
        const size_t before = mallinfo2().uordblks;
        report.Run(source);
        const size_t after = mallinfo2().uordblks;
        const Document& d = report.pages();
        size_t n = 0;
        for (const Page& p : d.pages)
            n += p.items.size();
        pages += d.pageCount();
        items = static_cast<double>(n);
        bytesPerItem = after > before ? static_cast<double>(after - before) / static_cast<double>(n) : 0;
    }
    state.counters["pages/s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
    state.counters["items"] = items;
    state.counters["bytes/item"] = bytesPerItem;
    state.counters["peak_MB"] = static_cast<double>(peakKilobytes()) / 1024.0;
}

} // namespace

BENCHMARK(ReadRowsAlone)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildReport)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::runOffscreen(argc, argv);
}
