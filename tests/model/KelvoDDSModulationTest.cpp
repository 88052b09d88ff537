/*
 * Tests for a channel's DDS modulation settings and for the frames that ApplyDDSModulation writes.
 * Table modulation uploads one sampled period of frequency or phase words. Two- and four-symbol
 * keying instead send one frame per key and one 8-byte symbol block per key. The fixture gives
 * channels a and b. Each test changes settings, connects, applies, and compares the rendered
 * writes with sequences built from the support helpers F, Cat, SineA/SineB and Table. Point count
 * and rate come from ComputeGeometry and are checked separately, down to NaN and infinite inputs.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ModeTestSupport.h"
#include "model/KelvoDDSModulation.h"

using namespace Vo;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// ddsA and ddsB alias the DDS objects of channels a and b, so settings made through them are what
// a.ApplyDDSModulation and b.ApplyDDSModulation read.
struct DDSModulationTest : ModeFixture {
    TKelvoDDSModulation& ddsA = *a.DDSModulation();
    TKelvoDDSModulation& ddsB = *b.DDSModulation();
};

// Big-endian word k of a table block.
std::uint32_t WordAt(const RecordingLink::Bytes& block, std::size_t k)
{
    // Words are 4 bytes each, so the block must hold at least 4 * (k + 1) bytes.
    const std::uint8_t* p = block.data() + 4 * k;
    // Most significant byte first: the bytes 00 A3 D7 0A give 0x00A3D70A.
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::string Symbol(std::uint32_t word)
{
    const auto b = [word](int shift) { return static_cast<std::uint8_t>(word >> shift); };
    // The four big-endian bytes are repeated once, giving the 8-byte symbol block that keying
    // writes after each 0x30/0x31 frame of length 0x0008.
    return Hex({b(24), b(16), b(8), b(0), b(24), b(16), b(8), b(0)});
}

} // namespace

TEST_F(DDSModulationTest, ConstructionValues)
{
    EXPECT_EQ(ddsA.GetKeying(), kkTable);
    EXPECT_EQ(ddsA.GetParam(), kpFrequency);
    EXPECT_EQ(ddsA.GetKeyFreq(3), 1000000.0);
    EXPECT_EQ(ddsA.GetKeyPhase(0), 0.0);
    EXPECT_EQ(ddsA.GetKeyPhase(1), 180.0);
    EXPECT_EQ(ddsA.GetKeyPhase(2), 90.0);
    EXPECT_EQ(ddsA.GetKeyPhase(3), 270.0);
    EXPECT_EQ(ddsA.GetKeyTime(2), 1000u);
    EXPECT_EQ(ddsA.GetFreqDeviation(), 1000.0);
    EXPECT_EQ(ddsA.GetPhaseDeviation(), 90.0);
    EXPECT_EQ(ddsA.GetModFrequency(), 1000.0);
    EXPECT_EQ(ddsA.GetMinPoints(), 32);
    EXPECT_EQ(ddsA.GetPoints(), 0);
    EXPECT_EQ(ddsA.GetRate(), 0u);
    EXPECT_FALSE(ddsA.GetAltEnd());
    EXPECT_FALSE(ddsA.GetHalfPeriod());
    // The shape is not forward, so the table is written last point first; see the index checks in
    // the next test.
    const TKVMathFunction& f = ddsA.Function();
    EXPECT_FALSE(f.IsAutoBuild());
    EXPECT_FALSE(f.IsLittleEndian());
    EXPECT_FALSE(f.IsForward());
    EXPECT_EQ(f.WordSize(), 4);
}

TEST_F(DDSModulationTest, SettersRefuseWhatTheSynthesiserCannotDo)
{
    // Both 3 and -1 are refused, and the keying stays unchanged until a valid value is given.
    EXPECT_FALSE(ddsA.SetKeying(3));
    EXPECT_FALSE(ddsA.SetKeying(-1));
    EXPECT_TRUE(ddsA.SetKeying(kkFourSymbols));
    EXPECT_EQ(ddsA.GetKeying(), kkFourSymbols);
    EXPECT_FALSE(ddsA.SetParam(kpLevel));
    EXPECT_TRUE(ddsA.SetParam(kpPhase));
    EXPECT_EQ(ddsA.GetParam(), kpPhase);
    // Key indices run 0..3, so index 4 and index -1 are refused for frequency, phase and time
    // alike.
    EXPECT_FALSE(ddsA.SetKeyFreq(4, 1.0));
    EXPECT_FALSE(ddsA.SetKeyPhase(-1, 1.0));
    EXPECT_FALSE(ddsA.SetKeyTime(4, 1));
    // The minimum point count must lie in 1..1024.
    EXPECT_FALSE(ddsA.SetMinPoints(0));
    EXPECT_FALSE(ddsA.SetMinPoints(1025));
    EXPECT_TRUE(ddsA.SetMinPoints(1024));
}

TEST_F(DDSModulationTest, TableModulationWithTheConstructionValues)
{
    Connect();
    a.ApplyDDSModulation();
    // The segment frame 0x07 carries the rate 100 as 100,0 and points − 1 = 999 as 0xE7,0x03, both
    // least significant byte first. The 0x30 frame carries 0x0FA0 = 4000 bytes, that is 1000
    // points of 4 bytes.
    EXPECT_EQ(Render(link.Writes()),
              Cat({SineA(), {F(0x00, 0x86, 0x00, 0x02, 0x40), F(0x40), F(0x07, 100, 0, 0xE7, 0x03, 0x80), F(0x80),
                             F(0x30, 0x0F, 0xA0), Table(4000), F(0x7F)}}));
    // Index 9 is the table block: four sine writes, then the 0x00, 0x40, 0x07, 0x80 and 0x30
    // frames.
    const RecordingLink::Bytes& table = link.Writes()[9];
    // 0x00A3D70A − 0x00A3D6C7 = 67 ≈ |sin(2π·999/1000)| × 10737, where 0x00A400FB − 0x00A3D70A =
    // 10737 is the word span of the 1 kHz deviation.
    EXPECT_EQ(WordAt(table, 0), 0x00A3D6C7u);   // point 999 comes first
    EXPECT_EQ(WordAt(table, 999), 0x00A3D70Au); // point 0: the channel's frequency word
    EXPECT_EQ(WordAt(table, 749), 0x00A400FBu); // point 250: plus the 1 kHz deviation
}

TEST_F(DDSModulationTest, TableModulationOnChannelB)
{
    Connect();
    b.ApplyDDSModulation();
    EXPECT_EQ(Render(link.Writes()),
              Cat({SineB(), {F(0x10, 0x86, 0x80, 0x02, 0x42), F(0x50), F(0x17, 100, 0, 0xE7, 0x03, 0x80), F(0x80),
                             F(0x31, 0x0F, 0xA0), Table(4000), F(0x7F)}}));
}

TEST_F(DDSModulationTest, HalfPeriodTable)
{
    // With half a period in the table, the rate halves to 50 while the point count stays 1000
    // (0xE7,0x03). The last byte of the segment frame changes from 0x80 to 0x60.
    ddsA.SetHalfPeriod(true);
    Connect();
    a.ApplyDDSModulation();
    const Expected sent = Render(link.Writes());
    EXPECT_EQ(sent[6], F(0x07, 50, 0, 0xE7, 0x03, 0x60));
    EXPECT_TRUE(ddsA.Function().IsHalfPeriod());
    const RecordingLink::Bytes& table = link.Writes()[9];
    EXPECT_EQ(WordAt(table, 499), 0x00A400FBu); // the top is halfway through
    // Point 999 lies sin(π·999/1000) × 10737 ≈ 34 above the carrier word: 0x2C − 0x0A = 0x22.
    EXPECT_EQ(WordAt(table, 0), 0x00A3D72Cu);
}

TEST_F(DDSModulationTest, PhaseTableWrapsPastAFullTurn)
{
    ASSERT_TRUE(ddsA.SetParam(kpPhase));
    ASSERT_TRUE(a.SetPhase(300.0));
    Connect();
    a.ApplyDDSModulation();
    const Expected sent = Render(link.Writes());
    // The control byte is 0xC6 for phase, where frequency gives 0x86.
    EXPECT_EQ(sent[4], F(0x00, 0xC6, 0x00, 0x02, 0x40));
    const RecordingLink::Bytes& table = link.Writes()[9];
    // 300·16384/360 = 13653.3, kept as 13653 in the top 14 bits. For index 749, 0x15540000 >> 18 =
    // 1365 = 30·16384/360, so 390 degrees wraps to 30.
    EXPECT_EQ(WordAt(table, 999), 13653u << 18); // 300 degrees in the top 14 bits
    EXPECT_EQ(WordAt(table, 749), 0x15540000u);  // 300 + 90 degrees, past the turn
}

TEST_F(DDSModulationTest, PointsAndRate)
{
    struct Case {
        double fmod;
        bool half;
        std::uint16_t minPoints;
        std::uint16_t points;
        std::uint32_t rate;
    };
    // points × rate approximates a step count of 1e8 / fmod, halved for half a period: 100000 at 1
    // kHz, 50000 at half a period, and 100 at 1 MHz. The point count stays within minPoints..1024.
    // NaN gives the most points and infinity the fewest.
    const Case cases[] = {
        {1000, false, 32, 1000, 100}, // exact; 800 x 125 is as exact but smaller
        {1000, true, 32, 1000, 50},
        {1000000, false, 32, 100, 1},
        {3000, false, 32, 813, 41},   // 33333.3 steps: 813 x 41 = 33333 comes nearest
        // rates the segment frame cannot carry are clamped into 1..65535
        {10000000, false, 32, 32, 1},
        {10000000, false, 100, 100, 1},
        {1, false, 32, 1024, 65535},
        {0, false, 32, 1024, 65535},
        {-5, false, 32, 32, 1},
        {kNaN, false, 32, 1024, 1},
        {kInf, true, 32, 32, 1},
    };
    for (const Case& c : cases) {
        ddsA.SetModFrequency(c.fmod);
        ddsA.SetHalfPeriod(c.half);
        ASSERT_TRUE(ddsA.SetMinPoints(c.minPoints));
        // GetPoints and GetRate read 0 until ComputeGeometry runs (see ConstructionValues), so
        // each case calls it after its setters.
        ddsA.ComputeGeometry();
        EXPECT_EQ(ddsA.GetPoints(), c.points) << c.fmod << " half " << c.half;
        EXPECT_EQ(ddsA.GetRate(), c.rate) << c.fmod << " half " << c.half;
    }
}

TEST_F(DDSModulationTest, TheSegmentFrameCarriesAClampedRate)
{
    ddsA.SetModFrequency(1.0);
    Connect();
    a.ApplyDDSModulation();
    // A rate of 65535 is sent as 0xFF,0xFF, and 1024 points as 0x03FF (points − 1).
    EXPECT_EQ(Render(link.Writes())[6], F(0x07, 0xFF, 0xFF, 0xFF, 0x03, 0x80));
}

TEST_F(DDSModulationTest, KeyingWithTwoFrequencies)
{
    ddsA.SetKeying(kkTwoSymbols);
    ddsA.SetKeyFreq(1, 2000000.0);
    Connect();
    a.ApplyDDSModulation();
    // Each key frame (0x07, 0x08) carries the key time 1000 / 20 = 50 = 0x32. After 0x80, each
    // symbol is picked by 0x40 with two index bits, then written as 0x30 of length 8 and its
    // block. Key 1 at 2 MHz gives 0x0147AE14, twice the 1 MHz word. The final control byte becomes
    // 0xA6.
    EXPECT_EQ(Render(link.Writes()),
              Cat({SineA(),
                   {F(0x00, 0x86, 0x00, 0x0E, 0x40), F(0x07, 0x32, 0x00, 0x01, 0x00), F(0x08, 0x32, 0x00, 0x03, 0x08),
                    F(0x80), F(0x40, 0, 0), F(0x30, 0x00, 0x08), Symbol(0x00A3D70A), F(0x40, 0, 1),
                    F(0x30, 0x00, 0x08), Symbol(0x0147AE14), F(0x00, 0xA6, 0x00, 0x0E, 0x40), F(0x7F)}}));
}

TEST_F(DDSModulationTest, KeyingWithFourPhasesOnChannelB)
{
    ddsB.SetKeying(kkFourSymbols);
    ddsB.SetParam(kpPhase);
    // Key times are sent in units of 20, least significant byte first, and keep only the low 16
    // bits. So 20 × 0x1234 gives 0x34,0x12, 19 gives 0, and 20 × 0x10002 gives 0x0002.
    ddsB.SetKeyTime(1, 20 * 0x1234);
    ddsB.SetKeyTime(2, 19);              // less than one unit
    ddsB.SetKeyTime(3, 20 * 0x10002);    // the frame keeps 16 bits
    Connect();
    b.ApplyDDSModulation();
    // Phases are whole-turn 32-bit words: 180° = 0x80000000, 90° = 0x40000000 and 270° =
    // 0xC0000000. Channel B's opcodes are offset: 0x10, 0x17.., 0x50 and 0x31.
    EXPECT_EQ(Render(link.Writes()),
              Cat({SineB(),
                   {F(0x10, 0xC6, 0x80, 0x0E, 0x42), F(0x17, 0x32, 0x00, 0x01, 0x00), F(0x18, 0x34, 0x12, 0x03, 0x08),
                    F(0x19, 0x00, 0x00, 0x05, 0x10), F(0x1A, 0x02, 0x00, 0x07, 0x18), F(0x80),
                    F(0x50, 0, 0), F(0x31, 0x00, 0x08), Symbol(0x00000000),
                    F(0x50, 0, 1), F(0x31, 0x00, 0x08), Symbol(0x80000000),
                    F(0x50, 1, 0), F(0x31, 0x00, 0x08), Symbol(0x40000000),
                    F(0x50, 1, 1), F(0x31, 0x00, 0x08), Symbol(0xC0000000),
                    F(0x10, 0xF6, 0x80, 0x0E, 0x42), F(0x7F)}}));
}

TEST_F(DDSModulationTest, FinalControlByteOfEachKeying)
{
    struct Case {
        int keying, param;
        std::uint8_t ctl;
    };
    const Case cases[] = {{kkTwoSymbols, kpFrequency, 0xA6}, {kkTwoSymbols, kpPhase, 0xE6},
                          {kkFourSymbols, kpFrequency, 0xB6}, {kkFourSymbols, kpPhase, 0xF6}};
    Connect();
    for (const Case& c : cases) {
        ddsA.SetKeying(c.keying);
        ddsA.SetParam(c.param);
        // Clearing first makes sent hold only ApplyKeying's output. The control frame is second to
        // last, just before 0x7F.
        link.ClearWrites();
        ddsA.ApplyKeying();
        const Expected sent = Render(link.Writes());
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(sent[sent.size() - 2], F(0x00, c.ctl, 0x00, 0x0E, 0x40)) << c.keying << " " << c.param;
    }
}

TEST_F(DDSModulationTest, AlternativeEndingOfKeying)
{
    ddsB.SetKeying(kkTwoSymbols);
    ddsB.SetAltEnd(true);
    Connect();
    b.ApplyDDSModulation();
    const Expected sent = Render(link.Writes());
    // With AltEnd, keying ends on a bare 0xE6 after the last symbol, in place of the control frame
    // and 0x7F. MakeCommand leaves 0xE6 the same for both channels.
    const Expected tail(sent.end() - 3, sent.end());
    EXPECT_EQ(tail, (Expected{F(0x31, 0x00, 0x08), Symbol(0x00A3D70A), F(0xE6)}));
}

TEST_F(DDSModulationTest, AltEndDoesNotChangeTableModulation)
{
    ddsA.SetAltEnd(true);
    Connect();
    a.ApplyDDSModulation();
    // In table mode AltEnd is ignored, and the pass still ends on 0x7F.
    EXPECT_EQ(Render(link.Writes()).back(), F(0x7F));
}

TEST_F(DDSModulationTest, AnyValueStaysDefined)
{
    Connect();
    // Every mix of extreme values, keying and parameter must still write more than the four sine
    // frames. In table mode it must also keep the rate within the 16-bit segment field.
    for (double v : {kNaN, kInf, -kInf, 1e300, -1e300, 0.0}) {
        for (int keying : {kkTwoSymbols, kkFourSymbols, kkTable}) {
            for (int param : {kpFrequency, kpPhase}) {
                ddsA.SetKeying(keying);
                ddsA.SetParam(param);
                ddsA.SetModFrequency(v);
                ddsA.SetFreqDeviation(v);
                ddsA.SetPhaseDeviation(v);
                ddsA.SetKeyFreq(0, v);
                ddsA.SetKeyPhase(1, v);
                a.SetFrequency(v); // refused unless in range; the channel keeps its own
                link.ClearWrites();
                a.ApplyDDSModulation();
                EXPECT_GT(link.Writes().size(), 4u);
                if (keying == kkTable) {
                    EXPECT_GE(ddsA.GetRate(), 1u);
                    EXPECT_LE(ddsA.GetRate(), 65535u);
                }
            }
        }
    }
}
