// The book check and the day totals' repair on the shared bench book (BenchBook.h: 1,000,000
// voucher lines unless QOR_BENCH_LINES says otherwise; on the file or on QOR_BENCH_SERVER): a
// sound book read whole by every rule, and the totals summed again in one transaction. The
// check of the sparse book proves its generator writes what the windows would.
#include "BenchBook.h"
#include "BookCheck.h"
#include "Store.h"

#include <benchmark/benchmark.h>

namespace {

void checkBookOf(benchmark::State& state, const QString& connectionText)
{
    // A connection of the benchmark's own, closed before the application object goes.
    Connection book(QStringLiteral("bench-book-check"));
    book.setConnectionText(connectionText);
    for (auto _ : state) {
        const QList<BookFinding> findings = checkBook(book);
        if (!findings.isEmpty())
            state.SkipWithError(qPrintable(findingLine(findings.first())));
        benchmark::DoNotOptimize(findings.size());
    }
}

void checkSoundBook(benchmark::State& state)
{
    checkBookOf(state, sharedBookText());
}
BENCHMARK(checkSoundBook)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The book of a business's shape (BenchBook.h: QOR_BENCH_SPARSE), as generated.
void checkSparseBook(benchmark::State& state)
{
    checkBookOf(state, sparseBookText());
}
BENCHMARK(checkSparseBook)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void repairTotals(benchmark::State& state)
{
    Connection book(QStringLiteral("bench-day-totals"));
    book.setConnectionText(sharedBookText());
    for (auto _ : state)
        repairDayTotals(book);
}
BENCHMARK(repairTotals)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
