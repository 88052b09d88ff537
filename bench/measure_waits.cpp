// What tarven-measure costs while it waits on the instrument: the whole command line, in this
// process, on the simulated instrument with the real clock, `--simulate --sweeps N --quiet`.
//
//   bench_measure_waits [--sweeps N] [--runs R]
//
// For each run: the wall-clock time of the whole measurement and its excess over the protocol's
// N x 1040 ms, the processor time as a share of one core, the voluntary context switches a
// second (each sleep that ended in a wake-up), and how late each of the generator's waits ended
// after its due millisecond began ("own": less the time the woken thread then waited for a
// processor that other work held). It uses nothing of the command line but its entry and the
// clock it reads, so it builds against older versions.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "BenchArguments.h"
#include "ProcessFigures.h"
#include "WaitProbe.h"
#include "cli/MeasureMain.h"
#include "cli/MeasureRun.h"

int main(int argc, char** argv)
{
    const int sweeps = ArgumentAfter(argc, argv, "--sweeps", 12);
    const int runs = ArgumentAfter(argc, argv, "--runs", 3);
    using TClock = std::chrono::steady_clock;

    // Switching to frequency-response mode waits out its reset and set-up frames (there is no link
    // yet), connecting sends both again, preparing sends the time per point; then every sweep waits
    // out two frames and itself; closing sends the reset again.
    const std::vector<std::uint32_t> prefix = {20, 20, 20, 20, 20};
    const std::vector<std::uint32_t> cycle = {20, 20, 1000};

    std::printf("tarven-measure --simulate --sweeps %d --quiet, in process, real clock\n", sweeps);
    std::printf("%4s %8s %10s %9s %8s %6s %9s %9s %9s %9s %5s\n", "run", "wall_s", "excess_ms", "cpu%", "wake/s",
                "waits", "late_med", "late_p99", "own_med", "own_p99", "load");
    std::vector<double> cpu, wakeUps, excess, lateness, ownLateness;
    for (int run = 1; run <= runs; ++run) {
        TWaitProbe ticks;
        std::ostringstream out, err;
        std::istringstream in;
        const double load0 = ProcessFigures::LoadAverage();
        const double cpu0 = ProcessFigures::ProcessCpuSeconds();
        const long wake0 = ProcessFigures::ProcessWakeUps();
        const TClock::time_point wall0 = TClock::now();
        ticks.Start();
        const int code = Vo::Cli::MeasureMain({"--simulate", "--sweeps", std::to_string(sweeps), "--quiet"}, out, err,
                                              in, [&ticks](Vo::Cli::TMeasureRun& r) { r.SetTickSource(&ticks); });
        const double wall = std::chrono::duration<double>(TClock::now() - wall0).count();
        ticks.Stop();
        if (code != 0) {
            std::fprintf(stderr, "the measurement failed (%d): %s\n", code, err.str().c_str());
            return 1;
        }
        const double share = 100.0 * (ProcessFigures::ProcessCpuSeconds() - cpu0) / wall;
        const double perSecond = static_cast<double>(ProcessFigures::ProcessWakeUps() - wake0) / wall;
        const double over = 1000.0 * wall - 1040.0 * sweeps;
        const std::vector<TWaitProbe::TLateness> waits = ticks.Lateness(prefix, cycle);
        const std::vector<double> late = ProcessFigures::Column(waits, &TWaitProbe::TLateness::Ms);
        const std::vector<double> own = ProcessFigures::Column(waits, &TWaitProbe::TLateness::OwnMs);
        std::printf("%4d %8.3f %10.1f %9.2f %8.1f %6zu %7.3fms %7.3fms %7.3fms %7.3fms %5.2f\n", run, wall, over,
                    share, perSecond, late.size(), ProcessFigures::Quantile(late, 0.5),
                    ProcessFigures::Quantile(late, 0.99), ProcessFigures::Quantile(own, 0.5),
                    ProcessFigures::Quantile(own, 0.99), (load0 + ProcessFigures::LoadAverage()) / 2.0);
        std::fflush(stdout);
        cpu.push_back(share);
        wakeUps.push_back(perSecond);
        excess.push_back(over);
        lateness.insert(lateness.end(), late.begin(), late.end());
        ownLateness.insert(ownLateness.end(), own.begin(), own.end());
    }
    std::printf("median of %d runs: processor %.2f %% of one core, %.1f wake-ups a second, %.1f ms over %d x 1040 ms "
                "(targets: <= 1 %%, <= 60 a second); %zu waits ended late by: median %.3f ms, 99th percentile "
                "%.3f ms, worst %.3f ms; less the run-queue wait: median %.3f ms, 99th percentile %.3f ms, worst "
                "%.3f ms (target: <= 1 ms)\n",
                runs, ProcessFigures::Quantile(cpu, 0.5), ProcessFigures::Quantile(wakeUps, 0.5),
                ProcessFigures::Quantile(excess, 0.5), sweeps, lateness.size(), ProcessFigures::Quantile(lateness, 0.5),
                ProcessFigures::Quantile(lateness, 0.99), ProcessFigures::Largest(lateness), ProcessFigures::Quantile(ownLateness, 0.5),
                ProcessFigures::Quantile(ownLateness, 0.99), ProcessFigures::Largest(ownLateness));
    return 0;
}
