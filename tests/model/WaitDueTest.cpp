#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "FakeTickSource.h"
#include "GeneratorFixture.h"
#include "RecordingEventSink.h"
#include "RecordingLink.h"
#include "model/KelvoAPFVar.h"

using namespace Vo;

namespace {

// How far a sink that sleeps moves the clock in one round, given the milliseconds left of the wait.
using TSleep = std::function<std::uint32_t(std::uint32_t left)>;

// A connected generator with its tables built, on a clock that moves only when its sink sleeps.
class SleepingSinkRig {
public:
    struct Round {
        std::uint32_t due;
        std::uint32_t now;
    };

    SleepingSinkRig(std::uint32_t start, TSleep sleep) : FTicks(start, 0)
    {
        FGen.SetTickSource(&FTicks);
        FGen.FEventSink = &FSink;
        FGen.AttachLink(&FLink);
        FLink.SetConnectedState(true); // no frame of its own to wait out
        FGen.APF()->BuildTables(false);
        FSink.SetOnEvent([this, sleep = std::move(sleep)](int code) {
            if (code != keWaitTick)
                return;
            const std::optional<std::uint32_t> due = FGen.WaitDue();
            if (!due)
                throw std::logic_error("a wait tick outside a wait");
            FRounds.push_back({*due, FTicks.Peek()});
            if (FRounds.size() > 1000)
                throw std::runtime_error("the wait did not end when its time had come");
            FTicks.Advance(sleep(TicksSince(FTicks.Peek(), *due)));
        });
    }

    // One sweep, reading back a block of zeros.
    void Sweep()
    {
        FLink.QueueRead(std::vector<std::uint8_t>(TKelvoAPFVar::kTableSize, 0));
        FGen.APF()->Measure();
    }

    const TKelvo& Gen() const { return FGen; }
    const std::vector<Round>& Rounds() const { return FRounds; }
    // The due ticks the sink was told, each once, in order.
    std::vector<std::uint32_t> Dues() const
    {
        std::vector<std::uint32_t> dues;
        for (const Round& r : FRounds)
            if (dues.empty() || dues.back() != r.due)
                dues.push_back(r.due);
        return dues;
    }

private:
    FakeTickSource FTicks;
    RecordingLink FLink;
    RecordingEventSink FSink;
    TKelvo FGen;
    std::vector<Round> FRounds;
};

} // namespace

TEST(WaitDue, ASweepTellsTheSinkWhenEachOfItsWaitsEnds)
{
    // The two frames' 20 ms waits, then the sweep's 1000 ms, each counted from the reading that
    // starts it; a wait ends at the first reading that reaches its due tick, and only then.
    struct Case {
        const char* name;
        std::uint32_t start;
        TSleep sleep;
        std::vector<std::uint32_t> dues;
        std::size_t rounds;
    };
    const TSleep untilDue = [](std::uint32_t left) { return left; };
    const Case table[] = {
        {"the sink sleeps until due", 5000, untilDue, {5020, 5040, 6040}, 3},
        {"it wakes 7 ms late", 5000, [](std::uint32_t left) { return left + 7; }, {5020, 5047, 6054}, 3},
        {"it wakes early, halfway to due each time", 5000,
         [](std::uint32_t left) { return left > 1 ? left / 2 : 1; }, {5020, 5040, 6040}, 6 + 6 + 11},
        {"the counter wraps during the sweep", 0xFFFFFF00u, untilDue, {0xFFFFFF14u, 0xFFFFFF28u, 0x310u}, 3},
    };
    for (const Case& c : table) {
        SleepingSinkRig rig(c.start, c.sleep);
        EXPECT_FALSE(rig.Gen().WaitDue().has_value()) << c.name;
        rig.Sweep();
        EXPECT_EQ(rig.Dues(), c.dues) << c.name;
        EXPECT_EQ(rig.Rounds().size(), c.rounds) << c.name;
        for (const auto& round : rig.Rounds()) {
            const std::uint32_t left = TicksSince(round.now, round.due);
            EXPECT_TRUE(left >= 1 && left <= 1000) << c.name << ": a round " << left << " ms before due";
        }
        EXPECT_TRUE(rig.Gen().APF()->IsMeasured()) << c.name;
        EXPECT_FALSE(rig.Gen().WaitDue().has_value()) << c.name;
    }
}

TEST_F(GeneratorFixture, AWaitStartedInsideAnotherHidesItsDueUntilItEnds)
{
    Connect();
    ticks.SetStep(0);
    const std::uint32_t start = ticks.Peek();
    std::vector<std::uint32_t> seen;
    bool nested = false;
    sink.SetOnEvent([&](int code) {
        if (code != keWaitTick)
            return;
        seen.push_back(*gen.WaitDue());
        if (!nested) {
            // A handler that runs in the outer wait sends a frame of its own, 5 ms in.
            nested = true;
            ticks.Advance(5);
            gen.SendCommand(MakeCommand(0, 0x7F));
            seen.push_back(*gen.WaitDue());
            return;
        }
        ticks.Advance(TicksSince(ticks.Peek(), *gen.WaitDue()));
    });
    gen.SendCommand(MakeCommand(0, 0xF0));
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{start + 20, start + 25, start + 20}));
    EXPECT_FALSE(gen.WaitDue().has_value());
}

namespace {

// A fake clock that says where on the steady clock each of its ticks lies.
class AnchoredFakeTicks final : public ITickSource {
public:
    static constexpr std::chrono::steady_clock::time_point kZero{std::chrono::hours(1)};
    std::uint32_t Now() override { return FNow++; }
    std::optional<std::chrono::steady_clock::time_point> MomentOf(std::uint32_t tick) const override
    {
        return kZero + std::chrono::milliseconds(tick);
    }

private:
    std::uint32_t FNow = 300;
};

} // namespace

TEST_F(GeneratorFixture, TheDueTickIsGivenAsAMomentOnlyByAClockThatRealTimeDrives)
{
    std::vector<std::optional<std::chrono::steady_clock::time_point>> moments;
    sink.SetOnEvent([&](int code) {
        if (code == keWaitTick)
            moments.push_back(gen.WaitDueMoment());
    });
    gen.SendCommand(MakeCommand(0, 0xF0));
    ASSERT_FALSE(moments.empty());
    EXPECT_FALSE(moments.front().has_value()); // the fixture's fake clock: nothing sleeps on it

    AnchoredFakeTicks anchored;
    gen.SetTickSource(&anchored);
    moments.clear();
    gen.SendCommand(MakeCommand(0, 0xF0));
    ASSERT_FALSE(moments.empty());
    EXPECT_EQ(moments.front(), AnchoredFakeTicks::kZero + std::chrono::milliseconds(320));
    EXPECT_FALSE(gen.WaitDueMoment().has_value());
}
