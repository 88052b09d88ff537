#pragma once

#include <string>

namespace Vo::Sim {
class TSimInstrument;
}

namespace Vo::Gen {

// What the simulated instrument's outputs do, as tarven-gen prints it: one line per channel with
// its output, mode and sine, one more with the mode's values, then the protocol errors.
std::string SimStateText(const Sim::TSimInstrument& instrument);

} // namespace Vo::Gen
