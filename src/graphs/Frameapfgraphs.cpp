/*
 * Draws the level and phase responses of every stored curve on two stacked charts, with an
 * optional third group-delay chart that follows the level chart's frequency axis. The curve model
 * holds the data: its added, removed, current-changed, points-changed and look-changed signals
 * drive FSeries, which keeps one level and one phase trace per curve in the model's order. The
 * current pair of traces is what the cursors, clip arrows, labels and group-delay trace read. A
 * move of any of the four scope cursors runs through chartCursorAleftChange to partner syncing,
 * the settings frame's readouts and the footer strips. Mouse presses reach the panel through event
 * filters on both canvases, and a filter on the splitter finishes sharing its height once the
 * group-delay chart is shown.
 */
#include "graphs/Frameapfgraphs.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QSplitter>
#include <QTime>
#include <QVBoxLayout>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_legenditem.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>

#include "analysis/ResponseCurve.h"
#include "graphs/CurveModel.h"
#include "graphs/CurveTitle.h"
#include "graphs/FrequencySpan.h"
#include "graphs/GroupDelayTrace.h"
#include "graphs/LowLevelPoints.h"
#include "graphs/MarkerTexts.h"
#include "graphs/PhaseAxisFit.h"
#include "graphs/Frameapfgrsettings.h"
#include "graphs/Frameapfseries.h"
#include "model/KelvoAPFVar.h"
#include "panels/Frameapfvarmain.h"
#include "widgets/ChartExport.h"
#include "widgets/ChartLegend.h"
#include "widgets/ChartPanner.h"
#include "widgets/ChartZoomer.h"
#include "widgets/ClipArrows.h"
#include "widgets/ColouredCurve.h"
#include "widgets/CursorLabels.h"
#include "widgets/CursorTool.h"
#include "widgets/EngScaleDraw.h"
#include "widgets/FrequencyScale.h"
#include "widgets/PlotMetafile.h"

// The one panel the other frames reach; the destructor clears it only while it still points at
// that panel.
TfrmAPFGraphsFrame* frmAPFGraphsFrame = nullptr;

namespace {

const QColor kGridColour(0xC0, 0xC0, 0xC0);
const QColor kLeftCursorColour(0x00, 0xFF, 0x00);
const QColor kRightCursorColour(0xFF, 0x80, 0x40);
const QColor kCalibrLevelColour(0xFF, 0x00, 0x00);
// Handle width of the splitter, also subtracted when its height is split among the charts.
constexpr int kSplitterHeight = 8;
// Starting height of the phase chart; the level chart gets the rest.
constexpr int kPhaseChartHeight = 250;
// The graph mode in which mouse clicks place cursors; mode 0 leaves the mouse to zoom and pan.
constexpr int kCursorMode = 1;

// A span of zero width has no scale; a hair's width around it still shows the points.
void WidenEmptySpan(double& min, double& max)
{
    if (max != min)
        return;
    // The hair scales with the value and never falls below 1e-9: min = max = 1000 gives 999.999999
    // to 1000.000001, and min = max = 0 gives -1e-9 to 1e-9.
    const double hair = std::max(std::fabs(min) * 1e-9, 1e-9);
    min -= hair;
    max += hair;
}

// An overlay of the level and the phase chart, shown or hidden on both at once.
void ShowOnBothCharts(QwtPlotItem* onLevel, QwtPlotItem* onPhase, bool on)
{
    // Both charts are replotted so the change shows at once on each.
    onLevel->setVisible(on);
    onPhase->setVisible(on);
    onLevel->plot()->replot();
    onPhase->plot()->replot();
}

// A failed picture write reaches the caller as std::runtime_error carrying the message.
[[noreturn]] void RaiseWriteError(const QString& message) { throw std::runtime_error(message.toStdString()); }

} // namespace

