// Memory over a long continuous measurement: the main window on the simulated instrument, the
// operator's "Непрерывное измерение" (Ctrl+F5) pressed, the waits taken out so that a thousand
// sweeps take seconds, not seventeen minutes. The resident size is read as sweeps complete, and
// the run is stopped with a second press after the last one.
//
//   bench_continuous_memory [--sweeps N]
//
// Also prints the time per sweep of the run, which is the software's whole work per sweep in
// continuous measurement, events and log included. Runs on the offscreen platform unless another
// is asked for.
#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "QtBench.h"
#include "FakeTickSource.h"
#include "BenchArguments.h"
#include "ProcessFigures.h"
#include "SimulatedWindow.h"

namespace {

struct TSample {
    unsigned Sweeps;
    long Resident;
    double CpuSeconds;
    double WallSeconds;
};

qint64 FolderBytes(const QString& path)
{
    qint64 bytes = 0;
    for (const QFileInfo& file : QDir(path).entryInfoList(QDir::Files))
        bytes += file.size();
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatformUnlessAsked();
    QApplication app(argc, argv);
    const unsigned total = static_cast<unsigned>(ArgumentAfter(argc, argv, "--sweeps", 1000, 20));
    std::vector<unsigned> marks = {1, 10, 100};
    for (unsigned m = 250; m < total; m += 250)
        marks.push_back(m);
    marks.push_back(total);
    marks.erase(std::remove_if(marks.begin(), marks.end(), [total](unsigned m) { return m > total; }), marks.end());

    // Every reading of the clock is a second later, so each wait ends after its first round,
    // still handling the window's events once.
    FakeTickSource ticks(0, 1000);
    TSimulatedWindow* window = nullptr;
    std::vector<TSample> samples;
    unsigned base = 0;
    std::size_t next = 0;
    const auto wall0 = std::chrono::steady_clock::now();
    double cpu0 = 0.0;

    // Runs on every wait. Sweep n has been read back and drawn once the instrument has been
    // told to start sweep n + 1.
    auto idle = [&] {
        if (!window || next >= marks.size())
            return;
        const unsigned started = window->Instrument().SweepCount() - base;
        if (started < marks[next] + 1)
            return;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        samples.push_back({marks[next], ProcessFigures::ResidentBytes(), ProcessFigures::ProcessCpuSeconds() - cpu0,
                           wall});
        if (++next == marks.size())
            window->Action("barBtn_APFVar_PermanentMeasuring").trigger(); // the second press
    };

    TSimulatedWindow bench(&ticks, idle);
    std::printf("resident size after connecting: %.1f MiB\n", ProcessFigures::Mebibytes(ProcessFigures::ResidentBytes()));
    window = &bench;
    base = bench.Instrument().SweepCount();
    cpu0 = ProcessFigures::ProcessCpuSeconds();
    bench.Action("barBtn_APFVar_PermanentMeasuring").trigger(); // returns when the run has ended

    std::printf("continuous measurement, waits removed, %u sweeps, machine load %.2f\n", total,
                ProcessFigures::LoadAverage());
    std::printf("%7s %12s %10s %14s\n", "sweep", "resident", "wall_s", "ms_per_sweep");
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const TSample& s = samples[i];
        double perSweep = 0.0;
        if (i > 0)
            perSweep = 1000.0 * (s.WallSeconds - samples[i - 1].WallSeconds) / (s.Sweeps - samples[i - 1].Sweeps);
        std::printf("%7u %8.1f MiB %10.2f %14.2f\n", s.Sweeps, ProcessFigures::Mebibytes(s.Resident), s.WallSeconds,
                    perSweep);
    }
    const auto at = [&](unsigned sweeps) {
        for (const TSample& s : samples)
            if (s.Sweeps == sweeps)
                return s;
        return TSample{0, 0, 0.0, 0.0};
    };
    const TSample first = at(10);
    const TSample last = at(total);
    const unsigned counted = last.Sweeps - first.Sweeps;
    if (samples.size() != marks.size() || counted == 0) {
        std::printf("the run ended before sweep %u\n", total);
        return 1;
    }
    std::printf("resident at sweep 10: %.1f MiB, at sweep %u: %.1f MiB, growth %+.1f KiB\n",
                ProcessFigures::Mebibytes(first.Resident), total, ProcessFigures::Mebibytes(last.Resident),
                static_cast<double>(last.Resident - first.Resident) / 1024.0);
    std::printf("sweeps 10..%u: %.2f ms wall, %.2f ms processor per sweep (target <= 5 ms)\n", total,
                1000.0 * (last.WallSeconds - first.WallSeconds) / counted,
                1000.0 * (last.CpuSeconds - first.CpuSeconds) / counted);
    std::printf("log written: %.1f MiB\n", static_cast<double>(FolderBytes(bench.LogFolder())) / (1024.0 * 1024.0));
    // The simulator keeps every frame it decoded for tests to look at; that record, not the
    // program, is what grows by a few bytes a sweep.
    std::printf("frames the simulated instrument has recorded: %zu (%zu bytes each)\n",
                bench.Instrument().Frames().size(), sizeof(Vo::Sim::TSimInstrument::TFrame));
    return 0;
}
