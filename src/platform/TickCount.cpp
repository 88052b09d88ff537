/*
 * Reads the steady clock as a wrapping 32-bit millisecond count and maps such counts back to
 * steady-clock moments; DefaultTickSource hands out one static TSteadyTickSource that does both.
 */
#include "platform/TickCount.h"

#include <chrono>

namespace Vo {

std::uint32_t GetTickCount()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Only the low 32 bits are kept, so the count wraps.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

std::chrono::steady_clock::time_point TickMoment(std::uint32_t tick, std::chrono::steady_clock::time_point now)
{
    using namespace std::chrono;
    const milliseconds nowMs = duration_cast<milliseconds>(now.time_since_epoch());
    // The unsigned difference read as signed picks the nearest moment: with now at 10 and tick at
    // 4294967290 the difference is 4294967280, read as -16, so the moment lies 16 ms in the past.
    const auto ahead = static_cast<std::int32_t>(tick - static_cast<std::uint32_t>(nowMs.count()));
    return steady_clock::time_point(nowMs + milliseconds(ahead));
}

std::optional<std::chrono::steady_clock::time_point> TSteadyTickSource::MomentOf(std::uint32_t tick) const
{
    return TickMoment(tick, std::chrono::steady_clock::now());
}

ITickSource& DefaultTickSource()
{
    static TSteadyTickSource source;
    return source;
}

} // namespace Vo
