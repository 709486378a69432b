// The journal window's hot paths on the shared bench book (BenchBook.h: a million voucher lines
// unless QOR_BENCH_LINES says otherwise, or the sparse book QOR_BENCH_SPARSE names; on the file
// or on QOR_BENCH_SERVER): opening the window,
// a navigation step with its line reload, the go-to, and the save of a voucher of 3 and of 100
// lines by one writer and by two at once (threads, each on a connection of its own, posting into
// one branch or into two).
#include "BenchBook.h"
#include "DataGenerator.h"
#include "RowSet.h"
#include "SqlLiteral.h"
#include "Store.h"
#include "VoucherDeclaration.h"
#include "VoucherStore.h"

#include <QCoreApplication>
#include <QDate>

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

namespace {

const QString baseSelect = QStringLiteral("select top 1 * from QorAccTransHed where ach_typ > 0");

// The windows' reading connection, on the shared book; let go before the application ends.
std::unique_ptr<Connection> readerConnection;

Connection& reader()
{
    if (!readerConnection) {
        readerConnection = std::make_unique<Connection>(QStringLiteral("bench-reader"));
        readerConnection->setConnectionText(benchBookText());
    }
    return *readerConnection;
}

QString srlkeyOf(const Record& header)
{
    return header.text(QStringLiteral("ach_srlkey")).trimmed();
}

VoucherId idOf(const Record& header)
{
    return {header.text(QStringLiteral("ach_brn")), header.text(QStringLiteral("ach_typ")),
            header.text(QStringLiteral("ach_num"))};
}

} // namespace

// Opening the journal window: the count, the first voucher and its lines.
static void openJournalWindow(benchmark::State& state)
{
    Connection& db = reader();
    VoucherStore store(db, vouchers::journal);
    std::unique_ptr<RowSet> lines(store.newLineSet());
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.scalar(QStringLiteral("select count(*) from QorAccTransHed where ach_typ > 0")));
        const Records first = db.select(baseSelect + QStringLiteral(" order by ach_srlkey"));
        store.loadLines(*lines, idOf(first.front()));
    }
}
BENCHMARK(openJournalWindow)->Unit(benchmark::kMillisecond);

// Next, then Previous, each with the line reload that shows the voucher.
static void navigationStep(benchmark::State& state)
{
    Connection& db = reader();
    VoucherStore store(db, vouchers::journal);
    std::unique_ptr<RowSet> lines(store.newLineSet());
    QString current = srlkeyOf(db.select(baseSelect + QStringLiteral(" order by ach_srlkey")).front());
    bool forward = true;
    for (auto _ : state) {
        const QString step = baseSelect + QStringLiteral(" and ach_srlkey ") + (forward ? u'>' : u'<') + u' '
                             + sql::text(current) + QStringLiteral(" order by ach_srlkey")
                             + (forward ? QString() : QStringLiteral(" desc"));
        const Records shown = db.select(step);
        store.loadLines(*lines, idOf(shown.front()));
        current = srlkeyOf(shown.front());
        forward = !forward;
    }
}
BENCHMARK(navigationStep)->Unit(benchmark::kMillisecond)->Apply(withMinimum);

// The go-to by serial key (at or before) with its position count.
static void goToSerial(benchmark::State& state)
{
    Connection& db = reader();
    int serial = 1;
    for (auto _ : state) {
        const QString key = sql::pad(3, 4) + sql::pad(serial, 9);
        benchmark::DoNotOptimize(db.select(baseSelect + QStringLiteral(" and ach_srlkey <= ") + sql::bareText(key)
                                           + QStringLiteral(" order by ach_srlkey Desc")));
        benchmark::DoNotOptimize(
            db.scalar(QStringLiteral("select count(*) from QorAccTransHed where ach_typ > 0 and ach_srlkey <= ")
                      + sql::text(key)));
        serial = serial * 7 % 19997 + 1;
    }
}
BENCHMARK(goToSerial)->Unit(benchmark::kMillisecond);

