// What a continuous measurement costs while it waits on the instrument in real time: the main
// window on the simulated instrument, the operator's "Непрерывное измерение" (Ctrl+F5) pressed,
// and pressed again after a while. Each run has three phases of the same length:
//   idle    the window open but idle in its own event loop, an event posted to it every few
//           milliseconds from another thread: how late the machine itself lets an event be;
//   quiet   the continuous measurement alone: processor time, wake-ups of the window's thread,
//           and how late each of the generator's waits ended after its due time;
//   probed  the continuous measurement with the posted events: how late each is handled.
//
//   bench_continuous_load [--seconds S] [--runs N] [--period-ms P] [--yield-us U]
//
// cpu_proc% is the processor time of the whole process as a share of one core over the phase's
// wall-clock time, cpu_main% the window thread's own; wake/s are the window thread's voluntary
// context switches a second (each sleep that ended in a wake-up; the posted events add their own
// in the idle and probed phases); busy_max is the most processor time the kernel charged to the
// window's thread while one event waited (on a virtual machine that includes time the host took
// the processor away); late_* is how long after its due millisecond began each wait ended, own_*
// the same less the time the woken thread then waited for a processor held by other work; load
// is the machine's one-minute load average. Runs on the offscreen platform unless another is
// asked for. It uses nothing of the window but its options, so it builds against older versions.
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

#include <pthread.h>
#include <time.h>
#include <vector>

#include "QtBench.h"
#include "BenchArguments.h"
#include "ProcessFigures.h"
#include "SimulatedWindow.h"
#include "WaitProbe.h"

namespace {

using TClock = std::chrono::steady_clock;

double MillisecondsBetween(TClock::time_point from, TClock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

const QEvent::Type kProbeEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

double CpuClockSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Carries the moment it was posted, and how much processor time the window's thread had used
// by then: what that thread spends before it gets to the event tells a delay of its own work
// from one where the machine did not run it.
class TProbeEvent final : public QEvent {
public:
    explicit TProbeEvent(clockid_t windowThreadClock)
        : QEvent(kProbeEventType), Posted(TClock::now()), WindowThreadCpu(CpuClockSeconds(windowThreadClock))
    {
    }
    const TClock::time_point Posted;
    const double WindowThreadCpu;
};

struct TDelay {
    double Wall; // ms
    double WindowThreadBusy; // ms of processor time the window's thread used meanwhile
};

// Lives in the window's thread and notes how long each probe waited to be handled.
class TProbeReceiver final : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() != kProbeEventType)
            return QObject::event(e);
        const auto* probe = static_cast<TProbeEvent*>(e);
        const double wall = MillisecondsBetween(probe->Posted, TClock::now());
        const double busy = 1000.0 * (CpuClockSeconds(CLOCK_THREAD_CPUTIME_ID) - probe->WindowThreadCpu);
        if (FRecording)
            FDelays.push_back({wall, busy});
        return true;
    }

    void Start()
    {
        FDelays.clear();
        FRecording = true;
    }
    std::vector<TDelay> Stop()
    {
        FRecording = false;
        return FDelays;
    }

private:
    bool FRecording = false;
    std::vector<TDelay> FDelays;
};

// Posts a probe at a steady cadence from a thread of its own until it is destroyed.
class TProbePoster {
public:
    // Call from the window's thread.
    TProbePoster(TProbeReceiver& receiver, std::chrono::milliseconds period)
        : FThread([this, &receiver, period, windowThread = pthread_self()] {
              clockid_t windowThreadClock{};
              pthread_getcpuclockid(windowThread, &windowThreadClock);
              auto next = TClock::now();
              while (!FStop.load()) {
                  next += period;
                  std::this_thread::sleep_until(next);
                  QCoreApplication::postEvent(&receiver, new TProbeEvent(windowThreadClock)); // the queue owns it
              }
          })
    {
    }
    ~TProbePoster()
    {
        FStop.store(true);
        FThread.join();
    }
    TProbePoster(const TProbePoster&) = delete;
    TProbePoster& operator=(const TProbePoster&) = delete;

private:
    std::atomic<bool> FStop{false};
    std::thread FThread;
};

struct TRunFigures {
    double WallSeconds = 0.0;
    double ProcessCpuShare = 0.0; // of one core
    double ThreadCpuShare = 0.0;
    double ThreadWakeUpsPerSecond = 0.0;
    unsigned Sweeps = 0;
    std::vector<TDelay> Delays;
    std::vector<TWaitProbe::TLateness> Lateness; // one a wait
};

