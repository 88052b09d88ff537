/*
 * Tests an EMF paint device and its engine. It paints with QPainter, or renders a full response
 * chart from the fixture, then splits the bytes into records and reads fields at the fixed offsets
 * of the libUEMF structures. Whole-file checks cover the library's record check, the header
 * counts, and the bounds and frame sizes. It also checks that pens, brushes and fonts are created,
 * selected and deleted in order, and that text carries UTF-16 characters with advances. Single
 * drawing calls are checked for how they become records: coordinate scaling, 16-bit or 32-bit
 * points, pen styles and widths, clip changes, fill orientation of even-odd paths, and bitmaps.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <uemf.h>
#include <uemf_safe.h>

#include <cmath>
#include <map>
#include <set>

#include "PlotMetafileFixture.h"
#include "widgets/EmfPaintEngine.h"
#include "widgets/MetafilePaintDevice.h"

using namespace metafile_test;

namespace {

constexpr int Scale = TEmfPaintEngine::LogicalScale;

bool IsStock(uint32_t handle)
{
    // Stock objects carry this bit in their handle and are never created by the file.
    return (handle & U_STOCK_OBJECT) != 0;
}

uint32_t CreatedHandle(const TRecord& r)
{
    return ReadAt<uint32_t>(r.bytes, 8);  // ihPen, ihBrush and ihFont all follow the record head
}

bool IsCreate(uint32_t type)
{
    return type == U_EMR_EXTCREATEPEN || type == U_EMR_CREATEPEN || type == U_EMR_CREATEBRUSHINDIRECT ||
           type == U_EMR_EXTCREATEFONTINDIRECTW;
}

QString TextOf(const TRecord& r)
{
    // In EMR_EXTTEXTOUTW the text block holds the character count at 44 and the string's offset at
    // 48, counted from the start of the record.
    const auto chars = ReadAt<uint32_t>(r.bytes, 44);
    const auto offset = ReadAt<uint32_t>(r.bytes, 48);
    QString text;
    for (uint32_t i = 0; i < chars; ++i)
        text.append(QChar(ReadAt<uint16_t>(r.bytes, static_cast<int>(offset + 2 * i))));
    return text;
}

std::vector<uint32_t> AdvancesOf(const TRecord& r)
{
    const auto chars = ReadAt<uint32_t>(r.bytes, 44);
    const auto options = ReadAt<uint32_t>(r.bytes, 52);
    // The 16-byte clip rectangle at 56 is present only without U_ETO_NO_RECT, and that moves the
    // offset of the advances from 56 to 72.
    const auto offset = ReadAt<uint32_t>(r.bytes, (options & U_ETO_NO_RECT) ? 56 : 72);
    std::vector<uint32_t> dx;
    for (uint32_t i = 0; i < chars; ++i)
        dx.push_back(ReadAt<uint32_t>(r.bytes, static_cast<int>(offset + 4 * i)));
    return dx;
}

U_EXTLOGPEN PenOf(const TRecord& r)
{
    // The pen follows the record head, ihPen and four bitmap offset and size fields, at byte 28.
    return ReadAt<U_EXTLOGPEN>(r.bytes, 28);
}

QByteArray Paint(const QSize& size, const std::function<void(QPainter&)>& draw)
{
    EnsureApplication();
    TMetafilePaintDevice device(TMetafileKind::Emf, size, 96);
    QPainter painter(&device);
    draw(painter);
    // Ending the painter finishes the file, so data() is read only after it.
    painter.end();
    return device.data();
}

class EmfChartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plot = BuildResponsePlot();
        file = WriteChart(*plot, TMetafileKind::Emf);
        records = SplitEmf(file);
        ASSERT_FALSE(records.empty());
    }

    std::unique_ptr<QwtPlot> plot;
    QByteArray file;
    std::vector<TRecord> records;
};

TEST_F(EmfChartTest, EveryRecordPassesTheLibraryCheckAndTheHeaderCountsThem)
{
    for (const TRecord& r : records)
        EXPECT_TRUE(U_emf_record_safe(r.bytes.constData())) << "record type " << r.type;
    // The header must be the first record and EOF the last.
    ASSERT_EQ(records.front().type, static_cast<uint32_t>(U_EMR_HEADER));
    EXPECT_EQ(records.back().type, static_cast<uint32_t>(U_EMR_EOF));

    const auto header = ReadAt<U_EMRHEADER>(file, 0);
    EXPECT_EQ(header.dSignature, static_cast<uint32_t>(U_ENHMETA_SIGNATURE));
    // nBytes equals the file size and nRecords the number of split records, so no bytes lie
    // outside a record.
    EXPECT_EQ(header.nBytes, static_cast<uint32_t>(file.size()));
    EXPECT_EQ(header.nRecords, records.size());
}

TEST_F(EmfChartTest, BoundsAndFrameGiveTheOnScreenSize)
{
    const auto header = ReadAt<U_EMRHEADER>(file, 0);
    EXPECT_EQ(header.rclBounds.left, 0);
    EXPECT_EQ(header.rclBounds.top, 0);
    // rclBounds is inclusive, so a width of W pixels ends at W · 16 - 1.
    EXPECT_EQ(header.rclBounds.right, PlotWidth * Scale - 1);
    EXPECT_EQ(header.rclBounds.bottom, PlotHeight * Scale - 1);

    const double dpi = plot->logicalDpiX();
    // rclFrame is in hundredths of a millimetre: pixels · 2540 / dpi, with 1.5 allowed for
    // rounding.
    EXPECT_NEAR(header.rclFrame.right, PlotWidth * 2540.0 / dpi, 1.5);
    EXPECT_NEAR(header.rclFrame.bottom, PlotHeight * 2540.0 / dpi, 1.5);
    // One device unit of the reference device is one logical unit, a sixteenth of a screen pixel.
    const double mmPerUnit = double(header.szlMillimeters.cx) / header.szlDevice.cx;
    EXPECT_NEAR(mmPerUnit * Scale, 25.4 / dpi, 1e-6);
}

TEST_F(EmfChartTest, ObjectsAreCreatedOnceSelectedWhileAliveAndAllDeleted)
{
    const auto header = ReadAt<U_EMRHEADER>(file, 0);
    std::set<uint32_t> alive;
    int created = 0;
    // Walking the records in order: a create needs a fresh handle below nHandles, a select needs a
    // stock or live handle, and a delete must remove a live one. Nothing may be left alive at the
    // end.
    for (const TRecord& r : records) {
        if (IsCreate(r.type)) {
            const uint32_t h = CreatedHandle(r);
            EXPECT_TRUE(alive.insert(h).second) << "handle " << h << " created twice";
            EXPECT_LT(h, header.nHandles);
            ++created;
        } else if (r.type == U_EMR_SELECTOBJECT) {
            const auto h = ReadAt<uint32_t>(r.bytes, 8);
            EXPECT_TRUE(IsStock(h) || alive.count(h)) << "selects unknown handle " << h;
        } else if (r.type == U_EMR_DELETEOBJECT) {
            const auto h = ReadAt<uint32_t>(r.bytes, 8);
            EXPECT_EQ(alive.erase(h), 1u) << "deletes unknown handle " << h;
        }
    }
    EXPECT_GT(created, 3);
    EXPECT_TRUE(alive.empty());
}

TEST_F(EmfChartTest, TitlesAreUtf16TextWithAdvancesAndTheLevelTitleIsTurned)
{
    // For each text record, remember the escapement of the font most recently selected, keyed by
    // the text.
    std::map<uint32_t, int32_t> escapementOf;
    uint32_t font = 0;
    std::map<QString, int32_t> seen;
    for (const TRecord& r : records) {
        // The U_LOGFONT follows the head and ihFont at byte 12, and its escapement is in tenths of
        // a degree.
        if (r.type == U_EMR_EXTCREATEFONTINDIRECTW)
            escapementOf[CreatedHandle(r)] = ReadAt<U_LOGFONT>(r.bytes, 12).lfEscapement;
        else if (r.type == U_EMR_SELECTOBJECT && escapementOf.count(ReadAt<uint32_t>(r.bytes, 8)))
            font = ReadAt<uint32_t>(r.bytes, 8);
        else if (r.type == U_EMR_EXTTEXTOUTW) {
            const QString text = TextOf(r);
            // A later record with the same text replaces the earlier entry.
            seen[text] = escapementOf[font];
            const std::vector<uint32_t> dx = AdvancesOf(r);
            ASSERT_EQ(dx.size(), static_cast<size_t>(text.size()));
            for (int i = 0; i < text.size(); ++i) {
                // Spaces may have zero advance; every other character needs a positive one.
                if (text.at(i) != ' ') {
                    EXPECT_GT(dx[static_cast<size_t>(i)], 0u) << text.toStdString();
                }
            }
        }
    }
    ASSERT_TRUE(seen.count(QStringLiteral("АЧХ")));
    ASSERT_TRUE(seen.count(QStringLiteral("Частота, Гц")));
    ASSERT_TRUE(seen.count(QStringLiteral("Уровень, дБ")));
    EXPECT_EQ(seen[QStringLiteral("АЧХ")], 0);
    // 900 tenths is 90 degrees: the level axis title is turned, while the plot title is not.
    EXPECT_EQ(seen[QStringLiteral("Уровень, дБ")], 900);
}

TEST_F(EmfChartTest, TheCurveIsOnePolylineOfAllItsPoints)
{
    int longest = 0;
    for (const TRecord& r : records)
        if (r.type == U_EMR_POLYLINE16 || r.type == U_EMR_POLYLINE)
            longest = std::max(longest, static_cast<int>(ReadAt<uint32_t>(r.bytes, 24)));
    EXPECT_GE(longest, 1000);
}

TEST(EmfPaint, PointsKeepSixteenthsOfAPixel)
{
    const QByteArray data = Paint({100, 100}, [](QPainter& p) {
        p.setPen(QPen(Qt::black, 0));
        // Times 16: 10.25 → 164, 20.5 → 328, 30.75 → 492, 40 → 640.
        p.drawLine(QPointF(10.25, 20.5), QPointF(30.75, 40.0));
    });
    const std::vector<TRecord> records = SplitEmf(data);
    const auto line = std::find_if(records.begin(), records.end(),
                                   [](const TRecord& r) { return r.type == U_EMR_POLYLINE16; });
    ASSERT_NE(line, records.end());
    EXPECT_EQ(ReadAt<uint32_t>(line->bytes, 24), 2u);
    // Points start at 28, after the head, bounds and count, at 4 bytes each.
    const auto first = ReadAt<U_POINT16>(line->bytes, 28);
    const auto second = ReadAt<U_POINT16>(line->bytes, 32);
    EXPECT_EQ(first.x, 164);
    EXPECT_EQ(first.y, 328);
    EXPECT_EQ(second.x, 492);
    EXPECT_EQ(second.y, 640);
}

TEST(EmfPaint, FarPointsTakeWideCoordinatesInsteadOfWrapping)
{
    const QByteArray data = Paint({100, 100}, [](QPainter& p) {
        p.setPen(QPen(Qt::black, 0));
        // 5000 · 16 = 80000 does not fit in a signed 16-bit coordinate, so only 32-bit
        // EMR_POLYLINE can carry it.
        p.drawLine(QPointF(0, 0), QPointF(5000, 10));
    });
    const std::vector<TRecord> records = SplitEmf(data);
    EXPECT_EQ(CountOf(records, U_EMR_POLYLINE16), 0);
    const auto line = std::find_if(records.begin(), records.end(),
                                   [](const TRecord& r) { return r.type == U_EMR_POLYLINE; });
    ASSERT_NE(line, records.end());
    // Each U_POINTL takes 8 bytes, so the second point starts at 36.
    EXPECT_EQ(ReadAt<U_POINTL>(line->bytes, 28 + 8).x, 5000 * Scale);
}

struct TPenCase {
    const char* name;
    QPen pen;
    double painterScale;
    uint32_t width;  // logical units
    uint32_t dash;
};

TEST(EmfPaint, PensAreGeometricWithWidthInLogicalUnitsAndTheirDashStyle)
{
    // A zero-width hairline becomes one pixel, 16 units. 1.5 pixels under scale 2 become 3 · 16. A
    // cosmetic 1-pixel pen ignores the scale of 3.
    const TPenCase cases[] = {
        {"hairline", QPen(Qt::red, 0), 1.0, Scale, U_PS_SOLID},
        {"dashed cursor", QPen(CursorColour, 0, Qt::DashLine), 1.0, Scale, U_PS_DASH},
        {"dash-dot cursor", QPen(QColor(0xFF, 0x80, 0x40), 0, Qt::DashDotLine), 1.0, Scale, U_PS_DASHDOT},
        {"two pixels", QPen(Qt::blue, 2, Qt::DotLine), 1.0, 2 * Scale, U_PS_DOT},
        {"scaled", QPen(Qt::blue, 1.5), 2.0, 3 * Scale, U_PS_SOLID},
        {"cosmetic under scale", [] { QPen p(Qt::blue, 1); p.setCosmetic(true); return p; }(), 3.0, Scale,
         U_PS_SOLID},
    };
    for (const TPenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray data = Paint({100, 100}, [&](QPainter& p) {
            p.scale(c.painterScale, c.painterScale);
            p.setPen(c.pen);
            p.drawLine(QPointF(1, 1), QPointF(20, 20));
        });
        const std::vector<TRecord> records = SplitEmf(data);
        const auto create = std::find_if(records.begin(), records.end(),
                                         [](const TRecord& r) { return r.type == U_EMR_EXTCREATEPEN; });
        ASSERT_NE(create, records.end());
        const U_EXTLOGPEN pen = PenOf(*create);
        // elpPenStyle packs the pen type and the dash style; the masks separate them.
        EXPECT_EQ(pen.elpPenStyle & U_PS_TYPE_MASK, static_cast<uint32_t>(U_PS_GEOMETRIC));
        EXPECT_EQ(pen.elpPenStyle & U_PS_STYLE_MASK, c.dash);
        EXPECT_EQ(pen.elpWidth, c.width);
        const QColor colour = c.pen.color();
        EXPECT_EQ(pen.elpColor.Red, colour.red());
        EXPECT_EQ(pen.elpColor.Green, colour.green());
        EXPECT_EQ(pen.elpColor.Blue, colour.blue());
    }
}

TEST(EmfPaint, AClipChangeSelectsThePenBrushAndFontAgainWithoutNewObjects)
{
    const QByteArray data = Paint({200, 100}, [](QPainter& p) {
        p.setPen(QPen(Qt::red, 0));
        p.setBrush(Qt::blue);
        p.drawText(QPointF(5, 50), QStringLiteral("до"));
        p.drawRect(QRectF(10, 10, 50, 30));
        p.setClipRect(QRectF(2.5, 3, 100, 60));
        p.drawRect(QRectF(10, 10, 50, 30));
        p.drawText(QPointF(5, 50), QStringLiteral("после"));
    });
    const std::vector<TRecord> records = SplitEmf(data);
    ASSERT_FALSE(records.empty());
    // One create of each kind despite the clip change means the same handles are selected again
    // after it.
    EXPECT_EQ(CountOf(records, U_EMR_EXTCREATEPEN), 1);
    EXPECT_EQ(CountOf(records, U_EMR_CREATEBRUSHINDIRECT), 1);
    EXPECT_EQ(CountOf(records, U_EMR_EXTCREATEFONTINDIRECTW), 1);

    const auto clip = std::find_if(records.begin(), records.end(),
                                   [](const TRecord& r) { return r.type == U_EMR_INTERSECTCLIPRECT; });
    ASSERT_NE(clip, records.end());
    const auto rect = ReadAt<U_RECTL>(clip->bytes, 8);
    // The clip rectangle (2.5, 3, 100, 60) spans 2.5..102.5 by 3..63 pixels, which is 40, 48,
    // 1640, 1008 in sixteenths.
    EXPECT_EQ(rect.left, 40);
    EXPECT_EQ(rect.top, 48);
    EXPECT_EQ(rect.right, 1640);
    EXPECT_EQ(rect.bottom, 1008);
    // Everything a restore took back is selected again before the next drawing needs it.
    std::set<uint32_t> selected;
    bool colourSet = false;
    for (auto it = clip; it != records.end(); ++it) {
        if (it->type == U_EMR_SELECTOBJECT)
            selected.insert(ReadAt<uint32_t>(it->bytes, 8));
        if (it->type == U_EMR_SETTEXTCOLOR)
            colourSet = true;
        if (it->type == U_EMR_RECTANGLE) {
            EXPECT_EQ(selected.size(), 2u);
        }
        if (it->type == U_EMR_EXTTEXTOUTW) {
            EXPECT_EQ(selected.size(), 3u);
            EXPECT_TRUE(colourSet);
        }
    }
}

double SignedArea(const std::vector<U_POINT16>& points)
{
    // Shoelace formula: the sum of cross products is twice the signed area, and its sign gives the
    // turn direction.
    double twice = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const U_POINT16& a = points[i];
        const U_POINT16& b = points[(i + 1) % points.size()];
        twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    return twice / 2;
}

// A frame drawn as an even-odd path of two rectangles stays a frame in readers that fill every
// polygon by winding: the inner outline runs against the outer one.
TEST(EmfPaint, AnEvenOddFrameKeepsItsHoleUnderEitherFillRule)
{
    QPainterPath frame;
    frame.setFillRule(Qt::OddEvenFill);
    frame.addRect(QRectF(10, 10, 80, 60));
    frame.addRect(QRectF(12, 12, 76, 56));  // the same turn as the outer one
    frame.addRect(QRectF(30, 30, 10, 10));  // an island inside the hole
    const QByteArray data = Paint({100, 100}, [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPath(frame);
    });
    const std::vector<TRecord> records = SplitEmf(data);
    const auto fill = std::find_if(records.begin(), records.end(),
                                   [](const TRecord& r) { return r.type == U_EMR_POLYPOLYGON16; });
    ASSERT_NE(fill, records.end());
    const auto polygons = ReadAt<uint32_t>(fill->bytes, 24);
    ASSERT_EQ(polygons, 3u);
    // POLYPOLYGON16 holds head 8, bounds 16, polygon count 4 and total point count 4, then one
    // count per polygon, then the points.
    int at = 32 + 4 * static_cast<int>(polygons);
    std::vector<double> areas;
    for (uint32_t i = 0; i < polygons; ++i) {
        const auto n = ReadAt<uint32_t>(fill->bytes, 32 + 4 * static_cast<int>(i));
        std::vector<U_POINT16> points;
        for (uint32_t k = 0; k < n; ++k, at += 4)
            points.push_back(ReadAt<U_POINT16>(fill->bytes, at));
        areas.push_back(SignedArea(points));
    }
    // The outer outline and the island turn one way and the hole the other. Under winding, the
    // hole then sums to zero and stays empty while the island is filled.
    EXPECT_GT(areas[0] * areas[2], 0);
    EXPECT_LT(areas[0] * areas[1], 0);
    // The file sets the polygon fill mode once.
    EXPECT_EQ(CountOf(records, U_EMR_SETPOLYFILLMODE), 1);
}

TEST(EmfPaint, APictureBecomesABitmapOfItsPixelsLaidOnWhite)
{
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    // The second pixel is fully transparent.
    image.setPixel(1, 0, qRgba(0, 0, 0, 0));
    const QByteArray data = Paint({100, 100}, [&](QPainter& p) { p.drawImage(QRectF(10, 20, 40, 20), image); });
    const std::vector<TRecord> records = SplitEmf(data);
    const auto bitmap = std::find_if(records.begin(), records.end(),
                                     [](const TRecord& r) { return r.type == U_EMR_STRETCHDIBITS; });
    ASSERT_NE(bitmap, records.end());
    EXPECT_TRUE(U_emf_record_safe(bitmap->bytes.constData()));
    const auto record = ReadAt<U_EMRSTRETCHDIBITS>(bitmap->bytes, 0);
    // The destination rectangle (10, 20, 40, 20) is given in logical units, each value times 16.
    EXPECT_EQ(record.Dest.x, 10 * Scale);
    EXPECT_EQ(record.Dest.y, 20 * Scale);
    EXPECT_EQ(record.cDest.x, 40 * Scale);
    EXPECT_EQ(record.cDest.y, 20 * Scale);
    // offBitsSrc counts from the start of the record.
    const int bits = static_cast<int>(record.offBitsSrc);
    // Blue, green, red: the red pixel, then the transparent one as white.
    EXPECT_EQ(bitmap->bytes.mid(bits, 3), QByteArray("\x00\x00\xFF", 3));
    // Each pixel takes 4 bytes, so the second starts at bits + 4.
    EXPECT_EQ(bitmap->bytes.mid(bits + 4, 3), QByteArray("\xFF\xFF\xFF", 3));
}

TEST(EmfPaint, NothingPaintedOnAnEmptyPageAndNoData)
{
    TMetafilePaintDevice device(TMetafileKind::Emf, QSize(0, 0), 96);
    QPainter painter;
    // A zero-size page refuses begin and produces no bytes.
    EXPECT_FALSE(painter.begin(&device));
    EXPECT_TRUE(device.data().isEmpty());
}

}  // namespace
