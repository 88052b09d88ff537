/*
 * Records drawing as an in-memory Windows Metafile. startPicture creates a TWriter, which writes
 * the placeable header, the coordinate mapping and a saved device context. Each record method
 * converts Qt geometry to 16-bit coordinates and appends records, while the writer emits pen,
 * brush, font, colour and fill-mode records only when they change. finishPicture restores the
 * context, deletes the objects, writes end-of-file and patches the header's size, largest-record
 * and object-count fields. The uwmf builders return malloc'd records that append copies and frees.
 * The record methods use the writer directly, so they belong between startPicture and
 * finishPicture.
 */
#include "widgets/WmfPaintEngine.h"

#include <QImage>

#include <uwmf.h>

#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace {

// Deleter for the buffers the uwmf builders allocate with malloc, so unique_ptr releases them with
// free.
struct TFree {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using TMallocPtr = std::unique_ptr<T, TFree>;

// Point counts are 16-bit: longer lines go out in joined pieces, longer outlines are cut short.
constexpr int MaxPointsPerRecord = 32000;

int16_t Coordinate(double devicePixels)
{
    const double v = std::round(devicePixels);
    return static_cast<int16_t>(
        std::clamp(v, double(std::numeric_limits<int16_t>::min()), double(std::numeric_limits<int16_t>::max())));
}

U_POINT16 Point16(const QPointF& p)
{
    return point16_set(Coordinate(p.x()), Coordinate(p.y()));
}

U_RECT16 Rect16(const QRectF& r)
{
    return U_RECT16_set(Point16(r.topLeft()), Point16(r.bottomRight()));
}

U_COLORREF ColorRef(const QColor& c)
{
    // Alpha is dropped; only red, green and blue are written.
    return colorref3_set(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                         static_cast<uint8_t>(c.blue()));
}

// Combines the dash style with end-cap and join flags; custom dash patterns fall back to a plain
// dash, and any unlisted style, solid included, stays solid.
uint16_t PenStyle(const TMetafilePen& pen)
{
    uint16_t style = U_PS_SOLID;
    switch (pen.style) {
    case Qt::DashLine: style = U_PS_DASH; break;
    case Qt::DotLine: style = U_PS_DOT; break;
    case Qt::DashDotLine: style = U_PS_DASHDOT; break;
    case Qt::DashDotDotLine: style = U_PS_DASHDOTDOT; break;
    case Qt::CustomDashLine: style = U_PS_DASH; break;
    default: break;
    }
    switch (pen.cap) {
    case Qt::FlatCap: style |= U_PS_ENDCAP_FLAT; break;
    case Qt::RoundCap: style |= U_PS_ENDCAP_ROUND; break;
    default: style |= U_PS_ENDCAP_SQUARE; break;
    }
    switch (pen.join) {
    case Qt::MiterJoin:
    case Qt::SvgMiterJoin: style |= U_PS_JOIN_MITER; break;
    case Qt::RoundJoin: style |= U_PS_JOIN_ROUND; break;
    default: style |= U_PS_JOIN_BEVEL; break;
    }
    return style;
}

uint16_t HatchStyle(Qt::BrushStyle style)
{
    switch (style) {
    case Qt::HorPattern: return U_HS_HORIZONTAL;
    case Qt::VerPattern: return U_HS_VERTICAL;
    case Qt::CrossPattern: return U_HS_CROSS;
    case Qt::BDiagPattern: return U_HS_BDIAGONAL;
    case Qt::FDiagPattern: return U_HS_FDIAGONAL;
    case Qt::DiagCrossPattern: return U_HS_DIAGCROSS;
    // Only reached for visible non-solid brushes; patterns with no hatch equivalent, such as dense
    // or gradient ones, come back as U_HS_SOLIDCLR.
    default: return U_HS_SOLIDCLR;
    }
}

// One Windows-1251 byte per character; what the code page lacks becomes '?'. Advances of the
// UTF-16 units that make one character are summed onto its byte.
struct TAnsiText {
    QByteArray bytes;
    std::vector<double> advances;
};

// Walks the UTF-16 units. ASCII units are copied, and other single units go through iconv one at a
// time and are kept only when they become exactly one byte. Surrogate pairs always become '?'.
// Missing advances count as zero, so an empty vector, as the font code passes, gives zero widths.
TAnsiText ToWindows1251(const QString& text, const QVector<double>& advances)
{
    TAnsiText out;
    // If the codec cannot be opened, every non-ASCII character becomes '?'.
    iconv_t codec = iconv_open("WINDOWS-1251", "UTF-16LE");
    for (int i = 0; i < text.size(); ++i) {
        // A high surrogate in last place has no partner and is handled as a single unit.
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size();
        const double advance = advances.value(i) + (pair ? advances.value(i + 1) : 0.0);
        const ushort unit = text.at(i).unicode();
        char byte = '?';
        if (unit < 0x80) {
            byte = static_cast<char>(unit);
        } else if (!pair && codec != reinterpret_cast<iconv_t>(-1)) {
            char in[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
            char result[4] = {};
            char* inPtr = in;
            char* outPtr = result;
            size_t inLeft = sizeof in;
            size_t outLeft = sizeof result;
            if (iconv(codec, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) &&
                outPtr == result + 1)
                byte = result[0];
            // Resets the conversion state so that one failed character cannot affect the next.
            iconv(codec, nullptr, nullptr, nullptr, nullptr);
        }
        out.bytes.append(byte);
        out.advances.push_back(advance);
        if (pair)
            ++i;
    }
    if (codec != reinterpret_cast<iconv_t>(-1))
        iconv_close(codec);
    return out;
}

}  // namespace

// Owns the growing byte stream and the handle table that numbers WMF objects. It caches the
// current pen, brush and font and what the device context has selected, so repeated drawing with
// the same attributes adds no records.
class TWmfPaintEngine::TWriter {
public:
    TWriter()
    {
        WMFHANDLES* handles = nullptr;
        // If the handle table cannot be made, the writer is failed from the start and the picture
        // will be refused.
        if (wmf_htable_create(128, 128, &handles) == 0)
            FHandles = handles;
        else
            FFailed = true;
    }
    ~TWriter()
    {
        if (FHandles)
            wmf_htable_free(&FHandles);
    }
    TWriter(const TWriter&) = delete;
    TWriter& operator=(const TWriter&) = delete;

