// Any log file-name pattern at any calendar time.
#include <cstdint>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "log/VoLog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    // Every calendar field takes any int, so negative years, month 0 or hour 99 can reach the
    // expansion.
    Vo::Log::TLogTime at;
    at.Year = input.ConsumeIntegral<int>();
    at.Month = input.ConsumeIntegral<int>();
    at.Day = input.ConsumeIntegral<int>();
    at.Hour = input.ConsumeIntegral<int>();
    at.Minute = input.ConsumeIntegral<int>();
    at.Second = input.ConsumeIntegral<int>();
    // The pattern is taken last because it consumes all the remaining bytes.
    const std::string pattern = input.ConsumeRemainingBytesAsString();
    (void)Vo::Log::ExpandFileNamePattern(pattern, at);
    return 0;
}