// A null curve model makes the panel create its own, parented to it. The constructor relies on the
// model already holding at least one curve, since it reads FSeries.front() and the current index.
TfrmAPFGraphsFrame::TfrmAPFGraphsFrame(QWidget* owner, Vo::TKelvoAPFVar& apfVar, TCurveModel* curves)
    : QWidget(owner), FAPFVar(apfVar), FCurveModel(curves ? curves : new TCurveModel(this))
{
    setObjectName(QStringLiteral("frmAPFGraphsFrame"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);
    // With this height the splitter starts with 513 - 250 - 8 = 255 pixels for the level chart and
    // 250 for the phase chart.
    resize(673, 513);

    chartA = CreateChart(QStringLiteral("АЧХ"), QStringLiteral("Уровень, дБ"));
    chartA->setObjectName(QStringLiteral("chartA"));
    chartPh = CreateChart(QStringLiteral("ФЧХ"), QStringLiteral("Фаза, градус"));
    chartPh->setObjectName(QStringLiteral("chartPh"));
    chartPh->setAxisScale(QwtPlot::yLeft, -90.0, 90.0);

    cxSplitter1 = new QSplitter(Qt::Vertical, this);
    cxSplitter1->setObjectName(QStringLiteral("cxSplitter1"));
    cxSplitter1->setHandleWidth(kSplitterHeight);
    cxSplitter1->setChildrenCollapsible(false);
    // The splitter's resize events finish a height share left pending by ShowGroupDelayGraph.
    cxSplitter1->installEventFilter(this);
    cxSplitter1->addWidget(chartA);
    cxSplitter1->addWidget(chartPh);
    // Must follow the two addWidget calls so the group-delay chart is the splitter's third widget,
    // index 2.
    CreateGroupDelayChart();
    // The phase chart keeps its height; the level chart takes what the panel gains or loses.
    cxSplitter1->setStretchFactor(0, 1);
    cxSplitter1->setStretchFactor(1, 0);
    cxSplitter1->setSizes({height() - kPhaseChartHeight - kSplitterHeight, kPhaseChartHeight});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxSplitter1);

    FLegendA = AttachChartLegend(chartA);
    FLegendPh = AttachChartLegend(chartPh);
    // Creates the traces in model order, so FSeries index i matches curve i.
    for (int i = 0; i < FCurveModel->Count(); ++i)
        CreateCurveSeries(i);
    chSer_A = FSeries.front().Level;
    chSer_Ph = FSeries.front().Phase;
    FCurSeriesA = FSeries[static_cast<std::size_t>(FCurveModel->CurrentIndex())].Level;
    FCurSeriesPh = FSeries[static_cast<std::size_t>(FCurveModel->CurrentIndex())].Phase;
    // Hands the current curve to the group-delay trace before any later call draws it.
    CurrentCurveRedrawn();
    connect(FCurveModel, &TCurveModel::CurveAdded, this, &TfrmAPFGraphsFrame::CurveAdded);
    connect(FCurveModel, &TCurveModel::CurveRemoved, this, &TfrmAPFGraphsFrame::CurveRemoved);
    connect(FCurveModel, &TCurveModel::CurrentChanged, this, &TfrmAPFGraphsFrame::CurrentCurveChanged);
    connect(FCurveModel, &TCurveModel::PointsChanged, this, &TfrmAPFGraphsFrame::CurvePointsChanged);
    connect(FCurveModel, &TCurveModel::LookChanged, this, &TfrmAPFGraphsFrame::CurveLookChanged);

    // Zoomer and panner first: the canvas asks the filters installed last first, and the cursors
    // (and this panel's mouse handlers) must see a press before a zoom can start from it.
    FZoomerA = new TChartZoomer(chartA);
    FZoomerPh = new TChartZoomer(chartPh);
    FPannerA = new TChartPanner(chartA, *FZoomerA);
    FPannerPh = new TChartPanner(chartPh, *FZoomerPh);
    for (QwtPlot* chart : {chartA, chartPh}) {
        TChartZoomer* zoomer = ZoomerOf(chart);
        TChartPanner* panner = chart == chartA ? FPannerA : FPannerPh;
        connect(zoomer, &TChartZoomer::Zoomed, this, [this, chart] { chartAScroll(chart); });
        connect(panner, &TChartPanner::Scrolled, this, [this, chart] { chartAScroll(chart); });
        connect(zoomer, &TChartZoomer::Undone, this, [this, chart] { chartAUndoZoom(chart); });
        chart->canvas()->installEventFilter(this);
    }

    // The cursors come after the zoomers' filters, as the comment above requires, and start on the
    // current curve's traces.
    chartCursorAleft = CreateCursor(chartA, FCurSeriesA, false);
    chartCursorAright = CreateCursor(chartA, FCurSeriesA, true);
    chartCursorPhleft = CreateCursor(chartPh, FCurSeriesPh, false);
    chartCursorPhright = CreateCursor(chartPh, FCurSeriesPh, true);
    // A horizontal line on the level chart that the operator drags; its level is passed on through
    // chartCursorCalibrLevelChange.
    chartCursorCalibrLevel = new TCursorTool(chartA, TCursorTool::csHorizontal, QPen(kCalibrLevelColour, 1));
    chartCursorCalibrLevel->setObjectName(QStringLiteral("chartCursorCalibrLevel"));
    chartCursorCalibrLevel->SetSeries(FCurSeriesA);
    chartCursorCalibrLevel->SetDraggable(true);
    connect(chartCursorCalibrLevel, &TCursorTool::Changed, this,
            [this](TCursorTool* cursor) { chartCursorCalibrLevelChange(cursor); });
    // Needs the four scope cursors, which the labels are built around.
    CreateOverlays();

    // Applies the starting graph mode to zoomers, panners and cursors, all of which exist by now.
    FormCreate();
}

TfrmAPFGraphsFrame::~TfrmAPFGraphsFrame()
{
    // Filters and cursor connections are removed first, so that events and cursor signals raised
    // while the child widgets are destroyed no longer reach this panel's handlers.
    for (QwtPlot* chart : {chartA, chartPh})
        chart->canvas()->removeEventFilter(this);
    cxSplitter1->removeEventFilter(this);
    for (TCursorTool* cursor :
         {chartCursorAleft, chartCursorAright, chartCursorPhleft, chartCursorPhright, chartCursorCalibrLevel})
        disconnect(cursor, nullptr, this, nullptr);
    if (frmAPFGraphsFrame == this)
        frmAPFGraphsFrame = nullptr;
}

// Builds a white plot with the frequency axis at the bottom in engineering notation, the value
// axis on the left and a grey grid. The plot has no parent here; the caller places it in the
// splitter.
QwtPlot* TfrmAPFGraphsFrame::CreateChart(const QString& title, const QString& leftTitle)
{
    auto* chart = new QwtPlot(QwtText(title));
    chart->setAutoFillBackground(true);
    chart->setContentsMargins(2, 2, 14, 2); // room for the last frequency label
    QPalette palette = chart->palette();
    palette.setColor(QPalette::Window, Qt::white);
    chart->setPalette(palette);
    chart->setCanvasBackground(Qt::white);
    chart->setAxisTitle(QwtPlot::xBottom, QStringLiteral("Частота, Гц"));
    chart->setAxisTitle(QwtPlot::yLeft, leftTitle);
    chart->setAxisScaleDraw(QwtPlot::xBottom, new TEngScaleDraw);
    // Both axes get an 11-pixel scale font and a 12-pixel, non-bold title.
    for (int axis : {QwtPlot::xBottom, QwtPlot::yLeft}) {
        QFont font = chart->axisFont(axis);
        font.setPixelSize(11);
        chart->setAxisFont(axis, font);
        QwtText axisTitle = chart->axisTitle(axis);
        QFont titleFont = axisTitle.font();
        titleFont.setPixelSize(12);
        titleFont.setBold(false);
        axisTitle.setFont(titleFont);
        // One line: wrapped, a short chart showed only the first word of "Фаза, градус".
        axisTitle.setRenderFlags(axisTitle.renderFlags() & ~Qt::TextWordWrap);
        chart->setAxisTitle(axis, axisTitle);
    }

    auto* canvas = static_cast<QwtPlotCanvas*>(chart->canvas());
    canvas->setFrameStyle(QFrame::Box | QFrame::Plain); // flat, one pixel
    canvas->setLineWidth(1);
    // Paint at replot, not at the next event round: a continuous run replots between waits.
    canvas->setPaintAttribute(QwtPlotCanvas::ImmediatePaint, true);
    // No backing store, so each replot paints the canvas afresh.
    canvas->setPaintAttribute(QwtPlotCanvas::BackingStore, false);

    auto* grid = new QwtPlotGrid;
    // Pen width 0 is Qt's one-pixel cosmetic line.
    grid->setPen(QPen(kGridColour, 0, Qt::SolidLine));
    grid->attach(chart);
    return chart;
}

// Makes a trace attached to the chart; colourEach lets points carry their own colours, which only
// the phase traces use, for low-level points.
TColouredCurve* TfrmAPFGraphsFrame::CreateSeries(QwtPlot* chart, const QString& title, const QColor& colour,
                                                 bool colourEach)
{
    auto* series = new TColouredCurve(title);
    series->SetColour(colour);
    series->SetColourEach(colourEach);
    series->setLegendAttribute(QwtPlotCurve::LegendShowLine, true);
    series->attach(chart);
    return series;
}

