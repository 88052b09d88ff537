/*
 * Checks how the main window arranges its menu bars, status bars and dock panels at start-up, on
 * connecting and disconnecting, and on mode changes, using the MainWindowTest fixture. Each test
 * builds the window with MakeWindow, drives it by triggering named actions, and then inspects
 * widgets by object name, docks by caption inside the dock site, and the global frame pointers
 * that the panels set and clear. MakeWindow(false) makes Connect leave the default layout, as the
 * third test shows. ProcessEvents is called after actions whose layout changes land only once the
 * event loop runs.
 */
#include "ShellFixture.h"

#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

#include "graphs/Frameapfgraphs.h"
#include "graphs/Frameapfgrsettings.h"
#include "graphs/Frameapfseries.h"
#include "model/KelvoAPFVar.h"
#include "panels/Frameapfvarmain.h"
#include "panels/Framechannel.h"
#include "widgets/PropertyGrid.h"

namespace {

class LayoutTest : public MainWindowTest {
protected:
    // The dock site is a nested QMainWindow found by object name; every dock lookup and count goes
    // through it, so a dock parented elsewhere is never seen.
    QMainWindow* Site() const { return FWindow->findChild<QMainWindow*>("dxDockSiteMain"); }
    QDockWidget* Dock(const char* caption) const
    {
        // Returns the first dock whose title equals the UTF-8 caption exactly, or nullptr, so the
        // caption literals must match the titles character for character.
        for (QDockWidget* dock : Site()->findChildren<QDockWidget*>())
            if (dock->windowTitle() == QString::fromUtf8(caption))
                return dock;
        return nullptr;
    }
    bool Shown(const char* name) const
    {
        // A widget that does not exist counts as not shown, so a missing menu bar passes
        // EXPECT_FALSE just as a hidden one does; isVisible is also false while any ancestor is
        // hidden.
        auto* widget = FWindow->findChild<QWidget*>(QString::fromLatin1(name));
        return widget && widget->isVisible();
    }
    // findChildren searches recursively and counts hidden docks too, so a closed dock still counts
    // and only a deleted one drops out.
    int DockCount() const { return Site()->findChildren<QDockWidget*>().size(); }