// Figures of the window's thread and the process over a stretch of time.
class TStretch {
public:
    TStretch()
        : FProcess(ProcessFigures::ProcessCpuSeconds()), FThread(ProcessFigures::ThreadCpuSeconds()),
          FWakeUps(ProcessFigures::ThreadWakeUps()), FWall(TClock::now())
    {
    }

    void End(TRunFigures& figures) const
    {
        const double wall = MillisecondsBetween(FWall, TClock::now()) / 1000.0;
        figures.WallSeconds = wall;
        figures.ProcessCpuShare = (ProcessFigures::ProcessCpuSeconds() - FProcess) / wall;
        figures.ThreadCpuShare = (ProcessFigures::ThreadCpuSeconds() - FThread) / wall;
        figures.ThreadWakeUpsPerSecond = static_cast<double>(ProcessFigures::ThreadWakeUps() - FWakeUps) / wall;
    }

private:
    const double FProcess;
    const double FThread;
    const long FWakeUps;
    const TClock::time_point FWall;
};

// The run first sends the time per point (one frame, 20 ms); then every sweep waits out a frame
// before the upload, one after the start frame, and the sweep's 1000 ms.
const std::vector<std::uint32_t> kRunStartWaits = {20};
const std::vector<std::uint32_t> kSweepWaits = {20, 20, 1000};

TRunFigures RunContinuously(TSimulatedWindow& bench, TWaitProbe& ticks, TProbeReceiver& probe, int seconds)
{
    QAction& toggle = bench.Action("barBtn_APFVar_PermanentMeasuring");
    TRunFigures figures;
    const unsigned sweeps0 = bench.Instrument().SweepCount();
    const TStretch stretch;

    // The second press ends the run after the sweep under way; the figures are those of the
    // time between the presses.
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &bench.Window(), [&] {
        stretch.End(figures);
        figures.Sweeps = bench.Instrument().SweepCount() - sweeps0;
        figures.Delays = probe.Stop();
        toggle.trigger();
    });
    probe.Start();
    ticks.Start();
    toggle.trigger(); // returns when the run has ended
    ticks.Stop();
    figures.Lateness = ticks.Lateness(kRunStartWaits, kSweepWaits);
    return figures;
}

// The window open and idle in its own event loop for the same length of time: what the machine
// charges for an idle window and how late it lets the events be.
TRunFigures RunIdle(TProbeReceiver& probe, int seconds)
{
    TRunFigures figures;
    const TStretch stretch;
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &loop, [&] {
        stretch.End(figures);
        figures.Delays = probe.Stop();
        loop.quit();
    });
    probe.Start();
    loop.exec();
    return figures;
}

// The rows of one phase, kept for the medians.
class TTable {
public:
    static void PrintHeader()
    {
        std::printf("%-6s %6s %9s %9s %7s %6s %6s %9s %9s %9s %9s %9s %9s %9s %9s %5s\n", "phase", "wall_s",
                    "cpu_proc%", "cpu_main%", "wake/s", "sweeps", "events", "delay_med", "delay_p99", "delay_max",
                    "busy_max", "late_med", "late_p99", "own_med", "own_p99", "load");
    }

    void Add(const char* phase, const TRunFigures& f, double load)
    {
        const std::vector<double> wall = ProcessFigures::Column(f.Delays, &TDelay::Wall);
        const std::vector<double> busy = ProcessFigures::Column(f.Delays, &TDelay::WindowThreadBusy);
        const std::vector<double> late = ProcessFigures::Column(f.Lateness, &TWaitProbe::TLateness::Ms);
        const std::vector<double> own = ProcessFigures::Column(f.Lateness, &TWaitProbe::TLateness::OwnMs);
        std::printf("%-6s %6.2f %9.2f %9.2f %7.1f %6u %6zu %7.2fms %7.2fms %7.2fms %7.2fms %7.3fms %7.3fms %7.3fms "
                    "%7.3fms %5.2f\n",
                    phase, f.WallSeconds, 100.0 * f.ProcessCpuShare, 100.0 * f.ThreadCpuShare,
                    f.ThreadWakeUpsPerSecond, f.Sweeps, f.Delays.size(), ProcessFigures::Quantile(wall, 0.5),
                    ProcessFigures::Quantile(wall, 0.99), ProcessFigures::Largest(wall), ProcessFigures::Largest(busy),
                    ProcessFigures::Quantile(late, 0.5), ProcessFigures::Quantile(late, 0.99),
                    ProcessFigures::Quantile(own, 0.5), ProcessFigures::Quantile(own, 0.99), load);
        std::fflush(stdout);
        FProcess.push_back(100.0 * f.ProcessCpuShare);
        FThread.push_back(100.0 * f.ThreadCpuShare);
        FWakeUps.push_back(f.ThreadWakeUpsPerSecond);
        if (!f.Delays.empty()) {
            FWorst.push_back(ProcessFigures::Largest(wall));
            FP99.push_back(ProcessFigures::Quantile(wall, 0.99));
            FMedian.push_back(ProcessFigures::Quantile(wall, 0.5));
        }
        FLateness.insert(FLateness.end(), late.begin(), late.end());
        FOwnLateness.insert(FOwnLateness.end(), own.begin(), own.end());
    }

