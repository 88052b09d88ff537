// Any device-under-test description, as typed after --simulate.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sim/SimInstrument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Vo::Sim::TSimInstrument instrument;
    const std::string before = instrument.DutDescription();
    std::string error;
    const std::string description(reinterpret_cast<const char*>(data), size);
    // A refused description leaves the model in use and says why.
    if (!instrument.SetDut(description, &error) && (instrument.DutDescription() != before || error.empty()))
        std::abort();
    // What a sweep asks of whatever model is in use.
    for (const double hz : {400e3, 1e6, 30e6, 160e6})
        (void)instrument.Dut().Response(hz);
    return 0;
}
