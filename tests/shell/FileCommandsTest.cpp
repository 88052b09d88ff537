/*
 * Drives the window's file commands the way an operator would. An action is triggered by object
 * name, and the fake dialogs in FDialogs play the operator's part: file answers are queued with
 * Answer() before the Click() that opens a dialog, and errors, dialog counts, file kinds and
 * choice lists are recorded for checking. The tests then read the curve model, the engine and the
 * files left in the scratch folder. StartRun() replaces the window but keeps the folder, so a
 * calibration saved in one run can be loaded in the next.
 */
#include "ShellFixture.h"

#include <QLabel>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "ScratchFolder.h"
#include "formats/CsvFile.h"
#include "graphs/CurveModel.h"
#include "graphs/Frameapfgraphs.h"
#include "link/FTD2xxDev.h"
#include "model/KelvoAPFVar.h"
#include "panels/Frameapfvarmain.h"
#include "widgets/PropertyGrid.h"

namespace {

class FileCommandsTest : public MainWindowTest {
protected:
    // Each test starts from a window that is already connected, because StartRun() runs right
    // after the base set-up.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        StartRun();
    }
    // A new start of the program on the same bench: a new window, the same scratch folder.
    void StartRun()
    {
        // The old window is destroyed before the new one is made, so only one window exists while
        // the new one is built.
        FWindow.reset();
        MakeWindow();
        Connect();
        // The graph frame is only expected after Connect(), so a null here means the connection
        // never set up the layout.
        ASSERT_NE(frmAPFGraphsFrame, nullptr);
    }

    // The name is joined under the scratch folder, so a name such as "no-such-folder/x.csv" points
    // into a subfolder that does not exist.
    QString Path(const char* name) const { return QString::fromStdString((FFolder / name).string()); }
    // The next file dialog answers with this file and type.
    void Answer(const char* name, int filter = 1) { FDialogs->Answers.push_back({true, Path(name), filter}); }
    void Click(const char* action)
    {
        Action(action)->trigger();
        // Pending events are run so that the command's work is finished before the test looks at
        // its results.
        ProcessEvents();
    }
    void Measure(const char* model)
    {
        // The model name chooses which simulated device sits in the measured path, such as
        // "through", "lowpass" or "notch".
        FSim->SetDut(model, nullptr);
        Click("barBtn_APFVar_Measure");
    }
    void Calibrate()
    {
        FSim->SetDut("through", nullptr);
        Click("barBtn_APFVar_Calibrate"); // measures afterwards, as "Измерять после калибровки" is down
    }
    bool Calibrated() const
    {
        // Calibration state is read from the "active" property of the status-bar label, as it is
        // shown to the operator.
        return FWindow->findChild<QLabel*>(QStringLiteral("statBarAPFVarPanel1"))->property("active").toBool();
    }
    TCurveModel& Curves() const { return FWindow->Curves(); }
    Vo::TKelvoAPFVar& Engine() const { return *FWindow->Generator()->APF(); }
    // Gives an empty string when no error was recorded, so it can be streamed into any failure
    // message.
    QString LastError() const { return FDialogs->Errors.empty() ? QString() : FDialogs->Errors.back().Text; }

    // Lives as long as the fixture, so files written before StartRun() are still there afterwards.
    ScratchFolder FFolder;
};

