/*
 * Checks the measurement commands of the frequency response layout against a simulated instrument,
 * starting from a window the ConnectedWindowTest fixture has already connected. Triggering an
 * action runs its command to the end before trigger returns; what the window shows during a sweep
 * is sampled through FOnIdle, which runs while the window waits inside a command, with FIdleCalls
 * counting those runs. Results are read from the engine, the status bar panels statBarAPFVarPanel0
 * to 3 and their "active" property, the parameter grid rows, and the simulator's frames and sweep
 * count. FDriver injects I/O faults, and FDialogs answers file dialogs in order and collects error
 * boxes.
 */
#include "ShellFixture.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QLabel>

#include <cerrno>
#include <set>
#include <string>

#include "graphs/Frameapfgraphs.h"
#include "graphs/Frameapfgrsettings.h"
#include "link/FTD2xxDev.h"
#include "model/KelvoAPFVar.h"
#include "panels/Frameapfvarmain.h"
#include "widgets/ColouredCurve.h"
#include "widgets/CursorTool.h"
#include "widgets/PropertyGrid.h"

namespace {

class MeasurementCommandsTest : public ConnectedWindowTest {
protected:
    // Looks the panel up by numbered object name on every call; Active and ProcessText dereference
    // the result unchecked, so they need the frequency response status bar in place.
    QLabel* Panel(int i) const { return FWindow->findChild<QLabel*>(QStringLiteral("statBarAPFVarPanel%1").arg(i)); }
    bool Active(int i) const { return Panel(i)->property("active").toBool(); }
    // Panel 2 holds the text of the process under way, empty when idle.
    QString ProcessText() const { return Panel(2)->text(); }
    // APF() is dereferenced unchecked, so the generator must already hold the engine.
    Vo::TKelvoAPFVar& Engine() const { return *FWindow->Generator()->APF(); }
    // Reads a row's displayed text by name, the form's value rather than the engine's.
    QString Row(const char* name) const
    {
        TPropertyGrid* grid = frmAPFVarMainFrame->Grid();
        return grid->ValueText(grid->Row(QString::fromLatin1(name)));
    }
    // What the window shows while a sweep runs, seen from inside its wait.
    void WatchRun()
    {
        // Samples only when the simulator's most recent frame starts with 0xAF; any other idle
        // call records nothing.
        FOnIdle = [this] {
            if (FSim->Frames().empty() || FSim->Frames().back()[0] != 0xAF)
                return;
            FProcessTexts.insert(ProcessText().toStdString());
            // Accumulated with AND: a single sample with either command enabled clears the flag
            // for the rest of the run.
            FCommandsLocked = FCommandsLocked && !Action("barBtn_APFVar_Measure")->isEnabled() &&
                              !Action("barBtn_APFVar_Calibrate")->isEnabled();
            // Records the override cursor shape, if one is set, at each sample; the set equals the
            // expected one only if exactly those shapes were seen.
            if (const QCursor* cursor = QApplication::overrideCursor())
                FCursors.insert(cursor->shape());
        };
    }

