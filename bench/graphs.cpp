// ShowMeasurement with both graphs redrawn: 2 × 1024 points on charts that also hold ten stored
// curves. Runs on the offscreen platform unless another is asked for.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <QApplication>

#include "QtBench.h"
#include "graphs/Frameapfgraphs.h"
#include "link/VoLink.h"
#include "model/Kelvo.h"
#include "model/KelvoAPFVar.h"
#include "platform/TickCount.h"

namespace {

// A connected link whose every read is one sweep's result: a response falling through -60 dB,
// so the phase trace changes colour on the way.
class TResultLink final : public Vo::Link::TVoLinkDef {
public:
    TResultLink() : FResult(Vo::TKelvoAPFVar::kTableSize)
    {
        for (int i = 0; i < Vo::TKelvoAPFVar::kPointCount; ++i) {
            const int level = 1023 - i * 9 / 10;
            const int phase = static_cast<int>(2048 + 1500 * std::sin(i / 40.0)) & 0xFFF;
            FResult[4 * i] = static_cast<std::uint8_t>(level >> 8);
            FResult[4 * i + 1] = static_cast<std::uint8_t>(level);
            FResult[4 * i + 2] = static_cast<std::uint8_t>(phase >> 8);
            FResult[4 * i + 3] = static_cast<std::uint8_t>(phase);
        }
    }
    bool IsConnected() override { return true; }
    int GetRxQueueCount(std::uint32_t* count, bool) override
    {
        *count = 0;
        return Vo::Link::lrOk;
    }
    int Connect() override { return Vo::Link::lrOk; }
    int Disconnect() override { return Vo::Link::lrOk; }
    int Read(void* buffer, std::uint32_t count, std::uint32_t* got) override
    {
        const std::uint32_t n = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(FResult.size()));
        std::memcpy(buffer, FResult.data(), n);
        if (got)
            *got = n;
        return n == count ? Vo::Link::lrOk : Vo::Link::lrCountMismatch;
    }
    int Write(const void*, std::uint32_t count, std::uint32_t* written, std::uint32_t) override
    {
        if (written)
            *written = count;
        return Vo::Link::lrOk;
    }
    int ReadByte(char& byte) override
    {
        byte = 0;
        return Vo::Link::lrOk;
    }
    int PurgeRx() override { return Vo::Link::lrOk; }

private:
    std::vector<std::uint8_t> FResult;
};

// Waits end at the first reading.
class TInstantTicks final : public Vo::ITickSource {
public:
    std::uint32_t Now() override { return FNow += 1000; }

private:
    std::uint32_t FNow = 0;
};

// The graphs as the window shows them after a sweep, with ten stored curves and the current one;
// with everything added on (log frequency axis, labelled and placed cursors, read-out strips,
// the group delay chart, clip arrows, the network analyzer's phase sign) when asked.
void RunShowMeasurement(benchmark::State& state, bool everything)
{
    TInstantTicks ticks;
    TResultLink link;
    Vo::TKelvo gen;
    gen.SetTickSource(&ticks);
    gen.AttachLink(&link);
    Vo::TKelvoAPFVar& engine = *gen.APF();
    engine.BuildTables(false);
    engine.Measure();

    TfrmAPFGraphsFrame graphs(nullptr, engine);
    graphs.resize(900, 700);
    graphs.show();
    QApplication::processEvents();
    graphs.ShowMeasurement();
    for (int i = 0; i < 10; ++i) { // ten stored curves, then the current one
        graphs.AddCurve();
        graphs.ShowMeasurement();
    }
    if (everything) {
        graphs.SetLogFreqAxis(true);
        graphs.SetMarkerLabels(true);
        graphs.SetMarkerStrips(true);
        graphs.ShowGroupDelayGraph(true);
        graphs.SetClipArrows(true);
        graphs.SetPhaseLagNegative(true);
        graphs.SetGraphMode(1);
        graphs.MoveLevelCursorTo(false, 20e6);
        graphs.MoveLevelCursorTo(true, 90e6);
        QApplication::processEvents();
    }

    for (auto _ : state)
        graphs.ShowMeasurement();
}

void BM_ShowMeasurement(benchmark::State& state) { RunShowMeasurement(state, false); }
BENCHMARK(BM_ShowMeasurement)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(10)->ReportAggregatesOnly(true);

void BM_ShowMeasurementWithEveryAddition(benchmark::State& state) { RunShowMeasurement(state, true); }
BENCHMARK(BM_ShowMeasurementWithEveryAddition)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithApplication(argc, argv);
}
