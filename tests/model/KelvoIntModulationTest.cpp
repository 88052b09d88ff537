/*
 * Tests for internal modulation. The code builds a 16-bit table of one modulating period from the
 * channel's sine values, uploads it, and starts it with a divider that sets the ticks per point.
 * MaxPoints gives how many points fit in one period. ComputeDivider converts the period and the
 * point count into a divider, or throws TDividerOverflowError. Apply calls send the sine frames, a
 * table header, the table and a start frame. The divider error is thrown only after the upload and
 * ends the whole apply pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "ModeTestSupport.h"
#include "model/DividerOverflowError.h"
#include "model/KelvoIntModulation.h"

using namespace Vo;

namespace {

constexpr const char* kDividerText = "Переполнение делителя! (> FF80 или > FF00 )";
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct IntModulationTest : ModeFixture {
    TKelvoIntModulation& modA = *a.IntModulation();
    TKelvoIntModulation& modB = *b.IntModulation();
};

// Signed words of a two-byte big-endian table.
std::vector<int> Words16(const TKVMathFunction& f)
{
    std::vector<int> words;
    // Pairs are read high byte first. A trailing odd byte is skipped. The int16 cast turns words
    // of 0x8000 and above negative.
    for (int at = 0; at + 1 < f.Size(); at += 2)
        words.push_back(static_cast<std::int16_t>(f.Table()[at] << 8 | f.Table()[at + 1]));
    return words;
}

} // namespace

TEST(IntModulationTable, ConstructionValues)
{
    TKelvo gen;
    const TKelvoIntModulation& mod = *gen.ChannelA()->IntModulation();
    EXPECT_EQ(mod.GetParam(), kpFrequency);
    EXPECT_EQ(mod.GetModFrequency(), 1000.0);
    EXPECT_EQ(mod.GetAMDepth(), 50.0);
    EXPECT_EQ(mod.GetFreqDeviation(), 100.0);
    EXPECT_EQ(mod.GetPhaseDeviation(), 90.0);
    EXPECT_EQ(mod.GetTableBytes(), 0);
    EXPECT_EQ(mod.GetPointCount(), 0);
    const TKVMathFunction& f = mod.Function();
    EXPECT_FALSE(f.IsAutoBuild());
    EXPECT_FALSE(f.IsHalfPeriod());
    EXPECT_FALSE(f.IsLittleEndian());
    EXPECT_TRUE(f.IsForward());
    EXPECT_EQ(f.WordSize(), 2);
}

TEST(IntModulationTable, MaxPoints)
{
    struct Case {
        double fmod;
        bool single, freq;
        int points;
    };
    // The cases fit 88473600 / fmod ticks per period, with at least 288 ticks per point for
    // single, 512 for single frequency, 576 for dual and 1024 for dual frequency. For example,
    // 88473.6 / 288 = 307.2 gives 307. Zero gives INT_MAX, and negative or non-finite input gives
    // 0.
    const Case cases[] = {
        {1000, true, false, 307}, {1000, true, true, 172}, {1000, false, false, 153}, {1000, false, true, 86},
        {400000, true, false, 0}, // not one point fits
        {0, true, false, INT_MAX}, {1e-300, true, true, INT_MAX},
        {-1000, true, false, 0}, {kNaN, true, false, 0}, {kInf, false, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TKelvoIntModulation::MaxPoints(c.fmod, c.single, c.freq), c.points)
            << c.fmod << " single " << c.single << " freq " << c.freq;
}

TEST(IntModulationTable, ComputeDividerAndItsLimits)
{
    struct Case {
        double fmod;
        bool single;
        int count;
        std::optional<unsigned> divider; // none: the divider error
    };
    // Divider = 0x10000 − ticks per point, so 128 ticks give 0xFF80 and 65536 give 0x0000. At 1
    // kHz with 307 points, 88473.6 / 307 = 288.19 becomes 289 = 0x10000 − 0xFEDF.
    const Case cases[] = {
        {1000, true, 307, 0xFEDF},
        {1000, true, 0, 0xFEDF},           // count 0: as many points as fit
        {691200, true, 1, 0xFF80},         // 128 ticks, the shortest single point
        {699396.04743083, true, 1, {}},    // 127 ticks
        {345600, false, 1, 0xFF00},        // 256 ticks, the shortest dual point
        {347636.93516699, false, 1, {}},   // 255 ticks
        {1350, true, 1, 0x0000},           // 65536 ticks, the longest point
        {1349.98970039596, true, 1, {}},   // 65537 ticks
        {0.020599364008955307, true, 1, {}}, // 2^32 + 256 ticks: no wrap back into range
        {400000, true, 0, {}},             // no point fits: never a division by zero
        {0, true, 0, {}}, {-1000, true, 307, {}}, {kNaN, true, 0, {}}, {kInf, false, 10, {}},
    };
    for (const Case& c : cases) {
        if (c.divider) {
            EXPECT_EQ(TKelvoIntModulation::ComputeDivider(c.fmod, c.single, false, c.count), *c.divider)
                << c.fmod;
        } else {
            EXPECT_THROW(TKelvoIntModulation::ComputeDivider(c.fmod, c.single, false, c.count),
                         TDividerOverflowError)
                << c.fmod;
        }
    }
}

TEST(IntModulationTable, DividerErrorText)
{
    const TDividerOverflowError error;
    EXPECT_STREQ(error.what(), kDividerText);
    // what() is read again through the std::runtime_error base, so the base must also hold the
    // message.
    const std::runtime_error& base = error;
    EXPECT_STREQ(base.what(), "\xD0\x9F\xD0\xB5\xD1\x80\xD0\xB5\xD0\xBF\xD0\xBE\xD0\xBB\xD0\xBD\xD0\xB5\xD0\xBD\xD0"
                              "\xB8\xD0\xB5 \xD0\xB4\xD0\xB5\xD0\xBB\xD0\xB8\xD1\x82\xD0\xB5\xD0\xBB\xD1\x8F! (> "
                              "FF80 \xD0\xB8\xD0\xBB\xD0\xB8 > FF00 )");
}

TEST_F(IntModulationTest, WorkedValuesAt1000Hz)
{
    struct Case {
        int param;
        bool single;
        int points, bytes;
        unsigned divider;
    };
    // Bytes are points × 2, or × 4 for frequency: 172 × 4 = 688. For frequency, 0xFDFD = 0x10000 −
    // 515, where 88473.6 / 172 ≈ 514.4.
    const Case cases[] = {
        {kpLevel, true, 307, 614, 0xFEDF},   {kpPhase, true, 307, 614, 0xFEDF},
        {kpFrequency, true, 172, 688, 0xFDFD}, {kpLevel, false, 153, 306, 0xFDBD},
        {kpPhase, false, 153, 306, 0xFDBD},  {kpFrequency, false, 86, 344, 0xFBFB},
    };
    Connect();
    for (const Case& c : cases) {
        modA.SetParam(c.param);
        link.ClearWrites();
        c.single ? a.ApplyIntModSingle() : a.ApplyIntModDual();
        EXPECT_EQ(modA.GetPointCount(), c.points);
        EXPECT_EQ(modA.GetTableBytes(), c.bytes);
        EXPECT_EQ(modA.GetDivider(), c.divider);
        // The start frame is 0x87 for single and 0x97 for dual. It holds the divider high byte
        // first, then 8, then the parameter code.
        const std::uint8_t start = c.single ? 0x87 : 0x97;
        const std::uint8_t code = c.param == kpFrequency ? 3 : c.param == kpLevel ? 1 : 2;
        EXPECT_EQ(Render(link.Writes()),
                  Cat({SineA(),
                       {F(0x20, std::uint8_t(c.bytes >> 8), std::uint8_t(c.bytes)), Table(std::size_t(c.bytes)),
                        F(start, std::uint8_t(c.divider >> 8), std::uint8_t(c.divider), 8, code)}}))
            << "param " << c.param << " single " << c.single;
    }
}

TEST_F(IntModulationTest, SingleLevelSendsItsTableByteForByte)
{
    modA.SetParam(kpLevel);
    Connect();
    a.ApplyIntModSingle();
    // Seven writes: four sine frames, the header, the table block at index 5, and the start frame.
    ASSERT_EQ(link.Writes().size(), 7u);
    const RecordingLink::Bytes& table = link.Writes()[5];
    ASSERT_EQ(table.size(), 614u);
    EXPECT_EQ(0, std::memcmp(table.data(), modA.Function().Table(), table.size()));
    // one period about full scale, swinging by half of it
    const std::vector<int> words = Words16(modA.Function());
    // The table starts at the offset 16383, full scale, and swings by 8191 at the default 50 %
    // depth.
    EXPECT_EQ(words.front(), 16383);
    EXPECT_EQ(*std::max_element(words.begin(), words.end()), 16383 + 8191);
    EXPECT_EQ(*std::min_element(words.begin(), words.end()), 16383 - 8191);
    EXPECT_EQ(Render(link.Writes()).back(), F(0x87, 0xFE, 0xDF, 8, 1));
}

TEST_F(IntModulationTest, OffsetAndAmplitudeComeFromTheChannelsSineValues)
{
    a.SetLevel(50.0);
    a.SetPhase(90.0);
    struct Case {
        int param;
        double offset, amplitude;
    };
    // At 50 % level the offset is 8191 and the amplitude is half of it. At 90° the offset is
    // 90·16384/360 = 4096. For frequency, 100 Hz × 10.737 ≈ 1074 above the 1 MHz word 10737418.
    const Case cases[] = {
        {kpFrequency, 10737418, 1074}, // 1 MHz, 100 Hz deviation
        {kpLevel, 8191, 4095},         // 50 %, half of it
        {kpPhase, 4096, 4096},         // 90 degrees, 90 degrees deviation
    };
    for (const Case& c : cases) {
        modA.SetParam(c.param);
        // Prepare builds the function here without a connected link, so only the table's shape is
        // checked.
        modA.Prepare(true);
        EXPECT_EQ(modA.Function().GetOffset(), c.offset) << c.param;
        EXPECT_EQ(modA.Function().GetAmplitude(), c.amplitude) << c.param;
        EXPECT_EQ(modA.Function().Size(), modA.GetTableBytes());
    }
}

TEST_F(IntModulationTest, PhaseTableSwingsBelowZeroInTwosComplement)
{
    modA.SetParam(kpPhase);
    modA.Prepare(true);
    const std::vector<int> words = Words16(modA.Function());
    EXPECT_EQ(*std::min_element(words.begin(), words.end()), -4096);
    EXPECT_EQ(*std::max_element(words.begin(), words.end()), 4096);
}

TEST_F(IntModulationTest, ChannelBHeadersCarryTheTableAddresses)
{
    modB.SetParam(kpLevel);
    Connect();
    b.ApplyIntModDual();
    // Channel B's header holds a start and an end address. For dual these are 0x1000 and 0x1132 =
    // 0x1000 + 306. For single they are 0 and 0x0266 = 614. The start codes become 0x99 and 0x89.
    EXPECT_EQ(Render(link.Writes()),
              Cat({SineB(), {F(0x21, 0x10, 0x00, 0x11, 0x32), Table(306), F(0x99, 0xFD, 0xBD, 8, 1)}}));

    link.ClearWrites();
    b.ApplyIntModSingle();
    EXPECT_EQ(Render(link.Writes()),
              Cat({SineB(), {F(0x21, 0x00, 0x00, 0x02, 0x66), Table(614), F(0x89, 0xFE, 0xDF, 8, 1)}}));
}

TEST_F(IntModulationTest, CoupledStartSendsNoSineFrames)
{
    modA.SetParam(kpLevel);
    Connect();
    a.StartIntModCoupled();
    // The coupled start writes only the header with the byte count, the table, and 0xB0.
    EXPECT_EQ(Render(link.Writes()), (Expected{F(0x20, 0x02, 0x66), Table(614), F(0xB0, 0xFE, 0xDF, 8, 1)}));
}

TEST_F(IntModulationTest, TooLowAModulationFrequencyFailsAfterTheUpload)
{
    modA.SetParam(kpLevel);
    // At 0.1 Hz, 88473600 / 0.1 / 4096 ≈ 216000 ticks per point, far past 65536. The header 0x2000
    // and the 8192-byte table still go out before the throw.
    modA.SetModFrequency(0.1); // 4096 points, far more than 65536 ticks each
    Connect();
    try {
        a.ApplyIntModSingle();
        ADD_FAILURE() << "no divider error";
    } catch (const TDividerOverflowError& error) {
        EXPECT_STREQ(error.what(), kDividerText);
    }
    EXPECT_EQ(modA.GetPointCount(), 4096);
    EXPECT_EQ(Render(link.Writes()), Cat({SineA(), {F(0x20, 0x20, 0x00), Table(8192)}}));
}

TEST_F(IntModulationTest, NoPointFittingThePeriodIsTheDividerError)
{
    modA.SetParam(kpLevel);
    modA.SetModFrequency(400000.0);
    Connect();
    // With zero points the header goes out without data and no table block follows.
    EXPECT_THROW(a.ApplyIntModSingle(), TDividerOverflowError);
    EXPECT_EQ(modA.GetPointCount(), 0);
    EXPECT_EQ(Render(link.Writes()), Cat({SineA(), {F(0x20)}})); // an empty table is not written
}

TEST_F(IntModulationTest, DividerErrorLeavesTheApplyPass)
{
    modA.SetParam(kpLevel);
    modA.SetModFrequency(0.1);
    a.SetMode(cmIntModulation);
    a.SetOpen(true);
    b.SetMode(cmDDSModulation); // a later step of the pass
    b.SetOpen(true);
    ASSERT_TRUE(a.IsOpen());
    Connect();

    // The exception leaves ApplyAll after channel A's table, so channel B's step never writes and
    // keApplied is not raised.
    EXPECT_THROW(gen.ApplyAll(), TDividerOverflowError);
    EXPECT_EQ(Render(link.Writes()), Cat({{F(0xF0)}, SineA(), {F(0x20, 0x20, 0x00), Table(8192)}}));
    EXPECT_EQ(sink.Count(keApplied), 0);
}

TEST_F(IntModulationTest, ParameterCodes)
{
    // Any parameter outside the three known ones maps to code 0.
    const std::pair<int, int> cases[] = {{kpFrequency, 3}, {kpLevel, 1}, {kpPhase, 2}, {3, 0}, {-1, 0}};
    for (const auto& [param, code] : cases)
        EXPECT_EQ(TKelvoIntModulation::ParamCode(param), code) << param;
}
