// The statement path every window action takes: compose with the literal helpers, translate,
// and run a one-row navigation step on a table of 9,999 rows (every branch number), in a book of
// its own kept with the others (BenchBook.h), on the file or on QOR_BENCH_SERVER.
#include "BenchBook.h"
#include "DataGenerator.h"
#include "JetDialect.h"
#include "SqlLiteral.h"
#include "Store.h"

#include <benchmark/benchmark.h>

static void translateNavigationStep(benchmark::State& state)
{
    const QString jet = QStringLiteral("select top 1 * from QorBranches where brn_key > ")
                        + sql::text(QStringLiteral("0042"))
                        + QStringLiteral(" and brn_arb like '%a''b%' order by brn_key");
    for (auto _ : state)
        benchmark::DoNotOptimize(translateJet(jet));
}
BENCHMARK(translateNavigationStep);

static void navigationStep(benchmark::State& state)
{
    Connection connection(QStringLiteral("bench"));
    connection.setConnectionText(ownBookText(QStringLiteral("branches"), [](Connection& db, const QString& file) {
        createEmptyBook(db, file);
        QStringList rows;
        for (int n = 1; n <= 9999; ++n)
            rows << QStringLiteral(
                        "insert into QorBranches (brn_key, brn_num, brn_arb, brn_eng) values (%1, %2, %3, %4)")
                        .arg(sql::text(sql::pad(n, 4)), sql::integer(n), sql::text(QStringLiteral("x")),
                             sql::text(QStringLiteral("y")));
        db.execInTransaction(rows);
    }));
    int n = 1;
    for (auto _ : state) {
        const QString key = sql::pad(n, 4);
        benchmark::DoNotOptimize(connection.select(QStringLiteral("select top 1 * from QorBranches where brn_key > ")
                                                   + sql::text(key) + QStringLiteral(" order by brn_key")));
        n = n % 9999 + 1;
    }
}
BENCHMARK(navigationStep);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
