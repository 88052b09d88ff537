#pragma once

#include <cstdint>

#include "model/KelvoChannel.h"

namespace Vo {

// Numerator and denominator of a fraction, as doubles.
struct TRational {
    double P = 0.0;
    double Q = 0.0;
};

// The last continued-fraction convergent P/Q of x/y with P <= limP and Q <= limQ (a limit of 0
// is no limit); 0/0 when not even the first one fits, when x or y is 0, or for a non-finite input.
// The expansion ends at a partial quotient that is negative or beyond 32 bits.
TRational BestRational(double x, double y, double limP, double limQ);

// Linear frequency sweep: the synthesiser ramps from the channel's frequency up to FUpperFreq
// in FT0, dwells FT1, ramps down in FT2 and dwells FT3.
class TKelvoLFM : public TKelvoChannelBaseCenter {
public:
    explicit TKelvoLFM(TKelvoChannel* channel);
    ~TKelvoLFM() override;

    // Sweep frames; last (the only or the second sweep channel of a pass) also sends the dwell
    // times and the start. A ramp step that 32 bits cannot carry keeps the last convergent that fits.
    void Apply(bool last);

    double GetUpperFreq() const { return FUpperFreq; }
    void SetUpperFreq(double hz) { FUpperFreq = hz; }
    std::uint32_t GetT0() const { return FT0; }
    void SetT0(std::uint32_t t) { FT0 = t; }
    std::uint32_t GetT1() const { return FT1; }
    void SetT1(std::uint32_t t) { FT1 = t; }
    std::uint32_t GetT2() const { return FT2; }
    void SetT2(std::uint32_t t) { FT2 = t; }
    std::uint32_t GetT3() const { return FT3; }
    void SetT3(std::uint32_t t) { FT3 = t; }

private:
    void SendRamp(std::uint8_t code, double span, std::uint32_t time);

    double FUpperFreq;     // Hz; the lower frequency is the channel's
    std::uint32_t FT0 = 0; // rise
    std::uint32_t FT1 = 0; // dwell at the upper frequency
    std::uint32_t FT2 = 0; // fall
    std::uint32_t FT3 = 0; // dwell at the lower frequency
};

} // namespace Vo
