// Any text a settings file can hold, read as each kind of remembered value: it is refused or it
// gives a value within the bounds asked for, and a number written reads back the same.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "shell/SettingText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    double min = input.ConsumeFloatingPoint<double>();
    double max = input.ConsumeFloatingPoint<double>();
    if (min > max)
        std::swap(min, max);
    const int low = input.ConsumeIntegral<int>();
    const int high = input.ConsumeIntegralInRange<int>(low, std::numeric_limits<int>::max());
    const std::string text = input.ConsumeRemainingBytesAsString();

    (void)ReadSettingBool(text);
    if (const std::optional<double> number = ReadSettingNumber(text, min, max)) {
        if (!std::isfinite(*number) || *number < min || *number > max)
            std::abort();
        if (ReadSettingNumber(WriteSettingNumber(*number), min, max) != number)
            std::abort();
    }
    if (const std::optional<int> whole = ReadSettingInteger(text, low, high))
        if (*whole < low || *whole > high)
            std::abort();
    if (const std::optional<std::string> kept = ReadSettingText(text))
        if (*kept != text || kept->size() > kMaxSettingText)
            std::abort();
    return 0;
}
