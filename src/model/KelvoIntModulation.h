#pragma once

#include <cstdint>
#include <memory>

#include "model/KVMathFunction.h"
#include "model/KelvoChannel.h"

namespace Vo {

// Internal modulation: the instrument's controller steps through a table of parameter words
// that this object builds about the channel's sine value, one point every divider period of
// the controller's timer.
class TKelvoIntModulation : public TKelvoChannelBaseCenter {
public:
    static constexpr double kTimerHz = 88473600.0;

    explicit TKelvoIntModulation(TKelvoChannel* channel);
    ~TKelvoIntModulation() override;

    // Sizes and builds the table; single: this channel alone uses the table memory.
    void Prepare(bool single);
    // Sends the table header and the table, then computes the divider. Throws
    // TDividerOverflowError when no divider times the points (the table is already sent).
    void Upload(bool single);
    // Start frame with a channel-A opcode (0x87, 0x97 or 0xB0).
    void Start(std::uint8_t code);

    // The table points Prepare chooses for a modulation frequency, without building the table.
    static int PointsFor(double fmod, bool single, bool freq);
    int PlannedPoints(bool single) const { return PointsFor(FModFrequency, single, FParam == kpFrequency); }
    // Whether the controller can time a table of that modulation frequency.
    static bool CanTime(double fmod, bool single, bool freq);
    // Throws TDividerOverflowError when Upload would, before anything is sent.
    void CheckTiming(bool single) const;
    // Modulation frequencies the controller can time for one table (single) or half of it, with
    // frequency words (freq) or level and phase codes.
    static double LowestModFrequency(bool single, bool freq);
    static double HighestModFrequency(bool single, bool freq);

    // Table points that the timer can step through in one modulation period; never negative.
    static int MaxPoints(double fmod, bool single, bool freq);
    // Divider word 0x10000 - t for points of t timer ticks; throws TDividerOverflowError when a
    // point would be shorter than 128 (single) or 256 ticks, longer than 65536 ticks, or when not
    // one point fits the period.
    static unsigned ComputeDivider(double fmod, bool single, bool freq, int count);
    // Code of the modulated parameter in the start frame: frequency 3, level 1, phase 2, else 0.
    static std::uint8_t ParamCode(int param);

    int GetParam() const { return FParam; }
    void SetParam(int param) { FParam = param; }
    double GetModFrequency() const { return FModFrequency; }
    void SetModFrequency(double hz) { FModFrequency = hz; }
    double GetAMDepth() const { return FAMDepth; }
    void SetAMDepth(double percent) { FAMDepth = percent; }
    double GetFreqDeviation() const { return FFreqDeviation; }
    void SetFreqDeviation(double hz) { FFreqDeviation = hz; }
    double GetPhaseDeviation() const { return FPhaseDeviation; }
    void SetPhaseDeviation(double deg) { FPhaseDeviation = deg; }
    const TKVMathFunction& Function() const { return *FFunction; }
    TKVMathFunction& Function() { return *FFunction; }
    int GetTableBytes() const { return FTableBytes; }
    int GetPointCount() const { return FPointCount; }
    unsigned GetDivider() const { return FDivider; }

private:
    int FParam = kpFrequency;
    double FModFrequency = 1000.0; // Hz
    double FAMDepth = 50.0;        // percent
    double FFreqDeviation = 100.0; // Hz
    double FPhaseDeviation = 90.0; // degrees
    std::unique_ptr<TKVMathFunction> FFunction;
    int FTableBytes = 0;
    int FPointCount = 0;
    unsigned FDivider = 0;
};

} // namespace Vo
