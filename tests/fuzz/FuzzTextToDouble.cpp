// Any text typed into a row, and any number a row shows, through the parser.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "common/Cmnroutines.h"
#include "common/GridValue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const double number = input.ConsumeFloatingPoint<double>();
    const std::string text = input.ConsumeRemainingBytesAsString();

    double value = 0.0;
    if (TextToDouble(text, value))
        (void)FormatEngText(value, "%.4g %s");
    double fromGrid = 0.0;
    (void)VariantToDouble(TGridValue(text), fromGrid);

    // A finite number the grid shows must read back as the same number.
    if (std::isfinite(number)) {
        double back = 0.0;
        if (!VariantToDouble(TGridValue(number), back) || back != number)
            std::abort();
    }
    return 0;
}
