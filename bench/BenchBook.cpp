/*
 * Finds or makes the books the benchmarks run on and hands back their connection text. keptFile
 * generates each book once into a ".part" file that is renamed into the books folder, and brings a
 * book found there up to date with upgradeDatabase instead. When QOR_BENCH_SERVER is set,
 * onServerCopyOf copies the file's book into the server database unless four tables already hold
 * the same row counts, so later runs skip the copy. Environment variables choose the line count,
 * the sparse size and the engine, and runBenchmarks makes the application object before running
 * the registered benchmarks.
 */
#include "BenchBook.h"

#include "BookCopy.h"
#include "ConnectionSettings.h"
#include "DataGenerator.h"
#include "Schema.h"
#include "SqlLiteral.h"
#include "Store.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

// The folder is made when missing on every call, so callers can write into it straight away.
QString booksFolder()
{
    const QString folder = qEnvironmentVariable("QOR_BENCH_BOOKS", QStringLiteral("/tmp/qor-bench-books"));
    QDir().mkpath(folder);
    return folder;
}

// Only the file is set; every other setting keeps its default.
ConnectionSettings fileSettings(const QString& file)
{
    ConnectionSettings settings;
    settings.file = file;
    return settings;
}

ConnectionSettings serverSettings()
{
    return ConnectionSettings::fromServerOptions(qEnvironmentVariable("QOR_BENCH_SERVER"));
}

// The kept file of book `name`, generated into a part file first so that an interrupted run
// never leaves half a book to be taken for a whole one.
QString keptFile(const QString& name, const std::function<void(Connection&, const QString&)>& make)
{
    // For example, book_1000000 becomes <folder>/book_1000000.mdb.
    const QString file = booksFolder() + u'/' + name + QStringLiteral(".mdb");
    if (QFile::exists(file)) {
        // A book kept by an earlier version gets what the program would give it at start.
        ConnectionSettings kept;
        kept.file = file;
        Connection db(QStringLiteral("bench-upgrade"));
        db.setConnectionText(kept.text());
        // Any problem the upgrade reports stops the run, all problems joined by newlines into one
        // error.
        if (const QStringList problems = upgradeDatabase(db); !problems.isEmpty())
            throw StoreError(problems.join(u'\n'));
        return file;
    }
    const QString part = file + QStringLiteral(".part");
    // A part file left by an interrupted run is removed first, so `make` starts on a new file.
    QFile::remove(part);
    std::fprintf(stderr, "Generating %s ...\n", qPrintable(file));
    QElapsedTimer timer;
    timer.start();
    {
        Connection db(QStringLiteral("bench-generator"));
        make(db, part);
    }
    std::fprintf(stderr, "Generated %s in %.1f s\n", qPrintable(file), double(timer.elapsed()) / 1000);
    // QFile::rename does not overwrite, so this throws when a file of that name already exists or
    // the move fails.
    if (!QFile::rename(part, file))
        throw StoreError(QStringLiteral("Cannot keep the generated book as %1").arg(file));
    return file;
}

// Counts of the detail, header, account and branch tables, in that order. A database without
// QorAccTransDet gives an empty list, which never equals a generated book's counts, so an empty
// server database always gets a copy.
QList<qint64> rowCounts(const ConnectionSettings& place)
{
    Connection db(QStringLiteral("bench-count"));
    db.setConnectionText(place.text());
    if (!db.holds(QStringLiteral("QorAccTransDet")))
        return {};
    QList<qint64> counts;
    for (const char* table : {"QorAccTransDet", "QorAccTransHed", "QorAccounts", "QorBranches"})
        counts << db.scalar(QStringLiteral("select count(*) from ") + QLatin1String(table)).toLongLong();
    return counts;
}

// The server database gets the file's book unless it holds it already (the same row counts);
// the copy refuses a database holding anything else.
QString onServerCopyOf(const QString& file, const ConnectionSettings& server)
{
    // Only the four counts are compared: for example, equal lists of lines, vouchers, accounts and
    // branches skip the copy whatever the rows hold.
    if (rowCounts(server) != rowCounts(fileSettings(file))) {
        std::fprintf(stderr, "Copying %s to %s ...\n", qPrintable(file), qPrintable(server.place()));
        const BookCopyReport report = copyBook(fileSettings(file), server);
        std::fprintf(stderr, "Copied %d tables, %lld rows\n", report.tables, report.rows);
    }
    return server.text();
}

void makeServerDatabase(const ConnectionSettings& admin, const QString& database)
{
    Connection db(QStringLiteral("bench-admin"));
    db.setConnectionText(admin.text());
    // The database is made only when pg_database has no row of that name, with C collation from
    // template0. Its name goes into the statement unquoted, which is why ownBookText checks it
    // against letters, digits and _.
    if (db.scalar(QStringLiteral("select count(*) from pg_database where datname = ") + sql::bareText(database)).toInt()
        == 0)
        db.exec(QStringLiteral("create database %1 lc_collate 'C' lc_ctype 'C' template template0").arg(database));
}

