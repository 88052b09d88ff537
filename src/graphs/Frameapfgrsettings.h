#pragma once

#include <QWidget>

class TPropertyGrid;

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
    // Rewrites every row under "Курсоры" from the cursors of the graphs panel.
    void UpdateCursorReadouts();
    void ApplyCursorAFrequencies();
    void ApplyCursorPhFrequencies();

    TPropertyGrid* vGrid = nullptr;

private:
    struct TRows;
    TRows* FRows = nullptr; // row handles of vGrid; owned
};

// The single graph settings panel; set by the main window when it builds the layout.
extern TfrmAPFGrSettingsFrame* frmAPFGrSettingsFrame;
