#pragma once

#include <cstdint>

#include "model/KelvoChannel.h"

namespace Vo {

class TKelvoIntModulation : public TKelvoChannelBaseCenter {
public:
    explicit TKelvoIntModulation(TKelvoChannel* channel);
    ~TKelvoIntModulation() override;

    void Prepare(bool single);
    void Upload(bool single);
    void Start(std::uint8_t code);
};

} // namespace Vo
