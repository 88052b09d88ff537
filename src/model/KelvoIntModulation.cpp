#include "model/KelvoIntModulation.h"

namespace Vo {

TKelvoIntModulation::TKelvoIntModulation(TKelvoChannel* channel) : TKelvoChannelBaseCenter(channel) {}
TKelvoIntModulation::~TKelvoIntModulation() = default;

void TKelvoIntModulation::Prepare(bool) {}
void TKelvoIntModulation::Upload(bool) {}
void TKelvoIntModulation::Start(std::uint8_t) {}

} // namespace Vo
