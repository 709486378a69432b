// A listing of 100,000 voucher lines: how soon the preview has its first page, and how long
// the whole PDF takes.
#include "DataGenerator.h"
#include "DemoCompany.h"
#include "ReportDocument.h"
#include "ReportEngine.h"
#include "Schema.h"
#include "Store.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <sys/resource.h>

namespace {

std::unique_ptr<QTemporaryDir> folder;
QString databaseFile;
const int Lines = 100000;

void prepareDatabase()
{
    if (folder)
        return;
    folder = std::make_unique<QTemporaryDir>();
    databaseFile = folder->filePath(QStringLiteral("bench.mdb"));
    QFile(databaseFile).open(QIODevice::WriteOnly);
    Connection connection(QStringLiteral("generator"));
    connection.setConnectionText(QStringLiteral("Data Source=") + databaseFile);
    createDatabase(connection);
    addDemoCompany(connection);
    generateVoucherLines(connection, Lines);
}

ReportEngine* runTemplate(QObject* keeper, const QString& file, bool drillData)
{
    auto* engine = new ReportEngine(QStringLiteral("Crpe1"), nullptr);
    engine->setParent(keeper);
    engine->setPreviewShown(false);
    engine->setDrillDown(drillData, drillData);
    engine->setReportName(QStringLiteral(QOR_BENCH_DIR "/") + file);
    engine->setConnection(databaseFile, QString());
    engine->execute();
    return engine;
}

void firstPageOfListing(benchmark::State& state)
{
    prepareDatabase();
    for (auto _ : state) {
        QObject keeper;
        ReportEngine* engine = runTemplate(&keeper, QStringLiteral("listing.rpt"), true);
        benchmark::DoNotOptimize(engine->document()->page(0).items.size());
    }
}
BENCHMARK(firstPageOfListing)->Unit(benchmark::kMillisecond);

void wholeListingToPdf(benchmark::State& state)
{
    prepareDatabase();
    const QString pdf = folder->filePath(QStringLiteral("listing.pdf"));
    for (auto _ : state) {
        QObject keeper;
        ReportEngine* engine = runTemplate(&keeper, QStringLiteral("listing.rpt"), state.range(0) != 0);
        engine->exportPdf(pdf);
        state.counters["pages"] = engine->document()->pageCount();
    }
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakRssMiB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(wholeListingToPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// Laying out every page of the listing, without painting.
void wholeListingLayout(benchmark::State& state)
{
    prepareDatabase();
    for (auto _ : state) {
        QObject keeper;
        ReportEngine* engine = runTemplate(&keeper, QStringLiteral("listing.rpt"), false);
        state.counters["pages"] = engine->document()->pageCount();
    }
}
BENCHMARK(wholeListingLayout)->Unit(benchmark::kMillisecond)->Iterations(1);

// Totals by account with the detail hidden: the database sums, the engine lays out a page.
void totalsByAccount(benchmark::State& state)
{
    prepareDatabase();
    for (auto _ : state) {
        QObject keeper;
        ReportEngine* engine = runTemplate(&keeper, QStringLiteral("totals.rpt"), true);
        state.counters["pages"] = engine->document()->pageCount();
    }
}
BENCHMARK(totalsByAccount)->Unit(benchmark::kMillisecond);

} // namespace