TCursorTool* TfrmAPFGraphsFrame::CreateCursor(QwtPlot* chart, TColouredCurve* series, bool right)
{
    // Left cursors are green dashed lines, right cursors orange dash-dot lines, matching the
    // squares in the footer strips.
    const QPen pen(right ? kRightCursorColour : kLeftCursorColour, 1, right ? Qt::DashDotLine : Qt::DashLine);
    auto* cursor = new TCursorTool(chart, TCursorTool::csScope, pen);
    cursor->SetSeries(series);
    // All four scope cursors share one handler, which works out from the cursor which chart and
    // side moved.
    connect(cursor, &TCursorTool::Changed, this, [this](TCursorTool* c) { chartCursorAleftChange(c); });
    return cursor;
}

void TfrmAPFGraphsFrame::CreateOverlays()
{
    auto text = [](const std::string& s) { return QString::fromStdString(s); };
    FLabelsA = new TCursorLabels({{chartCursorAleft, kLeftCursorColour}, {chartCursorAright, kRightCursorColour}},
                                 [text](const TCursorTool& c) { return text(LevelMarkerText(c.XValue(), c.YValue())); });
    FLabelsPh = new TCursorLabels({{chartCursorPhleft, kLeftCursorColour}, {chartCursorPhright, kRightCursorColour}},
                                  [this, text](const TCursorTool& c) {
                                      // Phase labels also show the group delay at the cursor's
                                      // frequency, so they change with the aperture.
                                      return text(PhaseMarkerText(c.XValue(), c.YValue(), GroupDelayAt(c.XValue())));
                                  });
    FLabelsA->attach(chartA);
    FLabelsPh->attach(chartPh);
    // Labels and clip arrows start hidden; SetMarkerLabels and SetClipArrows show them.
    FLabelsA->setVisible(false);
    FLabelsPh->setVisible(false);

    // The arrows take a getter rather than a trace, so they follow whichever curve is current
    // after a change.
    FClipA = new TClipArrows([this]() -> const QwtPlotCurve* { return FCurSeriesA; });
    FClipPh = new TClipArrows([this]() -> const QwtPlotCurve* { return FCurSeriesPh; });
    FClipA->attach(chartA);
    FClipPh->attach(chartPh);
    FClipA->setVisible(false);
    FClipPh->setVisible(false);
}

// The group-delay chart starts hidden as the splitter's third widget with stretch 0, and its trace
// draws on it through FGroupDelay.
void TfrmAPFGraphsFrame::CreateGroupDelayChart()
{
    chartGD = CreateChart(QStringLiteral("ГВЗ"), QStringLiteral("ГВЗ, нс"));
    chartGD->setObjectName(QStringLiteral("chartGD"));
    chartGD->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Expanding);
    chartGD->hide();
    cxSplitter1->addWidget(chartGD);
    cxSplitter1->setStretchFactor(2, 0);
    FGroupDelay = std::make_unique<TGroupDelayTrace>(*chartGD);
    // The frequency axis is the level chart's, whatever moves it (settings, zoom, pan, log scale).
    connect(chartA->axisWidget(QwtPlot::xBottom), &QwtScaleWidget::scaleDivChanged, this,
            &TfrmAPFGraphsFrame::FollowFrequencyAxis);
    // Any change to a value axis's scale, whose label width may change with it, realigns all three
    // charts.
    for (QwtPlot* chart : {chartA, chartPh, chartGD})
        connect(chart->axisWidget(QwtPlot::yLeft), &QwtScaleWidget::scaleDivChanged, this,
                &TfrmAPFGraphsFrame::AlignValueAxes);
}

// With the group-delay chart shown, every left axis gets the widest axis's extent, so the three
// canvases start at the same x and their frequencies line up. Hidden, the extent goes back to 0
// and each axis takes its own width.
void TfrmAPFGraphsFrame::AlignValueAxes()
{
    const bool align = GroupDelayGraphShown();
    int extent = 0;
    if (align) {
        for (QwtPlot* chart : {chartA, chartPh, chartGD}) {
            const QwtScaleWidget* axis = chart->axisWidget(QwtPlot::yLeft);
            extent = std::max(extent, static_cast<int>(std::ceil(axis->scaleDraw()->extent(axis->font()))));
        }
    }
    for (QwtPlot* chart : {chartA, chartPh, chartGD}) {
        QwtScaleDraw* draw = chart->axisScaleDraw(QwtPlot::yLeft);
        // Charts already at the wanted extent are skipped, avoiding a layout update and the axis
        // signal it could raise again.
        if (draw->minimumExtent() == extent)
            continue;
        draw->setMinimumExtent(extent);
        chart->updateLayout();
    }
}

void TfrmAPFGraphsFrame::FollowFrequencyAxis()
{
    // A hidden group-delay chart is brought into line when it is shown.
    if (!chartGD->isVisible())
        return;
    chartGD->setAxisScaleDiv(QwtPlot::xBottom, chartA->axisScaleDiv(QwtPlot::xBottom));
    chartGD->replot();
}

// Passes the current curve's points and level colour to the group-delay trace, and draws it only
// while its chart is visible.
void TfrmAPFGraphsFrame::CurrentCurveRedrawn()
{
    const TStoredCurve& current = FCurveModel->Current();
    FGroupDelay->SetCurve(current.Points, current.LevelColour);
    if (!chartGD->isVisible())
        return;
    FGroupDelay->Draw();
    chartGD->replot();
}

void TfrmAPFGraphsFrame::ShowGroupDelayGraph(bool show)
{
    // Repeating the present state does nothing, so stretch factors and sizes are not reset.
    if (show == GroupDelayGraphShown())
        return;
    chartGD->setVisible(show);
    if (!show) {
        // Two charts again: the phase chart keeps its height, the level chart takes the rest.
        cxSplitter1->setStretchFactor(0, 1);
        cxSplitter1->setStretchFactor(1, 0);
        for (QwtPlot* chart : {chartA, chartPh})
            chart->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
        AlignValueAxes();
        return;
    }
    // A child first shown after its panel has lost the margins it was made with.
    chartGD->setContentsMargins(chartA->contentsMargins());
    // The three share the height, now (or once the panel has its size) and as the panel grows,
    // the level chart a little more.
    for (int i = 0; i < 3; ++i)
        cxSplitter1->setStretchFactor(i, 1);
    // A plot will not shrink below its preferred height in a splitter; three share it only if
    // they may.
    for (QwtPlot* chart : {chartA, chartPh})
        chart->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Expanding);
    // The share stays pending when the splitter has no height yet or is not visible; the
    // splitter's next resize retries it in eventFilter.
    FShareHeightPending = !ShareSplitterHeight();
    // Brings an automatic frequency axis up to the data before its scale is copied to the
    // group-delay chart.
    chartA->updateAxes();
    FGroupDelay->Draw();
    chartGD->setAxisScaleDiv(QwtPlot::xBottom, chartA->axisScaleDiv(QwtPlot::xBottom));
    AlignValueAxes();
    chartGD->updateLayout();
    chartGD->replot();
}

