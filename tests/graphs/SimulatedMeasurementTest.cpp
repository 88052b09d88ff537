// The graphs on the simulated instrument, as the operator uses them: calibrate on a cable, insert a
// low-pass filter, measure, read it with the cursors, keep it as a curve and measure again.
#include <gtest/gtest.h>

#include "FakeTickSource.h"
#include "GraphsPanels.h"
#include "common/Cmnroutines.h"
#include "common/DecimalSeparator.h"
#include "link/FTD2xxDev.h"
#include "sim/SimDriver.h"
#include "widgets/PropertyGrid.h"

namespace {

class SimulatedMeasurementTest : public ::testing::Test {
protected:
    SimulatedMeasurementTest() : FLink(FDriver)
    {
        FGen.SetTickSource(&FTicks);
        FGen.AttachLink(&FLink);
        FGen.SetGenMode(Vo::kmAPFVar);
        FLink.Connect();
        EnsureApplication();
        Graphs = std::make_unique<TfrmAPFGraphsFrame>(nullptr, Engine());
        frmAPFGraphsFrame = Graphs.get();
        Settings = std::make_unique<TfrmAPFGrSettingsFrame>(nullptr);
        frmAPFGrSettingsFrame = Settings.get();
        Settings->ApplyLevelAxisSettings();
        Settings->ApplyPhaseAxisSettings();
        Graphs->SetSynchroCursor(true);
        Settings->ApplyFreqAxisSettings(0);
    }
    ~SimulatedMeasurementTest() override
    {
        frmAPFGrSettingsFrame = nullptr;
        frmAPFGraphsFrame = nullptr;
        FLink.Disconnect();
        FGen.AttachLink(nullptr);
    }

    Vo::TKelvoAPFVar& Engine() { return *FGen.APF(); }

    void Calibrate(double calDb)
    {
        Engine().BuildTables(false);
        Engine().Measure();
        Engine().MeasureTau();
        Engine().BuildTables(true);
        Engine().Measure();
        Engine().Calibrate(calDb);
    }

    double Readout(TPropertyGridRow* row)
    {
        double value = 0.0;
        EXPECT_TRUE(TextToDouble(row->Value().ToText(), value)) << row->Value().ToText();
        return value;
    }

    TFixedDecimalSeparator FPoint{'.'};
    TScopedDecimalSeparator FSeparator{FPoint};
    FakeTickSource FTicks{0, 50};
    Vo::Sim::TSimDriver FDriver;
    Vo::Link::TFTD2xxDev FLink;
    Vo::TKelvo FGen;
    std::unique_ptr<TfrmAPFGraphsFrame> Graphs;
    std::unique_ptr<TfrmAPFGrSettingsFrame> Settings;
};

TEST_F(SimulatedMeasurementTest, CursorsReadTheFilterAndAStoredCurveKeepsIt)
{
    ASSERT_TRUE(FDriver.Instrument().SetDut("through", nullptr));
    Engine().SetFreqRange(1e6, 150e6);
    Calibrate(-6.0);
    ASSERT_TRUE(Engine().IsCalibrated());

    ASSERT_TRUE(FDriver.Instrument().SetDut("lowpass:fc=30Meg,order=3", nullptr));
    Engine().Measure();
    Graphs->ShowMeasurement();

    // Cursors typed at 5 MHz and 100 MHz: flat in the pass band, far down above the cut-off.
    Graphs->SetCursorFrequencies({5e6, 100e6, 0.0, 0.0}, cfLevelChart);
    EXPECT_NEAR(Readout(Settings->vge_CursorA_LevL), -6.0, 0.5);
    EXPECT_LT(Readout(Settings->vge_CursorA_LevR), -30.0);
    EXPECT_LT(Readout(Settings->vge_CursorA_LevDelta), -24.0);
    EXPECT_LT(Readout(Settings->vge_CursorA_Slope), 0.0);
    // The phase cursors followed and read a lag that grows with frequency.
    EXPECT_EQ(Graphs->chartCursorPhleft->XValue(), Graphs->chartCursorAleft->XValue());
    EXPECT_NEAR(Readout(Settings->vge_CursorPh_FreqDelta), Readout(Settings->vge_CursorA_FreqDelta), 1.0);
    EXPECT_NE(Readout(Settings->vge_CursorPh_PhDelta), 0.0);

    // Keep the filter's curve, take the filter out, measure into a new curve.
    TColouredCurve* filterLevel = Graphs->chSer_A;
    const double filterAt100 = filterLevel->Point(filterLevel->NearestIndex(100e6)).y();
    Graphs->AddCurve();
    ASSERT_TRUE(FDriver.Instrument().SetDut("through", nullptr));
    Engine().Measure();
    Graphs->ShowMeasurement();

    TColouredCurve* level = nullptr;
    TColouredCurve* phase = nullptr;
    ASSERT_TRUE(Graphs->GetCurve(1, level, phase));
    EXPECT_NEAR(level->Point(level->NearestIndex(100e6)).y(), -6.0, 0.5);
    EXPECT_EQ(filterLevel->Point(filterLevel->NearestIndex(100e6)).y(), filterAt100);
}

} // namespace