    bool failed() const { return FFailed || !FHandles; }

    // Takes ownership of a malloc'd record, copies its bytes and frees it. A null record marks the
    // picture failed instead of stopping; recordImage passes null on purpose to report its own
    // failures.
    void append(char* raw)
    {
        const TMallocPtr<char> record(raw);
        if (!record) {
            FFailed = true;
            return;
        }
        const uint32_t size = U_wmr_size(reinterpret_cast<const U_METARECORD*>(record.get()));
        FBytes.append(record.get(), static_cast<int>(size));
        FLargest = std::max(FLargest, size);
    }

    void start(const QSize& size, double dpi)
    {
        // DPI is rounded and kept at 1 or more, so 0 cannot divide; 800x600 pixels at 96 dpi give
        // 8.33 by 6.25 inches.
        const unsigned inch = static_cast<unsigned>(std::max(1L, std::lround(dpi)));
        U_PAIRF inches{static_cast<float>(size.width() / double(inch)), static_cast<float>(size.height() / double(inch))};
        const TMallocPtr<char> header(U_WMRHEADER_set(&inches, inch));
        if (!header) {
            FFailed = true;
            return;
        }
        // The placeable header comes first and is not a record of its own.
        FBytes.append(header.get(), static_cast<int>(U_SIZE_WMRPLACEABLE + U_SIZE_WMRHEADER));
        FLargest = U_SIZE_WMRHEADER;
        // The box is exactly the picture, not a size rounded through inches.
        U_WMRPLACEABLE placeable{};
        std::memcpy(&placeable, header.get(), U_SIZE_WMRPLACEABLE);
        placeable.Dst = U_RECT16_set(point16_set(0, 0), point16_set(Coordinate(size.width()), Coordinate(size.height())));
        // Recomputed because Dst changed; the old checksum would not match the new box.
        placeable.Checksum = U_16_checksum(reinterpret_cast<int16_t*>(&placeable), 10);
        FBytes.replace(0, U_SIZE_WMRPLACEABLE, reinterpret_cast<const char*>(&placeable), U_SIZE_WMRPLACEABLE);

        // Origin 0,0 and extent equal to the pixel size under anisotropic mapping make the logical
        // coordinates the picture's pixels.
        append(U_WMRSETWINDOWORG_set(point16_set(0, 0)));
        append(U_WMRSETWINDOWEXT_set(point16_set(Coordinate(size.width()), Coordinate(size.height()))));
        append(U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC));
        // No stock objects here: an empty pen and brush are made once and kept.
        append(wcreatepenindirect_set(&FNullPen, FHandles, U_PEN_set(U_PS_NULL, 0, colorref3_set(0, 0, 0))));
        append(wcreatebrushindirect_set(&FNullBrush, FHandles, U_WLOGBRUSH_set(U_BS_NULL, colorref3_set(0, 0, 0), 0)));
        // The state to come back to whenever the clip changes.
        saveContext();
    }

