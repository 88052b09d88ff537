#include "model/KelvoTuner.h"

namespace Vo {

TKelvoTuner::TKelvoTuner(TKelvoChannel* channel) : TKelvoChannelBaseCenter(channel) {}
TKelvoTuner::~TKelvoTuner() = default;

void TKelvoTuner::Apply() {}

} // namespace Vo
