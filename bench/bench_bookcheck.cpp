// The book check and the day totals' repair on the shared bench book (BenchBook.h: 1,000,000
// voucher lines unless QOR_BENCH_LINES says otherwise; on the file or on QOR_BENCH_SERVER): a
// sound book read whole by every rule, and the totals summed again in one transaction.
#include "BenchBook.h"
#include "BookCheck.h"
#include "Store.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

void checkSoundBook(benchmark::State& state)
{
    // A connection of the benchmark's own, closed before the application object goes.
    Connection book(QStringLiteral("bench-book-check"));
    book.setConnectionText(sharedBookText());
    for (auto _ : state) {
        const QList<BookFinding> findings = checkBook(book);
        if (!findings.isEmpty())
            state.SkipWithError(qPrintable(findingLine(findings.first())));
        benchmark::DoNotOptimize(findings.size());
    }
}
BENCHMARK(checkSoundBook)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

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
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("engine", benchEngineName().toStdString());
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