    // The order matters: nothing may be selected when the objects are deleted, end-of-file must be
    // the last record, and the header fields are patched only once the length is final.
    bool finish(QByteArray& out)
    {
        // Back to the context saved at the start, where none of our objects is selected.
        append(U_WMRRESTOREDC_set(-1));
        deleteObject(FPenHandle);
        deleteObject(FBrushHandle);
        deleteObject(FFontHandle);
        // Copied into optionals because deleteObject takes an optional and resets it.
        std::optional<uint32_t> nullPen = FNullPen;
        std::optional<uint32_t> nullBrush = FNullBrush;
        deleteObject(nullPen);
        deleteObject(nullBrush);
        append(U_WMREOF_set());
        // A handle peak above 65535 cannot go into the 16-bit object count, so the picture is
        // refused.
        if (failed() || FHandles->peak > std::numeric_limits<uint16_t>::max())
            return false;
        if (FBytes.size() < static_cast<int>(U_SIZE_WMRPLACEABLE + U_SIZE_WMRHEADER))
            return false;
        // Sizes count 16-bit words and leave out the placeable header, so 1018 bytes after it give
        // 509 words.
        const uint32_t words = static_cast<uint32_t>(FBytes.size() - U_SIZE_WMRPLACEABLE) / 2;
        const uint32_t largestWords = FLargest / 2;
        const auto objects = static_cast<uint16_t>(FHandles->peak);
        patch(U_SIZE_WMRPLACEABLE + offsetof(U_WMRHEADER, Sizew), words);
        patch(U_SIZE_WMRPLACEABLE + offsetof(U_WMRHEADER, maxSize), largestWords);
        patch(U_SIZE_WMRPLACEABLE + offsetof(U_WMRHEADER, nObjects), objects);
        out = FBytes;
        return true;
    }

    // Restoring to the saved state and saving again drops the previous clip, so each call replaces
    // the clip instead of narrowing it; an empty optional leaves the picture unclipped.
    void clip(const std::optional<QRectF>& rect)
    {
        append(U_WMRRESTOREDC_set(-1));
        saveContext();
        if (rect)
            append(U_WMRINTERSECTCLIPRECT_set(Rect16(*rect)));
        // Restoring the context put back its earlier selections and text colour.
        FSelectedPen.reset();
        FSelectedBrush.reset();
        FSelectedFont.reset();
        FTextColor.reset();
        FFillRule.reset();
    }

    void selectPen(const TMetafilePen& pen)
    {
        if (!pen.isVisible()) {
            select(FNullPen, FSelectedPen);
            return;
        }
        // A new pen object is written only when the pen differs from the cached key; otherwise the
        // existing handle is reused, with at most a select record.
        if (!FPenHandle || FPenKey != pen) {
            // The width is rounded and kept between 1 and 1000, so a zero-width pen comes out one
            // unit wide.
            const auto width = static_cast<uint16_t>(std::clamp<long>(std::lround(pen.width), 1, 1000));
            uint32_t handle = 0;
            append(wcreatepenindirect_set(&handle, FHandles, U_PEN_set(PenStyle(pen), width, ColorRef(pen.color))));
            replace(FPenHandle, handle, FSelectedPen);
            FPenKey = pen;
        }
        select(*FPenHandle, FSelectedPen);
    }

