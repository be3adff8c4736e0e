// The statement reader on long crafted texts: the time per character must stay
// flat as the text grows (a reader that looks back over what it read grows with
// the square of the length).
#include "companydb/CompanyDb.h"
#include "companydb/Reader.h"

#include <benchmark/benchmark.h>

namespace {

using companydb::reader::parseCall;
using companydb::reader::translatePlain;

// The text repeats a piece until it is about n characters long.
QString repeated(const char* head, const char* piece, const char* tail, qsizetype n)
{
    QString text = QString::fromUtf8(head);
    const QString p = QString::fromUtf8(piece);
    text.reserve(n + 64);
    while (text.size() < n)
        text += p;
    return text + QString::fromUtf8(tail);
}

// A plain statement is read whether it is accepted or refused.
void readPlain(benchmark::State& state, const QString& text)
{
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(translatePlain(text));
        } catch (const companydb::Error&) {
        }
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size() * 2);
}

void BM_PlainJoins(benchmark::State& state)
{
    readPlain(state, repeated("Select IdUsuario From Usuarios", " Join Usuarios On IdUsuario = IdUsuario", "",
                              state.range(0)));
}

void BM_PlainWords(benchmark::State& state)
{
    readPlain(state, repeated("Select IdUsuario", ", IdUsuario", " From Usuarios Where IdUsuario='a'", state.range(0)));
}

void BM_PlainTexts(benchmark::State& state)
{
    readPlain(state, repeated("Select Valor From Parametros Where Parametro='", "x''", "'", state.range(0)));
}

void BM_PlainUpdateWheres(benchmark::State& state)
{
    readPlain(state, repeated("Update Usuarios Set LastLogin=GetDate()", " Where IdUsuario='a'", "", state.range(0)));
}

void BM_CallParameters(benchmark::State& state)
{
    QString text = QStringLiteral("Exec juvX @P0=1");
    for (int i = 1; text.size() < state.range(0); ++i)
        text += QStringLiteral(", @P%1='x'").arg(i);
    for (auto _ : state)
        benchmark::DoNotOptimize(parseCall(text));
    state.SetComplexityN(state.range(0));
}

constexpr int64_t kSmall = 1 << 14;
constexpr int64_t kLarge = 1 << 22; // 4 MB of text

BENCHMARK(BM_PlainJoins)->RangeMultiplier(4)->Range(kSmall, kLarge)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWords)->RangeMultiplier(4)->Range(kSmall, kLarge)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTexts)->RangeMultiplier(4)->Range(kSmall, kLarge)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainUpdateWheres)->RangeMultiplier(4)->Range(kSmall, kLarge)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CallParameters)->RangeMultiplier(4)->Range(kSmall, kLarge)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
