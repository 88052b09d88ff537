/*
 * Writes an Enhanced Metafile through libUEMF. startPicture creates a TWriter, which emits the
 * header, the text mapping mode and a saved device context. Each record call converts device
 * pixels to logical units, makes sure the pen, brush, font, fill rule or text colour it needs is
 * selected, and appends one drawing record. finishPicture restores the context, deselects and
 * deletes the objects, writes the end record, and patches the header with the final byte, record
 * and handle counts. The writer caches the last pen, brush and font it created and what is
 * selected, so drawing again with the same style adds no records. A record builder that returns
 * null marks the writer failed, and finishPicture then returns false.
 */
#include "widgets/EmfPaintEngine.h"

#include <QImage>

#include <uemf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace {

// Releases, with std::free, the buffers that the libUEMF builders return.
struct TFree {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using TMallocPtr = std::unique_ptr<T, TFree>;

// The reference device is 20 inches square, so its size in millimetres is whole.
constexpr int ReferenceInches = 20;

int32_t Logical(double devicePixels)
{
    // Rounds the scaled value and clamps it to ±1e9, so the cast to int32 cannot overflow.
    const double v = std::round(devicePixels * TEmfPaintEngine::LogicalScale);
    return static_cast<int32_t>(std::clamp(v, -1.0e9, 1.0e9));
}

U_POINTL LogicalPoint(const QPointF& p)
{
    return point32_set(Logical(p.x()), Logical(p.y()));
}

U_RECTL LogicalRect(const QRectF& r)
{
    return rectl_set(LogicalPoint(r.topLeft()), LogicalPoint(r.bottomRight()));
}

// Bounds of a record in device units (the logical units here), grown by half the pen.
U_RECTL DeviceBounds(const QRectF& r, double penWidth)
{
    // Each side is pushed out by half the pen width and rounded outward to whole pixels before
    // scaling. Example: a left edge at 10.3 with a 2-pixel pen gives floor(9.3) = 9 pixels.
    const double m = penWidth / 2.0;
    auto units = [](double v) {
        return static_cast<int32_t>(std::clamp(v * TEmfPaintEngine::LogicalScale, -1.0e9, 1.0e9));
    };
    return rectl_set(point32_set(units(std::floor(r.left() - m)), units(std::floor(r.top() - m))),
                     point32_set(units(std::ceil(r.right() + m)), units(std::ceil(r.bottom() + m))));
}

U_COLORREF ColorRef(const QColor& c)
{
    // Alpha is dropped, because an EMF colour reference has none.
    return colorref3_set(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                         static_cast<uint8_t>(c.blue()));
}

uint32_t PenStyle(const TMetafilePen& pen)
{
    // Geometric pens take their width in logical units and allow caps and joins. A custom dash
    // pattern with no dashes falls back to solid.
    uint32_t style = U_PS_GEOMETRIC;
    switch (pen.style) {
    case Qt::DashLine: style |= U_PS_DASH; break;
    case Qt::DotLine: style |= U_PS_DOT; break;
    case Qt::DashDotLine: style |= U_PS_DASHDOT; break;
    case Qt::DashDotDotLine: style |= U_PS_DASHDOTDOT; break;
    case Qt::CustomDashLine: style |= pen.dashes.isEmpty() ? U_PS_SOLID : U_PS_USERSTYLE; break;
    default: style |= U_PS_SOLID; break;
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

uint32_t HatchStyle(Qt::BrushStyle style)
{
    // Non-hatch styles map to the solid-colour hatch value. selectBrush marks a SolidPattern brush
    // as solid anyway.
    switch (style) {
    case Qt::HorPattern: return U_HS_HORIZONTAL;
    case Qt::VerPattern: return U_HS_VERTICAL;
    case Qt::CrossPattern: return U_HS_CROSS;
    case Qt::BDiagPattern: return U_HS_BDIAGONAL;
    case Qt::FDiagPattern: return U_HS_FDIAGONAL;
    case Qt::DiagCrossPattern: return U_HS_DIAGCROSS;
    default: return U_HS_SOLIDCLR;
    }
}

// A face name as the fixed 32-unit, zero-padded UTF-16 field of a logical font.
std::vector<uint16_t> FaceName(const QString& family)
{
    // At most 31 units are copied, so the field always keeps a terminating zero.
    std::vector<uint16_t> name(U_LF_FACESIZE, 0);
    const int n = std::min<int>(family.size(), U_LF_FACESIZE - 1);
    for (int i = 0; i < n; ++i)
        name[i] = family.at(i).unicode();
    return name;
}

bool FitsInt16(const std::vector<U_POINTL>& points)
{
    // The 16-bit record variants store half as many bytes per point, so they are used only when
    // every coordinate fits.
    return std::all_of(points.begin(), points.end(), [](const U_POINTL& p) {
        return p.x >= std::numeric_limits<int16_t>::min() && p.x <= std::numeric_limits<int16_t>::max() &&
               p.y >= std::numeric_limits<int16_t>::min() && p.y <= std::numeric_limits<int16_t>::max();
    });
}

std::vector<U_POINT16> ToPoint16(const std::vector<U_POINTL>& points)
{
    std::vector<U_POINT16> out;
    out.reserve(points.size());
    for (const U_POINTL& p : points)
        out.push_back(point16_set(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)));
    return out;
}

QRectF BoundsOf(const QVector<QPolygonF>& polygons)
{
    QRectF r;
    for (const QPolygonF& p : polygons)
        r = r.isNull() ? p.boundingRect() : r.united(p.boundingRect());
    return r;
}

}  // namespace

class TEmfPaintEngine::TWriter {
public:
    TWriter()
    {
        EMFHANDLES* handles = nullptr;
        // The handle table hands out object numbers for created pens, brushes and fonts. If it
        // cannot be made, the writer is failed from the start.
        if (emf_htable_create(128, 128, &handles) == 0)
            FHandles = handles;
        else
            FFailed = true;
    }
    ~TWriter()
    {
        if (FHandles)
            emf_htable_free(&FHandles);
    }
    TWriter(const TWriter&) = delete;
    TWriter& operator=(const TWriter&) = delete;

