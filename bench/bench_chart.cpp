// The chart window's tree over a chart of 20,000 accounts, in a book of its own kept with the
// others (BenchBook.h), on the file or on QOR_BENCH_SERVER.
#include "AccountParts.h"
#include "BenchBook.h"
#include "BookInstaller.h"
#include "Globals.h"
#include "Schema.h"
#include "Store.h"
#include "UQorAccChart.h"
#include "UZNPDataModule.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

// 20 level-3 accounts with 10 level-4 children each and 100 level-6 accounts under every level 4.
void addLargeChart(Connection& db)
{
    const auto account = [](qint64 l1, qint64 l2, qint64 l4) {
        AccountParts parts;
        parts.part = {l1, l2, 0, l4};
        return parts;
    };
    QStringList statements =
        accountRowStatements(account(1300, 0, 0), QString::fromUtf8("ح"), QStringLiteral("Large"), true);
    for (int l1 = 1301; l1 <= 1320; ++l1) {
        statements << accountRowStatements(account(l1, 0, 0), QString::fromUtf8("ح"),
                                           QStringLiteral("Account %1").arg(l1), true);
        for (int l2 = 1; l2 <= 10; ++l2) {
            statements << accountRowStatements(account(l1, l2, 0), QString::fromUtf8("ح"),
                                               QStringLiteral("Sub %1").arg(l2), true);
            for (int l4 = 1; l4 <= 100; ++l4)
                statements << accountRowStatements(account(l1, l2, l4), QString::fromUtf8("ح"),
                                                   QStringLiteral("Customer %1").arg(l4), false);
        }
    }
    db.execInTransaction(statements);
}

void buildChartTree(benchmark::State& state)
{
    const QString book = ownBookText(QStringLiteral("chart"), [](Connection& db, const QString& file) {
        QFile(file).open(QIODevice::WriteOnly);
        db.setConnectionText(QStringLiteral("Data Source=") + file);
        createDatabase(db);
        addDemoBook(db);
        addLargeChart(db);
    });
    // The window reads the program's folders and connection text.
    QTemporaryDir folder;
    QDir().mkpath(folder.filePath(QStringLiteral("Data")));
    composeFolders(folder.path() + u'/');
    ConnectionText = book;
    TZNPDataModule dataModule;
    dataModule.setConnectionText(ConnectionText);
    TFQorAccChart window;
    window.show(); // opening builds the tree once
    for (auto _ : state) {
        window.rebuildTree();
        benchmark::DoNotOptimize(window.TreeView1->topLevelItemCount());
    }
    int nodes = 0;
    for (QTreeWidgetItemIterator it(window.TreeView1); *it; ++it)
        ++nodes;
    state.counters["nodes"] = nodes;
}
BENCHMARK(buildChartTree)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
