#include "model/KelvoExtModulation.h"

namespace Vo {

TKelvoExtModulation::TKelvoExtModulation(TKelvoChannel* channel) : TKelvoChannelBaseCenter(channel) {}
TKelvoExtModulation::~TKelvoExtModulation() = default;

void TKelvoExtModulation::SendCarrier() {}
void TKelvoExtModulation::Apply() {}
void TKelvoExtModulation::SendPair() {}
void TKelvoExtModulation::SendCoupled() {}

} // namespace Vo
