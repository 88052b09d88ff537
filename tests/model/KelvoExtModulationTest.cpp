/*
 * Tests for external modulation: the carrier frame, the single-channel frame, the pair frame, and
 * the coupled start. Open puts a channel in external-modulation mode and opens it. Pass then runs
 * a full ApplyAll and returns the rendered writes, which start with the reset 0xF0. Frames carry a
 * depth byte and a parameter code: 3 for frequency, 1 for level, 2 for phase, and 0 for anything
 * else.
 */
#include <gtest/gtest.h>

#include "ModeTestSupport.h"
#include "model/KelvoExtModulation.h"

using namespace Vo;

namespace {

struct ExtModulationTest : ModeFixture {
    TKelvoExtModulation& extA = *a.ExtModulation();
    TKelvoExtModulation& extB = *b.ExtModulation();

    void Open(TKelvoChannel& channel)
    {
        // The mode is set before the channel is opened, so the channel opens already in
        // external-modulation mode.
        channel.SetMode(cmExtModulation);
        channel.SetOpen(true);
    }

    Expected Pass()
    {
        Connect();
        gen.ApplyAll();
        // Exactly one keApplied shows that the pass ran to the end.
        EXPECT_EQ(sink.Count(keApplied), 1);
        return Render(link.Writes());
    }
};

} // namespace

TEST_F(ExtModulationTest, ConstructionValuesOnChannelA)
{
    EXPECT_EQ(extA.GetParam(), kpFrequency);
    EXPECT_EQ(extA.GetDepth(), 0);
    Open(a);
    EXPECT_EQ(Pass(), Cat({{F(0xF0)}, SineA(), {F(0x29, 0x00, 0xA3, 0xD7, 0x0A), F(0x8B, 0, 3)}}));
}

// Channel B still sends 0x29 and 0x8B unchanged, although MakeCommand maps them to 0x2A and 0x8D
// for channel B.
TEST_F(ExtModulationTest, ChannelBAloneSendsChannelAsCodes)
{
    extB.SetDepth(0x40);
    Open(b);
    EXPECT_EQ(Pass(), Cat({{F(0xF0)}, SineB(), {F(0x29, 0x00, 0xA3, 0xD7, 0x0A), F(0x8B, 0x40, 3)}}));
}

TEST_F(ExtModulationTest, CarrierOfEachParameter)
{
    a.SetLevel(50.0);
    a.SetPhase(180.0);
    struct Case {
        int param;
        Expected frames; // carrier and single frame
    };
    // At 50 % the level carrier is 0x1FFF, half of the full-scale 0x3FFF. At 180° the phase
    // carrier is 0x2000, half of a 16384-step turn.
    const Case cases[] = {
        {kpFrequency, {F(0x29, 0x00, 0xA3, 0xD7, 0x0A), F(0x8B, 9, 3)}},
        {kpLevel, {F(0x29, 0x1F, 0xFF), F(0x8B, 9, 1)}},
        {kpPhase, {F(0x29, 0x20, 0x00), F(0x8B, 9, 2)}},
        {5, {F(0x8B, 9, 0)}}, // no carrier for an unknown parameter
    };
    Connect();
    for (const Case& c : cases) {
        extA.SetParam(c.param);
        extA.SetDepth(9);
        link.ClearWrites();
        a.ApplyExtModSingle();
        const Expected sent = Render(link.Writes());
        // The first four writes are the sine frames, so the comparison starts after them.
        EXPECT_EQ(Expected(sent.begin() + 4, sent.end()), c.frames) << c.param;
    }
}

TEST_F(ExtModulationTest, DepthPairCouplingOnlyForChannelA)
{
    extA.SetDepth(0x11);
    extB.SetDepth(0x22);
    extA.SetParam(kpLevel);
    extB.SetParam(kpLevel);
    // This coupling changes only channel A's frame, to 0x91 carrying both depths. Channel B keeps
    // its own 0x8B.
    gen.SetCoupling(kcExtDepthPair);
    Connect();

    a.ApplyExtModSingle();
    EXPECT_EQ(Render(link.Writes()).back(), F(0x91, 0x11, 0x22, 1));
    link.ClearWrites();
    b.ApplyExtModSingle();
    EXPECT_EQ(Render(link.Writes()).back(), F(0x8B, 0x22, 1));
}

TEST_F(ExtModulationTest, BothChannelsUncoupled)
{
    extA.SetDepth(0x11);
    extB.SetDepth(0x22);
    extB.SetParam(kpPhase);
    Open(a);
    Open(b);
    // When uncoupled, one 0x8F pair frame follows both carriers, giving A's depth and code and
    // then B's.
    EXPECT_EQ(Pass(), Cat({{F(0xF0)}, SineA(), {F(0x29, 0x00, 0xA3, 0xD7, 0x0A)}, SineB(),
                           {F(0x29, 0x00, 0x00), F(0x8F, 0x11, 3, 0x22, 2)}}));
}

TEST_F(ExtModulationTest, BothChannelsCoupled)
{
    extA.SetDepth(0x11);
    extB.SetDepth(0x22);
    gen.SetCoupling(kcExtModulation);
    Open(a);
    Open(b);
    // When coupled, B's sine goes first, then A's sine and A's carrier, then one 0xB2 frame with
    // only A's depth and code.
    EXPECT_EQ(Pass(), Cat({{F(0xF0)}, SineB(), SineA(), {F(0x29, 0x00, 0xA3, 0xD7, 0x0A), F(0xB2, 0x11, 3)}}));
}

TEST_F(ExtModulationTest, PairFrameTakesAThenBWhicheverChannelSendsIt)
{
    extA.SetDepth(1);
    extB.SetDepth(2);
    Connect();
    b.SendExtModPair();
    EXPECT_EQ(Render(link.Writes()), Expected{F(0x8F, 1, 3, 2, 3)});
}
