// Writing a chart of 2 × 1024 points as an enhanced metafile, as "Сохранить" does it, and the
// recording alone without the file. Runs on the offscreen platform unless another is asked for.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_renderer.h>

#include "QtBench.h"
#include "widgets/ColouredCurve.h"
#include "widgets/MetafilePaintDevice.h"
#include "widgets/PlotMetafile.h"

namespace {

// A level trace and a phase trace whose tail turns pale, on a grid with a dashed cursor.
std::unique_ptr<QwtPlot> MakeChart()
{
    auto plot = std::make_unique<QwtPlot>();
    plot->setTitle(QStringLiteral("АЧХ"));
    plot->setAxisTitle(QwtPlot::xBottom, QStringLiteral("Частота, Гц"));
    plot->setAxisTitle(QwtPlot::yLeft, QStringLiteral("Уровень, дБ"));
    plot->setCanvasBackground(Qt::white);
    auto* grid = new QwtPlotGrid;
    grid->setPen(QColor(0xC0, 0xC0, 0xC0), 0);
    grid->attach(plot.get());

    auto* level = new QwtPlotCurve(QStringLiteral("АЧХ"));
    level->setPen(Qt::blue, 0);
    QVector<QPointF> points;
    auto* phase = new TColouredCurve(QStringLiteral("ФЧХ"));
    phase->SetColour(QColor(0x00, 0x40, 0x80));
    phase->SetColourEach(true);
    for (int i = 0; i < 1024; ++i) {
        // Spreads 1024 points evenly from 1 kHz (i = 0) to 1001 kHz (i = 1023).
        const double f = 1e3 + i * 1e6 / 1023;
        // A low-pass level that is 3 dB down at 200 kHz, since -10·log10(1 + 1) ≈ -3.01, and about
        // -28 dB at 1 MHz, where (5)^4 = 625.
        const double dB = -10.0 * std::log10(1.0 + std::pow(f / 2e5, 4));
        points.push_back({f, dB});
        // Each phase point carries its own colour, which SetColourEach(true) above asks the curve
        // to use.
        phase->AddXY(f, -90.0 * std::atan(f / 2e5), dB <= -60 ? QColor(0xC8, 0xE4, 0xFF) : QColor());
    }
    level->setSamples(points);
    level->attach(plot.get());
    phase->attach(plot.get());

    auto* cursor = new QwtPlotMarker;
    cursor->setLineStyle(QwtPlotMarker::VLine);
    cursor->setLinePen(QPen(QColor(0x00, 0xFF, 0x00), 0, Qt::DashLine));
    cursor->setXValue(3e5);
    cursor->attach(plot.get());

    // A fixed size makes every run record the same picture, and the replot draws it once before
    // any timing starts.
    plot->resize(673, 255);
    plot->replot();
    return plot;
}

void BM_WriteChartEmf(benchmark::State& state)
{
    // The chart and the scratch folder are made outside the timed loop, so only the writing is
    // measured; every iteration writes to the same path.
    const auto plot = MakeChart();
    QTemporaryDir dir;
    const QString path = dir.filePath("chart.emf");
    for (auto _ : state) {
        // SkipWithError marks the benchmark as failed, so no time is reported for a picture that
        // was not written.
        if (!WritePlotMetafile(*plot, path, TMetafileKind::Emf))
            state.SkipWithError("the picture was not written");
    }
}
// Ten repetitions timed by the wall clock in milliseconds, reporting only their aggregates such as
// mean and median.
BENCHMARK(BM_WriteChartEmf)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(10)->ReportAggregatesOnly(true);

void BM_WriteChartWmf(benchmark::State& state)
{
    const auto plot = MakeChart();
    QTemporaryDir dir;
    const QString path = dir.filePath("chart.wmf");
    for (auto _ : state) {
        if (!WritePlotMetafile(*plot, path, TMetafileKind::Wmf))
            state.SkipWithError("the picture was not written");
    }
}
BENCHMARK(BM_WriteChartWmf)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(10)->ReportAggregatesOnly(true);

// The records alone: the chart painted into the device, no file.
void BM_RecordChartEmf(benchmark::State& state)
{
    const auto plot = MakeChart();
    QwtPlotRenderer renderer;
    for (auto _ : state) {
        // A new device each iteration, so each one times a single recording into an empty device.
        TMetafilePaintDevice device(TMetafileKind::Emf, plot->size(), plot->logicalDpiX());
        QPainter painter(&device);
        renderer.render(plot.get(), &painter, QRectF(QPointF(0, 0), QSizeF(plot->size())));
        // Painting is ended before the data is read, so the size covers the whole recording.
        painter.end();
        // Using the size keeps the compiler from dropping the recording as unused work.
        benchmark::DoNotOptimize(device.data().size());
    }
}
BENCHMARK(BM_RecordChartEmf)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithApplication(argc, argv);
}
