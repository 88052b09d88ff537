#pragma once

#include <cstdint>

#include "model/KelvoChannel.h"

namespace Vo {

class TKelvoLFM : public TKelvoChannelBaseCenter {
public:
    explicit TKelvoLFM(TKelvoChannel* channel);
    ~TKelvoLFM() override;

    void Apply(bool last);
};

} // namespace Vo