TEST_F(FileCommandsTest, ACalibrationKeptInAFileMeasuresLikeAFreshOneInTheNextRun)
{
    Click("barBtn_APFVar_Measure"); // prepares the sweep
    Calibrate();
    ASSERT_TRUE(Calibrated());
    // A copy is taken because the current curve is overwritten by the measurements made later in
    // this test.
    const std::vector<double> calibrated = Curves().Current().Points.Levels;
    // With the calibration applied, the through measurement reads about -6 dB at point 500, within
    // 0.3 dB.
    ASSERT_NEAR(calibrated[500], -6.0, 0.3);
    Answer("setup.cal");
    Click("barBtn_APFVar_SaveCalibration");
    ASSERT_TRUE(FDialogs->Errors.empty()) << LastError().toStdString();
    // The save dialog has to be opened for the calibration kind of file.
    EXPECT_EQ(FDialogs->FileKinds.back(), TFileKind::Calibration);

    // The new window starts uncalibrated, so only the file can bring the calibration back.
    StartRun();
    EXPECT_FALSE(Calibrated());
    Answer("setup.cal");
    Click("barBtn_APFVar_LoadCalibration");
    ASSERT_TRUE(FDialogs->Errors.empty()) << LastError().toStdString();
    EXPECT_TRUE(Calibrated());
    // Once a calibration is loaded, the calibrate button takes the caption used for recalibrating.
    EXPECT_EQ(Action("barBtn_APFVar_Calibrate")->text(), QStringLiteral("Перекалибровать отсчеты"));
    // The tau row of the calibration must show a value taken from the loaded file.
    EXPECT_NE(frmAPFVarMainFrame->Grid()->ValueText(frmAPFVarMainFrame->Grid()->Row("vge_Calibrate_Tau")), QString());

    Measure("through"); // the set-up alone reads the calibration level everywhere
    const std::vector<double>& through = Curves().Current().Points.Levels;
    // Three points, from the start, the middle and the end of the sweep, must match the fresh
    // calibration within 0.3 dB.
    for (int i : {10, 500, 1000})
        EXPECT_NEAR(through[static_cast<std::size_t>(i)], calibrated[static_cast<std::size_t>(i)], 0.3) << i;
    Measure("lowpass"); // a filter inserted shows its own response
    // The low-pass passes its low end at about -6 dB (point 5) and is below -20 dB at point 1000.
    EXPECT_NEAR(Curves().Current().Points.Levels[5], -6.0, 0.5);
    EXPECT_LT(Curves().Current().Points.Levels[1000], -20.0);
}

TEST_F(FileCommandsTest, ARefusedCalibrationFileSaysWhyAndChangesNothing)
{
    // nothing to keep yet: said at once, no dialog
    Click("barBtn_APFVar_SaveCalibration");
    // Asked counts the dialogs that were opened, so zero shows the refusal came before any dialog.
    EXPECT_EQ(FDialogs->Asked, 0);
    EXPECT_FALSE(LastError().isEmpty());

    Click("barBtn_APFVar_Measure");
    Calibrate();
    Answer("setup.cal");
    Click("barBtn_APFVar_SaveCalibration");
    const std::string kept = ScratchFolder::ReadAll(FFolder / "setup.cal");
    ASSERT_FALSE(kept.empty());
    // altered: one table digit changed
    std::string altered = kept;
    // Searches backwards from the middle of the file for a non-zero digit. For a 1000-byte file,
    // only positions 0 to 500 are looked at. Turning '1' into '2', and any other digit into '1',
    // always changes the byte.
    const std::size_t digit = altered.find_last_of("123456789", altered.size() / 2);
    altered[digit] = altered[digit] == '1' ? '2' : '1';
    // Written in binary so that the bytes are stored exactly as they were read.
    std::ofstream(FFolder / "altered.cal", std::ios::binary) << altered;
    // The first third of a good file serves as a truncated one.
    std::ofstream(FFolder / "short.cal", std::ios::binary) << kept.substr(0, kept.size() / 3);

    // A snapshot of the current table, so that each refused load can be shown to leave it
    // unchanged.
    const Vo::TKelvoAPFVar::TTable tables = Engine().LevelPhaseTable();
    // The three refusals tested are a changed byte, a cut-off file and a file that does not exist.
    for (const char* name : {"altered.cal", "short.cal", "missing.cal"}) {
        SCOPED_TRACE(name);
        const std::size_t errors = FDialogs->Errors.size();
        Answer(name);
        Click("barBtn_APFVar_LoadCalibration");
        // Each refused load gives exactly one error.
        ASSERT_EQ(FDialogs->Errors.size(), errors + 1);
        EXPECT_EQ(FDialogs->Errors.back().Title, QStringLiteral("Калибровка не загружена"));
        EXPECT_TRUE(LastError().contains(QString::fromLatin1(name))) << LastError().toStdString();
        EXPECT_TRUE(Calibrated());
        EXPECT_TRUE(Engine().LevelPhaseTable() == tables);
    }

    // made for another sweep: the rows now ask for another start
    frmAPFVarMainFrame->Grid()->SetValue(QStringLiteral("vge_FreqRange_Fbeg"), TGridValue("2 Meg"));
    FWindow->APFParamsChanged();
    Answer("setup.cal");
    Click("barBtn_APFVar_LoadCalibration");
    EXPECT_EQ(FDialogs->Errors.back().Title, QStringLiteral("Калибровка не загружена"));
    // After this refusal no calibration is active, and the engine keeps the new 2 MHz start rather
    // than taking the file's.
    EXPECT_FALSE(Calibrated());
    EXPECT_EQ(Engine().GetFreqBeg(), 2e6);
}

