#pragma once

#include <cstdint>

namespace Vo {

// Bits shift+7..shift of a word, as frames and tables carry them.
constexpr std::uint8_t ByteOf(std::uint32_t word, int shift)
{
    return static_cast<std::uint8_t>(word >> shift);
}

} // namespace Vo
