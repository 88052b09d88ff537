// The software's own work for one sweep on the simulated instrument, with the waits taken out:
// uploading both tables, the log records of every transfer (written to a file), reading the
// result back, decoding it and redrawing both graphs. What is left of a real sweep is the
// instrument's time, which the protocol fixes at 1040 ms.
//
// BM_WindowSweep is the operator's "Измерить АФЧХ" in the main window; the others take the
// chain apart to show where the time goes. Runs on the offscreen platform unless another is
// asked for.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

#include "QtBench.h"
#include "FakeTickSource.h"
#include "SimulatedWindow.h"
#include "graphs/Frameapfgraphs.h"
#include "link/FTD2xxDev.h"
#include "log/TextFileLog.h"
#include "model/Kelvo.h"
#include "model/KelvoAPFVar.h"
#include "sim/SimDriver.h"

namespace {

// Every reading of the clock is a second later, so each wait ends after its first round.
constexpr std::uint32_t kTickStep = 1000;

// Wall-clock time, as the operator waits it; medians of ten runs, since the machines these run
// on are shared.
void Medians(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(10)->ReportAggregatesOnly(true);
}

// The engine on the simulated instrument through the real transport, without windows; the log
// goes to a scratch folder unless it is left out.
class TSweepChain {
public:
    explicit TSweepChain(bool withLog) : FTicks(0, kTickStep), FTransport(FDriver)
    {
        if (withLog) {
            if (!FLogFolder.isValid())
                throw std::runtime_error("no scratch folder for the log");
            FLog.FileNamePattern = FLogFolder.filePath(QStringLiteral("log-%y-%m-%d.txt")).toStdString();
            if (!FLog.Open())
                throw std::runtime_error("the log did not open");
            FTransport.SetLogSinks(&FLog, &FLog);
        }
        FGen.SetTickSource(&FTicks);
        FGen.SetGenMode(Vo::kmAPFVar);
        FGen.AttachLink(&FTransport);
        if (FTransport.Connect() != Vo::Link::lrOk)
            throw std::runtime_error("the simulated instrument did not connect");
        FGen.APF()->BuildTables(false);
    }

    Vo::TKelvoAPFVar& Engine() { return *FGen.APF(); }
    unsigned Sweeps() { return FDriver.Instrument().SweepCount(); }

private:
    QTemporaryDir FLogFolder;
    Vo::Log::TTextFileLog FLog;
    FakeTickSource FTicks;
    Vo::Sim::TSimDriver FDriver;
    Vo::Link::TFTD2xxDev FTransport;
    Vo::TKelvo FGen;
};

void CheckEverySweepRan(benchmark::State& state, unsigned sweeps)
{
    if (sweeps < state.iterations())
        state.SkipWithError("the instrument ran fewer sweeps than were asked for");
}

// Upload, log records, sweep, read-back: the engine's Measure.
void BM_SweepExchange(benchmark::State& state)
{
    TSweepChain chain(state.range(0) != 0);
    const unsigned before = chain.Sweeps();
    for (auto _ : state)
        chain.Engine().Measure();
    CheckEverySweepRan(state, chain.Sweeps() - before);
}
BENCHMARK(BM_SweepExchange)->ArgName("log")->Arg(0)->Arg(1)->Apply(Medians);

// The whole sweep without the window around it: the exchange, then both graphs decoded and
// redrawn, and the repaints the redraw leaves queued.
void BM_SweepToGraphs(benchmark::State& state)
{
    TSweepChain chain(true);
    TfrmAPFGraphsFrame graphs(nullptr, chain.Engine());
    graphs.resize(900, 700);
    graphs.show();
    QApplication::processEvents();
    const unsigned before = chain.Sweeps();
    for (auto _ : state) {
        chain.Engine().Measure();
        graphs.ShowMeasurement();
        QApplication::processEvents();
    }
    CheckEverySweepRan(state, chain.Sweeps() - before);
}
BENCHMARK(BM_SweepToGraphs)->Apply(Medians);

// The operator's single measurement (F5) in the main window: the command, the status bar, the
// exchange with its log, the redraw, and every event the waits let through.
void BM_WindowSweep(benchmark::State& state)
{
    FakeTickSource ticks(0, kTickStep);
    TSimulatedWindow bench(&ticks, [] {});
    QAction& measure = bench.Action("barBtn_APFVar_Measure");
    measure.trigger(); // the first one also prepares the sweep
    QApplication::processEvents();
    const unsigned before = bench.Instrument().SweepCount();
    for (auto _ : state) {
        measure.trigger();
        QApplication::processEvents();
    }
    CheckEverySweepRan(state, bench.Instrument().SweepCount() - before);
}
BENCHMARK(BM_WindowSweep)->Apply(Medians);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithApplication(argc, argv);
}