// Splits the height, less two handles, 40%, 30% and the remainder among level, phase and group
// delay. A 516-pixel splitter with 8-pixel handles gives 500: 200, 150 and 150. Returns false,
// changing nothing, while there is no height to share or the splitter is hidden.
bool TfrmAPFGraphsFrame::ShareSplitterHeight()
{
    const int total = cxSplitter1->height() - 2 * cxSplitter1->handleWidth();
    if (total <= 0 || !cxSplitter1->isVisible())
        return false;
    cxSplitter1->setSizes({total * 2 / 5, total * 3 / 10, total - total * 2 / 5 - total * 3 / 10});
    return true;
}

// isHidden rather than isVisible: the chart counts as shown once asked for, even while the panel
// itself is off screen.
bool TfrmAPFGraphsFrame::GroupDelayGraphShown() const { return !chartGD->isHidden(); }

// A fixed range is set before autoscale is switched off, so the axis never shows a stale range.
void TfrmAPFGraphsFrame::SetGroupDelayAxis(bool autoScale, double min, double max)
{
    WidenEmptySpan(min, max);
    if (!autoScale)
        chartGD->setAxisScale(QwtPlot::yLeft, min, max);
    chartGD->setAxisAutoScale(QwtPlot::yLeft, autoScale);
    chartGD->replot();
}

void TfrmAPFGraphsFrame::SetGroupDelayAperture(int steps)
{
    FGroupDelay->SetAperture(steps);
    // The phase strip shows group delay, which the aperture changes.
    UpdateMarkerStrips();
    if (chartGD->isVisible()) {
        FGroupDelay->Draw();
        chartGD->replot();
    }
    chartPh->replot(); // the labels read it
}

int TfrmAPFGraphsFrame::GroupDelayAperture() const { return FGroupDelay->Aperture(); }

std::optional<double> TfrmAPFGraphsFrame::GroupDelayAt(double hz) const { return FGroupDelay->At(hz); }

// The footer strips under both charts are switched on or off together.
void TfrmAPFGraphsFrame::SetMarkerStrips(bool on)
{
    if (on == FMarkerStrips)
        return;
    FMarkerStrips = on;
    UpdateMarkerStrips();
}

