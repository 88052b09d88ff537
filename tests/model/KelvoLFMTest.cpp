/*
 * Tests for the linear frequency sweep and for BestRational, which approximates x / y by
 * continued-fraction convergents within limits on P and Q. The ramp-rate frames carry such a
 * ratio, Q byte first and then P in four bytes. The 0x06 frame carries the upper frequency word.
 * Only an ApplyLFM told it is the last channel sends the dwell frames 0x85, 0x86 and 0x83. Those
 * frames carry (T0 + T1) / 2 and (T2 + T3) / 2 in three bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ModeTestSupport.h"
#include "model/KelvoLFM.h"

using namespace Vo;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct LFMTest : ModeFixture {
    TKelvoLFM& lfmA = *a.LFM();
    TKelvoLFM& lfmB = *b.LFM();
};

} // namespace

TEST(BestRational, LastConvergentWithinTheLimits)
{
    const double pi = 3.141592653589793;
    struct Case {
        double x, y, limP, limQ;
        double p, q;
    };
    // A limit of 0 leaves that side unbounded, as in 3/7 with both limits 0, or pi with only P
    // limited to 300. A zero, negative or too-large input gives 0/0.
    const Case cases[] = {
        {37, 10, 0, 255, 37, 10}, // 3/1, 4/1, 11/3, 37/10, then the remainder is 0
        {pi, 1, 0, 255, 355, 113},
        {pi, 1, 0, 100, 22, 7},   // 333/106 would pass the limit: the previous one stays
        {pi, 1, 300, 0, 22, 7},
        {3, 7, 0, 0, 3, 7},       // x < y starts with 0/1
        {1000, 1, 10, 0, 0, 0},   // not even the first convergent fits
        {0, 5, 0, 255, 0, 0},
        {5, 0, 0, 255, 0, 0},
        {1e6 * 1073741824.0, 1000 * 1e7, 0, 255, 17072495, 159},
        {8000000001, 2, 4294967295.0, 255, 4000000000, 1}, // 8000000001/2 would pass the limit
        // a partial quotient outside 32 bits ends the expansion
        {1e300, 1, 0, 0, 0, 0},
        {-37, 10, 0, 255, 0, 0},
    };
    for (const Case& c : cases) {
        const TRational r = BestRational(c.x, c.y, c.limP, c.limQ);
        EXPECT_EQ(r.P, c.p) << c.x << "/" << c.y;
        EXPECT_EQ(r.Q, c.q) << c.x << "/" << c.y;
    }
}

TEST(BestRational, NonFiniteInputsEndAtOnce)
{
    const double values[] = {kNaN, kInf, -kInf};
    for (double v : values) {
        for (const auto& [x, y] : {std::pair{v, 1.0}, std::pair{1.0, v}, std::pair{v, v}}) {
            const TRational r = BestRational(x, y, 0, 0);
            // Only finiteness is required here, not any particular ratio.
            EXPECT_TRUE(std::isfinite(r.P) && std::isfinite(r.Q)) << x << "/" << y;
        }
    }
}

TEST_F(LFMTest, ConstructionValues)
{
    EXPECT_EQ(lfmA.GetUpperFreq(), 1000000.0);
    EXPECT_EQ(lfmA.GetT0(), 0u);
    EXPECT_EQ(lfmA.GetT1(), 0u);
    EXPECT_EQ(lfmA.GetT2(), 0u);
    EXPECT_EQ(lfmA.GetT3(), 0u);

    Connect();
    // With T0 through T3 at 0 and no span, the ramp and dwell frames carry no data.
    a.ApplyLFM(true);
    EXPECT_EQ(Render(link.Writes()),
              Cat({SineA(),
                   {F(0x00, 0x06, 0xA0, 0x02, 0x40), F(0x08), F(0x07), F(0x06, 0x00, 0xA3, 0xD7, 0x0A), F(0x80),
                    F(0x85), F(0x86), F(0x83)}}));
}

TEST_F(LFMTest, ChannelBNotLastSendsNoDwell)
{
    Connect();
    b.ApplyLFM(false);
    EXPECT_EQ(Render(link.Writes()),
              Cat({SineB(),
                   {F(0x10, 0x06, 0xA0, 0x02, 0x42), F(0x18), F(0x17), F(0x16, 0x00, 0xA3, 0xD7, 0x0A), F(0x80)}}));
}

TEST_F(LFMTest, RampWordsAndDwellTimes)
{
    lfmA.SetUpperFreq(2000000.0);
    lfmA.SetT0(1000);
    lfmA.SetT1(0x00468ACE);
    lfmA.SetT2(500);
    lfmA.SetT3(0xFFFFFFFF); // the sum with T2 wraps at 32 bits
    Connect();
    a.ApplyLFM(true);
    const Expected sent = Render(link.Writes());
    // The fall over T2 = 500 is twice as fast: 50036369/233 ≈ 214748.36. The first dwell is (1000
    // + 0x468ACE) / 2 = 2312027 = 0x23475B.
    EXPECT_EQ(Expected(sent.begin() + 4, sent.end()),
              (Expected{F(0x00, 0x06, 0xA0, 0x02, 0x40),
                        F(0x08, 0x9F, 0x01, 0x04, 0x81, 0x6F), // 17072495 / 159
                        F(0x07, 0xE9, 0x02, 0xFB, 0x7E, 0x91), // 50036369 / 233
                        F(0x06, 0x01, 0x47, 0xAE, 0x14), F(0x80),
                        F(0x85, 0x23, 0x47, 0x5B),             // (1000 + 0x468ACE) / 2
                        F(0x86, 0x00, 0x00, 0xF9),             // (500 + 0xFFFFFFFF) wraps to 499, / 2
                        F(0x83)}));
}

TEST_F(LFMTest, UpperFrequencyBelowTheLowerSendsAZeroSpan)
{
    // When there is no upward span the ramp frames are empty. The 0x06 frame carries 0x0051EB85,
    // half of the 1 MHz word.
    lfmA.SetUpperFreq(500000.0);
    lfmA.SetT0(1000);
    lfmA.SetT2(1000);
    Connect();
    a.ApplyLFM(false);
    const Expected sent = Render(link.Writes());
    EXPECT_EQ(Expected(sent.begin() + 5, sent.end()),
              (Expected{F(0x08), F(0x07), F(0x06, 0x00, 0x51, 0xEB, 0x85), F(0x80)}));
}

TEST_F(LFMTest, RampStepsBeyondThirtyTwoBitsAreNeverCut)
{
    struct Case {
        std::uint32_t t0;
        Expected rise;
    };
    const Case cases[] = {
        // 2136746229.76 steps per clock: 2136746230/1 fits, the next convergent would not
        {10, {F(0x08, 0x01, 0x7F, 0x5C, 0x28, 0xF6)}},
        // more than 32 bits of step already in the first convergent: no ramp word fits
        {1, {F(0x08)}},
    };
    // A span of 199 MHz gives 199e6·2^30 / (T0·1e7) steps per clock: 2136746229.76 at T0 = 10, and
    // ten times that at T0 = 1, which exceeds 32 bits.
    lfmA.SetUpperFreq(200000000.0);
    Connect();
    for (const Case& c : cases) {
        lfmA.SetT0(c.t0);
        link.ClearWrites();
        a.ApplyLFM(false);
        EXPECT_EQ(Render(link.Writes())[5], c.rise[0]) << c.t0;
    }
}

TEST_F(LFMTest, NonFiniteUpperFrequencyStaysDefined)
{
    Connect();
    for (double upper : {kNaN, kInf, -kInf, 1e300}) {
        lfmA.SetUpperFreq(upper);
        lfmA.SetT0(3);
        link.ClearWrites();
        a.ApplyLFM(true);
        // Twelve writes every time: four sine frames, then eight more.
        EXPECT_EQ(link.Writes().size(), 12u) << upper;
    }
}

TEST_F(LFMTest, TwoSweepChannelsSendTheDwellOfTheSecond)
{
    lfmA.SetT0(2);
    lfmA.SetT1(2);
    lfmB.SetT0(20);
    lfmB.SetT1(40);
    lfmB.SetT2(6);
    lfmB.SetT3(8);
    a.SetMode(cmLFM);
    a.SetOpen(true);
    b.SetMode(cmLFM);
    b.SetOpen(true);
    Connect();
    // The dwell frames come once, after both channels, with B's values: (20 + 40) / 2 = 30 and (6
    // + 8) / 2 = 7. A's T0 and T1 are not sent.
    gen.ApplyAll();
    const Expected stepsA = {F(0x00, 0x06, 0xA0, 0x02, 0x40), F(0x08), F(0x07), F(0x06, 0x00, 0xA3, 0xD7, 0x0A),
                             F(0x80)};
    const Expected stepsB = {F(0x10, 0x06, 0xA0, 0x02, 0x42), F(0x18), F(0x17), F(0x16, 0x00, 0xA3, 0xD7, 0x0A),
                             F(0x80)};
    EXPECT_EQ(Render(link.Writes()),
              Cat({{F(0xF0)}, SineA(), stepsA, SineB(), stepsB, {F(0x85, 0, 0, 30), F(0x86, 0, 0, 7), F(0x83)}}));
    EXPECT_EQ(sink.Count(keApplied), 1);
}
