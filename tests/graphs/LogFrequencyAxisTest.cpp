/*
 * Tests the logarithmic frequency axis. FrequencySpanFor is checked first on its own, then the
 * fixture fixes the limits to 1 Meg..160 Meg and draws a measured slope. The tests cover switching
 * the scale from the frame or from its settings row, decade ticks on both charts, zoom, pan and
 * undo, clicking a cursor onto the log scale, a lower limit of 0, the automatic axis, and the
 * decade labels in saved pictures. Switching the scale updates the settings row and emits
 * LogFreqAxisChanged with the new state.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <qwt_plot.h>
#include <qwt_scale_div.h>

#include "GraphsPanels.h"
#include "graphs/FrequencySpan.h"
#include "graphs/ResponsePictures.h"
#include "widgets/FrequencyScale.h"
#include "widgets/PropertyGrid.h"

namespace {

TEST(FrequencySpanTest, ALogAxisNeverReachesZeroHertz)
{
    struct TCase {
        TAxisRange Requested;
        bool Log;
        TAxisRange Expected;
    };
    // On a log scale a lower end that is not positive becomes the upper end over 1000: 160e6 gives
    // 160e3 and 20e6 gives 20e3. With no positive end at all the span is 1..1e3.
    const TCase cases[] = {
        {{0.0, 160e6}, false, {0.0, 160e6}},     // linear: as given
        {{-5e6, 160e6}, false, {-5e6, 160e6}},
        {{1e6, 160e6}, true, {1e6, 160e6}},      // positive: as given
        {{0.0, 160e6}, true, {160e3, 160e6}},    // three decades under the top
        {{-5e6, 20e6}, true, {20e3, 20e6}},
        {{-10.0, 0.0}, true, {1.0, 1e3}},        // nothing positive at all
    };
    for (const TCase& c : cases) {
        const TAxisRange span = FrequencySpanFor(c.Requested, c.Log);
        EXPECT_DOUBLE_EQ(span.Min, c.Expected.Min) << c.Requested.Min << " " << c.Log;
        EXPECT_DOUBLE_EQ(span.Max, c.Expected.Max) << c.Requested.Max << " " << c.Log;
    }
}

class LogFrequencyAxisTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixed limits 1 Meg .. 160 Meg, as the rows hold them.
        P.Settings->vGrid->SetValue(P.Settings->vge_Ax_FreqAuto, TGridValue::FromBool(false));
        P.Settings->ApplyFreqAxisSettings(0);
        P.MeasureAndShow();
    }
    QwtInterval FreqAxis(QwtPlot* chart)
    {
        chart->updateAxes();
        return chart->axisInterval(QwtPlot::xBottom);
    }
    int PixelOf(QwtPlot* chart, double hz) { return qRound(chart->transform(QwtPlot::xBottom, hz)); }

    TGraphsPanels P;
    TfrmAPFGraphsFrame& G = *P.Graphs;
};

TEST_F(LogFrequencyAxisTest, BothChartsGetDecadeTicksAndTheRowAndSignalFollow)
{
    // The spy records each emission together with its argument, the new log state.
    QSignalSpy changed(&G, &TfrmAPFGraphsFrame::LogFreqAxisChanged);
    G.SetLogFreqAxis(true);

    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.at(0).at(0).toBool());
    EXPECT_TRUE(P.Settings->vge_Ax_FreqLog->Value().Flag());
    for (QwtPlot* chart : {G.chartA, G.chartPh}) {
        EXPECT_TRUE(HasLogFrequencyScale(*chart));
        chart->updateAxes();
        // Within 1 Meg..160 Meg the only decades are 1e6, 1e7 and 1e8.
        const QList<double> majors = chart->axisScaleDiv(QwtPlot::xBottom).ticks(QwtScaleDiv::MajorTick);
        ASSERT_EQ(majors.size(), 3) << chart->objectName().toStdString();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(majors[i], (QList<double>{1e6, 1e7, 1e8})[i], majors[i] * 1e-9);
        // 10 Meg stands a third of the way from 1 Meg to 1000 Meg, as on any log scale.
        const double x1 = chart->transform(QwtPlot::xBottom, 1e6);
        const double x10 = chart->transform(QwtPlot::xBottom, 1e7);
        const double x100 = chart->transform(QwtPlot::xBottom, 1e8);
        EXPECT_NEAR(x10 - x1, x100 - x10, 1.0);
    }

    G.SetLogFreqAxis(false);
    EXPECT_FALSE(HasLogFrequencyScale(*G.chartA));
    EXPECT_FALSE(P.Settings->vge_Ax_FreqLog->Value().Flag());
    // Switching back emits the signal a second time, now with false.
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(LogFrequencyAxisTest, TheSettingsRowSwitchesTheScale)
{
    P.Settings->vGrid->SetValue(P.Settings->vge_Ax_FreqLog, TGridValue::FromBool(true));
    // Committing the row switches the scale just as SetLogFreqAxis does.
    emit P.Settings->vGrid->RowCommitted(P.Settings->vge_Ax_FreqLog);
    EXPECT_TRUE(G.LogFreqAxis());
    EXPECT_TRUE(HasLogFrequencyScale(*G.chartPh));
}

TEST_F(LogFrequencyAxisTest, ZoomPanAndUndoWorkOnTheLogScale)
{
    G.SetLogFreqAxis(true);
    // Pixels are taken after the switch, so they are positions on the log scale.
    const int from = PixelOf(G.chartA, 10e6);
    const int to = PixelOf(G.chartA, 40e6);
    Drag(*G.chartA, QPoint(from, 40), QPoint(to, 120), Qt::LeftButton);

    // The drag covered 10..40 Meg, so the zoomed axis must match within 2%.
    const QwtInterval zoomed = FreqAxis(G.chartA);
    EXPECT_NEAR(zoomed.minValue(), 10e6, 10e6 * 0.02);
    EXPECT_NEAR(zoomed.maxValue(), 40e6, 40e6 * 0.02);
    EXPECT_EQ(FreqAxis(G.chartPh).minValue(), zoomed.minValue()); // the shared axis follows

    // A pan keeps the ratio of the ends, not their difference.
    Drag(*G.chartA, QPoint(300, 100), QPoint(200, 100), Qt::RightButton);
    // Dragging 100 px to the left with the right button pans toward higher frequencies, raising
    // the lower end.
    const QwtInterval panned = FreqAxis(G.chartA);
    EXPECT_GT(panned.minValue(), zoomed.minValue());
    EXPECT_NEAR(panned.maxValue() / panned.minValue(), zoomed.maxValue() / zoomed.minValue(), 0.01);

    // A left drag from right to left undoes the zoom, back to the fixed 1 Meg..160 Meg, and the
    // log scale stays on.
    Drag(*G.chartA, QPoint(250, 60), QPoint(100, 80), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(FreqAxis(G.chartA).minValue(), 1e6);
    EXPECT_DOUBLE_EQ(FreqAxis(G.chartA).maxValue(), 160e6);
    EXPECT_TRUE(HasLogFrequencyScale(*G.chartA));
}

TEST_F(LogFrequencyAxisTest, ACursorClickedOnTheLogScaleTakesThePointUnderThePointer)
{
    G.SetLogFreqAxis(true);
    G.SetGraphMode(1);
    const int x = PixelOf(G.chartA, 5e6);
    // The y coordinate does not matter; only the pixel at 5 MHz does.
    SendMouse(*G.chartA, QEvent::MouseButtonPress, QPoint(x, 100), Qt::LeftButton);
    SendMouse(*G.chartA, QEvent::MouseButtonRelease, QPoint(x, 100), Qt::LeftButton);

    // The grid steps by about 146 kHz; one pixel near 5 MHz is about 30 kHz.
    EXPECT_NEAR(G.chartCursorAleft->XValue(), 5e6, 150e3);
    // The cursors are synchronous, so the phase cursor takes the same frequency.
    EXPECT_DOUBLE_EQ(G.chartCursorPhleft->XValue(), G.chartCursorAleft->XValue());
}

TEST_F(LogFrequencyAxisTest, ALowerLimitOfZeroShowsThreeDecadesUnderTheUpper)
{
    G.SetLogFreqAxis(true);
    P.Settings->vGrid->SetValue(P.Settings->vge_Ax_Freq0, TGridValue("0"));
    // With 0 typed as the lower limit, the log axis starts at 160e6 / 1000 = 160e3, as in the
    // FrequencySpanFor table.
    P.Settings->ApplyFreqAxisSettings(0);

    EXPECT_DOUBLE_EQ(FreqAxis(G.chartA).minValue(), 160e3);
    EXPECT_DOUBLE_EQ(FreqAxis(G.chartPh).minValue(), 160e3);
    // Back on the linear scale the typed 0 holds again.
    G.SetLogFreqAxis(false);
    // The limits are applied again after switching, so the typed 0 is read afresh.
    P.Settings->ApplyFreqAxisSettings(0);
    EXPECT_DOUBLE_EQ(FreqAxis(G.chartA).minValue(), 0.0);
}

TEST_F(LogFrequencyAxisTest, SwitchingWhileTheAxisIsAutomaticFitsTheData)
{
    // With the automatic axis the span fits the data: positive, starting at or below the sweep's
    // 1e6 and ending at or above its 150e6.
    P.Settings->vGrid->SetValue(P.Settings->vge_Ax_FreqAuto, TGridValue::FromBool(true));
    P.Settings->ApplyFreqAxisSettings(0);
    G.SetLogFreqAxis(true);
    const QwtInterval shown = FreqAxis(G.chartA);
    EXPECT_GT(shown.minValue(), 0.0);
    EXPECT_LE(shown.minValue(), 1e6);
    EXPECT_GE(shown.maxValue(), 150e6);
}

TEST_F(LogFrequencyAxisTest, PicturesDrawTheDecadeLabels)
{
    QTemporaryDir dir;
    TResponsePictureOptions options;
    options.LogFreqAxis = true;
    QString error;
    ASSERT_TRUE(WriteResponsePictures(P.Meter.Engine(), dir.filePath("log.svg"), options, &error))
        << error.toStdString();
    // Each call writes one picture per chart, named by adding "A" or "P" to the file name, as the
    // loop below reads them.
    ASSERT_TRUE(WriteResponsePictures(P.Meter.Engine(), dir.filePath("lin.svg"), &error)) << error.toStdString();
    for (const char* which : {"A", "P"}) {
        QFile log(dir.filePath(QStringLiteral("log%1.svg").arg(which)));
        QFile lin(dir.filePath(QStringLiteral("lin%1.svg").arg(which)));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly) && lin.open(QIODevice::ReadOnly));
        const QByteArray logSvg = log.readAll();
        const QByteArray linSvg = lin.readAll();
        // Decade labels appear only on the log pictures, and "20 Meg" only on the linear ones.
        EXPECT_TRUE(logSvg.contains(">10 Meg<")) << which;
        EXPECT_TRUE(logSvg.contains(">100 Meg<")) << which;
        EXPECT_FALSE(logSvg.contains(">20 Meg<")) << which;
        EXPECT_TRUE(linSvg.contains(">20 Meg<")) << which;
    }
}

} // namespace
