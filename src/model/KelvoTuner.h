#pragma once

#include <cstdint>

#include "model/KelvoChannel.h"

namespace Vo {

class TKelvoTuner : public TKelvoChannelBaseCenter {
public:
    explicit TKelvoTuner(TKelvoChannel* channel);
    ~TKelvoTuner() override;

    void Apply();
};

} // namespace Vo
