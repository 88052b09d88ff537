#pragma once

#include <QWidget>

#include "graphs/AxisRange.h"
#include "graphs/CursorPositions.h"

class TfrmAPFGraphsFrame;
class TPropertyGrid;
class TPropertyGridRow;
struct TCursorReadout;

// The graph settings beside the graphs: the three axes (automatic or between typed limits) and
// the read-outs of the cursors of both charts, whose frequencies can also be typed.
class TfrmAPFGrSettingsFrame : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAPFGrSettingsFrame(QWidget* owner);
    ~TfrmAPFGrSettingsFrame() override;

    // target: 0 both charts, 1 the level chart, 2 the phase chart.
    void ApplyFreqAxisSettings(int target);
    // Frequency limits from elsewhere (the measurement limits taken from the cursors).
    void SetFreqAxisLimits(double f0, double f1);
    void ApplyLevelAxisSettings();
    void ApplyPhaseAxisSettings();
    // The group delay chart's axis and its aperture, from their rows.
    void ApplyGroupDelayAxisSettings();
    void ApplyGroupDelayAperture();
    // Phase limits from elsewhere (fitted to a measurement): Ph0, Ph1, "Авто" off, applied.
    void SetPhaseAxisLimits(double ph0, double ph1);
    // Ph0 := -Ph1 and Ph1 := -Ph0, applied: the phase sign of the graphs was turned round.
    void MirrorPhaseAxis();
    // The row "Логарифмическая шкала частот" shows the graphs' scale; it does not apply it.
    void ShowLogFreqAxis(bool on);
    // Rewrites every row under "Курсоры" from the cursors of the graphs panel.
    void UpdateCursorReadouts();
    void ApplyCursorAFrequencies();
    void ApplyCursorPhFrequencies();

    TPropertyGrid* vGrid = nullptr;

    // Rows of vGrid, by their form names; owned by the grid.
    TPropertyGridRow* vge_Ax_FreqAuto = nullptr;
    TPropertyGridRow* vge_Ax_Freq0 = nullptr;
    TPropertyGridRow* vge_Ax_Freq1 = nullptr;
    TPropertyGridRow* vge_Ax_FreqLog = nullptr;
    TPropertyGridRow* vge_Ax_LevelAuto = nullptr;
    TPropertyGridRow* vge_Ax_Level1 = nullptr;
    TPropertyGridRow* vge_Ax_Level0 = nullptr;
    TPropertyGridRow* vge_Phx_PhaseAuto = nullptr;
    TPropertyGridRow* vge_Phx_Phase0 = nullptr;
    TPropertyGridRow* vge_Phx_Phase1 = nullptr;
    TPropertyGridRow* vge_Gd_Auto = nullptr;
    TPropertyGridRow* vge_Gd_Delay0 = nullptr;
    TPropertyGridRow* vge_Gd_Delay1 = nullptr;
    TPropertyGridRow* vge_Gd_Aperture = nullptr;
    TPropertyGridRow* vge_CursorA_FreqDelta = nullptr;
    TPropertyGridRow* vge_CursorA_FreqL = nullptr;
    TPropertyGridRow* vge_CursorA_FreqR = nullptr;
    TPropertyGridRow* vge_CursorA_LevDelta = nullptr;
    TPropertyGridRow* vge_CursorA_LevL = nullptr;
    TPropertyGridRow* vge_CursorA_LevR = nullptr;
    TPropertyGridRow* vge_CursorA_Slope = nullptr;
    TPropertyGridRow* vge_CursorPh_FreqDelta = nullptr;
    TPropertyGridRow* vge_CursorPh_FreqL = nullptr;
    TPropertyGridRow* vge_CursorPh_FreqR = nullptr;
    TPropertyGridRow* vge_CursorPh_PhDelta = nullptr;
    TPropertyGridRow* vge_CursorPh_PhL = nullptr;
    TPropertyGridRow* vge_CursorPh_PhR = nullptr;
    TPropertyGridRow* vge_CursorPh_Slope = nullptr;

private:
    void BuildRows();
    bool IsChecked(const TPropertyGridRow* row) const;
    // A value axis of the graphs: its range now, and what sets it (automatic, min, max).
    using TRangeOf = TAxisRange (TfrmAPFGraphsFrame::*)() const;
    using TSetAxis = void (TfrmAPFGraphsFrame::*)(bool, double, double);
    // The limits typed in an axis' two rows; what they lack is the axis' range now.
    TAxisRange TypedLimits(const TPropertyGridRow* row0, const TPropertyGridRow* row1, TRangeOf shown) const;
    // Applies an axis' rows to the graphs and writes the limits used back into them.
    void ApplyValueAxis(const TPropertyGridRow* autoRow, TPropertyGridRow* row0, TPropertyGridRow* row1,
                        TRangeOf shown, TSetAxis set);
    void WriteNumber(TPropertyGridRow* row, double value);
    void WriteReadout(const TCursorReadout& readout, bool phaseChart);
    // Commit of a typed row: the row takes the editor's text, apply runs, the editor shows the
    // row again (rewritten by apply).
    template <class TApply>
    void CommitTyped(TPropertyGridRow* row, TApply apply);

    void ShowCursorsAfterJunk(const TPropertyGridRow* row);
    void RowChanged(TPropertyGridRow* row);
    void RowCommitted(TPropertyGridRow* row);
    void vge_Ax_Freq0EditPropertiesChange();
    void vge_Ax_Level0EditPropertiesChange();
    void vge_Phx_Phase0EditPropertiesChange();
};

// The single graph settings panel; set by the main window when it builds the layout.
extern TfrmAPFGrSettingsFrame* frmAPFGrSettingsFrame;
