#pragma once

#include <cstdint>
#include <string_view>

namespace Vo::Formats {

// The CRC-32 of zip, PNG and Ethernet (reflected polynomial 0xEDB88320), so a file's checksum can
// be checked with any tool: Python's zlib.crc32 gives the same number.
std::uint32_t Crc32(std::string_view bytes);

} // namespace Vo::Formats
