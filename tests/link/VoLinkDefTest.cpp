/*
 * Checks the shared behaviour of the link base class through TinyLink, a transport whose Connect
 * and Disconnect only flip a flag, record their names and raise events. Tests set ConnectResult,
 * DisconnectResult or Connected, then call SetConnected, Reconnect or Raise. They read Calls to
 * see which operations ran, and the LinkRecorder timeline to see the events. As TinyLink raises
 * them, leConnected shows as 0x110, leDisconnecting as 0x121, leDisconnected as 0x120 and
 * leBlockWritten as 0x130.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "LinkRecorder.h"
#include "link/VoLink.h"

using namespace Vo::Link;
using testing::ElementsAre;

namespace {

// Just enough of a transport: Connect and Disconnect change the state, raise the events and
// give the results they are told to.
class TinyLink final : public TVoLinkDef {
public:
    bool IsConnected() override { return Connected; }
    // Only a successful connect changes the state and raises leConnected; a failing one just
    // returns its result.
    int Connect() override
    {
        Calls.push_back("Connect");
        if (ConnectResult == lrOk) {
            Connected = true;
            RaiseLinkEvent(leConnected);
        }
        return ConnectResult;
    }
    int Disconnect() override
    {
        Calls.push_back("Disconnect");
        // This check comes before DisconnectResult, so a disconnected link answers lrNotConnected
        // whatever result is set; the Reconnect tests use this.
        if (!Connected)
            return lrNotConnected;
        if (DisconnectResult != lrOk)
            return DisconnectResult;
        // Connected is still true during leDisconnecting and false by leDisconnected, so a handler
        // of each sees the state the event names.
        RaiseLinkEvent(leDisconnecting);
        Connected = false;
        RaiseLinkEvent(leDisconnected);
        return lrOk;
    }
    // The data calls do nothing, because these tests only exercise connection state and events.
    int GetRxQueueCount(std::uint32_t*, bool) override { return lrOk; }
    int Read(void*, std::uint32_t, std::uint32_t*) override { return lrOk; }
    int Write(const void*, std::uint32_t, std::uint32_t*, std::uint32_t) override { return lrOk; }
    int ReadByte(char&) override { return lrOk; }
    int PurgeRx() override { return lrOk; }

    // Makes the protected RaiseLinkEvent reachable, so a test can send any code.
    void Raise(int code) { RaiseLinkEvent(code); }

    bool Connected = false;
    int ConnectResult = lrOk;
    int DisconnectResult = lrOk;
    std::vector<std::string> Calls;
};

class VoLinkDefTest : public testing::Test {
protected:
    // Every fixture test starts with the recorder as sink, so each raised event lands in FSink's
    // timeline.
    VoLinkDefTest() { FLink.SetEventSink(&FSink); }

    TinyLink FLink;
    LinkRecorder FSink;
};

TEST_F(VoLinkDefTest, SetConnectedToTheCurrentStateCallsNothing)
{
    // The flag is set to the target state first, so SetConnected finds nothing to change in either
    // case.
    for (const bool connected : {false, true}) {
        FLink.Connected = connected;
        EXPECT_EQ(FLink.SetConnected(connected), lrOk);
    }
    EXPECT_TRUE(FLink.Calls.empty());
    EXPECT_TRUE(FSink.Timeline().empty());
}

TEST_F(VoLinkDefTest, SetConnectedReturnsWhatTheChosenOperationReturned)
{
    // Going from false to true calls Connect, and going from true to false calls Disconnect; the
    // failure code comes back unchanged.
    FLink.ConnectResult = lrOpenFailed;
    EXPECT_EQ(FLink.SetConnected(true), lrOpenFailed);
    EXPECT_THAT(FLink.Calls, ElementsAre("Connect"));

    FLink.Connected = true;
    FLink.DisconnectResult = lrCloseFailed;
    EXPECT_EQ(FLink.SetConnected(false), lrCloseFailed);
    EXPECT_THAT(FLink.Calls, ElementsAre("Connect", "Disconnect"));
}

TEST_F(VoLinkDefTest, ReconnectOnADisconnectedLinkOnlyConnects)
{
    // Reconnect disconnects first even when the link is down. TinyLink answers lrNotConnected,
    // Reconnect goes on past that, and the lrOk of Connect is returned with only the connect
    // event.
    EXPECT_EQ(FLink.Reconnect(), lrOk);
    EXPECT_THAT(FLink.Calls, ElementsAre("Disconnect", "Connect"));
    EXPECT_THAT(FSink.Timeline(), ElementsAre("event: 0x110"));
}

TEST_F(VoLinkDefTest, ReconnectOnAConnectedLinkGoesDownAndUpAgain)
{
    FLink.Connected = true;
    EXPECT_EQ(FLink.Reconnect(), lrOk);
    // Going down and up raises leDisconnecting, leDisconnected, then leConnected, in that order.
    EXPECT_THAT(FSink.Timeline(), ElementsAre("event: 0x121", "event: 0x120", "event: 0x110"));
    EXPECT_TRUE(FLink.IsConnected());
}

TEST_F(VoLinkDefTest, ReconnectReturnsTheConnectResultWhenTheDeviceDoesNotOpenAgain)
{
    FLink.Connected = true;
    FLink.ConnectResult = lrOpenFailed;
    EXPECT_EQ(FLink.Reconnect(), lrOpenFailed);
    // The disconnect events have already gone out; the failing connect adds none, and its result
    // is returned.
    EXPECT_THAT(FSink.Timeline(), ElementsAre("event: 0x121", "event: 0x120"));
}

TEST_F(VoLinkDefTest, ReconnectStopsAtAFailingDisconnect)
{
    FLink.Connected = true;
    FLink.DisconnectResult = lrCloseFailed;
    // A disconnect failure other than lrNotConnected stops Reconnect before Connect is tried.
    EXPECT_EQ(FLink.Reconnect(), lrCloseFailed);
    EXPECT_THAT(FLink.Calls, ElementsAre("Disconnect"));
}

TEST_F(VoLinkDefTest, DeliversEventsWithTheLinkToTheSinkThatIsSet)
{
    EXPECT_EQ(FLink.GetEventSink(), &FSink);
    FLink.Raise(leBlockWritten);
    EXPECT_THAT(FSink.Timeline(), ElementsAre("event: 0x130"));
    // The sink receives the raising link along with the code.
    EXPECT_THAT(FSink.EventLinks(), ElementsAre(&FLink));

    // With a null sink, events are dropped rather than sent to the old sink.
    FLink.SetEventSink(nullptr);
    EXPECT_EQ(FLink.GetEventSink(), nullptr);
    FLink.Raise(leConnected);
    EXPECT_EQ(FSink.Timeline().size(), 1u);
}

TEST(VoLinkDef, StartsWithoutASinkAndDropsEvents)
{
    // There is no sink by default; Connect's leConnected goes nowhere and the call still succeeds.
    TinyLink link;
    EXPECT_EQ(link.GetEventSink(), nullptr);
    EXPECT_EQ(link.Connect(), lrOk);
    EXPECT_TRUE(link.IsConnected());
}

} // namespace
