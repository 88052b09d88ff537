#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <optional>

#include <QString>
#include <QWidget>

#include "graphs/AxisRange.h"
#include "graphs/CursorPositions.h"

class QEvent;
class QMouseEvent;
class QSplitter;
class QwtPlot;
class QwtPlotGrid;
class QwtPlotLegendItem;
class TChartPanner;
class TChartZoomer;
class TColouredCurve;
class TCurveModel;
class TClipArrows;
class TCursorLabels;
class TCursorTool;
class TGroupDelayTrace;

namespace Vo {
class TKelvoAPFVar;
}

// The amplitude ("АЧХ") and phase ("ФЧХ") graphs of the frequency-response meter: stored curves,
// one current curve that receives every measurement, two vertical cursors per chart, the
// calibration-level line, zoom and cursor modes, picture export. The curves live in a curve model
// that may outlive the panel; the panel draws them and follows the model's changes.
class TfrmAPFGraphsFrame : public QWidget {
    Q_OBJECT
public:
    // Picture formats of SaveGraph, numbered as the save dialog's filters.
    enum TGraphFormat : int { gfBitmap = 1, gfPdf = 2, gfMetafile = 3, gfEnhancedMetafile = 4 };

    // Without a curve model the panel keeps its curves in one of its own.
    TfrmAPFGraphsFrame(QWidget* owner, Vo::TKelvoAPFVar& apfVar, TCurveModel* curves = nullptr);
    ~TfrmAPFGraphsFrame() override;

    // target: 0 both charts, 1 the level chart, 2 the phase chart. The range is stored even
    // when autoScale is on.
    void SetFreqAxis(bool autoScale, int target, double min, double max);
    void SetLevelAxis(bool autoScale, double min, double max);
    void SetPhaseAxis(bool autoScale, double min, double max);
    // The frequency axis of every chart on a logarithmic scale (decade ticks); linear by default.
    void SetLogFreqAxis(bool on);
    bool LogFreqAxis() const { return FLogFreqAxis; }
    // Phases drawn and read with the network analyzer's sign, a delay making the phase fall; off
    // by default (the meter's sign, a delay makes it rise). The curves, the report and the engine
    // keep the meter's sign. The phase cursors are mirrored with the traces; the settings panel's
    // MirrorPhaseAxis keeps the traces in view when the operator switches.
    void SetPhaseLagNegative(bool on);
    bool PhaseLagNegative() const { return FPhaseSign < 0.0; }
    // The next measurement drawn fits the phase axis to its phases, once (the limits go into the
    // settings rows); off by default.
    void SetFitPhaseAxisOnce(bool on);
    bool FitPhaseAxisOnce() const { return FFitPhaseAxisOnce; }
    // Arrows at the edge where a value axis cuts the current curve off; off by default.
    void SetClipArrows(bool on);
    bool ClipArrows() const;
    // The group delay chart ("ГВЗ") under the two graphs, on their frequency axis; hidden by
    // default. It shows the current curve's group delay over an aperture of frequency steps.
    void ShowGroupDelayGraph(bool show);
    bool GroupDelayGraphShown() const;
    void SetGroupDelayAxis(bool autoScale, double min, double max);
    TAxisRange GroupDelayAxisRange() const;
    void SetGroupDelayAperture(int steps);
    int GroupDelayAperture() const;
    // The current curve's group delay at a frequency (ns); none without a measurement.
    std::optional<double> GroupDelayAt(double hz) const;
    // A read-out strip under each of the two graphs: both cursors, their differences and, under
    // the level graph, the slope per octave and per decade; off by default.
    void SetMarkerStrips(bool on);
    bool MarkerStrips() const { return FMarkerStrips; }
    // Labels beside the crosses of the vertical cursors with what they read; off by default.
    void SetMarkerLabels(bool on);
    bool MarkerLabels() const;

    // Redraws the current curve from the engine's last result.
    void ShowMeasurement();

    void ShowCalibrLevelCursor(bool show);
    void SetCalibrLevel(double level);
    void SetFixedFreqAxis(bool on);
    // 0 zoom mode, 1 cursor mode.
    void SetGraphMode(int mode);
    void SetSynchroCursor(bool on);
    void SetCursorsShowAlways(bool on);

    void GetCursorPositions(TCursorPositions& a, TCursorPositions& ph) const;
    // The active cursor is the one the operator moved last, left or right (left at first).
    bool RightCursorActive() const { return FRightCursorActive; }
    // Puts the level chart's left or right cursor on the measured point nearest to hz; with
    // synchronous cursors the phase chart's follows.
    void MoveLevelCursorTo(bool right, double hz);
    // Whether both cursors of a chart stand on measured points of the current curve.
    bool CursorsOnCurve(bool phaseChart) const;
    // which: cfLevelChart and/or cfPhaseChart.
    void SetCursorFrequencies(const TCursorFrequencies& f, int which);

    void UpdateCurveList();
    // False and both outputs null when index is out of range; otherwise whether the curve is the
    // current one.
    bool GetCurve(std::uint16_t index, TColouredCurve*& levelSeries, TColouredCurve*& phaseSeries) const;
    void SelectCurve(std::uint16_t index);
    void AddCurve();
    void DeleteCurve(std::uint16_t index);
    int CurveCount() const;
    TCurveModel& Curves() const { return *FCurveModel; }