    void PrintMedians(const char* what) const
    {
        std::printf("%s, median of %zu runs: processor %.2f %% of one core, window thread %.2f %%, %.1f wake-ups a "
                    "second",
                    what, FProcess.size(), ProcessFigures::Quantile(FProcess, 0.5),
                    ProcessFigures::Quantile(FThread, 0.5), ProcessFigures::Quantile(FWakeUps, 0.5));
        if (!FMedian.empty())
            std::printf("; event delay: median %.2f ms, 99th percentile %.2f ms, worst %.2f ms",
                        ProcessFigures::Quantile(FMedian, 0.5), ProcessFigures::Quantile(FP99, 0.5),
                        ProcessFigures::Quantile(FWorst, 0.5));
        if (!FLateness.empty())
            std::printf("; %zu waits ended late by: median %.3f ms, 99th percentile %.3f ms, worst %.3f ms; less "
                        "the run-queue wait: median %.3f ms, 99th percentile %.3f ms, worst %.3f ms",
                        FLateness.size(), ProcessFigures::Quantile(FLateness, 0.5),
                        ProcessFigures::Quantile(FLateness, 0.99), ProcessFigures::Largest(FLateness),
                        ProcessFigures::Quantile(FOwnLateness, 0.5), ProcessFigures::Quantile(FOwnLateness, 0.99),
                        ProcessFigures::Largest(FOwnLateness));
        std::printf("\n");
    }

private:
    std::vector<double> FProcess, FThread, FWakeUps, FWorst, FP99, FMedian, FLateness, FOwnLateness;
};

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatformUnlessAsked();
    QApplication app(argc, argv);
    const int seconds = ArgumentAfter(argc, argv, "--seconds", 10, 1);
    const int runs = ArgumentAfter(argc, argv, "--runs", 3, 1);
    const int period = ArgumentAfter(argc, argv, "--period-ms", 5, 1);
    // For trying other yields of a wait; 0 is the window's own.
    const int yieldUs = ArgumentAfter(argc, argv, "--yield-us", 0, 0);

    std::function<void()> idle;
    if (yieldUs > 0)
        idle = [yieldUs] { std::this_thread::sleep_for(std::chrono::microseconds(yieldUs)); };
    TWaitProbe ticks;
    TSimulatedWindow bench(&ticks, idle);
    // One single measurement first, so that preparing the sweep and the first drawing of the
    // graphs are not counted.
    bench.Action("barBtn_APFVar_Measure").trigger();

    TProbeReceiver probe;
    std::printf("continuous measurement with real waits, %d s a phase, an event posted every %d ms in the idle and "
                "probed phases, yield %s\n",
                seconds, period, yieldUs > 0 ? QByteArray::number(yieldUs).append(" us").constData() : "the window's own");
    TTable::PrintHeader();
    TTable idleTable;
    TTable quietTable;
    TTable probedTable;
    for (int run = 1; run <= runs; ++run) {
        double load = ProcessFigures::LoadAverage();
        {
            const TProbePoster poster(probe, std::chrono::milliseconds(period));
            const TRunFigures f = RunIdle(probe, seconds);
            idleTable.Add("idle", f, (load + ProcessFigures::LoadAverage()) / 2.0);
        }
        load = ProcessFigures::LoadAverage();
        {
            const TRunFigures f = RunContinuously(bench, ticks, probe, seconds);
            quietTable.Add("quiet", f, (load + ProcessFigures::LoadAverage()) / 2.0);
        }
        load = ProcessFigures::LoadAverage();
        {
            const TProbePoster poster(probe, std::chrono::milliseconds(period));
            const TRunFigures f = RunContinuously(bench, ticks, probe, seconds);
            probedTable.Add("probed", f, (load + ProcessFigures::LoadAverage()) / 2.0);
        }
    }
    quietTable.PrintMedians("continuous measurement (targets: processor <= 1.5 %, <= 100 wake-ups a second, waits "
                            "end <= 1 ms late)");
    probedTable.PrintMedians("with posted events (target: delay median and 99th percentile <= 10 ms)");
    idleTable.PrintMedians("idle window, for comparison");
    return 0;
}
