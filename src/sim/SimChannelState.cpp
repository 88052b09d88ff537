#include "sim/SimChannelState.h"

#include "sim/MeterModel.h"

namespace Vo::Sim {

double TSimChannelState::FrequencyHz() const { return TMeterModel::FrequencyOfWord(FrequencyWord); }

double TSimChannelState::LevelDb() const { return TMeterModel::LevelOfCode(LevelCode); }

double TSimChannelState::PhaseDegrees() const { return (PhaseCode & 0x3FFF) * (360.0 / 16384.0); }

} // namespace Vo::Sim
