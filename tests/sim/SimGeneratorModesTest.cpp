// Every generator mode applied to the simulated instrument through the USB transport: what the
// instrument decodes from the frames is what the channel was set to.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "FakeTickSource.h"
#include "link/FTD2xxDev.h"
#include "model/ChannelModeItem.h"
#include "model/ChannelParam.h"
#include "model/Kelvo.h"
#include "model/KelvoIntModulation.h"
#include "model/KelvoLFM.h"
#include "sim/SimDriver.h"

using namespace Vo;
using P = TChannelParam;
using Vo::Sim::TSimChannelState;
using Vo::Sim::TSimInstrument;

namespace {

// Each row holds a mode item, the parameters to set on the channel in order, and a check run
// afterwards. The check receives the instrument's decoded state for that channel, the whole
// instrument, and the model channel.
struct ModeCase {
    const char* Name;
    int Item;
    std::vector<std::pair<P, double>> Values;
    std::function<void(const TSimChannelState&, const TSimInstrument&, const TKelvoChannel&)> Check;
};

// The instrument recovers values from integer codes, so the checks compare within tolerances. For
// example, a phase set to 90 degrees must come back within 0.03.
const ModeCase kCases[] = {
    {"sine", miSine, {{P::Frequency, 10e6}, {P::Level, -10}, {P::Phase, 90}},
     [](const TSimChannelState& s, const TSimInstrument&, const TKelvoChannel&) {
         EXPECT_EQ(s.Mode, cmSine);
         EXPECT_NEAR(s.FrequencyHz(), 10e6, 0.1);
         EXPECT_NEAR(s.LevelDb(), -10.0, 0.01);
         EXPECT_NEAR(s.PhaseDegrees(), 90.0, 0.03);
     }},
    {"tuning", miTuning, {{P::Level, -6}, {P::TuningParam, kpLevel}, {P::TuningDepth, 5}},
     [](const TSimChannelState& s, const TSimInstrument&, const TKelvoChannel&) {
         EXPECT_EQ(s.Mode, cmTuning);
         EXPECT_EQ(s.ModParam, kpLevel);
         EXPECT_EQ(s.Depth, 5);
         EXPECT_NEAR(s.CentreValue(), -6.0, 0.01);
     }},
    {"external modulation", miExtModulation, {{P::Phase, 45}, {P::ExtParam, kpPhase}, {P::ExtDepth, 200}},
     [](const TSimChannelState& s, const TSimInstrument&, const TKelvoChannel&) {
         EXPECT_EQ(s.Mode, cmExtModulation);
         EXPECT_EQ(s.ModParam, kpPhase);
         EXPECT_EQ(s.Depth, 200);
         EXPECT_NEAR(s.CentreValue(), 45.0, 0.03);
     }},
    {"internal modulation", miIntModulation, {{P::IntParam, kpFrequency}, {P::IntModFrequency, 2000}},
     [](const TSimChannelState& s, const TSimInstrument&, const TKelvoChannel& c) {
         EXPECT_EQ(s.Mode, cmIntModulation);
         EXPECT_EQ(s.ModParam, kpFrequency);
         EXPECT_EQ(s.IntTablePoints(), c.IntModulation()->PlannedPoints(true));
         EXPECT_NEAR(s.IntModFrequencyHz(), 2000.0, 10.0); // a point lasts whole timer ticks
     }},
    {"sweep", miLFM, {{P::SweepUpper, 20e6}, {P::SweepT0, 1000}, {P::SweepT1, 200}, {P::SweepT2, 3000}, {P::SweepT3, 400}},
     [](const TSimChannelState& s, const TSimInstrument& sim, const TKelvoChannel& c) {
         EXPECT_EQ(s.Mode, cmLFM);
         EXPECT_NEAR(s.UpperHz(), 20e6, 0.1);
         // The sweep span runs from the channel's own frequency up to the 20 MHz upper limit.
         const double span = 20e6 - c.GetFrequency();
         // The expected rise is what BestRational gives for this span, with terms limited to
         // 0..255. The checks compare its exact numerator and denominator, not the value of the
         // fraction.
         const TRational rise = BestRational(span * 1073741824.0, 1000 * 10000000.0, 0, 255);
         EXPECT_EQ(s.Rise.Q, rise.Q);
         EXPECT_EQ(s.Rise.P, rise.P);
         EXPECT_NE(s.Fall.P, 0u);
         EXPECT_EQ(sim.SweepDwellUp(), 600u);
         EXPECT_EQ(sim.SweepDwellDown(), 1700u);
         EXPECT_GE(sim.SweepStarts(), 1u);
     }},
    {"table modulation", miDDSModulation,
     {{P::DDSParam, kpPhase}, {P::DDSModFrequency, 5000}, {P::DDSHalfPeriod, 1}},
     [](const TSimChannelState& s, const TSimInstrument&, const TKelvoChannel&) {
         EXPECT_EQ(s.Mode, cmDDSModulation);
         EXPECT_FALSE(s.IsKeying());
         EXPECT_EQ(s.DDSParam(), kpPhase);
         EXPECT_TRUE(s.DDSHalfPeriod());
         EXPECT_NEAR(s.DDSModFrequencyHz(), 5000.0, 0.01);
         // Each table point takes four bytes, so the table is four times the point count the state
         // reports.
         EXPECT_EQ(s.Table.size(), 4u * s.DDSTablePoints());
     }},
    {"keying", miKeying,
     {{P::KeySymbols, 4}, {P::DDSParam, kpFrequency}, {P::KeyFreq1, 2e6}, {P::KeyFreq2, 3e6}, {P::KeyFreq3, 4e6}, {P::KeyFreq4, 5e6},
      {P::KeyTime1, 100}, {P::KeyTime2, 200}, {P::KeyTime3, 300}, {P::KeyTime4, 400}},
     [](const TSimChannelState& s, const TSimInstrument&, const TKelvoChannel&) {
         // Keying shares the DDS modulation mode and is told apart by IsKeying. Symbol k must
         // carry 2 MHz plus k MHz and a time of 100 times (k + 1), the values set in this row.
         EXPECT_EQ(s.Mode, cmDDSModulation);
         EXPECT_TRUE(s.IsKeying());
         EXPECT_EQ(s.KeySymbols(), 4);
         for (int k = 0; k < 4; ++k) {
             EXPECT_NEAR(s.KeyValue(k), 2e6 + 1e6 * k, 0.1) << k;
             EXPECT_EQ(s.KeyTime(k), 100u * (k + 1)) << k;
         }
     }},
};

// A fresh simulated driver and transport for each test, with the generator attached and connected
// before the test body runs.
class SimGeneratorModes : public ::testing::Test {
protected:
    // Members are built in declaration order, so the driver exists before the link that takes it
    // by reference, and both exist before the link connects here.
    SimGeneratorModes()
    {
        // The fake clock starts at 0 and moves 50 ms at each reading, so the generator's waits run
        // out after a few readings instead of in real time.
        gen.SetTickSource(&ticks);
        gen.AttachLink(&link);
        link.Connect();
    }
    ~SimGeneratorModes() override
    {
        // The link is disconnected before the generator lets go of it, the same order that
        // SimBench's destructor keeps.
        link.Disconnect();
        gen.AttachLink(nullptr);
    }

