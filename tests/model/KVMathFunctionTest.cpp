/*
 * Tests TKVMathFunction, which fills a byte table with Count samples of a sine, triangle or square
 * wave swinging by the amplitude about the offset. Each sample is stored as a 2- or 4-byte word in
 * either byte order. Words reads the table back into integers, so the cases can be written as
 * sample values. Function builds a table with auto-build off, so it reflects only the final
 * settings. The tests cover shapes, half period and reverse order, byte layouts, the wrapping of
 * out-of-range values, the auto-build switch and empty tables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "model/KVMathFunction.h"

using namespace Vo;

namespace {

// The table read back as words of the function's own size and byte order, in memory order.
std::vector<std::uint32_t> Words(const TKVMathFunction& f)
{
    std::vector<std::uint32_t> words;
    const int w = f.WordSize();
    // Trailing bytes that do not fill a whole word are not read.
    for (int at = 0; at + w <= f.Size(); at += w) {
        std::uint32_t word = 0;
        for (int k = 0; k < w; ++k) {
            const std::uint32_t byte = f.Table()[at + k];
            // Little-endian puts byte k at bits 8k, and big-endian reverses that: the big-endian
            // bytes 0x00, 0x64 give 100.
            word |= byte << (8 * (f.IsLittleEndian() ? k : w - 1 - k));
        }
        words.push_back(word);
    }
    return words;
}

// Offset 100, amplitude 10, big-endian 2-byte words, built once after everything is set.
TKVMathFunction Function(int count, bool halfPeriod = false, bool forward = true)
{
    TKVMathFunction f;
    // With auto-build off, the setters below do not each rebuild; the single Build at the end
    // makes the table.
    f.SetAutoBuild(false);
    f.SetOffset(100);
    f.SetAmplitude(10);
    f.SetLittleEndian(false);
    f.SetHalfPeriod(halfPeriod);
    f.SetForward(forward);
    f.SetCount(count);
    f.Build();
    return f;
}

} // namespace

TEST(KVMathFunction, ConstructionValues)
{
    const TKVMathFunction f;
    EXPECT_EQ(f.GetCount(), 0);
    EXPECT_EQ(f.Size(), 0);
    EXPECT_EQ(f.Table(), nullptr);
    EXPECT_TRUE(f.IsAutoBuild());
    EXPECT_EQ(f.GetOffset(), 1.0);
    EXPECT_EQ(f.GetAmplitude(), 1.0);
    EXPECT_EQ(f.GetDuty(), 0.5);
    EXPECT_TRUE(f.IsSine());
    EXPECT_TRUE(f.IsLittleEndian());
    EXPECT_EQ(f.WordSize(), 2);
    EXPECT_TRUE(f.IsForward());
    EXPECT_FALSE(f.IsHalfPeriod());
}

TEST(KVMathFunction, SineTablesOfFourPoints)
{
    struct Case {
        bool halfPeriod, forward;
        std::vector<std::uint32_t> words;
    };
    // A full period of 4 points samples 0, 90, 180 and 270 degrees, giving 100, 110, 100 and 90. A
    // half period samples 0, 45, 90 and 135 degrees.
    const Case cases[] = {
        {false, true, {100, 110, 100, 90}},
        {true, true, {100, 107, 110, 107}}, // sin 45 degrees x 10 = 7.07
        {false, false, {90, 100, 110, 100}}, // last point first
    };
    for (const Case& c : cases) {
        const TKVMathFunction f = Function(4, c.halfPeriod, c.forward);
        EXPECT_EQ(f.Size(), 8);
        EXPECT_EQ(Words(f), c.words) << "half " << c.halfPeriod << " forward " << c.forward;
    }
}

TEST(KVMathFunction, ByteOrderAndWordSize)
{
    TKVMathFunction f;
    f.SetAutoBuild(false);
    // With amplitude 0 every sample equals the offset, so the byte layout shows directly; wide 1
    // means 4-byte words.
    f.SetOffset(0x01020304);
    f.SetAmplitude(0);
    f.SetCount(2);

    struct Case {
        int wide;
        bool littleEndian;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {1, false, {1, 2, 3, 4, 1, 2, 3, 4}},
        {1, true, {4, 3, 2, 1, 4, 3, 2, 1}},
        {0, false, {3, 4, 3, 4}}, // two-byte words keep the low 16 bits
        {0, true, {4, 3, 4, 3}},
    };
    for (const Case& c : cases) {
        f.SetWide(c.wide);
        f.SetLittleEndian(c.littleEndian);
        f.Build();
        ASSERT_EQ(f.Size(), static_cast<int>(c.bytes.size()));
        EXPECT_EQ(std::vector<std::uint8_t>(f.Table(), f.Table() + f.Size()), c.bytes)
            << "wide " << c.wide << " little " << c.littleEndian;
    }
}

TEST(KVMathFunction, NegativeValuesKeepTheirTwosComplementBits)
{
    TKVMathFunction f = Function(1);
    f.SetOffset(-1);
    f.SetAmplitude(0);
    f.Build();
    // -1 as a 2-byte word is 0xFFFF, and as a 4-byte word 0xFFFFFFFF.
    EXPECT_EQ(Words(f), std::vector<std::uint32_t>{0xFFFF});
    f.SetWide(1);
    f.Build();
    EXPECT_EQ(Words(f), std::vector<std::uint32_t>{0xFFFFFFFF});
}

TEST(KVMathFunction, WordsAboveThirtyTwoBitsWrap)
{
    TKVMathFunction f = Function(1);
    f.SetWide(1);
    f.SetOffset(4294967296.0 + 5.0);
    f.Build();
    // 2^32 + 5 is reduced modulo 2^32 to 5.
    EXPECT_EQ(Words(f), std::vector<std::uint32_t>{5});
}

TEST(KVMathFunction, SquareAndTriangle)
{
    TKVMathFunction f = Function(5);
    f.SetShape(fsSquare);
    f.Build();
    // 5 x 0.5 = 2.5 rounds up: three high points, two low
    EXPECT_EQ(Words(f), (std::vector<std::uint32_t>{110, 110, 110, 90, 90}));

    f.SetShape(fsTriangle);
    f.SetCount(4);
    f.Build();
    EXPECT_FALSE(f.IsSine());
    // The triangle starts at its low point and peaks halfway through the period.
    EXPECT_EQ(Words(f), (std::vector<std::uint32_t>{90, 100, 110, 100}));

    f.SetDuty(0.25); // rises in the first quarter, falls over the rest
    f.Build();
    // Peak at 1/4, then falling 20 over 3/4 of a period: at 1/2, 110 - 20 x (1/4)/(3/4) = 103.3,
    // rounded to 103; at 3/4, 96.7, rounded to 97.
    EXPECT_EQ(Words(f), (std::vector<std::uint32_t>{90, 110, 103, 97}));
}

TEST(KVMathFunction, UnknownShapesAreRefused)
{
    TKVMathFunction f;
    f.SetShape(3);
    f.SetShape(-1);
    // Both out-of-range shapes are ignored, so the default sine stays.
    EXPECT_EQ(f.GetShape(), fsSine);
}

TEST(KVMathFunction, AutoBuildRebuildsOnEveryChange)
{
    TKVMathFunction f;
    f.SetLittleEndian(false);
    f.SetOffset(100);
    f.SetAmplitude(0);
    f.SetCount(3);
    EXPECT_EQ(Words(f), (std::vector<std::uint32_t>{100, 100, 100}));
    f.SetOffset(200);
    EXPECT_EQ(Words(f), (std::vector<std::uint32_t>{200, 200, 200}));
    f.SetWide(1);
    // 3 points of 4 bytes, rebuilt by SetWide alone.
    EXPECT_EQ(f.Size(), 12);
}

TEST(KVMathFunction, WithoutAutoBuildTheTableWaitsForBuild)
{
    TKVMathFunction f = Function(2);
    const std::vector<std::uint32_t> before = Words(f);
    f.SetOffset(500);
    f.SetCount(3);
    EXPECT_EQ(Words(f), before);
    f.SetAutoBuild(true); // switching it on builds at once
    // Full-period sine of 3 points at 0, 120 and 240 degrees: 500, 500 + 8.66 rounded to 509, and
    // 491.34 rounded to 491.
    EXPECT_EQ(Words(f), (std::vector<std::uint32_t>{500, 509, 491}));
}

TEST(KVMathFunction, CountZeroLeavesNoTable)
{
    TKVMathFunction f = Function(4);
    ASSERT_NE(f.Table(), nullptr);
    f.SetCount(0);
    f.Build();
    // A count of 0 frees the table rather than keeping an empty one.
    EXPECT_EQ(f.Size(), 0);
    EXPECT_EQ(f.Table(), nullptr);

    f.SetCount(-3); // refused
    EXPECT_EQ(f.GetCount(), 0);
}

TEST(KVMathFunction, LargestTableOfTheInstrument)
{
    TKVMathFunction f = Function(4096);
    EXPECT_EQ(f.Size(), 8192);
    f.SetWide(1);
    f.SetCount(1024);
    f.Build();
    // 4096 two-byte words and 1024 four-byte words.
    EXPECT_EQ(f.Size(), 4096);
}

TEST(KVMathFunction, AnyDoubleGivesDefinedWords)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double values[] = {nan, inf, -inf, 1e300, -1e300, 1.8e19};
    for (double offset : values) {
        for (double amplitude : values) {
            TKVMathFunction f = Function(4);
            f.SetWide(1);
            f.SetOffset(offset);
            f.SetAmplitude(amplitude);
            f.SetDuty(nan);
            for (int shape : {fsSine, fsTriangle, fsSquare}) {
                f.SetShape(shape);
                f.Build();
                // Only the size is checked, 4 points of 4 bytes; the words for these inputs are
                // not pinned down.
                EXPECT_EQ(f.Size(), 16);
            }
        }
    }
}
