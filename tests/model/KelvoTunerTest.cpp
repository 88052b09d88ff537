/*
 * Checks the tuner of a channel: its defaults, the level limit it derives from its depth, the
 * frames ApplyTuning sends for each tuned parameter on each channel, and when the level warning is
 * raised. ModeFixture supplies the generator with its two channels, a recording link and an event
 * sink, and the tests compare the link's writes, rendered as hex strings, with the frames they
 * expect.
 */
#include <gtest/gtest.h>

#include "ModeTestSupport.h"
#include "model/KelvoTuner.h"

using namespace Vo;

namespace {

// References to both channels' tuners, so each test can set the parameter, depth and warn flag
// directly.
struct TunerTest : ModeFixture {
    TKelvoTuner& tunerA = *a.Tuner();
    TKelvoTuner& tunerB = *b.Tuner();
};

} // namespace

TEST_F(TunerTest, ConstructionValues)
{
    EXPECT_EQ(tunerA.GetParam(), kpFrequency);
    EXPECT_EQ(tunerA.GetDepth(), 0);
    EXPECT_TRUE(tunerA.GetWarn());
}

TEST_F(TunerTest, LevelLimitByDepth)
{
    struct Case {
        std::uint8_t depth;
        double limit;
    };
    // The expected limits follow 100 − 100/2^s with s = (21 − depth) mod 32: depth 0 gives s = 21
    // and 100 − 100/2097152 ≈ 99.99995, depth 20 gives s = 1 and 50, and depth 21 gives s = 0 and
    // 0.
    const Case cases[] = {
        {0, 99.99995231628418},
        {20, 50.0},
        {21, 0.0},
        {22, 100.0 - 100.0 / 2147483648.0}, // the shift count wraps to 31
        {53, 0.0},                          // ... and to 0
        {255, 100.0 - 100.0 / 4194304.0},   // (21 - 255) mod 32 = 22
    };
    for (const Case& c : cases) {
        tunerA.SetDepth(c.depth);
        EXPECT_DOUBLE_EQ(tunerA.LevelLimit(), c.limit) << int(c.depth);
    }
}

TEST_F(TunerTest, ConstructionValuesTuneTheFrequencyWithoutWarning)
{
    Connect();
    // The defaults tune the frequency with warn on, so no warning is raised, and the tail repeats
    // the 1 MHz code 0x00A3D70A from the sine frames.
    a.ApplyTuning();
    EXPECT_EQ(Render(link.Writes()), Cat({SineA(), {F(0x29, 0x00, 0xA3, 0xD7, 0x0A), F(0x81)}}));
    EXPECT_EQ(sink.Count(keTuningLevelWarning), 0);
}

TEST_F(TunerTest, FramesOfEachParameterOnBothChannels)
{
    // A phase of 90 gives code 4096 = 0x1000, so each sine's last frame becomes its code followed
    // by 0x10 0x00. The tail frames carry the channel's own codes, 0x29 or 0x2A first, and depth 7
    // in the second frame.
    ASSERT_TRUE(a.SetPhase(90.0));
    ASSERT_TRUE(b.SetPhase(90.0));
    struct Case {
        int param;
        bool channelB;
        Expected tail;
    };
    const Case cases[] = {
        {kpFrequency, false, {F(0x29, 0x00, 0xA3, 0xD7, 0x0A), F(0x81, 7)}},
        {kpFrequency, true, {F(0x2A, 0x00, 0xA3, 0xD7, 0x0A), F(0xE1, 7)}},
        {kpLevel, false, {F(0x29, 0x3F, 0xFF), F(0x82, 7)}},
        {kpLevel, true, {F(0x2A, 0x3F, 0xFF), F(0xE2, 7)}},
        {kpPhase, false, {F(0x29, 0x10, 0x00), F(0x84, 7)}},
        {kpPhase, true, {F(0x2A, 0x10, 0x00), F(0xE4, 7)}},
        {3, false, {}}, // no parameter: the sine frames only
    };
    Connect();
    for (const Case& c : cases) {
        TKelvoChannel& channel = c.channelB ? b : a;
        channel.Tuner()->SetParam(c.param);
        channel.Tuner()->SetDepth(7);
        link.ClearWrites();
        channel.ApplyTuning();
        Expected sine = c.channelB ? SineB() : SineA();
        sine.back() = F(c.channelB ? 0x15 : 0x05, 0x10, 0x00);
        EXPECT_EQ(Render(link.Writes()), Cat({sine, c.tail})) << "param " << c.param << " B " << c.channelB;
    }
}

TEST_F(TunerTest, LevelAboveTheLimitWarnsBeforeTheFramesAndStillSendsThem)
{
    Connect();
    tunerA.SetParam(kpLevel);
    // Starts at 99 rather than 0, so a warning that never fires cannot pass the write-count check
    // by accident.
    std::size_t writesAtWarning = 99;
    sink.SetOnEvent([&](int code) {
        if (code == keTuningLevelWarning)
            writesAtWarning = link.Writes().size();
    });
    a.ApplyTuning();
    EXPECT_EQ(sink.Count(keTuningLevelWarning), 1);
    EXPECT_EQ(writesAtWarning, 0u);
    EXPECT_EQ(Render(link.Writes()), Cat({SineA(), {F(0x29, 0x3F, 0xFF), F(0x82)}}));
}

TEST_F(TunerTest, WarningOnlyForLevelTuningAboveTheLimitWithWarnOn)
{
    struct Case {
        int param;
        std::uint8_t depth;
        double level;
        bool warn;
        int warnings;
    };
    // A warning needs the level parameter, warn on, and a level strictly above the limit. At depth
    // 20 that limit is 50, so 50.0 itself stays silent, and a phase at 100 % over the depth-0
    // limit does not warn.
    const Case cases[] = {
        {kpLevel, 20, 50.0, true, 0},  // at the limit
        {kpLevel, 20, 50.5, true, 1},
        {kpLevel, 20, 50.5, false, 0},
        {kpFrequency, 20, 50.5, true, 0},
        {kpPhase, 0, 100.0, true, 0},
    };
    Connect();
    for (const Case& c : cases) {
        tunerA.SetParam(c.param);
        tunerA.SetDepth(c.depth);
        tunerA.SetWarn(c.warn);
        a.SetLevel(c.level);
        sink.Clear();
        a.ApplyTuning();
        EXPECT_EQ(sink.Count(keTuningLevelWarning), c.warnings)
            << "param " << c.param << " level " << c.level << " warn " << c.warn;
    }
}

TEST_F(TunerTest, ApplyPassTunesChannelBWithItsOwnCodes)
{
    b.SetMode(cmTuning);
    b.SetOpen(true);
    Connect();
    // The pass frame comes first, then the sine and tuning frames of B, the only open channel.
    gen.ApplyAll();
    EXPECT_EQ(Render(link.Writes()), Cat({{F(0xF0)}, SineB(), {F(0x2A, 0x00, 0xA3, 0xD7, 0x0A), F(0xE1)}}));
    EXPECT_EQ(sink.Count(keApplied), 1);
}