    bool failed() const { return FFailed || !FHandles; }

    void append(char* raw)
    {
        // Takes ownership of the record and copies exactly the nSize bytes its own header states.
        // Callers pass null on purpose to record a failure.
        const TMallocPtr<char> record(raw);
        if (!record) {
            FFailed = true;
            return;
        }
        const auto* emr = reinterpret_cast<const U_EMR*>(record.get());
        FBytes.append(record.get(), static_cast<int>(emr->nSize));
        ++FRecordCount;
    }

    void start(const QSize& size, double dpi)
    {
        // The reference device has LogicalScale dots per screen pixel and maps one to one onto
        // logical units, as a printer-resolution picture does: readers then scale coordinates,
        // pen widths and fonts alike, and the frame gives the picture its size on screen.
        const int screenDpi = std::max(1, static_cast<int>(std::lround(dpi)));
        // Example: at 96 dpi, an 800×600 picture gets bounds up to 800·LogicalScale − 1 wide. Its
        // frame is lround(800 · 2540 / 96) = 21167 hundredths of a millimetre, stored as 0..21166.
        const int deviceDpi = screenDpi * LogicalScale;
        const U_RECTL bounds = rectl_set(point32_set(0, 0), point32_set(size.width() * LogicalScale - 1,
                                                                        size.height() * LogicalScale - 1));
        const auto hundredthsMm = [&](int pixels) {
            return static_cast<int32_t>(std::lround(pixels * 2540.0 / screenDpi));
        };
        const U_RECTL frame = rectl_set(point32_set(0, 0), point32_set(hundredthsMm(size.width()) - 1,
                                                                       hundredthsMm(size.height()) - 1));
        const U_SIZEL devicePixels = sizel_set(ReferenceInches * deviceDpi, ReferenceInches * deviceDpi);
        // 20 inches is 508 millimetres, which is why the reference size was chosen.
        const U_SIZEL deviceMm = sizel_set(ReferenceInches * 254 / 10, ReferenceInches * 254 / 10);

        // The header counts are placeholders at this point; finish overwrites them once the whole
        // picture is known.
        append(U_EMRHEADER_set(bounds, frame, nullptr, 0, nullptr, devicePixels, deviceMm, 0));
        append(U_EMRSETMAPMODE_set(U_MM_TEXT));
        // The state to come back to whenever the clip changes.
        saveContext();
    }

