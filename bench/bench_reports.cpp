// The financial reports on the shared bench book (BenchBook.h: 1,000,000 voucher lines unless
// QOR_BENCH_LINES says otherwise, on the file or on QOR_BENCH_SERVER), each beside the plain SQL
// of the same question: how soon the first page is there, and what the whole listing costs as a
// PDF. The export's memory growth is measured on small files of its own, always on the file.
#include "BenchBook.h"
#include "ConnectionSettings.h"
#include "DataGenerator.h"
#include "ReportDocument.h"
#include "ReportEngine.h"
#include "Schema.h"
#include "Store.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <sys/resource.h>

namespace {

QString connectionTextOf(const QString& file)
{
    ConnectionSettings settings;
    settings.file = file;
    return settings.text();
}

const QString& bookText()
{
    static const QString text = sharedBookText();
    return text;
}

struct Run {
    QString file;
    QString formula;
    QList<QPair<QString, QString>> parameters;
};

const Run TrialBalance{QStringLiteral("trial.rpt"),
                       QStringLiteral("{vwQorAccTransHedDet.ach_dat} <= '2018/12/31'"),
                       {{"frDate", "2018/01/01"}, {"toDate", "2018/12/31"}, {"grplvl", "6"}}};
const Run ProfitAndLoss{
    QStringLiteral("profit.rpt"),
    QStringLiteral("{vwQorAccTransHedDet.acd_L1} >= 3000 and {vwQorAccTransHedDet.acd_L1} <= 4999 and "
                   "{vwQorAccTransHedDet.ach_dat} >= '2017/01/01' and {vwQorAccTransHedDet.ach_dat} <= '2017/12/31'"),
    {{"frDate", "2017/01/01"}, {"toDate", "2017/12/31"}}};
const Run Statement{
    QStringLiteral("statement.rpt"),
    QStringLiteral("{vwQorAccTransHedDet.ach_dat} <= '2019/06/30' and {vwQorAccTransHedDet.acd_L1} = 1101 and "
                   "{vwQorAccTransHedDet.acd_L2} = 1"),
    {{"frDate", "2019/01/01"}, {"toDate", "2019/06/30"}}};
const Run Listing{QStringLiteral("listing.rpt"), QString(), {}};
// The shipped templates as the report windows run them.
const Run ShippedStatement{
    QStringLiteral("../templates/RepsE1/QorAccRepSOAcc.rpt"),
    QStringLiteral("{vwQorAccTransHedDet.ach_dat} <= '2019/06/30' and {vwQorAccTransHedDet.acd_L1} = 1101 and "
                   "{vwQorAccTransHedDet.acd_L2} = 1"),
    {{"frDate", "2019/01/01"}, {"toDate", "2019/06/30"}}};
// The detailed journal listing as shipped (a voucher a page) over the whole book.
const Run ShippedJournalWhole{QStringLiteral("../templates/RepsE1/QorAccJV.rpt"), QString(), {}};
const Run ShippedJournalMonth{
    QStringLiteral("../templates/RepsE1/QorAccJV.rpt"),
    QStringLiteral("{vwQorAccTransHedDet.ach_dat} >= '2018/03/01' and {vwQorAccTransHedDet.ach_dat} <= '2018/03/31'"),
    {}};

ReportEngine* runTemplate(QObject* keeper, const Run& run, bool drillData)
{
    auto* engine = new ReportEngine(QStringLiteral("Crpe1"), nullptr);
    engine->setParent(keeper);
    engine->setPreviewShown(false);
    engine->setDrillDown(drillData, drillData);
    engine->setReportName(QStringLiteral(QOR_BENCH_DIR "/") + run.file);
    engine->setConnectionText(bookText());
    engine->setSelectionFormula(run.formula);
    for (const auto& [name, value] : run.parameters)
        engine->setParameter(name, value);
    engine->execute();
    return engine;
}

void firstPage(benchmark::State& state, const Run& run)
{
    bookText();
    for (auto _ : state) {
        QObject keeper;
        ReportEngine* engine = runTemplate(&keeper, run, true);
        benchmark::DoNotOptimize(engine->document()->page(0).items.size());
    }
}

// The same question as plain SQL on a connection of its own, every row read.
void plainSql(benchmark::State& state, const QString& select)
{
    bookText();
    Connection connection(QStringLiteral("plain"));
    connection.setConnectionText(bookText());
    for (auto _ : state) {
        QSqlQuery query = connection.query(select);
        qint64 rows = 0;
        while (query.next())
            ++rows;
        state.counters["rows"] = double(rows);
    }
}

void trialBalanceFirstPage(benchmark::State& state)
{
    firstPage(state, TrialBalance);
}
BENCHMARK(trialBalanceFirstPage)->Unit(benchmark::kMillisecond);

void trialBalancePlainSql(benchmark::State& state)
{
    plainSql(
        state,
        QStringLiteral(
            "SELECT acd_L1, acd_L2, acd_L3, acd_L4, SUM(CASE WHEN ach_dat < '2018/01/01' THEN acd_dr - acd_cr END),"
            " SUM(CASE WHEN ach_dat >= '2018/01/01' THEN acd_dr END), SUM(CASE WHEN ach_dat >= '2018/01/01' THEN "
            "acd_cr END)"
            " FROM vwQorAccTransHedDet WHERE ach_dat <= '2018/12/31' GROUP BY acd_L1, acd_L2, acd_L3, acd_L4"));
}
BENCHMARK(trialBalancePlainSql)->Unit(benchmark::kMillisecond);

void profitAndLossFirstPage(benchmark::State& state)
{
    firstPage(state, ProfitAndLoss);
}
BENCHMARK(profitAndLossFirstPage)->Unit(benchmark::kMillisecond);

void profitAndLossPlainSql(benchmark::State& state)
{
    plainSql(
        state,
        QStringLiteral(
            "SELECT acd_L1, SUM(acd_dr), SUM(acd_cr) FROM vwQorAccTransHedDet WHERE acd_L1 >= 3000 AND acd_L1 <= 4999"
            " AND ach_dat >= '2017/01/01' AND ach_dat <= '2017/12/31' GROUP BY acd_L1"));
}
BENCHMARK(profitAndLossPlainSql)->Unit(benchmark::kMillisecond);

void statementFirstPage(benchmark::State& state)
{
    firstPage(state, Statement);
}
BENCHMARK(statementFirstPage)->Unit(benchmark::kMillisecond);

void statementPlainSql(benchmark::State& state)
{
    plainSql(state,
             QStringLiteral(
                 "SELECT * FROM vwQorAccTransHedDet WHERE ach_dat <= '2019/06/30' AND acd_L1 = 1101 AND acd_L2 = 1"
                 " ORDER BY acd_L1, acd_L2, acd_L3, acd_L4, ach_dat, ach_num, acd_lne"));
}
BENCHMARK(statementPlainSql)->Unit(benchmark::kMillisecond);

void shippedStatementFirstPage(benchmark::State& state)
{
    firstPage(state, ShippedStatement);
}
BENCHMARK(shippedStatementFirstPage)->Unit(benchmark::kMillisecond);

void shippedJournalOfAMonthFirstPage(benchmark::State& state)
{
    firstPage(state, ShippedJournalMonth);
}
BENCHMARK(shippedJournalOfAMonthFirstPage)->Unit(benchmark::kMillisecond);

void shippedJournalOfTheBookFirstPage(benchmark::State& state)
{
    firstPage(state, ShippedJournalWhole);
}
BENCHMARK(shippedJournalOfTheBookFirstPage)->Unit(benchmark::kMillisecond);

void listingFirstPage(benchmark::State& state)
{
    firstPage(state, Listing);
}
BENCHMARK(listingFirstPage)->Unit(benchmark::kMillisecond);

void listingPlainSqlFirstRows(benchmark::State& state)
{
    plainSql(state, QStringLiteral("SELECT * FROM vwQorAccTransHedDet ORDER BY ach_brn, ach_num, acd_lne LIMIT 50"));
}
BENCHMARK(listingPlainSqlFirstRows)->Unit(benchmark::kMillisecond);

qint64 statusKiB(const QByteArray& field);
bool resetPeak();

// A whole report to PDF: wall and CPU time, and what it added to the process's peak memory.
void wholeToPdf(benchmark::State& state, const Run& run, bool drillData)
{
    bookText();
    QTemporaryDir folder;
    // QOR_BENCH_PDF keeps the file, to look at its pages.
    const QString pdf = qEnvironmentVariableIsSet("QOR_BENCH_PDF") ? qEnvironmentVariable("QOR_BENCH_PDF")
                                                                   : folder.filePath(QStringLiteral("listing.pdf"));
    for (auto _ : state) {
        resetPeak();
        const qint64 before = statusKiB("VmRSS:");
        QObject keeper;
        ReportEngine* engine = runTemplate(&keeper, run, drillData);
        engine->exportPdf(pdf);
        state.counters["pages"] = engine->document()->pageCount();
        state.counters["pdfMiB"] = double(QFile(pdf).size()) / 1048576.0;
        state.counters["peakGrowthMiB"] = double(statusKiB("VmHWM:") - before) / 1024.0;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakRssMiB"] = double(usage.ru_maxrss) / 1024.0;
}

void wholeListingToPdf(benchmark::State& state)
{
    wholeToPdf(state, Listing, state.range(0) != 0);
}
BENCHMARK(wholeListingToPdf)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The shipped journal listing (a voucher a page) as the report window runs it: with drill data.
void shippedJournalOfTheBookToPdf(benchmark::State& state)
{
    wholeToPdf(state, ShippedJournalWhole, true);
}
BENCHMARK(shippedJournalOfTheBookToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

// Laying out every page of the listing, without painting.
void wholeListingLayout(benchmark::State& state)
{
    bookText();
    for (auto _ : state) {
        QObject keeper;
        ReportEngine* engine = runTemplate(&keeper, Listing, false);
        state.counters["pages"] = engine->document()->pageCount();
    }
}
BENCHMARK(wholeListingLayout)->Unit(benchmark::kMillisecond)->Iterations(1);

// Totals by account with the detail hidden: the database sums, the engine lays out a page.
void totalsByAccount(benchmark::State& state)
{
    bookText();
    for (auto _ : state) {
        QObject keeper;
        ReportEngine* engine = runTemplate(&keeper, {QStringLiteral("totals.rpt"), QString(), {}}, true);
        state.counters["pages"] = engine->document()->pageCount();
    }
}
BENCHMARK(totalsByAccount)->Unit(benchmark::kMillisecond);

// A figure of /proc/self/status in KiB ("VmHWM:" the peak, "VmRSS:" now).
qint64 statusKiB(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toLongLong();
    return -1;
}

qint64 peakKiB()
{
    return statusKiB("VmHWM:");
}

// Starts measuring the peak afresh (Linux: 5 into clear_refs resets the high-water mark).
bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// What writing a long report as PDF and CSV adds to the process's peak memory, for a book of
// the given number of lines under one heading each per account. The growth should stay about
// the same whatever the length (the database's page cache and where each page began; never the
// pages themselves): compare the 20,000 and the 200,000 line runs.
void exportPeakGrowth(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString book = folder.filePath(QStringLiteral("lines.mdb"));
    {
        Connection connection(QStringLiteral("lines"));
        createDemoChartBook(connection, book);
        const auto lines = [](int account, qint64 count, int voucher) {
            return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                  "INSERT INTO QorAccTransDet SELECT 9, 1, %3 + i / 1000, i % 1000, %2, 0, 0, 0, i, 0, "
                                  "'line ' || i, 0 FROM n")
                .arg(count)
                .arg(account)
                .arg(voucher);
        };
        const qint64 third = state.range(0) / 3;
        connection.execInTransaction(
            {lines(1101, state.range(0) - 2 * third, 0), lines(1102, third, 100), lines(1103, third, 200)});
    }
    for (auto _ : state) {
        QObject keeper;
        auto* engine = new ReportEngine(QStringLiteral("Crpe1"), nullptr);
        engine->setParent(&keeper);
        engine->setPreviewShown(false);
        engine->setReportName(QStringLiteral(QOR_BENCH_DIR "/lines.rpt"));
        engine->setConnectionText(connectionTextOf(book));
        engine->execute();
        resetPeak();
        const qint64 before = peakKiB();
        engine->exportPdf(folder.filePath(QStringLiteral("lines.pdf")));
        engine->exportCsv(folder.filePath(QStringLiteral("lines.csv")));
        state.counters["peakGrowthKiB"] = double(peakKiB() - before);
    }
}
BENCHMARK(exportPeakGrowth)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
