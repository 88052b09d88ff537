/*
 * Drives the frequency-response parameter panel through its grid against a generator on the
 * simulated instrument's driver. Text is put into rows, then ApplyAndBuild or ApplyStandTime
 * passes it to the engine and writes back the values the engine keeps. The tests compare row text
 * with engine state for ranges, refused and unparsable text, the time per point, calibration and
 * the panel global.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

#include "FakeTickSource.h"
#include "PanelTestSupport.h"
#include "common/Cmnroutines.h"
#include "common/DecimalSeparator.h"
#include "link/FTD2xxDev.h"
#include "model/Kelvo.h"
#include "model/KelvoAPFVar.h"
#include "panels/Frameapfvarmain.h"
#include "sim/SimDriver.h"
#include "sim/SimInstrument.h"

using namespace Vo;

namespace {

// The panel on the engine of a generator connected to the simulated instrument, in
// frequency-response mode, on a fake clock.
class APFParamsPanel : public ::testing::Test {
protected:
    // The mode is set and the link connected before the panel is built, so the panel is created on
    // an engine already in frequency-response mode.
    APFParamsPanel()
    {
        EnsureApplication();
        gen.SetTickSource(&ticks);
        gen.AttachLink(&link);
        gen.SetGenMode(kmAPFVar);
        link.Connect();
        panel = std::make_unique<TfrmAPFVarMainFrame>(nullptr, &engine);
    }

    // The panel is destroyed first, while the link is still connected and attached; only then is
    // the link closed and detached from the generator.
    ~APFParamsPanel() override
    {
        panel.reset();
        link.Disconnect();
        gen.AttachLink(nullptr);
    }

    TPropertyGrid& Grid() { return *panel->Grid(); }

    // The comma separator is scoped to each test, which is why times and levels show as "368,64 u"
    // and "-6,24".
    TFixedDecimalSeparator comma{','};
    TScopedDecimalSeparator separator{comma};
    FakeTickSource ticks;
    Sim::TSimDriver driver;
    // Declared after driver because members are initialised in declaration order and the link is
    // built on the driver; engine is likewise bound after gen.
    Link::TFTD2xxDev link{driver};
    TKelvo gen;
    TKelvoAPFVar& engine = *gen.APF();
    std::unique_ptr<TfrmAPFVarMainFrame> panel;
};

TEST_F(APFParamsPanel, StartsWithTheFormValuesAndTheTwoTimesPerPoint)
{
    EXPECT_EQ(RowText(Grid(), "vge_FreqRange_Fbeg"), "1 Meg");
    EXPECT_EQ(RowText(Grid(), "vge_FreqRange_Fend"), "160 Meg");
    EXPECT_EQ(RowText(Grid(), "vge_CenterLevel"), "-26");
    EXPECT_EQ(RowText(Grid(), "vge_BeginPhase"), "0");
    EXPECT_EQ(RowText(Grid(), "vge_Calibrate_Level"), "-6");
    EXPECT_TRUE(Grid().Value("vge_Calibrate_Tau").IsEmpty());
    EXPECT_EQ(Grid().Row("vge_StandTime")->Items(), QStringList({"368,64 u — быстро", "10 m — кварц"}));
    EXPECT_EQ(RowText(Grid(), "vge_StandTime"), "368,64 u — быстро");
    // nothing reaches the engine before the first preparation
    EXPECT_EQ(engine.GetFreqEnd(), 150e6);
    EXPECT_EQ(engine.GetOutLevel(), -10.0);
}

TEST_F(APFParamsPanel, PreparingPassesTheRowsAndShowsTheValuesInUse)
{
    struct Case {
        const char* Name;
        QString Row;
        QString Typed;
        QString Shown;
    };
    // before each case the engine runs from 1 MHz to 160 MHz at -26 dB and 0 degrees
    const Case cases[] = {
        {"empty start reads as 0 and is raised to the lowest frequency", "vge_FreqRange_Fbeg", "", "400 K"},
        {"start that is not a number keeps the start in use", "vge_FreqRange_Fbeg", "1..2", "1 Meg"},
        {"end above the highest frequency", "vge_FreqRange_Fend", "200 Meg", "160 Meg"},
        {"end in range", "vge_FreqRange_Fend", "50 Meg", "50 Meg"},
        {"level above 0 dB is refused", "vge_CenterLevel", "3", "-26"},
        {"level of 0 dB", "vge_CenterLevel", "0", "0"},
        {"phase of a full turn", "vge_BeginPhase", "360", "360"},
        {"negative phase is refused", "vge_BeginPhase", "-1", "0"},
        {"fractional level with a comma", "vge_CenterLevel", "-12,5", "-12,5"},
    };
    // Each case first restores the four rows and prepares once, so the engine runs at the start
    // values. It then enters the typed text and prepares again, so a refused or unparsable entry
    // shows the start value, for example "1..2" in the start row shows "1 Meg".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::pair<const char*, const char*> start[] = {
            {"vge_FreqRange_Fbeg", "1 Meg"}, {"vge_FreqRange_Fend", "160 Meg"}, {"vge_CenterLevel", "-26"},
            {"vge_BeginPhase", "0"}};
        for (const auto& [row, text] : start)
            Grid().SetText(Grid().Row(row), text);
        panel->ApplyAndBuild(false);
        EnterInto(Grid(), c.Row, c.Typed);
        panel->ApplyAndBuild(false);
        EXPECT_EQ(RowText(Grid(), c.Row), c.Shown);
        EXPECT_TRUE(engine.IsTablesBuilt());
    }
}

TEST_F(APFParamsPanel, ARangeTheEngineRefusesShowsThePreviousRangeAgain)
{
    // A start of 100 Meg above an end of 50 Meg is refused as a whole. Since nothing was prepared
    // before, the rows fall back to the engine's construction range of 1 Meg to 150 Meg, not to
    // the form's 160 Meg.
    EnterInto(Grid(), "vge_FreqRange_Fbeg", "100 Meg");
    EnterInto(Grid(), "vge_FreqRange_Fend", "50 Meg");
    panel->ApplyAndBuild(false);
    EXPECT_EQ(engine.GetFreqBeg(), 1e6);
    EXPECT_EQ(engine.GetFreqEnd(), 150e6);
    EXPECT_EQ(RowText(Grid(), "vge_FreqRange_Fbeg"), "1 Meg");
    EXPECT_EQ(RowText(Grid(), "vge_FreqRange_Fend"), "150 Meg");
}

TEST_F(APFParamsPanel, PreparingTakesAnEditStillOpenAndShowsTheValueInUseInIt)
{
    // The text stays in an open in-place editor. ApplyAndBuild(true) reads it, the engine clamps
    // 200 Meg to 160 Meg, and the result is written back into that still-open editor.
    TypeInto(Grid(), "vge_FreqRange_Fend", "200 Meg");
    panel->ApplyAndBuild(true);
    EXPECT_EQ(engine.GetFreqEnd(), 160e6);
    ASSERT_NE(Grid().InplaceEditor(), nullptr);
    EXPECT_EQ(Grid().InplaceEditor()->EditingText(), "160 Meg");
}

TEST_F(APFParamsPanel, TheTimePerPointShowsTheTimeInUseAndIsSent)
{
    struct Case {
        const char* Name;
        QString Chosen;
        QString Shown;
    };
    const Case cases[] = {
        {"quartz item", "10 m — кварц", "9,99424 m"},
        {"fast item", "368,64 u — быстро", "368,64 u"},
        {"below 144 steps is refused", "100 u", "368,64 u"},
        {"not a number keeps the time in use", "1,,5 m", "368,64 u"},
    };
    // The shown times are whole multiples of 2.56 µs: 144 steps is 368,64 µs and 3904 steps is
    // 9,99424 ms. So 100 µs, under 144 steps, is refused and the previous time stays. Each case
    // also checks that the simulated instrument received the engine's time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Grid().SetText(Grid().Row("vge_StandTime"), c.Chosen);
        panel->ApplyStandTime();
        EXPECT_EQ(RowText(Grid(), "vge_StandTime"), c.Shown);
        EXPECT_NEAR(driver.Instrument().StandTime(), engine.GetStandTime(), 1e-12);
    }
    // The last accepted choice was the fast item, and the two refused cases after it leave 368.64
    // µs in place.
    EXPECT_NEAR(engine.GetStandTime(), 3.6864e-4, 1e-12);
}

TEST_F(APFParamsPanel, TheCalibrationLevelShowsTheCursorsLevelToTheHundredth)
{
    panel->ShowCalibrLevel(-6.237);
    EXPECT_EQ(Grid().Value("vge_Calibrate_Level"), TGridValue(-6.24));
    EXPECT_EQ(RowText(Grid(), "vge_Calibrate_Level"), "-6,24");
}

TEST_F(APFParamsPanel, ACalibrationLevelThatIsNoNumberIsReplacedByTheLevelInUse)
{
    // "--6" does not parse, so posting the edit puts the level in use, -6, back into both the
    // editor and the row.
    TypeInto(Grid(), "vge_Calibrate_Level", "--6");
    Grid().PostEdit();
    EXPECT_EQ(Grid().InplaceEditor()->EditingText(), "-6");
    EXPECT_EQ(RowText(Grid(), "vge_Calibrate_Level"), "-6");
}

TEST_F(APFParamsPanel, CalibrationMeasuresTheGroupDelayOnlyWhenAsked)
{
    // A through path with a 10 ns delay. Calibrating with the flag on must put a tau near 10 in
    // the row, equal to the engine's tau in nanoseconds rounded to three decimals.
    ASSERT_TRUE(driver.Instrument().SetDut("through:delay=10n", nullptr));
    panel->ApplyAndBuild(false);
    panel->RunCalibration(true);
    ASSERT_TRUE(engine.IsCalibrated());
    const TGridValue tau = Grid().Value("vge_Calibrate_Tau");
    ASSERT_EQ(tau.Kind(), TGridValue::TKind::Number);
    EXPECT_NEAR(tau.Number(), 10.0, 0.3);
    EXPECT_DOUBLE_EQ(tau.Number(), std::nearbyint(engine.GetTauNs() * 1000.0) / 1000.0);

    EXPECT_TRUE(driver.Instrument().ProtocolErrors().empty()) << driver.Instrument().ProtocolErrorText();

    // With the flag off, the calibration still runs but leaves the row's 1.5 untouched.
    Grid().SetValue(Grid().Row("vge_Calibrate_Tau"), 1.5);
    panel->RunCalibration(false);
    EXPECT_EQ(Grid().Value("vge_Calibrate_Tau"), TGridValue(1.5));
    EXPECT_TRUE(engine.IsCalibrated());
}

TEST_F(APFParamsPanel, ACalibrationLevelThatIsNoNumberSkipsTheCalibration)
{
    panel->ApplyAndBuild(false);
    // An unparsable calibration level leaves the engine measured but not calibrated.
    Grid().SetText(Grid().Row("vge_Calibrate_Level"), "-6..5");
    panel->RunCalibration(false);
    EXPECT_TRUE(engine.IsMeasured());
    EXPECT_FALSE(engine.IsCalibrated());
}

TEST_F(APFParamsPanel, OutlandishTextInAnyRowLeavesTheSweepUsable)
{
    const QString texts[] = {"1e999", "-1e999", "1e-999", "-0", QString(300, '9'), "1e308 T", "\t", "~"};
    const char* rows[] = {"vge_FreqRange_Fbeg", "vge_FreqRange_Fend", "vge_BeginPhase", "vge_StandTime",
                          "vge_Calibrate_Level"};
    // Every text goes into every row in turn, so each entry starts from whatever state the
    // previous one left. After each preparation the engine's range must stay inside
    // kMinFreq..kMaxFreq with start below end, and its phase and time must stay finite.
    for (const QString& text : texts)
        for (const char* row : rows) {
            SCOPED_TRACE(text.toStdString() + " in " + row);
            Grid().SetText(Grid().Row(row), text);
            panel->ApplyAndBuild(false);
            panel->ApplyStandTime();
            EXPECT_GE(engine.GetFreqBeg(), TKelvoAPFVar::kMinFreq);
            EXPECT_LE(engine.GetFreqEnd(), TKelvoAPFVar::kMaxFreq);
            EXPECT_LT(engine.GetFreqBeg(), engine.GetFreqEnd());
            EXPECT_TRUE(std::isfinite(engine.GetStartPhase()));
            EXPECT_TRUE(std::isfinite(engine.GetStandTime()));
            // the rows show numbers again, which the next preparation reads back
            for (const char* shown : {"vge_FreqRange_Fbeg", "vge_FreqRange_Fend", "vge_BeginPhase", "vge_StandTime"}) {
                double x = 0.0;
                EXPECT_TRUE(VariantToDouble(Grid().Value(shown), x)) << shown;
            }
        }
}

TEST_F(APFParamsPanel, TheGlobalIsClearedWithThePanel)
{
    // Destroying the panel must reset the global pointer that refers to it.
    frmAPFVarMainFrame = panel.get();
    panel.reset();
    EXPECT_EQ(frmAPFVarMainFrame, nullptr);
}

} // namespace