namespace {
// Left and right readings each follow a square in their cursor's colour; delta and slope appear
// only when non-empty. Double spaces become non-breaking so HTML keeps the alignment.
QString StripHtml(const TStripTexts& texts)
{
    auto html = [](const std::string& text) {
        return QString::fromStdString(text).toHtmlEscaped().replace(QStringLiteral("  "), QStringLiteral("&nbsp;&nbsp;"));
    };
    auto square = [](const QColor& colour) {
        return QStringLiteral("<span style='color:%1'>&#9632;</span>&nbsp;").arg(colour.name());
    };
    QStringList parts{square(kLeftCursorColour) + html(texts.Left), square(kRightCursorColour) + html(texts.Right)};
    for (const std::string* part : {&texts.Delta, &texts.Slope})
        if (!part->empty())
            parts << html(*part);
    return parts.join(QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;"));
}

// Footers use an 11-pixel copy of the chart's font, like the axis scales.
void ShowFooter(QwtPlot* chart, const QString& html)
{
    QwtText footer(html, QwtText::RichText);
    QFont font = chart->font();
    font.setPixelSize(11);
    footer.setFont(font);
    chart->setFooter(footer);
}
} // namespace

// Rebuilds both footer strips from the present cursor positions, or clears them when strips are
// off.
void TfrmAPFGraphsFrame::UpdateMarkerStrips()
{
    if (!FMarkerStrips) {
        // Both footers are cleared together, so checking the level chart's is enough.
        if (!chartA->footer().isEmpty()) {
            chartA->setFooter(QString());
            chartPh->setFooter(QString());
        }
        return;
    }
    auto reading = [](const TCursorTool* cursor) {
        return TStripCursor{cursor->IsPlaced(), cursor->XValue(), cursor->YValue(), std::nullopt};
    };
    auto phaseReading = [this, &reading](const TCursorTool* cursor) {
        TStripCursor c = reading(cursor);
        // An unplaced cursor has no frequency, so it gets no group delay either.
        if (c.Placed)
            c.GroupDelayNs = GroupDelayAt(c.Hz);
        return c;
    };
    ShowFooter(chartA, StripHtml(LevelStripTexts(reading(chartCursorAleft), reading(chartCursorAright))));
    ShowFooter(chartPh, StripHtml(PhaseStripTexts(phaseReading(chartCursorPhleft), phaseReading(chartCursorPhright))));
}

void TfrmAPFGraphsFrame::SetClipArrows(bool on)
{
    // Shown or hidden on both charts at once; the level chart's arrows stand for both.
    if (on != ClipArrows())
        ShowOnBothCharts(FClipA, FClipPh, on);
}

bool TfrmAPFGraphsFrame::ClipArrows() const { return FClipA->isVisible(); }

void TfrmAPFGraphsFrame::SetMarkerLabels(bool on)
{
    if (on != MarkerLabels())
        ShowOnBothCharts(FLabelsA, FLabelsPh, on);
}

bool TfrmAPFGraphsFrame::MarkerLabels() const { return FLabelsA->isVisible(); }

TChartZoomer* TfrmAPFGraphsFrame::ZoomerOf(const QwtPlot* chart) const
{
    // Every chart but the level chart maps to the phase chart's tools, including the group-delay
    // chart, which has no zoomer or cursors of its own.
    return chart == chartA ? FZoomerA : FZoomerPh;
}

TCursorTool* TfrmAPFGraphsFrame::LeftCursorOf(const QwtPlot* chart) const
{
    return chart == chartA ? chartCursorAleft : chartCursorPhleft;
}

TCursorTool* TfrmAPFGraphsFrame::RightCursorOf(const QwtPlot* chart) const
{
    return chart == chartA ? chartCursorAright : chartCursorPhright;
}

// Pairs the level and phase charts; anything else is treated as the phase chart.
QwtPlot* TfrmAPFGraphsFrame::OtherChart(const QwtPlot* chart) const { return chart == chartA ? chartPh : chartA; }

void TfrmAPFGraphsFrame::FormCreate() { ApplyGraphMode(); }

// ---- axes ---------------------------------------------------------------------------------


void TfrmAPFGraphsFrame::SetFreqAxis(bool autoScale, int target, double min, double max)
{
    // target 1 sets only the level chart, 2 only the phase chart, any other value both. The range
    // is first adjusted for the linear or log scale, then widened if empty.
    const TAxisRange span = FrequencySpanFor({min, max}, FLogFreqAxis);
    min = span.Min;
    max = span.Max;
    WidenEmptySpan(min, max);
    for (QwtPlot* chart : {chartA, chartPh}) {
        if ((target == 1 && chart != chartA) || (target == 2 && chart != chartPh))
            continue;
        chart->setAxisScale(QwtPlot::xBottom, min, max);
        chart->setAxisAutoScale(QwtPlot::xBottom, autoScale);
        // The zoomer takes the new scale as its base after each change.
        ZoomerOf(chart)->RebaseAxis(QwtPlot::xBottom);
        chart->replot();
    }
}

void TfrmAPFGraphsFrame::SetLevelAxis(bool autoScale, double min, double max)
{
    WidenEmptySpan(min, max);
    if (!autoScale)
        chartA->setAxisScale(QwtPlot::yLeft, min, max);
    chartA->setAxisAutoScale(QwtPlot::yLeft, autoScale);
    FZoomerA->RebaseAxis(QwtPlot::yLeft);
    chartA->replot();
}

void TfrmAPFGraphsFrame::SetPhaseAxis(bool autoScale, double min, double max)
{
    WidenEmptySpan(min, max);
    if (!autoScale)
        chartPh->setAxisScale(QwtPlot::yLeft, min, max);
    chartPh->setAxisAutoScale(QwtPlot::yLeft, autoScale);
    FZoomerPh->RebaseAxis(QwtPlot::yLeft);
    chartPh->replot();
}

// Each chart's shown interval is read before its scale type changes, so a fixed axis keeps roughly
// the same span, refitted for the new scale; an automatic axis follows its data.
void TfrmAPFGraphsFrame::SetLogFreqAxis(bool on)
{
    if (on == FLogFreqAxis)
        return;
    FLogFreqAxis = on;
    for (QwtPlot* chart : {chartA, chartPh}) {
        chart->updateAxes();
        const QwtInterval shown = chart->axisInterval(QwtPlot::xBottom);
        SetLogFrequencyScale(*chart, on);
        if (!chart->axisAutoScale(QwtPlot::xBottom)) {
            const TAxisRange span = FrequencySpanFor({shown.minValue(), shown.maxValue()}, on);
            chart->setAxisScale(QwtPlot::xBottom, span.Min, span.Max);
        }
        ZoomerOf(chart)->RebaseAxis(QwtPlot::xBottom);
        chart->replot();
    }
    // The group-delay chart gets the same scale type and then copies the level chart's division,
    // if visible.
    SetLogFrequencyScale(*chartGD, on);
    FollowFrequencyAxis();
    // Keeps the settings frame's check box in step when the change came from elsewhere.
    if (frmAPFGrSettingsFrame)
        frmAPFGrSettingsFrame->ShowLogFreqAxis(on);
    emit LogFreqAxisChanged(on);
}

void TfrmAPFGraphsFrame::SetPhaseLagNegative(bool on)
{
    if (on == PhaseLagNegative())
        return;
    // Every curve's phases are redrawn with the new sign, and placed cursors snap to take the
    // flipped values.
    FPhaseSign = on ? -1.0 : 1.0;
    for (int i = 0; i < FCurveModel->Count(); ++i)
        DrawCurvePoints(i);
    SnapPlacedCursors();
    chartPh->replot();
}

// Arms a single fit: the next points change of the current curve fits the phase axis and clears
// the flag.
void TfrmAPFGraphsFrame::SetFitPhaseAxisOnce(bool on)
{
    FFitPhaseAxisOnce = on;
    FPhaseFitPending = on;
}

void TfrmAPFGraphsFrame::FitPhaseAxisToCurrent()
{
    const std::vector<double>& phases = FCurveModel->Current().Points.Phases;
    // With no phases or no settings frame the fit stays pending for a later measurement.
    if (phases.empty() || !frmAPFGrSettingsFrame)
        return;
    FPhaseFitPending = false;
    if (chartPh->axisAutoScale(QwtPlot::yLeft))
        return; // it follows the data anyway
    // The sign can reverse the order, so min and max are taken again: phases -30 to 60 with a
    // negative lag give a = 30, b = -60, fitted around -60 to 30.
    const auto [lowest, highest] = std::minmax_element(phases.begin(), phases.end());
    const double a = FPhaseSign * *lowest;
    const double b = FPhaseSign * *highest;
    const TAxisRange fitted = FitPhaseAxis(std::min(a, b), std::max(a, b));
    // The limits go through the settings frame, which applies them to this chart.
    frmAPFGrSettingsFrame->SetPhaseAxisLimits(fitted.Min, fitted.Max);
}

namespace {
TAxisRange CurrentRange(QwtPlot* chart, int axis)
{
    chart->updateAxes(); // an automatic axis follows the data only once asked
    const QwtInterval span = chart->axisInterval(axis);
    return {span.minValue(), span.maxValue()};
}
} // namespace

TAxisRange TfrmAPFGraphsFrame::FreqAxisRange(bool phaseChart) const
{
    return CurrentRange(phaseChart ? chartPh : chartA, QwtPlot::xBottom);
}

TAxisRange TfrmAPFGraphsFrame::LevelAxisRange() const { return CurrentRange(chartA, QwtPlot::yLeft); }

TAxisRange TfrmAPFGraphsFrame::PhaseAxisRange() const { return CurrentRange(chartPh, QwtPlot::yLeft); }

TAxisRange TfrmAPFGraphsFrame::GroupDelayAxisRange() const { return CurrentRange(chartGD, QwtPlot::yLeft); }

// Copies the sending chart's current frequency range to the other chart and replots both.
void TfrmAPFGraphsFrame::SyncFreqAxes(QwtPlot* from)
{
    const TAxisRange range = CurrentRange(from, QwtPlot::xBottom);
    QwtPlot* other = OtherChart(from);
    other->setAxisScale(QwtPlot::xBottom, range.Min, range.Max);
    chartA->replot();
    chartPh->replot();
}

void TfrmAPFGraphsFrame::SetFixedFreqAxis(bool on)
{
    // Turning the lock on aligns the phase chart with the level chart at once; turning it off
    // leaves both as they are.
    FFixedFreqAxis = on;
    if (on)
        SyncFreqAxes(chartA);
}

// Called after a zoom or pan on either chart; with the frequency axis locked the other chart
// follows.
void TfrmAPFGraphsFrame::chartAScroll(QwtPlot* sender)
{
    if (FFixedFreqAxis)
        SyncFreqAxes(sender);
}

// Undoing a zoom hands the frequency axis back to the settings: both charts when locked, otherwise
// only the chart that was undone.
void TfrmAPFGraphsFrame::chartAUndoZoom(QwtPlot* sender)
{
    if (FFixedFreqAxis) {
        SyncFreqAxes(sender);
        if (frmAPFGrSettingsFrame)
            frmAPFGrSettingsFrame->ApplyFreqAxisSettings(0);
    } else if (frmAPFGrSettingsFrame) {
        frmAPFGrSettingsFrame->ApplyFreqAxisSettings(sender == chartA ? 1 : 2);
    }
}

// ---- measurement --------------------------------------------------------------------------

void TfrmAPFGraphsFrame::ShowMeasurement()
{
    // The model tells the panel, which redraws the current curve.
    FCurveModel->SetPoints(FCurveModel->CurrentIndex(), Vo::Analysis::CurveFromEngine(FAPFVar));
}

// ---- modes and cursors --------------------------------------------------------------------

void TfrmAPFGraphsFrame::ApplyGraphMode()
{
    // Any nonzero mode needs Ctrl to zoom and disables panning, leaving plain clicks to the
    // cursors.
    const bool cursorMode = FGraphMode != 0;
    for (TChartZoomer* zoomer : {FZoomerA, FZoomerPh})
        zoomer->SetModifiers(cursorMode ? Qt::ControlModifier : Qt::NoModifier);
    for (TChartPanner* panner : {FPannerA, FPannerPh})
        panner->setEnabled(!cursorMode);
    // Cursors show in cursor mode, or in every mode with the always-show option.
    const bool showCursors = FGraphMode == kCursorMode || FCursorsShowAlways;
    for (TCursorTool* cursor : {chartCursorAleft, chartCursorAright, chartCursorPhleft, chartCursorPhright})
        cursor->SetActive(showCursors);
}

void TfrmAPFGraphsFrame::SetGraphMode(int mode)
{
    if (mode == FGraphMode)
        return;
    FGraphMode = mode;
    ApplyGraphMode();
}

void TfrmAPFGraphsFrame::SetCursorsShowAlways(bool on)
{
    if (on == FCursorsShowAlways)
        return;
    FCursorsShowAlways = on;
    ApplyGraphMode();
}

void TfrmAPFGraphsFrame::SetSynchroCursor(bool on)
{
    if (on == FSynchroCursor)
        return;
    FSynchroCursor = on;
    // Turning synchronisation on brings the phase cursors to the level cursors' frequencies;
    // turning it off moves nothing.
    SyncCursors(chartA);
}

// Gives the other chart's cursors the frequencies of this chart's placed cursors, left to left and
// right to right, then snaps them onto their own curve so their values are that curve's.
void TfrmAPFGraphsFrame::SyncCursors(QwtPlot* from)
{
    if (!FSynchroCursor)
        return;
    QwtPlot* to = OtherChart(from);
    // A cursor never placed has no frequency to pass on: its partner stays where it is.
    const std::pair<const TCursorTool*, TCursorTool*> partners[] = {{LeftCursorOf(from), LeftCursorOf(to)},
                                                                    {RightCursorOf(from), RightCursorOf(to)}};
    for (const auto& [source, partner] : partners)
        if (source->IsPlaced())
            partner->SetXValue(source->XValue());
    // All frequencies are set before any cursor snaps.
    for (const auto& [source, partner] : partners)
        if (source->IsPlaced())
            partner->SnapToSeries();
}

void TfrmAPFGraphsFrame::ShowCalibrLevelCursor(bool show) { chartCursorCalibrLevel->SetActive(show); }

void TfrmAPFGraphsFrame::SetCalibrLevel(double level) { chartCursorCalibrLevel->SetYValue(level); }

// Returns x and y of left then right cursor for each chart, placed or not.
void TfrmAPFGraphsFrame::GetCursorPositions(TCursorPositions& a, TCursorPositions& ph) const
{
    a = {chartCursorAleft->XValue(), chartCursorAleft->YValue(), chartCursorAright->XValue(),
         chartCursorAright->YValue()};
    ph = {chartCursorPhleft->XValue(), chartCursorPhleft->YValue(), chartCursorPhright->XValue(),
          chartCursorPhright->YValue()};
}

// True only when both cursors of the chart are placed and each stands exactly on the nearest point
// of its series; the comparison is exact, so a cursor between points fails.
bool TfrmAPFGraphsFrame::CursorsOnCurve(bool phaseChart) const
{
    const auto onPoint = [](const TCursorTool* cursor) {
        const TColouredCurve* series = cursor->Series();
        const int index = series && cursor->IsPlaced() ? series->NearestIndex(cursor->XValue()) : -1;
        return index >= 0 && series->Point(index) == QPointF(cursor->XValue(), cursor->YValue());
    };
    const QwtPlot* chart = phaseChart ? chartPh : chartA;
    return onPoint(LeftCursorOf(chart)) && onPoint(RightCursorOf(chart));
}

// Cursors the operator placed keep their frequencies and show the current curve's values there;
// the others stand on no point and stay where they are.
void TfrmAPFGraphsFrame::SnapPlacedCursors()
{
    // The guard keeps chartCursorAleftChange from running for each snap; readouts and strips are
    // updated once afterwards.
    FCursorChanging = true;
    for (TCursorTool* cursor : {chartCursorAleft, chartCursorAright, chartCursorPhleft, chartCursorPhright}) {
        if (cursor->IsPlaced())
            cursor->SnapToSeries();
    }
    FCursorChanging = false;
    if (frmAPFGrSettingsFrame)
        frmAPFGrSettingsFrame->UpdateCursorReadouts();
    UpdateMarkerStrips();
}

// The cursor moves to the measured point nearest hz on its level trace.
void TfrmAPFGraphsFrame::MoveLevelCursorTo(bool right, double hz)
{
    TCursorTool* cursor = right ? chartCursorAright : chartCursorAleft;
    cursor->SetXValue(hz);
    cursor->SnapToSeries();
}

// which is a bit mask: cfLevelChart moves the level cursors, cfPhaseChart the phase cursors, both
// bits both.
void TfrmAPFGraphsFrame::SetCursorFrequencies(const TCursorFrequencies& f, int which)
{
    // A typed frequency puts the cursor on the measured point nearest to it, so that its value
    // is the curve's there.
    auto moveTo = [](TCursorTool* cursor, double x) {
        if (x == cursor->XValue())
            return; // a row left as it was does not move its cursor
        cursor->SetXValue(x);
        cursor->SnapToSeries();
    };
    if (which & cfLevelChart) {
        moveTo(chartCursorAleft, f.ALeft);
        moveTo(chartCursorAright, f.ARight);
    }
    if (which & cfPhaseChart) {
        moveTo(chartCursorPhleft, f.PhLeft);
        moveTo(chartCursorPhright, f.PhRight);
    }
}

// Handles a move of any of the four scope cursors. FCursorChanging makes a change arriving during
// this handling or during SnapPlacedCursors return at once, so moves made here cannot recurse.
void TfrmAPFGraphsFrame::chartCursorAleftChange(TCursorTool* cursor)
{
    if (FCursorChanging)
        return;
    FCursorChanging = true;
    // Remembers the side last moved, whichever chart it is on.
    FRightCursorActive = cursor == chartCursorAright || cursor == chartCursorPhright;
    // Level cursors sit on the current level trace, so their series tells the two charts apart.
    const bool onLevelChart = cursor->Series() == FCurSeriesA;
    SyncCursors(onLevelChart ? chartA : chartPh);
    if (frmAPFGrSettingsFrame)
        frmAPFGrSettingsFrame->UpdateCursorReadouts();
    UpdateMarkerStrips();
    FCursorChanging = false;
    (onLevelChart ? chartPh : chartA)->replot();
    QCoreApplication::processEvents();
}

void TfrmAPFGraphsFrame::chartCursorCalibrLevelChange(TCursorTool* cursor)
{
    // The calibration level goes to the main variable panel, when there is one.
    if (frmAPFVarMainFrame)
        frmAPFVarMainFrame->ShowCalibrLevel(cursor->YValue());
}

// ---- mouse --------------------------------------------------------------------------------

bool TfrmAPFGraphsFrame::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Events on the splitter are watched only for resizes and are never consumed.
    if (watched == cxSplitter1) {
        // After the splitter has handled its new size, or it spreads the old sizes over it.
        if (type == QEvent::Resize && FShareHeightPending && GroupDelayGraphShown())
            QMetaObject::invokeMethod(
                this, [this] { FShareHeightPending = FShareHeightPending && !ShareSplitterHeight(); },
                Qt::QueuedConnection);
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::Leave)
        return false;
    // Only the level and phase canvases are handled; the group-delay chart has no filter here.
    QwtPlot* sender = watched == chartA->canvas() ? chartA : watched == chartPh->canvas() ? chartPh : nullptr;
    if (!sender)
        return false;
    if (type == QEvent::MouseButtonPress)
        chartAMouseDown(sender, static_cast<QMouseEvent*>(event));
    else if (type == QEvent::MouseButtonRelease)
        chartAMouseUp(sender);
    else
        chartAMouseLeave(sender);
    // Events always go on, so zoomers and cursors still see them.
    return false;
}

