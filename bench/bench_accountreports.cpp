// The trial balance, the profit and loss statement and each drill-down step on the shared bench
// book (BenchBook.h: 1,000,000 voucher lines unless QOR_BENCH_LINES says otherwise, vouchers of
// ten lines in five branches over four years, posted to every detail account of the demo chart;
// on the file or on QOR_BENCH_SERVER): the time from the run to the first page, as a click on
// Preview or on a figure of a preview takes it. Then the same reports on a sparse book of a
// business's shape (BenchBook.h: QOR_BENCH_SPARSE), each run exactly as its window composes it:
// the window is filled in and its Preview clicked, or its drill answered, and the request it
// makes is what is timed (run with --benchmark_repetitions=5 for the minimum and the median).
#include "BenchBook.h"
#include "DataGenerator.h"
#include "Globals.h"
#include "Messages.h"
#include "ReportDocument.h"
#include "ReportDrill.h"
#include "ReportEngine.h"
#include "ReportRunner.h"
#include "Schema.h"
#include "SqlLiteral.h"
#include "Store.h"
#include "UQorAccRepPrfLoss.h"
#include "UQorAccRepSOAcc.h"
#include "UQorAccRepTrailBal.h"
#include "UZNPDataModule.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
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

// ---------------------------------------------------------------- the sparse book, as the windows run it

// Stands in for the report engine and the boxes while a window composes a run: keeps the
// request it makes, says a message on standard error.
class RequestKeeper : public ReportService, public MessageService {
public:
    RequestKeeper()
    {
        installReportService(this);
        installMessageService(this);
    }
    void run(QWidget*, const ReportRequest& request) override { requests.append(request); }
    void information(QWidget*, const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void error(QWidget*, const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }

    QList<ReportRequest> requests;
};

// The program's start-up on the sparse book: its globals and the data module the windows read
// through. Kept for the whole run (the windows' connections live as long as the process).
RequestKeeper& sparseProgram()
{
    static RequestKeeper* keeper = [] {
        ConnectionText = sparseBookText();
        RepsE1Dir = templates;
        LanguageFlag = EnglishLanguage;
        SavedDateFormat = QStringLiteral("yyyy/MM/dd");
        (new TZNPDataModule)->setConnectionText(ConnectionText);
        return new RequestKeeper;
    }();
    return *keeper;
}

// The request the window makes when its Preview is clicked.
ReportRequest previewRequest(ReportWindow& window)
{
    RequestKeeper& keeper = sparseProgram();
    keeper.requests.clear();
    window.BitPrnClick();
    if (keeper.requests.isEmpty())
        throw StoreError(QStringLiteral("The window refused to run the report"));
    return keeper.requests.last();
}

void fillPeriod(ReportWindow& window, const QString& from, const QString& to)
{
    window.Edit1->setText(from);
    window.Edit2->setText(to);
}

// A request run as the window runs it (ReportRunner), to its first page. What runs is said
// once on standard error.
void runToFirstPage(benchmark::State& state, const ReportRequest& request)
{
    static QSet<QString> said;
    if (!said.contains(request.formula) && (said.insert(request.formula), true))
        std::fprintf(stderr, "%s: %s\n", qPrintable(QFileInfo(request.templatePath).fileName()),
                     qPrintable(request.formula));
    for (auto _ : state) {
        ReportEngine engine(QStringLiteral("Crpe1"), nullptr);
        engine.setPreviewShown(false);
        runSteps(engine, request);
        benchmark::DoNotOptimize(engine.document()->page(0).items.size());
    }
}

// Every account down to level 6, a year brought forward from the nine before it.
void sparseTrialBalance1(benchmark::State& state)
{
    sparseProgram();
    TFQorAccRepTrailBal window;
    fillPeriod(window, QStringLiteral("2024/01/01"), QStringLiteral("2024/12/31"));
    runToFirstPage(state, previewRequest(window));
}
BENCHMARK(sparseTrialBalance1)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(withMinimum);

void sparseTrialBalance2OfBranch1(benchmark::State& state)
{
    sparseProgram();
    TFQorAccRepTrailBal window;
    fillPeriod(window, QStringLiteral("2024/01/01"), QStringLiteral("2024/12/31"));
    window.RB(2)->setChecked(true);
    window.Edit5->setText(QStringLiteral("1"));
    runToFirstPage(state, previewRequest(window));
}
BENCHMARK(sparseTrialBalance2OfBranch1)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(withMinimum);

void sparseProfitAndLossOfAYear(benchmark::State& state)
{
    sparseProgram();
    TFQorAccRepPrfLoss window;
    fillPeriod(window, QStringLiteral("2024/01/01"), QStringLiteral("2024/12/31"));
    runToFirstPage(state, previewRequest(window));
}
BENCHMARK(sparseProfitAndLossOfAYear)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(withMinimum);

QString branchOneCashBox()
{
    const BookAccount cash = branchCashAccount(1);
    return QStringLiteral("%1-%2-%3-%4").arg(cash[0]).arg(cash[1]).arg(cash[2]).arg(cash[3]);
}

// The cash box of branch 1 (20,000 lines) over the ten years.
void sparseStatementOfBusyAccount(benchmark::State& state)
{
    sparseProgram();
    TFQorAccRepSOAcc window;
    fillPeriod(window, QStringLiteral("2015/01/01"), QStringLiteral("2024/12/31"));
    window.Edit11->setText(branchOneCashBox());
    runToFirstPage(state, previewRequest(window));
}
BENCHMARK(sparseStatementOfBusyAccount)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(withMinimum);

// A click on the trial balance's row of that cash box: the statement the window's drill opens.
void sparseDrillToStatement(benchmark::State& state)
{
    RequestKeeper& keeper = sparseProgram();
    TFQorAccRepTrailBal window;
    fillPeriod(window, QStringLiteral("2015/01/01"), QStringLiteral("2024/12/31"));
    ReportEngine clicked(QStringLiteral("Crpe1"), nullptr);
    clicked.setPreviewShown(false);
    runSteps(clicked, previewRequest(window));
    const BookAccount cash = branchCashAccount(1);
    DrillGroupEvent event;
    event.level = 6;
    event.groupValues = {QStringLiteral("1,000"),  QStringLiteral("1,100"),  QStringLiteral("1,101"),
                         QString::number(cash[1]), QString::number(cash[2]), QString::number(cash[3])};
    keeper.requests.clear();
    window.drillGroup(1, clicked, event);
    if (keeper.requests.isEmpty()) {
        state.SkipWithError("the trial balance's drill made no request");
        return;
    }
    runToFirstPage(state, keeper.requests.last());
}
BENCHMARK(sparseDrillToStatement)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(withMinimum);

} // namespace
