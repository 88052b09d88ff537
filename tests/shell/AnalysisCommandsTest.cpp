/*
 * Drives the cursor-to-analysis commands and the analysis status line in a connected window. The
 * simulator is given a device model and a sweep is measured. The results are compared with
 * AnalyzeResponse run again on the current curve's points. Edge positions get half a grid step of
 * tolerance, because cursors land on grid frequencies, and mouse clicks on the level chart's
 * canvas choose the active cursor.
 */
#include "ShellFixture.h"

#include <QLabel>
#include <QMouseEvent>
#include <qwt_plot.h>

#include "analysis/ResponseAnalysis.h"
#include "graphs/AnalysisText.h"
#include "graphs/CurveModel.h"
#include "graphs/Frameapfgraphs.h"
#include "widgets/CursorTool.h"

namespace {

using Vo::Analysis::TResponseAnalysis;

class AnalysisCommandsTest : public ConnectedWindowTest {
protected:
    // Events are processed after the measure command so the sweep reaches the graphs before any
    // check.
    void MeasureOn(const char* device)
    {
        ASSERT_TRUE(FSim->SetDut(device, nullptr)) << device;
        Action("barBtn_APFVar_Measure")->trigger();
        ProcessEvents();
    }
    // A failed analysis fails the expectation but still yields a default result, so the caller can
    // go on.
    TResponseAnalysis Analysis() const
    {
        const auto analysis = Vo::Analysis::AnalyzeResponse(frmAPFGraphsFrame->Curves().Current().Points);
        EXPECT_TRUE(analysis.has_value());
        return analysis.value_or(TResponseAnalysis{});
    }
    QLabel* Line() const { return FWindow->findChild<QLabel*>("statBarAPFVarAnalysis"); }
    // Half the step of the frequency grid: how near a cursor snapped to a frequency stands.
    double HalfStep() const
    {
        const auto& f = frmAPFGraphsFrame->Curves().Current().Points.Frequencies;
        // This assumes evenly spaced frequencies; for example, 1 MHz to 100 MHz over 100 points
        // gives a 1 MHz step, so 0.5 MHz.
        return (f.back() - f.front()) / (f.size() - 1) / 2.0;
    }
    void Click(int x, Qt::MouseButton button)
    {
        QwtPlot& chart = *frmAPFGraphsFrame->chartA;
        // The press carries the button and the release carries none, as a real click does; the
        // point is in canvas coordinates.
        const QPoint at(x, 40);
        QMouseEvent press(QEvent::MouseButtonPress, at, chart.canvas()->mapToGlobal(at), button, button,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, chart.canvas()->mapToGlobal(at), button, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(chart.canvas(), &press);
        QApplication::sendEvent(chart.canvas(), &release);
    }
};

TEST_F(AnalysisCommandsTest, TheAnalysisLineIsHiddenUntilAskedForThenFollowsEverySweep)
{
    MeasureOn("bandpass:f0=50Meg,q=5");
    ASSERT_NE(Line(), nullptr);
    EXPECT_FALSE(Action("barBtn_ViewAPF_AnalysisLine")->isChecked());
    EXPECT_FALSE(Line()->isVisible());

    Action("barBtn_ViewAPF_AnalysisLine")->trigger();
    EXPECT_TRUE(Line()->isVisible());
    const auto& curve = frmAPFGraphsFrame->Curves().Current().Points;
    EXPECT_EQ(Line()->text().toStdString(), AnalysisLineText(Analysis(), curve));
    EXPECT_TRUE(Line()->text().contains(QStringLiteral("Q ")));

    // Without triggering the action again, the line is rewritten for the next sweep.
    MeasureOn("notch:f0=50Meg,q=5");
    EXPECT_EQ(Line()->text().toStdString(), AnalysisLineText(Analysis(), curve));
    EXPECT_TRUE(Line()->text().contains(QStringLiteral("режекция")));
}

TEST_F(AnalysisCommandsTest, TheActiveCursorGoesToTheFiguresOfTheAnalysis)
{
    MeasureOn("bandpass:f0=50Meg,q=5");
    const TResponseAnalysis a = Analysis();
    ASSERT_TRUE(a.LowerEdgeHz && a.UpperEdgeHz);
    TCursorTool* left = frmAPFGraphsFrame->chartCursorAleft;
    TCursorTool* right = frmAPFGraphsFrame->chartCursorAright;

    // Going to the peak sets both coordinates exactly, and the phase chart's left cursor follows
    // to the same frequency.
    Action("dxBar_APFCursor_ToPeak")->trigger(); // the left one, active at first
    EXPECT_EQ(left->XValue(), a.Peak.Hz);
    EXPECT_EQ(left->YValue(), a.Peak.Db);
    EXPECT_EQ(frmAPFGraphsFrame->chartCursorPhleft->XValue(), a.Peak.Hz); // synchronous

    // Cursor mode plus a right click makes the right cursor active. From then on the commands move
    // it, and the left one stays at the peak.
    Action("barBtn_GraphAPF_CursorsMode")->trigger();
    Click(300, Qt::RightButton); // the right one is active now
    Action("dxBar_APFCursor_ToUpperEdge")->trigger();
    EXPECT_NEAR(right->XValue(), *a.UpperEdgeHz, HalfStep());
    EXPECT_EQ(left->XValue(), a.Peak.Hz);
    Action("dxBar_APFCursor_ToLowerEdge")->trigger();
    EXPECT_NEAR(right->XValue(), *a.LowerEdgeHz, HalfStep());
    Action("dxBar_APFCursor_ToMinimum")->trigger();
    EXPECT_EQ(right->XValue(), a.Minimum.Hz);
}

TEST_F(AnalysisCommandsTest, AnEdgeTheCurveDoesNotCrossMovesNothing)
{
    // A third-order lowpass has no lower edge, so the command leaves the cursor where the peak
    // command put it.
    MeasureOn("lowpass:fc=30Meg,order=3");
    ASSERT_FALSE(Analysis().LowerEdgeHz);
    Action("dxBar_APFCursor_ToPeak")->trigger();
    const double before = frmAPFGraphsFrame->chartCursorAleft->XValue();
    Action("dxBar_APFCursor_ToLowerEdge")->trigger();
    EXPECT_EQ(frmAPFGraphsFrame->chartCursorAleft->XValue(), before);
}

TEST_F(AnalysisCommandsTest, TrackingKeepsTheCursorActiveWhenItBeganOnThePeakOfEverySweep)
{
    MeasureOn("bandpass:f0=50Meg,q=5");
    // Tracking binds the cursor active at that moment, the left one, to the peak of later sweeps.
    Action("dxBar_APFCursor_TrackPeak")->trigger();
    TCursorTool* left = frmAPFGraphsFrame->chartCursorAleft;
    EXPECT_EQ(left->XValue(), Analysis().Peak.Hz);

    // The right cursor becomes active; the left one stays the one kept on the peak.
    Action("barBtn_GraphAPF_CursorsMode")->trigger();
    Click(300, Qt::RightButton);
    const double right = frmAPFGraphsFrame->chartCursorAright->XValue();
    MeasureOn("bandpass:f0=90Meg,q=5");
    EXPECT_EQ(left->XValue(), Analysis().Peak.Hz);
    // Above 80 MHz shows the cursor followed the new 90 MHz peak rather than staying at 50 MHz.
    EXPECT_GT(left->XValue(), 80e6);
    EXPECT_EQ(frmAPFGraphsFrame->chartCursorAright->XValue(), right);

    // A second trigger turns tracking off, so the 30 MHz sweep leaves the left cursor where it
    // was.
    Action("dxBar_APFCursor_TrackPeak")->trigger(); // off
    MeasureOn("bandpass:f0=30Meg,q=5");
    EXPECT_GT(left->XValue(), 80e6);
}

} // namespace
