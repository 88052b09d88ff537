/*
 * Tests the graphs frame of a TGraphsPanels fixture end to end. It covers drawing measurements
 * into curves, the rules for adding, selecting and deleting curves, the cursors and calibration
 * line moved by synthetic mouse events, zooming and panning of the frequency axis shared by the
 * level chart chartA and the phase chart chartPh, and saving a chart to files. Mouse positions
 * come from CanvasPoint, which turns data values into canvas pixels, so tests name places by curve
 * points rather than fixed pixels. SaveGraph is checked per format code: 1 writes a bitmap, 2 a
 * one-page PDF, 3 and 4 files that begin with fixed records, and other codes write nothing.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <qwt_plot.h>

#include "GraphsPanels.h"
#include "common/Cmnroutines.h"
#include "model/ValueCodes.h"
#include "panels/Frameapfvarmain.h"
#include "widgets/PropertyGrid.h"

namespace {

// Each test builds its own panels, so curves, cursors and zoom state never carry over from one
// test to the next.
class GraphsPanelTest : public ::testing::Test {
protected:
    TGraphsPanels P;
    TfrmAPFGraphsFrame& G = *P.Graphs;

    // updateAxes recomputes the scales before the bottom interval is read, so the value reflects
    // the latest data, zoom or pan.
    QwtInterval FreqAxis(QwtPlot* chart)
    {
        chart->updateAxes();
        return chart->axisInterval(QwtPlot::xBottom);
    }
    QPoint PointOf(QwtPlot* chart, TColouredCurve* series, int i)
    {
        // Maps point i of a curve to canvas pixels, so a press lands on a known sample whatever
        // the axis scale is.
        const QPointF p = series->Point(i);
        return CanvasPoint(*chart, p.x(), p.y());
    }
};

TEST_F(GraphsPanelTest, MeasurementIsDrawnIntoTheCurrentCurveOnTheEngineGrid)
{
    // The fixture's measurement fills the current curve with 1024 points.
    P.MeasureAndShow();

    ASSERT_EQ(G.chSer_A->Count(), 1024);
    ASSERT_EQ(G.chSer_Ph->Count(), 1024);
    for (int i : {0, 1, 512, 1023}) {
        SCOPED_TRACE(i);
        // Both curves share the engine's frequency grid as x values.
        EXPECT_EQ(G.chSer_A->Point(i).x(), P.GridX(i));
        EXPECT_EQ(G.chSer_Ph->Point(i).x(), P.GridX(i));
        // The fixture's level codes fall along the grid: point 0 gets code 1023 and point 1023
        // gets code 0.
        EXPECT_DOUBLE_EQ(G.chSer_A->Point(i).y(), Vo::LevelFromMeterCode(static_cast<std::uint32_t>(1023 - i)));
        // Phase codes step by 16 per point, so i = 512 gives 8192, and the plotted phase is
        // shifted by -90.
        EXPECT_DOUBLE_EQ(G.chSer_Ph->Point(i).y(), Vo::PhaseFromCode(static_cast<std::uint32_t>(16 * i % 16384)) - 90.0);
    }
    // A second measurement replaces the points rather than adding to them.
    P.MeasureAndShow();
    // The count is still 1024, not 2048.
    EXPECT_EQ(G.chSer_A->Count(), 1024);
}

TEST_F(GraphsPanelTest, PhasePointsArePaleWhereTheLevelIsAtOrBelowMinus60dB)
{
    // Level codes 255 (exactly -60 dB), 256 (just above), 0 (floor) and 1023 (0 dB) in turn.
    static const std::uint16_t codes[] = {255, 256, 0, 1023};
    // The four level codes repeat every four points, and the phase code is 1024 at every point.
    P.Meter.Measure([](int i) { return codes[i % 4]; }, [](int) { return std::uint16_t(1024); });
    G.ShowMeasurement();

    // This fixed pale colour marks phase points whose level is too low to trust.
    const QColor pale(0xC8, 0xE4, 0xFF);
    const QColor own = G.chSer_Ph->Colour();
    // Positions 0 and 2 (codes 255 and 0) are pale, while positions 1 and 3 (codes 256 and 1023)
    // keep the curve's own colour; the second loop round repeats the pattern at points 4 to 7.
    const QColor expected[] = {pale, own, pale, own};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(G.chSer_Ph->PointColour(i), expected[i % 4]);
        // Only the phase curve is tinted; level points always keep the level curve's colour.
        EXPECT_EQ(G.chSer_A->PointColour(i), G.chSer_A->Colour());
    }
}

TEST_F(GraphsPanelTest, NewCurveTakesTheNextMeasurementAndTheOldOneKeepsItsPoints)
{
    P.MeasureAndShow();
    // Curve 0's level at point 10 is kept so the test can later show that the next measurement
    // left curve 0 alone.
    const double firstLevel = G.chSer_A->Point(10).y();
    // The new curve becomes current and starts with no points.
    G.AddCurve();
    TColouredCurve* level = nullptr;
    TColouredCurve* phase = nullptr;
    ASSERT_TRUE(G.GetCurve(1, level, phase));
    EXPECT_EQ(level->Count(), 0);
    // The level and phase halves of one curve share one title.
    EXPECT_EQ(level->title().text(), phase->title().text());
    EXPECT_TRUE(level->title().text().startsWith("New series "));

    // The flat codes make this measurement easy to tell apart from the first one.
    P.Meter.Measure([](int) { return std::uint16_t(500); }, [](int) { return std::uint16_t(0); });
    G.ShowMeasurement();

    EXPECT_EQ(level->Count(), 1024);
    // chSer_A still holds curve 0's first measurement, so only the current curve receives new
    // points.
    EXPECT_EQ(G.chSer_A->Point(10).y(), firstLevel);
    // All cursors, the calibration line included, are moved onto the new current curve's series.
    EXPECT_EQ(G.chartCursorAleft->Series(), level);
    EXPECT_EQ(G.chartCursorCalibrLevel->Series(), level);
    EXPECT_EQ(G.chartCursorPhright->Series(), phase);
}

TEST_F(GraphsPanelTest, CurveRulesOfSelectAndDelete)
{
    EXPECT_EQ(G.CurveCount(), 1);
    G.DeleteCurve(0); // the last curve stays
    EXPECT_EQ(G.CurveCount(), 1);

    for (int i = 0; i < 4; ++i)
        G.AddCurve(); // curves 0..4, 4 current
    TColouredCurve* level[5];
    TColouredCurve* phase[5];
    for (std::uint16_t i = 0; i < 5; ++i)
        G.GetCurve(i, level[i], phase[i]);

    G.DeleteCurve(9); // beyond the curves
    // 0xFFFF lies beyond the curves and is ignored, as the unchanged count of 5 shows.
    G.SelectCurve(0xFFFF);
    EXPECT_EQ(G.CurveCount(), 5);
    TColouredCurve* l = nullptr;
    TColouredCurve* p = nullptr;
    // GetCurve reports an index beyond the curves by returning false and leaving both pointers
    // null.
    EXPECT_FALSE(G.GetCurve(5, l, p));
    EXPECT_EQ(l, nullptr);
    EXPECT_EQ(p, nullptr);

    G.SelectCurve(3);
    G.DeleteCurve(3); // current at 3: curve 2 becomes current
    ASSERT_EQ(G.CurveCount(), 4);
    EXPECT_TRUE(G.GetCurve(2, l, p));
    // Deleting a curve keeps the other curve objects, so the pointer saved for curve 2 still
    // matches.
    EXPECT_EQ(l, level[2]);
    // The cursors move to the new current curve's series.
    EXPECT_EQ(G.chartCursorPhleft->Series(), phase[2]);

    G.SelectCurve(0);
    G.DeleteCurve(0); // current at 0: the former curve 1 becomes current
    ASSERT_EQ(G.CurveCount(), 3);
    EXPECT_TRUE(G.GetCurve(0, l, p));
    // Indices above the deleted one shift down by one: the old curve 1 is now at index 0.
    EXPECT_EQ(l, level[1]);
    EXPECT_EQ(G.chartCursorAright->Series(), level[1]);

    G.DeleteCurve(2); // not current: the current one stays current
    EXPECT_TRUE(G.GetCurve(0, l, p));
    EXPECT_EQ(G.CurveCount(), 2);
}

// The cursors the operator left at two frequencies show, after each change of the current curve,
// that curve's values there, in the cursors and in the read-outs; cursors never placed stay off
// the data.
TEST_F(GraphsPanelTest, PlacedCursorsShowTheCurrentCurveAtTheirFrequencies)
{
    P.MeasureAndShow();
    EXPECT_FALSE(G.CursorsOnCurve(false));
    EXPECT_EQ(G.chartCursorAleft->XValue(), 0.0); // a measurement does not place cursors

    TCursorFrequencies f;
    f.ALeft = P.GridX(300);
    f.ARight = P.GridX(700);
    G.SetCursorFrequencies(f, cfLevelChart); // synchronous: the phase cursors follow
    TColouredCurve* level[2] = {};
    TColouredCurve* phase[2] = {};
    G.GetCurve(0, level[0], phase[0]);

    // Checks that the cursor frequencies stay at grid points 300 and 700 while the y values and
    // the %f read-outs follow the curve given by index.
    const auto expectShowing = [&](int curve, const char* when) {
        SCOPED_TRACE(when);
        const TColouredCurve* l = level[curve];
        const TColouredCurve* p = phase[curve];
        EXPECT_EQ(G.chartCursorAleft->XValue(), P.GridX(300));
        EXPECT_EQ(G.chartCursorAleft->YValue(), l->Point(300).y());
        EXPECT_EQ(G.chartCursorAright->YValue(), l->Point(700).y());
        EXPECT_EQ(G.chartCursorPhleft->YValue(), p->Point(300).y());
        EXPECT_EQ(G.chartCursorPhright->YValue(), p->Point(700).y());
        EXPECT_EQ(TPropertyGrid::ValueText(P.Settings->vge_CursorA_LevL), QString::asprintf("%f", l->Point(300).y()));
        EXPECT_EQ(TPropertyGrid::ValueText(P.Settings->vge_CursorPh_PhR), QString::asprintf("%f", p->Point(700).y()));
        EXPECT_TRUE(G.CursorsOnCurve(false));
        EXPECT_TRUE(G.CursorsOnCurve(true));
    };
    // flat builds a generator that returns the same code for every point.
    const auto flat = [](std::uint16_t code) { return [code](int) { return code; }; };

    P.Meter.Measure(flat(800), flat(1000));
    G.ShowMeasurement();
    expectShowing(0, "after a measurement");

    G.AddCurve();
    G.GetCurve(1, level[1], phase[1]);
    EXPECT_FALSE(G.CursorsOnCurve(false)); // a new curve has no points yet
    P.Meter.Measure(flat(600), flat(3000));
    G.ShowMeasurement();
    expectShowing(1, "after measuring into a new curve");

    G.SelectCurve(0);
    expectShowing(0, "after choosing the first curve");

    G.DeleteCurve(0); // the current one goes: the other becomes current
    // After the deletion the former curve 1 sits at index 0, so slot 0 of both arrays now points
    // to it.
    level[0] = level[1];
    phase[0] = phase[1];
    expectShowing(0, "after deleting the current curve");
}

TEST_F(GraphsPanelTest, CursorModeButtonsPlaceTheCursorsOnThePointsOfTheirCurve)
{
    P.MeasureAndShow();
    // With synchronous cursors off, the phase cursors must stay where they are; mode 1 is the
    // cursor mode.
    G.SetSynchroCursor(false);
    G.SetGraphMode(1);
    ASSERT_TRUE(G.chartCursorAleft->IsActive());

    // A press a little beside point 100 snaps to it.
    const QPoint at100 = PointOf(G.chartA, G.chSer_A, 100) + QPoint(0, 15);
    // A press followed by a release with no move in between places the left cursor.
    SendMouse(*G.chartA, QEvent::MouseButtonPress, at100, Qt::LeftButton);
    SendMouse(*G.chartA, QEvent::MouseButtonRelease, at100, Qt::LeftButton);
    // The expected index comes from the pressed pixel's frequency, so pixel rounding cannot make
    // the check fail.
    const int nearest = G.chSer_A->NearestIndex(G.chartA->invTransform(QwtPlot::xBottom, at100.x()));
    EXPECT_EQ(G.chartCursorAleft->XValue(), P.GridX(nearest));
    EXPECT_EQ(G.chartCursorAleft->YValue(), G.chSer_A->Point(nearest).y());
    // Fifteen pixels below point 100 still snaps to within three grid points of it.
    EXPECT_NEAR(nearest, 100, 3);

    // The right button carries the right cursor while it is held, and lets go on release.
    const QPoint at700 = PointOf(G.chartA, G.chSer_A, 700);
    // The move to at900 below happens after the release and must not drag the cursor along.
    const QPoint at900 = PointOf(G.chartA, G.chSer_A, 900);
    // The right press starts at point 500, and the cursor travels to point 700 while the button is
    // held.
    SendMouse(*G.chartA, QEvent::MouseButtonPress, PointOf(G.chartA, G.chSer_A, 500), Qt::RightButton);
    SendMouse(*G.chartA, QEvent::MouseMove, at700, Qt::RightButton);
    SendMouse(*G.chartA, QEvent::MouseButtonRelease, at700, Qt::RightButton);
    SendMouse(*G.chartA, QEvent::MouseMove, at900, Qt::NoButton);
    // The tolerance of two grid steps allows for the snap of a pixel position to the nearest
    // point.
    EXPECT_NEAR(G.chartCursorAright->XValue(), P.GridX(700), 2 * (P.GridX(1) - P.GridX(0)));
    EXPECT_EQ(G.chartCursorAleft->XValue(), P.GridX(nearest));

    // The phase cursors stayed where they were: synchronous cursors are off.
    EXPECT_EQ(G.chartCursorPhleft->XValue(), 0.0);
    // 0.0 is the position of a cursor never placed.
    EXPECT_EQ(G.chartCursorPhright->XValue(), 0.0);
}

TEST_F(GraphsPanelTest, CtrlDragZoomsInCursorModeAndMovesNoCursor)
{
    // Mode 1 is the cursor mode.
    P.MeasureAndShow();
    G.SetGraphMode(1);
    const QwtInterval before = FreqAxis(G.chartA);
    const double leftBefore = G.chartCursorAleft->XValue();

    // Ctrl makes a left-button drag zoom even in cursor mode.
    Drag(*G.chartA, QPoint(100, 40), QPoint(250, 120), Qt::LeftButton, Qt::ControlModifier);

    const QwtInterval after = FreqAxis(G.chartA);
    EXPECT_GT(after.minValue(), before.minValue());
    EXPECT_LT(after.maxValue(), before.maxValue());
    // The zoom drag leaves the left cursor where it was.
    EXPECT_EQ(G.chartCursorAleft->XValue(), leftBefore);
    // Without Ctrl, a drag in cursor mode zooms nothing.
    Drag(*G.chartA, QPoint(100, 40), QPoint(250, 120), Qt::LeftButton);
    // A plain drag in cursor mode leaves the zoom unchanged.
    EXPECT_EQ(FreqAxis(G.chartA).minValue(), after.minValue());
}

TEST_F(GraphsPanelTest, InZoomModeButtonsMoveNoCursorAndAPlainDragZooms)
{
    P.MeasureAndShow();
    // This shows the cursors in the default zoom mode, but clicks still do not move them.
    G.SetCursorsShowAlways(true);
    const QwtInterval before = FreqAxis(G.chartA);

    // A right press and release without a move neither pans nor places a cursor.
    SendMouse(*G.chartA, QEvent::MouseButtonPress, QPoint(200, 50), Qt::RightButton);
    SendMouse(*G.chartA, QEvent::MouseButtonRelease, QPoint(200, 50), Qt::RightButton);
    Drag(*G.chartA, QPoint(100, 40), QPoint(250, 120), Qt::LeftButton);

    EXPECT_EQ(G.chartCursorAleft->XValue(), 0.0);
    EXPECT_EQ(G.chartCursorAright->XValue(), 0.0);
    // The left-to-right drag zoomed in, so the lower bound rose.
    EXPECT_GT(FreqAxis(G.chartA).minValue(), before.minValue());
}

TEST_F(GraphsPanelTest, SharedFrequencyAxisFollowsZoomAndUndoReturnsBothChartsToTheSettings)
{
    P.MeasureAndShow();
    const QwtInterval automatic = FreqAxis(G.chartA);

    // A left-to-right drag zooms to the dragged rectangle.
    Drag(*G.chartA, QPoint(100, 40), QPoint(250, 120), Qt::LeftButton);
    const QwtInterval zoomed = FreqAxis(G.chartA);
    ASSERT_LT(zoomed.width(), automatic.width());
    // With the shared axis, the phase chart takes the level chart's zoomed frequency range
    // exactly.
    EXPECT_EQ(FreqAxis(G.chartPh).minValue(), zoomed.minValue());
    EXPECT_EQ(FreqAxis(G.chartPh).maxValue(), zoomed.maxValue());

    // Right to left on the other chart undoes: "Авто" is checked, so both follow the data again.
    Drag(*G.chartPh, QPoint(250, 60), QPoint(100, 80), Qt::LeftButton);
    // An undo hands the frequency axis back to autoscale on both charts, because the Auto setting
    // is checked.
    EXPECT_TRUE(G.chartA->axisAutoScale(QwtPlot::xBottom));
    EXPECT_TRUE(G.chartPh->axisAutoScale(QwtPlot::xBottom));
    EXPECT_EQ(FreqAxis(G.chartA).minValue(), automatic.minValue());
    EXPECT_EQ(FreqAxis(G.chartPh).maxValue(), automatic.maxValue());
    // Undo on the zoomed chart itself also puts its level axis back where the settings had it.
    Drag(*G.chartA, QPoint(250, 60), QPoint(100, 80), Qt::LeftButton);
    EXPECT_FALSE(G.chartA->axisAutoScale(QwtPlot::yLeft));
    // -65 and 0 are the level limits the settings start with, so the level axis goes back to those
    // fixed values rather than autoscale.
    EXPECT_EQ(G.chartA->axisInterval(QwtPlot::yLeft).minValue(), -65.0);
    EXPECT_EQ(G.chartA->axisInterval(QwtPlot::yLeft).maxValue(), 0.0);
}

TEST_F(GraphsPanelTest, PanningOneChartPansTheSharedAxisAndUndoEndsIt)
{
    P.MeasureAndShow();
    const QwtInterval before = FreqAxis(G.chartA);

    // A right-button drag to the left moves the view toward higher frequencies.
    Drag(*G.chartA, QPoint(300, 100), QPoint(200, 100), Qt::RightButton);

    const QwtInterval panned = FreqAxis(G.chartA);
    EXPECT_GT(panned.minValue(), before.minValue());
    // A pan keeps the span width within a relative 1e-9.
    EXPECT_NEAR(panned.width(), before.width(), before.width() * 1e-9);
    EXPECT_EQ(FreqAxis(G.chartPh).minValue(), panned.minValue());

    // A right-to-left left-button drag undoes the pan on both charts.
    Drag(*G.chartA, QPoint(250, 60), QPoint(100, 80), Qt::LeftButton);
    EXPECT_EQ(FreqAxis(G.chartA).minValue(), before.minValue());
    EXPECT_EQ(FreqAxis(G.chartPh).minValue(), before.minValue());

    // In cursor mode the right button is the right cursor's, not a pan.
    G.SetGraphMode(1);
    // This right drag moves a cursor instead, so the axis stays as it was.
    Drag(*G.chartA, QPoint(300, 100), QPoint(200, 100), Qt::RightButton);
    EXPECT_EQ(FreqAxis(G.chartA).minValue(), before.minValue());
}

TEST_F(GraphsPanelTest, WithoutTheSharedAxisUndoResetsOnlyTheUnzoomedChart)
{
    P.MeasureAndShow();
    // Each chart now keeps its own frequency axis, so zooming one leaves the other alone.
    G.SetFixedFreqAxis(false);
    Drag(*G.chartA, QPoint(100, 40), QPoint(250, 120), Qt::LeftButton);
    Drag(*G.chartPh, QPoint(100, 40), QPoint(250, 120), Qt::LeftButton);
    const QwtInterval phaseZoomed = FreqAxis(G.chartPh);

    // The undo drag is made on chartA only.
    Drag(*G.chartA, QPoint(250, 60), QPoint(100, 80), Qt::LeftButton);

    EXPECT_TRUE(G.chartA->axisAutoScale(QwtPlot::xBottom));
    // chartPh is not reset and keeps its own zoom.
    EXPECT_FALSE(G.chartPh->axisAutoScale(QwtPlot::xBottom));
    EXPECT_EQ(FreqAxis(G.chartPh).minValue(), phaseZoomed.minValue());
}

TEST_F(GraphsPanelTest, SynchronousCursorsFollowTheOtherChart)
{
    P.MeasureAndShow();
    // Cursors are placed with synchronous cursors off, so the phase cursors stay at 0.0 until the
    // option is turned back on.
    G.SetSynchroCursor(false);
    G.SetGraphMode(1);
    SendMouse(*G.chartA, QEvent::MouseButtonPress, PointOf(G.chartA, G.chSer_A, 200), Qt::LeftButton);
    SendMouse(*G.chartA, QEvent::MouseButtonRelease, PointOf(G.chartA, G.chSer_A, 200), Qt::LeftButton);
    SendMouse(*G.chartA, QEvent::MouseButtonPress, PointOf(G.chartA, G.chSer_A, 600), Qt::RightButton);
    SendMouse(*G.chartA, QEvent::MouseButtonRelease, PointOf(G.chartA, G.chSer_A, 600), Qt::RightButton);
    EXPECT_EQ(G.chartCursorPhleft->XValue(), 0.0);

    G.SetSynchroCursor(true); // the phase cursors jump to the level cursors' frequencies at once
    // Turning the option on copies the level cursors' frequencies across at once, with no mouse
    // event needed.
    EXPECT_EQ(G.chartCursorPhleft->XValue(), G.chartCursorAleft->XValue());
    EXPECT_EQ(G.chartCursorPhright->XValue(), G.chartCursorAright->XValue());
    // The phase cursor's y comes from the phase curve's point nearest its frequency.
    const int i = G.chSer_Ph->NearestIndex(G.chartCursorPhleft->XValue());
    EXPECT_EQ(G.chartCursorPhleft->YValue(), G.chSer_Ph->Point(i).y());

    // And from the phase chart back to the level chart.
    SendMouse(*G.chartPh, QEvent::MouseButtonPress, PointOf(G.chartPh, G.chSer_Ph, 800), Qt::LeftButton);
    // The sync also works the other way: placing a phase cursor moves the level cursor.
    SendMouse(*G.chartPh, QEvent::MouseButtonRelease, PointOf(G.chartPh, G.chSer_Ph, 800), Qt::LeftButton);
    // Only the left pair is compared, because only the left phase cursor was placed here.
    EXPECT_EQ(G.chartCursorAleft->XValue(), G.chartCursorPhleft->XValue());
}

TEST_F(GraphsPanelTest, ACursorNeverPlacedIsNotCarriedToTheOtherChart)
{
    P.MeasureAndShow();
    // Synchronous cursors are on by default here, since the test does not turn them off.
    G.SetGraphMode(1);
    SendMouse(*G.chartA, QEvent::MouseButtonPress, PointOf(G.chartA, G.chSer_A, 200), Qt::LeftButton);
    SendMouse(*G.chartA, QEvent::MouseButtonRelease, PointOf(G.chartA, G.chSer_A, 200), Qt::LeftButton);
    // The left cursor is carried to the phase chart because it was placed.
    EXPECT_EQ(G.chartCursorPhleft->XValue(), G.chartCursorAleft->XValue());
    // The right cursor was never placed, so the sync leaves the right phase cursor unplaced too.
    EXPECT_FALSE(G.chartCursorAright->IsPlaced());
    EXPECT_FALSE(G.chartCursorPhright->IsPlaced()) << "it would stand on the first point, placed by nobody";
}

TEST_F(GraphsPanelTest, CalibrationLineIsDraggedWithoutZoomingAndSetFromCode)
{
    P.MeasureAndShow();
    // The calibration line starts at -6 and stays inactive until it is shown.
    EXPECT_EQ(G.chartCursorCalibrLevel->YValue(), -6.0);
    EXPECT_FALSE(G.chartCursorCalibrLevel->IsActive());
    G.ShowCalibrLevelCursor(true);
    const QwtInterval before = FreqAxis(G.chartA);

    const QPoint line = CanvasPoint(*G.chartA, P.GridX(300), -6.0);
    const QPoint target = CanvasPoint(*G.chartA, P.GridX(500), -30.0);
    // Twenty pixels off the line the pointer is not over it, so the canvas shows no resize shape.
    SendMouse(*G.chartA, QEvent::MouseMove, line + QPoint(0, 20), Qt::NoButton);
    EXPECT_NE(G.chartA->canvas()->cursor().shape(), Qt::SizeVerCursor);
    SendMouse(*G.chartA, QEvent::MouseMove, line, Qt::NoButton);
    // On the line itself, the canvas changes to the vertical resize pointer.
    EXPECT_EQ(G.chartA->canvas()->cursor().shape(), Qt::SizeVerCursor); // the line can be taken
    // The drag goes to -30 and also sideways in frequency, which must not zoom.
    Drag(*G.chartA, line, target, Qt::LeftButton);

    // 65 is the level axis span from -65 to 0, so perPixel is dB per canvas pixel and the
    // tolerance is two pixels.
    const double perPixel = 65.0 / G.chartA->canvas()->height();
    EXPECT_NEAR(G.chartCursorCalibrLevel->YValue(), -30.0, 2 * perPixel);
    // The frequency axis is unchanged, so the drag did not zoom.
    EXPECT_EQ(FreqAxis(G.chartA).minValue(), before.minValue());

    // A level set from code moves the line to exactly that value.
    G.SetCalibrLevel(-12.5);
    EXPECT_EQ(G.chartCursorCalibrLevel->YValue(), -12.5);
    G.ShowCalibrLevelCursor(false);
    EXPECT_FALSE(G.chartCursorCalibrLevel->IsActive());
}

TEST_F(GraphsPanelTest, CalibrationLineAndTheParametersPanelKeepTheLevelInStep)
{
    // The parameters frame is built on the fixture meter's engine and reached through the global
    // frmAPFVarMainFrame.
    TfrmAPFVarMainFrame params(nullptr, &P.Meter.Engine());
    frmAPFVarMainFrame = &params;
    G.ShowCalibrLevelCursor(true);

    // The level set on the chart is copied into the parameters grid.
    G.SetCalibrLevel(-12.3456);
    double shown = 0.0;
    ASSERT_TRUE(VariantToDouble(params.Grid()->Value("vge_Calibrate_Level"), shown));
    // The grid shows -12.3456 to two decimals, as -12.35.
    EXPECT_NEAR(shown, -12.35, 1e-9);

    // The drag starts on the line at its current level of -12.3456 and moves it down to -40.
    Drag(*G.chartA, CanvasPoint(*G.chartA, P.GridX(300), -12.3456), CanvasPoint(*G.chartA, P.GridX(300), -40.0),
         Qt::LeftButton);
    ASSERT_TRUE(VariantToDouble(params.Grid()->Value("vge_Calibrate_Level"), shown));
    // A 0.005 margin, half a hundredth, is the most that rounding to two decimals can shift the
    // value.
    EXPECT_NEAR(shown, G.chartCursorCalibrLevel->YValue(), 0.005);
    EXPECT_NEAR(shown, -40.0, 0.5);
    // The global must not keep pointing at params after this test ends.
    frmAPFVarMainFrame = nullptr;
}

TEST_F(GraphsPanelTest, ModesShowTheVerticalCursorsAndLeaveTheCalibrationLine)
{
    struct TCase {
        int Mode;
        bool ShowAlways;
        bool Shown;
    };
    // The cases are {mode, show-always, expected visibility}: the vertical cursors are shown in
    // mode 1 or when show-always is on.
    const TCase cases[] = {{0, false, false}, {1, false, true}, {0, true, true}, {1, true, true}};
    G.ShowCalibrLevelCursor(true);
    for (const TCase& c : cases) {
        G.SetGraphMode(c.Mode);
        G.SetCursorsShowAlways(c.ShowAlways);
        for (TCursorTool* cursor :
             {G.chartCursorAleft, G.chartCursorAright, G.chartCursorPhleft, G.chartCursorPhright})
            EXPECT_EQ(cursor->IsActive(), c.Shown) << c.Mode << c.ShowAlways;
        // The calibration line stays active in every case.
        EXPECT_TRUE(G.chartCursorCalibrLevel->IsActive());
    }
}

TEST_F(GraphsPanelTest, SavedBitmapHasTheChartsSizeAndPdfIsOnePage)
{
    P.MeasureAndShow();
    QTemporaryDir dir;
    const QString bmp = dir.filePath("a.bmp");
    const QString pdf = dir.filePath("p.pdf");

    // The first argument picks the chart (0 for chartA, as the bitmap size check shows) and the
    // last one picks the format.
    G.SaveGraph(0, bmp, 1);
    G.SaveGraph(1, pdf, 2);

    const QImage picture(bmp);
    // The bitmap has the pixel size of the chart widget.
    EXPECT_EQ(picture.size(), G.chartA->size());
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    EXPECT_TRUE(data.startsWith("%PDF"));
    // "/Type /Page" is counted only when followed by a newline, a carriage return, ">>" or a
    // space, so "/Type /Pages" entries are not counted; exactly one page must be found.
    EXPECT_EQ(data.count("/Type /Page\n") + data.count("/Type /Page\r") + data.count("/Type /Page>>") +
                  data.count("/Type /Page "),
              1);
}

TEST_F(GraphsPanelTest, MetafileFormatsWriteTheirRecords)
{
    P.MeasureAndShow();
    QTemporaryDir dir;
    // Each format is paired with the first four bytes its file must start with.
    const std::pair<int, QByteArray> cases[] = {{3, QByteArray("\xD7\xCD\xC6\x9A", 4)}, {4, QByteArray("\x01\0\0\0", 4)}};
    for (const auto& [format, magic] : cases) {
        const QString path = dir.filePath(QString("g%1").arg(format));
        G.SaveGraph(1, path, format);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << format;
        // Only the first four bytes are compared with the expected record start.
        EXPECT_EQ(file.read(4), magic) << format;
        EXPECT_GT(file.size(), 1000) << format;
    }
}

TEST_F(GraphsPanelTest, OtherFormatsWriteNothingAndAnUnwritablePathRaises)
{
    QTemporaryDir dir;
    // These codes are not picture formats: they neither write a file nor raise.
    for (int format : {0, 5, 6, -1}) {
        const QString path = dir.filePath(QString("x%1.txt").arg(format));
        G.SaveGraph(0, path, format);
        EXPECT_FALSE(QFile::exists(path)) << format;
    }
    const QString unwritable = dir.filePath("no/such/folder/a.bmp");
    // Each writing format reports a path it cannot open as std::runtime_error, with the path and
    // the system error text.
    for (int format : {1, 2, 3, 4}) {
        try {
            G.SaveGraph(0, unwritable, format);
            ADD_FAILURE() << format << " raised nothing";
        } catch (const std::runtime_error& error) {
            // The message has a fixed Russian prefix followed by the quoted path and the system
            // error text.
            EXPECT_EQ(QString::fromStdString(error.what()),
                      QStringLiteral("Невозможно записать файл \"%1\": No such file or directory").arg(unwritable));
        }
    }
}

TEST_F(GraphsPanelTest, APictureSavedIntoAFifoReachesItsReaderAndTheFifoStays)
{
    P.MeasureAndShow();
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe");
    // mkfifo with 0600 creates a named pipe that only the owner can read and write.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (int format : {1, 2, 3, 4}) {
        QByteArray received;
        // Opening a FIFO for reading blocks until a writer opens it, so the reader must already be
        // running when SaveGraph writes.
        std::thread reader([&] {
            QFile in(fifo);
            if (in.open(QIODevice::ReadOnly))
                received = in.readAll();
        });
        // SaveGraph writes the whole picture into the pipe, where the reader thread collects it.
        G.SaveGraph(0, fifo, format);
        // The thread is joined before checking, so received is complete and no longer shared with
        // it.
        reader.join();
        EXPECT_GT(received.size(), 1000) << format;
        struct stat status {};
        // The path must still be a FIFO afterwards, so the picture was written through the pipe
        // and the pipe itself was not replaced.
        EXPECT_TRUE(stat(QFile::encodeName(fifo).constData(), &status) == 0 && S_ISFIFO(status.st_mode)) << format;
    }
}

} // namespace
