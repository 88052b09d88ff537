/*
 * Checks the WMF bytes the program writes, both for the whole response chart and for small
 * drawings painted straight onto a WMF paint device. The fixture builds the chart, writes it
 * through the program's entry point and splits it into records before each test. Each test then
 * walks the records in file order and reads fields at fixed byte offsets, counted from the start
 * of the record including its 6-byte size-and-function prefix. Paint runs one drawing on a fresh
 * 200 by 100 device at 96 dots per inch, ends the painter and only then takes the file's bytes.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include <uwmf.h>

#include <functional>
#include <map>
#include <set>

#include "PlotMetafileFixture.h"
#include "widgets/MetafilePaintDevice.h"

using namespace metafile_test;

namespace {

// Function numbers as the WMF format defines them.
constexpr uint32_t SetTextJustification = 0x020A;
constexpr uint32_t SetViewportExt = 0x020E;
constexpr uint32_t Eof = 0x0000;
constexpr uint32_t SelectObject = 0x012D;
constexpr uint32_t DeleteObject = 0x01F0;
constexpr uint32_t CreatePen = 0x02FA;
constexpr uint32_t CreateFont = 0x02FB;
constexpr uint32_t CreateBrush = 0x02FC;
constexpr uint32_t ExtTextOut = 0x0A32;
constexpr uint32_t Polyline = 0x0325;
constexpr uint32_t IntersectClipRect = 0x0416;
constexpr uint32_t Rectangle = 0x041B;
constexpr uint32_t SetTextColor = 0x0209;

// The slot test treats only these three record kinds as filling a slot in the object table.
bool IsCreate(uint32_t type)
{
    return type == CreatePen || type == CreateFont || type == CreateBrush;
}

// Gives ASCII unchanged and maps the 64 letters U+0410 to U+044F in order from 0xC0. For example
// Ч, U+0427, is 0x17 past А and becomes 0xD7. Anything else becomes '?', including Ё and each half
// of a surrogate pair, which is enough for the texts these tests compare.
QByteArray Windows1251(const char* utf8)
{
    QByteArray out;
    for (const QChar c : QString::fromUtf8(utf8)) {
        const ushort u = c.unicode();
        if (u < 0x80)
            out.append(static_cast<char>(u));
        else if (u >= 0x0410 && u <= 0x044F)
            out.append(static_cast<char>(0xC0 + (u - 0x0410)));
        else
            out.append('?');
    }
    return out;
}

// Reads the character count at byte 10 and the options at byte 12. When either the opaque or the
// clipped option is set, an 8-byte rectangle sits before the string, so a plain record's text
// starts at 14 and a clipped one's at 22.
QByteArray TextOf(const TRecord& r)
{
    const auto count = ReadAt<int16_t>(r.bytes, 10);
    const auto options = ReadAt<uint16_t>(r.bytes, 12);
    const int offset = 14 + ((options & (U_ETO_OPAQUE | U_ETO_CLIPPED)) ? 8 : 0);
    return r.bytes.mid(offset, count);
}

QByteArray Paint(const std::function<void(QPainter&)>& draw)
{
    EnsureApplication();
    TMetafilePaintDevice device(TMetafileKind::Wmf, QSize(200, 100), 96);
    QPainter painter(&device);
    draw(painter);
    painter.end();
    return device.data();
}

class WmfChartTest : public ::testing::Test {
protected:
    // WriteChart and SplitWmf both return empty on failure, so the ASSERT stops the test before
    // any field is read from a missing file.
    void SetUp() override
    {
        plot = BuildResponsePlot();
        file = WriteChart(*plot, TMetafileKind::Wmf);
        records = SplitWmf(file);
        ASSERT_FALSE(records.empty());
    }

    std::unique_ptr<QwtPlot> plot;
    QByteArray file;
    std::vector<TRecord> records;
};

TEST_F(WmfChartTest, PlaceableHeaderFramesThePictureAtItsResolution)
{
    // Dst must span the plot's pixel size and Inch its logical dots per inch, so a reader draws
    // the picture at the size it had on screen.
    const auto placeable = ReadAt<U_WMRPLACEABLE>(file, 0);
    EXPECT_EQ(placeable.Key, 0x9AC6CDD7u);
    EXPECT_EQ(placeable.Dst.left, 0);
    EXPECT_EQ(placeable.Dst.top, 0);
    EXPECT_EQ(placeable.Dst.right, PlotWidth);
    EXPECT_EQ(placeable.Dst.bottom, PlotHeight);
    EXPECT_EQ(placeable.Inch, plot->logicalDpiX());
    // The checksum is the XOR of the ten 16-bit words that make up the placeable header's first 20
    // bytes.
    uint16_t checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= ReadAt<uint16_t>(file, 2 * i);
    EXPECT_EQ(placeable.Checksum, checksum);
}

TEST_F(WmfChartTest, HeaderCountsTheFileAndRecordsEndWithEof)
{
    // The standard header follows the placeable one. Its own size in words sits at byte 2, and the
    // file's size in words at byte 6, counted without the 22 placeable bytes. The largest record's
    // size in words sits at byte 12, and every record must stay within it.
    const int header = PlaceableSize;
    EXPECT_EQ(ReadAt<uint16_t>(file, header + 2), 9);  // header words
    const auto words = ReadAt<uint32_t>(file, header + 6);
    EXPECT_EQ(qint64(words) * 2, file.size() - PlaceableSize);
    const auto largest = ReadAt<uint32_t>(file, header + 12);
    for (const TRecord& r : records)
        EXPECT_LE(r.bytes.size() / 2, static_cast<int>(largest));
    EXPECT_EQ(records.back().type, Eof);
    // Two record makers of the library write the wrong function numbers; neither may appear.
    EXPECT_EQ(CountOf(records, SetViewportExt), 0);
    EXPECT_EQ(CountOf(records, SetTextJustification), 0);
}

TEST_F(WmfChartTest, ObjectsFillTheTableFromItsLowestFreeSlotAndAreAllDeleted)
{
    // The object count at byte 10 of the standard header bounds the slots. The loop replays the
    // table: a new object takes the lowest free slot, and select and delete name a slot in the
    // word at byte 6, which must be in use. A slot still held at the end means an object was never
    // deleted.
    const auto tableSize = ReadAt<uint16_t>(file, PlaceableSize + 10);
    std::set<int> alive;
    for (const TRecord& r : records) {
        if (IsCreate(r.type)) {
            int slot = 0;
            while (alive.count(slot))
                ++slot;
            EXPECT_LT(slot, tableSize);
            alive.insert(slot);
        } else if (r.type == SelectObject) {
            EXPECT_TRUE(alive.count(ReadAt<uint16_t>(r.bytes, 6))) << "selects an empty slot";
        } else if (r.type == DeleteObject) {
            EXPECT_EQ(alive.erase(ReadAt<uint16_t>(r.bytes, 6)), 1u) << "deletes an empty slot";
        }
    }
    EXPECT_TRUE(alive.empty());
}

TEST_F(WmfChartTest, TitlesAreWindows1251InCyrillicFonts)
{
    // Every font must carry the Russian character set at byte 19 of its record. Each of the three
    // titles must appear as one whole text run in Windows-1251 bytes.
    std::set<QByteArray> texts;
    for (const TRecord& r : records) {
        if (r.type == ExtTextOut)
            texts.insert(TextOf(r));
        if (r.type == CreateFont) {
            EXPECT_EQ(static_cast<uint8_t>(r.bytes.at(19)), U_RUSSIAN_CHARSET);
        }
    }
    EXPECT_TRUE(texts.count(Windows1251("АЧХ")));
    EXPECT_TRUE(texts.count(Windows1251("Частота, Гц")));
    EXPECT_TRUE(texts.count(Windows1251("Уровень, дБ")));
}

TEST(WmfPaint, CharactersOutsideTheCodePageBecomeQuestionMarksWithOneAdvanceEach)
{
    // The tick lies outside the code page, and the emoji is one character made of two UTF-16
    // units. Each must give a single '?', so the expected 8 bytes are the four letters, a space,
    // '?', a space and '?'.
    const QByteArray data = Paint([](QPainter& p) { p.drawText(QPointF(5, 50), QStringLiteral("Фаза ✓ 😀")); });
    // Qt may hand the text over in several runs, one per font.
    QByteArray text;
    int advances = 0;
    for (const TRecord& r : SplitWmf(data)) {
        if (r.type != ExtTextOut)
            continue;
        const QByteArray run = TextOf(r);
        text += run;
        // The string is padded to an even length and the advances follow it. With no rectangle the
        // string starts at 14, so a 5-byte run puts the advances at 20, and the rest of the record
        // must hold exactly one 16-bit advance per byte.
        const int dxAt = 14 + (run.size() + 1) / 2 * 2;
        EXPECT_EQ((r.bytes.size() - dxAt) / 2, run.size());
        advances += run.size();
    }
    EXPECT_EQ(text, Windows1251("Фаза ? ?"));
    EXPECT_EQ(advances, 8);
}

TEST(WmfPaint, FarPointsAreClampedToSixteenBitsNotWrapped)
{
    const QByteArray data = Paint([](QPainter& p) {
        p.setPen(QPen(Qt::black, 0));
        p.drawLine(QPointF(-1e6, 10), QPointF(1e6, 40000));
    });
    const std::vector<TRecord> records = SplitWmf(data);
    const auto line = std::find_if(records.begin(), records.end(), [](const TRecord& r) { return r.type == Polyline; });
    ASSERT_NE(line, records.end());
    // The first point follows the count at byte 6. -1e6 must become -32768, and both 1e6 and 40000
    // become 32767; wrapping would instead give -25536 for 40000.
    EXPECT_EQ(ReadAt<int16_t>(line->bytes, 8), -32768);
    EXPECT_EQ(ReadAt<int16_t>(line->bytes, 10), 10);
    EXPECT_EQ(ReadAt<int16_t>(line->bytes, 12), 32767);
    EXPECT_EQ(ReadAt<int16_t>(line->bytes, 14), 32767);
}

TEST(WmfPaint, ALineLongerThanOneRecordGoesOutInJoinedPieces)
{
    // 70000 points cannot fit the signed 16-bit point count of one Polyline record, so the device
    // has to split the line.
    const int count = 70000;
    QPolygonF line;
    for (int i = 0; i < count; ++i)
        line << QPointF(i % 200, i / 700);
    const QByteArray data = Paint([&](QPainter& p) {
        p.setPen(QPen(Qt::black, 0));
        p.drawPolyline(line);
    });
    std::vector<std::pair<int16_t, int16_t>> points;
    for (const TRecord& r : SplitWmf(data)) {
        if (r.type != Polyline)
            continue;
        const int n = ReadAt<int16_t>(r.bytes, 6);
        ASSERT_GT(n, 1);
        const std::pair<int16_t, int16_t> first{ReadAt<int16_t>(r.bytes, 8), ReadAt<int16_t>(r.bytes, 10)};
        // Each piece repeats the previous piece's last point, so one copy is dropped and the
        // pieces must add up to exactly count points. The last of them is point 69999, at (199,
        // 99).
        if (!points.empty()) {
            EXPECT_EQ(first, points.back());  // each piece starts where the last one ended
            points.pop_back();
        }
        for (int i = 0; i < n; ++i)
            points.emplace_back(ReadAt<int16_t>(r.bytes, 8 + 4 * i), ReadAt<int16_t>(r.bytes, 10 + 4 * i));
    }
    ASSERT_EQ(points.size(), static_cast<size_t>(count));
    EXPECT_EQ(points.back(), std::make_pair(int16_t((count - 1) % 200), int16_t((count - 1) / 700)));
}

TEST(WmfPaint, AClipChangeSelectsThePenBrushAndFontAgainWithoutNewObjects)
{
    const QByteArray data = Paint([](QPainter& p) {
        // Before the clip, the red pen, the blue brush and one font are made; the clip must not
        // add any more objects.
        p.setPen(QPen(Qt::red, 0));
        p.setBrush(Qt::blue);
        p.drawText(QPointF(5, 50), QStringLiteral("до"));
        p.drawRect(QRectF(10, 10, 50, 30));
        p.setClipRect(QRectF(2, 3, 100, 60));
        p.drawRect(QRectF(10, 10, 50, 30));
        p.drawText(QPointF(5, 50), QStringLiteral("после"));
    });
    const std::vector<TRecord> records = SplitWmf(data);
    ASSERT_FALSE(records.empty());
    // The empty pen and brush are made once as well.
    EXPECT_EQ(CountOf(records, CreatePen), 2);
    EXPECT_EQ(CountOf(records, CreateBrush), 2);
    EXPECT_EQ(CountOf(records, CreateFont), 1);

    const auto clip = std::find_if(records.begin(), records.end(),
                                   [](const TRecord& r) { return r.type == IntersectClipRect; });
    ASSERT_NE(clip, records.end());
    std::set<uint16_t> selected;
    bool colourSet = false;
    // From the clip on, the selected slots are gathered. A rectangle needs pen and brush
    // reselected, while text also needs the font and its colour set again.
    for (auto it = clip; it != records.end(); ++it) {
        if (it->type == SelectObject)
            selected.insert(ReadAt<uint16_t>(it->bytes, 6));
        if (it->type == SetTextColor)
            colourSet = true;
        if (it->type == Rectangle) {
            EXPECT_EQ(selected.size(), 2u);
        }
        if (it->type == ExtTextOut) {
            EXPECT_EQ(selected.size(), 3u);
            EXPECT_TRUE(colourSet);
        }
    }
}

}  // namespace
