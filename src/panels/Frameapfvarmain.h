#pragma once

#include <QWidget>

#include "model/KelvoAPFVar.h"

class TPropertyGrid;
class TPropertyGridRow;

// The sweep parameters of the frequency-response engine: range, output level, start phase, time
// per point, calibration level and the measured group delay. It starts nothing by itself: the main
// window's commands call its operations.
class TfrmAPFVarMainFrame : public QWidget {
    Q_OBJECT
public:
    TfrmAPFVarMainFrame(QWidget* owner, Vo::TKelvoAPFVar* engine);
    ~TfrmAPFVarMainFrame() override;

    // Passes the rows to the engine, builds the sweep tables and shows the values in use.
    void ApplyAndBuild(bool useTau);
    // Passes the time per point to the engine, shows the time in use and sends it.
    void ApplyStandTime();
    // Optionally measures the group delay, then measures and calibrates to the level of its row.
    // False when a sweep brought nothing back: the calibration stops there and calibrates nothing.
    bool RunCalibration(bool needTau);
    // Shows the engine's range, output level and start phase.
    void ShowParams();
    // Shows the engine's group delay in "ГВЗ, нс".
    void ShowTau();
    // The calibration-level cursor moved: shows its level, to 0.01 dB.
    void ShowCalibrLevel(double level);

    TPropertyGrid* Grid() const { return vGrid; }

private:
    void BuildRows();
    void FormCreate();
    void ApplyParams();
    void vge_StandTimeEditPropertiesChange(TPropertyGridRow* row);
    void vge_FreqRange_FendEditPropertiesEditValueChanged(TPropertyGridRow* row);
    void vge_Calibrate_LevelEditPropertiesEditValueChanged(TPropertyGridRow* row);

    Vo::TKelvoAPFVar* FEngine; // not owned; outlives the panel
    TPropertyGrid* vGrid;
    TPropertyGridRow* vge_FreqRange_Fbeg = nullptr;
    TPropertyGridRow* vge_FreqRange_Fend = nullptr;
    TPropertyGridRow* vge_CenterLevel = nullptr;
    TPropertyGridRow* vge_BeginPhase = nullptr;
    TPropertyGridRow* vge_StandTime = nullptr;
    TPropertyGridRow* vge_Calibrate_Level = nullptr;
    TPropertyGridRow* vge_Calibrate_Tau = nullptr;
};

// The single instance, set by the main window while the frequency-response layout exists; the panel
// clears it when it is destroyed.
extern TfrmAPFVarMainFrame* frmAPFVarMainFrame;
