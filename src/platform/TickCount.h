#pragma once

#include <cstdint>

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
};

class TSteadyTickSource final : public ITickSource {
public:
    std::uint32_t Now() override { return GetTickCount(); }
};

// The steady clock for everyone who was not given another source.
ITickSource& DefaultTickSource();

// Milliseconds from `since` to `now`, right across the wrap of the counter.
inline std::uint32_t TicksSince(std::uint32_t since, std::uint32_t now) { return now - since; }

} // namespace Vo
