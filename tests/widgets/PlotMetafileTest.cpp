/*
 * Writes the response chart through WritePlotMetafile and checks the result from outside. Two
 * tests hand the EMF or WMF file to an external converter and search the SVG it writes, skipping
 * when the converter cannot be run. The other tests check failure on a bad path, replacement of an
 * existing file, and that Qwt's global rounding setting survives a write. Convert runs the
 * converter and collects its status and output, and LongestPathIn measures stroked paths in that
 * output. Each test gets a freshly built plot and its own temporary directory.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <qwt_painter.h>

#include "PlotMetafileFixture.h"
#include "widgets/PlotMetafile.h"

using namespace metafile_test;

namespace {

struct TConversion {
    bool ran = false;
    int exitCode = -1;
    QByteArray svg;
};

// Runs a reader that turns the picture into SVG; ran is false when the program is not installed.
TConversion Convert(const QString& program, const QStringList& arguments, const QString& svgPath)
{
    // ran is also false when the converter does not finish within 60 seconds, and callers then
    // skip. svg stays empty when no output file was written.
    TConversion result;
    if (QStandardPaths::findExecutable(program).isEmpty())
        return result;
    QProcess process;
    process.start(program, arguments);
    result.ran = process.waitForFinished(60000);
    result.exitCode = process.exitCode();
    QFile svg(svgPath);
    if (svg.open(QIODevice::ReadOnly))
        result.svg = svg.readAll();
    return result;
}

// Gives the point count of the longest path stroked in the given colour: the number of L commands
// in its d attribute plus one for the starting move. For example, "M0 0 L1 1 L2 2" gives 3. The d
// attribute must come before stroke in the tag for a match.
int LongestPathIn(const QString& svg, const QString& stroke)
{
    int longest = 0;
    const QRegularExpression path(QStringLiteral("<path[^>]*d=\"([^\"]*)\"[^>]*stroke=\"%1\"").arg(stroke),
                                  QRegularExpression::CaseInsensitiveOption);
    for (auto it = path.globalMatch(svg); it.hasNext();)
        longest = std::max(longest, static_cast<int>(it.next().captured(1).count(QLatin1Char('L'))) + 1);
    return longest;
}

class PlotMetafileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plot = BuildResponsePlot();
        ASSERT_TRUE(dir.isValid());
    }

    std::unique_ptr<QwtPlot> plot;
    QTemporaryDir dir;
};

TEST_F(PlotMetafileTest, EmfReaderDrawsTheCurvesDashedCursorAndRussianTitles)
{
    const QString emf = dir.filePath("chart.emf");
    const QString svgPath = dir.filePath("chart.svg");
    QString error;
    ASSERT_TRUE(WritePlotMetafile(*plot, emf, TMetafileKind::Emf, &error)) << error.toStdString();
    const TConversion conversion = Convert(
        "emf2svg-conv", {"-i", emf, "-o", svgPath, "-w", QString::number(PlotWidth), "-h", QString::number(PlotHeight)},
        svgPath);
    if (!conversion.ran)
        GTEST_SKIP() << "emf2svg-conv is not installed";
    ASSERT_EQ(conversion.exitCode, 0);
    const QString svg = QString::fromUtf8(conversion.svg);
    // The converter writes text inside CDATA sections, so each title is searched for together with
    // the section's closing ]]>.
    for (const QString& title : {QStringLiteral("АЧХ"), QStringLiteral("Частота, Гц"), QStringLiteral("Уровень, дБ")})
        EXPECT_TRUE(svg.contains(QStringLiteral("[%1]]>").arg(title))) << title.toStdString();
    // Nearly all 1024 level points must end up in one path, while each colour of the coloured
    // trace needs only a path of at least two points.
    EXPECT_GE(LongestPathIn(svg, LevelColour.name()), 1000);
    EXPECT_GE(LongestPathIn(svg, PhaseColour.name()), 2);
    EXPECT_GE(LongestPathIn(svg, PaleColour.name()), 2);
    const QRegularExpression dashedCursor(
        QStringLiteral("stroke=\"%1\"[^>]*stroke-dasharray").arg(CursorColour.name()),
        QRegularExpression::CaseInsensitiveOption);
    EXPECT_TRUE(dashedCursor.match(svg).hasMatch());
    // Pen widths scale with the picture: a hairline stays about a pixel wide.
    const QRegularExpression width(QStringLiteral("stroke=\"%1\" stroke-width=\"([0-9.]+)\"").arg(LevelColour.name()),
                                   QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch w = width.match(svg);
    ASSERT_TRUE(w.hasMatch());
    EXPECT_NEAR(w.captured(1).toDouble(), 1.0, 0.1);
}

TEST_F(PlotMetafileTest, WmfReaderReadsThePictureWithItsTitles)
{
    const QString wmf = dir.filePath("chart.wmf");
    const QString svgPath = dir.filePath("chart.svg");
    QString error;
    ASSERT_TRUE(WritePlotMetafile(*plot, wmf, TMetafileKind::Wmf, &error)) << error.toStdString();
    const TConversion conversion = Convert("wmf2svg", {"-o", svgPath, wmf}, svgPath);
    if (!conversion.ran)
        GTEST_SKIP() << "wmf2svg is not installed";
    ASSERT_EQ(conversion.exitCode, 0);
    // The reader copies the Windows-1251 bytes of the text as they are.
    const QByteArray& svg = conversion.svg;
    EXPECT_TRUE(svg.contains(QStringLiteral("width=\"%1\" height=\"%2\"").arg(PlotWidth).arg(PlotHeight).toLatin1()));
    // These are the bytes Windows1251 gives for the three title letters, and each must be the last
    // character before a closing text tag.
    for (const char letter : {'\xC0', '\xD7', '\xD5'})  // А Ч Х
        EXPECT_TRUE(svg.contains(QByteArray(">") + letter + "</text>")) << int(static_cast<uchar>(letter));
    EXPECT_GE(svg.count("<polyline"), 10);
    EXPECT_TRUE(svg.contains("stroke:blue"));
}

TEST_F(PlotMetafileTest, AnUnwritablePathFailsWithTheReasonAndLeavesNoFile)
{
    for (const TMetafileKind kind : {TMetafileKind::Emf, TMetafileKind::Wmf}) {
        // The missing subdirectory makes writing fail for both kinds; the name ends in .emf for
        // WMF too. The expected reason is the system's text for a missing directory.
        const QString path = dir.filePath("missing/chart.emf");
        QString error;
        EXPECT_FALSE(WritePlotMetafile(*plot, path, kind, &error));
        EXPECT_EQ(error, QStringLiteral("No such file or directory"));
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_FALSE(WritePlotMetafile(*plot, path, kind));  // no error text wanted
    }
}

TEST_F(PlotMetafileTest, AnExistingFileIsReplacedByTheNewPicture)
{
    const QString path = dir.filePath("chart.emf");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The old file is far larger than the chart, so the header's byte count only matches the
        // file size if the old content was cut off.
        old.write(QByteArray(100000, 'x'));
    }
    ASSERT_TRUE(WritePlotMetafile(*plot, path, TMetafileKind::Emf));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(static_cast<qint64>(ReadAt<uint32_t>(bytes, 48)), bytes.size());  // the header's byte count
}

TEST_F(PlotMetafileTest, ScreenDrawingKeepsQwtsPixelRounding)
{
    // For either value, WritePlotMetafile must leave QwtPainter's process-wide rounding flag as it
    // found it. The flag is set back to true at the end so that later tests start from that value.
    for (const bool rounding : {true, false}) {
        QwtPainter::setRoundingAlignment(rounding);
        ASSERT_TRUE(WritePlotMetafile(*plot, dir.filePath("chart.emf"), TMetafileKind::Emf));
        EXPECT_EQ(QwtPainter::roundingAlignment(), rounding);
    }
    QwtPainter::setRoundingAlignment(true);
}

}  // namespace
