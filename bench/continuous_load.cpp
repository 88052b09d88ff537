// What a continuous measurement costs while it waits on the instrument in real time: the main
// window on the simulated instrument, the operator's "Непрерывное измерение" (Ctrl+F5) pressed,
// and pressed again after a while. Meanwhile another thread posts an event to the window's
// thread every few milliseconds, as the desktop would, and the delay until each is handled is
// recorded.
//
//   bench_continuous_load [--seconds S] [--runs N] [--period-ms P] [--yield-us U]
//
// Prints, for each run, the processor time of the whole process as a share of one core over
// the wall-clock time of the run, the window thread's own share, the sweeps done and the
// delays of the posted events; busy_max is the most processor time the kernel charged to the
// window's thread while one event waited (on a virtual machine that includes time the host took
// the processor away, so compare it with the bare loop's); load is the machine's one-minute load
// average over the run. Runs on the offscreen platform unless another is asked for.
#include <QApplication>
#include <QEvent>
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
#include "ProcessFigures.h"
#include "SimulatedWindow.h"
#include "shell/EventWait.h"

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
    unsigned Sweeps = 0;
    std::vector<TDelay> Delays;
};

TRunFigures RunContinuously(TSimulatedWindow& bench, TProbeReceiver& probe, int seconds)
{
    QAction& toggle = bench.Action("barBtn_APFVar_PermanentMeasuring");
    TRunFigures figures;
    const unsigned sweeps0 = bench.Instrument().SweepCount();
    const double process0 = ProcessFigures::ProcessCpuSeconds();
    const double thread0 = ProcessFigures::ThreadCpuSeconds();
    const auto wall0 = TClock::now();

    // The second press ends the run after the sweep under way; the figures are those of the
    // time between the presses.
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &bench.Window(), [&] {
        const double wall = MillisecondsBetween(wall0, TClock::now()) / 1000.0;
        figures.WallSeconds = wall;
        figures.ProcessCpuShare = (ProcessFigures::ProcessCpuSeconds() - process0) / wall;
        figures.ThreadCpuShare = (ProcessFigures::ThreadCpuSeconds() - thread0) / wall;
        figures.Sweeps = bench.Instrument().SweepCount() - sweeps0;
        figures.Delays = probe.Stop();
        toggle.trigger();
    });
    probe.Start();
    toggle.trigger(); // returns when the run has ended
    return figures;
}

// The same length of time in a bare wait loop of the same shape, the window open but idle: what
// the machine itself charges for waiting like this and how late it lets the events be.
TRunFigures RunBareWaits(TProbeReceiver& probe, int seconds, const std::function<void()>& yield)
{
    TRunFigures figures;
    const double process0 = ProcessFigures::ProcessCpuSeconds();
    const double thread0 = ProcessFigures::ThreadCpuSeconds();
    const auto wall0 = TClock::now();
    const auto end = wall0 + std::chrono::seconds(seconds);
    probe.Start();
    while (TClock::now() < end) {
        QCoreApplication::processEvents();
        yield();
    }
    const double wall = MillisecondsBetween(wall0, TClock::now()) / 1000.0;
    figures.WallSeconds = wall;
    figures.ProcessCpuShare = (ProcessFigures::ProcessCpuSeconds() - process0) / wall;
    figures.ThreadCpuShare = (ProcessFigures::ThreadCpuSeconds() - thread0) / wall;
    figures.Delays = probe.Stop();
    return figures;
}

// Whole numbers after the options that take one; what is not given keeps its default.
int ArgumentAfter(int argc, char** argv, const char* name, int fallback, int least)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::max(least, std::atoi(argv[i + 1]));
    return fallback;
}

std::vector<double> Column(const std::vector<TDelay>& delays, double TDelay::*field)
{
    std::vector<double> column;
    column.reserve(delays.size());
    for (const TDelay& d : delays)
        column.push_back(d.*field);
    return column;
}

double Largest(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

// One row of figures, kept for the medians.
class TTable {
public:
    static void PrintHeader()
    {
        std::printf("%-6s %7s %10s %10s %7s %7s %10s %10s %10s %10s %6s\n", "phase", "wall_s", "cpu_proc%",
                    "cpu_main%", "sweeps", "events", "delay_med", "delay_p99", "delay_max", "busy_max", "load");
    }

    void Add(const char* phase, const TRunFigures& f, double load)
    {
        const std::vector<double> wall = Column(f.Delays, &TDelay::Wall);
        const std::vector<double> busy = Column(f.Delays, &TDelay::WindowThreadBusy);
        std::printf("%-6s %7.2f %10.2f %10.2f %7u %7zu %8.2fms %8.2fms %8.2fms %8.2fms %6.2f\n", phase,
                    f.WallSeconds, 100.0 * f.ProcessCpuShare, 100.0 * f.ThreadCpuShare, f.Sweeps, f.Delays.size(),
                    ProcessFigures::Quantile(wall, 0.5), ProcessFigures::Quantile(wall, 0.99), Largest(wall),
                    Largest(busy), load);
        FProcess.push_back(100.0 * f.ProcessCpuShare);
        FThread.push_back(100.0 * f.ThreadCpuShare);
        FWorst.push_back(Largest(wall));
        FP99.push_back(ProcessFigures::Quantile(wall, 0.99));
        FMedian.push_back(ProcessFigures::Quantile(wall, 0.5));
    }

    void PrintMedians(const char* what) const
    {
        std::printf("%s, median of %zu: processor %.2f %% of one core, window thread %.2f %%; event delay: worst "
                    "%.2f ms, 99th percentile %.2f ms, median %.2f ms\n",
                    what, FProcess.size(), ProcessFigures::Quantile(FProcess, 0.5),
                    ProcessFigures::Quantile(FThread, 0.5), ProcessFigures::Quantile(FWorst, 0.5),
                    ProcessFigures::Quantile(FP99, 0.5), ProcessFigures::Quantile(FMedian, 0.5));
    }

private:
    std::vector<double> FProcess, FThread, FWorst, FP99, FMedian;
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
    TSimulatedWindow bench(nullptr, idle);
    // One single measurement first, so that preparing the sweep and the first drawing of the
    // graphs are not counted.
    bench.Action("barBtn_APFVar_Measure").trigger();
    // The bare loop waits as the window does unless told otherwise.
    const std::function<void()> bareYield = idle ? idle : std::function<void()>(WaitForEventsOneSlice);

    TProbeReceiver probe;
    const TProbePoster poster(probe, std::chrono::milliseconds(period));
    std::printf("continuous measurement with real waits, %d s a run, an event posted every %d ms, yield %s\n",
                seconds, period, yieldUs > 0 ? QByteArray::number(yieldUs).append(" us").constData() : "the window's own");
    std::printf("each run follows a bare wait loop of the same length (phase \"bare\") for comparison\n");
    TTable::PrintHeader();
    TTable measuring;
    TTable bare;
    for (int run = 1; run <= runs; ++run) {
        double load = ProcessFigures::LoadAverage();
        const TRunFigures b = RunBareWaits(probe, seconds, bareYield);
        bare.Add("bare", b, (load + ProcessFigures::LoadAverage()) / 2.0);
        load = ProcessFigures::LoadAverage();
        const TRunFigures f = RunContinuously(bench, probe, seconds);
        measuring.Add("run", f, (load + ProcessFigures::LoadAverage()) / 2.0);
    }
    measuring.PrintMedians("continuous measurement (targets: processor <= 5 %, worst delay <= 10 ms)");
    bare.PrintMedians("bare wait loop");
    return 0;
}
