#pragma once

#include "model/Kelvo.h"

namespace Vo {

// The frequency-response engine.
class TKelvoAPFVar : public TKelvoBaseCenter {
public:
    explicit TKelvoAPFVar(TKelvo* gen);
    ~TKelvoAPFVar() override;
};

} // namespace Vo
