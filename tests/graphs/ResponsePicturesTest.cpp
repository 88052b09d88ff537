#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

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
        EXPECT_FALSE(QFile::exists(chosen));
        for (const char* mark : {"A", "P"}) {
            const QString path = Dir.filePath(QStringLiteral("x%1.%2").arg(mark, c.Suffix));
            EXPECT_EQ(Head(path, c.MagicOffset + c.Magic.size()).mid(c.MagicOffset), c.Magic) << mark;
        }
    }
    // The bitmaps are the charts as drawn, one the size of the other.
    const QImage level(Dir.filePath("xA.png"));
    const QImage phase(Dir.filePath("xP.png"));
    EXPECT_FALSE(level.isNull());
    EXPECT_EQ(level.size(), phase.size());
}

TEST_F(ResponsePicturesTest, UnknownSuffixOrUnwritableFolderFailsWithAReason)
{
    QString error;
    EXPECT_FALSE(WriteResponsePictures(Meter.Engine(), Dir.filePath("x.jpg"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(Dir.filePath("xA.jpg")));

    error.clear();
    EXPECT_FALSE(WriteResponsePictures(Meter.Engine(), Dir.filePath("none/x.png"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(ResponsePicturesTest, TheWindowsPanelsAreLeftAsTheyWere)
{
    TfrmAPFGraphsFrame* const before = frmAPFGraphsFrame;
    ASSERT_TRUE(WriteResponsePictures(Meter.Engine(), Dir.filePath("y.png")));
    EXPECT_EQ(frmAPFGraphsFrame, before);
}

} // namespace
