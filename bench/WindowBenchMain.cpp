// The entry of the benchmarks that need widgets or fonts: an offscreen application around them.
#include "BenchBook.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("engine", benchEngineName().toStdString());
    benchmark::AddCustomContext("lines", std::to_string(benchLineCount()));
    benchmark::AddCustomContext("sparse book", sparseBookName(benchSparseBook()).toStdString());
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