    FakeTickSource ticks{0, 50};
    Sim::TSimDriver driver;
    Link::TFTD2xxDev link{driver};
    TKelvo gen;
};

TEST_F(SimGeneratorModes, TheInstrumentDecodesWhatEachModeWasSetTo)
{
    // Each mode runs on A and then on B, reusing the one generator. The partner is closed first
    // and the channel is closed again at the end, so only the channel under test is open when the
    // state is read.
    for (const ModeCase& c : kCases) {
        for (TKelvoChannel* channel : {static_cast<TKelvoChannel*>(gen.ChannelA()),
                                       static_cast<TKelvoChannel*>(gen.ChannelB())}) {
            SCOPED_TRACE(std::string(c.Name) + " on channel " + (channel->GetNumber() == 1 ? "A" : "B"));
            TKelvoChannel& other = *channel->Partner();
            other.SetOpen(false);
            SelectModeItem(*channel, c.Item);
            for (const auto& [param, value] : c.Values) {
                SetChannelParam(*channel, param, value);
                // Each value is read back from the model before anything is sent, so a failure
                // here points at the model and not at the frames.
                ASSERT_NEAR(GetChannelParam(*channel, param), value, 1e-9) << static_cast<int>(param);
            }
            channel->SetOpen(true);
            driver.Instrument().ClearHistory();
            gen.ApplyAll();

            const TSimInstrument& sim = driver.Instrument();
            EXPECT_TRUE(sim.ProtocolErrors().empty()) << sim.ProtocolErrorText();
            const TSimChannelState& state = sim.Channel(channel->GetNumber());
            EXPECT_TRUE(state.Open);
            // The partner must still read closed, showing that the apply pass did not open it.
            EXPECT_FALSE(sim.Channel(other.GetNumber()).Open);
            c.Check(state, sim, *channel);
            channel->SetOpen(false);
        }
    }
}

// Without coupling, each setter reaches the open channels at once and each channel keeps its own
// depth and parameter. Channel A's parameter is never set here, and it reads kpFrequency.
TEST_F(SimGeneratorModes, BothChannelsInOneModeShareTheFramesOfThePair)
{
    TKelvoChannel& a = *gen.ChannelA();
    TKelvoChannel& b = *gen.ChannelB();
    for (TKelvoChannel* channel : {&a, &b}) {
        SelectModeItem(*channel, miExtModulation);
        channel->SetOpen(true);
    }
    ASSERT_TRUE(SetChannelParam(a, P::ExtDepth, 10));
    ASSERT_TRUE(SetChannelParam(b, P::ExtParam, kpLevel));
    ASSERT_TRUE(SetChannelParam(b, P::ExtDepth, 20));
    const TSimInstrument& sim = driver.Instrument();
    EXPECT_EQ(sim.Channel(1).Mode, cmExtModulation);
    EXPECT_EQ(sim.Channel(1).Depth, 10);
    EXPECT_EQ(sim.Channel(1).ModParam, kpFrequency);
    EXPECT_EQ(sim.Channel(2).Mode, cmExtModulation);
    EXPECT_EQ(sim.Channel(2).Depth, 20);
    EXPECT_EQ(sim.Channel(2).ModParam, kpLevel);

    // coupled, channel A's depth and parameter serve both
    gen.ChangeCoupling(kcExtModulation);
    EXPECT_EQ(sim.Channel(2).Depth, 10);
    EXPECT_EQ(sim.Channel(2).ModParam, kpFrequency);
    EXPECT_TRUE(sim.ProtocolErrors().empty()) << sim.ProtocolErrorText();
}

TEST_F(SimGeneratorModes, ACoupledStartModulatesBothChannelsFromTheOneTable)
{
    // Coupling is set before the modes are chosen and the outputs opened. The modulation rate is
    // never set, so the 1000 Hz expected on both channels is the rate the model starts with.
    gen.SetCoupling(kcIntModulation);
    for (TKelvoChannel* channel : {static_cast<TKelvoChannel*>(gen.ChannelA()), static_cast<TKelvoChannel*>(gen.ChannelB())}) {
        SelectModeItem(*channel, miIntModulation);
        channel->SetOpen(true);
    }
    const TSimInstrument& sim = driver.Instrument();
    for (int number : {1, 2}) {
        EXPECT_EQ(sim.Channel(number).Mode, cmIntModulation) << number;
        EXPECT_NEAR(sim.Channel(number).IntModFrequencyHz(), 1000.0, 5.0) << number;
    }
    EXPECT_TRUE(sim.ProtocolErrors().empty()) << sim.ProtocolErrorText();
}

// This talks to the instrument directly, with no generator: it opens A, sets a frequency word,
// switches A to internal modulation, and then sends a reset.
TEST(SimChannelState, AResetForgetsTheModesAndKeepsTheSine)
{
    TSimInstrument sim;
    const std::vector<std::uint8_t> frames = {0xF1, 0, 0, 0, 0, 0,          // A open
                                              0x04, 0x01, 0, 0, 0, 0,       // a frequency
                                              0x87, 0xFE, 0xDF, 8, 1, 0};  // internal modulation
    sim.Receive(frames.data(), 6);
    sim.Receive(frames.data() + 6, 6);
    sim.Receive(frames.data() + 12, 6);
    ASSERT_EQ(sim.Channel(1).Mode, cmIntModulation);
    // The divider comes from the third frame's data bytes 0xFE and 0xDF, read high byte first.
    ASSERT_EQ(sim.Channel(1).Divider, 0xFEDF);
    const std::uint8_t reset[6] = {0xF0};
    sim.Receive(reset, 6);
    EXPECT_FALSE(sim.Channel(1).Open);
    EXPECT_EQ(sim.Channel(1).Mode, cmSine);
    EXPECT_EQ(sim.Channel(1).Divider, 0);
    EXPECT_EQ(sim.Channel(1).ModParam, -1);
    // The frequency word survives the reset: the second frame's data bytes 0x01, 0, 0, 0 read high
    // byte first give 0x01000000. The mode, divider, parameter and open state all go back.
    EXPECT_EQ(sim.Channel(1).FrequencyWord, 0x01000000u);
}

} // namespace
