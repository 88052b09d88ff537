/*
 * Tests the cursor marker texts and where they are shown. The free tests build label and strip
 * texts under a comma separator: label text sits on the canvas beside a cursor, and strip text
 * goes in the chart footer with both cursors, their differences and the level slope. The fixture
 * draws the measured slope and selects graph mode 1, where clicks place cursors. Click presses and
 * releases at one point: the left button places the left cursor and the right button the right
 * one. Labels and strips stay off until they are switched on, and they follow cursor visibility.
 */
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
    // Level labels round to two decimals plus "дБ" and phase labels to one decimal plus "°"; an
    // optional group delay adds a third line with two decimals and "нс". Small negatives lose
    // their sign, so -0.04 becomes "0,0°".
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
    // The height is fixed at 50; only the horizontal position chooses the frequency.
    void Click(QwtPlot& chart, int x, Qt::MouseButton button)
    {
        SendMouse(chart, QEvent::MouseButtonPress, QPoint(x, 50), button);
        SendMouse(chart, QEvent::MouseButtonRelease, QPoint(x, 50), button);
    }
    // The contents rectangle is in canvas coordinates, the same ones as the label boxes.
    QRectF Canvas(QwtPlot* chart) const { return QRectF(chart->canvas()->contentsRect()); }

    TGraphsPanels P;
    TfrmAPFGraphsFrame& G = *P.Graphs;
};

TEST_F(MarkerLabelsTest, LabelsAreOffUntilAskedFor)
{
    Click(*G.chartA, 150, Qt::LeftButton);
    EXPECT_FALSE(G.MarkerLabels());
    // A click still places the cursor, but with labels off no chart shows any.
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
    // Labels are listed with the left cursor first.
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
        // Every label must fit inside its own chart's canvas, and the two labels must not overlap.
        const QRectF canvas = Canvas(labels == &level ? G.chartA : G.chartPh);
        for (const auto& label : *labels)
            EXPECT_TRUE(canvas.contains(label.Box));
        EXPECT_FALSE((*labels)[0].Box.intersects((*labels)[1].Box));
    }
}

