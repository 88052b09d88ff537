#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>

#include "GraphsPanels.h"
#include "common/DecimalSeparator.h"
#include "graphs/MarkerTexts.h"
#include "widgets/ChartExport.h"
#include "widgets/CursorLabels.h"

namespace {

TEST(MarkerTextsTest, LabelsSayWhereTheCursorStandsAndWhatItReads)
{
    TFixedDecimalSeparator comma(',');
    TScopedDecimalSeparator scope(comma);
    struct TCase {
        std::string Text;
        const char* Expected;
    };
    const TCase cases[] = {
        {LevelMarkerText(35.2073e6, -12.0349), "35,21 Meg\n-12,03 дБ"},
        {LevelMarkerText(400e3, -0.001), "400 K\n0,00 дБ"}, // no "-0,00"
        {LevelMarkerText(160e6, 3.5), "160 Meg\n3,50 дБ"},
        {PhaseMarkerText(97.7e6, 234.56), "97,7 Meg\n234,6°"},
        {PhaseMarkerText(1e6, -0.04, 12.345), "1 Meg\n0,0°\n12,35 нс"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.Text, c.Expected);
}

class MarkerLabelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        P.MeasureAndShow();
        G.SetGraphMode(1);
    }
    void Click(QwtPlot& chart, int x, Qt::MouseButton button)
    {
        SendMouse(chart, QEvent::MouseButtonPress, QPoint(x, 50), button);
        SendMouse(chart, QEvent::MouseButtonRelease, QPoint(x, 50), button);
    }
    QRectF Canvas(QwtPlot* chart) const { return QRectF(chart->canvas()->contentsRect()); }

    TGraphsPanels P;
    TfrmAPFGraphsFrame& G = *P.Graphs;
};

TEST_F(MarkerLabelsTest, LabelsAreOffUntilAskedFor)
{
    Click(*G.chartA, 150, Qt::LeftButton);
    EXPECT_FALSE(G.MarkerLabels());
    EXPECT_TRUE(G.FLabelsA->OnCanvas().empty());
    EXPECT_TRUE(G.FLabelsPh->OnCanvas().empty());
}

TEST_F(MarkerLabelsTest, EachPlacedCursorCarriesItsReadingInsideTheCanvas)
{
    G.SetMarkerLabels(true);
    Click(*G.chartA, 150, Qt::LeftButton);
    Click(*G.chartA, 400, Qt::RightButton);

    const auto level = G.FLabelsA->OnCanvas();
    ASSERT_EQ(level.size(), 2u);
    EXPECT_EQ(level[0].Text.toStdString(),
              LevelMarkerText(G.chartCursorAleft->XValue(), G.chartCursorAleft->YValue()));
    EXPECT_EQ(level[1].Text.toStdString(),
              LevelMarkerText(G.chartCursorAright->XValue(), G.chartCursorAright->YValue()));
    // The synchronous phase cursors read their own chart.
    const auto phase = G.FLabelsPh->OnCanvas();
    ASSERT_EQ(phase.size(), 2u);
    EXPECT_EQ(phase[0].Text.toStdString(),
              PhaseMarkerText(G.chartCursorPhleft->XValue(), G.chartCursorPhleft->YValue(),
                              G.GroupDelayAt(G.chartCursorPhleft->XValue())));
    for (const auto* labels : {&level, &phase}) {
        const QRectF canvas = Canvas(labels == &level ? G.chartA : G.chartPh);
        for (const auto& label : *labels)
            EXPECT_TRUE(canvas.contains(label.Box));
        EXPECT_FALSE((*labels)[0].Box.intersects((*labels)[1].Box));
    }
}

TEST_F(MarkerLabelsTest, CursorsOnOnePointOrAtTheEdgeKeepTheirLabelsApartAndInside)
{
    G.SetMarkerLabels(true);
    const int right = G.chartA->canvas()->contentsRect().right() - 2;
    for (int x : {300, right}) {
        Click(*G.chartA, x, Qt::LeftButton);
        Click(*G.chartA, x, Qt::RightButton);
        const auto labels = G.FLabelsA->OnCanvas();
        ASSERT_EQ(labels.size(), 2u) << x;
        EXPECT_FALSE(labels[0].Box.intersects(labels[1].Box)) << x;
        EXPECT_TRUE(Canvas(G.chartA).contains(labels[0].Box)) << x;
        EXPECT_TRUE(Canvas(G.chartA).contains(labels[1].Box)) << x;
    }
}

TEST_F(MarkerLabelsTest, HiddenOrUnplacedCursorsHaveNoLabels)
{
    G.SetMarkerLabels(true);
    Click(*G.chartA, 150, Qt::LeftButton);
    // The right cursors have not been placed: they stand where they were made.
    ASSERT_EQ(G.FLabelsA->OnCanvas().size(), 1u);
    EXPECT_EQ(G.FLabelsA->OnCanvas()[0].Colour, QColor(0x00, 0xFF, 0x00));
    Click(*G.chartA, 300, Qt::RightButton);
    EXPECT_EQ(G.FLabelsA->OnCanvas().size(), 2u);

    G.SetGraphMode(0); // zoom mode hides the cursors
    EXPECT_TRUE(G.FLabelsA->OnCanvas().empty());
    G.SetCursorsShowAlways(true);
    EXPECT_EQ(G.FLabelsA->OnCanvas().size(), 2u);
}

TEST_F(MarkerLabelsTest, PicturesOfTheChartCarryTheLabels)
{
    G.SetMarkerLabels(true);
    Click(*G.chartA, 150, Qt::LeftButton);
    QTemporaryDir dir;
    const QString path = dir.filePath("a.svg");
    ASSERT_TRUE(SaveChartSvg(*G.chartA, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    const std::string text = LevelMarkerText(G.chartCursorAleft->XValue(), G.chartCursorAleft->YValue());
    const std::string frequency = text.substr(0, text.find('\n'));
    EXPECT_TRUE(svg.contains(QByteArray::fromStdString(">" + frequency + "<"))) << frequency;
    EXPECT_TRUE(svg.contains("дБ<"));
}

} // namespace
