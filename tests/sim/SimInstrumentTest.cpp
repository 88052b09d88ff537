/*
 * Tests the simulated instrument at the byte level: six-byte frames fed in through Receive, data
 * blocks announced by header frames, the sweep result queued for Transmit, and the records of
 * frames and protocol errors it keeps. The helpers build frames whose last byte is zero and upload
 * both sweep tables in frequency-response mode. Most tests talk to a bare TSimInstrument. One
 * drives the instrument through SimBench's generator and transport for every pair of modes, and
 * one feeds it random bytes to show that a reset brings it back. Each test builds its own
 * instrument.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "SimBench.h"
#include "model/KelvoChannel.h"
#include "model/ValueCodes.h"
#include "sim/SimInstrument.h"

using Vo::Sim::TSimInstrument;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Sends the whole vector in one Receive call, so a frame split across calls takes two Sends.
void Send(TSimInstrument& instrument, const Bytes& bytes) { instrument.Receive(bytes.data(), bytes.size()); }

// Builds a six-byte frame from the opcode and four data bytes, with the sixth byte left at zero.
Bytes Frame(std::uint8_t code, std::uint8_t d0 = 0, std::uint8_t d1 = 0, std::uint8_t d2 = 0, std::uint8_t d3 = 0)
{
    return {code, d0, d1, d2, d3, 0};
}

// Frequency-response mode with both sweep tables uploaded: 1 MHz at about -6 dB, phase 0.
void UploadSweep(TSimInstrument& instrument)
{
    // Enters frequency-response mode, then announces a block of 0x2000 = 8192 bytes for channel A,
    // which the two 4096-byte tables fill one after the other.
    Send(instrument, Frame(0xAE, 0xFC, 0x20));
    Send(instrument, Frame(0x20, 0x20));
    Bytes frequencies(4096), levels(4096);
    // Points are four bytes wide and big-endian, so i steps by 4 across the 1024 points of each
    // table.
    for (std::size_t i = 0; i < 4096; i += 4) {
        frequencies[i + 1] = 0xA3; // 0x00A3D70A, 1 MHz
        frequencies[i + 2] = 0xD7;
        frequencies[i + 3] = 0x0A;
        levels[i] = 0x20; // 0x2000, half scale
    }
    Send(instrument, frequencies);
    Send(instrument, levels);
}

TEST(SimInstrument, FramesSetTheChannelState)
{
    TSimInstrument instrument;
    Send(instrument, Frame(0xF1));
    Send(instrument, Frame(0x04, 0x00, 0xA3, 0xD7, 0x0A));
    Send(instrument, Frame(0x02, 0x1F, 0xFF));
    Send(instrument, Frame(0x05, 0x10, 0x00));
    Send(instrument, Frame(0x15, 0x20, 0x00));

    const auto& a = instrument.Channel(1);
    EXPECT_TRUE(a.Open);
    EXPECT_EQ(a.Mode, Vo::cmSine);
    EXPECT_NEAR(a.FrequencyHz(), 1e6, 0.05);
    EXPECT_NEAR(a.LevelDb(), -6.0206, 1e-3);
    // The phase codes scale linearly: 0x1000 gives 90 degrees on A and 0x2000 gives 180 degrees on
    // B.
    EXPECT_NEAR(a.PhaseDegrees(), 90.0, 1e-9);
    const auto& b = instrument.Channel(2);
    EXPECT_FALSE(b.Open);
    EXPECT_NEAR(b.PhaseDegrees(), 180.0, 1e-9);

    Send(instrument, Frame(0xF0)); // reset closes every output
    EXPECT_FALSE(instrument.Channel(1).Open);
    // Opcodes records the first byte of each frame, in the order received.
    EXPECT_EQ(instrument.Opcodes(), (Bytes{0xF1, 0x04, 0x02, 0x05, 0x15, 0xF0}));
    EXPECT_TRUE(instrument.ProtocolErrors().empty()) << instrument.ProtocolErrorText();
}

TEST(SimInstrument, AFrameSplitAcrossWritesIsOneFrame)
{
    TSimInstrument instrument;
    // The instrument holds the partial frame until its sixth byte arrives. The data bytes 0x0F and
    // 0x40, read high byte first, give stand code 0x0F40.
    Send(instrument, {0xB5, 0x0F});
    Send(instrument, {0x40, 0, 0, 0});
    EXPECT_EQ(instrument.StandCode(), 0x0F40);
    EXPECT_EQ(instrument.Frames().size(), 1u);
}

TEST(SimInstrument, SweepResultIsReadyAtOnceAndReadInPieces)
{
    TSimInstrument instrument;
    UploadSweep(instrument);
    ASSERT_TRUE(instrument.HasSweepTables());
    Send(instrument, Frame(0xAF));
    // The result is queued as soon as the start frame arrives, and it is as long as one 4096-byte
    // table.
    ASSERT_EQ(instrument.PendingOutput(), 4096u);

    Bytes result(5000);
    EXPECT_EQ(instrument.Transmit(result.data(), 100), 100u);
    EXPECT_EQ(instrument.Transmit(result.data() + 100, 4900), 3996u); // a short read: all there is
    EXPECT_EQ(instrument.PendingOutput(), 0u);
    // about -6 dB at every point
    for (std::size_t i = 0; i < 4096; i += 4)
        ASSERT_NEAR(Vo::LevelFromMeterCode((result[i] << 8) | result[i + 1]), -6.2, 0.2) << i;

    // a second sweep replaces the first; a reset drops it and the tables
    Send(instrument, Frame(0xAF));
    // The second start replaces the queued result rather than adding to it, so 4096 bytes remain
    // and not 8192.
    Send(instrument, Frame(0xAF));
    EXPECT_EQ(instrument.PendingOutput(), 4096u);
    Send(instrument, Frame(0xF0));
    EXPECT_EQ(instrument.PendingOutput(), 0u);
    // The reset drops the tables too, so a further sweep would need a fresh upload.
    EXPECT_FALSE(instrument.HasSweepTables());
    // Every start served is counted, including the one whose result was replaced: one above and
    // two here give 3.
    EXPECT_EQ(instrument.SweepCount(), 3u);
    EXPECT_TRUE(instrument.ProtocolErrors().empty()) << instrument.ProtocolErrorText();
}

TEST(SimInstrument, BlocksGoWhereTheirHeadersSay)
{
    TSimInstrument instrument;
    // With two data bytes the header gives a byte count, high byte first: 0x0004 = 4.
    Send(instrument, Frame(0x20, 0x00, 0x04)); // channel A, 4 bytes
    Send(instrument, {1, 2, 3, 4});
    // With four data bytes the header gives a start and end address. The range 0x1000..0x1002
    // carries two bytes, so the end address is not itself written.
    Send(instrument, Frame(0x21, 0x10, 0x00, 0x10, 0x02)); // channel B, 0x1000..0x1002
    Send(instrument, {5, 6});
    Send(instrument, Frame(0x31, 0x00, 0x08)); // channel B's synthesiser table
    Send(instrument, {0xF0, 0, 0, 0, 0, 0, 0, 0}); // block bytes may look like anything
    EXPECT_EQ(instrument.Channel(1).Table, (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(instrument.Channel(2).Table, (Bytes{0xF0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(instrument.IsBlockDue());
    // Block bytes are not recorded as frames, so only the three headers appear among the opcodes.
    EXPECT_EQ(instrument.Opcodes(), (Bytes{0x20, 0x21, 0x31}));
    EXPECT_TRUE(instrument.ProtocolErrors().empty()) << instrument.ProtocolErrorText();
}

TEST(SimInstrument, FaultsInTheStreamAreRecorded)
{
    // Each row lists the writes that provoke a fault and the one error kind and opcode expected;
    // each row runs on a fresh instrument.
    struct Case {
        const char* name;
        std::vector<Bytes> writes;
        Vo::Sim::TSimErrorKind kind;
        std::uint8_t opcode;
    };
    const Case cases[] = {
        {"unknown opcode", {Frame(0x3C)}, Vo::Sim::seUnknownOpcode, 0x3C},
        {"frame where block bytes were due", {Frame(0x30, 0x00, 0x08), Frame(0xF0)}, Vo::Sim::seFrameInBlock, 0xF0},
        {"block cut short", {Frame(0x30, 0x00, 0x10), Bytes(8, 0x55), Frame(0x7F)}, Vo::Sim::seBlockCutShort, 0x30},
        {"frame cut short", {Bytes{0x04, 0x00, 0xA3}, Frame(0xF0)}, Vo::Sim::seFrameCutShort, 0x04},
        {"address range backwards", {Frame(0x21, 0x10, 0x00, 0x0F, 0xFF)}, Vo::Sim::seBadHeader, 0x21},
        {"sweep outside frequency-response mode", {Frame(0xAF)}, Vo::Sim::seSweepWithoutTables, 0xAF},
        {"sweep before the tables", {Frame(0xAE, 0xFC, 0x20), Frame(0xAF)}, Vo::Sim::seSweepWithoutTables, 0xAF},
    };
    // Each row must leave exactly one error and nothing queued. The opcode recorded is that of the
    // frame or block the error concerns: for example 0x30 when its 0x0010 = 16-byte block gets 8
    // bytes before the next frame.
    for (const Case& c : cases) {
        TSimInstrument instrument;
        for (const Bytes& write : c.writes)
            Send(instrument, write);
        ASSERT_EQ(instrument.ProtocolErrors().size(), 1u) << c.name << "\n" << instrument.ProtocolErrorText();
        EXPECT_EQ(instrument.ProtocolErrors()[0].Kind, c.kind) << c.name;
        EXPECT_EQ(instrument.ProtocolErrors()[0].Opcode, c.opcode) << c.name;
        EXPECT_EQ(instrument.PendingOutput(), 0u) << c.name;
    }
}

TEST(SimInstrument, AFrameThatInterruptsABlockIsStillObeyed)
{
    TSimInstrument instrument;
    UploadSweep(instrument);
    // A second 8192-byte block is announced, but only half of it arrives before the reset frame.
    Send(instrument, Frame(0x20, 0x20));
    Send(instrument, Bytes(4096, 0));
    Send(instrument, Frame(0xF0)); // the second table never came
    // The cut block counts as one error, yet the reset still takes effect: the mode and the block
    // expectation are both cleared.
    EXPECT_EQ(instrument.ProtocolErrors().size(), 1u);
    EXPECT_FALSE(instrument.IsFrequencyResponseMode());
    EXPECT_FALSE(instrument.IsBlockDue());
}

// Every mode on both channels, applied by the generator through the transport: the instrument
// must understand every frame and end in the state of the model.
TEST(SimInstrument, FollowsEveryApplyPassOfTheGenerator)
{
    // Coupling values 0 and 7 are crossed with every mode from cmSine to cmDDSModulation on each
    // channel. Each combination gets a new SimBench, so nothing carries over between them.
    for (const std::uint8_t coupling : {std::uint8_t(0), std::uint8_t(7)}) {
        for (int modeA = Vo::cmSine; modeA <= Vo::cmDDSModulation; ++modeA) {
            for (int modeB = Vo::cmSine; modeB <= Vo::cmDDSModulation; ++modeB) {
                SimBench bench;
                Vo::TKelvo& gen = bench.Gen();
                gen.SetCoupling(coupling);
                // The channels are set up after Connect, so each setter goes through the connected
                // link.
                bench.Link().Connect();
                auto& a = *gen.ChannelA();
                auto& b = *gen.ChannelB();
                a.SetFrequency(1.5e6);
                a.SetLevel(50.0);
                a.SetPhase(90.0);
                b.SetFrequency(2.5e6);
                b.SetLevel(25.0);
                b.SetPhase(45.0);
                a.SetMode(modeA);
                b.SetMode(modeB);
                a.SetOpen(true);
                b.SetOpen(true);

                const auto& instrument = bench.Instrument();
                const std::string where = "coupling " + std::to_string(coupling) + ", A mode " +
                                          std::to_string(modeA) + ", B mode " + std::to_string(modeB);
                ASSERT_TRUE(instrument.ProtocolErrors().empty()) << where << "\n" << instrument.ProtocolErrorText();
                ASSERT_FALSE(instrument.IsBlockDue()) << where;
                for (Vo::TKelvoChannel* channel : {static_cast<Vo::TKelvoChannel*>(&a), static_cast<Vo::TKelvoChannel*>(&b)}) {
                    const auto& state = instrument.Channel(channel->GetNumber());
                    // The test does not assume that SetOpen(true) left both channels open. A
                    // channel the model shows closed must read closed on the instrument, and is
                    // then skipped.
                    const bool sent = channel->IsOpen();
                    ASSERT_EQ(state.Open, sent) << where << ", channel " << channel->GetNumber();
                    if (!sent)
                        continue;
                    EXPECT_EQ(state.Mode, channel->GetMode()) << where << ", channel " << channel->GetNumber();
                    // The instrument's raw codes must equal the generator's own encoders applied
                    // to the model's values, so the comparison is exact.
                    EXPECT_EQ(state.FrequencyWord, gen.FreqToCode(channel->GetFrequency())) << where;
                    EXPECT_EQ(state.LevelCode, Vo::LevelToCode(channel->GetLevel())) << where;
                    EXPECT_EQ(state.PhaseCode, Vo::PhaseToCode(channel->GetPhase())) << where;
                }
            }
        }
    }
}

} // namespace

namespace {

// Whatever a broken host writes, the instrument keeps its footing: it never answers more than one
// sweep's result, and a reset frame brings it back to a clean state.
TEST(SimInstrument, AnyByteStreamLeavesItUsable)
{
    // The fixed seed 7 gives the same byte streams on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        TSimInstrument instrument;
        for (int write = 0; write < 40; ++write) {
            // mostly frames of known and unknown opcodes, now and then a long run of bytes
            Bytes bytes(random() % 4 == 0 ? random() % 9000 : 6);
            for (auto& byte : bytes)
                byte = static_cast<std::uint8_t>(random());
            // Half of the six-byte writes get one of eight opcodes used elsewhere in these tests,
            // so frames reach the handlers and not only the unknown-opcode path.
            if (bytes.size() == 6 && random() % 2)
                bytes[0] = std::array<std::uint8_t, 8>{0x20, 0x21, 0x30, 0x31, 0xAE, 0xAF, 0xF0, 0xB5}[random() % 8];
            Send(instrument, bytes);
            // After every write, at most one sweep's result may be queued.
            ASSERT_LE(instrument.PendingOutput(), 4096u);
        }
        // Whatever came before, the reset must clear the block expectation, the mode, the queued
        // output and both outputs.
        Send(instrument, Frame(0xF0));
        EXPECT_FALSE(instrument.IsBlockDue());
        EXPECT_FALSE(instrument.IsFrequencyResponseMode());
        EXPECT_EQ(instrument.PendingOutput(), 0u);
        EXPECT_FALSE(instrument.Channel(1).Open || instrument.Channel(2).Open);
    }
}

} // namespace

TEST(SimInstrument, RecordsOfFramesAndErrorsStayBoundedOverLongRuns)
{
    TSimInstrument instrument;
    const std::size_t limit = TSimInstrument::kHistoryLimit;
    // In total limit + 10 frames are sent, and the record is expected to hold limit / 2 + 10 of
    // them.
    for (std::size_t i = 0; i < limit + 9; ++i)
        Send(instrument, Frame(0x7F));
    // A different opcode marks the newest frame, so the check can tell which end of the record was
    // kept.
    Send(instrument, Frame(0x80));
    EXPECT_EQ(instrument.Frames().size(), limit / 2 + 10);
    EXPECT_EQ(instrument.Frames().back()[0], 0x80) << "the latest frames are kept";
    EXPECT_EQ(instrument.UpdateCount(), limit + 10) << "only the record is trimmed, not what the frames did";

    // The errors follow the same rule as the frames: limit + 1 errors are expected to leave limit
    // / 2 + 1 in the record.
    for (std::size_t i = 0; i < limit + 1; ++i)
        Send(instrument, Frame(0x01)); // not an opcode of the instrument
    EXPECT_EQ(instrument.ProtocolErrors().size(), limit / 2 + 1);
}
