/*
 * Tests for the generator core: opcode translation for channel B, timed command sending, block
 * transfers, attaching and detaching links, link events, switching between generator and response
 * mode, and the apply pass. Each command waits 20 ms measured on a fake tick source and raises
 * keWaitTick for each round short of that. The fixture's sink records events and answers them. An
 * apply pass sends the reset 0xF0, each open channel's frames, and a closing 0x7F, then raises
 * keApplied.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GeneratorFixture.h"
#include "model/Kelvo.h"
#include "model/KelvoChannel.h"

using namespace Vo;
using Bytes = RecordingLink::Bytes;

namespace {

Bytes Frame(std::uint8_t code, std::uint8_t d0 = 0, std::uint8_t d1 = 0, std::uint8_t d2 = 0, std::uint8_t d3 = 0)
{
    // Each frame is six bytes: the code, four data bytes, and a trailing zero.
    return {code, d0, d1, d2, d3, 0};
}

// The four sine frames of a channel at the construction values: 1 MHz, 100 %, 0 degrees.
std::vector<Bytes> DefaultSine(bool channelB)
{
    // Channel B uses 0xF9 and opcodes offset by 0x10. The level 0x3FFF is full scale.
    const std::uint8_t off = channelB ? 0x10 : 0x00;
    return {Frame(channelB ? 0xF9 : 0xF1), Frame(0x04 + off, 0x00, 0xA3, 0xD7, 0x0A), Frame(0x02 + off, 0x3F, 0xFF),
            Frame(0x05 + off)};
}

std::vector<Bytes> Concat(std::initializer_list<std::vector<Bytes>> parts)
{
    std::vector<Bytes> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

TEST(MakeCommand, TranslatesOpcodesForChannelBOnly)
{
    struct Case {
        std::uint8_t a, b;
    };
    const Case table[] = {{0x00, 0x10}, {0x02, 0x12}, {0x04, 0x14}, {0x05, 0x15}, {0x06, 0x16}, {0x07, 0x17},
                          {0x08, 0x18}, {0x09, 0x19}, {0x0A, 0x1A}, {0x20, 0x21}, {0x29, 0x2A}, {0x30, 0x31},
                          {0x40, 0x50}, {0x81, 0xE1}, {0x82, 0xE2}, {0x84, 0xE4}, {0x87, 0x89}, {0x88, 0x8A},
                          {0x8B, 0x8D}, {0x97, 0x99}, {0xF1, 0xF9}, {0xF2, 0xFA},
                          // shared by both channels
                          {0x83, 0x83}, {0x85, 0x85}, {0x86, 0x86}, {0x9A, 0x9A}, {0xB0, 0xB0}, {0xE6, 0xE6}};
    for (const Case& c : table) {
        // Only channel 2 translates opcodes. Channels 1 and 0 pass the code through unchanged.
        EXPECT_EQ(MakeCommand(2, c.a).Code, c.b) << std::hex << int(c.a);
        EXPECT_EQ(MakeCommand(1, c.a).Code, c.a);
        EXPECT_EQ(MakeCommand(0, c.a).Code, c.a);
    }
    const TKelvoCommand cmd = MakeCommand(2, 0x04, 1, 2, 3, 4, 5);
    EXPECT_EQ(cmd.Channel, 2);
    EXPECT_EQ(cmd.Length, 6);
    // Bytes() gives the translated code followed by the five data bytes.
    EXPECT_EQ((std::array<std::uint8_t, 6>{0x14, 1, 2, 3, 4, 5}), cmd.Bytes());
}

TEST_F(GeneratorFixture, RaiseEventReturnsTheSinksAnswerOrMinusOne)
{
    sink.SetResult(7);
    EXPECT_EQ(gen.RaiseEvent(keApplied), 7);
    // Without a sink, RaiseEvent answers −1.
    gen.FEventSink = nullptr;
    EXPECT_EQ(gen.RaiseEvent(keApplied), -1);
}

TEST_F(GeneratorFixture, EveryFrameWaitsItsTimeRaisingWaitTicks)
{
    Connect();
    // With the default tick step of 1, rounds read 1..20 ms. Ticks are raised at 1..19, and the
    // elapsed 20 is returned.
    EXPECT_EQ(gen.SendCommand(MakeCommand(0, 0xF0)), 20u);
    EXPECT_EQ(link.Frames(), std::vector<Bytes>{Frame(0xF0)});
    // One reading for t0, then a reading per round; a tick is raised for each round short of 20 ms.
    EXPECT_EQ(sink.WaitTicks(), 19u);
}

TEST_F(GeneratorFixture, WaitIsRightAcrossTheTickWrap)
{
    // Starting at 0xFFFFFFF6 with steps of 3, the unsigned difference crosses zero correctly.
    // Rounds at 3..18 raise 6 ticks, and the elapsed time returned is 21.
    FakeTickSource nearWrap(0xFFFFFFF6u, 3);
    gen.SetTickSource(&nearWrap);
    EXPECT_EQ(gen.SendCommand(MakeCommand(0, 0xF0)), 21u);
    EXPECT_EQ(sink.WaitTicks(), 6u);
}

TEST_F(GeneratorFixture, NoTickRaisedWhenTheFirstReadingIsLate)
{
    // A first round already 25 ms after t0 raises no tick.
    ticks.SetStep(25);
    gen.SendCommand(MakeCommand(0, 0xF0));
    EXPECT_EQ(sink.WaitTicks(), 0u);
}

TEST_F(GeneratorFixture, WithoutAConnectedLinkNothingIsWrittenButTheWaitStays)
{
    // Without a link the wait still runs. Both block calls return false and leave the buffer as it
    // was.
    EXPECT_EQ(gen.SendCommand(MakeCommand(0, 0xF0)), 20u);
    std::uint8_t buffer[4] = {9, 9, 9, 9};
    EXPECT_FALSE(gen.WriteBlock(buffer, 4));
    EXPECT_FALSE(gen.ReadBlock(buffer, 4));
    EXPECT_EQ(buffer[0], 9);
    gen.AttachLink(&link); // attached but not connected
    EXPECT_EQ(gen.SendCommand(MakeCommand(0, 0xF0)), 20u);
    EXPECT_TRUE(link.Writes().empty());
}

TEST_F(GeneratorFixture, BlockTransfersReportFailureAsTrue)
{
    Connect();
    const std::uint8_t data[3] = {1, 2, 3};
    // WriteBlock returns false on success and true on failure. ReadBlock does the same, as a short
    // read shows below.
    EXPECT_FALSE(gen.WriteBlock(data, 3));
    link.FailWrites(Link::lrWriteFailed);
    EXPECT_TRUE(gen.WriteBlock(data, 3));
    link.QueueRead({5, 6});
    std::uint8_t buffer[2] = {};
    EXPECT_FALSE(gen.ReadBlock(buffer, 2));
    EXPECT_EQ(buffer[1], 6);
    EXPECT_TRUE(gen.ReadBlock(buffer, 2)); // nothing queued: a short read
}

TEST_F(GeneratorFixture, AttachingAConnectedLinkInResponseModeSendsResetAndSetup)
{
    gen.SetGenMode(kmAPFVar);
    sink.Clear();
    link.SetConnectedState(true);
    gen.AttachLink(&link);
    EXPECT_EQ(link.Frames(), (std::vector<Bytes>{Frame(0xF0), Frame(0xAE, 0xFC, 0x20)}));
    EXPECT_EQ(sink.Events(), std::vector<int>{keConnected});
    EXPECT_EQ(link.GetEventSink(), &gen);
}

TEST_F(GeneratorFixture, AttachingADisconnectedLinkSendsNothing)
{
    gen.AttachLink(&link);
    EXPECT_TRUE(link.Writes().empty());
    EXPECT_TRUE(sink.Events().empty());
    EXPECT_EQ(link.GetEventSink(), &gen);
}

TEST_F(GeneratorFixture, AttachingAnotherLinkDetachesTheFirst)
{
    RecordingLink second;
    gen.AttachLink(&link);
    // Attaching the same link again keeps it attached, while a different link or nullptr detaches
    // the previous one.
    gen.AttachLink(&link);
    EXPECT_EQ(link.GetEventSink(), &gen); // the same link again stays attached
    gen.AttachLink(&second);
    EXPECT_EQ(link.GetEventSink(), nullptr);
    EXPECT_EQ(second.GetEventSink(), &gen);
    gen.AttachLink(nullptr);
    EXPECT_EQ(second.GetEventSink(), nullptr);
    EXPECT_EQ(gen.GetLink(), nullptr);
}

TEST_F(GeneratorFixture, LinkEventsOfAConnectAndDisconnect)
{
    gen.AttachLink(&link);
    ASSERT_EQ(link.Connect(), Link::lrOk);
    EXPECT_EQ(link.Opcodes(), Bytes{0xF0});
    EXPECT_EQ(sink.Events(), std::vector<int>{keConnected});

    link.ClearWrites();
    sink.Clear();
    ASSERT_EQ(link.Disconnect(), Link::lrOk);
    // The events arrive as keDisconnecting and then keDisconnected. Auto-apply is off afterwards.
    EXPECT_EQ(link.Opcodes(), Bytes{0xF0}); // the reset goes out while the device is still open
    EXPECT_EQ(sink.Events(), (std::vector<int>{keDisconnecting, keDisconnected}));
    EXPECT_FALSE(gen.IsAutoApply());
    // The block-written link event is answered with 0.
    EXPECT_EQ(gen.OnLinkEvent(&link, Link::leBlockWritten), 0);
}

TEST_F(GeneratorFixture, ModeSwitch)
{
    Connect();
    gen.SetGenMode(kmGenerator); // the current mode: nothing
    EXPECT_TRUE(link.Writes().empty());
    EXPECT_TRUE(sink.Events().empty());

    gen.SetGenMode(kmAPFVar);
    // Entering response mode sends the reset and 0xAE. Leaving it sends only the reset.
    EXPECT_EQ(link.Opcodes(), (Bytes{0xF0, 0xAE}));
    EXPECT_EQ(sink.Events(), std::vector<int>{keGenModeChanged});

    link.ClearWrites();
    gen.SetGenMode(kmGenerator);
    EXPECT_EQ(link.Opcodes(), Bytes{0xF0});
    EXPECT_EQ(gen.GetMode(), kmGenerator);
}

TEST_F(GeneratorFixture, ModeSwitchWithoutALinkStillChangesTheMode)
{
    gen.SetGenMode(kmAPFVar);
    EXPECT_EQ(gen.GetMode(), kmAPFVar);
    EXPECT_EQ(sink.Events(), std::vector<int>{keGenModeChanged});
}

TEST_F(GeneratorFixture, ApplyPassWithTwoOpenSineChannels)
{
    Connect();
    gen.ChannelA()->SetOpen(true);
    gen.ChannelB()->SetOpen(true);
    // Opening a channel while connected already runs a pass, so writes and events are cleared
    // before ApplyAll.
    link.ClearWrites();
    sink.Clear();

    gen.ApplyAll();
    EXPECT_EQ(link.Frames(), Concat({{Frame(0xF0)}, DefaultSine(false), DefaultSine(true), {Frame(0x7F)}}));
    EXPECT_EQ(sink.Events(), std::vector<int>{keApplied});
    // Ten frames of 20 ms each: about 200 ms with real time.
    EXPECT_EQ(sink.WaitTicks(), 10u * 19u);
}

TEST_F(GeneratorFixture, ApplyPassWithOnlyChannelBOpen)
{
    Connect();
    gen.ChannelB()->SetOpen(true);
    // No ApplyAll is called here: opening channel B on the connected generator runs the pass
    // itself.
    EXPECT_EQ(link.Frames(), Concat({{Frame(0xF0)}, DefaultSine(true), {Frame(0x7F)}}));
}

TEST_F(GeneratorFixture, ApplyPassWithBothChannelsClosedSendsOnlyTheReset)
{
    Connect();
    gen.ApplyAll();
    EXPECT_EQ(link.Frames(), std::vector<Bytes>{Frame(0xF0)});
    EXPECT_EQ(sink.Events(), std::vector<int>{keApplied});
}

TEST_F(GeneratorFixture, ApplyPassDoesNothingInResponseModeOrWithoutALink)
{
    // Without a link, ApplyAll raises no event at all.
    gen.ApplyAll();
    EXPECT_TRUE(sink.Events().empty());

    Connect();
    gen.SetGenMode(kmAPFVar);
    link.ClearWrites();
    sink.Clear();
    gen.ApplyAll();
    EXPECT_TRUE(link.Writes().empty());
    EXPECT_TRUE(sink.Events().empty());
}

TEST_F(GeneratorFixture, AfterADisconnectChangesOnlyMarkThePassPending)
{
    gen.AttachLink(&link);
    link.Connect();
    link.Disconnect();
    link.ClearWrites();
    sink.Clear();

    // Two changes after the disconnect raise kePending only once and write nothing.
    EXPECT_TRUE(gen.ChannelA()->SetFrequency(2e6));
    EXPECT_TRUE(gen.ChannelA()->SetFrequency(3e6));
    EXPECT_EQ(sink.Events(), std::vector<int>{kePending});
    EXPECT_TRUE(gen.IsPending());
    EXPECT_TRUE(link.Writes().empty());

    link.Connect(); // a new connection does not apply by itself
    sink.Clear();
    // This change raises no event, because the pass is already pending.
    EXPECT_TRUE(gen.ChannelA()->SetFrequency(4e6));
    EXPECT_TRUE(sink.Events().empty());

    gen.ApplyAll();
    EXPECT_FALSE(gen.IsPending());
    EXPECT_EQ(sink.Events(), std::vector<int>{keApplied});
}

TEST_F(GeneratorFixture, ApplyPassReachesTheSinkWhileWaiting)
{
    Connect();
    int nested = 0;
    sink.SetOnEvent([&](int code) {
        // A handler that runs during a wait may call into the generator, as a window would.
        if (code == keWaitTick && nested == 0) {
            ++nested;
            EXPECT_TRUE(gen.IsLinkConnected());
        }
    });
    gen.ApplyAll();
    EXPECT_EQ(nested, 1);
}