    // The layout with nothing connected: only the default menu bar, no status bar, no docks, every
    // panel frame pointer null, Connect available and Disconnect not. It is checked both at
    // start-up and after a disconnect, so teardown has to restore every one of these.
    void ExpectDefaultLayout()
    {
        EXPECT_TRUE(Shown("menuBarDefault"));
        EXPECT_FALSE(Shown("menuBarGen"));
        EXPECT_FALSE(Shown("menuBarAPFVar"));
        EXPECT_FALSE(Shown("statBarGen"));
        EXPECT_FALSE(Shown("statBarAPFVar"));
        EXPECT_EQ(DockCount(), 0);
        EXPECT_EQ(frmAPFGraphsFrame, nullptr);
        EXPECT_EQ(frmAPFVarMainFrame, nullptr);
        EXPECT_EQ(frmAPFGrSettingsFrame, nullptr);
        EXPECT_EQ(frmAPFSeriesFrame, nullptr);
        EXPECT_TRUE(Action("barBtn_Gen_Connect")->isEnabled());
        EXPECT_FALSE(Action("barBtn_Gen_Disconnect")->isEnabled());
    }
};

TEST_F(LayoutTest, StartsWithTheMenuOnlyInFrequencyResponseModeWithNoWayBack)
{
    MakeWindow();
    ExpectDefaultLayout();
    // The window starts in frequency response mode, and the generator mode action is disabled, so
    // the operator has no way back to the generator layout.
    EXPECT_EQ(FWindow->Generator()->GetMode(), Vo::kmAPFVar);
    EXPECT_TRUE(Action("barBtn_Mode_APFVar")->isChecked());
    EXPECT_FALSE(Action("barBtn_Mode_Gen")->isChecked());
    EXPECT_FALSE(Action("barBtn_Mode_Gen")->isEnabled());
    EXPECT_EQ(frmMain, FWindow.get());
    EXPECT_EQ(FWindow->windowTitle(), QStringLiteral("Тарвен — имитатор"));
    // Creating the window runs no sweep.
    EXPECT_EQ(FSim->SweepCount(), 0u);
}

TEST_F(LayoutTest, ConnectingBuildsTheFrequencyResponseLayout)
{
    MakeWindow();
    Connect();

    EXPECT_TRUE(Shown("menuBarAPFVar"));
    EXPECT_FALSE(Shown("menuBarDefault"));
    EXPECT_TRUE(Shown("statBarAPFVar"));
    EXPECT_FALSE(Shown("statBarGen"));
    EXPECT_FALSE(Action("barBtn_Gen_Connect")->isEnabled());
    EXPECT_TRUE(Action("barBtn_Gen_Disconnect")->isEnabled());
    EXPECT_TRUE(FSim->IsFrequencyResponseMode());

    // The graphs fill the site; the parameters are on the left with the graph settings under
    // them, sharing a tab container with the hidden curve list.
    ASSERT_NE(frmAPFGraphsFrame, nullptr);
    // isAncestorOf accepts the graphs frame anywhere under the central widget, not only as that
    // widget itself.
    EXPECT_TRUE(Site()->centralWidget()->isAncestorOf(frmAPFGraphsFrame));
    QDockWidget* params = Dock("Параметры АФЧХ");
    QDockWidget* settings = Dock("Параметры графиков");
    QDockWidget* series = Dock("Список графиков");
    ASSERT_TRUE(params && settings && series);
    EXPECT_EQ(params->widget(), frmAPFVarMainFrame);
    EXPECT_EQ(settings->widget(), frmAPFGrSettingsFrame);
    EXPECT_EQ(series->widget(), frmAPFSeriesFrame);
    EXPECT_EQ(Site()->dockWidgetArea(params), Qt::LeftDockWidgetArea);
    EXPECT_EQ(Site()->dockWidgetArea(settings), Qt::LeftDockWidgetArea);
    // tabifiedDockWidgets(settings) lists the docks that share the settings' tab group; the series
    // list belongs to it yet stays hidden, since only the current tab of a group is visible.
    EXPECT_TRUE(Site()->tabifiedDockWidgets(settings).contains(series));
    EXPECT_TRUE(params->isVisible());
    EXPECT_TRUE(settings->isVisible());
    EXPECT_FALSE(series->isVisible());
    // The settings' top below the parameters' top puts them underneath, and the parameters' right
    // edge left of the graphs frame's origin mapped into the site puts them left of the graphs.
    EXPECT_GT(settings->geometry().top(), params->geometry().top());
    EXPECT_LT(params->geometry().right(), frmAPFGraphsFrame->mapTo(Site(), QPoint(0, 0)).x());

    // The layout ends with the calibration level at -6 dB and the commands refreshed.
    auto* ready = FWindow->findChild<QLabel*>("statBarAPFVarPanel0");
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready->text(), QStringLiteral("ГОТОВ"));
    // The ready panel shows its text with "active" false because nothing is measured yet;
    // Calibrate stays disabled until a measurement exists.
    EXPECT_FALSE(ready->property("active").toBool());
    EXPECT_FALSE(Action("barBtn_APFVar_Calibrate")->isEnabled());
    EXPECT_TRUE(Action("barBtn_APFVar_Measure")->isEnabled());
}

TEST_F(LayoutTest, ConnectingWithoutTheInstrumentKeepsTheMenuOnly)
{
    MakeWindow(false);
    Connect();
    ExpectDefaultLayout();
}

TEST_F(LayoutTest, DisconnectingTearsDownAndReconnectingBuildsFreshPanelsOverTheSameEngine)
{
    MakeWindow();
    Connect();
    // The engine pointer is kept across the disconnect so the test can check that the same object
    // survives with the range set on it.
    Vo::TKelvoAPFVar* engine = FWindow->Generator()->APF();
    engine->SetFreqRange(2e6, 20e6);

    Action("barBtn_Gen_Disconnect")->trigger();
    ProcessEvents();
    ExpectDefaultLayout();

    Connect();
    ASSERT_NE(frmAPFVarMainFrame, nullptr);
    // The rebuilt form shows its own default start of 1 Meg while the engine still holds 2e6, so
    // building the panels neither reads the engine back nor pushes the form into it; a count of 3
    // docks shows the old ones were removed, not kept beside the new ones.
    EXPECT_EQ(frmAPFVarMainFrame->Grid()->ValueText(frmAPFVarMainFrame->Grid()->Row("vge_FreqRange_Fbeg")),
              QStringLiteral("1 Meg")); // the form's value, not the engine's
    EXPECT_EQ(engine->GetFreqBeg(), 2e6);
    EXPECT_EQ(DockCount(), 3);
}