namespace {

// The saves number their vouchers from here up (acd_num is 16 bits; the generated ones stay far
// below) and are taken away again before each run, so that the kept book stays as generated.
constexpr int FirstSavedNumber = 20000;
std::atomic<int> nextSavedNumber{FirstSavedNumber};

void removeSavedVouchers(Connection& db)
{
    db.execInTransaction(
        {QStringLiteral("delete from QorAccTransDet where acd_num >= ") + sql::integer(FirstSavedNumber),
         QStringLiteral("delete from QorAccTransHed where ach_num >= ") + sql::integer(FirstSavedNumber)});
    nextSavedNumber = FirstSavedNumber;
}

// One debit of 12.5 for each other line, each of them a credit of 12.5 to the next account of
// the chart, as a clerk spreads a voucher over accounts (a day's total per account takes a row
// of the day totals, which every line posting to it updates).
std::unique_ptr<RowSet> linesOfVoucher(const VoucherStore& store, int count, const std::vector<BookAccount>& accounts)
{
    static const char* const parts[] = {"acd_L1", "acd_L2", "acd_L3", "acd_L4"};
    std::unique_ptr<RowSet> lines(store.newLineSet());
    store.loadNoLines(*lines);
    for (int n = 0; n < count; ++n) {
        const int row = lines->appendRow();
        const BookAccount& account = accounts[n % accounts.size()];
        for (int part = 0; part < 4; ++part)
            lines->setValue(row, QLatin1String(parts[part]), account[part]);
        if (n == 0)
            lines->setValue(row, QStringLiteral("acd_dr"), sql::amount(12.5 * (count - 1)));
        else
            lines->setValue(row, QStringLiteral("acd_cr"), QStringLiteral("12.5"));
        lines->setValue(row, QStringLiteral("acd_note"), QStringLiteral("line"));
    }
    return lines;
}

// `date` or, when none is given, a day of the book's last month.
VoucherDraft draftOf(int branch, int number, const Amount& total, const QDate& date, const QDate& lastDay)
{
    VoucherDraft draft;
    const QString branchText = QString::number(branch);
    const QString numberText = QString::number(number);
    draft.id = {branchText, QStringLiteral("1"), numberText};
    draft.description = QStringLiteral("Benchmark");
    draft.fields = {
        HeaderField::number(QStringLiteral("ach_srl"), QString(), 4),
        HeaderField::number(QStringLiteral("ach_brn"), branchText, 1),
        HeaderField::number(QStringLiteral("ach_typ"), QStringLiteral("1"), 2),
        HeaderField::number(QStringLiteral("ach_num"), numberText, 3),
        HeaderField::day(QStringLiteral("ach_dat"), date.isValid() ? date : lastDay.addDays(-(number % 31))),
        HeaderField::number(QStringLiteral("ach_desnum"), QStringLiteral("0")),
        HeaderField::words(QStringLiteral("ach_desarb"), QStringLiteral("قيد")),
        HeaderField::words(QStringLiteral("ach_deseng"), QStringLiteral("Entry")),
        HeaderField::money(QStringLiteral("ach_val"), total),
        HeaderField::words(QStringLiteral("ach_srlkey"), QString())};
    return draft;
}

// The book's first or last day. A voucher dated after the first moves the running sums of every
// later day of its accounts; one of the last month, few.
QDate bookDay(Connection& db, const char* which)
{
    const QString day =
        db.scalar(QStringLiteral("select %1(ach_dat) from QorAccTransHed").arg(QLatin1String(which))).toString();
    return QDate::fromString(day.trimmed(), QStringLiteral("yyyy/MM/dd"));
}

} // namespace

// A new journal voucher of range(0) lines, its serial taken inside the save's transaction, by
// each of the run's writers on a connection of its own: range(1) 0 posts every writer into
// branch 2, 1 each writer into a branch of its own; range(2) 1 dates it at the start of the book
// instead of near its end. The time is per save, all writers together.
static void saveVoucher(benchmark::State& state)
{
    const int lineCount = int(state.range(0));
    const bool ownBranches = state.range(1) != 0;
    // A connection belongs to the thread that opened it: each writer opens its own.
    Connection db(QStringLiteral("bench-writer-%1").arg(state.thread_index()));
    db.setConnectionText(reader().connectionText());
    if (state.thread_index() == 0)
        removeSavedVouchers(db); // the threads start saving together, after every one got here
    const std::vector<BookAccount> accounts = detailAccounts(db);
    VoucherStore store(db, vouchers::journal);
    const int branch = 2 + (ownBranches ? state.thread_index() : 0);
    const Amount total = Amount::fromDouble(12.5 * (lineCount - 1));
    const QDate date = state.range(2) != 0 ? bookDay(db, "min").addDays(1) : QDate();
    const QDate lastDay = bookDay(db, "max");
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<RowSet> lines = linesOfVoucher(store, lineCount, accounts);
        const VoucherDraft draft = draftOf(branch, nextSavedNumber++, total, date, lastDay);
        state.ResumeTiming();
        const WriteResult result = store.save(draft, *lines);
        if (!result.ok()) {
            state.SkipWithError(qPrintable(result.message));
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(saveVoucher)
    ->ArgNames({"lines", "ownBranches", "backDated"})
    ->Args({3, 0, 0})
    ->Args({100, 0, 0})
    ->Args({100, 0, 1})
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(withMinimum);
BENCHMARK(saveVoucher)
    ->ArgNames({"lines", "ownBranches", "backDated"})
    ->ArgsProduct({{3, 100}, {0, 1}, {0}})
    ->Threads(2)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("engine", benchEngineName().toStdString());
    benchmark::AddCustomContext("lines", std::to_string(benchLineCount()));
    if (!qEnvironmentVariableIsEmpty("QOR_BENCH_SPARSE"))
        benchmark::AddCustomContext("sparse book", sparseBookName(benchSparseBook()).toStdString());
    reader(); // the book is generated or copied before anything is timed
    benchmark::RunSpecifiedBenchmarks();
    removeSavedVouchers(reader());
    readerConnection.reset();
    return 0;
}