TEST_F(MarkerLabelsTest, CursorsOnOnePointOrAtTheEdgeKeepTheirLabelsApartAndInside)
{
    G.SetMarkerLabels(true);
    // Two pixels inside the right edge, where a label beside its cursor would otherwise run off
    // the canvas.
    const int right = G.chartA->canvas()->contentsRect().right() - 2;
    for (int x : {300, right}) {
        Click(*G.chartA, x, Qt::LeftButton);
        // Both cursors stand on the same point, yet their labels must still be kept apart.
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
    // Only the left cursor is placed, and its label is drawn in green.
    EXPECT_EQ(G.FLabelsA->OnCanvas()[0].Colour, QColor(0x00, 0xFF, 0x00));
    Click(*G.chartA, 300, Qt::RightButton);
    EXPECT_EQ(G.FLabelsA->OnCanvas().size(), 2u);

    G.SetGraphMode(0); // zoom mode hides the cursors
    EXPECT_TRUE(G.FLabelsA->OnCanvas().empty());
    // Showing the cursors always brings both labels back in zoom mode.
    G.SetCursorsShowAlways(true);
    EXPECT_EQ(G.FLabelsA->OnCanvas().size(), 2u);
}

TEST_F(MarkerLabelsTest, PicturesOfTheChartCarryTheLabels)
{
    G.SetMarkerLabels(true);
    Click(*G.chartA, 150, Qt::LeftButton);
    QTemporaryDir dir;
    const QString path = dir.filePath("a.svg");
    // Saving a picture of the chart keeps the labels.
    ASSERT_TRUE(SaveChartSvg(*G.chartA, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    const std::string text = LevelMarkerText(G.chartCursorAleft->XValue(), G.chartCursorAleft->YValue());
    // The first line of the label is its frequency; SVG holds it as element text between ">" and
    // "<".
    const std::string frequency = text.substr(0, text.find('\n'));
    EXPECT_TRUE(svg.contains(QByteArray::fromStdString(">" + frequency + "<"))) << frequency;
    EXPECT_TRUE(svg.contains("дБ<"));
}

} // namespace

namespace {

TEST(MarkerTextsTest, StripsSayBothCursorsTheirDifferencesAndTheSlope)
{
    TFixedDecimalSeparator comma(',');
    TScopedDecimalSeparator scope(comma);
    // A first-order roll-off: 20 dB a decade.
    const TStripCursor left{true, 10e6, -20.0, std::nullopt};
    const TStripCursor right{true, 100e6, -40.0, std::nullopt};
    const TStripTexts level = LevelStripTexts(left, right);
    EXPECT_EQ(level.Left, "10 Meg  -20,00 дБ");
    EXPECT_EQ(level.Right, "100 Meg  -40,00 дБ");
    EXPECT_EQ(level.Delta, "Δ 90 Meg  -20,00 дБ");
    EXPECT_EQ(level.Slope, "-6,02 дБ/окт  -20,00 дБ/дек");

    // Only the left phase cursor carries a group delay, shown as "12,50 нс". 120.26 rounds to
    // "120,3°" and the delta 90.26 to "90,3°". Phase strips have no slope.
    const TStripTexts phase = PhaseStripTexts({true, 10e6, 30.0, 12.5}, {true, 100e6, 120.26, std::nullopt});
    EXPECT_EQ(phase.Left, "10 Meg  30,0°  12,50 нс");
    EXPECT_EQ(phase.Right, "100 Meg  120,3°");
    EXPECT_EQ(phase.Delta, "Δ 90 Meg  90,3°");
    EXPECT_TRUE(phase.Slope.empty());
}

TEST(MarkerTextsTest, AnUnplacedCursorReadsNothingAndNoDifferenceIsFormed)
{
    // The unplaced right cursor prints "—", and no delta or slope is formed.
    const TStripTexts level = LevelStripTexts({true, 10e6, -20.0, std::nullopt}, {});
    EXPECT_EQ(level.Right, "—");
    EXPECT_TRUE(level.Delta.empty());
    EXPECT_TRUE(level.Slope.empty());
    // Both on one frequency: a difference, but no slope.
    const TStripTexts same = LevelStripTexts({true, 10e6, -20.0, std::nullopt}, {true, 10e6, -21.0, std::nullopt});
    EXPECT_FALSE(same.Delta.empty());
    EXPECT_TRUE(same.Slope.empty());
}

TEST_F(MarkerLabelsTest, StripsUnderTheGraphsFollowTheCursors)
{
    // Strips are off by default, so the footer is empty.
    EXPECT_TRUE(G.chartA->footer().isEmpty());
    G.SetMarkerStrips(true);
    const QString before = G.chartA->footer().text();
    // Before any cursor is placed, the strip already shows "—" for each cursor.
    EXPECT_TRUE(before.contains(QStringLiteral("—")));

    Click(*G.chartA, 150, Qt::LeftButton);
    Click(*G.chartA, 400, Qt::RightButton);
    const TStripTexts level =
        LevelStripTexts({true, G.chartCursorAleft->XValue(), G.chartCursorAleft->YValue(), std::nullopt},
                        {true, G.chartCursorAright->XValue(), G.chartCursorAright->YValue(), std::nullopt});
    const QString footer = G.chartA->footer().text();
    for (const std::string* part : {&level.Left, &level.Right, &level.Delta, &level.Slope}) {
        ASSERT_FALSE(part->empty());
        // The footer is rich text, so each part appears HTML-escaped with its double spaces as two
        // &nbsp;.
        EXPECT_TRUE(footer.contains(QString::fromStdString(*part).toHtmlEscaped().replace("  ", "&nbsp;&nbsp;")))
            << *part;
    }
    // The phase strip carries the left cursor's group delay.
    EXPECT_TRUE(G.chartPh->footer().text().contains(QStringLiteral("нс")));

    G.SetMarkerStrips(false);
    // Switching strips off clears both footers.
    EXPECT_TRUE(G.chartA->footer().isEmpty());
    EXPECT_TRUE(G.chartPh->footer().isEmpty());
}

} // namespace
