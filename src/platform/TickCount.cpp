#include "platform/TickCount.h"

#include <chrono>

namespace Vo {

std::uint32_t GetTickCount()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

ITickSource& DefaultTickSource()
{
    static TSteadyTickSource source;
    return source;
}

} // namespace Vo
