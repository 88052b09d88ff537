/*
 * Emulates the instrument's receiving end of the protocol. Receive splits each host write into
 * bytes, ReceiveByte either fills a pending block or collects six-byte frames, and Decode acts on
 * each complete frame by updating the two channel states, the counters and the mode flags, or by
 * announcing a block through BeginBlock. Once the announced count of block bytes has arrived,
 * EndBlock routes the block to the sweep tables or to a channel's table; AbandonBlock drops it
 * when a frame turns up first. Frame 0xAF runs the meter model over the uploaded sweep tables and
 * the device-under-test model, and leaves the result in FOutput for Transmit to hand back. Every
 * frame and every fault found goes into history records that are bounded in size.
 */
#include "sim/SimInstrument.h"

#include <algorithm>
#include <cstdio>

namespace Vo::Sim {

namespace {

// Joins two bytes with the high byte first: 0x12 and 0x34 give 0x1234.
std::uint16_t Word16(std::uint8_t high, std::uint8_t low) { return static_cast<std::uint16_t>((high << 8) | low); }

// Reads bytes 1 to 4 of a frame, most significant first, and skips the opcode in byte 0.
std::uint32_t Word32(const TSimInstrument::TFrame& f)
{
    return (std::uint32_t(f[1]) << 24) | (std::uint32_t(f[2]) << 16) | (std::uint32_t(f[3]) << 8) | f[4];
}

// Does the same for bytes 1 to 3, giving a 24-bit value.
std::uint32_t Word24(const TSimInstrument::TFrame& f) { return (std::uint32_t(f[1]) << 16) | (std::uint32_t(f[2]) << 8) | f[3]; }

// The parameter code of a modulation frame: frequency 3, level 1, phase 2.
int ParamOfCode(std::uint8_t code)
{
    switch (code) {
    case 3:
        return Vo::kpFrequency;
    case 1:
        return Vo::kpLevel;
    case 2:
        return Vo::kpPhase;
    // Any other code yields -1, which is stored as the channel's ModParam as it is.
    default:
        return -1;
    }
}

// Formats a byte as 0x followed by two upper-case hex digits; with the terminator this needs five
// of the eight characters.
std::string Hex(std::uint8_t byte)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

} // namespace

// Starts with the through model; the reserves size the buffers ahead for a full sweep-table block
// and a full meter result.
TSimInstrument::TSimInstrument() : FDut(MakeDutModel("through", nullptr)), FDutDescription("through")
{
    FSweepTables.reserve(kSweepBlockBytes);
    FOutput.reserve(TMeterModel::kTableBytes);
}

TSimInstrument::~TSimInstrument() = default;

// The new model is built first and swapped in only when it exists, so a failed description leaves
// both the model and its description as they were.
bool TSimInstrument::SetDut(const std::string& description, std::string* error)
{
    std::unique_ptr<TDutModel> model = MakeDutModel(description, error);
    if (!model)
        return false;
    FDut = std::move(model);
    FDutDescription = description;
    return true;
}

// Any number other than 2, including 0, selects channel A.
const TSimChannelState& TSimInstrument::Channel(int number) const { return FChannels[number == 2 ? 1 : 0]; }

TSimChannelState& TSimInstrument::ChannelRef(int number) { return FChannels[number == 2 ? 1 : 0]; }

// Copies at most the unread bytes, and the caller's buffer must hold count bytes. Reading advances
// FOutputRead instead of erasing, so the output stays until PurgeOutput or the next sweep.
std::size_t TSimInstrument::Transmit(std::uint8_t* buffer, std::size_t count)
{
    const std::size_t n = std::min(count, PendingOutput());
    std::copy_n(FOutput.begin() + static_cast<std::ptrdiff_t>(FOutputRead), n, buffer);
    FOutputRead += n;
    return n;
}

void TSimInstrument::PurgeOutput()
{
    FOutput.clear();
    FOutputRead = 0;
}

std::vector<std::uint8_t> TSimInstrument::Opcodes() const
{
    std::vector<std::uint8_t> codes;
    codes.reserve(FFrames.size());
    for (const TFrame& frame : FFrames)
        codes.push_back(frame[0]);
    return codes;
}

std::string TSimInstrument::ProtocolErrorText() const
{
    std::string text;
    for (const TSimProtocolError& error : FErrors)
        text += error.Text + "\n";
    return text;
}

void TSimInstrument::ClearHistory()
{
    FFrames.clear();
    FErrors.clear();
}

// A full record loses its oldest half first: at 65536 entries the first 32768 are erased and the
// new entry becomes the 32769th. The offset in the text is the byte being processed or, for faults
// found at the start of a write, that write's first byte.
void TSimInstrument::Error(TSimErrorKind kind, std::uint8_t opcode, std::string text)
{
    if (FErrors.size() >= kHistoryLimit)
        FErrors.erase(FErrors.begin(), FErrors.begin() + kHistoryLimit / 2);
    FErrors.push_back({kind, opcode, FStreamOffset, std::move(text) + " (at byte " + std::to_string(FStreamOffset) + ")"});
}

void TSimInstrument::Receive(const std::uint8_t* data, std::size_t count)
{
    // The host writes every frame in one piece and every block in pieces far longer than a
    // frame, so a six-byte write where block bytes are due is a frame that came too early.
    if (count == 6 && FBlockRemaining > 0 && FBlockRemaining != 6)
        AbandonBlock(data[0]);
    // likewise a whole frame after the first bytes of another: those were a frame cut short, and
    // dropping them puts the stream back in step
    if (count == 6 && FBlockRemaining == 0 && FPartialCount > 0) {
        Error(seFrameCutShort, FPartial[0],
              "frame " + Hex(FPartial[0]) + " cut short after " + std::to_string(FPartialCount) + " bytes");
        FPartialCount = 0;
    }
    // FStreamOffset advances per byte, so errors raised inside Decode report the offset of the
    // frame's last byte.
    for (std::size_t i = 0; i < count; ++i, ++FStreamOffset)
        ReceiveByte(data[i]);
}

// Block bytes take precedence: while a block is due, every byte goes to FBlock and none goes to
// frame assembly. The count is reset before Decode, so Decode may itself start a block.
void TSimInstrument::ReceiveByte(std::uint8_t byte)
{
    if (FBlockRemaining > 0) {
        FBlock.push_back(byte);
        if (--FBlockRemaining == 0)
            EndBlock();
        return;
    }
    FPartial[FPartialCount++] = byte;
    if (FPartialCount == FPartial.size()) {
        FPartialCount = 0;
        Decode(FPartial);
    }
}

// A zero count closes the block at once, so a header that announces no bytes still delivers an
// empty table and the next byte starts a frame.
void TSimInstrument::BeginBlock(TBlockTarget target, std::uint8_t header, std::size_t count, int channel)
{
    FBlockTarget = target;
    FBlockHeader = header;
    FBlockChannel = channel;
    FBlockRemaining = count;
    FBlock.clear();
    if (count == 0)
        EndBlock();
}

// Delivers the finished block to the place its header chose, then clears the target so that later
// bytes are read as frames.
void TSimInstrument::EndBlock()
{
    switch (FBlockTarget) {
    case TBlockTarget::SweepTables:
        // Only this path marks the sweep tables valid; Reset clears the flag but leaves the bytes
        // in place.
        FSweepTables = FBlock;
        FSweepTablesValid = true;
        break;
    case TBlockTarget::ChannelTable:
        ChannelRef(FBlockChannel).Table = FBlock;
        FLastTableChannel = FBlockChannel;
        break;
    case TBlockTarget::DDSTable: {
        // in keying, eight bytes are a symbol's word, twice, for the segment selected last
        TSimChannelState& channel = ChannelRef(FBlockChannel);
        // The keyed word is the first four bytes, big-endian, and the last four are not read.
        // SelectedSegment comes from frame 0x40 or 0x50 and lies in 0 to 3.
        if (channel.IsKeying() && FBlock.size() == 8)
            channel.SymbolWords[static_cast<std::size_t>(channel.SelectedSegment)] =
                (std::uint32_t(FBlock[0]) << 24) | (std::uint32_t(FBlock[1]) << 16) | (std::uint32_t(FBlock[2]) << 8) |
                FBlock[3];
        else
            channel.Table = FBlock;
        break;
    }
    case TBlockTarget::None:
        break;
    }
    FBlockTarget = TBlockTarget::None;
    FBlockRemaining = 0;
}

// Receive calls this for a six-byte write while a count other than exactly six is due. The
// expected size is what was received plus what was still due: 40 received with 60 remaining
// reports 40 of 100. Clearing FPartialCount lets the incoming six bytes start a fresh frame.
void TSimInstrument::AbandonBlock(std::uint8_t opcodeNext)
{
    const std::size_t expected = FBlock.size() + FBlockRemaining;
    if (FBlock.empty())
        Error(seFrameInBlock, opcodeNext,
              "frame " + Hex(opcodeNext) + " where " + std::to_string(expected) + " block bytes after " +
                  Hex(FBlockHeader) + " were due");
    else
        Error(seBlockCutShort, FBlockHeader,
              "block after " + Hex(FBlockHeader) + " cut short: " + std::to_string(FBlock.size()) + " of " +
                  std::to_string(expected) + " bytes, then frame " + Hex(opcodeNext));
    FBlockTarget = TBlockTarget::None;
    FBlockRemaining = 0;
    FBlock.clear();
    FPartialCount = 0;
}

// Closes both channels, returns them to sine with their modes cleared and leaves
// frequency-response mode. It also invalidates the sweep tables, so 0xAF needs a new upload;
// history, counters, stand code and dwell words survive.
void TSimInstrument::Reset()
{
    for (TSimChannelState& channel : FChannels) {
        channel.Open = false;
        channel.Mode = cmSine;
        channel.ClearModes();
    }
    FAPFMode = false;
    FSweepTablesValid = false;
    PurgeOutput();
}

// Runs only in frequency-response mode with tables uploaded; otherwise it records one error and
// leaves the previous output in place.
void TSimInstrument::RunSweep()
{
    if (!FAPFMode || !FSweepTablesValid) {
        Error(seSweepWithoutTables, 0xAF,
              FAPFMode ? "sweep started before the sweep tables were uploaded"
                       : "sweep started outside frequency-response mode");
        return;
    }
    // the instrument keeps only the result of its last sweep
    FOutput.assign(TMeterModel::kTableBytes, 0);
    FOutputRead = 0;
    // The meter gets the start of the uploaded tables and a second pointer kTableBytes bytes in,
    // and writes its result directly into the zero-filled output.
    FMeter.Sweep(FSweepTables.data(), FSweepTables.data() + TMeterModel::kTableBytes, *FDut, FStandCode,
                 FOutput.data());
    ++FSweeps;
}

// Every frame is recorded before it is acted on, including unknown ones.
void TSimInstrument::Decode(const TFrame& f)
{
    // The record serves tests and a look back; hours of continuous measurement keep only its latest part.
    if (FFrames.size() >= kHistoryLimit)
        FFrames.erase(FFrames.begin(), FFrames.begin() + kHistoryLimit / 2);
    FFrames.push_back(f);
    const std::uint8_t code = f[0];
    // channel frames come in pairs: channel A's opcode, channel B's
    auto channelOf = [code](std::uint8_t a, std::uint8_t b) { return code == a ? 1 : (code == b ? 2 : 0); };
    // Records the channel so that frames which name none, such as 0x29 and 0x8B, act on it later;
    // channelOf's 0 falls to channel A.
    auto addressed = [this](int number) -> TSimChannelState& {
        FLastChannel = number;
        return ChannelRef(number);
    };

    switch (code) {
    case 0xF0:
        Reset();
        return;
    // Only 0xAE switches the mode on, and only 0xF0, through Reset, switches it off.
    case 0xAE:
        FAPFMode = true;
        FAPFSetup = {f[1], f[2]};
        return;
    case 0x7F:
    case 0x80:
        ++FUpdates;
        return;
    case 0xAF:
        RunSweep();
        return;
    case 0xB5:
        FStandCode = Word16(f[1], f[2]);
        return;
    case 0xF1:
    case 0xF9: {
        TSimChannelState& channel = addressed(channelOf(0xF1, 0xF9));
        channel.Open = true;
        channel.Mode = cmSine;
        return;
    }
    case 0xF2:
    case 0xFA:
        addressed(channelOf(0xF2, 0xFA)).Open = false;
        return;
    case 0x04:
    case 0x14:
        addressed(channelOf(0x04, 0x14)).FrequencyWord = Word32(f);
        return;
    case 0x02:
    case 0x12:
        addressed(channelOf(0x02, 0x12)).LevelCode = Word16(f[1], f[2]);
        return;
    case 0x05:
    case 0x15:
        addressed(channelOf(0x05, 0x15)).PhaseCode = Word16(f[1], f[2]);
        return;
    case 0x29: // tuning centre of channel A, or the carrier of the channel last addressed
        std::copy(f.begin() + 1, f.begin() + 5, LastChannel().Centre.begin());
        return;
    case 0x2A:
        std::copy(f.begin() + 1, f.begin() + 5, addressed(2).Centre.begin());
        return;
    case 0x81:
    case 0x82:
    case 0x84:
    case 0xE1:
    case 0xE2:
    case 0xE4: {
        // Opcodes 0x81 to 0x84 address channel A and 0xE1 to 0xE4 address channel B. The low
        // nibble picks the parameter: 1 is frequency, 2 is level, and anything else (4) is phase.
        TSimChannelState& channel = addressed(code >= 0xE1 ? 2 : 1);
        channel.Mode = cmTuning;
        const std::uint8_t which = code & 0x0F;
        channel.ModParam = which == 0x01 ? kpFrequency : which == 0x02 ? kpLevel : kpPhase;
        channel.Depth = f[1];
        return;
    }
    // In frequency-response mode, a size of exactly 8192 makes this the sweep-table upload. Any
    // other size, or any size outside that mode, starts a channel A table of that many bytes.
    case 0x20:
        if (FAPFMode && Word16(f[1], f[2]) == kSweepBlockBytes)
            BeginBlock(TBlockTarget::SweepTables, code, kSweepBlockBytes, 0);
        else {
            addressed(1);
            BeginBlock(TBlockTarget::ChannelTable, code, Word16(f[1], f[2]), 1);
        }
        return;
    // Channel B's header gives a start and an end address, and the block holds end minus start
    // bytes: 0x0100 to 0x0180 announces 128. An end below the start is rejected and no block
    // begins, so the bytes that follow are read as frames.
    case 0x21: {
        const std::uint16_t begin = Word16(f[1], f[2]);
        const std::uint16_t end = Word16(f[3], f[4]);
        if (end < begin) {
            Error(seBadHeader, code, "table header 0x21 with an end below its start");
            return;
        }
        addressed(2);
        BeginBlock(TBlockTarget::ChannelTable, code, std::size_t(end - begin), 2);
        return;
    }
    case 0x30:
    case 0x31: {
        const int number = channelOf(0x30, 0x31);
        addressed(number);
        BeginBlock(TBlockTarget::DDSTable, code, Word16(f[1], f[2]), number);
        return;
    }
    case 0x87:
    case 0x97:
    case 0x89:
    case 0x99: {
        // 0x87 and 0x97 address channel A, while 0x89 and 0x99 address channel B; byte 3 is not
        // read.
        TSimChannelState& channel = addressed(code == 0x87 || code == 0x97 ? 1 : 2);
        channel.Mode = cmIntModulation;
        channel.Divider = Word16(f[1], f[2]);
        channel.ModParam = ParamOfCode(f[4]);
        return;
    }
    case 0xB0: { // coupled start: every open channel modulates from the one table
        // Copied once, before the loop, from the channel whose table came last, so both channels
        // receive the same bytes.
        const std::vector<std::uint8_t> table = ChannelRef(FLastTableChannel).Table;
        for (TSimChannelState& channel : FChannels)
            if (channel.Open) {
                channel.Mode = cmIntModulation;
                channel.Divider = Word16(f[1], f[2]);
                channel.ModParam = ParamOfCode(f[4]);
                channel.Table = table;
            }
        return;
    }
    case 0x8F: // external modulation on both channels: A's depth and parameter, then B's
        // Depth and parameter are stored on both channels, but only an open channel changes mode.
        for (int i = 0; i < 2; ++i) {
            TSimChannelState& channel = FChannels[static_cast<std::size_t>(i)];
            if (channel.Open)
                channel.Mode = cmExtModulation;
            channel.Depth = f[1 + 2 * i];
            channel.ModParam = ParamOfCode(f[2 + 2 * i]);
        }
        return;
    case 0xB2: // both channels coupled, one depth and parameter
        for (TSimChannelState& channel : FChannels)
            if (channel.Open) {
                channel.Mode = cmExtModulation;
                channel.Depth = f[1];
                channel.ModParam = ParamOfCode(f[2]);
            }
        return;
    // Accepted without effect, as is 0xE6.
    case 0x9A:
        return;
    case 0x8B: {
        // Acts on the channel addressed last and leaves FLastChannel unchanged.
        TSimChannelState& channel = LastChannel();
        channel.Mode = cmExtModulation;
        channel.Depth = f[1];
        channel.ModParam = ParamOfCode(f[2]);
        return;
    }
    case 0x91: { // channel A's frame that carries channel B's depth too
        TSimChannelState& a = addressed(1);
        a.Mode = cmExtModulation;
        a.Depth = f[1];
        a.ModParam = ParamOfCode(f[3]);
        // Channel B's depth is set without addressing it, so FLastChannel stays on A.
        ChannelRef(2).Depth = f[2];
        return;
    }
    case 0x00:
    case 0x10: {
        TSimChannelState& channel = addressed(channelOf(0x00, 0x10));
        // 0x06 0xA0 sets up the frequency ramp; any other control word is table or keyed modulation
        if (f[1] == 0x06 && f[2] == 0xA0) {
            channel.Mode = cmLFM;
        } else {
            channel.Mode = cmDDSModulation;
            channel.DDSControl = f[1];
            channel.DDSMode = f[3];
        }
        return;
    }
    case 0x06:
    case 0x16:
        addressed(channelOf(0x06, 0x16)).UpperWord = Word32(f);
        return;
    case 0x07:
    case 0x17:
    case 0x08:
    case 0x18:
    case 0x09:
    case 0x19:
    case 0x0A:
    case 0x1A: {
        // k runs from 0 to 3 and comes from the low nibble: 0x19 is channel B with k 2.
        const int number = code < 0x10 ? 1 : 2;
        const int k = (code & 0x0F) - 0x07;
        TSimChannelState& channel = addressed(number);
        // In ramp mode only k 0 and 1 carry data, so 0x09 and 0x0A are ignored there; in any other
        // mode each k fills one of four segments.
        if (channel.Mode == cmLFM) {
            // rise on 0x08, fall on 0x07: Q, then P in four bytes
            if (k <= 1) {
                TSimRamp& ramp = k == 1 ? channel.Rise : channel.Fall;
                ramp.Q = f[1];
                ramp.P = (std::uint32_t(f[2]) << 24) | (std::uint32_t(f[3]) << 16) | (std::uint32_t(f[4]) << 8) | f[5];
            }
        } else {
            // The segment's 16-bit word arrives low byte first, with f[1] low and f[2] high,
            // followed by three raw bytes.
            channel.Segments[static_cast<std::size_t>(k)] = {Word16(f[2], f[1]), {f[3], f[4], f[5]}};
        }
        return;
    }
    case 0x40:
    case 0x50:
        // Bit 0 of byte 1 becomes the high bit and bit 0 of byte 2 the low bit, so bytes 1 and 0
        // select segment 2.
        addressed(channelOf(0x40, 0x50)).SelectedSegment = ((f[1] & 1) << 1) | (f[2] & 1);
        return;
    case 0x85:
        FDwellUp = Word24(f);
        return;
    case 0x86:
        FDwellDown = Word24(f);
        return;
    case 0x83:
        ++FSweepStarts;
        return;
    case 0xE6:
        return;
    // Unknown opcodes are recorded as errors; the frame stays in the history and no state changes.
    default:
        Error(seUnknownOpcode, code, "unknown opcode " + Hex(code));
        return;
    }
}

} // namespace Vo::Sim
