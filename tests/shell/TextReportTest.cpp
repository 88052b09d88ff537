/*
 * Checks the plain-text report that WriteAPFTextReport makes from a measured frequency-response
 * engine. The fixture connects a generator to a RecordingLink, queues one canned sweep result and
 * runs Measure, so every test starts from a measured engine. The tests then check the number
 * format and the line count, that an existing file is overwritten, and the result codes when the
 * file cannot be opened or written.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <clocale>
#include <cstdint>
#include <vector>

#include "FakeTickSource.h"
#include "RecordingLink.h"
#include "model/KelvoAPFVar.h"
#include "shell/TextReport.h"

namespace {

// A generator whose engine has read one sweep: point 0 at 0 dB, point 1 one meter step lower,
// every point with phase code 1024.
class TextReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tick source is set and the link is attached and connected before any use of the
        // engine, because Measure reads its result through this link.
        FGen.SetTickSource(&FTicks);
        FGen.AttachLink(&FLink);
        FLink.Connect();
        Vo::TKelvoAPFVar& engine = *FGen.APF();
        // The grid runs linearly over 1024 points, so point 1 is 1e6 + 159e6/1023 ≈ 1.155425e6 Hz,
        // which prints as "1.15543e+06".
        engine.SetFreqRange(1e6, 160e6);
        engine.BuildTables(false);
        std::vector<std::uint8_t> result(Vo::TKelvoAPFVar::kTableSize);
        for (int i = 0; i < Vo::TKelvoAPFVar::kPointCount; ++i) {
            // Point 0 gets code 1023, which reads 0 dB. Point 1 gets 1022, one code lower, which
            // reads -0.078125 dB. The other points vary by up to 6 codes so that the sweep is not
            // flat.
            const std::uint16_t level = i == 1 ? 1022 : 1023 - static_cast<std::uint16_t>(i % 7);
            // Each point takes four bytes: the level code high byte first, then the phase code
            // 1024 high byte first (4, then 0).
            result[4 * i] = level >> 8;
            result[4 * i + 1] = level & 0xFF;
            result[4 * i + 2] = 1024 >> 8;
            result[4 * i + 3] = 0;
        }
        // The queued bytes are what Measure reads back. The assertion stops the test if the engine
        // did not accept them.
        FLink.QueueRead(result);
        engine.Measure();
        ASSERT_TRUE(engine.IsMeasured());
    }

    // The text must end in a newline. SkipEmptyParts drops the empty piece after that newline, so
    // the list holds exactly the written lines.
    QStringList ReadLines(const QString& fileName) const
    {
        QFile file(fileName);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(file.readAll());
        EXPECT_TRUE(text.endsWith('\n'));
        return text.split('\n', Qt::SkipEmptyParts);
    }

    FakeTickSource FTicks{0, 5};
    RecordingLink FLink;
    Vo::TKelvo FGen;
    QTemporaryDir FDir;
};

TEST_F(TextReportTest, WritesOneTabSeparatedLinePerPointInTheCLocaleFormat)
{
    const QString fileName = FDir.filePath("report.txt");
    // The user's locale must not reach the numbers.
    std::setlocale(LC_ALL, "");
    // The environment's locale was set just above. If its decimal comma reached the writer, the
    // expected strings below would no longer match.
    ASSERT_EQ(WriteAPFTextReport(fileName, *FGen.APF()), TReportResult::Written);

    const QStringList lines = ReadLines(fileName);
    ASSERT_EQ(lines.size(), 1024);
    EXPECT_EQ(lines[0], "1e+06\t0\t2.048e-07");          // 0 dB is "0", not "-0"
    EXPECT_EQ(lines[1], "1.15543e+06\t-0.078125\t2.048e-07");
    // Only the frequency of the last point is fixed: 160e6 prints as "1.6e+08" in
    // six-significant-digit form.
    EXPECT_TRUE(lines[1023].startsWith("1.6e+08\t")) << lines[1023].toStdString();
    for (const QString& line : lines)
        ASSERT_EQ(line.count('\t'), 2) << line.toStdString();
}

TEST_F(TextReportTest, OverwritesAnExistingFile)
{
    const QString fileName = FDir.filePath("report.txt");
    QFile old(fileName);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old content is far longer than the report and has no newlines. If the file were not
    // truncated, a leftover run of 'x' would add a 1025th line.
    old.write(QByteArray(200000, 'x'));
    old.close();
    ASSERT_EQ(WriteAPFTextReport(fileName, *FGen.APF()), TReportResult::Written);
    EXPECT_EQ(ReadLines(fileName).size(), 1024);
}

TEST_F(TextReportTest, AFileThatCannotBeOpenedOrWrittenIsReported)
{
    // The subdirectory does not exist, so the open itself fails.
    EXPECT_EQ(WriteAPFTextReport(FDir.filePath("missing/report.txt"), *FGen.APF()), TReportResult::OpenFailed);
    // The check runs only where the system has this device.
    if (QFile::exists("/dev/full")) { // takes no byte: the failure shows while writing or closing
        EXPECT_EQ(WriteAPFTextReport("/dev/full", *FGen.APF()), TReportResult::WriteFailed);
    }
}

} // namespace