    bool finish(QByteArray& out)
    {
        // This undoes the save that start made, or the one that the last clip made, so the saves
        // and restores stay balanced.
        append(U_EMRRESTOREDC_set(-1));
        // Stock objects are selected first, so that none of the objects deleted below is still
        // selected.
        append(selectobject_set(U_NULL_PEN, FHandles));
        append(selectobject_set(U_NULL_BRUSH, FHandles));
        append(selectobject_set(U_DEVICE_DEFAULT_FONT, FHandles));
        deleteObject(FPenHandle);
        deleteObject(FBrushHandle);
        deleteObject(FFontHandle);
        EMFTRACK noPalette{};  // the end record only reads its palette count from here
        append(U_EMREOF_set(0, nullptr, &noPalette));
        // A failure anywhere, or a buffer too short to hold a header, yields no picture.
        if (failed() || FBytes.size() < static_cast<int>(sizeof(U_EMRHEADER)))
            return false;
        U_EMRHEADER header{};
        std::memcpy(&header, FBytes.constData(), sizeof header);
        header.nBytes = static_cast<uint32_t>(FBytes.size());
        header.nRecords = FRecordCount;
        // Slot zero is reserved, so the handle count is one more than the highest number used.
        header.nHandles = static_cast<uint16_t>(FHandles->peak + 1);
        header.nPalEntries = 0;
        FBytes.replace(0, sizeof header, reinterpret_cast<const char*>(&header), sizeof header);
        out = FBytes;
        return true;
    }

    void clip(const std::optional<QRectF>& rect)
    {
        // Restoring and saving again returns to the unclipped state saved by start, so successive
        // clips replace each other instead of narrowing.
        append(U_EMRRESTOREDC_set(-1));
        saveContext();
        if (rect)
            append(U_EMRINTERSECTCLIPRECT_set(LogicalRect(*rect)));
        // Restoring the context put back its earlier selections.
        FSelectedPen = FSelectedBrush = FSelectedFont = 0;
        FTextColor.reset();
        FFillRule.reset();
    }

    void selectPen(const TMetafilePen& pen)
    {
        if (!pen.isVisible()) {
            select(U_NULL_PEN, FSelectedPen);
            return;
        }
        // A new pen object is created only when the pen differs from the cached one. Otherwise the
        // existing handle is just reselected.
        if (FPenHandle == 0 || FPenKey != pen) {
            // Widths count in logical units; a hairline is one screen pixel wide.
            const uint32_t width = static_cast<uint32_t>(std::max<int32_t>(1, Logical(pen.width)));
            std::vector<U_STYLEENTRY> entries;
            for (qreal d : pen.dashes)
                entries.push_back(static_cast<U_STYLEENTRY>(std::max<int32_t>(1, Logical(d))));
            const TMallocPtr<U_EXTLOGPEN> style(extlogpen_set(PenStyle(pen), width, U_BS_SOLID, ColorRef(pen.color),
                                                              0, static_cast<U_NUM_STYLEENTRY>(entries.size()),
                                                              entries.empty() ? nullptr : entries.data()));
            // If the pen style cannot be built, the writer is marked failed and no pen record is
            // written.
            if (!style) {
                FFailed = true;
                return;
            }
            uint32_t handle = 0;
            append(extcreatepen_set(&handle, FHandles, nullptr, 0, nullptr, style.get()));
            replace(FPenHandle, handle, FSelectedPen);
            FPenKey = pen;
        }
        select(FPenHandle, FSelectedPen);
    }

    void selectBrush(const TMetafileBrush& brush)
    {
        if (!brush.isVisible()) {
            select(U_NULL_BRUSH, FSelectedBrush);
            return;
        }
        if (FBrushHandle == 0 || FBrushKey != brush) {
            // Every visible non-solid style is written as a hatched brush, with the pattern taken
            // from HatchStyle.
            const bool solid = brush.style == Qt::SolidPattern;
            const U_LOGBRUSH logBrush = logbrush_set(solid ? U_BS_SOLID : U_BS_HATCHED, ColorRef(brush.color),
                                                     static_cast<int32_t>(HatchStyle(brush.style)));
            uint32_t handle = 0;
            append(createbrushindirect_set(&handle, FHandles, logBrush));
            replace(FBrushHandle, handle, FSelectedBrush);
            FBrushKey = brush;
        }
        select(FBrushHandle, FSelectedBrush);
    }

