/*
 * Tests the parameter interface of a channel, where GetChannelParam, SetChannelParam,
 * ChannelParamAccepts and ChannelParamRange address each setting by a TChannelParam index from
 * Frequency to KeyTime4. SetChannelParam returns true only for an accepted change. A refused value
 * leaves every parameter as it was and sends nothing, and an accepted change is applied only while
 * the channel is open. With SetCheckBeforeApply, a parameter or coupling change the divider cannot
 * time throws TDividerOverflowError and is taken back before anything is written. Mode items map
 * onto a mode and, for DDS modulation, onto a keying sub-mode.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ModeTestSupport.h"
#include "model/ChannelModeItem.h"
#include "model/ChannelParam.h"
#include "model/DividerOverflowError.h"
#include "model/KelvoDDSModulation.h"
#include "model/KelvoIntModulation.h"
#include "model/ValueCodes.h"

using namespace Vo;
using P = TChannelParam;

namespace {

// AllParams walks the indexes 0 up to this value, so a parameter placed after it is left out of
// every test here.
constexpr P kLastParam = P::KeyTime4;

// A value each parameter accepts that differs from its construction value.
double OtherValue(P param)
{
    switch (param) {
    case P::Frequency: return 2e6;
    case P::Level: return -6.0;
    case P::Phase: return 45.0;
    case P::TuningParam: return kpPhase;
    case P::TuningDepth: return 7;
    case P::IntParam: return kpLevel;
    case P::IntModFrequency: return 250.0;
    case P::IntAMDepth: return 30.0;
    case P::IntFreqDeviation: return 5000.0;
    case P::IntPhaseDeviation: return 45.0;
    case P::IntShape: return 1;
    case P::ExtParam: return kpLevel;
    case P::ExtDepth: return 200;
    case P::SweepUpper: return 5e6;
    case P::SweepT0: return 100;
    case P::SweepT1: return 200;
    case P::SweepT2: return 300;
    case P::SweepT3: return 400;
    case P::DDSParam: return kpPhase;
    case P::DDSModFrequency: return 2000.0;
    case P::DDSFreqDeviation: return 3000.0;
    case P::DDSPhaseDeviation: return 30.0;
    case P::DDSShape: return 2;
    case P::DDSHalfPeriod: return 1;
    case P::DDSMinPoints: return 64;
    case P::KeySymbols: return 4;
    default: break;
    }
    // Parameters not in the switch are the key groups, which must run KeyFreq1..4, KeyPhase1..4,
    // KeyTime1..4 in that order. For example, KeyFreq3 gives 3e6 + 2 x 1e5 = 3.2e6 and KeyTime2
    // gives 2000 + 20 = 2020.
    const int i = static_cast<int>(param);
    if (i <= static_cast<int>(P::KeyFreq4))
        return 3e6 + 1e5 * (i - static_cast<int>(P::KeyFreq1));
    if (i <= static_cast<int>(P::KeyPhase4))
        return 10.0 + i - static_cast<int>(P::KeyPhase1);
    return 2000 + 20 * (i - static_cast<int>(P::KeyTime1));
}

std::vector<P> AllParams()
{
    std::vector<P> all;
    // Each int is cast to a parameter, which relies on the enumerators having no gaps.
    for (int i = 0; i <= static_cast<int>(kLastParam); ++i)
        all.push_back(static_cast<P>(i));
    return all;
}

struct ChannelParamTest : ModeFixture {
    // The vector is indexed by parameter number, so expected[param] below addresses the same
    // parameter.
    std::vector<double> Snapshot(const TKelvoChannel& channel) const
    {
        std::vector<double> values;
        for (P param : AllParams())
            values.push_back(GetChannelParam(channel, param));
        return values;
    }
};

TEST_F(ChannelParamTest, EveryParameterKeepsItsOwnValue)
{
    for (P param : AllParams()) {
        SCOPED_TRACE(static_cast<int>(param));
        // Taken afresh each round, because the values set in earlier rounds stay in place.
        std::vector<double> expected = Snapshot(a);
        // ASSERT, since a refused value would make the comparisons below meaningless.
        ASSERT_TRUE(SetChannelParam(a, param, OtherValue(param)));
        expected[static_cast<std::size_t>(param)] = OtherValue(param);
        const std::vector<double> now = Snapshot(a);
        for (std::size_t i = 0; i < now.size(); ++i)
            EXPECT_NEAR(now[i], expected[i], 1e-9 * std::max(1.0, std::fabs(expected[i]))) << "parameter " << i;
    }
    // the other channel's values are its own
    for (P param : AllParams()) {
        if (param != P::KeySymbols) {
            EXPECT_NE(GetChannelParam(b, param), OtherValue(param)) << static_cast<int>(param);
        }
    }
}

TEST_F(ChannelParamTest, RefusedValuesChangeNothing)
{
    struct Case {
        P Param;
        double Value;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Both sides of the ranges are covered, as well as non-integers (TuningDepth 1.5), a value DDS
    // modulation does not take as its parameter (kpLevel) and NaN.
    const Case cases[] = {
        {P::Frequency, 100e3},       {P::Level, 1.0},           {P::Phase, 360.0},
        {P::TuningParam, 3},         {P::TuningDepth, 22},      {P::TuningDepth, 1.5},
        {P::IntModFrequency, 0.1},   {P::IntModFrequency, 400e3}, {P::IntAMDepth, 101},
        {P::IntPhaseDeviation, -1},  {P::IntShape, 3},          {P::ExtDepth, 256},
        {P::SweepUpper, 300e6},      {P::SweepT0, 16777216},    {P::DDSParam, kpLevel},
        {P::DDSModFrequency, 1.0},   {P::DDSModFrequency, 4e6}, {P::DDSHalfPeriod, 2},
        {P::DDSMinPoints, 0},        {P::KeySymbols, 3},        {P::KeyFreq2, 0},
        {P::KeyTime3, 19},           {P::KeyTime3, 20 * 65536}, {P::IntFreqDeviation, nan},
    };
    // The channel is open and connected, so an accepted value would be sent; the empty link at the
    // end proves that refusals send nothing.
    a.SetOpen(true);
    Connect();
    const std::vector<double> before = Snapshot(a);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Param));
        // ChannelParamAccepts and SetChannelParam must agree on each refusal.
        EXPECT_FALSE(ChannelParamAccepts(a, c.Param, c.Value));
        EXPECT_FALSE(SetChannelParam(a, c.Param, c.Value));
    }
    EXPECT_EQ(Snapshot(a), before);
    EXPECT_TRUE(link.Writes().empty());
}

TEST_F(ChannelParamTest, AChangeIsAppliedOnlyToAnOpenChannel)
{
    Connect();
    // a closed channel keeps a mode value for later and sends nothing
    EXPECT_TRUE(SetChannelParam(a, P::SweepUpper, 5e6));
    EXPECT_TRUE(link.Writes().empty());
    EXPECT_EQ(sink.Count(keApplied), 0);

    a.SetMode(cmLFM);
    a.SetOpen(true);
    // Opening in LFM mode while connected applied a pass; clearing writes and events leaves only
    // the effects of the next change.
    link.ClearWrites();
    sink.Clear();
    EXPECT_TRUE(SetChannelParam(a, P::SweepT0, 1000));
    EXPECT_EQ(sink.Count(keApplied), 1);
    ASSERT_FALSE(link.Writes().empty());
    // The change sends a full pass, starting with the same lead write that heads the renderings in
    // ApplyPassModesTest.
    EXPECT_EQ(link.Writes().front(), (RecordingLink::Bytes{0xF0, 0, 0, 0, 0, 0}));

    // the value in use again is no change
    link.ClearWrites();
    // Setting the value already in use returns false and sends nothing.
    EXPECT_FALSE(SetChannelParam(a, P::SweepT0, 1000));
    EXPECT_TRUE(link.Writes().empty());
}

TEST_F(ChannelParamTest, TheModulationFrequencyRangeFollowsTheModulatedParameter)
{
    // frequency words take twice the room of level codes: fewer points, a narrower range
    const TChannelParamRange words = ChannelParamRange(a, P::IntModFrequency);
    SetChannelParam(a, P::IntParam, kpLevel);
    const TChannelParamRange codes = ChannelParamRange(a, P::IntModFrequency);
    EXPECT_NEAR(words.Max, 172800.0, 1e-6);
    EXPECT_NEAR(codes.Max, 307200.0, 1e-6);
    // Level codes reach both higher and lower frequencies than frequency words.
    EXPECT_LT(codes.Min, words.Min);
    EXPECT_TRUE(ChannelParamAccepts(a, P::IntModFrequency, codes.Max));
    // Both limits are inclusive, checked 0.1% inside and outside.
    EXPECT_FALSE(ChannelParamAccepts(a, P::IntModFrequency, codes.Max * 1.001));
    EXPECT_TRUE(ChannelParamAccepts(a, P::IntModFrequency, codes.Min * 1.001));
    EXPECT_FALSE(ChannelParamAccepts(a, P::IntModFrequency, codes.Min * 0.999));
}

// Both channels in internal modulation share the table memory: a frequency one channel alone could
// be timed at is not, and the change is taken back with the divider error, nothing sent.
TEST_F(ChannelParamTest, AnUntimedChangeIsTakenBackAndSendsNothing)
{
    gen.SetCheckBeforeApply(true);
    for (TKelvoChannel* channel : {&a, &b}) {
        channel->SetMode(cmIntModulation);
        channel->SetOpen(true);
    }
    Connect();
    const double dualTooHigh = 100e3; // above 86.4 kHz for a half table of frequency words
    // The value lies within the single-channel range, so the refusal below comes from the timing
    // check, not from the range.
    ASSERT_TRUE(ChannelParamAccepts(a, P::IntModFrequency, dualTooHigh));
    EXPECT_THROW(SetChannelParam(a, P::IntModFrequency, dualTooHigh), TDividerOverflowError);
    // Back to 1000, the value the channel started with.
    EXPECT_EQ(GetChannelParam(a, P::IntModFrequency), 1000.0);
    EXPECT_TRUE(link.Writes().empty());
    EXPECT_EQ(sink.Count(keApplied), 0);

    // coupled, the table is the first channel's alone, and the frequency can be timed
    gen.SetCoupling(kcIntModulation);
    EXPECT_TRUE(SetChannelParam(a, P::IntModFrequency, dualTooHigh));
    EXPECT_EQ(sink.Count(keApplied), 1);
}

TEST_F(ChannelParamTest, ChoosingTheNumberOfSymbolsTurnsTableModulationIntoKeying)
{
    a.SetMode(cmDDSModulation);
    sink.Clear();
    // 0 symbols is plain table modulation, not keying.
    EXPECT_EQ(GetChannelParam(a, P::KeySymbols), 0.0);
    EXPECT_TRUE(SetChannelParam(a, P::KeySymbols, 4));
    EXPECT_EQ(a.DDSModulation()->GetKeying(), kkFourSymbols);
    EXPECT_EQ(ItemOfMode(a), miKeying);
    EXPECT_EQ(sink.Count(keModeChanged), 1); // the panel shows "xySK" now
    sink.Clear();
    EXPECT_TRUE(SetChannelParam(a, P::KeySymbols, 2));
    EXPECT_EQ(a.DDSModulation()->GetKeying(), kkTwoSymbols);
    // Moving from four to two symbols stays in keying, so no mode change is reported.
    EXPECT_EQ(sink.Count(keModeChanged), 0);
}

TEST_F(ChannelParamTest, ModeItemsPickTheModeAndTheDDSSubMode)
{
    struct Case {
        int Item;
        int Mode;
        int Keying;
    };
    const Case cases[] = {
        {miTuning, cmTuning, kkTable},         {miKeying, cmDDSModulation, kkTwoSymbols},
        {miDDSModulation, cmDDSModulation, kkTable}, {miExtModulation, cmExtModulation, kkTable},
        {miLFM, cmLFM, kkTable},               {miIntModulation, cmIntModulation, kkTable},
        {miSine, cmSine, kkTable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Item);
        SelectModeItem(a, c.Item);
        EXPECT_EQ(a.GetMode(), c.Mode);
        // Keying is only checked for DDS modulation, as no other mode has it.
        if (c.Mode == cmDDSModulation) {
            EXPECT_EQ(a.DDSModulation()->GetKeying(), c.Keying);
        }
        EXPECT_EQ(ItemOfMode(a), c.Item);
    }
}

TEST_F(ChannelParamTest, SwitchingBetweenTheDDSItemsOfAnOpenChannelAppliesOnce)
{
    a.SetMode(cmDDSModulation);
    a.SetOpen(true);
    // Set before Connect, so this change sends nothing.
    ASSERT_TRUE(SetChannelParam(a, P::KeySymbols, 4));
    Connect();

    // Leaving keying for plain DDS modulation sets keying back to table, and the open, connected
    // channel applies exactly once.
    SelectModeItem(a, miDDSModulation);
    EXPECT_EQ(a.DDSModulation()->GetKeying(), kkTable);
    EXPECT_EQ(sink.Count(keModeChanged), 1);
    EXPECT_EQ(sink.Count(keApplied), 1);

    // keying that keys already keeps its four symbols
    ASSERT_TRUE(SetChannelParam(a, P::KeySymbols, 4));
    sink.Clear();
    // From table, miKeying picks two symbols (previous test), but a channel that is already keying
    // keeps its four and reports no event at all.
    SelectModeItem(a, miKeying);
    EXPECT_EQ(a.DDSModulation()->GetKeying(), kkFourSymbols);
    EXPECT_TRUE(sink.Events().empty());
}

TEST_F(ChannelParamTest, CheckBeforeApplySendsNothingWhenTheDividerFails)
{
    a.IntModulation()->SetParam(kpLevel);
    // 0.1 Hz is below the accepted range (see the refused cases) and is set straight on the
    // modulation object.
    a.IntModulation()->SetModFrequency(0.1);
    a.SetMode(cmIntModulation);
    a.SetOpen(true);
    Connect();

    gen.SetCheckBeforeApply(true);
    // With the check, the divider failure is found before anything is written.
    EXPECT_THROW(gen.ApplyAll(), TDividerOverflowError);
    EXPECT_TRUE(link.Writes().empty());
    EXPECT_EQ(sink.Count(keApplied), 0);

    // without the check the pass stops after the table, as the instrument's own program does
    gen.SetCheckBeforeApply(false);
    EXPECT_THROW(gen.ApplyAll(), TDividerOverflowError);
    EXPECT_FALSE(link.Writes().empty());
}

TEST_F(ChannelParamTest, ACouplingChangeIsAppliedWhenAChannelIsOpenAndTakenBackWhenUntimed)
{
    Connect();
    // With no channel open, the coupling is stored and nothing is sent.
    gen.ChangeCoupling(kcExtModulation);
    EXPECT_EQ(gen.GetCoupling(), kcExtModulation);
    EXPECT_TRUE(link.Writes().empty());

    gen.SetCheckBeforeApply(true);
    for (TKelvoChannel* channel : {&a, &b}) {
        channel->SetMode(cmIntModulation);
        channel->SetOpen(true);
    }
    gen.ChangeCoupling(kcIntModulation);
    // Accepted because, while coupled, the table belongs to the first channel alone.
    ASSERT_TRUE(SetChannelParam(a, P::IntModFrequency, 100e3)); // one table may run that fast
    link.ClearWrites();
    sink.Clear();
    // Uncoupled, each channel gets half the table, and 100 kHz is above the limit for half a table
    // of frequency words; the coupling stays as it was.
    EXPECT_THROW(gen.ChangeCoupling(0), TDividerOverflowError); // two half tables may not
    EXPECT_EQ(gen.GetCoupling(), kcIntModulation);
    EXPECT_TRUE(link.Writes().empty());
}

} // namespace
