#pragma once

#include <cstdint>

#include "model/KelvoChannel.h"

namespace Vo {

class TKelvoDDSModulation : public TKelvoChannelBaseCenter {
public:
    explicit TKelvoDDSModulation(TKelvoChannel* channel);
    ~TKelvoDDSModulation() override;

    void Apply();
};

} // namespace Vo