    void selectBrush(const TMetafileBrush& brush)
    {
        if (!brush.isVisible()) {
            select(FNullBrush, FSelectedBrush);
            return;
        }
        if (!FBrushHandle || FBrushKey != brush) {
            // Any visible non-solid brush is written as hatched, with its pattern mapped by
            // HatchStyle.
            const bool solid = brush.style == Qt::SolidPattern;
            uint32_t handle = 0;
            append(wcreatebrushindirect_set(
                &handle, FHandles,
                U_WLOGBRUSH_set(solid ? U_BS_SOLID : U_BS_HATCHED, ColorRef(brush.color), HatchStyle(brush.style))));
            replace(FBrushHandle, handle, FSelectedBrush);
            FBrushKey = brush;
        }
        select(*FBrushHandle, FSelectedBrush);
    }

    void selectFont(const TMetafileFont& font)
    {
        if (!FFontHandle || FFontKey != font) {
            // The face name is cut to 31 characters before conversion; no advances are needed.
            QByteArray face = ToWindows1251(font.family.left(31), {}).bytes;
            // Escapement and orientation are in tenths of a degree, so 45.0 becomes 450.
            const auto escapement = static_cast<int16_t>(std::lround(font.angle * 10.0));
            // The height is the negated pixel size, at least 1 in magnitude, and the charset is
            // fixed to suit the Windows-1251 text.
            const TMallocPtr<U_FONT> logFont(U_FONT_set(
                static_cast<int16_t>(-std::max(1L, std::lround(font.pixelSize))), 0, escapement, escapement,
                static_cast<int16_t>(font.weight), font.italic ? U_FW_ITALIC : U_FW_NOITALIC,
                font.underline ? U_FW_UNDERLINE : U_FW_NOUNDERLINE, font.strikeOut ? U_FW_STRIKEOUT : U_FW_NOSTRIKEOUT,
                U_RUSSIAN_CHARSET, U_OUT_DEFAULT_PRECIS, U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY, U_DEFAULT_PITCH,
                face.data()));
            if (!logFont) {
                FFailed = true;
                return;
            }
            uint32_t handle = 0;
            append(wcreatefontindirect_set(&handle, FHandles, logFont.get()));
            replace(FFontHandle, handle, FSelectedFont);
            FFontKey = font;
        }
        select(*FFontHandle, FSelectedFont);
    }

    void selectFillRule(Qt::FillRule rule)
    {
        // Skipped when unchanged; a clip empties the cache, so the mode is written again after it.
        if (FFillRule == rule)
            return;
        append(U_WMRSETPOLYFILLMODE_set(rule == Qt::OddEvenFill ? U_ALTERNATE : U_WINDING));
        FFillRule = rule;
    }

    void selectTextColor(const QColor& color)
    {
        if (FTextColor && *FTextColor == color)
            return;
        append(U_WMRSETTEXTCOLOR_set(ColorRef(color)));
        FTextColor = color;
    }

private:
    template <typename T>
    void patch(size_t offset, const T& value)
    {
        FBytes.replace(static_cast<int>(offset), sizeof(T), reinterpret_cast<const char*>(&value), sizeof(T));
    }

    // Some readers lose the background mode and text alignment on a restore, so every saved
    // context sets them again.
    void saveContext()
    {
        append(U_WMRSAVEDC_set());
        append(U_WMRSETBKMODE_set(U_TRANSPARENT));
        append(U_WMRSETTEXTALIGN_set(U_TA_BASELINE | U_TA_LEFT | U_TA_NOUPDATECP));
    }

    void select(uint32_t handle, std::optional<uint32_t>& selected)
    {
        // No record when this handle is already selected; an empty cache after a restore never
        // matches, which forces a fresh select.
        if (selected == handle)
            return;
        append(wselectobject_set(handle, FHandles));
        selected = handle;
    }

    // The new object goes in before the old one is deleted, so no deleted object stays selected.
    void replace(std::optional<uint32_t>& current, uint32_t fresh, std::optional<uint32_t>& selected)
    {
        append(wselectobject_set(fresh, FHandles));
        selected = fresh;
        deleteObject(current);
        current = fresh;
    }

