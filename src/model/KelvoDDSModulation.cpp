#include "model/KelvoDDSModulation.h"

namespace Vo {

TKelvoDDSModulation::TKelvoDDSModulation(TKelvoChannel* channel) : TKelvoChannelBaseCenter(channel) {}
TKelvoDDSModulation::~TKelvoDDSModulation() = default;

void TKelvoDDSModulation::Apply() {}

} // namespace Vo
