/*
 * Checks the graph settings frame's property grid against the charts of a TGraphsPanels fixture.
 * It covers the starting axis rows, how typed limits are parsed, corrected, applied and written
 * back, the Auto flags, and the cursor read-out rows. Typing goes through the grid's in-place line
 * edit with QTest key clicks. Type leaves the editor open so a test can cancel it or inspect it,
 * and Commit also posts the edit. Values appear in engineering notation, such as "20 Meg" for 20e6
 * or "-500 m" for -0.5.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <qwt_plot.h>

#include "GraphsPanels.h"
#include "common/Cmnroutines.h"
#include "common/DecimalSeparator.h"
#include "widgets/PropertyGrid.h"

namespace {

// The '.' separator fields are declared before P, so the separator is set before the panels are
// built and stays set until after they are destroyed.
class GraphSettingsTest : public ::testing::Test {
protected:
    TFixedDecimalSeparator FPoint{'.'};
    TScopedDecimalSeparator FSeparator{FPoint};
    TGraphsPanels P;
    TfrmAPFGrSettingsFrame& S = *P.Settings;
    TfrmAPFGraphsFrame& G = *P.Graphs;

    void SetUp() override
    {
        S.show();
        QApplication::setActiveWindow(&S);
    }

    QString Text(const TPropertyGridRow* row) const { return TPropertyGrid::ValueText(row); }
    bool Checked(const TPropertyGridRow* row) const
    {
        // A row counts as checked only if it holds a Bool value and that value is true; any other
        // kind counts as unchecked.
        return row->Value().Kind() == TGridValue::TKind::Bool && row->Value().Flag();
    }
    QLineEdit* Type(TPropertyGridRow* row, const QString& text)
    {
        // EXPECT_TRUE rather than ASSERT: a helper returning a value cannot use ASSERT, so a
        // failed open is recorded and typing goes on.
        EXPECT_TRUE(S.vGrid->OpenEditor(row));
        QLineEdit* line = S.vGrid->InplaceEditor()->LineEdit();
        // Selecting all first makes the typed text replace the old value instead of adding to it.
        line->selectAll();
        QTest::keyClicks(line, text);
        return line;
    }
    void Commit(TPropertyGridRow* row, const QString& text)
    {
        Type(row, text);
        // PostEdit commits the text, which the frame then parses, corrects and applies to the
        // charts.
        S.vGrid->PostEdit();
    }
    QwtInterval Axis(QwtPlot* chart, int axis)
    {
        chart->updateAxes();
        return chart->axisInterval(axis);
    }
    void PlaceCursors(int left, int right)
    {
        // The same left and right grid points go to both the level and the phase cursors in one
        // call.
        G.SetCursorFrequencies({P.GridX(left), P.GridX(right), P.GridX(left), P.GridX(right)},
                               cfLevelChart | cfPhaseChart);
    }
};

TEST_F(GraphSettingsTest, StartingRowsAreWrittenBackUnchangedAndSetTheAxes)
{
    // Starting limits are 1 to 160 Meg for frequency, -65 to 0 for level and -90 to 90 for phase.
    EXPECT_EQ(Text(S.vge_Ax_Freq0), "1 Meg");
    EXPECT_EQ(Text(S.vge_Ax_Freq1), "160 Meg");
    EXPECT_EQ(Text(S.vge_Ax_Level0), "-65");
    EXPECT_EQ(Text(S.vge_Ax_Level1), "0");
    EXPECT_EQ(Text(S.vge_Phx_Phase0), "-90");
    EXPECT_EQ(Text(S.vge_Phx_Phase1), "90");
    // Frequency Auto starts checked, so both bottom axes follow the data.
    EXPECT_TRUE(G.chartA->axisAutoScale(QwtPlot::xBottom));
    EXPECT_TRUE(G.chartPh->axisAutoScale(QwtPlot::xBottom));
    EXPECT_EQ(Axis(G.chartA, QwtPlot::yLeft).minValue(), -65.0);
    EXPECT_EQ(Axis(G.chartPh, QwtPlot::yLeft).maxValue(), 90.0);
    // A cursor frequency row stays empty until a cursor has been placed.
    EXPECT_TRUE(Text(S.vge_CursorA_FreqL).isEmpty());
}

TEST_F(GraphSettingsTest, FirstKeystrokeUnchecksAutoAndEscapeLeavesTheGraphsAlone)
{
    P.MeasureAndShow();
    const QwtInterval before = Axis(G.chartA, QwtPlot::xBottom);
    // A single keystroke is enough to clear Auto, before anything is committed.
    Type(S.vge_Ax_Freq0, "5");
    EXPECT_FALSE(Checked(S.vge_Ax_FreqAuto));
    S.vGrid->CancelEdit();
    // Cancelling the edit does not put Auto back.
    EXPECT_FALSE(Checked(S.vge_Ax_FreqAuto));
    EXPECT_TRUE(G.chartA->axisAutoScale(QwtPlot::xBottom));
    // The cancelled text never reached the chart, which keeps autoscaling.
    EXPECT_EQ(Axis(G.chartA, QwtPlot::xBottom).minValue(), before.minValue());

    // The same for the level and phase limits, upper rows included.
    Type(S.vge_Ax_Level1, "1");
    // The first keystroke clears Auto on an upper row too: here on the level row, and then on the
    // phase row, whose lower row is typed into.
    Type(S.vge_Phx_Phase0, "1");
    S.vGrid->CancelEdit();
    // Level Auto is checked again so that a new keystroke on the upper row can be seen to clear
    // it.
    S.vGrid->ChooseValue(S.vge_Ax_LevelAuto, TGridValue::FromBool(true));
    Type(S.vge_Ax_Level1, "1");
    EXPECT_FALSE(Checked(S.vge_Ax_LevelAuto));
    EXPECT_FALSE(Checked(S.vge_Phx_PhaseAuto));
}

TEST_F(GraphSettingsTest, CommittedLimitsAreCorrectedAppliedAndWrittenBack)
{
    struct TCase {
        TPropertyGridRow* Row;
        QString Typed;
        TPropertyGridRow* Lower;
        TPropertyGridRow* Upper;
        QString LowerText;
        QString UpperText;
        QwtPlot* Chart;
        int Axis;
        double Min;
        double Max;
    };
    // The cases are {row typed into, text, lower and upper rows, their expected texts, chart,
    // axis, expected bounds}; for example, "-0.5" typed into the upper level row reads back as
    // "-500 m".
    const TCase cases[] = {
        // Not a number: the axis' current bound, in engineering notation.
        {S.vge_Ax_Level0, "1,5.2", S.vge_Ax_Level0, S.vge_Ax_Level1, "-65", "0", G.chartA, QwtPlot::yLeft, -65.0, 0.0},
        // An empty text counts as 0.
        {S.vge_Ax_Level0, "", S.vge_Ax_Level0, S.vge_Ax_Level1, "0", "0", G.chartA, QwtPlot::yLeft, 0.0, 0.0},
        {S.vge_Ax_Level1, "-0.5", S.vge_Ax_Level0, S.vge_Ax_Level1, "-65", "-500 m", G.chartA, QwtPlot::yLeft, -65.0, -0.5},
        {S.vge_Phx_Phase1, "180", S.vge_Phx_Phase0, S.vge_Phx_Phase1, "-90", "180", G.chartPh, QwtPlot::yLeft, -90.0, 180.0},
        {S.vge_Ax_Freq0, "20meg", S.vge_Ax_Freq0, S.vge_Ax_Freq1, "20 Meg", "160 Meg", G.chartA, QwtPlot::xBottom, 20e6, 160e6},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        // Each case gets fresh panels, so a limit committed by one case cannot affect the next.
        TGraphsPanels fresh;
        TfrmAPFGrSettingsFrame& s = *fresh.Settings;
        // The rows of the fresh panel that the case names.
        auto same = [&](TPropertyGridRow* row) { return s.vGrid->Row(row->Name()); };
        // The fixture's rows belong to other panels, so they are looked up again by name in the
        // fresh grid.
        EXPECT_TRUE(s.vGrid->OpenEditor(same(c.Row)));
        QLineEdit* line = s.vGrid->InplaceEditor()->LineEdit();
        line->selectAll();
        // An empty case is made by deleting the selected text, since typing an empty string would
        // leave the old text in place.
        if (c.Typed.isEmpty())
            QTest::keyClick(line, Qt::Key_Delete);
        else
            QTest::keyClicks(line, c.Typed);
        s.vGrid->PostEdit();

        EXPECT_EQ(TPropertyGrid::ValueText(same(c.Lower)), c.LowerText);
        EXPECT_EQ(TPropertyGrid::ValueText(same(c.Upper)), c.UpperText);
        // After the commit, the open line edit shows the corrected text written back to the row.
        EXPECT_EQ(line->text(), TPropertyGrid::ValueText(same(c.Row)));
        // The fixture chart in the case only says which chart to check; the matching chart of the
        // fresh panels is used.
        QwtPlot* chart = c.Chart == G.chartA ? fresh.Graphs->chartA : fresh.Graphs->chartPh;
        EXPECT_FALSE(chart->axisAutoScale(c.Axis));
        // equal limits get a hair's width, or the axis would have no scale
        EXPECT_NEAR(chart->axisInterval(c.Axis).minValue(), c.Min, 1e-6);
        EXPECT_NEAR(chart->axisInterval(c.Axis).maxValue(), c.Max, 1e-6);
        // The empty-text case sets both bounds to 0, and this strict check proves the axis still
        // got a width.
        EXPECT_LT(chart->axisInterval(c.Axis).minValue(), chart->axisInterval(c.Axis).maxValue());
    }
}

TEST_F(GraphSettingsTest, UpperLimitBelowTheLowerIsRaisedToItOnBothCharts)
{
    // 500 K is below the 1 Meg lower limit.
    Commit(S.vge_Ax_Freq1, "500 K");
    EXPECT_EQ(Text(S.vge_Ax_Freq0), "1 Meg");
    // The upper limit is raised to meet the lower one, not the other way round.
    EXPECT_EQ(Text(S.vge_Ax_Freq1), "1 Meg");
    for (QwtPlot* chart : {G.chartA, G.chartPh}) {
        // A span of zero width is drawn as a hair's width around it.
        const QwtInterval axis = Axis(chart, QwtPlot::xBottom);
        // Both charts take the corrected limits, because the frequency axis is shared.
        EXPECT_FALSE(chart->axisAutoScale(QwtPlot::xBottom));
        EXPECT_NEAR(axis.minValue(), 1e6, 1.0);
        EXPECT_NEAR(axis.maxValue(), 1e6, 1.0);
        EXPECT_LT(axis.minValue(), axis.maxValue());
    }
}

TEST_F(GraphSettingsTest, CheckingFrequencyAutoScalesBothChartsAndUncheckingRestoresTheLimits)
{
    P.MeasureAndShow();
    // Unchecking Auto brings the stored 1 to 160 Meg limits back onto both charts.
    S.vGrid->ChooseValue(S.vge_Ax_FreqAuto, TGridValue::FromBool(false));
    for (QwtPlot* chart : {G.chartA, G.chartPh}) {
        EXPECT_FALSE(chart->axisAutoScale(QwtPlot::xBottom));
        EXPECT_EQ(Axis(chart, QwtPlot::xBottom).minValue(), 1e6);
        EXPECT_EQ(Axis(chart, QwtPlot::xBottom).maxValue(), 160e6);
    }
    // Checking Auto again makes both charts autoscale.
    S.vGrid->ChooseValue(S.vge_Ax_FreqAuto, TGridValue::FromBool(true));
    for (QwtPlot* chart : {G.chartA, G.chartPh})
        EXPECT_TRUE(chart->axisAutoScale(QwtPlot::xBottom));
}

TEST_F(GraphSettingsTest, LimitsFromElsewhereGoToBothCharts)
{
    // Limits set in code rewrite the rows and also uncheck Auto.
    S.SetFreqAxisLimits(20e6, 50e6);
    EXPECT_EQ(Text(S.vge_Ax_Freq0), "20 Meg");
    EXPECT_EQ(Text(S.vge_Ax_Freq1), "50 Meg");
    // Auto is cleared because both limits are now fixed.
    EXPECT_FALSE(Checked(S.vge_Ax_FreqAuto));
    for (QwtPlot* chart : {G.chartA, G.chartPh}) {
        EXPECT_EQ(Axis(chart, QwtPlot::xBottom).minValue(), 20e6);
        EXPECT_EQ(Axis(chart, QwtPlot::xBottom).maxValue(), 50e6);
    }
}

TEST_F(GraphSettingsTest, CursorMovesRewriteTheReadouts)
{
    P.MeasureAndShow();
    // Grid points 100 and 300 on both charts.
    PlaceCursors(100, 300);

    TCursorPositions a;
    TCursorPositions ph;
    G.GetCursorPositions(a, ph);
    EXPECT_EQ(a.LeftX, P.GridX(100));
    EXPECT_EQ(Text(S.vge_CursorA_LevL), QString::asprintf("%f", a.LeftY));
    EXPECT_EQ(Text(S.vge_CursorA_LevR), QString::asprintf("%f", a.RightY));
    EXPECT_EQ(Text(S.vge_CursorA_LevDelta), QString::asprintf("%f", a.RightY - a.LeftY));
    // Slope is the level difference over the frequency difference, formatted with %g, while the
    // levels use %f.
    EXPECT_EQ(Text(S.vge_CursorA_Slope), QString::asprintf("%g", (a.RightY - a.LeftY) / (a.RightX - a.LeftX)));
    EXPECT_TRUE(Text(S.vge_CursorA_FreqL).endsWith(" Meg"));
    EXPECT_EQ(Text(S.vge_CursorPh_PhL), QString::asprintf("%f", ph.LeftY));

    // Left and right at one frequency make the frequency difference zero.
    PlaceCursors(200, 200);
    EXPECT_EQ(Text(S.vge_CursorA_FreqDelta), "0");
    // With a zero span, the slope reads "INF" on both charts instead of dividing by zero.
    EXPECT_EQ(Text(S.vge_CursorA_Slope), "INF");
    EXPECT_EQ(Text(S.vge_CursorPh_Slope), "INF");
}

TEST_F(GraphSettingsTest, WithoutSynchronousCursorsBothReadoutsStillRefresh)
{
    P.MeasureAndShow();
    // Synchronous cursors are off, so a move on the level chart does not carry over to the phase
    // chart.
    G.SetSynchroCursor(false);
    PlaceCursors(100, 300);
    // Only the level cursors move; the zeros in the phase fields are not applied because only
    // cfLevelChart is given.
    G.SetCursorFrequencies({P.GridX(500), P.GridX(600), 0, 0}, cfLevelChart);
    // The phase cursor stays at grid point 100.
    EXPECT_EQ(G.chartCursorPhleft->XValue(), P.GridX(100));
    TCursorPositions a;
    TCursorPositions ph;
    G.GetCursorPositions(a, ph);
    // The phase read-out is still rewritten from the current phase cursor positions, even though
    // only the level chart was changed.
    EXPECT_EQ(Text(S.vge_CursorPh_PhL), QString::asprintf("%f", ph.LeftY));
    EXPECT_EQ(Text(S.vge_CursorA_LevL), QString::asprintf("%f", a.LeftY));
}

TEST_F(GraphSettingsTest, TypedCursorFrequencyMovesTheCursorAndJunkLeavesIt)
{
    P.MeasureAndShow();
    // A typed frequency moves the cursor to the nearest grid point.
    Commit(S.vge_CursorA_FreqL, "30 Meg");
    const int i = G.chSer_A->NearestIndex(30e6);
    // The cursor stands on the grid point nearest 30 MHz, and the row is rewritten to show that
    // point's frequency.
    EXPECT_EQ(G.chartCursorAleft->XValue(), P.GridX(i));
    EXPECT_EQ(Text(S.vge_CursorA_FreqL), QString::fromStdString(FormatEngText(P.GridX(i), "%g %s", "%g")));
    // Its row had no value: the right cursor stayed, the synchronous phase cursor followed.
    EXPECT_EQ(G.chartCursorAright->XValue(), 0.0);
    EXPECT_EQ(G.chartCursorPhleft->XValue(), P.GridX(i));

    // Text that does not parse leaves the cursor where it was, and the row shows its frequency
    // again.
    Commit(S.vge_CursorA_FreqL, "--1");
    EXPECT_EQ(G.chartCursorAleft->XValue(), P.GridX(i));
    EXPECT_EQ(Text(S.vge_CursorA_FreqL), QString::fromStdString(FormatEngText(P.GridX(i), "%g %s", "%g")));

    // The phase right cursor's row snaps to the phase curve's nearest grid point in the same way.
    Commit(S.vge_CursorPh_FreqR, "100 Meg");
    EXPECT_EQ(G.chartCursorPhright->XValue(), P.GridX(G.chSer_Ph->NearestIndex(100e6)));
}

} // namespace
