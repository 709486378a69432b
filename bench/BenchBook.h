#pragma once
// Where the benchmarks' books live. Each book is generated once as a file in the folder
// QOR_BENCH_BOOKS (default /tmp/qor-bench-books) and kept there for the next run. When
// QOR_BENCH_SERVER holds server settings (libpq's key=value text, as `qoraccounts --install
// --server` takes it), the file is copied once to that server with the program's book copy, and
// the benchmarks run on the server: the same book on either engine.
#include <QString>

#include <functional>

class Connection;
namespace benchmark::internal {
class Benchmark;
}

// The voucher lines of the shared book: QOR_BENCH_LINES, or 1,000,000.
int benchLineCount();
bool benchOnServer();
// "file", or "server <host:port/database as user>": where the run took place.
QString benchEngineName();

// The connection text of the shared book: the demo company's chart and masters and
// benchLineCount() generated voucher lines. On the server it is QOR_BENCH_SERVER's database.
QString sharedBookText();

// The books of a real business's shape (DataGenerator.h createSparseBook): a million lines in
// 5 branches, or ten million in 40. QOR_BENCH_SPARSE=10m picks the larger for the benchmarks
// that run on them; QOR_BENCH_SPARSE_LINES=N makes a book of N lines instead, for a quick try.
enum class SparseBook { OneMillion, TenMillion };
SparseBook benchSparseBook();
int sparseBranchCount(SparseBook book);
qint64 sparseLineCount(SparseBook book);
// "sparse_<branches>b_<lines>": the kept book's name.
QString sparseBookName(SparseBook book);
QString sparseBookText(SparseBook book = benchSparseBook());

// The book the journal's benchmarks run on: the sparse book when QOR_BENCH_SPARSE is set, else
// the shared one.
QString benchBookText();

// The connection text of a benchmark's own book `name` (letters, digits and _), made by `make`
// on a connection to a new file. On the server it is the database "<dbname>_<name>", made
// (collation C) when missing.
QString ownBookText(const QString& name, const std::function<void(Connection&, const QString& file)>& make);

// The entry of the benchmarks without widgets: the application object around them, the engine
// they ran on said in the output.
int runBenchmarks(int argc, char** argv);

// Gives a benchmark its minimum beside the mean and the median when it is repeated
// (--benchmark_repetitions=5): the least a step takes on a machine others use too.
void withMinimum(benchmark::internal::Benchmark* benchmark);
