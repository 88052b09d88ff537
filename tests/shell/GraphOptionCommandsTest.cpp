#include "ShellFixture.h"

#include <QMenu>
#include <qwt_plot.h>

#include "ScratchFolder.h"
#include "graphs/Frameapfgraphs.h"
#include "graphs/Frameapfgrsettings.h"
#include "widgets/FrequencyScale.h"
#include "shell/Settings.h"
#include "widgets/PropertyGrid.h"

namespace {

class GraphOptionCommandsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        MakeWindow();
        Connect();
        ASSERT_NE(frmAPFGraphsFrame, nullptr);
    }
    void Reconnect()
    {
        Action("barBtn_Gen_Disconnect")->trigger();
        ProcessEvents();
        Connect();
        ASSERT_NE(frmAPFGraphsFrame, nullptr);
    }
};

TEST_F(GraphOptionCommandsTest, EveryOptionStartsOffSoTheGraphsLookAsBefore)
{
    for (const char* name : {"barBtn_GraphAPF_LogFreqAxis", "dxBar_APFCursor_MarkerLabels"}) {
        ASSERT_NE(Action(name), nullptr) << name;
        EXPECT_TRUE(Action(name)->isCheckable()) << name;
        EXPECT_FALSE(Action(name)->isChecked()) << name;
    }
    EXPECT_FALSE(frmAPFGraphsFrame->LogFreqAxis());
    EXPECT_FALSE(frmAPFGraphsFrame->MarkerLabels());

    // The log scale stands beside the other switch of the frequency axis.
    const QList<QAction*> graph = FWindow->findChild<QMenu*>("dxBarSubGraphAPF")->actions();
    const int shared = graph.indexOf(Action("barBtn_GraphAPF_FixedFreqAxis"));
    ASSERT_GE(shared, 0);
    EXPECT_EQ(graph.value(shared + 1), Action("barBtn_GraphAPF_LogFreqAxis"));
}

TEST_F(GraphOptionCommandsTest, TheLogAxisItemAndTheSettingsRowAreOneSwitchThatOutlivesTheLayout)
{
    Action("barBtn_GraphAPF_LogFreqAxis")->trigger();
    EXPECT_TRUE(HasLogFrequencyScale(*frmAPFGraphsFrame->chartA));
    EXPECT_TRUE(HasLogFrequencyScale(*frmAPFGraphsFrame->chartPh));
    EXPECT_TRUE(frmAPFGrSettingsFrame->vge_Ax_FreqLog->Value().Flag());

    // The row switches it back, and the menu item follows.
    TfrmAPFGrSettingsFrame& settings = *frmAPFGrSettingsFrame;
    settings.vGrid->SetValue(settings.vge_Ax_FreqLog, TGridValue::FromBool(false));
    emit settings.vGrid->RowCommitted(settings.vge_Ax_FreqLog);
    EXPECT_FALSE(Action("barBtn_GraphAPF_LogFreqAxis")->isChecked());
    EXPECT_FALSE(HasLogFrequencyScale(*frmAPFGraphsFrame->chartA));

    Action("barBtn_GraphAPF_LogFreqAxis")->trigger();
    Action("dxBar_APFCursor_MarkerLabels")->trigger();
    Reconnect();
    EXPECT_TRUE(HasLogFrequencyScale(*frmAPFGraphsFrame->chartA));
    EXPECT_TRUE(frmAPFGrSettingsFrame->vge_Ax_FreqLog->Value().Flag());
    EXPECT_TRUE(frmAPFGraphsFrame->MarkerLabels());
}

TEST_F(MainWindowTest, GraphOptionsComeBackAtTheNextStart)
{
    ScratchFolder folder;
    const QString file = QString::fromStdString((folder / "tarven.conf").string());
    FSettings = TSettings::InFile(file);
    MakeWindow();
    Action("barBtn_GraphAPF_LogFreqAxis")->trigger();
    Action("dxBar_APFCursor_MarkerLabels")->trigger();
    FWindow->close();
    ProcessEvents();
    FWindow.reset();

    FSettings = TSettings::InFile(file);
    MakeWindow();
    EXPECT_TRUE(Action("barBtn_GraphAPF_LogFreqAxis")->isChecked());
    EXPECT_TRUE(Action("dxBar_APFCursor_MarkerLabels")->isChecked());
    Connect();
    ASSERT_NE(frmAPFGraphsFrame, nullptr);
    EXPECT_TRUE(frmAPFGraphsFrame->LogFreqAxis());
    EXPECT_TRUE(frmAPFGraphsFrame->MarkerLabels());
}

} // namespace