    // All three fields collect across the whole run and are compared after the command returns.
    std::set<std::string> FProcessTexts;
    bool FCommandsLocked = true;
    std::set<int> FCursors;
};

TEST_F(MeasurementCommandsTest, FirstMeasurementPreparesTheSweepFromTheRowsAndDrawsIt)
{
    WatchRun();
    Action("barBtn_APFVar_Measure")->trigger();

    // The first measurement takes its sweep from the form's default rows: 1 MHz to 160 MHz, output
    // level -26, start phase 0.
    EXPECT_EQ(Engine().GetFreqBeg(), 1e6);
    EXPECT_EQ(Engine().GetFreqEnd(), 160e6);
    EXPECT_EQ(Engine().GetOutLevel(), -26.0);
    EXPECT_EQ(Engine().GetStartPhase(), 0.0);
    EXPECT_EQ(FSim->StandCode(), 144);
    EXPECT_EQ(FSim->SweepCount(), 1u);
    EXPECT_TRUE(FSim->ProtocolErrors().empty()) << FSim->ProtocolErrorText();

    TColouredCurve* level = nullptr;
    TColouredCurve* phase = nullptr;
    ASSERT_TRUE(frmAPFGraphsFrame->GetCurve(0, level, phase));
    // Both the level and the phase curve hold 1024 points.
    EXPECT_EQ(level->dataSize(), 1024u);
    EXPECT_EQ(phase->dataSize(), 1024u);

    // Afterwards the ready panel (0) is active, the calibration panel (1) is not, and calibration
    // becomes available.
    EXPECT_TRUE(Active(0));
    EXPECT_FALSE(Active(1));
    EXPECT_TRUE(Action("barBtn_APFVar_Calibrate")->isEnabled());
    // During the sweep only the measuring text and the wait cursor were seen, with both commands
    // locked; afterwards the text is empty and no override cursor remains.
    EXPECT_EQ(FProcessTexts, std::set<std::string>{"ИЗМЕРЕНИЕ"});
    EXPECT_TRUE(FCommandsLocked);
    EXPECT_EQ(FCursors, std::set<int>{Qt::WaitCursor});
    EXPECT_EQ(ProcessText(), QString());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MeasurementCommandsTest, CalibrationMeasuresTheDelayFirstThenCalibratesAndMeasures)
{
    Action("barBtn_APFVar_Measure")->trigger();
    Action("dxBar_APFCursor_CalibrLevelCursor")->trigger(); // the level line shown
    ASSERT_TRUE(Action("dxBar_APFCursor_CalibrLevelCursor")->isChecked());
    // UseTau stays disabled until a group delay has been measured.
    EXPECT_FALSE(Action("barBtn_APFVar_UseTau")->isEnabled());
    const unsigned sweeps = FSim->SweepCount();
    WatchRun();

    Action("barBtn_APFVar_Calibrate")->trigger();

    // delay sweep, calibration sweep, and the measurement after it
    EXPECT_EQ(FSim->SweepCount(), sweeps + 3);
    EXPECT_TRUE(Engine().IsTauValid());
    EXPECT_FALSE(Row("vge_Calibrate_Tau").isEmpty());
    EXPECT_TRUE(Action("barBtn_APFVar_UseTau")->isEnabled());
    EXPECT_TRUE(Active(0));
    EXPECT_TRUE(Active(1));
    // A successful calibration switches the command's wording to recalibration and unchecks the
    // level line action.
    EXPECT_EQ(Action("barBtn_APFVar_Calibrate")->text(), QStringLiteral("Перекалибровать отсчеты"));
    EXPECT_FALSE(Action("dxBar_APFCursor_CalibrLevelCursor")->isChecked());
    EXPECT_EQ(FProcessTexts, (std::set<std::string>{"КАЛИБРОВКА", "ИЗМЕРЕНИЕ"}));
    EXPECT_TRUE(FCommandsLocked);

    // On "through" a calibrated sweep reads the calibration level everywhere.
    double levelDb = 0.0;
    double phaseDeg = 0.0;
    // Point 512 of 1024 lies mid-sweep; on the through device the calibrated level should equal
    // the -6 dB calibration level within 0.5 dB.
    Engine().GetResultPoint(512, levelDb, phaseDeg);
    EXPECT_NEAR(levelDb, -6.0, 0.5);

    // Recalibrating starts from freshly built tables and, without the option, measures nothing
    // afterwards; the delay is not measured again.
    Action("barBtn_APFVar_AutoMeasCalibr")->trigger();
    ASSERT_FALSE(Action("barBtn_APFVar_AutoMeasCalibr")->isChecked());
    const QString tau = Row("vge_Calibrate_Tau");
    Action("barBtn_APFVar_Calibrate")->trigger();
    EXPECT_EQ(FSim->SweepCount(), sweeps + 4);
    EXPECT_EQ(Row("vge_Calibrate_Tau"), tau);
    EXPECT_TRUE(Active(1));
}

TEST_F(MeasurementCommandsTest, ACalibrationOutOfReachIsKeptAndTheStatusBarSaysWhere)
{
    QLabel* const warning = FWindow->findChild<QLabel*>(QStringLiteral("statBarAPFVarCalibrationWarning"));
    ASSERT_NE(warning, nullptr);
    // Each call types a level into the grid and runs a complete calibration.
    const auto calibrateTo = [this](const char* level) {
        frmAPFVarMainFrame->Grid()->SetValue(QStringLiteral("vge_Calibrate_Level"), TGridValue(level));
        Action("barBtn_APFVar_Calibrate")->trigger();
    };
    Action("barBtn_APFVar_Measure")->trigger();

    // the cable loses 0.2 dB, and the output has nothing above full scale
    calibrateTo("0");
    EXPECT_TRUE(Active(1)) << "the calibration is kept";
    EXPECT_FALSE(warning->isHidden());
    // The warning names the level, the count of unreachable points out of 1024, and the sweep
    // range.
    EXPECT_EQ(warning->text(), QStringLiteral("Калибровка: уровень 0 дБ недостижим в 1024 из 1024 точек, 1 МГц – 160 МГц"));

    calibrateTo("-80");
    EXPECT_TRUE(Active(1));
    // A level below the meter's threshold is also kept, with its own wording in the warning.
    EXPECT_TRUE(warning->text().contains(QStringLiteral("уровень -80 дБ ниже порога измерителя"))) << warning->text().toStdString();

    // A reachable level hides the warning; after an unreachable one, APFParamsChanged drops the
    // calibration and the warning together.
    calibrateTo("-6");
    EXPECT_TRUE(warning->isHidden());
    calibrateTo("0");
    FWindow->APFParamsChanged();
    EXPECT_TRUE(warning->isHidden()) << "the warning goes with the calibration";
}

TEST_F(MeasurementCommandsTest, ATypedParameterMarksTheSweepUnpreparedAndUncalibrated)
{
    Action("barBtn_APFVar_Measure")->trigger();
    Action("barBtn_APFVar_Calibrate")->trigger();
    ASSERT_TRUE(Active(1));

    // Called as typing a parameter would call it: it clears the ready and calibrated states,
    // disables Calibrate and restores its first wording, and leaves Measure available.
    FWindow->APFParamsChanged();

    EXPECT_FALSE(Active(0));
    EXPECT_FALSE(Active(1));
    EXPECT_FALSE(Action("barBtn_APFVar_Calibrate")->isEnabled());
    EXPECT_EQ(Action("barBtn_APFVar_Calibrate")->text(), QStringLiteral("Калибровать отсчеты"));
    EXPECT_TRUE(Action("barBtn_APFVar_Measure")->isEnabled());
}

TEST_F(MeasurementCommandsTest, ContinuousMeasurementEndsAfterTheSweepDuringWhichItWasReleased)
{
    QAction* permanent = Action("barBtn_APFVar_PermanentMeasuring");
    bool releasedState = false;
    WatchRun();
    // The copied watcher keeps recording samples; the added part releases the continuous command
    // once, during the second sweep.
    auto watch = FOnIdle;
    FOnIdle = [&] {
        watch();
        // Checking isChecked makes the release happen only once, since the trigger unchecks the
        // action.
        if (FSim->SweepCount() == 2 && permanent->isChecked()) {
            permanent->trigger(); // the operator's Ctrl+F5, inside the running sweep
            // Just after release the action is disabled as well as unchecked, so it cannot be
            // restarted while the last sweep is still running.
            releasedState = !permanent->isEnabled() && !permanent->isChecked();
        }
    };

    permanent->trigger();

    EXPECT_TRUE(releasedState);
    EXPECT_EQ(FSim->SweepCount(), 2u); // the sweep under way when released completes, no other
    EXPECT_TRUE(permanent->isEnabled());
    EXPECT_FALSE(permanent->isChecked());
    EXPECT_EQ(ProcessText(), QString());
    EXPECT_EQ(FProcessTexts, std::set<std::string>{"ИЗМЕРЕНИЕ"});
    // A continuous run shows the busy cursor, unlike the wait cursor of a single measurement.
    EXPECT_EQ(FCursors, std::set<int>{Qt::BusyCursor});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(Active(0));
}

TEST_F(MeasurementCommandsTest, ContinuousMeasurementEndsWhenTheLinkGoesAndTheLayoutFollowsAfterIt)
{
    QAction* permanent = Action("barBtn_APFVar_PermanentMeasuring");
    bool panelsKept = false;
    bool clicked = false;
    FOnIdle = [&] {
        // clicked makes the disconnect happen once, during the first sweep.
        if (FSim->SweepCount() == 1 && !clicked) {
            clicked = true;
            Action("barBtn_Gen_Disconnect")->trigger();
            // The panels still exist right after the disconnect, while the run is still on the
            // stack.
            panelsKept = frmAPFGraphsFrame && frmAPFVarMainFrame;
        }
        if (FIdleCalls > 100000) // a loop that does not notice the link would never end
            permanent->setChecked(false);
    };

    permanent->trigger();

    // The guard was never needed: the loop ended on its own once the link went.
    EXPECT_LT(FIdleCalls, 100000u);
    EXPECT_TRUE(panelsKept);
    EXPECT_FALSE(permanent->isChecked());
    ASSERT_NE(frmAPFGraphsFrame, nullptr); // still there until the main loop runs again
    ProcessEvents();
    EXPECT_EQ(frmAPFGraphsFrame, nullptr);
    EXPECT_TRUE(Action("barBtn_Gen_Connect")->isEnabled());
}

TEST_F(MeasurementCommandsTest, ClosingDuringAContinuousRunEndsItAndThenCloses)
{
    QAction* permanent = Action("barBtn_APFVar_PermanentMeasuring");
    bool closedAtOnce = true;
    FOnIdle = [&] {
        // The close is requested inside the first sweep, while the window is visible and the run
        // is on.
        if (FSim->SweepCount() == 1 && FWindow->isVisible() && permanent->isChecked())
            closedAtOnce = FWindow->close();
    };

    permanent->trigger();

    // close() refuses at first; the run ends after the current sweep, the window closes on the
    // next pass of the event loop, and by then the transport is disconnected.
    EXPECT_FALSE(closedAtOnce);
    EXPECT_EQ(FSim->SweepCount(), 1u);
    EXPECT_TRUE(FWindow->isVisible());
    ProcessEvents();
    EXPECT_FALSE(FWindow->isVisible());
    EXPECT_FALSE(FWindow->Transport()->IsConnected());
}

TEST_F(MeasurementCommandsTest, LimitsFromThePhaseCursorsSetTheSweepAndBothFrequencyAxes)
{
    Action("barBtn_APFVar_Measure")->trigger();
    TCursorFrequencies f;
    // The left phase cursor is put above the right one in frequency; the 200 kHz tolerance covers
    // landing on the nearest point, about 155 kHz apart (159 MHz over 1023 steps).
    f.PhLeft = 50e6;
    f.PhRight = 20e6;
    frmAPFGraphsFrame->SetCursorFrequencies(f, cfPhaseChart);
    TCursorPositions a;
    TCursorPositions ph;
    frmAPFGraphsFrame->GetCursorPositions(a, ph);
    ASSERT_NEAR(ph.LeftX, 50e6, 200e3);
    ASSERT_NEAR(ph.RightX, 20e6, 200e3);

    Action("dxBar_APFCursor_MeasLimsByPh")->trigger();

    // The limits come out ordered low to high: the start takes the right cursor (near 20 MHz) and
    // the end the left one (near 50 MHz).
    EXPECT_EQ(Engine().GetFreqBeg(), ph.RightX);
    EXPECT_EQ(Engine().GetFreqEnd(), ph.LeftX);
    // the axes take the limits through the settings' rows, in six significant digits
    for (bool phaseChart : {false, true}) {
        // Six significant digits of a value near 50e6 resolve 100 Hz, hence the tolerance.
        EXPECT_NEAR(frmAPFGraphsFrame->FreqAxisRange(phaseChart).Min, ph.RightX, 100.0);
        EXPECT_NEAR(frmAPFGraphsFrame->FreqAxisRange(phaseChart).Max, ph.LeftX, 100.0);
    }
    // New limits drop the ready state, and the start row leaves its default text.
    EXPECT_FALSE(Active(0));
    EXPECT_NE(Row("vge_FreqRange_Fbeg"), QStringLiteral("1 Meg"));
}

TEST_F(MeasurementCommandsTest, LimitsFromCursorsAtOneFrequencyChangeNothingButTheReadyState)
{
    Action("barBtn_APFVar_Measure")->trigger();
    TCursorFrequencies f;
    f.ALeft = 30e6;
    // Both cursors on 30 MHz give a range of zero width.
    f.ARight = 30e6;
    frmAPFGraphsFrame->SetCursorFrequencies(f, cfLevelChart);
    Action("dxBar_APFCursor_MeasLimsToGr")->trigger(); // released: the axes stay
    const TAxisRange axis = frmAPFGraphsFrame->FreqAxisRange(false);

    // The sweep keeps 1 MHz to 160 MHz, yet the ready state is dropped and Calibrate disabled; the
    // axes stay as they were.
    Action("dxBar_APFCursor_MeasLimsByA")->trigger();

    EXPECT_EQ(Engine().GetFreqBeg(), 1e6);
    EXPECT_EQ(Engine().GetFreqEnd(), 160e6);
    EXPECT_FALSE(Active(0));
    EXPECT_FALSE(Action("barBtn_APFVar_Calibrate")->isEnabled());
    EXPECT_EQ(frmAPFGraphsFrame->FreqAxisRange(false).Min, axis.Min);
    EXPECT_EQ(frmAPFGraphsFrame->FreqAxisRange(false).Max, axis.Max);
}

// A sweep whose result does not come back (the read fails or comes short) is not drawn as one:
// the curve keeps what it had, the status bar says so, and the next good sweep clears it.
TEST_F(MeasurementCommandsTest, ASweepThatBringsNothingBackIsToldAndNotDrawn)
{
    using TIoFault = Vo::Sim::TSimDriver::TIoFault;
    // A first good measurement gives the window a drawn sweep that a failed one could wrongly
    // reuse.
    Action("barBtn_APFVar_Measure")->trigger();
    for (const TIoFault fault : {TIoFault::Fail, TIoFault::Short}) {
        SCOPED_TRACE(fault == TIoFault::Fail ? "fails" : "moves nothing");
        frmAPFGraphsFrame->AddCurve(); // an empty curve would take whatever is drawn
        TColouredCurve* level = nullptr;
        TColouredCurve* phase = nullptr;
        // The curve just added is the last one and the current one.
        frmAPFGraphsFrame->GetCurve(static_cast<std::uint16_t>(frmAPFGraphsFrame->CurveCount() - 1), level, phase);
        FDriver->SetIoFault(fault);

        Action("barBtn_APFVar_Measure")->trigger();

        EXPECT_EQ(Panel(3)->text(), QStringLiteral("НЕТ ОТВЕТА ПРИБОРА"));
        // After the failure the new curve is still empty, panel 3 reports no response, and the
        // busy state is cleared.
        EXPECT_EQ(level->Count(), 0);
        EXPECT_EQ(phase->Count(), 0);
        EXPECT_EQ(ProcessText(), QString());
        EXPECT_TRUE(Action("barBtn_APFVar_Measure")->isEnabled());

        FDriver->SetIoFault(TIoFault::None);
        // A good sweep clears panel 3 and fills the curve to kPointCount points.
        Action("barBtn_APFVar_Measure")->trigger();
        EXPECT_EQ(Panel(3)->text(), QString());
        EXPECT_EQ(level->Count(), Vo::TKelvoAPFVar::kPointCount);
    }
}

// A calibration whose sweep does not come back calibrates nothing: not against an older sweep,
// not with the words of an earlier calibration, and no measurement follows it.
TEST_F(MeasurementCommandsTest, ACalibrationWhoseSweepBringsNothingBackIsNoCalibration)
{
    using TIoFault = Vo::Sim::TSimDriver::TIoFault;
    // With this option checked a working calibration is followed by a measurement, so a measuring
    // text after a failed one would show a measurement that should not run.
    ASSERT_TRUE(Action("barBtn_APFVar_AutoMeasCalibr")->isChecked());
    // Records the process text at every idle call, not only during sweeps.
    FOnIdle = [this] { FProcessTexts.insert(ProcessText().toStdString()); };
    Action("barBtn_APFVar_Measure")->trigger();
    struct Case {
        const char* what;
        bool calibratedBefore;
    };
    const Case cases[] = {{"the first, whose group delay sweep fails", false},
                          {"a recalibration, whose one sweep fails", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.calibratedBefore) {
            FProcessTexts.clear();
            Action("barBtn_APFVar_Calibrate")->trigger();
            ASSERT_TRUE(FWindow->SweepCalibrated());
            ASSERT_EQ(FProcessTexts.count("ИЗМЕРЕНИЕ"), 1u) << "a calibration that worked is measured after";
        }
        // The short read is active only for this calibration and is removed at once, so the setup
        // of the next case works.
        FDriver->SetIoFault(TIoFault::Short);
        FProcessTexts.clear();
        Action("barBtn_APFVar_Calibrate")->trigger();
        FDriver->SetIoFault(TIoFault::None);

        EXPECT_EQ(Panel(3)->text(), QStringLiteral("НЕТ ОТВЕТА ПРИБОРА"));
        EXPECT_FALSE(FWindow->SweepCalibrated());
        EXPECT_FALSE(Active(1));
        EXPECT_EQ(Action("barBtn_APFVar_Calibrate")->text(), QStringLiteral("Калибровать отсчеты"));
        EXPECT_EQ(FProcessTexts.count("ИЗМЕРЕНИЕ"), 0u);
        EXPECT_EQ(ProcessText(), QString());
        // The engine holds no calibration at all, not an older one.
        EXPECT_FALSE(Engine().GetCalibration().has_value());
    }
}

// The operator left the left level cursor at 25 MHz on a band-pass filter, put the cable in its
// place and measured again: the cursor and its read-out show the cable, not the filter.
TEST_F(MeasurementCommandsTest, ACursorShowsTheNewSweepAtItsFrequency)
{
    FSim->SetDut("bandpass", nullptr);
    Action("barBtn_APFVar_Measure")->trigger();
    TCursorFrequencies f;
    f.ALeft = 25e6;
    frmAPFGraphsFrame->SetCursorFrequencies(f, cfLevelChart);
    // The filter's level at 25 MHz is kept to compare with the cable's.
    const double filterLevel = frmAPFGraphsFrame->chartCursorAleft->YValue();

    FSim->SetDut("through", nullptr);
    Action("barBtn_APFVar_Measure")->trigger();

    TColouredCurve* level = nullptr;
    TColouredCurve* phase = nullptr;
    frmAPFGraphsFrame->GetCurve(0, level, phase);
    const TCursorTool* cursor = frmAPFGraphsFrame->chartCursorAleft;
    const QPointF point = level->Point(level->NearestIndex(25e6));
    // The cursor takes exactly the new curve's point nearest 25 MHz; a level more than 10 dB above
    // the filter's shows it moved with the data.
    EXPECT_EQ(cursor->XValue(), point.x());
    EXPECT_EQ(cursor->YValue(), point.y());
    EXPECT_GT(cursor->YValue(), filterLevel + 10.0);
    // The settings read-out is the point's level printed with %f, so the text must match that
    // six-decimal form exactly.
    EXPECT_EQ(TPropertyGrid::ValueText(frmAPFGrSettingsFrame->vge_CursorA_LevL), QString::asprintf("%f", point.y()));
}

// Limits from cursors that stand on no measured point (never placed, or on a curve with no points
// yet) would be meaningless: nothing changes, and the status bar says why.
TEST_F(MeasurementCommandsTest, LimitsFromCursorsOffTheDataChangeNothingAndSaySo)
{
    Action("barBtn_APFVar_Measure")->trigger();
    ASSERT_TRUE(Active(0));
    const TAxisRange axis = frmAPFGraphsFrame->FreqAxisRange(false);
    // Panel 3 is cleared first so that an earlier message cannot satisfy the check.
    const auto expectNothingChanged = [&](const char* command) {
        SCOPED_TRACE(command);
        Panel(3)->clear();
        Action(command)->trigger();
        EXPECT_EQ(Engine().GetFreqBeg(), 1e6);
        EXPECT_EQ(Engine().GetFreqEnd(), 160e6);
        EXPECT_TRUE(Active(0));
        EXPECT_TRUE(Action("barBtn_APFVar_Calibrate")->isEnabled());
        EXPECT_EQ(frmAPFGraphsFrame->FreqAxisRange(false).Min, axis.Min);
        EXPECT_EQ(frmAPFGraphsFrame->FreqAxisRange(false).Max, axis.Max);
        EXPECT_TRUE(Panel(3)->text().startsWith(QStringLiteral("Пределы не изменены"))) << Panel(3)->text().toStdString();
    };
    // Cursors never placed stand on no measured point.
    expectNothingChanged("dxBar_APFCursor_MeasLimsByA");
    expectNothingChanged("dxBar_APFCursor_MeasLimsByPh");

    TCursorFrequencies f;
    f.ALeft = 20e6;
    f.ARight = 50e6;
    frmAPFGraphsFrame->SetCursorFrequencies(f, cfLevelChart);
    frmAPFGraphsFrame->AddCurve(); // the new current curve has no points
    expectNothingChanged("dxBar_APFCursor_MeasLimsByA");

    // on the data again, the limits are taken
    frmAPFGraphsFrame->SelectCurve(0);
    Action("dxBar_APFCursor_MeasLimsByA")->trigger();
    EXPECT_NEAR(Engine().GetFreqBeg(), 20e6, 200e3);
    EXPECT_NEAR(Engine().GetFreqEnd(), 50e6, 200e3);
    EXPECT_EQ(Panel(3)->text(), QString());
}

// Each panel of the status bar shows its longest text whole, in the font of the day.
TEST_F(MeasurementCommandsTest, StatusPanelsAreAsWideAsTheirLongestText)
{
    // The possible texts of panels 0, 1 and 2; unused slots of the 3×3 array are null and skipped.
    const char* const texts[3][3] = {{"ГОТОВ"}, {"КАЛИБР"}, {"КАЛИБРОВКА", "ИЗМЕРЕНИЕ"}};
    // 0 keeps the default font; 14 and 22 set bold pixel fonts on the window.
    for (const int pixels : {0, 14, 22}) {
        SCOPED_TRACE(pixels);
        if (pixels > 0) {
            QFont font = FWindow->font();
            font.setPixelSize(pixels);
            font.setBold(true);
            FWindow->setFont(font);
        }
        // Lets the font change reach the labels and the layout before widths are measured.
        ProcessEvents();
        for (int i = 0; i < 3; ++i) {
            QLabel* panel = Panel(i);
            for (const char* text : texts[i]) {
                if (!text)
                    continue;
                const int needed = panel->fontMetrics().horizontalAdvance(QString::fromUtf8(text));
                // contentsRect leaves out the label's frame and margins, so the text has to fit
                // inside them.
                EXPECT_GE(panel->contentsRect().width(), needed) << text;
            }
        }
        // Panel 2 is at least 80 pixels wide even in the default font.
        EXPECT_GE(Panel(2)->width(), 80);
    }
}

TEST_F(MeasurementCommandsTest, GraphCommandsPassTheirStatesToTheGraphs)
{
    // Cursors mode is graph mode 1, zoom mode is 0.
    Action("barBtn_GraphAPF_CursorsMode")->trigger();
    EXPECT_EQ(frmAPFGraphsFrame->GraphMode(), 1);
    Action("barBtn_GraphAPF_ZoomMode")->trigger();
    EXPECT_EQ(frmAPFGraphsFrame->GraphMode(), 0);

    // the design states reach the graphs when the layout is built
    EXPECT_TRUE(frmAPFGraphsFrame->FixedFreqAxis());
    EXPECT_TRUE(frmAPFGraphsFrame->SynchroCursor());
    EXPECT_FALSE(frmAPFGraphsFrame->CursorsShowAlways());
    Action("barBtn_GraphAPF_FixedFreqAxis")->trigger();
    Action("dxBar_APFCursor_Synchro")->trigger();
    Action("dxBar_APFCursor_ShowAlways")->trigger();
    EXPECT_FALSE(frmAPFGraphsFrame->FixedFreqAxis());
    EXPECT_FALSE(frmAPFGraphsFrame->SynchroCursor());
    EXPECT_TRUE(frmAPFGraphsFrame->CursorsShowAlways());
}

TEST_F(MeasurementCommandsTest, SavingBothGraphsNamesTheTwoPicturesOrWritesOnlyTheReport)
{
    Action("barBtn_APFVar_Measure")->trigger();
    const QString bmp = FDir.filePath("curve.bmp");
    const QString txt = FDir.filePath("curve.txt");
    // Answers are taken in order as accepted, file name and filter index; here index 1 goes with
    // .bmp names and 5 with .txt, and all four are consumed.
    FDialogs->Answers = {{true, bmp, 1}, {true, txt, 5}, {false, FDir.filePath("no.bmp"), 1},
                         {true, FDir.filePath("level.txt"), 5}};

    Action("barBtn_APFGraphs_SaveBoth")->trigger();
    // Saving both as pictures writes two files, A and P added before the extension, and nothing
    // under the chosen name.
    EXPECT_TRUE(QFileInfo::exists(FDir.filePath("curveA.bmp")));
    EXPECT_TRUE(QFileInfo::exists(FDir.filePath("curveP.bmp")));
    EXPECT_FALSE(QFileInfo::exists(bmp));

    Action("barBtn_APFGraphs_SaveBoth")->trigger();
    // As a text report both graphs go to one file under the chosen name.
    EXPECT_EQ(QFileInfo(txt).size() > 0, true);
    EXPECT_FALSE(QFileInfo::exists(FDir.filePath("curveA.txt")));

    Action("barBtn_APFGraphs_SaveBoth")->trigger(); // cancelled
    EXPECT_FALSE(QFileInfo::exists(FDir.filePath("noA.bmp")));

    // This save still uses the fourth answer, so four dialogs were asked.
    Action("barBtn_APFGraphs_SaveA")->trigger(); // one graph as a text report: nothing
    EXPECT_FALSE(QFileInfo::exists(FDir.filePath("level.txt")));
    EXPECT_EQ(FDialogs->Asked, 4);
    EXPECT_TRUE(FDialogs->Errors.empty());
}

TEST_F(MeasurementCommandsTest, AReportThatCannotBeWrittenIsReportedInAnErrorBox)
{
    struct Case {
        QString FileName;
        const char* Title;
        const char* Text;
        int Reason;
    };
    const Case cases[] = {
        {FDir.filePath("missing/curve.txt"), "Ошибка открытия файла", "Невозможно открыть файл", ENOENT},
        {QStringLiteral("/dev/full"), "Ошибка записи файла", "Невозможно записать файл", ENOSPC},
    };
    for (const Case& c : cases) {
        // /dev/full is skipped where the system has no such file.
        if (!QFileInfo::exists(c.FileName) && c.FileName.startsWith("/dev/"))
            continue;
        FDialogs->Errors.clear();
        FDialogs->Answers = {{true, c.FileName, 5}};
        Action("barBtn_APFGraphs_SaveBoth")->trigger();
        ASSERT_EQ(FDialogs->Errors.size(), 1u) << c.FileName.toStdString();
        EXPECT_EQ(FDialogs->Errors[0].Title, QString::fromUtf8(c.Title));
        EXPECT_EQ(FDialogs->Errors[0].Text, QString::fromUtf8(c.Text));
        // under the text: which file, and what the system said of it
        const QString details = FDialogs->Messages.back().Details;
        EXPECT_TRUE(details.contains(c.FileName)) << details.toStdString();
        // qt_error_string gives the system's text for the errno value.
        EXPECT_TRUE(details.contains(qt_error_string(c.Reason))) << details.toStdString();
    }
}

} // namespace

namespace {

TEST_F(MeasurementCommandsTest, APictureThatCannotBeWrittenGoesToTheErrorBoxAndTheWindowGoesOn)
{
    std::vector<QString> boxes;
    // Error box texts go to the list instead of a window; the handler is removed right after so
    // later tests are unaffected.
    TestApplication().SetErrorBox([&](const QString& text) { boxes.push_back(text); });
    FDialogs->Answers = {{true, FDir.filePath("missing/level.bmp"), 1}};

    Action("barBtn_APFGraphs_SaveA")->trigger();

    TestApplication().SetErrorBox(nullptr);
    // Exactly one box appears, and the window still measures: the count is 1 because this is the
    // test's first sweep.
    EXPECT_EQ(boxes.size(), 1u);
    Action("barBtn_APFVar_Measure")->trigger();
    EXPECT_EQ(FSim->SweepCount(), 1u);
}

} // namespace