void TfrmAPFGraphsFrame::chartAMouseDown(QwtPlot* sender, QMouseEvent* event)
{
    // Only in cursor mode, and never with Ctrl held, which is left for zooming.
    if (FGraphMode != kCursorMode || (event->modifiers() & Qt::ControlModifier))
        return;
    TCursorTool* cursor = nullptr;
    // The left button drives the left cursor and the right button the right cursor; other buttons
    // do nothing.
    if (event->button() == Qt::LeftButton)
        cursor = LeftCursorOf(sender);
    else if (event->button() == Qt::RightButton)
        cursor = RightCursorOf(sender);
    if (!cursor)
        return;
    cursor->SetFollowMouse(true);
    cursor->MoveToPixel(event->pos()); // a click places the cursor, a drag then carries it
}

// Releases both cursors of the chart, whichever button was pressed.
void TfrmAPFGraphsFrame::chartAMouseUp(QwtPlot* sender)
{
    if (FGraphMode != kCursorMode)
        return;
    LeftCursorOf(sender)->SetFollowMouse(false);
    RightCursorOf(sender)->SetFollowMouse(false);
}

// Leaving the canvas counts as a release, so a cursor does not keep following a pointer that comes
// back without a button.
void TfrmAPFGraphsFrame::chartAMouseLeave(QwtPlot* sender) { chartAMouseUp(sender); }