    // which 0 the level chart, otherwise the phase chart; format as TGraphFormat, others write
    // nothing. Throws std::runtime_error when the file cannot be written.
    void SaveGraph(int which, const QString& fileName, int format);

    // The current spans of the axes, as the settings panel reads them. phaseChart false: chartA.
    TAxisRange FreqAxisRange(bool phaseChart) const;
    TAxisRange LevelAxisRange() const;
    TAxisRange PhaseAxisRange() const;

    // A legend of the shown curves in each chart; off unless asked for.
    void SetLegendShown(bool on);
    bool LegendShown() const;

    bool FixedFreqAxis() const { return FFixedFreqAxis; }
    int GraphMode() const { return FGraphMode; }
    bool SynchroCursor() const { return FSynchroCursor; }
    bool CursorsShowAlways() const { return FCursorsShowAlways; }

    // The form's components; owned by the form.
    QwtPlot* chartA = nullptr;
    QwtPlot* chartPh = nullptr;
    QwtPlot* chartGD = nullptr;
    QSplitter* cxSplitter1 = nullptr;
    TColouredCurve* chSer_A = nullptr;
    TColouredCurve* chSer_Ph = nullptr;
    TCursorTool* chartCursorAleft = nullptr;
    TCursorTool* chartCursorAright = nullptr;
    TCursorTool* chartCursorPhleft = nullptr;
    TCursorTool* chartCursorPhright = nullptr;
    TCursorTool* chartCursorCalibrLevel = nullptr;
    TCursorLabels* FLabelsA = nullptr;
    TCursorLabels* FLabelsPh = nullptr;
    TClipArrows* FClipA = nullptr;
    TClipArrows* FClipPh = nullptr;
    std::unique_ptr<TGroupDelayTrace> FGroupDelay;

signals:
    void LogFreqAxisChanged(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QwtPlot* CreateChart(const QString& title, const QString& leftTitle);
    TColouredCurve* CreateSeries(QwtPlot* chart, const QString& title, const QColor& colour, bool colourEach);
    // The series of the model's curve, drawn as the model holds it.
    void CreateCurveSeries(int index);
    void DrawCurvePoints(int index);
    void FitPhaseAxisToCurrent();
    void CreateGroupDelayChart();
    // The current curve changed (points, or which one): the group delay follows.
    void CurrentCurveRedrawn();
    void FollowFrequencyAxis();
    // With the group delay chart shown, the canvases of all three charts line up.
    void AlignValueAxes();
    void UpdateMarkerStrips();
    // Gives the three charts their shares of the splitter; false while it has no size yet.
    bool ShareSplitterHeight();
    void ApplyCurveLook(int index);
    void CurveAdded(int index);
    void CurveRemoved(int index);
    void CurrentCurveChanged(int index);
    void CurvePointsChanged(int index);
    void CurveLookChanged(int index);
    TCursorTool* CreateCursor(QwtPlot* chart, TColouredCurve* series, bool right);
    void CreateOverlays();
    TChartZoomer* ZoomerOf(const QwtPlot* chart) const;
    TCursorTool* LeftCursorOf(const QwtPlot* chart) const;
    TCursorTool* RightCursorOf(const QwtPlot* chart) const;
    QwtPlot* OtherChart(const QwtPlot* chart) const;

    void FormCreate();
    void ApplyGraphMode();
    void SyncFreqAxes(QwtPlot* from);
    void SyncCursors(QwtPlot* from);
    void AttachCursors(TColouredCurve* level, TColouredCurve* phase);
    void SnapPlacedCursors();

    void chartAScroll(QwtPlot* sender);
    void chartAUndoZoom(QwtPlot* sender);
    void chartAMouseDown(QwtPlot* sender, QMouseEvent* event);
    void chartAMouseUp(QwtPlot* sender);
    void chartAMouseLeave(QwtPlot* sender);
    void chartCursorAleftChange(TCursorTool* cursor);
    void chartCursorCalibrLevelChange(TCursorTool* cursor);

    Vo::TKelvoAPFVar& FAPFVar;
    bool FFixedFreqAxis = false;
    int FGraphMode = 0;
    bool FSynchroCursor = false;
    bool FCursorChanging = false;
    bool FCursorsShowAlways = false;
    bool FLogFreqAxis = false;
    double FPhaseSign = 1.0; // -1: a delay makes the phase fall
    bool FFitPhaseAxisOnce = false;
    bool FMarkerStrips = false;
    bool FRightCursorActive = false;
    bool FShareHeightPending = false;
    bool FPhaseFitPending = false;
    TColouredCurve* FCurSeriesA = nullptr;
    TColouredCurve* FCurSeriesPh = nullptr;

    TCurveModel* FCurveModel = nullptr; // given, or a child of the panel
    struct TCurveSeries {
        TColouredCurve* Level;
        TColouredCurve* Phase;
    };
    std::vector<TCurveSeries> FSeries; // one pair per curve of the model, owned by the charts
    TChartZoomer* FZoomerA = nullptr;
    TChartZoomer* FZoomerPh = nullptr;
    TChartPanner* FPannerA = nullptr;
    TChartPanner* FPannerPh = nullptr;
    QwtPlotLegendItem* FLegendA = nullptr; // owned by the charts
    QwtPlotLegendItem* FLegendPh = nullptr;
};

// The single graphs panel; set by the main window when it builds the frequency-response layout.
extern TfrmAPFGraphsFrame* frmAPFGraphsFrame;
