// Start-up as a user meets it: the built program run whole, five times each, from outside.
// A headless five-row report (the branches of the demo book, to CSV and to PDF) and, when a
// display is there (DISPLAY), the time until the main window is on the screen
// (QOR_QUIT_WHEN_SHOWN ends the program there). CPU is the children's (getrusage), user and
// system together; min and median of the runs.
//   bench_startup [RUNS]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>
#include <vector>

namespace {

double childrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Run {
    double wall = 0;
    double cpu = 0;
};

Run runOnce(const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setStandardOutputFile(QProcess::nullDevice());
    const double cpuBefore = childrenCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(QOR_PROGRAM), arguments);
    if (!program.waitForFinished(60000) || program.exitCode() != 0)
        qFatal("qoraccounts %s failed: %s", qPrintable(arguments.join(u' ')),
               program.readAllStandardError().constData());
    return {clock.nsecsElapsed() / 1e9, childrenCpuSeconds() - cpuBefore};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void measure(const char* name, int runs, const QStringList& arguments, const QProcessEnvironment& environment)
{
    std::vector<double> wall, cpu;
    for (int i = 0; i < runs; ++i) {
        const Run run = runOnce(arguments, environment);
        wall.push_back(run.wall);
        cpu.push_back(run.cpu);
    }
    QTextStream(stdout) << QStringLiteral("%1  wall min %2 s median %3 s   cpu min %4 s median %5 s\n")
                               .arg(QLatin1String(name), -28)
                               .arg(*std::min_element(wall.begin(), wall.end()), 0, 'f', 3)
                               .arg(median(wall), 0, 'f', 3)
                               .arg(*std::min_element(cpu.begin(), cpu.end()), 0, 'f', 3)
                               .arg(median(cpu), 0, 'f', 3);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir work;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), work.filePath(QStringLiteral("config")));
    const QString folder = work.filePath(QStringLiteral("installation"));
    runOnce({QStringLiteral("--install"), folder, QStringLiteral("--demo")}, environment);

    const QString branches = folder + QStringLiteral("/RepsE1/QorBranches.rpt");
    measure("report of 5 rows to CSV", runs,
            {QStringLiteral("--report"), branches, QStringLiteral("--csv"), work.filePath(QStringLiteral("b.csv"))},
            environment);
    measure("report of 5 rows to PDF", runs,
            {QStringLiteral("--report"), branches, QStringLiteral("--pdf"), work.filePath(QStringLiteral("b.pdf"))},
            environment);
    if (environment.contains(QStringLiteral("DISPLAY"))) {
        environment.insert(QStringLiteral("QOR_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
        measure("main window on the screen", runs, {}, environment);
    }
    return 0;
}