TEST_F(FileCommandsTest, TheDeviceGoingWhileTheCalibrationDialogIsOpenLoadsNothing)
{
    Click("barBtn_APFVar_Measure");
    Calibrate();
    Answer("setup.cal");
    Click("barBtn_APFVar_SaveCalibration");

    // Runs while the load dialog is open: the device is disconnected under it. The graph frame is
    // then gone, and the load ends with no error shown.
    FDialogs->WhileAsking = [this] { FWindow->Transport()->Disconnect(); };
    Answer("setup.cal");
    Click("barBtn_APFVar_LoadCalibration");
    EXPECT_EQ(frmAPFGraphsFrame, nullptr);
    EXPECT_EQ(FDialogs->Errors.size(), 0u);
}

TEST_F(FileCommandsTest, ExportedCurvesComeBackTheSameWhenLoaded)
{
    Measure("lowpass");
    const Vo::Analysis::TResponseCurve measured = Curves().Current().Points;
    // Filter 1 goes with the .csv name and filter 3 with the .s2p name, so that both formats are
    // written from the same curve.
    Answer("lowpass.csv", 1);
    Click("barBtn_APFGraphs_Export");
    Answer("lowpass.s2p", 3);
    Click("barBtn_APFGraphs_Export");
    ASSERT_TRUE(FDialogs->Errors.empty()) << LastError().toStdString();

    for (const char* name : {"lowpass.csv", "lowpass.s2p"}) {
        SCOPED_TRACE(name);
        const int before = Curves().Count();
        // The load uses the default filter, 1, for both files.
        Answer(name);
        Click("barBtn_APFGraphs_LoadCurve");
        ASSERT_TRUE(FDialogs->Errors.empty()) << LastError().toStdString();
        ASSERT_EQ(Curves().Count(), before + 1);
        // The loaded curve is appended at index "before" without becoming current, so new
        // measurements still land in curve 0.
        EXPECT_EQ(Curves().CurrentIndex(), 0); // measurements still go into the same curve
        const TStoredCurve& loaded = Curves().At(before);
        // The curve's name is the file name without its extension.
        EXPECT_EQ(loaded.Name(), QStringLiteral("lowpass"));
        ASSERT_EQ(loaded.Points.Size(), measured.Size());
        // Every 97th point is compared: 0, 97, 194 and so on.
        for (std::size_t i = 0; i < measured.Size(); i += 97) {
            // The tolerance is relative: at 1 MHz, 1e-6 allows 1 Hz.
            EXPECT_NEAR(loaded.Points.Frequencies[i], measured.Frequencies[i], 1e-6 * measured.Frequencies[i]) << i;
            EXPECT_NEAR(loaded.Points.Levels[i], measured.Levels[i], 1e-4) << i;
            // std::remainder folds the difference into ±180°, so 359.9995° and -0.0005° both count
            // as no difference.
            EXPECT_NEAR(std::remainder(loaded.Points.Phases[i] - measured.Phases[i], 360.0), 0.0, 1e-3) << i;
        }
    }
    // the loaded curves are drawn
    TColouredCurve* level = nullptr;
    TColouredCurve* phase = nullptr;
    // Curve 2 is the second loaded one, after the measured curve 0 and the CSV curve 1.
    frmAPFGraphsFrame->GetCurve(2, level, phase);
    ASSERT_NE(level, nullptr);
}