    void deleteObject(std::optional<uint32_t>& handle)
    {
        if (handle) {
            uint32_t h = *handle;
            append(wdeleteobject_set(&h, FHandles));
        }
        handle.reset();
    }

    QByteArray FBytes;
    uint32_t FLargest = 0;
    bool FFailed = false;
    WMFHANDLES* FHandles = nullptr;

    uint32_t FNullPen = 0;
    uint32_t FNullBrush = 0;
    // Each handle is kept with the attributes it was made from; the key decides whether a new
    // object is needed.
    std::optional<uint32_t> FPenHandle;
    TMetafilePen FPenKey;
    std::optional<uint32_t> FBrushHandle;
    TMetafileBrush FBrushKey;
    std::optional<uint32_t> FFontHandle;
    TMetafileFont FFontKey;
    // What the device context has selected now; empty when a restore left it unknown.
    std::optional<uint32_t> FSelectedPen;
    std::optional<uint32_t> FSelectedBrush;
    std::optional<uint32_t> FSelectedFont;
    std::optional<QColor> FTextColor;
    std::optional<Qt::FillRule> FFillRule;
};

TWmfPaintEngine::TWmfPaintEngine() = default;
TWmfPaintEngine::~TWmfPaintEngine() = default;

bool TWmfPaintEngine::startPicture(const QSize& size, double dpi)
{
    // Larger sizes would not fit the 16-bit extents and box.
    if (size.width() > std::numeric_limits<int16_t>::max() || size.height() > std::numeric_limits<int16_t>::max())
        return false;
    // A new writer replaces any unfinished earlier one, discarding its bytes.
    FWriter = std::make_unique<TWriter>();
    FWriter->start(size, dpi);
    return !FWriter->failed();
}

bool TWmfPaintEngine::finishPicture(QByteArray& out)
{
    if (!FWriter)
        return false;
    const bool ok = FWriter->finish(out);
    // The writer is dropped either way, so a second finish returns false.
    FWriter.reset();
    return ok;
}

void TWmfPaintEngine::recordClip(const std::optional<QRectF>& deviceRect)
{
    FWriter->clip(deviceRect);
}

void TWmfPaintEngine::recordPolyline(const QPolygonF& points, const TMetafilePen& pen)
{
    // Fewer than two points or an invisible pen draw nothing and write no records.
    if (points.size() < 2 || !pen.isVisible())
        return;
    FWriter->selectPen(pen);
    // Pieces overlap by one point so the line stays joined.
    for (int first = 0; first < points.size() - 1; first += MaxPointsPerRecord - 1) {
        // With 70000 points, the pieces start at 0, 31999 and 63998 and hold 32000, 32000 and 6002
        // points.
        const int count = std::min(MaxPointsPerRecord, points.size() - first);
        std::vector<U_POINT16> piece;
        piece.reserve(static_cast<size_t>(count));
        for (int i = first; i < first + count; ++i)
            piece.push_back(Point16(points[i]));
        FWriter->append(U_WMRPOLYLINE_set(static_cast<uint16_t>(piece.size()), piece.data()));
    }
}

