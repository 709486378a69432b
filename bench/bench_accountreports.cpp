// The trial balance, the profit and loss statement and each drill-down step on the shared bench
// book (BenchBook.h: 1,000,000 voucher lines unless QOR_BENCH_LINES says otherwise, vouchers of
// ten lines in five branches over four years, posted to every detail account of the demo chart;
// on the file or on QOR_BENCH_SERVER): the time from the run to the first page, as a click on
// Preview or on a figure of a preview takes it.
#include "BenchBook.h"
#include "ReportDocument.h"
#include "ReportEngine.h"
#include "ReportRunner.h"
#include "Schema.h"
#include "SqlLiteral.h"
#include "Store.h"

#include <QDate>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

const QString templates = QStringLiteral(QOR_TEMPLATES_DIR "/RepsE1/");

const QString& bookText()
{
    static const QString text = sharedBookText();
    return text;
}

// One run on an instance, as a window runs it, to its first page.
void firstPage(benchmark::State& state, const QString& file, const QString& formula,
               const QList<QPair<QString, QVariant>>& parameters)
{
    const QString& connectionText = bookText();
    for (auto _ : state) {
        QObject keeper;
        ReportEngine engine(QStringLiteral("Crpe1"), nullptr);
        engine.setPreviewShown(false);
        engine.reset();
        engine.setDrillDown(true, true);
        engine.setReportName(file.startsWith(u'/') ? file : templates + file);
        engine.setConnectionText(connectionText);
        engine.setSelectionFormula(formula);
        engine.discardSavedData();
        for (const auto& [name, value] : parameters)
            engine.setParameter(name, value.toString());
        engine.execute();
        benchmark::DoNotOptimize(engine.document()->page(0).items.size());
    }
}

const QList<QPair<QString, QVariant>> wholeBook{
    {"frDate", "2019/01/01"}, {"toDate", "2019/12/31"}, {"grplvl", "6"}, {"No0Bal", "0"}};
const QString upToEnd = QStringLiteral(" and {vwQorAccTransHedDet.ach_dat} <= '2019/12/31'");

void trialBalance1(benchmark::State& state)
{
    firstPage(state, QStringLiteral("QorAccRepTrlBal1.rpt"),
              QStringLiteral("{vwQorAccTransHedDet.ach_dat} <= '2019/12/31'"), wholeBook);
}
BENCHMARK(trialBalance1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same trial balance summed from the voucher lines: the template without its <totals>.
void trialBalance1FromLines(benchmark::State& state)
{
    static QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("QorAccRepTrlBal1.rpt"));
    if (!QFile::exists(copy)) {
        QFile shipped(templates + QStringLiteral("QorAccRepTrlBal1.rpt"));
        QFile withoutTotals(copy);
        if (!shipped.open(QIODevice::ReadOnly) || !withoutTotals.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot copy the trial balance's template");
            return;
        }
        for (const QByteArray& line : shipped.readAll().split('\n'))
            if (!line.trimmed().startsWith("<totals "))
                withoutTotals.write(line + '\n');
    }
    firstPage(state, copy, QStringLiteral("{vwQorAccTransHedDet.ach_dat} <= '2019/12/31'"), wholeBook);
}
BENCHMARK(trialBalance1FromLines)->Unit(benchmark::kMillisecond)->UseRealTime();

void trialBalance2OfBranch3(benchmark::State& state)
{
    firstPage(state, QStringLiteral("QorAccRepTrlBal2.rpt"),
              QStringLiteral("{vwQorAccTransHedDet.ach_dat} <= '2019/12/31' and {vwQorAccTransHedDet.ach_brn} = 3"),
              wholeBook);
}
BENCHMARK(trialBalance2OfBranch3)->Unit(benchmark::kMillisecond)->UseRealTime();

void profitAndLossOfAYear(benchmark::State& state)
{
    firstPage(
        state, QStringLiteral("QorAccRepPrfLoss.rpt"),
        QStringLiteral(
            "{vwQorAccTransHedDet.acd_L1} >= 3000 and {vwQorAccTransHedDet.acd_L1} <= 4999"
            " and {vwQorAccTransHedDet.ach_dat} >= '2019/01/01' and {vwQorAccTransHedDet.ach_dat} <= '2019/12/31'"),
        {{"frDate", "2019/01/01"}, {"toDate", "2019/12/31"}});
}
BENCHMARK(profitAndLossOfAYear)->Unit(benchmark::kMillisecond)->UseRealTime();

// Profit and loss -> trial balance 2 of the clicked group (level 1, 2 and 3).
void drillToTrialBalance(benchmark::State& state)
{
    static const char* const clauses[] = {"{vwQorAccTransHedDet.acd_lvl1} = 3000",
                                          "{vwQorAccTransHedDet.acd_lvl2} = 3100",
                                          "{vwQorAccTransHedDet.acd_L1} = 4101"};
    firstPage(state, QStringLiteral("QorAccRepTrlBal2.rpt"), QLatin1String(clauses[state.range(0) - 1]) + upToEnd,
              wholeBook);
}
BENCHMARK(drillToTrialBalance)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Trial balance -> the statement of the clicked account (a level-4 and a level-6 account).
void drillToStatement(benchmark::State& state)
{
    static const char* const clauses[] = {
        "{vwQorAccTransHedDet.acd_L1} = 3101 and {vwQorAccTransHedDet.acd_L2} = 2",
        "{vwQorAccTransHedDet.acd_L1} = 4101 and {vwQorAccTransHedDet.acd_L2} = 2 and {vwQorAccTransHedDet.acd_L3} = 2"
        " and {vwQorAccTransHedDet.acd_L4} = 1"};
    firstPage(state, QStringLiteral("QorAccRepSOAcc.rpt"), QLatin1String(clauses[state.range(0)]) + upToEnd,
              {{"frdate", "2019/01/01"}, {"todate", "2019/12/31"}});
}
BENCHMARK(drillToStatement)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Statement -> the voucher of the clicked line.
void drillToVoucher(benchmark::State& state)
{
    firstPage(state, QStringLiteral("QorAccJV.rpt"),
              QStringLiteral("{vwQorAccTransHedDet.ach_brn} = 3 and {vwQorAccTransHedDet.ach_typ} = 2 and "
                             "{vwQorAccTransHedDet.ach_num} = 3000"),
              {});
}
BENCHMARK(drillToVoucher)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
