/*
 * Builds the writes of one sweep and gets the expected answer by feeding them to a fresh simulated
 * instrument. AnswerTo works on the caller's instrument, whose state carries from one call to the
 * next.
 */
#include "OneSweep.h"

#include "sim/SimInstrument.h"

TOneSweep OneSweep()
{
    TOneSweep sweep;
    sweep.Writes.push_back({0xAE, 0x01, 0x00, 0, 0, 0});
    sweep.Writes.push_back({0x20, 0x20, 0x00, 0, 0, 0}); // 8192 bytes follow
    // Tables of any content: the answer only has to be the instrument's own.
    std::uint32_t seed = 12345;
    for (int table = 0; table < 2; ++table) {
        std::vector<std::uint8_t> bytes(4096);
        for (auto& byte : bytes) {
            // A fixed seed makes this linear congruential step give the same table bytes on every
            // run. Each byte is bits 16 to 23 of the state.
            seed = seed * 1103515245u + 12345u;
            byte = static_cast<std::uint8_t>(seed >> 16);
        }
        sweep.Writes.push_back(bytes);
    }
    sweep.Writes.push_back({0xAF, 0, 0, 0, 0, 0});

    Vo::Sim::TSimInstrument reference;
    sweep.Answer = AnswerTo(reference, sweep);
    return sweep;
}

std::vector<std::uint8_t> AnswerTo(Vo::Sim::TSimInstrument& instrument, const TOneSweep& sweep)
{
    for (const auto& write : sweep.Writes)
        instrument.Receive(write.data(), write.size());
    // Takes everything the instrument has pending, so the answer's length is whatever the
    // instrument produced.
    std::vector<std::uint8_t> answer(instrument.PendingOutput());
    instrument.Transmit(answer.data(), answer.size());
    return answer;
}
