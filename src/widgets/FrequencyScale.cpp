/*
 * Installs either a linear engine or a Qwt log engine with TLogTransform on the bottom axis, and
 * shows the grids' vertical minor lines only on the log scale; the current scale is read back from
 * the installed engine's type.
 */
#include "widgets/FrequencyScale.h"

#include <qwt_plot.h>
#include <qwt_plot_grid.h>
#include <qwt_scale_engine.h>
#include <qwt_transform.h>

#include "widgets/LogTransform.h"

namespace {
constexpr double kDecade = 10.0;
const QColor kMinorGridColour(0xE4, 0xE4, 0xE4);
} // namespace

void SetLogFrequencyScale(QwtPlot& chart, bool logarithmic)
{
    // Returning here leaves the installed engine and grids untouched when the scale already
    // matches.
    if (HasLogFrequencyScale(chart) == logarithmic)
        return;
    if (logarithmic) {
        auto* engine = new QwtLogScaleEngine(static_cast<uint>(kDecade));
        // An automatic axis ends where the data ends, not at the next decade: 160 MHz would
        // otherwise stretch the axis to 1 GHz.
        engine->setAttribute(QwtScaleEngine::Floating, true);
        engine->setTransformation(new TLogTransform);
        chart.setAxisScaleEngine(QwtPlot::xBottom, engine);
    } else
        chart.setAxisScaleEngine(QwtPlot::xBottom, new QwtLinearScaleEngine);
    // Every grid on the chart gets the faint minor pen, but only a log axis turns on its vertical
    // minor lines.
    for (QwtPlotItem* item : chart.itemList(QwtPlotItem::Rtti_PlotGrid)) {
        auto* grid = static_cast<QwtPlotGrid*>(item);
        grid->setMinorPen(QPen(kMinorGridColour, 0, Qt::SolidLine));
        grid->enableXMin(logarithmic);
    }
}

bool HasLogFrequencyScale(const QwtPlot& chart)
{
    const QwtScaleEngine* engine = chart.axisScaleEngine(QwtPlot::xBottom);
    return engine && dynamic_cast<const QwtLogScaleEngine*>(engine) != nullptr;
}
