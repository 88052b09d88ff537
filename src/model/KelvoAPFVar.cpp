#include "model/KelvoAPFVar.h"

namespace Vo {

TKelvoAPFVar::TKelvoAPFVar(TKelvo* gen) : TKelvoBaseCenter(gen) {}
TKelvoAPFVar::~TKelvoAPFVar() = default;

} // namespace Vo