    void selectFont(const TMetafileFont& font)
    {
        if (FFontHandle == 0 || FFontKey != font) {
            std::vector<uint16_t> face = FaceName(font.family);
            // The escapement is in tenths of a degree, so a 90-degree angle becomes 900.
            const int32_t escapement = static_cast<int32_t>(std::lround(font.angle * 10.0));
            const U_LOGFONT logFont =
                logfont_set(-std::max<int32_t>(1, Logical(font.pixelSize)), 0, escapement, escapement,
                            font.weight, font.italic ? U_FW_ITALIC : U_FW_NOITALIC,
                            font.underline ? U_FW_UNDERLINE : U_FW_NOUNDERLINE,
                            font.strikeOut ? U_FW_STRIKEOUT : U_FW_NOSTRIKEOUT, U_DEFAULT_CHARSET,
                            U_OUT_DEFAULT_PRECIS, U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY, U_DEFAULT_PITCH,
                            face.data());
            std::vector<uint16_t> fullName(U_LF_FULLFACESIZE, 0);
            // The full face name repeats the face name in a longer zero-padded field.
            std::copy(face.begin(), face.end(), fullName.begin());
            std::vector<uint16_t> noStyle(U_LF_FACESIZE, 0);
            U_LOGFONT_PANOSE full = logfont_panose_set(logFont, fullName.data(), noStyle.data(), 0, U_PAN_ALL1);
            uint32_t handle = 0;
            append(extcreatefontindirectw_set(&handle, FHandles, nullptr, reinterpret_cast<char*>(&full)));
            replace(FFontHandle, handle, FSelectedFont);
            FFontKey = font;
        }
        select(FFontHandle, FSelectedFont);
    }

    void selectFillRule(Qt::FillRule rule)
    {
        // The cache is empty after a clip, so the first polygon after a clip always writes its
        // fill mode.
        if (FFillRule == rule)
            return;
        append(U_EMRSETPOLYFILLMODE_set(rule == Qt::OddEvenFill ? U_ALTERNATE : U_WINDING));
        FFillRule = rule;
    }

    void selectTextColor(const QColor& color)
    {
        if (FTextColor && *FTextColor == color)
            return;
        append(U_EMRSETTEXTCOLOR_set(ColorRef(color)));
        FTextColor = color;
    }

private:
    // Some readers lose the background mode and text alignment on a restore, so every saved
    // context sets them again.
    void saveContext()
    {
        // Transparent background mode keeps text from painting a box behind itself. Baseline
        // alignment matches the text origin used by recordText.
        append(U_EMRSAVEDC_set());
        append(U_EMRSETBKMODE_set(U_TRANSPARENT));
        append(U_EMRSETTEXTALIGN_set(U_TA_BASELINE | U_TA_LEFT | U_TA_NOUPDATECP));
    }

    void select(uint32_t handle, uint32_t& selected)
    {
        // If the object is already selected, no record is written.
        if (selected == handle)
            return;
        append(selectobject_set(handle, FHandles));
        selected = handle;
    }

    // The new object goes in before the old one is deleted, so no deleted object stays selected.
    void replace(uint32_t& current, uint32_t fresh, uint32_t& selected)
    {
        append(selectobject_set(fresh, FHandles));
        selected = fresh;
        deleteObject(current);
        current = fresh;
    }

    void deleteObject(uint32_t& handle)
    {
        // Deleting also frees the number in the handle table. Zero means there is no object to
        // delete.
        if (handle != 0)
            append(deleteobject_set(&handle, FHandles));
        handle = 0;
    }

    QByteArray FBytes;
    uint32_t FRecordCount = 0;
    bool FFailed = false;
    EMFHANDLES* FHandles = nullptr;