TEST_F(LayoutTest, ChoosingTheModeInUseSendsNothingAndRebuildsNothing)
{
    MakeWindow();
    Connect();
    const TfrmAPFGraphsFrame* graphs = frmAPFGraphsFrame;
    // History is cleared so that any frame sent by choosing the current mode would show; an empty
    // frame list and an unchanged graphs pointer mean nothing was sent and nothing rebuilt.
    FSim->ClearHistory();
    Action("barBtn_Mode_APFVar")->trigger();
    ProcessEvents();
    EXPECT_TRUE(FSim->Frames().empty());
    EXPECT_EQ(frmAPFGraphsFrame, graphs);
}

TEST_F(LayoutTest, GeneratorLayoutHoldsBothChannelsAndUpdateSendsTheirSineRows)
{
    MakeWindow();
    Connect();
    // The way back is closed to the operator; a test opens it.
    Action("barBtn_Mode_Gen")->setEnabled(true);
    Action("barBtn_Mode_Gen")->trigger();
    ProcessEvents();

    EXPECT_TRUE(Shown("menuBarGen"));
    EXPECT_TRUE(Shown("statBarGen"));
    EXPECT_FALSE(Shown("statBarAPFVar"));
    EXPECT_EQ(frmAPFGraphsFrame, nullptr);
    // In generator mode the two channel docks sit on opposite sides, and each frame reports its
    // channel number, 1 for A and 2 for B.
    QDockWidget* a = Dock("Канал A");
    QDockWidget* b = Dock("Канал B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(Site()->dockWidgetArea(a), Qt::LeftDockWidgetArea);
    EXPECT_EQ(Site()->dockWidgetArea(b), Qt::RightDockWidgetArea);
    auto* frameA = qobject_cast<TfrmChannelFrame*>(a->widget());
    auto* frameB = qobject_cast<TfrmChannelFrame*>(b->widget());
    ASSERT_TRUE(frameA && frameB);
    EXPECT_EQ(frameA->Number(), 1);
    EXPECT_EQ(frameB->Number(), 2);

    // Both channels closed: the apply pass sends its reset frame only; typed rows stay as typed.
    frameA->Grid()->SetValue("vgerSinF", TGridValue("12 Meg"));
    FSim->ClearHistory();
    Action("barBtn_Ch_Update")->trigger();
    // Opcodes lists the first byte of each frame sent; the protocol error text is streamed only
    // when the check fails.
    EXPECT_EQ(FSim->Opcodes(), std::vector<std::uint8_t>{0xF0}) << FSim->ProtocolErrorText();
    EXPECT_EQ(frameA->Grid()->ValueText(frameA->Grid()->Row("vgerSinF")), QStringLiteral("12 Meg"));

    // Channel A open: its typed sine reaches the instrument.
    FWindow->Generator()->ChannelA()->SetOpen(true);
    Action("barBtn_Ch_Update")->trigger();
    EXPECT_TRUE(FSim->Channel(1).Open);
    EXPECT_NEAR(FSim->Channel(1).FrequencyHz(), 12e6, 1.0);
    EXPECT_TRUE(FSim->ProtocolErrors().empty()) << FSim->ProtocolErrorText();
}

TEST_F(LayoutTest, ViewCommandsBringBackAClosedPanel)
{
    MakeWindow();
    Connect();
    QDockWidget* params = Dock("Параметры АФЧХ");
    // close() hides the dock without deleting it, so the same pointer stays valid once a view
    // command shows it again.
    params->close();
    EXPECT_FALSE(params->isVisible());
    Action("barBtn_ViewAPF_APFSettings")->trigger();
    EXPECT_TRUE(params->isVisible());
    // The series list starts hidden behind the settings tab; its view command has to make it
    // visible.
    Action("barBtn_ViewAPF_SeriesList")->trigger();
    EXPECT_TRUE(Dock("Список графиков")->isVisible());
}

TEST_F(LayoutTest, SimulatorMenuChoosesTheDeviceUnderTest)
{
    MakeWindow();
    QAction* lowpass = Action("barBtn_Sim_lowpass");
    ASSERT_NE(lowpass, nullptr);
    EXPECT_TRUE(Action("barBtn_Sim_through")->isChecked());
    lowpass->trigger();
    // rfind with position 0 returning 0 is a starts-with test; the through choice losing its check
    // shows the simulator choices act as one exclusive group.
    EXPECT_EQ(FSim->DutDescription().rfind("lowpass", 0), 0u) << FSim->DutDescription();
    EXPECT_FALSE(Action("barBtn_Sim_through")->isChecked());
}

} // namespace