void TWmfPaintEngine::recordPolygons(const QVector<QPolygonF>& polygons, Qt::FillRule rule, const TMetafilePen& pen,
                                     const TMetafileBrush& brush)
{
    std::vector<U_POINT16> points;
    std::vector<uint16_t> counts;
    for (const QPolygonF& polygon : polygons) {
        // Outlines with fewer than two points are skipped; each kept one is cut to 32000 points,
        // and no more are added once the total passes 32767.
        if (polygon.size() < 2)
            continue;
        const int n = std::min(polygon.size(), MaxPointsPerRecord);
        counts.push_back(static_cast<uint16_t>(n));
        for (int i = 0; i < n; ++i)
            points.push_back(Point16(polygon[i]));
        if (points.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
            break;
    }
    if (counts.empty())
        return;
    FWriter->selectPen(pen);
    FWriter->selectBrush(brush);
    FWriter->selectFillRule(rule);
    // A single outline uses the plain polygon record; several go into one poly-polygon record so
    // the fill rule applies across all of them.
    if (counts.size() == 1)
        FWriter->append(U_WMRPOLYGON_set(counts.front(), points.data()));
    else
        FWriter->append(U_WMRPOLYPOLYGON_set(static_cast<uint16_t>(counts.size()), counts.data(), points.data()));
}

void TWmfPaintEngine::recordRectangle(const QRectF& rect, const TMetafilePen& pen, const TMetafileBrush& brush)
{
    FWriter->selectPen(pen);
    FWriter->selectBrush(brush);
    FWriter->append(U_WMRRECTANGLE_set(Rect16(rect)));
}

void TWmfPaintEngine::recordEllipse(const QRectF& rect, const TMetafilePen& pen, const TMetafileBrush& brush)
{
    FWriter->selectPen(pen);
    FWriter->selectBrush(brush);
    FWriter->append(U_WMRELLIPSE_set(Rect16(rect)));
}

void TWmfPaintEngine::recordText(const TMetafileText& text)
{
    TAnsiText ansi = ToWindows1251(text.text, text.advances);
    // Conversion comes first, so an empty string writes nothing, not even font or colour records.
    if (ansi.bytes.isEmpty())
        return;
    // The character count is capped at the 16-bit record limit; bytes beyond it are not drawn.
    const int n = std::min(ansi.bytes.size(), int(std::numeric_limits<int16_t>::max()));
    FWriter->selectFont(text.font);
    FWriter->selectTextColor(text.color);
    std::vector<int16_t> dx(static_cast<size_t>(n), 0);
    double sum = 0.0;
    long placed = 0;
    // Rounding the running sum instead of each advance keeps the error from piling up: advances
    // 3.4, 3.4, 3.4 round to positions 3, 7, 10 and spacings 3, 4, 3. Steps are clamped to 0
    // through 32767.
    for (int i = 0; i < n; ++i) {
        sum += ansi.advances[static_cast<size_t>(i)];
        const long next = std::lround(sum);
        dx[static_cast<size_t>(i)] = static_cast<int16_t>(std::clamp<long>(next - placed, 0, 32767));
        placed = next;
    }
    const U_RECT16 noRect = U_RECT16_set(point16_set(0, 0), point16_set(0, 0));
    FWriter->append(U_WMREXTTEXTOUT_set(Point16(text.origin), static_cast<int16_t>(n), 0, ansi.bytes.constData(),
                                        dx.data(), noRect));
}

void TWmfPaintEngine::recordImage(const QRectF& target, const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    char* pixels = nullptr;
    uint32_t pixelBytes = 0;
    PU_RGBQUAD colorTable = nullptr;
    int colorCount = 0;
    // Converted to a 24-bit DIB; a failure is reported by appending null, which marks the picture
    // failed.
    if (RGBA_to_DIB(&pixels, &pixelBytes, &colorTable, &colorCount, reinterpret_cast<const char*>(image.constBits()), w,
                    h, image.bytesPerLine(), U_BCBM_COLOR24, 0, 1) != 0) {
        FWriter->append(nullptr);
        return;
    }
    // The conversion buffers are freed on every return path below.
    const TMallocPtr<char> pixelsOwner(pixels);
    const TMallocPtr<U_RGBQUAD> tableOwner(colorTable);
    const U_BITMAPINFOHEADER header = bitmapinfoheader_set(w, h, 1, U_BCBM_COLOR24, U_BI_RGB, 0, 0, 0, 0, 0);
    const TMallocPtr<U_BITMAPINFO> info(bitmapinfo_set(header, nullptr));
    if (!info) {
        FWriter->append(nullptr);
        return;
    }
    // Stretches the whole source image, from 0,0 over its full width and height, onto the target
    // rectangle in device coordinates.
    FWriter->append(U_WMRSTRETCHDIB_set(Point16(target.topLeft()),
                                        point16_set(Coordinate(target.width()), Coordinate(target.height())),
                                        point16_set(0, 0), point16_set(static_cast<int16_t>(w), static_cast<int16_t>(h)),
                                        U_DIB_RGB_COLORS, U_SRCCOPY, info.get(), pixelBytes, pixels));
}
