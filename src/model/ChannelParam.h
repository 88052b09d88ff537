#pragma once

#include <vector>

#include "model/KelvoChannel.h"

namespace Vo {

// Every value of a channel the operator sets, in the channel panels and in tarven-gen: the sine
// and what each mode object keeps. Both go through SetChannelParam, so a value is checked, stored
// and applied the same way wherever it comes from.
enum class TChannelParam : int {
    Frequency, // Hz
    Level,     // dB, as the panel shows it; the channel keeps percent
    Phase,     // degrees
    TuningParam,
    TuningDepth,
    IntParam,
    IntModFrequency,
    IntAMDepth, // percent
    IntFreqDeviation,
    IntPhaseDeviation,
    IntShape,
    ExtParam,
    ExtDepth,
    SweepUpper,
    SweepT0,
    SweepT1,
    SweepT2,
    SweepT3,
    DDSParam, // frequency or phase, for table modulation and keying alike
    DDSModFrequency,
    DDSFreqDeviation,
    DDSPhaseDeviation,
    DDSShape,
    DDSHalfPeriod,
    DDSMinPoints,
    KeySymbols, // 2 or 4; reads 0 while the DDS modulation runs its table instead
    KeyFreq1,
    KeyFreq2,
    KeyFreq3,
    KeyFreq4,
    KeyPhase1,
    KeyPhase2,
    KeyPhase3,
    KeyPhase4,
    KeyTime1,
    KeyTime2,
    KeyTime3,
    KeyTime4,
};

enum class TParamKind {
    Number, // any value in the range
    Whole,  // a whole number in the range
    Choice, // one of Choices
};

// What a value may be. The range is Min..Max, Max itself excluded when MaxExcluded.
struct TChannelParamRange {
    TParamKind Kind = TParamKind::Number;
    double Min = 0.0;
    double Max = 0.0;
    bool MaxExcluded = false;
    std::vector<int> Choices;
    const char* Unit = ""; // "Hz", "dB", "degrees", "%" or none
};

// The range in force for this channel: the modulation frequencies of internal modulation depend
// on its modulated parameter (a table for this channel alone).
TChannelParamRange ChannelParamRange(const TKelvoChannel& channel, TChannelParam param);
bool ChannelParamAccepts(const TKelvoChannel& channel, TChannelParam param, double value);

double GetChannelParam(const TKelvoChannel& channel, TChannelParam param);
// False when the value is refused or already in use. The sine's values go through the channel's
// own setters; the others are stored in their mode object and applied when the channel is open.
// A change the apply pass cannot time (the divider error) is taken back before the error leaves.
bool SetChannelParam(TKelvoChannel& channel, TChannelParam param, double value);

} // namespace Vo
