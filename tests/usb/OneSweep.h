#pragma once

#include <cstdint>
#include <vector>

// The writes of one frequency-response sweep as the host makes them (set-up frame, sweep-table
// header, the two 4096-byte tables, start frame) and the 4096-byte answer a fresh simulated
// instrument gives to them.
struct TOneSweep {
    std::vector<std::vector<std::uint8_t>> Writes;
    std::vector<std::uint8_t> Answer;
};

TOneSweep OneSweep();

namespace Vo::Sim {
class TSimInstrument;
}
// What the instrument answers to the writes of a sweep: the reference a test compares with when
// it sweeps more than once (the meter's noise goes on from sweep to sweep).
std::vector<std::uint8_t> AnswerTo(Vo::Sim::TSimInstrument& instrument, const TOneSweep& sweep);
