// Both channels given any values, modes and modulation settings, applied to the simulated
// instrument through the USB transport, which must understand all it is sent.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <fuzzer/FuzzedDataProvider.h>

#include "FakeTickSource.h"
#include "link/FTD2xxDev.h"
#include "model/DividerOverflowError.h"
#include "model/KVMathFunction.h"
#include "model/Kelvo.h"
#include "model/KelvoChannel.h"
#include "model/KelvoDDSModulation.h"
#include "model/KelvoExtModulation.h"
#include "model/KelvoIntModulation.h"
#include "model/KelvoLFM.h"
#include "model/KelvoTuner.h"
#include "sim/SimDriver.h"

namespace {

// The ranges reach one or two values past each end of a sensible setting, so each setter's
// refusals are exercised too. The doubles can be NaN or infinite.
void SetFunction(FuzzedDataProvider& input, Vo::TKVMathFunction& function)
{
    // Counts are kept to what a table can sensibly hold; the size limit itself is the setter's.
    function.SetCount(input.ConsumeIntegralInRange(-2, 70000));
    function.SetWide(input.ConsumeIntegralInRange(-1, 5));
    function.SetOffset(input.ConsumeFloatingPoint<double>());
    function.SetAmplitude(input.ConsumeFloatingPoint<double>());
    function.SetLittleEndian(input.ConsumeBool());
    function.SetForward(input.ConsumeBool());
    function.SetHalfPeriod(input.ConsumeBool());
    function.SetShape(input.ConsumeIntegralInRange(-1, 4));
    function.SetDuty(input.ConsumeFloatingPoint<double>());
}

// Each call makes one of twelve kinds of change on the given channel: a basic value, the mode, the
// tuner, internal, external or DDS modulation, the LFM timings, or a modulation's function table.
void Change(FuzzedDataProvider& input, Vo::TKelvoChannel& channel)
{
    switch (input.ConsumeIntegralInRange(0, 11)) {
    case 0:
        channel.SetFrequency(input.ConsumeFloatingPoint<double>());
        break;
    case 1:
        channel.SetLevel(input.ConsumeFloatingPoint<double>());
        break;
    case 2:
        channel.SetPhase(input.ConsumeFloatingPoint<double>());
        break;
    case 3:
        // The range starts at -1, so a negative mode reaches the setter.
        channel.SetMode(input.ConsumeIntegralInRange(-1, 6));
        break;
    case 4:
        channel.SetOpen(input.ConsumeBool());
        break;
    case 5:
        channel.Tuner()->SetParam(input.ConsumeIntegralInRange(-1, 3));
        channel.Tuner()->SetDepth(input.ConsumeIntegral<std::uint8_t>());
        break;
    case 6: {
        Vo::TKelvoIntModulation& modulation = *channel.IntModulation();
        modulation.SetParam(input.ConsumeIntegralInRange(-1, 3));
        modulation.SetModFrequency(input.ConsumeFloatingPoint<double>());
        modulation.SetAMDepth(input.ConsumeFloatingPoint<double>());
        modulation.SetFreqDeviation(input.ConsumeFloatingPoint<double>());
        modulation.SetPhaseDeviation(input.ConsumeFloatingPoint<double>());
        break;
    }
    case 7:
        SetFunction(input, channel.IntModulation()->Function());
        break;
    case 8:
        channel.ExtModulation()->SetParam(input.ConsumeIntegralInRange(-1, 3));
        channel.ExtModulation()->SetDepth(input.ConsumeIntegral<std::uint8_t>());
        break;
    case 9: {
        Vo::TKelvoLFM& lfm = *channel.LFM();
        lfm.SetUpperFreq(input.ConsumeFloatingPoint<double>());
        lfm.SetT0(input.ConsumeIntegral<std::uint32_t>());
        lfm.SetT1(input.ConsumeIntegral<std::uint32_t>());
        lfm.SetT2(input.ConsumeIntegral<std::uint32_t>());
        lfm.SetT3(input.ConsumeIntegral<std::uint32_t>());
        break;
    }
    case 10: {
        Vo::TKelvoDDSModulation& dds = *channel.DDSModulation();
        dds.SetKeying(input.ConsumeIntegralInRange(-1, 3));
        dds.SetParam(input.ConsumeIntegralInRange(-1, 3));
        // One index, from -1 to kSymbols inclusive, serves the frequency, phase and time setters
        // of the same symbol, so both ends of that range reach all three setters.
        const int k = input.ConsumeIntegralInRange(-1, Vo::TKelvoDDSModulation::kSymbols);
        dds.SetKeyFreq(k, input.ConsumeFloatingPoint<double>());
        dds.SetKeyPhase(k, input.ConsumeFloatingPoint<double>());
        dds.SetKeyTime(k, input.ConsumeIntegral<std::uint32_t>());
        dds.SetFreqDeviation(input.ConsumeFloatingPoint<double>());
        dds.SetPhaseDeviation(input.ConsumeFloatingPoint<double>());
        dds.SetModFrequency(input.ConsumeFloatingPoint<double>());
        dds.SetMinPoints(input.ConsumeIntegral<std::uint16_t>());
        dds.SetAltEnd(input.ConsumeBool());
        dds.SetHalfPeriod(input.ConsumeBool());
        break;
    }
    case 11:
        SetFunction(input, channel.DDSModulation()->Function());
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    FakeTickSource ticks(0, 50);
    // The generator drives TFTD2xxDev over a simulated driver, whose instrument parses each frame
    // and block it receives. The link is connected before any change is made.
    Vo::Sim::TSimDriver driver;
    Vo::Link::TFTD2xxDev link(driver);
    Vo::TKelvo gen;
    gen.SetTickSource(&ticks);
    gen.AttachLink(&link);
    link.Connect();

    // The divider error is the one refusal an apply pass raises; the next change goes on.
    const auto apply = [](auto&& step) {
        try {
            step();
        } catch (const Vo::TDividerOverflowError&) {
        }
    };
    while (input.remaining_bytes() > 0) {
        // The static_cast gives the conditional a single reference type, TKelvoChannel&, whatever
        // the two getters return.
        Vo::TKelvoChannel& channel = input.ConsumeBool() ? static_cast<Vo::TKelvoChannel&>(*gen.ChannelA())
                                                         : static_cast<Vo::TKelvoChannel&>(*gen.ChannelB());
        // The input picks the channel and then the change; the loop ends when the input runs out.
        apply([&] { Change(input, channel); });
    }
    // After every change, ApplyAll sends the whole state of both channels in one pass.
    apply([&] { gen.ApplyAll(); });
    // Whatever was set, the instrument understood every frame and block it was sent.
    if (!driver.Instrument().ProtocolErrors().empty()) {
        std::fprintf(stderr, "%s\n", driver.Instrument().ProtocolErrorText().c_str());
        std::abort();
    }
    link.Disconnect();
    return 0;
}
