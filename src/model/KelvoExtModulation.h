#pragma once

#include <cstdint>

#include "model/KelvoChannel.h"

namespace Vo {

class TKelvoExtModulation : public TKelvoChannelBaseCenter {
public:
    explicit TKelvoExtModulation(TKelvoChannel* channel);
    ~TKelvoExtModulation() override;

    void SendCarrier();
    void Apply();
    void SendPair();
    void SendCoupled();
};

} // namespace Vo
