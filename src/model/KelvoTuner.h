#pragma once

#include <cstdint>

#include "model/KelvoChannel.h"

namespace Vo {

// Tuning: the instrument tunes one sine parameter of the channel about its set value, with a
// depth sent as one byte.
class TKelvoTuner : public TKelvoChannelBaseCenter {
public:
    explicit TKelvoTuner(TKelvoChannel* channel);
    ~TKelvoTuner() override;

    // Highest level in percent that level tuning of the current depth keeps below full scale.
    double LevelLimit() const;
    // Sine frames of the channel, then the centre value and the depth of the tuned parameter.
    void Apply();

    int GetParam() const { return FParam; }
    void SetParam(int param) { FParam = param; }
    std::uint8_t GetDepth() const { return FDepth; }
    void SetDepth(std::uint8_t depth) { FDepth = depth; }
    bool GetWarn() const { return FWarn; }
    void SetWarn(bool warn) { FWarn = warn; }

private:
    int FParam = kpFrequency;
    std::uint8_t FDepth = 0;
    bool FWarn = true; // raise keTuningLevelWarning when the level is above the limit
};

} // namespace Vo