// ---- curves -------------------------------------------------------------------------------

int TfrmAPFGraphsFrame::CurveCount() const { return FCurveModel->Count(); }

void TfrmAPFGraphsFrame::UpdateCurveList()
{
    // The list is told the count as 16 bits.
    if (frmAPFSeriesFrame)
        frmAPFSeriesFrame->SetCurveCount(static_cast<std::uint16_t>(FCurveModel->Count()));
}

// Gives the traces of curve index and returns whether it is the current curve; an index beyond
// FSeries yields two nulls and false.
bool TfrmAPFGraphsFrame::GetCurve(std::uint16_t index, TColouredCurve*& levelSeries,
                                  TColouredCurve*& phaseSeries) const
{
    if (index >= FSeries.size()) {
        levelSeries = nullptr;
        phaseSeries = nullptr;
        return false;
    }
    levelSeries = FSeries[index].Level;
    phaseSeries = FSeries[index].Phase;
    return levelSeries == FCurSeriesA;
}

// The calibration-level cursor moves with the level cursors to the new level trace.
void TfrmAPFGraphsFrame::AttachCursors(TColouredCurve* level, TColouredCurve* phase)
{
    for (TCursorTool* cursor : {chartCursorAleft, chartCursorAright, chartCursorCalibrLevel})
        cursor->SetSeries(level);
    for (TCursorTool* cursor : {chartCursorPhleft, chartCursorPhright})
        cursor->SetSeries(phase);
}

void TfrmAPFGraphsFrame::SelectCurve(std::uint16_t index)
{
    FCurveModel->Select(index); // the model tells the panel when the current curve changes
}

// The new curve has no points yet and is named from the present time; the model gives it a colour,
// and it becomes current.
void TfrmAPFGraphsFrame::AddCurve()
{
    Vo::Analysis::TResponseCurve points;
    points.Name = NewCurveTitle(QTime::currentTime()).toStdString();
    SelectCurve(static_cast<std::uint16_t>(FCurveModel->AddInNewColour(std::move(points))));
}

