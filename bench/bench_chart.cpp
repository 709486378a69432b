// The chart window's tree over a chart of 20,000 accounts.
#include "DemoCompany.h"
#include "Globals.h"
#include "Schema.h"
#include "SqlLiteral.h"
#include "Store.h"
#include "UQorAccChart.h"
#include "UZNPDataModule.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

// 20 level-3 accounts with 10 level-4 children each and 100 level-6 accounts under every level 4.
void addLargeChart(Connection& db)
{
    QStringList statements;
    for (int l1 = 1301; l1 <= 1320; ++l1) {
        statements << QStringLiteral("insert into QorAccL1 values ('%1', %1, 'ح %1 ', 'Account %1 ')").arg(l1)
                   << QStringLiteral("insert into QorAccounts values ('%1', %2, 0, 0, 0, 1)").arg(sql::pad(l1, 4) + QString(12, u'0')).arg(l1);
        for (int l2 = 1; l2 <= 10; ++l2) {
            const QString key = sql::pad(l1, 4) + sql::pad(l2, 4);
            statements << QStringLiteral("insert into QorAccL2 values ('%1', %2, %3, 'ح ', 'Sub %3 ')").arg(key).arg(l1).arg(l2)
                       << QStringLiteral("insert into QorAccounts values ('%1', %2, %3, 0, 0, 1)").arg(key + QString(8, u'0')).arg(l1).arg(l2);
            for (int l4 = 1; l4 <= 100; ++l4) {
                const QString full = key + QStringLiteral("0000") + sql::pad(l4, 4);
                statements << QStringLiteral("insert into QorAccL4 (L4_key, L4_L1, L4_L2, L4_L3, L4_num, L4_arb, L4_eng)"
                                             " values ('%1', %2, %3, 0, %4, 'ح ', 'Customer %4 ')").arg(full).arg(l1).arg(l2).arg(l4)
                           << QStringLiteral("insert into QorAccounts values ('%1', %2, %3, 0, %4, 0)").arg(full).arg(l1).arg(l2).arg(l4);
            }
        }
    }
    statements << QStringLiteral("insert into QorAccL1 values ('1300', 1300, 'ح ', 'Large ')")
               << QStringLiteral("insert into QorAccounts values ('1300000000000000', 1300, 0, 0, 0, 1)");
    db.execInTransaction(statements);
}

void buildChartTree(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Data/QorimTrial.mdb"));
    QDir().mkpath(folder.filePath(QStringLiteral("Data")));
    QFile(file).open(QIODevice::WriteOnly);
    {
        Connection db(QStringLiteral("setup"));
        db.setConnectionText(QStringLiteral("Data Source=") + file);
        createDatabase(db);
        addDemoCompany(db);
        addLargeChart(db);
    }
    composeFolders(folder.path() + u'/');
    ConnectionText = composeConnectionText(DataDir, QString());
    TZNPDataModule dataModule;
    dataModule.setConnectionText(ConnectionText);
    TFQorAccChart window;
    window.show();   // opening builds the tree once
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

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
