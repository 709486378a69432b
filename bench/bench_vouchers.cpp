// The journal window's hot paths on a book of 1,000,000 voucher lines (100,000 vouchers of ten
// lines in five branches): opening the window, a navigation step with its line reload, and the
// save of a 100-line voucher. The book is generated once per run into a temporary folder.
#include "AccountParts.h"
#include "DataGenerator.h"
#include "RowSet.h"
#include "Schema.h"
#include "SqlLiteral.h"
#include "Store.h"
#include "VoucherDeclaration.h"
#include "VoucherStatements.h"
#include "VoucherStore.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Vouchers = 100000;

const QString baseSelect = QStringLiteral("select top 1 * from QorAccTransHed where ach_typ > 0");

// Two detail accounts every line posts to, so that the store's account checks pass.
void addAccounts(Connection& db)
{
    db.execInTransaction(
        accountRowStatements(AccountParts{1100, 0, 0, 0}, QStringLiteral("متداولة"), QStringLiteral("Current"), true)
        + accountRowStatements(AccountParts{1101, 0, 0, 0}, QStringLiteral("نقدية"), QStringLiteral("Cash"), false)
        + accountRowStatements(AccountParts{1102, 0, 0, 0}, QStringLiteral("بنوك"), QStringLiteral("Banks"), false));
}

// The generated book, shared by every benchmark of the run.
struct Book {
    QTemporaryDir folder;
    Connection db{QStringLiteral("bench-book")};

    Book()
    {
        const QString file = folder.filePath(QStringLiteral("book.mdb"));
        QFile(file).open(QIODevice::WriteOnly);
        db.setConnectionText(QStringLiteral("Data Source=") + file);
        createDatabase(db);
        addAccounts(db);
        // Every line posts to cash or banks, two detail accounts, so the store's account checks pass.
        generateBook(db, {{1101, 0, 0, 0}, {1102, 0, 0, 0}}, Vouchers, QDate(2020, 1, 1), 1000);
        db.exec(QStringLiteral("ANALYZE"));
    }
};

Book& book()
{
    static Book shared;
    return shared;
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
    Connection& db = book().db;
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
    Connection& db = book().db;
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
BENCHMARK(navigationStep)->Unit(benchmark::kMillisecond);

// The go-to by serial key (at or before) with its position count.
static void goToSerial(benchmark::State& state)
{
    Connection& db = book().db;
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

// A new journal voucher of 100 lines, with its serial taken inside the transaction.
static void saveHundredLineVoucher(benchmark::State& state)
{
    Connection& db = book().db;
    VoucherStore store(db, vouchers::journal);
    static int number = 30000; // the benchmark runs this function more than once
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<RowSet> lines(store.newLineSet());
        store.loadNoLines(*lines);
        for (int n = 0; n < 100; ++n) {
            const int row = lines->appendRow();
            lines->setValue(row, QStringLiteral("acd_L1"), n % 2 ? 1102 : 1101);
            lines->setValue(row, n % 2 ? QStringLiteral("acd_cr") : QStringLiteral("acd_dr"), QStringLiteral("12.5"));
            lines->setValue(row, QStringLiteral("acd_note"), QStringLiteral("line"));
        }
        VoucherDraft draft;
        const QString numberText = QString::number(++number);
        draft.id = {QStringLiteral("2"), QStringLiteral("1"), numberText};
        draft.description = QStringLiteral("Benchmark");
        draft.fields = {HeaderField::number(QStringLiteral("ach_srl"), QString(), 4),
                        HeaderField::number(QStringLiteral("ach_brn"), QStringLiteral("2"), 1),
                        HeaderField::number(QStringLiteral("ach_typ"), QStringLiteral("1"), 2),
                        HeaderField::number(QStringLiteral("ach_num"), numberText, 3),
                        HeaderField::day(QStringLiteral("ach_dat"), QDate(2026, 12, 1)),
                        HeaderField::number(QStringLiteral("ach_desnum"), QStringLiteral("0")),
                        HeaderField::words(QStringLiteral("ach_desarb"), QStringLiteral("قيد")),
                        HeaderField::words(QStringLiteral("ach_deseng"), QStringLiteral("Entry")),
                        HeaderField::money(QStringLiteral("ach_val"), Amount::fromDouble(625)),
                        HeaderField::words(QStringLiteral("ach_srlkey"), QString())};
        state.ResumeTiming();
        const WriteResult result = store.save(draft, *lines);
        if (!result.ok()) {
            state.SkipWithError(qPrintable(result.message));
            break;
        }
    }
}
BENCHMARK(saveHundredLineVoucher)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