    // Handles of the cached objects, with the style each one was made from. A handle of 0 means
    // none has been created yet.
    uint32_t FPenHandle = 0;
    TMetafilePen FPenKey;
    uint32_t FBrushHandle = 0;
    TMetafileBrush FBrushKey;
    uint32_t FFontHandle = 0;
    TMetafileFont FFontKey;
    // What the device context has selected now; 0 when a restore left it unknown.
    uint32_t FSelectedPen = 0;
    uint32_t FSelectedBrush = 0;
    uint32_t FSelectedFont = 0;
    std::optional<QColor> FTextColor;
    std::optional<Qt::FillRule> FFillRule;
};

TEmfPaintEngine::TEmfPaintEngine() = default;
TEmfPaintEngine::~TEmfPaintEngine() = default;

bool TEmfPaintEngine::startPicture(const QSize& size, double dpi)
{
    // Each picture gets a fresh writer, and any unfinished one is discarded.
    FWriter = std::make_unique<TWriter>();
    FWriter->start(size, dpi);
    return !FWriter->failed();
}

bool TEmfPaintEngine::finishPicture(QByteArray& out)
{
    if (!FWriter)
        return false;
    const bool ok = FWriter->finish(out);
    // The writer is dropped whether or not it succeeded, so a second finish returns false.
    FWriter.reset();
    return ok;
}

void TEmfPaintEngine::recordClip(const std::optional<QRectF>& deviceRect)
{
    FWriter->clip(deviceRect);
}

void TEmfPaintEngine::recordPolyline(const QPolygonF& points, const TMetafilePen& pen)
{
    // Fewer than two points, or an invisible pen, draw nothing and write no records.
    if (points.size() < 2 || !pen.isVisible())
        return;
    std::vector<U_POINTL> logical;
    logical.reserve(points.size());
    for (const QPointF& p : points)
        logical.push_back(LogicalPoint(p));
    FWriter->selectPen(pen);
    const U_RECTL bounds = DeviceBounds(points.boundingRect(), pen.width);
    const auto count = static_cast<uint32_t>(logical.size());
    if (FitsInt16(logical)) {
        const std::vector<U_POINT16> small = ToPoint16(logical);
        FWriter->append(U_EMRPOLYLINE16_set(bounds, count, small.data()));
    } else {
        FWriter->append(U_EMRPOLYLINE_set(bounds, count, logical.data()));
    }
}

void TEmfPaintEngine::recordPolygons(const QVector<QPolygonF>& polygons, Qt::FillRule rule, const TMetafilePen& pen,
                                     const TMetafileBrush& brush)
{
    std::vector<U_POINTL> logical;
    std::vector<uint32_t> counts;
    for (const QPolygonF& polygon : polygons) {
        // A polygon with fewer than two points adds neither a count nor points.
        if (polygon.size() < 2)
            continue;
        counts.push_back(static_cast<uint32_t>(polygon.size()));
        for (const QPointF& p : polygon)
            logical.push_back(LogicalPoint(p));
    }
    if (counts.empty())
        return;
    FWriter->selectPen(pen);
    FWriter->selectBrush(brush);
    FWriter->selectFillRule(rule);
    // An invisible pen adds no width to the bounds.
    const U_RECTL bounds = DeviceBounds(BoundsOf(polygons), pen.isVisible() ? pen.width : 0.0);
    const auto total = static_cast<uint32_t>(logical.size());
    const bool small = FitsInt16(logical);
    // A single polygon uses the plain polygon record. Several use one poly-polygon record, with a
    // point count per polygon: a triangle and a square give counts {3, 4} and a total of 7.
    if (counts.size() == 1) {
        if (small) {
            const std::vector<U_POINT16> points = ToPoint16(logical);
            FWriter->append(U_EMRPOLYGON16_set(bounds, total, points.data()));
        } else {
            FWriter->append(U_EMRPOLYGON_set(bounds, total, logical.data()));
        }
        return;
    }
    const auto polyCount = static_cast<uint32_t>(counts.size());
    if (small) {
        const std::vector<U_POINT16> points = ToPoint16(logical);
        FWriter->append(U_EMRPOLYPOLYGON16_set(bounds, polyCount, counts.data(), total, points.data()));
    } else {
        FWriter->append(U_EMRPOLYPOLYGON_set(bounds, polyCount, counts.data(), total, logical.data()));
    }
}

void TEmfPaintEngine::recordRectangle(const QRectF& rect, const TMetafilePen& pen, const TMetafileBrush& brush)
{
    FWriter->selectPen(pen);
    FWriter->selectBrush(brush);
    FWriter->append(U_EMRRECTANGLE_set(LogicalRect(rect)));
}

void TEmfPaintEngine::recordEllipse(const QRectF& rect, const TMetafilePen& pen, const TMetafileBrush& brush)
{
    FWriter->selectPen(pen);
    FWriter->selectBrush(brush);
    FWriter->append(U_EMRELLIPSE_set(LogicalRect(rect)));
}

void TEmfPaintEngine::recordText(const TMetafileText& text)
{
    // The size counts UTF-16 code units, and that count is what the record stores.
    const int n = text.text.size();
    if (n == 0)
        return;
    FWriter->selectFont(text.font);
    FWriter->selectTextColor(text.color);

    // One extra element leaves a terminating zero after the text.
    std::vector<uint16_t> utf16(static_cast<size_t>(n) + 1, 0);
    for (int i = 0; i < n; ++i)
        utf16[static_cast<size_t>(i)] = text.text.at(i).unicode();
    // Advances are rounded on their running sum, so the run keeps its length; the record call
    // rewrites this array, so it is built afresh for every run.
    std::vector<uint32_t> dx(static_cast<size_t>(n), 0);
    double sum = 0.0;
    int32_t placed = 0;
    // Example: running sums of 3.4, 6.8 and 10.2 units round to 3, 7 and 10, giving advances of 3,
    // 4 and 3. That totals 10, where rounding each advance alone would total 9.
    for (int i = 0; i < n; ++i) {
        // Missing advances count as zero.
        sum += text.advances.value(i);
        const int32_t next = Logical(sum);
        dx[static_cast<size_t>(i)] = static_cast<uint32_t>(std::max<int32_t>(0, next - placed));
        placed = next;
    }

    const double radians = text.font.angle * M_PI / 180.0;
    // The y component is negated because screen y grows downward. At 0 degrees, along is (1, 0)
    // and up is (0, −1).
    const QPointF along(std::cos(radians), -std::sin(radians));
    const QPointF up(along.y(), -along.x());  // towards the tops of the glyphs
    const QPointF end = text.origin + along * sum;
    // An estimated ink box: one pixel size above the baseline and a third of it below, along the
    // whole run.
    const QPolygonF box(QVector<QPointF>{text.origin + up * text.font.pixelSize, end + up * text.font.pixelSize,
                         end - up * (text.font.pixelSize / 3), text.origin - up * (text.font.pixelSize / 3)});
    const U_RECTL bounds = DeviceBounds(box.boundingRect(), 0.0);

    const TMallocPtr<char> run(emrtext_set(LogicalPoint(text.origin), static_cast<U_NUM_STR>(n), 2, utf16.data(),
                                           U_ETO_NONE, U_RCL_DEF, dx.data()));
    // A null text block is passed on as a failure.
    if (!run) {
        FWriter->append(nullptr);
        return;
    }
    FWriter->append(U_EMREXTTEXTOUTW_set(bounds, U_GM_COMPATIBLE, 1.0f, 1.0f, reinterpret_cast<PU_EMRTEXT>(run.get())));
}

void TEmfPaintEngine::recordImage(const QRectF& target, const QImage& image)
{
    const QImage& opaque = image;
    const int w = opaque.width();
    const int h = opaque.height();
    char* pixels = nullptr;
    uint32_t pixelBytes = 0;
    PU_RGBQUAD colorTable = nullptr;
    int colorCount = 0;
    // The image bits are converted into a 32-bit DIB pixel buffer. If the conversion fails, the
    // writer is marked failed.
    if (RGBA_to_DIB(&pixels, &pixelBytes, &colorTable, &colorCount, reinterpret_cast<const char*>(opaque.constBits()),
                    w, h, opaque.bytesPerLine(), U_BCBM_COLOR32, 0, 1) != 0) {
        FWriter->append(nullptr);
        return;
    }
    // Both buffers are freed when this method returns, after the record has been built from them.
    const TMallocPtr<char> pixelsOwner(pixels);
    const TMallocPtr<U_RGBQUAD> tableOwner(colorTable);
    const U_BITMAPINFOHEADER header = bitmapinfoheader_set(w, h, 1, U_BCBM_COLOR32, U_BI_RGB, 0, 0, 0, 0, 0);
    const TMallocPtr<U_BITMAPINFO> info(bitmapinfo_set(header, nullptr));
    if (!info) {
        FWriter->append(nullptr);
        return;
    }
    const U_POINTL topLeft = LogicalPoint(target.topLeft());
    // The destination is the target rectangle in logical units. The source is the whole image,
    // from (0, 0) to (w, h).
    const U_POINTL size = point32_set(Logical(target.width()), Logical(target.height()));
    FWriter->append(U_EMRSTRETCHDIBITS_set(DeviceBounds(target, 0.0), topLeft, size, point32_set(0, 0),
                                           point32_set(w, h), U_DIB_RGB_COLORS, U_SRCCOPY, info.get(), pixelBytes,
                                           pixels));
}
