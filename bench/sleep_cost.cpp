// What the machine charges for the yield a wait is made of, with no program around it: a plain
// loop of short sleeps, timed by the kernel's accounting. On a virtual machine this floor can
// be most of what waiting costs, so it is the yardstick for the window's processor share.
//
//   bench_sleep_cost [--sleep-us U] [--count N]
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "BenchArguments.h"
#include "ProcessFigures.h"

namespace {

double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    const int sleepUs = ArgumentAfter(argc, argv, "--sleep-us", 1000);
    const int count = ArgumentAfter(argc, argv, "--count", 5000);
    using TClock = std::chrono::steady_clock;

    const double load0 = ProcessFigures::LoadAverage();
    const double cpu0 = ProcessFigures::ThreadCpuSeconds();
    const auto wall0 = TClock::now();
    double worstCpuMs = 0.0;
    double worstWallMs = 0.0;
    for (int i = 0; i < count; ++i) {
        const double c = ThreadCpuMs();
        const auto w = TClock::now();
        std::this_thread::sleep_for(std::chrono::microseconds(sleepUs));
        worstCpuMs = std::max(worstCpuMs, ThreadCpuMs() - c);
        worstWallMs = std::max(worstWallMs, std::chrono::duration<double, std::milli>(TClock::now() - w).count());
    }
    const double wall = std::chrono::duration<double>(TClock::now() - wall0).count();
    const double cpu = ProcessFigures::ThreadCpuSeconds() - cpu0;
    std::printf("%d sleeps of %d us: %.2f %% of one core, %.1f us of processor time a sleep, each %.0f us longer "
                "than asked on average; worst single sleep: %.2f ms wall, %.2f ms processor charged; load %.2f\n",
                count, sleepUs, 100.0 * cpu / wall, 1e6 * cpu / count, 1e6 * (wall / count) - sleepUs, worstWallMs,
                worstCpuMs, (load0 + ProcessFigures::LoadAverage()) / 2.0);
    return 0;
}