void TfrmAPFGraphsFrame::DeleteCurve(std::uint16_t index)
{
    FCurveModel->Remove(index);
}

// Inserts at index so FSeries keeps the model's order, then applies name, colours, width and
// visibility before the points.
void TfrmAPFGraphsFrame::CreateCurveSeries(int index)
{
    const TStoredCurve& curve = FCurveModel->At(index);
    TCurveSeries series{CreateSeries(chartA, curve.Name(), curve.LevelColour, false),
                        CreateSeries(chartPh, curve.PhaseTitle(), curve.PhaseColour, true)};
    FSeries.insert(FSeries.begin() + index, series);
    ApplyCurveLook(index);
    DrawCurvePoints(index);
}

void TfrmAPFGraphsFrame::DrawCurvePoints(int index)
{
    // Each point is added to both traces; phases take the sign, and each phase point's colour
    // comes from its level, marking low-level points.
    const Vo::Analysis::TResponseCurve& points = FCurveModel->At(index).Points;
    TColouredCurve* level = FSeries[static_cast<std::size_t>(index)].Level;
    TColouredCurve* phase = FSeries[static_cast<std::size_t>(index)].Phase;
    level->Clear();
    phase->Clear();
    for (std::size_t i = 0; i < points.Size(); ++i) {
        const double x = points.Frequencies[i];
        level->AddXY(x, points.Levels[i]);
        phase->AddXY(x, FPhaseSign * points.Phases[i], LowLevelPointColour(points.Levels[i]));
    }
}

void TfrmAPFGraphsFrame::ApplyCurveLook(int index)
{
    const TStoredCurve& curve = FCurveModel->At(index);
    const TCurveSeries& series = FSeries[static_cast<std::size_t>(index)];
    series.Level->setTitle(curve.Name());
    series.Phase->setTitle(curve.PhaseTitle());
    series.Level->SetColour(curve.LevelColour);
    series.Phase->SetColour(curve.PhaseColour);
    for (TColouredCurve* trace : {series.Level, series.Phase}) {
        QPen pen = trace->pen();
        // Width 0 or 1 becomes 0, the one-pixel cosmetic line; 3 stays 3.
        pen.setWidth(curve.Width > 1 ? curve.Width : 0); // 0: the thin cosmetic line of one pixel
        trace->setPen(pen);
        trace->setVisible(curve.Visible);
        trace->setItemAttribute(QwtPlotItem::Legend, curve.Visible);
        // neither the attribute nor legendChanged() takes the entry of a hidden curve out
        if (trace->plot())
            trace->plot()->updateLegend(trace);
    }
}

// Reached through the model's CurveAdded signal; the list is updated with the new count.
void TfrmAPFGraphsFrame::CurveAdded(int index)
{
    CreateCurveSeries(index);
    UpdateCurveList();
    chartA->replot();
    chartPh->replot();
}

// A change to the current curve also redraws the group delay, fits the phase axis if a fit is
// pending, and moves placed cursors onto the new values.
void TfrmAPFGraphsFrame::CurvePointsChanged(int index)
{
    DrawCurvePoints(index);
    if (FCurveModel->IsCurrent(index)) {
        CurrentCurveRedrawn();
        if (FPhaseFitPending)
            FitPhaseAxisToCurrent();
        SnapPlacedCursors();
    }
    chartA->replot();
    chartPh->replot();
}

void TfrmAPFGraphsFrame::CurveLookChanged(int index)
{
    ApplyCurveLook(index);
    // The group-delay trace takes the current curve's level colour.
    if (FCurveModel->IsCurrent(index))
        CurrentCurveRedrawn();
    UpdateCurveList();
    chartA->replot();
    chartPh->replot();
}

// Retargets cursors to the new current traces, then snaps the placed ones so their readings are
// the new curve's.
void TfrmAPFGraphsFrame::CurrentCurveChanged(int index)
{
    FCurSeriesA = FSeries[static_cast<std::size_t>(index)].Level;
    FCurSeriesPh = FSeries[static_cast<std::size_t>(index)].Phase;
    AttachCursors(FCurSeriesA, FCurSeriesPh);
    SnapPlacedCursors();
    UpdateCurveList();
    CurrentCurveRedrawn();
}

void TfrmAPFGraphsFrame::CurveRemoved(int index)
{
    // Copied before the erase, since the element goes with it.
    const TCurveSeries removed = FSeries[static_cast<std::size_t>(index)];
    FSeries.erase(FSeries.begin() + index);
    // chSer_A and chSer_Ph are cleared when their trace is removed, rather than left pointing at a
    // deleted one.
    if (removed.Level == chSer_A)
        chSer_A = nullptr;
    if (removed.Phase == chSer_Ph)
        chSer_Ph = nullptr;
    // Each trace is detached from its chart before it is deleted.
    removed.Level->detach();
    delete removed.Level;
    removed.Phase->detach();
    delete removed.Phase;
    UpdateCurveList();
    chartA->replot();
    chartPh->replot();
}

void TfrmAPFGraphsFrame::SetLegendShown(bool on)
{
    // Both legends are shown or hidden together; LegendShown reads the level chart's.
    ShowOnBothCharts(FLegendA, FLegendPh, on);
}

bool TfrmAPFGraphsFrame::LegendShown() const { return FLegendA->isVisible(); }

// ---- pictures -----------------------------------------------------------------------------

void TfrmAPFGraphsFrame::SaveGraph(int which, const QString& fileName, int format)
{
    // which 0 saves the level chart; any other value the phase chart.
    QwtPlot& chart = which == 0 ? *chartA : *chartPh;
    QString reason;
    bool written = true;
    switch (format) {
    case gfBitmap:
        written = SaveChartImage(chart, fileName, "BMP", &reason);
        break;
    case gfPdf:
        written = SaveChartPdf(chart, fileName, &reason);
        break;
    case gfMetafile:
        written = WritePlotMetafile(chart, fileName, TMetafileKind::Wmf, &reason);
        break;
    case gfEnhancedMetafile:
        written = WritePlotMetafile(chart, fileName, TMetafileKind::Emf, &reason);
        break;
    // An unknown format writes nothing and raises no error.
    default:
        return;
    }
    // A failed write raises an error naming the file and the writer's reason.
    if (!written)
        RaiseWriteError(QStringLiteral("Невозможно записать файл \"%1\": %2").arg(fileName, reason));
}
