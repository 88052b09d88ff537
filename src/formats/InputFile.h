#pragma once

#include <cstddef>
#include <string>

namespace Vo::Formats {

// The largest file any reader of ours takes; a measurement file is a few hundred kilobytes.
constexpr std::size_t kMaxInputFileBytes = 64u << 20;

// Reads a whole file to read it as a measurement, curve or calibration. Only a regular file is
// read (a symbolic link is followed), so a FIFO or a device can never keep the program waiting.
// False with error set ("cannot read 'PATH': reason") when it cannot be read or is larger than
// kMaxInputFileBytes.
bool ReadInputFile(const std::string& path, std::string& text, std::string& error);

// The file's name without its folder.
std::string FileNameOf(const std::string& path);

} // namespace Vo::Formats
