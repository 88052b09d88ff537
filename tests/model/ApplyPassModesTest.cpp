/*
 * Checks what one apply pass of the generator writes to the recording link for different mixes of
 * channel modes and couplings. Each case closes both channels, puts them back in sine mode,
 * detaches the link, sets the coupling and opens the listed channels in order. It then reconnects
 * and runs ApplyAll, and compares the rendered writes with a leading F(0xF0) frame followed by the
 * case's frames. Two further tests check that each channel's phase table lands in its own write,
 * and that a pass started by opening a channel hands its error back to SetOpen.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ModeTestSupport.h"
#include "model/KelvoDDSModulation.h"
#include "model/KelvoExtModulation.h"
#include "model/KelvoIntModulation.h"
#include "model/KelvoLFM.h"

using namespace Vo;

namespace {

// Table modulation at the construction values, after the channel's sine frames.
const Expected kTableModA = {F(0x00, 0x86, 0x00, 0x02, 0x40), F(0x40), F(0x07, 100, 0, 0xE7, 0x03, 0x80),
                             F(0x80), F(0x30, 0x0F, 0xA0), Table(4000), F(0x7F)};
const Expected kTableModB = {F(0x10, 0x86, 0x80, 0x02, 0x42), F(0x50), F(0x17, 100, 0, 0xE7, 0x03, 0x80),
                             F(0x80), F(0x31, 0x0F, 0xA0), Table(4000), F(0x7F)};
// Sweep frames of channel A, used where A is opened in cmLFM.
const Expected kSweepA = {F(0x00, 0x06, 0xA0, 0x02, 0x40), F(0x08), F(0x07), F(0x06, 0x00, 0xA3, 0xD7, 0x0A),
                          F(0x80), F(0x85), F(0x86), F(0x83)};
// Frame written after the sine frames in both the tuning and the external modulation cases.
const std::string kCarrier = F(0x29, 0x00, 0xA3, 0xD7, 0x0A);

// One scenario of MixedModesAndCouplings; name is streamed into every failure message to tell the
// cases apart.
struct PassCase {
    const char* name;
    // Channels to open, in this order, with their modes.
    std::vector<std::pair<int, int>> open; // channel number, mode
    // Bitmask of kc flags, combined with |; 0 sets none of them.
    std::uint8_t coupling;
    Expected frames; // after the reset
};

struct ApplyPassModesTest : ModeFixture {
    void Open(int number, int mode)
    {
        // Any number other than 1 selects b.
        TKelvoChannel& channel = number == 1 ? a : b;
        // The mode is set before opening, because opening a connected channel can start a pass at
        // once (see the last test), and that pass must see the final mode.
        channel.SetMode(mode);
        channel.SetOpen(true);
    }
};

} // namespace

TEST_F(ApplyPassModesTest, MixedModesAndCouplings)
{
    // Set once before the loop; the loop never resets these, so every case runs with level as the
    // modulated parameter.
    a.IntModulation()->SetParam(kpLevel);
    b.IntModulation()->SetParam(kpLevel);
    // The expected order is not the open order: "sine before tuning" opens A then B yet expects
    // B's frames first, and the last case expects no frames at all for B.
    const PassCase cases[] = {
        {"internal modulation on both, dual starts",
         {{1, cmIntModulation}, {2, cmIntModulation}},
         0,
         Cat({SineA(), {F(0x20, 0x01, 0x32), Table(306), F(0x97, 0xFD, 0xBD, 8, 1)}, SineB(),
              {F(0x21, 0x10, 0x00, 0x11, 0x32), Table(306), F(0x99, 0xFD, 0xBD, 8, 1), F(0x9A)}})},
        {"internal modulation on both, coupled start",
         {{1, cmIntModulation}, {2, cmIntModulation}},
         kcIntModulation,
         Cat({SineA(), SineB(), {F(0x20, 0x02, 0x66), Table(614), F(0xB0, 0xFE, 0xDF, 8, 1)}})},
        {"internal modulation on both, only other couplings",
         {{1, cmIntModulation}, {2, cmIntModulation}},
         kcExtModulation | kcExtDepthPair,
         Cat({SineA(), {F(0x20, 0x01, 0x32), Table(306), F(0x97, 0xFD, 0xBD, 8, 1)}, SineB(),
              {F(0x21, 0x10, 0x00, 0x11, 0x32), Table(306), F(0x99, 0xFD, 0xBD, 8, 1), F(0x9A)}})},
        {"internal modulation on B before DDS modulation on A",
         {{2, cmIntModulation}, {1, cmDDSModulation}},
         kcIntModulation,
         Cat({SineB(), {F(0x21, 0x00, 0x00, 0x02, 0x66), Table(614), F(0x89, 0xFE, 0xDF, 8, 1)}, SineA(),
              kTableModA})},
        {"DDS modulation on both, A first",
         {{2, cmDDSModulation}, {1, cmDDSModulation}},
         0,
         Cat({SineA(), kTableModA, SineB(), kTableModB})},
        {"sine before tuning",
         {{1, cmTuning}, {2, cmSine}},
         0,
         Cat({SineB(), {F(0x7F)}, SineA(), {kCarrier, F(0x81)}})},
        {"sine on A, external modulation on B",
         {{2, cmExtModulation}, {1, cmSine}},
         kcExtDepthPair,
         Cat({SineA(), {F(0x7F)}, SineB(), {kCarrier, F(0x8B, 0, 3)}})},
        {"external modulation on A alone with the depth pair",
         {{1, cmExtModulation}},
         kcExtDepthPair | kcExtModulation,
         Cat({SineA(), {kCarrier, F(0x91, 0, 0, 3)}})},
        {"DDS modulation before the sweep",
         {{1, cmLFM}, {2, cmDDSModulation}},
         0,
         Cat({SineB(), kTableModB, SineA(), kSweepA})},
        {"tuning on A closes external modulation on B",
         {{2, cmExtModulation}, {1, cmTuning}},
         0,
         Cat({SineA(), {kCarrier, F(0x81)}})},
    };
    for (const PassCase& c : cases) {
        // Closing both channels and returning them to sine gives every case the same starting
        // state.
        a.SetOpen(false);
        b.SetOpen(false);
        a.SetMode(cmSine);
        b.SetMode(cmSine);
        // With the link detached and marked unconnected, opening channels below sends nothing, so
        // ApplyAll after Connect is the only pass seen.
        gen.AttachLink(nullptr);
        link.SetConnectedState(false);
        // Coupling is set while no channel is open.
        gen.SetCoupling(c.coupling);
        for (const auto& [number, mode] : c.open)
            Open(number, mode);
        Connect();
        gen.ApplyAll();
        EXPECT_EQ(Render(link.Writes()), Cat({{F(0xF0)}, c.frames})) << c.name;
        EXPECT_EQ(sink.Count(keApplied), 1) << c.name;
    }
}

TEST_F(ApplyPassModesTest, TablesOfBothChannelsGoToTheirOwnHalves)
{
    a.IntModulation()->SetParam(kpPhase);
    b.IntModulation()->SetParam(kpPhase);
    b.SetPhase(90.0);
    Open(1, cmIntModulation);
    Open(2, cmIntModulation);
    Connect();
    gen.ApplyAll();
    const auto& writes = link.Writes();
    // 16 writes: the lead write, then four sine writes and three table-group writes for A, the
    // same for B, and one closing write. Index 6 is thus the middle write of A's group and index
    // 13 the middle of B's.
    ASSERT_EQ(writes.size(), 1u + 4 + 3 + 4 + 3 + 1);
    // each table is built about its own channel's phase
    EXPECT_EQ((RecordingLink::Bytes{writes[6][0], writes[6][1]}), (RecordingLink::Bytes{0x00, 0x00}));
    // Only B has a 90-degree phase, and its table starts with a different first word than A's.
    EXPECT_EQ((RecordingLink::Bytes{writes[13][0], writes[13][1]}), (RecordingLink::Bytes{0x10, 0x00}));
}

TEST_F(ApplyPassModesTest, AnAutomaticPassThatFailsLeavesTheSetterWithTheError)
{
    // Set directly on the modulation object, past the 400 kHz that ChannelParamAccepts refuses in
    // ChannelParamTest.
    a.IntModulation()->SetModFrequency(400000.0);
    a.SetMode(cmIntModulation);
    Connect();
    // Opening while connected starts the pass automatically, so the pass's runtime_error comes out
    // of SetOpen.
    EXPECT_THROW(a.SetOpen(true), std::runtime_error);
    // The channel stays open even though its pass failed.
    EXPECT_TRUE(a.IsOpen());
    EXPECT_EQ(sink.Count(keApplied), 0);
    // The pass stops after A's sine frames and the first frame of its modulation group, before any
    // table is written.
    EXPECT_EQ(Render(link.Writes()), Cat({{F(0xF0)}, SineA(), {F(0x20)}}));
}
