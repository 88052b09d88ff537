/*
 * Tests the settings layer from the text parsers up to whole window restarts. The ReadSetting*
 * functions parse one stored text and reject anything outside their bounds or format. TSettings
 * builds on them: an invalid stored value reads back as the option's default, SetValue refuses
 * invalid values, and defaults are never written. RememberedWindowTest points the window at a
 * settings file in a scratch folder. It closes the window, rebuilds it, and checks that grid rows,
 * toggles, axes, dock layout, the reset command and the simulated device come back as expected.
 */
#include "ShellFixture.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QMainWindow>
#include <QSettings>

#include <cmath>
#include <limits>

#include "ScratchFolder.h"
#include "graphs/Frameapfgraphs.h"
#include "graphs/Frameapfgrsettings.h"
#include "panels/Frameapfvarmain.h"
#include "shell/CommandLine.h"
#include "shell/SettingText.h"
#include "shell/Settings.h"
#include "widgets/CursorTool.h"
#include "widgets/PropertyGrid.h"

#include <qwt_plot.h>

namespace {

// The number bounds here are -30 to 1e7. "-31" and "1e99" fail only on range, while the other
// rejected texts fail on format: units, spaces, commas, hex, nan, inf, empty, or a value past
// double range.
TEST(SettingText, ReadsOnlyWhatLiesWithinItsBounds)
{
    struct NumberCase {
        const char* text;
        bool accepted;
        double value;
    };
    const NumberCase numbers[] = {
        {"1000000", true, 1e6},   {"1e6", true, 1e6},     {"-26", true, -26.0},    {"2.5", true, 2.5},
        {"1e99", false, 0},       {"-31", false, 0},       {"nan", false, 0},       {"inf", false, 0},
        {"", false, 0},           {"12 Meg", false, 0},   {" 5", false, 0},        {"5,5", false, 0},
        {"0x10", false, 0},       {"1e400", false, 0},
    };
    for (const NumberCase& c : numbers) {
        const std::optional<double> value = ReadSettingNumber(c.text, -30.0, 1e7);
        EXPECT_EQ(value.has_value(), c.accepted) << c.text;
        // The value is compared only for accepted texts; rejected cases have nothing to compare.
        if (value && c.accepted) {
            EXPECT_EQ(*value, c.value) << c.text;
        }
    }

    EXPECT_EQ(ReadSettingBool("true"), true);
    EXPECT_EQ(ReadSettingBool("0"), false);
    EXPECT_EQ(ReadSettingBool("yes"), std::nullopt);
    EXPECT_EQ(ReadSettingBool("True "), std::nullopt);

    EXPECT_EQ(ReadSettingInteger("5", 1, 5), 5);
    EXPECT_EQ(ReadSettingInteger("6", 1, 5), std::nullopt);
    EXPECT_EQ(ReadSettingInteger("99999999999999999999", 1, 5), std::nullopt);
    EXPECT_EQ(ReadSettingInteger("2.0", 1, 5), std::nullopt);

    EXPECT_EQ(ReadSettingText("/home/инженер/замеры"), std::string("/home/инженер/замеры"));
    EXPECT_EQ(ReadSettingText("a\nb"), std::nullopt);
    EXPECT_EQ(ReadSettingText("\xC0\xAF"), std::nullopt);    // overlong
    EXPECT_EQ(ReadSettingText("\xED\xA0\x80"), std::nullopt); // a surrogate
    // One character over kMaxSettingText is enough to reject a text, even when every character is
    // plain ASCII.
    EXPECT_EQ(ReadSettingText(std::string(kMaxSettingText + 1, 'a')), std::nullopt);
}

// Checks that WriteSettingNumber keeps full precision and sign, down to -0.0, the largest double
// and the smallest denormal.
TEST(SettingText, EveryFiniteNumberWrittenReadsBackTheSame)
{
    for (double x : {0.0, -0.0, 1e6, 0.00036864, 1.0 / 3.0, -65.0, std::numeric_limits<double>::max(),
                     std::numeric_limits<double>::denorm_min()}) {
        // Both bounds overflow to infinity, so no finite value in the list can fail on range.
        const std::optional<double> back = ReadSettingNumber(WriteSettingNumber(x), -1e308 * 10, 1e308 * 10);
        ASSERT_TRUE(back.has_value()) << x;
        EXPECT_EQ(*back, x);
    }
}

// Each test gets its own scratch folder, so the settings file starts absent.
class SettingsFileTest : public ::testing::Test {
protected:
    QString File() const { return QString::fromStdString((FFolder / "tarven.conf").string()); }
    void Write(const char* text) const
    {
        QFile file(File());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    ScratchFolder FFolder;
};

// Each bad entry falls back to its option's default rather than being clamped. start_hz=1e99 reads
// as 1e6, level_db=3 as -26 and graph_filter=9 as 1. A relative folder or an unknown device reads
// as empty text. In-range entries such as end_hz=50000000 and level_min_db=-40 are kept.
TEST_F(SettingsFileTest, AHandEditedFileNeverGivesAValueOutOfRange)
{
    Write("[sweep]\n"
          "start_hz=1e99\n"
          "end_hz=50000000\n"
          "level_db=3\n"
          "start_phase_deg=nan\n"
          "time_per_point_s=0.01\n"
          "calibration_level_db=abc\n"
          "[axes]\n"
          "level_auto=maybe\n"
          "level_min_db=-40\n"
          "frequency_min_hz=\"1, 2\"\n"
          "phase_min_deg=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x6QPoint\\0\\0\\0\\0\\x1\\0\\0\\0\\x2)\n"
          "[dialogs]\n"
          "graph_filter=9\n"
          "graph_folder=relative/folder\n"
          "[simulator]\n"
          "device=teapot\n");
    const std::unique_ptr<TSettings> settings = TSettings::InFile(File());

    EXPECT_EQ(settings->Value(Option::SweepStartHz), 1e6);
    EXPECT_EQ(settings->Value(Option::SweepEndHz), 50e6);
    EXPECT_EQ(settings->Value(Option::SweepLevelDb), -26.0);
    EXPECT_EQ(settings->Value(Option::SweepStartPhaseDeg), 0.0);
    EXPECT_EQ(settings->Value(Option::SweepTimePerPointS), 0.01);
    EXPECT_EQ(settings->Value(Option::CalibrationLevelDb), -6.0);
    EXPECT_FALSE(settings->Value(Option::LevelAxisAuto));
    EXPECT_EQ(settings->Value(Option::LevelAxisMinDb), -40.0);
    EXPECT_EQ(settings->Value(Option::FreqAxisMinHz), 1e6);
    EXPECT_EQ(settings->Value(Option::PhaseAxisMinDeg), -90.0);
    EXPECT_EQ(settings->Value(Option::GraphSaveFilter), 1);
    EXPECT_EQ(settings->Value(Option::GraphSaveFolder), QString());
    EXPECT_EQ(settings->Value(Option::SimulatedDevice), QString());
    // An entry that failed to parse does not count as stored, even though its key is in the file.
    EXPECT_FALSE(settings->Stored(Option::SweepStartHz).has_value());
}

TEST_F(SettingsFileTest, ValuesRoundTripAndDefaultsAreNotStored)
{
    {
        const std::unique_ptr<TSettings> settings = TSettings::InFile(File());
        EXPECT_TRUE(settings->SetValue(Option::SweepStartHz, 2.5e6));
        // A refused SetValue returns false and leaves the earlier 2.5e6 in place, as the reread
        // below shows.
        EXPECT_FALSE(settings->SetValue(Option::SweepStartHz, 1e9)); // refused: the 2.5 MHz stays
        EXPECT_FALSE(settings->SetValue(Option::SweepLevelDb, std::nan("")));
        // -26 is the default level, so this call succeeds but stores nothing; the Stored check
        // below confirms it.
        EXPECT_TRUE(settings->SetValue(Option::SweepLevelDb, -26.0));
        EXPECT_TRUE(settings->SetValue(Option::SimulatedDevice, QStringLiteral("lowpass:fc=30Meg")));
        EXPECT_FALSE(settings->SetValue(Option::SimulatedDevice, QStringLiteral("teapot")));
        EXPECT_TRUE(settings->SetValue(Option::GraphSaveFolder, QStringLiteral("/tmp/замеры, 2")));
        EXPECT_TRUE(settings->SetValue(Option::FreqAxisAuto, false));
        // The byte value contains a zero byte, to show that raw bytes survive the file unchanged.
        settings->SetBytes("window/geometry", QByteArray("\x01\x02\x00\x03", 4));
    }
    const std::unique_ptr<TSettings> settings = TSettings::InFile(File());
    EXPECT_EQ(settings->Value(Option::SweepStartHz), 2.5e6);
    EXPECT_FALSE(settings->Stored(Option::SweepLevelDb).has_value());
    EXPECT_EQ(settings->Value(Option::SimulatedDevice), QStringLiteral("lowpass:fc=30Meg"));
    EXPECT_EQ(settings->Value(Option::GraphSaveFolder), QStringLiteral("/tmp/замеры, 2"));
    EXPECT_FALSE(settings->Value(Option::FreqAxisAuto));
    EXPECT_EQ(settings->Bytes("window/geometry"), QByteArray("\x01\x02\x00\x03", 4));

    // After Clear, every option reads its default again: 1e6 for the start frequency, and true for
    // the frequency axis toggle that was stored as false.
    settings->Clear();
    EXPECT_EQ(settings->Value(Option::SweepStartHz), 1e6);
    EXPECT_TRUE(settings->Value(Option::FreqAxisAuto));
}

TEST(Settings, ForgetfulSettingsKeepNothingAndTheUsersAreNotTouchedByTests)
{
    const std::unique_ptr<TSettings> forgetful = TSettings::Forgetful();
    forgetful->SetValue(Option::SweepStartHz, 2e6);
    EXPECT_EQ(forgetful->Value(Option::SweepStartHz), 1e6);
    EXPECT_TRUE(forgetful->FileName().isEmpty());

    // TestApplication makes sure the application exists before the user settings file name is
    // read.
    TestApplication();
    const QString user = TSettings::User()->FileName();
    // The test program's user settings must not resolve under the real home configuration folder.
    EXPECT_FALSE(user.startsWith(QDir::homePath() + QStringLiteral("/.config"))) << user.toStdString();
    EXPECT_TRUE(user.endsWith(QStringLiteral("Tarven/tarven.conf"))) << user.toStdString();
}

TEST(Settings, TheCommandLineCanAskForAReset)
{
    EXPECT_TRUE(TCommandLine::Parse({"--simulate", "--reset-settings"}).ResetSettings);
    EXPECT_FALSE(TCommandLine::Parse({"--simulate"}).ResetSettings);
    EXPECT_TRUE(TCommandLine::Usage().contains(QStringLiteral("--reset-settings")));
}

// The window remembers through a settings file in a scratch folder.
class RememberedWindowTest : public MainWindowTest {
protected:
    QString File() const { return QString::fromStdString((FFolder / "tarven.conf").string()); }
    // MakeWindow moves FSettings into the window, which leaves it empty, so each start needs a
    // fresh InFile.
    void MakeRememberingWindow()
    {
        FSettings = TSettings::InFile(File());
        MakeWindow();
    }
    void CloseWindow()
    {
        // Closing and processing events before reset lets the close-time save run while the window
        // still exists.
        FWindow->close();
        ProcessEvents();
        FWindow.reset();
    }
    static QString RowText(TPropertyGrid* grid, const char* row)
    {
        return TPropertyGrid::ValueText(grid->Row(QString::fromLatin1(row)));
    }
    QDockWidget* Dock(const char* caption) const
    {
        for (QDockWidget* dock : FWindow->findChildren<QDockWidget*>())
            if (dock->windowTitle() == QString::fromUtf8(caption))
                return dock;
        return nullptr;
    }

