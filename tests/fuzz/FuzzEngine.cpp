// The value conversions fed any doubles, and the frequency-response engine fed any parameters
// and any result table read back from the meter.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "FakeTickSource.h"
#include "RecordingLink.h"
#include "model/Kelvo.h"
#include "model/KelvoAPFVar.h"
#include "model/ValueCodes.h"

namespace {

// Feeds one arbitrary double, NaN and infinities included, through the conversions. Only
// LevelToCode's upper bound is checked; the other calls just have to run without a fault.
void Conversions(FuzzedDataProvider& input, const Vo::TKelvo& gen)
{
    const double x = input.ConsumeFloatingPoint<double>();
    (void)Vo::RoundHalfUp(x, input.ConsumeIntegral<std::int8_t>());
    (void)Vo::CodeFromDouble(x);
    (void)Vo::Int64FromDouble(x);
    if (Vo::LevelToCode(x) > Vo::kMaxLevelCode)
        std::abort();
    (void)Vo::PhaseToCode(x);
    (void)Vo::PercentToDb(x);
    (void)Vo::DbToPercent(x);
    (void)Vo::PhaseFromCode(input.ConsumeIntegral<std::uint32_t>());
    (void)Vo::LevelFromMeterCode(input.ConsumeIntegral<std::uint32_t>());
    (void)gen.FreqToCode(x);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    FakeTickSource ticks(0, 100);
    RecordingLink link;
    Vo::TKelvo gen;
    gen.SetTickSource(&ticks);
    link.SetConnectedState(true);
    gen.AttachLink(&link);
    Vo::TKelvoAPFVar& apf = *gen.APF();

    for (int i = 0; i < 4; ++i)
        Conversions(input, gen);

    // The range ends, level, phase, stand time and calibration level are arbitrary doubles, so the
    // range may be reversed or non-finite.
    const double beg = input.ConsumeFloatingPoint<double>();
    apf.SetFreqRange(beg, input.ConsumeFloatingPoint<double>());
    apf.SetOutputLevel(input.ConsumeFloatingPoint<double>());
    apf.SetStartPhase(input.ConsumeFloatingPoint<double>());
    apf.SetStandTime(input.ConsumeFloatingPoint<double>());
    // Every fixed-size value is taken before ConsumeRemainingBytes, because that call takes all
    // the bytes left.
    const double calDb = input.ConsumeFloatingPoint<double>();
    (void)Vo::TKelvoAPFVar::FrequencyGrid(input.ConsumeFloatingPoint<double>(), input.ConsumeFloatingPoint<double>());

    // The meter's answer: the rest of the input, short blocks make a failed read.
    std::vector<std::uint8_t> result = input.ConsumeRemainingBytes<std::uint8_t>();
    // Longer input is cut to the size of one result table.
    if (result.size() > Vo::TKelvoAPFVar::kTableSize)
        result.resize(Vo::TKelvoAPFVar::kTableSize);
    if (!result.empty()) { // an empty queue is the read that brings nothing
        // The same answer is queued twice for two reads; any later read finds the queue empty.
        link.QueueRead(result);
        link.QueueRead(result);
    }

    // Each step runs on whatever state the step before left behind.
    apf.SendStandTime();
    apf.BuildTables(false);
    apf.Measure();
    apf.MeasureTau();
    apf.BuildTables(true);
    apf.Measure();
    apf.Calibrate(calDb);
    // Besides every index in between, the loop asks for -1 and for kPointCount itself, and no
    // point may come back as NaN.
    for (int i = -1; i <= Vo::TKelvoAPFVar::kPointCount; ++i) {
        double level = 0.0;
        double phase = 0.0;
        apf.GetResultPoint(i, level, phase);
        if (std::isnan(level) || std::isnan(phase))
            std::abort();
    }
    return 0;
}
