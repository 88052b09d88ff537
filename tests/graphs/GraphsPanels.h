/*
 * Test fixture that builds the graphs, series and settings frames on a TMeasuredEngine and
 * publishes each frame in its global pointer. It then applies the same sequence of settings that
 * the main window uses at start. The destructor clears the globals, and only afterwards do the
 * unique_ptr members destroy the frames.
 */
#pragma once

#include <memory>

#include <QApplication>

#include "GraphsTestSupport.h"
#include "graphs/Frameapfgraphs.h"
#include "graphs/Frameapfgrsettings.h"
#include "graphs/Frameapfseries.h"
#include "widgets/ColouredCurve.h"
#include "widgets/CursorTool.h"

// The three graph panels wired through their globals and started as the main window starts them.
class TGraphsPanels {
public:
    TGraphsPanels()
    {
        EnsureApplication();
        // Meter is declared before the frames, so its engine exists when the graphs frame takes
        // it.
        Graphs = std::make_unique<TfrmAPFGraphsFrame>(nullptr, Meter.Engine());
        frmAPFGraphsFrame = Graphs.get();
        Series = std::make_unique<TfrmAPFSeriesFrame>(nullptr);
        frmAPFSeriesFrame = Series.get();
        Settings = std::make_unique<TfrmAPFGrSettingsFrame>(nullptr);
        frmAPFGrSettingsFrame = Settings.get();
        // A fixed size keeps the pixel positions that the tests click on inside the canvases.
        Graphs->resize(673, 513);
        Graphs->show();
        // Posted events are handled before any setting is applied.
        QApplication::sendPostedEvents();

        Settings->ApplyLevelAxisSettings();
        Settings->ApplyPhaseAxisSettings();
        Graphs->SetFixedFreqAxis(true);
        Graphs->SetSynchroCursor(true);
        Graphs->SetGraphMode(0);
        Graphs->SetCursorsShowAlways(false);
        Settings->ApplyFreqAxisSettings(1);
        Settings->ApplyFreqAxisSettings(0);
        Graphs->UpdateCurveList();
        Graphs->SetCalibrLevel(-6.0);
    }

    ~TGraphsPanels()
    {
        // The frames are destroyed after this body runs, so the globals are already null while
        // they go.
        frmAPFGrSettingsFrame = nullptr;
        frmAPFSeriesFrame = nullptr;
        frmAPFGraphsFrame = nullptr;
    }

    // Measures the test slope and draws it.
    void MeasureAndShow()
    {
        Meter.MeasureSlope();
        Graphs->ShowMeasurement();
    }

    // Frequency of grid point i, used by tests to aim at a known point.
    double GridX(int i) const { return Meter.Grid()[static_cast<std::size_t>(i)]; }

    TMeasuredEngine Meter;
    std::unique_ptr<TfrmAPFGraphsFrame> Graphs;
    std::unique_ptr<TfrmAPFSeriesFrame> Series;
    std::unique_ptr<TfrmAPFGrSettingsFrame> Settings;
};
