/*
 * Tests WriteResponsePictures, which takes a measured engine and one chosen path. Instead of that
 * path, it writes two pictures beside it: the chosen name with "A" and with "P" added before the
 * suffix, in the format the suffix names. Before each test the fixture measures a slope into Meter
 * and gives a temporary folder. Head reads a file's first bytes so each format can be recognised
 * by its signature. The tests cover every format, failures that carry a reason, leaving the global
 * graphs frame pointer unchanged, and a phase axis fitted to the data.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <limits>

#include "GraphsTestSupport.h"
#include "graphs/Frameapfgraphs.h"
#include "graphs/ResponsePictures.h"

namespace {

class ResponsePicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        Meter.MeasureSlope();
    }
    QByteArray Head(const QString& path, int count)
    {
        QFile file(path);
        // A missing or unreadable file gives an empty array, which fails the comparison instead of
        // stopping the run.
        return file.open(QIODevice::ReadOnly) ? file.read(count) : QByteArray();
    }

    TMeasuredEngine Meter;
    QTemporaryDir Dir;
};

TEST_F(ResponsePicturesTest, BothGraphsAreWrittenBesideEachOtherInTheFormatOfTheSuffix)
{
    struct TCase {
        const char* Suffix;
        QByteArray Magic; // at the start of the file
        // Bytes to skip before the signature; this is nonzero only where the signature sits inside
        // a header record.
        int MagicOffset;
    };
    const TCase cases[] = {
        {"pdf", "%PDF", 0},
        {"bmp", "BM", 0},
        {"png", "\x89PNG", 0},
        {"svg", "<?xml", 0},
        {"emf", " EMF", 40}, // the signature in the header record
        {"wmf", QByteArray("\xD7\xCD\xC6\x9A", 4), 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Suffix);
        const QString chosen = Dir.filePath(QStringLiteral("x.%1").arg(c.Suffix));
        QString error;
        ASSERT_TRUE(WriteResponsePictures(Meter.Engine(), chosen, &error)) << error.toStdString();
        // Only the two marked files are created; the chosen name itself stays absent.
        EXPECT_FALSE(QFile::exists(chosen));
        for (const char* mark : {"A", "P"}) {
            const QString path = Dir.filePath(QStringLiteral("x%1.%2").arg(mark, c.Suffix));
            // Reads the offset plus the signature length and compares the tail. For emf that is 44
            // bytes, of which the last 4 must match.
            EXPECT_EQ(Head(path, c.MagicOffset + c.Magic.size()).mid(c.MagicOffset), c.Magic) << mark;
        }
    }
    // The bitmaps are the charts as drawn, one the size of the other.
    const QImage level(Dir.filePath("xA.png"));
    const QImage phase(Dir.filePath("xP.png"));
    EXPECT_FALSE(level.isNull());
    // The two bitmaps must come out at the same pixel size.
    EXPECT_EQ(level.size(), phase.size());
}

TEST_F(ResponsePicturesTest, UnknownSuffixOrUnwritableFolderFailsWithAReason)
{
    QString error;
    // jpg is not one of the handled suffixes, so the call fails with a message and leaves no file
    // behind.
    EXPECT_FALSE(WriteResponsePictures(Meter.Engine(), Dir.filePath("x.jpg"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(Dir.filePath("xA.jpg")));

    error.clear();
    EXPECT_FALSE(WriteResponsePictures(Meter.Engine(), Dir.filePath("none/x.png"), &error));
    // The message names the first file attempted, the "A" picture, followed by the system's
    // reason.
    EXPECT_EQ(error, QStringLiteral("cannot write '%1': No such file or directory").arg(Dir.filePath("none/xA.png")));
}

TEST_F(ResponsePicturesTest, TheWindowsPanelsAreLeftAsTheyWere)
{
    // Writing pictures must neither replace nor clear the global frame pointer.
    TfrmAPFGraphsFrame* const before = frmAPFGraphsFrame;
    ASSERT_TRUE(WriteResponsePictures(Meter.Engine(), Dir.filePath("y.png")));
    EXPECT_EQ(frmAPFGraphsFrame, before);
}

} // namespace

// The largest whole number written as a text of its own in an SVG: the top tick label.
int LargestLabel(const QByteArray& svg)
{
    // Stays at the lowest int when the SVG holds no numeric text.
    int largest = std::numeric_limits<int>::min();
    // Matches an optionally signed integer that makes up an element's whole text, standing alone
    // between a ">" and the next "<".
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral(">\\s*(-?\\d+)\\s*<")).globalMatch(
        QString::fromUtf8(svg));
    while (it.hasNext())
        largest = std::max(largest, it.next().captured(1).toInt());
    return largest;
}

TEST_F(ResponsePicturesTest, APhaseAxisFittedToTheDataShowsWhatTheWindowsAxisCutsOff)
{
    // A slope that runs far past +90 degrees: the window's axis shows only part of it.
    QString error;
    ASSERT_TRUE(WriteResponsePictures(Meter.Engine(), Dir.filePath("window.svg"), &error)) << error.toStdString();
    ASSERT_TRUE(WriteResponsePictures(Meter.Engine(), Dir.filePath("fitted.svg"), &error, TPhaseAxis::FitToData))
        << error.toStdString();
    QFile window(Dir.filePath("windowP.svg"));
    QFile fitted(Dir.filePath("fittedP.svg"));
    ASSERT_TRUE(window.open(QIODevice::ReadOnly) && fitted.open(QIODevice::ReadOnly));
    const QByteArray windowSvg = window.readAll();
    const QByteArray fittedSvg = fitted.readAll();
    // By default the phase picture uses the window's limits, so no label exceeds 90.
    EXPECT_LE(LargestLabel(windowSvg), 90) << "the window's axis runs from -90 to 90";
    EXPECT_GE(LargestLabel(fittedSvg), 200);
    // The level picture does not change.
    QFile windowLevel(Dir.filePath("windowA.svg"));
    QFile fittedLevel(Dir.filePath("fittedA.svg"));
    ASSERT_TRUE(windowLevel.open(QIODevice::ReadOnly) && fittedLevel.open(QIODevice::ReadOnly));
    // The fit applies only to the phase picture, so the level SVGs must match byte for byte.
    EXPECT_EQ(windowLevel.readAll(), fittedLevel.readAll());
}

