#include "model/KelvoLFM.h"

namespace Vo {

TKelvoLFM::TKelvoLFM(TKelvoChannel* channel) : TKelvoChannelBaseCenter(channel) {}
TKelvoLFM::~TKelvoLFM() = default;

void TKelvoLFM::Apply(bool) {}

} // namespace Vo