    ScratchFolder FFolder;
};

TEST_F(RememberedWindowTest, RowsTogglesAxesAndLayoutComeBackAtTheNextStart)
{
    MakeRememberingWindow();
    Connect();
    TPropertyGrid* sweep = frmAPFVarMainFrame->Grid();
    // The value is entered with a comma and shown back below with a point, "2.5 Meg".
    sweep->SetValue(QStringLiteral("vge_FreqRange_Fbeg"), TGridValue("2,5 Meg"));
    sweep->SetValue(QStringLiteral("vge_CenterLevel"), TGridValue("-12"));
    // An unreadable row is not stored, so after the restart the row shows its default, "160 Meg".
    sweep->SetValue(QStringLiteral("vge_FreqRange_Fend"), TGridValue("junk")); // not remembered
    TPropertyGrid* axes = frmAPFGrSettingsFrame->vGrid;
    axes->SetValue(QStringLiteral("vge_Ax_Level0"), TGridValue("-40"));
    axes->SetValue(QStringLiteral("vge_Ax_Level1"), TGridValue("10"));
    frmAPFGraphsFrame->SetCalibrLevel(-3.5);
    Action("dxBar_APFCursor_Synchro")->trigger();     // off
    Action("barBtn_GraphAPF_CursorsMode")->trigger(); // cursor mode
    Dock("Список графиков")->show();
    // The width is read after the events are processed, so the saved layout and the comparison
    // below use the same settled width.
    FWindow->findChild<QMainWindow*>("dxDockSiteMain")->resizeDocks({Dock("Параметры АФЧХ")}, {420}, Qt::Horizontal);
    ProcessEvents();
    const int paramsWidth = Dock("Параметры АФЧХ")->width();
    CloseWindow();

    MakeRememberingWindow();
    EXPECT_FALSE(Action("dxBar_APFCursor_Synchro")->isChecked());
    EXPECT_TRUE(Action("barBtn_GraphAPF_CursorsMode")->isChecked());
    EXPECT_FALSE(Action("barBtn_GraphAPF_ZoomMode")->isChecked());
    Connect();
    sweep = frmAPFVarMainFrame->Grid();
    EXPECT_EQ(RowText(sweep, "vge_FreqRange_Fbeg"), QStringLiteral("2.5 Meg"));
    EXPECT_EQ(RowText(sweep, "vge_FreqRange_Fend"), QStringLiteral("160 Meg"));
    EXPECT_EQ(RowText(sweep, "vge_CenterLevel"), QStringLiteral("-12"));
    EXPECT_EQ(RowText(sweep, "vge_Calibrate_Level"), QStringLiteral("-3.5"));
    // The remembered calibration level is restored both to the grid row and to the chart cursor.
    EXPECT_EQ(frmAPFGraphsFrame->chartCursorCalibrLevel->YValue(), -3.5);
    // the remembered axis is applied, not only shown
    EXPECT_EQ(frmAPFGraphsFrame->LevelAxisRange().Min, -40.0);
    EXPECT_EQ(frmAPFGraphsFrame->LevelAxisRange().Max, 10.0);
    EXPECT_EQ(frmAPFGraphsFrame->GraphMode(), 1);
    EXPECT_FALSE(frmAPFGraphsFrame->SynchroCursor());
    EXPECT_TRUE(Dock("Список графиков")->isVisible());
    EXPECT_EQ(Dock("Параметры АФЧХ")->width(), paramsWidth);

    // Measuring takes the remembered rows.
    Action("barBtn_APFVar_Measure")->trigger();
    // The generator receives the restored rows, 2.5e6 Hz and -12 dB, not only the grid display.
    EXPECT_EQ(FWindow->Generator()->APF()->GetFreqBeg(), 2.5e6);
    EXPECT_EQ(FWindow->Generator()->APF()->GetOutLevel(), -12.0);
}

TEST_F(RememberedWindowTest, TheFirstStartShowsTheFormsOwnRows)
{
    MakeRememberingWindow();
    Connect();
    TPropertyGrid* sweep = frmAPFVarMainFrame->Grid();
    // A row's default text comes from the form itself; "быстро" appears in it with nothing stored.
    const QString timeRow = RowText(sweep, "vge_StandTime");
    EXPECT_TRUE(timeRow.contains(QStringLiteral("быстро"))) << timeRow.toStdString();
    CloseWindow();

    // Nothing was changed, so nothing but the window's place was written.
    QSettings file(File(), QSettings::IniFormat);
    // Only keys under window/ and layout/ may be written when no setting was changed.
    for (const QString& key : file.allKeys())
        EXPECT_TRUE(key.startsWith(QStringLiteral("window/")) || key.startsWith(QStringLiteral("layout/")))
            << key.toStdString();

    MakeRememberingWindow();
    Connect();
    EXPECT_EQ(RowText(frmAPFVarMainFrame->Grid(), "vge_StandTime"), timeRow);
}

TEST_F(RememberedWindowTest, ResetReturnsEverythingToItsDefaultsAfterAYes)
{
    MakeRememberingWindow();
    Connect();
    frmAPFVarMainFrame->Grid()->SetValue(QStringLiteral("vge_CenterLevel"), TGridValue("-12"));
    Action("dxBar_APFCursor_ShowAlways")->trigger();
    CloseWindow();

    MakeRememberingWindow();
    Connect();
    // A refused confirmation must leave both the toggle and the stored row as they were, after
    // exactly one question.
    FDialogs->ConfirmAnswer = false;
    Action("barBtn_Gen_ResetSettings")->trigger();
    ProcessEvents();
    EXPECT_EQ(FDialogs->Questions.size(), 1u);
    EXPECT_TRUE(Action("dxBar_APFCursor_ShowAlways")->isChecked());
    EXPECT_EQ(RowText(frmAPFVarMainFrame->Grid(), "vge_CenterLevel"), QStringLiteral("-12"));

    FDialogs->ConfirmAnswer = true;
    Action("barBtn_Gen_ResetSettings")->trigger();
    ProcessEvents();
    EXPECT_FALSE(Action("dxBar_APFCursor_ShowAlways")->isChecked());
    // A confirmed reset rebuilds the layout, so the frame pointers are read again after it.
    ASSERT_NE(frmAPFVarMainFrame, nullptr); // the layout is built again, with the form's rows
    EXPECT_EQ(RowText(frmAPFVarMainFrame->Grid(), "vge_CenterLevel"), QStringLiteral("-26"));
    EXPECT_FALSE(frmAPFGraphsFrame->CursorsShowAlways());
    CloseWindow();

    // The restart shows that the reset also cleared the file, not only the open window.
    MakeRememberingWindow();
    EXPECT_FALSE(Action("dxBar_APFCursor_ShowAlways")->isChecked());
    Connect();
    EXPECT_EQ(RowText(frmAPFVarMainFrame->Grid(), "vge_CenterLevel"), QStringLiteral("-26"));
}

TEST_F(RememberedWindowTest, TheSimulatedDeviceInUseIsRemembered)
{
    MakeRememberingWindow();
    // Changing the device through the simulator is enough; closing the window stores it under
    // SimulatedDevice.
    FSim->SetDut("notch", nullptr);
    CloseWindow();
    EXPECT_EQ(TSettings::InFile(File())->Value(Option::SimulatedDevice), QStringLiteral("notch"));
}

} // namespace
