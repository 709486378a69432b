// The trial balance, the profit and loss statement and each drill-down step on a book of
// 1,000,000 voucher lines (100,000 vouchers of ten lines in five branches over four years,
// posted to every detail account of the demo chart): the time from the run to the first page,
// as a click on Preview or on a figure of a preview takes it.
#include "BookInstaller.h"
#include "ConnectionSettings.h"
#include "DataGenerator.h"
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

constexpr int Vouchers = 100000;
const QString templates = QStringLiteral(QOR_TEMPLATES_DIR "/RepsE1/");

// The book is generated for every run unless QOR_BENCH_BOOK names a file to keep it in (a kept
// book must be made again after a change to the schema).
struct Book {
    QTemporaryDir folder;
    QString file = qEnvironmentVariable("QOR_BENCH_BOOK", folder.filePath(QStringLiteral("book.mdb")));
    Book()
    {
        if (QFile::exists(file))
            return;
        Connection db(QStringLiteral("generator"));
        createDemoChartBook(db, file);
        generateBook(db, detailAccounts(db), Vouchers, QDate(2016, 1, 1), 1461);
    }
};

const Book& book()
{
    static Book generated;
    return generated;
}

// One run on an instance, as a window runs it, to its first page.
void firstPage(benchmark::State& state, const QString& file, const QString& formula,
               const QList<QPair<QString, QVariant>>& parameters)
{
    ConnectionSettings settings;
    settings.file = book().file;
    const QString connectionText = settings.text();
    for (auto _ : state) {
        QObject keeper;
        ReportEngine engine(QStringLiteral("Crpe1"), nullptr);
        engine.setPreviewShown(false);
        engine.reset();
        engine.setDrillDown(true, true);
        engine.setReportName(templates + file);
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
