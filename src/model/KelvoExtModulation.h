#pragma once

#include <cstdint>

#include "model/KelvoChannel.h"

namespace Vo {

// External modulation: a signal from outside modulates one sine parameter of the channel with a
// depth sent as one byte. The frames give the instrument the carrier value, then the depth and
// parameter for one channel, for both together, or for the two coupled.
class TKelvoExtModulation : public TKelvoChannelBaseCenter {
public:
    explicit TKelvoExtModulation(TKelvoChannel* channel);
    ~TKelvoExtModulation() override;

    // The channel's value of the modulated parameter, frame 0x29 for either channel.
    void SendCarrier();
    // Depth and parameter of the only channel in external modulation (0x8B, or 0x91 from channel
    // A with both depths when the generator couples them).
    void Apply();
    // Both channels, uncoupled: A's then B's depth and parameter (0x8F).
    void SendPair();
    // Both channels coupled: this object's depth and parameter (0xB2).
    void SendCoupled();

    // Code of the modulated parameter: frequency 3, level 1, phase 2, else 0.
    std::uint8_t ParamCode() const;

    int GetParam() const { return FParam; }
    void SetParam(int param) { FParam = param; }
    std::uint8_t GetDepth() const { return FDepth; }
    void SetDepth(std::uint8_t depth) { FDepth = depth; }

private:
    int FParam = kpFrequency;
    std::uint8_t FDepth = 0;
};

} // namespace Vo