TEST_F(FileCommandsTest, AllCurvesGoIntoOneCsvAndAnEmptyCurveIsNotExported)
{
    // Before any measurement there is nothing to export, so an error is given and no file is
    // created.
    Answer("nothing.csv", 1);
    Click("barBtn_APFGraphs_Export");
    EXPECT_FALSE(LastError().isEmpty());
    EXPECT_FALSE(std::filesystem::exists(FFolder / "nothing.csv"));

    Measure("through");
    frmAPFGraphsFrame->AddCurve();
    Measure("notch");
    // This leaves curve 0 measured with "through", curve 1 measured with "notch", and an empty
    // curve 2 that is current.
    frmAPFGraphsFrame->AddCurve(); // empty, current: left out of "all"
    // Filter 2 writes every curve that has points into one file. Two curves are therefore expected
    // out of three.
    Answer("all.csv", 2);
    Click("barBtn_APFGraphs_Export");
    std::vector<Vo::Analysis::TResponseCurve> curves;
    std::string error;
    ASSERT_TRUE(Vo::Formats::ReadCsv(ScratchFolder::ReadAll(FFolder / "all.csv"), curves, error)) << error;
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].Name, "АЧХ");
    // The second curve in the file is curve 1, the notch measurement.
    EXPECT_EQ(curves[1].Levels, Curves().At(1).Points.Levels);
}

TEST_F(FileCommandsTest, WhatCannotBeWrittenOrReadIsSaidWithTheReason)
{
    Measure("through");
    // The subfolder is never created, so writing the file must fail.
    Answer("no-such-folder/x.csv", 1);
    Click("barBtn_APFGraphs_Export");
    ASSERT_EQ(FDialogs->Errors.size(), 1u);
    EXPECT_EQ(FDialogs->Errors.back().Title, QStringLiteral("Ошибка записи файла"));
    EXPECT_TRUE(LastError().contains(QStringLiteral("x.csv")));

    std::ofstream(FFolder / "broken.csv") << "frequency_Hz,level_dB,phase_deg\n1e6,-3,10\n2e6,minus four,20\n";
    Answer("broken.csv");
    Click("barBtn_APFGraphs_LoadCurve");
    ASSERT_EQ(FDialogs->Errors.size(), 2u);
    EXPECT_EQ(FDialogs->Errors.back().Title, QStringLiteral("Кривая не загружена"));
    EXPECT_TRUE(LastError().contains(QStringLiteral("line 3"))) << LastError().toStdString();
    // A failed load adds no curve, so only the first one is left.
    EXPECT_EQ(Curves().Count(), 1);
}

TEST_F(FileCommandsTest, DifferenceWithTheCurrentCurveIsANewCurve)
{
    // With only one curve there is nothing to subtract, so an error is given and no choice list is
    // offered.
    Click("barBtn_APFGraphs_Difference"); // one curve only
    EXPECT_FALSE(LastError().isEmpty());
    EXPECT_TRUE(FDialogs->ChoiceItems.isEmpty());

    Measure("through");
    frmAPFGraphsFrame->AddCurve();
    Measure("lowpass");
    // The operator's answer to the choice dialog is its first entry.
    FDialogs->Choices.push_back(0);
    Click("barBtn_APFGraphs_Difference");
    // The current curve (1) is left out of the list, so only curve 0 is offered.
    EXPECT_EQ(FDialogs->ChoiceItems, QStringList{QStringLiteral("АЧХ")});
    ASSERT_EQ(Curves().Count(), 3);
    // The difference is added as curve 2, and curve 1 stays current.
    EXPECT_EQ(Curves().CurrentIndex(), 1);
    const TStoredCurve& difference = Curves().At(2);
    EXPECT_TRUE(difference.Name().endsWith(QStringLiteral(" − АЧХ")));
    ASSERT_EQ(difference.Points.Size(), 1024u);
    for (std::size_t i : {0u, 600u, 1023u})
        EXPECT_DOUBLE_EQ(difference.Points.Levels[i], Curves().At(1).Points.Levels[i] - Curves().At(0).Points.Levels[i]);
}

} // namespace
