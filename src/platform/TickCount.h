#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace Vo {

// Milliseconds of a steady clock, as an unsigned 32-bit counter that wraps after about 49.7 days.
// Waits compare readings as unsigned differences, so they stay right across the wrap.
std::uint32_t GetTickCount();

// Where waits read the time. The program uses the steady clock; tests put a fake clock here,
// so that no test waits in real time.
class ITickSource {
public:
    virtual ~ITickSource() = default;
    virtual std::uint32_t Now() = 0;
    // The moment of the steady clock at which this clock reads `tick`, so that a wait can sleep
    // until then. Empty for a clock that real time does not drive (a test's): nothing sleeps on it.
    virtual std::optional<std::chrono::steady_clock::time_point> MomentOf(std::uint32_t /*tick*/) const
    {
        return std::nullopt;
    }
};

class TSteadyTickSource final : public ITickSource {
public:
    std::uint32_t Now() override { return GetTickCount(); }
    std::optional<std::chrono::steady_clock::time_point> MomentOf(std::uint32_t tick) const override;
};

// The steady clock for everyone who was not given another source.
ITickSource& DefaultTickSource();

// Milliseconds from `since` to `now`, right across the wrap of the counter.
inline std::uint32_t TicksSince(std::uint32_t since, std::uint32_t now) { return now - since; }

// The moment GetTickCount() turns to `tick`: the start of that millisecond, taken as the one
// nearest to `now` (within about 24 days either way), so it stays right across the wrap.
std::chrono::steady_clock::time_point TickMoment(std::uint32_t tick, std::chrono::steady_clock::time_point now);

} // namespace Vo
