/*
 * Gives each channel parameter its range, checks values against it, and reads and writes them on
 * the channel's mode objects. SetChannelParam checks a value with ChannelParamAccepts, hands
 * frequency, level and phase to the channel's own setters, and stores the rest with Store. An open
 * channel is then applied through its generator; if that throws TDividerOverflowError, the old
 * value is stored back and the error passed on. Level is given in dB but kept in percent;
 * KeySymbols is given as 2 or 4 but kept as a keying code.
 */
#include "model/ChannelParam.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/DividerOverflowError.h"
#include "model/KVMathFunction.h"
#include "model/KelvoDDSModulation.h"
#include "model/KelvoExtModulation.h"
#include "model/KelvoIntModulation.h"
#include "model/KelvoLFM.h"
#include "model/KelvoTuner.h"
#include "model/ValueCodes.h"

namespace Vo {

namespace {

using P = TChannelParam;

// The external depth is a whole byte, 0 to 255.
constexpr double kMaxDepthByte = 255.0;
// Tuning steps by 2^(21 - depth); deeper than 21 the controller's shift wraps.
constexpr double kMaxTuningDepth = 21.0;
// The dwell frames carry (T0 + T1) / 2 and (T2 + T3) / 2 in 24 bits.
constexpr double kMaxSweepTime = 16777215.0;
// The keying frame carries time / 20 in 16 bits, and a step of 0 holds nothing.
constexpr double kMinKeyTime = 20.0;
// 20 × 65535 = 1310700, the longest time whose twentieth still fits 16 bits.
constexpr double kMaxKeyTime = 20.0 * 65535.0;
// Table modulation keeps its step rate inside 16 bits (1.5 Hz) with at least 32 points a period
// at the synthesiser's 100 MHz step clock (3.125 MHz).
constexpr double kMinDDSModFrequency = 1.5;
constexpr double kMaxDDSModFrequency = 3.125e6;
// The fewest points a DDS table is tried with, up to the 1024 points it can have.
constexpr double kMaxDDSMinPoints = 1024.0;

// MaxExcluded makes Max itself invalid, as for 360 degrees of phase.
TChannelParamRange Numbers(double min, double max, const char* unit, bool maxExcluded = false)
{
    TChannelParamRange range;
    range.Min = min;
    range.Max = max;
    range.MaxExcluded = maxExcluded;
    range.Unit = unit;
    return range;
}

TChannelParamRange Whole(double min, double max)
{
    TChannelParamRange range = Numbers(min, max, "");
    range.Kind = TParamKind::Whole;
    return range;
}

TChannelParamRange Choice(std::vector<int> choices)
{
    TChannelParamRange range;
    range.Kind = TParamKind::Choice;
    range.Choices = std::move(choices);
    // Min and Max of a choice are its smallest and largest values, so the range test passes first
    // and the list lookup decides: {2, 4} gives 2 to 4, and 3 then fails the lookup.
    if (!range.Choices.empty()) {
        range.Min = *std::min_element(range.Choices.begin(), range.Choices.end());
        range.Max = *std::max_element(range.Choices.begin(), range.Choices.end());
    }
    return range;
}

// The index within a run of four, KeyFreq3 giving 2; each run must be consecutive in
// TChannelParam, as Between also needs.
int SymbolOf(P param, P first) { return static_cast<int>(param) - static_cast<int>(first); }

bool Between(P param, P first, P last)
{
    return static_cast<int>(param) >= static_cast<int>(first) && static_cast<int>(param) <= static_cast<int>(last);
}

// The value as the mode object keeps it; for KeySymbols the keying itself.
double Load(const TKelvoChannel& channel, P param)
{
    // All five mode objects are dereferenced first, so the channel must have each of them whatever
    // its mode.
    const TKelvoTuner& tuner = *channel.Tuner();
    const TKelvoIntModulation& im = *channel.IntModulation();
    const TKelvoExtModulation& em = *channel.ExtModulation();
    const TKelvoLFM& lfm = *channel.LFM();
    const TKelvoDDSModulation& dds = *channel.DDSModulation();
    switch (param) {
    case P::Frequency: return channel.GetFrequency();
    // The channel keeps level in percent; callers see it in dB.
    case P::Level: return PercentToDb(channel.GetLevel());
    case P::Phase: return channel.GetPhase();
    case P::TuningParam: return tuner.GetParam();
    case P::TuningDepth: return tuner.GetDepth();
    case P::IntParam: return im.GetParam();
    case P::IntModFrequency: return im.GetModFrequency();
    case P::IntAMDepth: return im.GetAMDepth();
    case P::IntFreqDeviation: return im.GetFreqDeviation();
    case P::IntPhaseDeviation: return im.GetPhaseDeviation();
    case P::IntShape: return im.Function().GetShape();
    case P::ExtParam: return em.GetParam();
    case P::ExtDepth: return em.GetDepth();
    case P::SweepUpper: return lfm.GetUpperFreq();
    case P::SweepT0: return lfm.GetT0();
    case P::SweepT1: return lfm.GetT1();
    case P::SweepT2: return lfm.GetT2();
    case P::SweepT3: return lfm.GetT3();
    case P::DDSParam: return dds.GetParam();
    case P::DDSModFrequency: return dds.GetModFrequency();
    case P::DDSFreqDeviation: return dds.GetFreqDeviation();
    case P::DDSPhaseDeviation: return dds.GetPhaseDeviation();
    case P::DDSShape: return dds.Function().GetShape();
    // The flag reads as 1 or 0, matching the choices {0, 1} of its range.
    case P::DDSHalfPeriod: return dds.GetHalfPeriod() ? 1.0 : 0.0;
    case P::DDSMinPoints: return dds.GetMinPoints();
    case P::KeySymbols: return dds.GetKeying();
    default: break;
    }
    if (Between(param, P::KeyFreq1, P::KeyFreq4))
        return dds.GetKeyFreq(SymbolOf(param, P::KeyFreq1));
    if (Between(param, P::KeyPhase1, P::KeyPhase4))
        return dds.GetKeyPhase(SymbolOf(param, P::KeyPhase1));
    // Every parameter not matched above is read as a key time.
    return dds.GetKeyTime(SymbolOf(param, P::KeyTime1));
}

// Stores an accepted value (for KeySymbols a keying) in its mode object, without applying.
void Store(TKelvoChannel& channel, P param, double value)
{
    TKelvoTuner& tuner = *channel.Tuner();
    TKelvoIntModulation& im = *channel.IntModulation();
    TKelvoExtModulation& em = *channel.ExtModulation();
    TKelvoLFM& lfm = *channel.LFM();
    TKelvoDDSModulation& dds = *channel.DDSModulation();
    // Both casts cut toward zero; for the whole and choice parameters ChannelParamAccepts has
    // already checked that the value is whole and in range, so nothing is lost.
    const auto whole = static_cast<std::uint32_t>(value);
    const int choice = static_cast<int>(value);
    switch (param) {
    case P::TuningParam: tuner.SetParam(choice); return;
    case P::TuningDepth: tuner.SetDepth(static_cast<std::uint8_t>(whole)); return;
    case P::IntParam: im.SetParam(choice); return;
    case P::IntModFrequency: im.SetModFrequency(value); return;
    case P::IntAMDepth: im.SetAMDepth(value); return;
    case P::IntFreqDeviation: im.SetFreqDeviation(value); return;
    case P::IntPhaseDeviation: im.SetPhaseDeviation(value); return;
    case P::IntShape: im.Function().SetShape(choice); return;
    case P::ExtParam: em.SetParam(choice); return;
    case P::ExtDepth: em.SetDepth(static_cast<std::uint8_t>(whole)); return;
    case P::SweepUpper: lfm.SetUpperFreq(value); return;
    case P::SweepT0: lfm.SetT0(whole); return;
    case P::SweepT1: lfm.SetT1(whole); return;
    case P::SweepT2: lfm.SetT2(whole); return;
    case P::SweepT3: lfm.SetT3(whole); return;
    case P::DDSParam: dds.SetParam(choice); return;
    case P::DDSModFrequency: dds.SetModFrequency(value); return;
    case P::DDSFreqDeviation: dds.SetFreqDeviation(value); return;
    case P::DDSPhaseDeviation: dds.SetPhaseDeviation(value); return;
    case P::DDSShape: dds.Function().SetShape(choice); return;
    case P::DDSHalfPeriod: dds.SetHalfPeriod(choice != 0); return;
    case P::DDSMinPoints: dds.SetMinPoints(static_cast<std::uint16_t>(whole)); return;
    // For KeySymbols the value is already a keying code, made by SetChannelParam or loaded for a
    // rollback.
    case P::KeySymbols: dds.SetKeying(choice); return;
    // Frequency, level and phase match no case here and change nothing: SetChannelParam sets them
    // on the channel itself.
    default: break;
    }
    if (Between(param, P::KeyFreq1, P::KeyFreq4))
        dds.SetKeyFreq(SymbolOf(param, P::KeyFreq1), value);
    else if (Between(param, P::KeyPhase1, P::KeyPhase4))
        dds.SetKeyPhase(SymbolOf(param, P::KeyPhase1), value);
    else if (Between(param, P::KeyTime1, P::KeyTime4))
        dds.SetKeyTime(SymbolOf(param, P::KeyTime1), whole);
}

} // namespace

TChannelParamRange ChannelParamRange(const TKelvoChannel& channel, TChannelParam param)
{
    const std::vector<int> parameters = {kpFrequency, kpLevel, kpPhase};
    const std::vector<int> shapes = {fsSine, fsTriangle, fsSquare};
    switch (param) {
    case P::Frequency:
    case P::SweepUpper: return Numbers(kMinFrequency, kMaxFrequency, "Hz");
    // Level reaches at most 0 dB; there is no fixed floor, and ChannelParamAccepts rejects levels
    // too low to give any percent.
    case P::Level: return Numbers(-std::numeric_limits<double>::infinity(), 0.0, "dB");
    // Phase excludes 360, the same angle as 0, while the deviations below allow it.
    case P::Phase: return Numbers(0.0, 360.0, "degrees", true);
    case P::TuningParam:
    case P::IntParam:
    case P::ExtParam: return Choice(parameters);
    case P::TuningDepth: return Whole(0.0, kMaxTuningDepth);
    case P::IntModFrequency: {
        // Its limits depend on whether internal modulation now varies frequency, so changing
        // IntParam can move this range under a value already stored.
        const bool freq = channel.IntModulation()->GetParam() == kpFrequency;
        return Numbers(TKelvoIntModulation::LowestModFrequency(true, freq),
                       TKelvoIntModulation::HighestModFrequency(true, freq), "Hz");
    }
    case P::IntAMDepth: return Numbers(0.0, 100.0, "%");
    case P::IntFreqDeviation:
    case P::DDSFreqDeviation: return Numbers(0.0, kMaxFrequency, "Hz");
    case P::IntPhaseDeviation:
    case P::DDSPhaseDeviation: return Numbers(0.0, 360.0, "degrees");
    case P::IntShape:
    case P::DDSShape: return Choice(shapes);
    case P::ExtDepth: return Whole(0.0, kMaxDepthByte);
    case P::SweepT0:
    case P::SweepT1:
    case P::SweepT2:
    case P::SweepT3: return Whole(0.0, kMaxSweepTime);
    // DDS modulation varies frequency or phase, never level.
    case P::DDSParam: return Choice({kpFrequency, kpPhase});
    case P::DDSModFrequency: return Numbers(kMinDDSModFrequency, kMaxDDSModFrequency, "Hz");
    case P::DDSHalfPeriod: return Choice({0, 1});
    case P::DDSMinPoints: return Whole(1.0, kMaxDDSMinPoints);
    case P::KeySymbols: return Choice({2, 4});
    default: break;
    }
    if (Between(param, P::KeyFreq1, P::KeyFreq4))
        return Numbers(kMinFrequency, kMaxFrequency, "Hz");
    if (Between(param, P::KeyPhase1, P::KeyPhase4))
        return Numbers(0.0, 360.0, "degrees", true);
    // Every parameter not matched above gets the key-time range, whole values from 20 to 1310700.
    return Whole(kMinKeyTime, kMaxKeyTime);
}

bool ChannelParamAccepts(const TKelvoChannel& channel, TChannelParam param, double value)
{
    const TChannelParamRange range = ChannelParamRange(channel, param);
    // written so that NaN fails every test
    if (!(value >= range.Min) || !(range.MaxExcluded ? value < range.Max : value <= range.Max))
        return false;
    switch (range.Kind) {
    case TParamKind::Whole:
        // A whole parameter rejects fractions: 2.5 fails.
        if (value != std::floor(value))
            return false;
        break;
    case TParamKind::Choice:
        // The choices are whole numbers, so 4.0 matches 4, while 3 against {2, 4} does not.
        if (std::find(range.Choices.begin(), range.Choices.end(), value) == range.Choices.end())
            return false;
        break;
    case TParamKind::Number:
        break;
    }
    if (param == P::Level)
        return DbToPercent(value) > 0.0; // far below the instrument's range it rounds to nothing
    if (param == P::IntModFrequency)
        return TKelvoIntModulation::CanTime(value, true, channel.IntModulation()->GetParam() == kpFrequency);
    return true;
}

double GetChannelParam(const TKelvoChannel& channel, TChannelParam param)
{
    const double value = Load(channel, param);
    if (param == P::KeySymbols)
        return value == kkTwoSymbols ? 2.0 : value == kkFourSymbols ? 4.0 : 0.0;
    return value;
}

bool SetChannelParam(TKelvoChannel& channel, TChannelParam param, double value)
{
    // False means nothing was done: the value was rejected or equal to the one already held, and
    // the channel is not touched.
    if (!ChannelParamAccepts(channel, param, value) || value == GetChannelParam(channel, param))
        return false;
    switch (param) {
    // These three go to the channel's own setters, whose answer is returned; level is turned back
    // into percent first.
    case P::Frequency: return channel.SetFrequency(value);
    case P::Level: return channel.SetLevel(DbToPercent(value));
    case P::Phase: return channel.SetPhase(value);
    default: break;
    }

    // The value as stored, a keying code for KeySymbols, kept for the rollback below.
    const double before = Load(channel, param);
    // 4 stores four symbols; 2, the only other accepted choice, stores two.
    const double stored =
        param == P::KeySymbols ? static_cast<double>(value == 4.0 ? kkFourSymbols : kkTwoSymbols) : value;
    Store(channel, param, stored);
    // keying instead of the table, or back: the panel shows the other item of the mode list
    if (param == P::KeySymbols && channel.GetMode() == cmDDSModulation && (before == kkTable) != (stored == kkTable))
        channel.RaiseEvent(keModeChanged);
    // A closed channel only keeps the value; nothing is applied.
    if (!channel.IsOpen())
        return true;
    try {
        channel.Gen()->OnSettingsChanged();
    } catch (const TDividerOverflowError&) {
        // Puts the old value back so the model matches what the generator last took, then passes
        // the error on to the caller.
        Store(channel, param, before);
        throw;
    }
    return true;
}

} // namespace Vo
