#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Vo::Sim {

enum TSimErrorKind : int {
    seUnknownOpcode,    // a frame whose opcode the instrument does not know
    seBlockCutShort,    // fewer block bytes came than the header announced
    seFrameInBlock,     // a frame arrived where block bytes were due
    seBadHeader,        // a block header whose size or address range makes no sense
    seSweepWithoutTables, // 0xAF before the sweep tables were uploaded
    seFrameCutShort,    // a frame began but a whole new frame came before its last byte
};

// A fault in what the host sent, kept for tests to assert that there is none.
struct TSimProtocolError {
    TSimErrorKind Kind;
    std::uint8_t Opcode = 0;   // the frame concerned, or the header of the block concerned
    std::size_t Offset = 0;    // position in the byte stream received since construction
    std::string Text;          // one line for a test's failure message
};

} // namespace Vo::Sim
