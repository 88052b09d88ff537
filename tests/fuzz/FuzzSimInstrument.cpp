// The simulated instrument fed any byte stream, in writes of any length, read back in between.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "sim/SimInstrument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    Vo::Sim::TSimInstrument instrument;
    // One sweep block is the largest read the loop asks for.
    std::vector<std::uint8_t> readBack(Vo::Sim::TSimInstrument::kSweepBlockBytes);

    while (input.remaining_bytes() > 0) {
        // Choices 2 to 7 all write, so six of eight steps feed bytes in and output can build up
        // between reads.
        switch (input.ConsumeIntegralInRange(0, 7)) {
        case 0: {
            const std::size_t pending = instrument.PendingOutput();
            const std::size_t asked = input.ConsumeIntegralInRange<std::size_t>(0, readBack.size());
            const std::size_t got = instrument.Transmit(readBack.data(), asked);
            // A read gets no more than it asked for and no more than was pending. It must also
            // remove exactly what it returned from the pending output.
            if (got > asked || got > pending || instrument.PendingOutput() != pending - got)
                std::abort();
            break;
        }
        case 1:
            instrument.PurgeOutput();
            if (instrument.PendingOutput() != 0)
                std::abort();
            break;
        default: {
            // 1 to 64 bytes are asked for; near the end of the input fewer, even none, may come
            // back.
            const std::vector<std::uint8_t> bytes =
                input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(1, 64));
            instrument.Receive(bytes.data(), bytes.size());
            break;
        }
        }
    }
    (void)instrument.ProtocolErrorText();
    return 0;
}
