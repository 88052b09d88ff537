/*
 * Tests the two output channels of the generator: construction values, range checks in the
 * setters, the frames an open channel sends, and the mode conflicts that close the partner
 * channel. Each accepted change runs an apply pass, which raises keApplied and sends at least the
 * 0xF0 frame; closed channels are sent nothing more. The fixture connects a recording link and
 * event sink, while some tests use a fresh generator with its own fake tick source per case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "FakeTickSource.h"
#include "GeneratorFixture.h"
#include "model/Kelvo.h"
#include "model/KelvoChannel.h"

using namespace Vo;
using Bytes = RecordingLink::Bytes;

namespace {

// a and b name channel A and channel B of the fixture generator.
struct ChannelFixture : GeneratorFixture {
    TKelvoChannel& a = *gen.ChannelA();
    TKelvoChannel& b = *gen.ChannelB();

    ChannelFixture() { Connect(); }
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(KelvoChannel, ConstructionValues)
{
    const TKelvo gen;
    for (const TKelvoChannel* ch : {static_cast<const TKelvoChannel*>(gen.ChannelA()),
                                    static_cast<const TKelvoChannel*>(gen.ChannelB())}) {
        EXPECT_FALSE(ch->IsOpen());
        EXPECT_EQ(ch->GetMode(), cmSine);
        EXPECT_EQ(ch->GetFrequency(), 1e6);
        EXPECT_EQ(ch->GetLevel(), 100.0);
        EXPECT_EQ(ch->GetPhase(), 0.0);
    }
    EXPECT_EQ(gen.ChannelA()->GetNumber(), 1);
    EXPECT_EQ(gen.ChannelB()->GetNumber(), 2);
    EXPECT_EQ(gen.ChannelA()->Partner(), gen.ChannelB());
    EXPECT_EQ(gen.ChannelB()->Partner(), gen.ChannelA());
}

TEST_F(ChannelFixture, SettersAcceptTheirRangesOnly)
{
    struct Case {
        bool (TKelvoChannel::*set)(double);
        double value;
        bool accepted;
    };
    // Frequency is accepted from 400 kHz to 200 MHz inclusive, level over (0, 100], phase over [0,
    // 360); NaN and infinity are refused.
    const Case table[] = {
        {&TKelvoChannel::SetFrequency, 400000.0, true},    {&TKelvoChannel::SetFrequency, 200000000.0, true},
        {&TKelvoChannel::SetFrequency, 399999.99, false},  {&TKelvoChannel::SetFrequency, 200000000.5, false},
        {&TKelvoChannel::SetFrequency, kNaN, false},       {&TKelvoChannel::SetLevel, 0.0, false},
        {&TKelvoChannel::SetLevel, 50.0, true},             {&TKelvoChannel::SetLevel, 100.0, true},
        {&TKelvoChannel::SetLevel, 100.01, false},          {&TKelvoChannel::SetLevel, -1.0, false},
        {&TKelvoChannel::SetLevel, kNaN, false},            {&TKelvoChannel::SetPhase, 360.0, false},
        {&TKelvoChannel::SetPhase, 359.99, true},           {&TKelvoChannel::SetPhase, 0.0, true},
        {&TKelvoChannel::SetPhase, -0.01, false},           {&TKelvoChannel::SetPhase, kNaN, false},
        {&TKelvoChannel::SetPhase, std::numeric_limits<double>::infinity(), false},
    };
    for (const Case& c : table) {
        TKelvo fresh;
        FakeTickSource t;
        // Each fresh generator gets its own fake tick source.
        fresh.SetTickSource(&t);
        // Move off the construction values first, so that equality does not decide the answer.
        fresh.ChannelA()->SetFrequency(5e6);
        fresh.ChannelA()->SetLevel(10.0);
        fresh.ChannelA()->SetPhase(10.0);
        // Each setter returns whether it accepted the value.
        EXPECT_EQ((fresh.ChannelA()->*c.set)(c.value + 0.0), c.accepted) << c.value;
    }
}

TEST_F(ChannelFixture, TheSameValueTwiceIsRefusedTheSecondTime)
{
    EXPECT_TRUE(a.SetFrequency(2e6));
    EXPECT_FALSE(a.SetFrequency(2e6));
    // A setter refuses a value equal to the current one, including the construction values.
    EXPECT_FALSE(a.SetLevel(100.0)); // the construction value
    EXPECT_FALSE(a.SetPhase(0.0));
}

TEST_F(ChannelFixture, AnAcceptedChangeOfAClosedChannelStillRunsAnApplyPass)
{
    EXPECT_TRUE(a.SetLevel(50.0));
    // A closed channel still gets an apply pass, which sends only the 0xF0 frame.
    EXPECT_EQ(sink.Events(), std::vector<int>{keApplied});
    EXPECT_EQ(link.Opcodes(), Bytes{0xF0}); // the closed channel is sent nothing
}

TEST_F(ChannelFixture, RefusedValuesRaiseAndSendNothing)
{
    EXPECT_FALSE(a.SetFrequency(1.0));
    EXPECT_TRUE(sink.Events().empty());
    EXPECT_TRUE(link.Writes().empty());
    // A refused value leaves the frequency at its construction value.
    EXPECT_EQ(a.GetFrequency(), 1e6);
}

TEST_F(ChannelFixture, SineFramesCarryTheCodes)
{
    a.SetOpen(true);
    a.SetFrequency(200e6);
    a.SetLevel(50.0);
    // Writes from opening and the earlier setters are cleared, so only the frames of the phase
    // change remain.
    link.ClearWrites();
    a.SetPhase(90.0);
    const std::vector<Bytes> expected = {{0xF0, 0, 0, 0, 0, 0},    {0xF1, 0, 0, 0, 0, 0},
                                         {0x04, 0x80, 0, 0, 0, 0}, {0x02, 0x1F, 0xFF, 0, 0, 0},
                                         {0x05, 0x10, 0x00, 0, 0, 0}, {0x7F, 0, 0, 0, 0, 0}};
    EXPECT_EQ(link.Frames(), expected);
}

TEST_F(ChannelFixture, EnteringTuningClosesAPartnerInTuning)
{
    a.SetOpen(true);
    b.SetMode(cmTuning);
    b.SetOpen(true);
    sink.Clear();

    a.SetMode(cmTuning);
    // The mode change comes first, then the partner's output change as it closes, then the apply
    // pass.
    EXPECT_EQ(sink.Events(), (std::vector<int>{keModeChanged, keOutputChanged, keApplied}));
    EXPECT_FALSE(b.IsOpen());
    EXPECT_TRUE(a.IsOpen());
}

TEST_F(ChannelFixture, ModeChangeOfAClosedChannelOnlyRaisesTheEvent)
{
    b.SetMode(cmTuning);
    b.SetOpen(true);
    sink.Clear();
    link.ClearWrites();

    // A closed channel's mode change neither closes the partner nor sends anything.
    a.SetMode(cmTuning);
    EXPECT_EQ(sink.Events(), std::vector<int>{keModeChanged});
    EXPECT_TRUE(b.IsOpen());
    EXPECT_TRUE(link.Writes().empty());
    a.SetMode(cmTuning); // the same mode: nothing
    EXPECT_EQ(sink.Events().size(), 1u);
}

TEST_F(ChannelFixture, ConflictTableIsNotSymmetric)
{
    struct Case {
        int mine, partners;
        bool closes;
    };
    // Whether opening A closes an open B depends on the ordered pair (A's mode, B's mode); modes 9
    // and 17 lie outside the known ones.
    const Case table[] = {
        {cmSine, cmTuning, false},          {cmTuning, cmTuning, true},
        {cmTuning, cmSine, false},          {cmTuning, cmDDSModulation, false},
        {cmTuning, cmLFM, true},            {cmIntModulation, cmDDSModulation, true},
        {cmDDSModulation, cmIntModulation, false}, {cmIntModulation, cmIntModulation, false},
        {cmExtModulation, cmIntModulation, true},  {cmExtModulation, cmExtModulation, false},
        {cmExtModulation, cmDDSModulation, false}, {cmLFM, cmTuning, true},
        {cmLFM, cmLFM, false},              {cmLFM, cmDDSModulation, false},
        {cmLFM, 9, true},                   {9, cmTuning, false},
    };
    for (const Case& c : table) {
        TKelvo g;
        FakeTickSource t;
        g.SetTickSource(&t);
        // B is opened first in its mode, so that opening A afterwards decides whether B closes.
        g.ChannelB()->SetMode(c.partners);
        g.ChannelB()->SetOpen(true);
        g.ChannelA()->SetMode(c.mine);
        g.ChannelA()->SetOpen(true);
        EXPECT_EQ(!g.ChannelB()->IsOpen(), c.closes) << c.mine << " vs " << c.partners;
    }
}

TEST_F(ChannelFixture, AnAlreadyClosedPartnerHearsOfItAgain)
{
    b.SetMode(cmTuning);
    a.SetMode(cmTuning);
    sink.Clear();
    a.SetOpen(true);
    // The closed partner is still told of the output change, so two output events come before the
    // apply pass.
    EXPECT_EQ(sink.Events(), (std::vector<int>{keOutputChanged, keOutputChanged, keApplied}));
}

TEST_F(ChannelFixture, ClosingAnOpenChannelAppliesWithoutIt)
{
    a.SetOpen(true);
    link.ClearWrites();
    sink.Clear();
    a.SetOpen(false);
    EXPECT_EQ(sink.Events(), (std::vector<int>{keOutputChanged, keApplied}));
    // Closing runs an apply pass that sends only the 0xF0 frame.
    EXPECT_EQ(link.Opcodes(), Bytes{0xF0});
}

TEST_F(ChannelFixture, AModeOutsideTheKnownOnesTakesPartInNoStep)
{
    a.SetMode(17);
    link.ClearWrites();
    a.SetOpen(true);
    // An unknown mode is kept as set, and opening the channel sends no frame beyond 0xF0.
    EXPECT_EQ(link.Opcodes(), Bytes{0xF0});
    EXPECT_EQ(a.GetMode(), 17);
}
