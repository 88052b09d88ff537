#pragma once

// The generator's clock with a recorder: it reads the steady clock as the program's own tick
// source does and keeps every reading with the moment it was taken and how long the reading
// thread had waited on a run queue by then (/proc/thread-self/schedstat). Told the lengths of
// the waits in the order they ran, it says how late each one ended: from the moment its due
// millisecond began to the reading that ended it, and the same less the time the thread, woken
// for that reading, waited for a processor that other work held. It needs nothing of the program
// but the tick source, so the same measure runs against an older build.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/TickCount.h"

class TWaitProbe final : public Vo::ITickSource {
public:
    using TClock = std::chrono::steady_clock;

    struct TLateness {
        double Ms;       // from the due moment to the reading that ended the wait
        double OwnMs;    // the same less the run-queue wait of the last wake-up
    };

    TWaitProbe() = default;
    ~TWaitProbe()
    {
        if (FSchedStat >= 0)
            close(FSchedStat);
    }
    TWaitProbe(const TWaitProbe&) = delete;
    TWaitProbe& operator=(const TWaitProbe&) = delete;

    std::uint32_t Now() override
    {
        const TClock::time_point now = TClock::now();
        const std::int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
        if (FRecording)
            FReadings.push_back({ms, now, RunQueueNs()});
        return static_cast<std::uint32_t>(ms);
    }

    // Where a tick lies on the steady clock, as the program's own source says, so that a window or
    // a command line that sleeps until a wait is due does so here too. No `override`: a build whose
    // clock interface has no such call simply never asks.
    std::optional<TClock::time_point> MomentOf(std::uint32_t tick) const
    {
        const auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now().time_since_epoch());
        const auto ahead = static_cast<std::int32_t>(tick - static_cast<std::uint32_t>(nowMs.count()));
        return TClock::time_point(nowMs + std::chrono::milliseconds(ahead));
    }

    // Call from the thread whose waits are measured, just before the first reading of a wait.
    void Start()
    {
        if (FSchedStat < 0)
            FSchedStat = open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
        FReadings.clear();
        FRecording = true;
    }
    void Stop() { FRecording = false; }

    // How late each wait ended. The waits ran `first`, then `cycle` over and over (lengths in ms);
    // a wait still under way when recording stopped is left out.
    std::vector<TLateness> Lateness(const std::vector<std::uint32_t>& first, const std::vector<std::uint32_t>& cycle) const
    {
        std::vector<TLateness> late;
        std::size_t i = 0;
        for (std::size_t wait = 0; i < FReadings.size(); ++wait) {
            const std::uint32_t length =
                wait < first.size() ? first[wait] : cycle[(wait - first.size()) % cycle.size()];
            const std::int64_t due = FReadings[i].Ms + length;
            std::size_t end = i + 1;
            while (end < FReadings.size() && FReadings[end].Ms < due)
                ++end;
            if (end == FReadings.size())
                break;
            const TClock::time_point dueMoment{std::chrono::milliseconds(due)};
            const double ms = std::chrono::duration<double, std::milli>(FReadings[end].At - dueMoment).count();
            const double queued = static_cast<double>(FReadings[end].RunQueueNs - FReadings[end - 1].RunQueueNs) / 1e6;
            late.push_back({ms, ms > queued ? ms - queued : 0.0});
            i = end + 1;
        }
        return late;
    }

private:
    struct TReading {
        std::int64_t Ms;
        TClock::time_point At;
        std::int64_t RunQueueNs;
    };

    // The second figure of schedstat: nanoseconds spent runnable but waiting for a processor.
    std::int64_t RunQueueNs() const
    {
        char text[96];
        const ssize_t n = FSchedStat >= 0 ? pread(FSchedStat, text, sizeof text - 1, 0) : -1;
        if (n <= 0)
            return 0;
        text[n] = '\0';
        char* rest = nullptr;
        std::strtoll(text, &rest, 10);
        return std::strtoll(rest, nullptr, 10);
    }

    bool FRecording = false;
    int FSchedStat = -1;
    std::vector<TReading> FReadings;
};
