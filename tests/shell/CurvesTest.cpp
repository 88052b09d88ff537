/*
 * Checks that stored curves and the legend option are held by the main window rather than by the
 * graphs panel, so they survive a disconnect and a switch of layout. MeasureInto sets the
 * simulated device and sweeps into the current curve. Reconnect disconnects, requires the graphs
 * panel to be gone, and connects again.
 */
#include "ShellFixture.h"

#include <QAbstractItemModel>
#include <QTreeView>

#include "graphs/CurveModel.h"
#include "graphs/Frameapfgraphs.h"
#include "graphs/Frameapfseries.h"
#include "widgets/ColouredCurve.h"

namespace {

class CurvesTest : public MainWindowTest {
protected:
    QStringList ListCaptions() const
    {
        QStringList captions;
        QAbstractItemModel* model = frmAPFSeriesFrame->listView->model();
        for (int i = 0; i < model->rowCount(); ++i)
            captions << model->data(model->index(i, 0)).toString();
        return captions;
    }
    void MeasureInto(const char* model)
    {
        FSim->SetDut(model, nullptr);
        Action("barBtn_APFVar_Measure")->trigger();
        ProcessEvents();
    }
    void Reconnect()
    {
        Action("barBtn_Gen_Disconnect")->trigger();
        ProcessEvents();
        ASSERT_EQ(frmAPFGraphsFrame, nullptr);
        Connect();
        ASSERT_NE(frmAPFGraphsFrame, nullptr);
    }
};

TEST_F(CurvesTest, StoredCurvesStayThroughADisconnectAndAModeSwitch)
{
    MakeWindow();
    Connect();
    MeasureInto("through");
    // The added curve becomes current, so the lowpass sweep fills the second curve.
    frmAPFGraphsFrame->AddCurve();
    MeasureInto("lowpass");
    const std::vector<double> lowpass = FWindow->Curves().Current().Points.Levels;
    // Each sweep gives 1024 points.
    ASSERT_EQ(lowpass.size(), 1024u);

    Reconnect();
    EXPECT_EQ(frmAPFGraphsFrame->CurveCount(), 2);
    const QStringList captions = ListCaptions();
    ASSERT_EQ(captions.size(), 2);
    EXPECT_EQ(captions[0], QStringLiteral("АЧХ"));
    EXPECT_TRUE(captions[1].startsWith(QStringLiteral("*New series "))); // still current
    TColouredCurve* level = nullptr;
    TColouredCurve* phase = nullptr;
    // GetCurve fills both pointers with the level and phase curves at that index.
    frmAPFGraphsFrame->GetCurve(1, level, phase);
    ASSERT_EQ(level->Count(), 1024);
    // Point 700 of the rebuilt level curve equals the stored sweep exactly.
    EXPECT_EQ(level->Point(700).y(), lowpass[700]);
    frmAPFGraphsFrame->GetCurve(0, level, phase);
    EXPECT_EQ(level->Count(), 1024);

    // to the generator layout and back
    Action("barBtn_Mode_Gen")->setEnabled(true);
    Action("barBtn_Mode_Gen")->trigger();
    ProcessEvents();
    EXPECT_EQ(frmAPFGraphsFrame, nullptr);
    Action("barBtn_Mode_APFVar")->trigger();
    ProcessEvents();
    ASSERT_NE(frmAPFGraphsFrame, nullptr);
    EXPECT_EQ(frmAPFGraphsFrame->CurveCount(), 2);

    // and the next sweep still goes into the current curve, not the first
    MeasureInto("through");
    // The through sweep lands in curve 1, so its level at point 700 no longer matches the lowpass
    // one.
    EXPECT_NE(FWindow->Curves().At(1).Points.Levels[700], lowpass[700]);
}

TEST_F(CurvesTest, LegendAndDistinctColoursAreOptionsOffUntilChosen)
{
    MakeWindow();
    Connect();
    EXPECT_FALSE(Action("barBtn_GraphAPF_Legend")->isChecked());
    EXPECT_FALSE(frmAPFGraphsFrame->LegendShown());
    frmAPFGraphsFrame->AddCurve();
    // Without distinct colours, a new curve gets pure blue.
    EXPECT_EQ(FWindow->Curves().At(1).LevelColour, QColor(0x00, 0x00, 0xFF));

    Action("barBtn_GraphAPF_Legend")->trigger();
    EXPECT_TRUE(frmAPFGraphsFrame->LegendShown());
    Action("barBtn_GraphAPF_DistinctColours")->trigger();
    frmAPFGraphsFrame->AddCurve();
    frmAPFGraphsFrame->AddCurve();
    // With distinct colours, new curves differ from blue and from each other, and each phase curve
    // shares its level curve's colour.
    const QColor third = FWindow->Curves().At(2).LevelColour;
    const QColor fourth = FWindow->Curves().At(3).LevelColour;
    EXPECT_NE(third, QColor(0x00, 0x00, 0xFF));
    EXPECT_NE(third, fourth);
    EXPECT_EQ(FWindow->Curves().At(2).PhaseColour, third);

    Reconnect(); // the new panel takes the option over
    EXPECT_TRUE(frmAPFGraphsFrame->LegendShown());
}

} // namespace