void makeSharedBook(Connection& db, const QString& file)
{
    createDemoChartBook(db, file);
    // Ten lines a voucher, over four years (2016 to 2019).
    generateBook(db, detailAccounts(db), benchLineCount() / 10, QDate(2016, 1, 1), 1461);
    QSqlDatabase database = db.database();
    // Statistics are measured once, after every voucher is in.
    db.dialect().measureStatistics(database);
}

void makeSparseBook(Connection& db, const QString& file, SparseBook book)
{
    createSparseBook(db, file, sparseBranchCount(book), sparseLineCount(book));
}

} // namespace

int benchLineCount()
{
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, so zero,
    // negative and unreadable values all fall back to 1,000,000.
    const int lines = qEnvironmentVariableIntValue("QOR_BENCH_LINES");
    return lines > 0 ? lines : 1000000;
}

bool benchOnServer()
{
    return !qEnvironmentVariableIsEmpty("QOR_BENCH_SERVER");
}

QString benchEngineName()
{
    return benchOnServer() ? QStringLiteral("server ") + serverSettings().place() : QStringLiteral("file");
}

QString sharedBookText()
{
    // The line count is part of the name, so a different QOR_BENCH_LINES makes and keeps its own
    // file rather than reusing another size.
    const QString file = keptFile(QStringLiteral("book_%1").arg(benchLineCount()), makeSharedBook);
    return benchOnServer() ? onServerCopyOf(file, serverSettings()) : fileSettings(file).text();
}

QString ownBookText(const QString& name, const std::function<void(Connection&, const QString&)>& make)
{
    // The name becomes part of a database name: nothing but letters, digits and _.
    if (!QRegularExpression(QStringLiteral("^[a-z0-9_]+$")).match(name).hasMatch())
        throw StoreError(QStringLiteral("A bench book's name must be letters, digits and _: ") + name);
    const QString file = keptFile(name, make);
    if (!benchOnServer())
        return fileSettings(file).text();
    const ConnectionSettings admin = serverSettings();
    ConnectionSettings own = admin;
    // For example, dbname qor and name sparse_5b_1000000 give qor_sparse_5b_1000000. This is
    // checked again because the dbname comes from the environment unchecked.
    own.database = admin.database + u'_' + name;
    if (!QRegularExpression(QStringLiteral("^[a-z0-9_]+$")).match(own.database).hasMatch())
        throw StoreError(QStringLiteral("QOR_BENCH_SERVER's dbname must be letters, digits and _"));
    makeServerDatabase(admin, own.database);
    return onServerCopyOf(file, own);
}

SparseBook benchSparseBook()
{
    // Only "10m", in any case, picks the larger book; every other value, "1m" included, picks the
    // million.
    return qEnvironmentVariable("QOR_BENCH_SPARSE").compare(QLatin1String("10m"), Qt::CaseInsensitive) == 0
               ? SparseBook::TenMillion
               : SparseBook::OneMillion;
}

int sparseBranchCount(SparseBook book)
{
    return book == SparseBook::TenMillion ? 40 : 5;
}

qint64 sparseLineCount(SparseBook book)
{
    // As in benchLineCount, unset, zero or unreadable values give 0 and fall back to the size's
    // default.
    const qint64 lines = qEnvironmentVariableIntValue("QOR_BENCH_SPARSE_LINES");
    if (lines > 0)
        return lines;
    return book == SparseBook::TenMillion ? 10000000 : 1000000;
}

QString sparseBookName(SparseBook book)
{
    // For example, the default million book is "sparse_5b_1000000", and
    // QOR_BENCH_SPARSE_LINES=5000 gives "sparse_5b_5000", kept apart from it.
    return QStringLiteral("sparse_%1b_%2").arg(sparseBranchCount(book)).arg(sparseLineCount(book));
}

QString sparseBookText(SparseBook book)
{
    // The lambda keeps its own copy of `book`, which is all makeSparseBook needs beyond the
    // connection and file.
    return ownBookText(sparseBookName(book),
                       [book](Connection& db, const QString& file) { makeSparseBook(db, file, book); });
}

QString benchBookText()
{
    // Any non-empty QOR_BENCH_SPARSE picks the sparse book, its size then chosen by
    // benchSparseBook.
    return qEnvironmentVariableIsEmpty("QOR_BENCH_SPARSE") ? sharedBookText() : sparseBookText();
}

int runBenchmarks(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // benchmark::Initialize takes its own --benchmark_ flags out of argc and argv, after the
    // application object has seen them.
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("engine", benchEngineName().toStdString());
    benchmark::RunSpecifiedBenchmarks();
    // The result is 0 whatever the benchmarks did.
    return 0;
}

void withMinimum(benchmark::internal::Benchmark* benchmark)
{
    // The statistic is the least of a benchmark's repeated values, reported beside the library's
    // mean and median.
    benchmark->ComputeStatistics(
        "min", [](const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); });
}
