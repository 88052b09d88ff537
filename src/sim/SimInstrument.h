#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/DutModel.h"
#include "sim/MeterModel.h"
#include "sim/SimChannelState.h"
#include "sim/SimProtocolError.h"

namespace Vo::Sim {

// The instrument's side of the protocol: takes the byte stream the host writes (six-byte frames,
// and the blocks that headers announce), keeps the generator state the frames set, runs a
// frequency-response sweep on 0xAF through a device-under-test model and holds the result for
// the host to read. Results are ready at once; the host's own waits are its business.
class TSimInstrument {
public:
    using TFrame = std::array<std::uint8_t, 6>;
    static constexpr std::size_t kSweepBlockBytes = 8192; // frequency table, then level and phase table

    TSimInstrument(); // device under test: "through" with its defaults
    ~TSimInstrument();
    TSimInstrument(const TSimInstrument&) = delete;
    TSimInstrument& operator=(const TSimInstrument&) = delete;

    // "lowpass:fc=30Meg,order=3". On failure the model in use stays and *error (when given)
    // says why.
    bool SetDut(const std::string& description, std::string* error);
    const std::string& DutDescription() const { return FDutDescription; }
    const TDutModel& Dut() const { return *FDut; }
    TMeterModel& Meter() { return FMeter; }

    // Host to instrument: one write of the host, in order. Write boundaries matter only to tell a
    // frame that arrives where block bytes were due.
    void Receive(const std::uint8_t* data, std::size_t count);
    // Instrument to host.
    std::size_t PendingOutput() const { return FOutput.size() - FOutputRead; }
    std::size_t Transmit(std::uint8_t* buffer, std::size_t count); // up to count bytes; how many
    void PurgeOutput();

    // The state the frames have set.
    bool IsFrequencyResponseMode() const { return FAPFMode; }
    std::array<std::uint8_t, 2> FrequencyResponseSetup() const { return FAPFSetup; } // bytes of 0xAE
    const TSimChannelState& Channel(int number) const; // 1 channel A, 2 channel B
    std::uint16_t StandCode() const { return FStandCode; } // time per point, units of 2.56 µs
    double StandTime() const { return FStandCode * 2.56e-6; }
    bool HasSweepTables() const { return FSweepTablesValid; }
    const std::vector<std::uint8_t>& SweepTables() const { return FSweepTables; }
    unsigned SweepCount() const { return FSweeps; }
    unsigned UpdateCount() const { return FUpdates; } // frames 0x7F and 0x80
    // The linear sweep's dwell words (0x85, 0x86), shared by both channels, and its starts (0x83).
    std::uint32_t SweepDwellUp() const { return FDwellUp; }
    std::uint32_t SweepDwellDown() const { return FDwellDown; }
    unsigned SweepStarts() const { return FSweepStarts; }
    bool IsBlockDue() const { return FBlockRemaining > 0; }

    // Every frame decoded, in order, and every fault found in the stream; the oldest half of either
    // record goes when it reaches kHistoryLimit entries.
    static constexpr std::size_t kHistoryLimit = 65536;
    const std::vector<TFrame>& Frames() const { return FFrames; }
    std::vector<std::uint8_t> Opcodes() const;
    const std::vector<TSimProtocolError>& ProtocolErrors() const { return FErrors; }
    // All errors as lines, for a test's failure message.
    std::string ProtocolErrorText() const;
    void ClearHistory(); // frames and errors

private:
    enum class TBlockTarget { None, SweepTables, ChannelTable, DDSTable };

    void ReceiveByte(std::uint8_t byte);
    void Decode(const TFrame& frame);
    void BeginBlock(TBlockTarget target, std::uint8_t header, std::size_t count, int channel);
    void EndBlock();
    void AbandonBlock(std::uint8_t opcodeNext);
    void Error(TSimErrorKind kind, std::uint8_t opcode, std::string text);
    void Reset();
    void RunSweep();
    TSimChannelState& ChannelRef(int number);
    TSimChannelState& LastChannel() { return ChannelRef(FLastChannel); }

    std::unique_ptr<TDutModel> FDut;
    std::string FDutDescription;
    TMeterModel FMeter;

    std::array<TSimChannelState, 2> FChannels;
    int FLastChannel = 1; // the channel the last channel frame addressed
    int FLastTableChannel = 1; // the channel whose modulation table came last
    bool FAPFMode = false;
    std::array<std::uint8_t, 2> FAPFSetup{};
    std::uint16_t FStandCode = 144;
    std::vector<std::uint8_t> FSweepTables;
    bool FSweepTablesValid = false;
    unsigned FSweeps = 0;
    unsigned FUpdates = 0;
    std::uint32_t FDwellUp = 0;
    std::uint32_t FDwellDown = 0;
    unsigned FSweepStarts = 0;

    TFrame FPartial{};
    std::size_t FPartialCount = 0;
    TBlockTarget FBlockTarget = TBlockTarget::None;
    std::uint8_t FBlockHeader = 0;
    int FBlockChannel = 0;
    std::size_t FBlockRemaining = 0;
    std::vector<std::uint8_t> FBlock;
    std::size_t FStreamOffset = 0;

    std::vector<std::uint8_t> FOutput;
    std::size_t FOutputRead = 0;

    std::vector<TFrame> FFrames;
    std::vector<TSimProtocolError> FErrors;
};

} // namespace Vo::Sim
