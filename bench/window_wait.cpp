// The main window waiting out one sweep on the simulated instrument, with the real clock and the
// real yield: the processor share of the wait, and how late a 5 ms timer of the window fires
// meanwhile. Runs on the offscreen platform unless another is asked for.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <memory>

#include "QtBench.h"
#include "shell/Main.h"
#include "sim/SimDriver.h"

namespace {

void BM_WindowWaitsOutASweep(benchmark::State& state)
{
    QTemporaryDir dir;
    TMainOptions options;
    options.Driver = std::make_unique<Vo::Sim::TSimDriver>();
    options.LogFileNamePattern = dir.filePath("log-%y-%m-%d.txt").toStdString();
    TfrmMain window(std::move(options));
    window.show();
    window.Connect();
    QAction* measure = window.findChild<QAction*>(QStringLiteral("barBtn_APFVar_Measure"));

    double cpuShare = 0.0;
    qint64 worstLateness = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        qint64 due = 0;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            worstLateness = std::max(worstLateness, clock.elapsed() - due);
            due = clock.elapsed() + 5;
        });
        clock.start();
        due = 5;
        timer.start(5);
        const std::clock_t cpu0 = std::clock();
        measure->trigger();
        const double cpu = double(std::clock() - cpu0) / CLOCKS_PER_SEC;
        timer.stop();
        cpuShare = std::max(cpuShare, cpu / (clock.elapsed() / 1000.0));
    }
    state.counters["cpu_share_pct"] = 100.0 * cpuShare;
    state.counters["worst_timer_lateness_ms"] = double(worstLateness);
}
BENCHMARK(BM_WindowWaitsOutASweep)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithApplication(argc, argv);
}
