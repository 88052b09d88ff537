// The measurement parameters panel inside the running program: the main window's state and the
// graphs panel's calibration-level cursor answer the panel's rows.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

#include "FakeTickSource.h"
#include "PanelTestSupport.h"
#include "common/DecimalSeparator.h"
#include "graphs/Frameapfgraphs.h"
#include "panels/Frameapfvarmain.h"
#include "shell/Main.h"
#include "sim/SimDriver.h"

namespace {

// Each test gets a main window built with the simulator driver, the fake tick source and an idle
// callback that does nothing. The window is then connected, so the measurement and graphs panels
// exist before any check.
class PanelInMainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        ASSERT_TRUE(dir.isValid());
        TMainOptions options;
        options.Driver = std::make_unique<Vo::Sim::TSimDriver>();
        // The log file goes into the temporary directory, which is removed with the fixture.
        options.LogFileNamePattern = dir.filePath("log-%y-%m-%d.txt").toStdString();
        options.Ticks = &ticks;
        options.Idle = [] {};
        window = std::make_unique<TfrmMain>(std::move(options));
        window->show();
        Trigger("barBtn_Gen_Connect");
        ASSERT_NE(frmAPFVarMainFrame, nullptr);
        ASSERT_NE(frmAPFGraphsFrame, nullptr);
    }

    void TearDown() override
    {
        // The window is destroyed explicitly first, since it holds a pointer to the tick source;
        // the event pass then handles whatever the teardown posted.
        window.reset();
        QCoreApplication::processEvents();
    }

    void Trigger(const char* name)
    {
        // Commands are looked up by object name; a missing action fails the test here and returns
        // before the trigger.
        auto* action = window->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
        // Processing events lets queued effects of the command land before the test checks them.
        QCoreApplication::processEvents();
    }

    TPropertyGrid& Grid() { return *frmAPFVarMainFrame->Grid(); }

    // Members initialise in declaration order, so the comma separator exists before the scoped
    // separator refers to it, and it outlives that separator. Row text such as "-6,24" depends on
    // it.
    TFixedDecimalSeparator comma{','};
    TScopedDecimalSeparator separator{comma};
    QTemporaryDir dir;
    FakeTickSource ticks{0, 10};
    std::unique_ptr<TfrmMain> window;
};

TEST_F(PanelInMainWindow, AKeystrokeInAParameterRowUnpreparesTheSweep)
{
    // For each of these rows, one unposted keystroke must drop the prepared sweep; the measure
    // command prepares it again at the start of each pass.
    for (const char* row : {"vge_FreqRange_Fbeg", "vge_FreqRange_Fend", "vge_CenterLevel", "vge_BeginPhase"}) {
        SCOPED_TRACE(row);
        Trigger("barBtn_APFVar_Measure");
        ASSERT_TRUE(window->SweepReady());
        TypeInto(Grid(), row, "5"); // not posted
        EXPECT_FALSE(window->SweepReady());
        // Closing the edit lets the next row open its own editor.
        Grid().CancelEdit();
    }
}

TEST_F(PanelInMainWindow, TheTimePerPointAndCalibrationLevelLeaveThePreparedSweep)
{
    Trigger("barBtn_APFVar_Measure");
    ASSERT_TRUE(window->SweepReady());
    // The calibration level is typed, then abandoned, and the standing time is chosen from its
    // list, yet the sweep stays ready.
    TypeInto(Grid(), "vge_Calibrate_Level", "-3");
    Grid().CancelEdit();
    Grid().ChooseValue(Grid().Row("vge_StandTime"), "10 m — кварц");
    EXPECT_TRUE(window->SweepReady());
}

TEST_F(PanelInMainWindow, TheCalibrationLevelRowAndTheCursorFollowEachOther)
{
    // the layout puts the cursor at -6 dB, which comes back into the row as a number
    EXPECT_EQ(Grid().Value("vge_Calibrate_Level"), TGridValue(-6.0));

    // Posting -12 through the editor reaches the row's value as a number.
    EnterInto(Grid(), "vge_Calibrate_Level", "-12");
    EXPECT_EQ(Grid().Value("vge_Calibrate_Level"), TGridValue(-12.0));

    frmAPFGraphsFrame->SetCalibrLevel(-6.237); // as a drag of the cursor does
    // The cursor's -6.237 comes back rounded to two decimals with the comma separator: -6,24.
    EXPECT_EQ(RowText(Grid(), "vge_Calibrate_Level"), "-6,24");
}

TEST_F(PanelInMainWindow, DisconnectingWithAnEditOpenTearsThePanelDown)
{
    // A malformed edit is left open and unposted at disconnect. The panel is destroyed all the
    // same, and reconnecting builds new rows.
    TypeInto(Grid(), "vge_Calibrate_Level", "1..2");
    Trigger("barBtn_Gen_Disconnect");
    EXPECT_EQ(frmAPFVarMainFrame, nullptr);
    Trigger("barBtn_Gen_Connect");
    ASSERT_NE(frmAPFVarMainFrame, nullptr);
    EXPECT_EQ(RowText(Grid(), "vge_FreqRange_Fbeg"), "1 Meg"); // fresh rows with the form's values
}

} // namespace
