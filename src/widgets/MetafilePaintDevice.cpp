/*
 * Pairs a QPaintDevice of fixed pixel size and resolution with an EMF or WMF paint engine chosen
 * at construction; QPainter reads the device's metrics, and data() and save() return whatever
 * bytes the engine kept after its last successful end.
 */
#include "widgets/MetafilePaintDevice.h"

#include "widgets/EmfPaintEngine.h"
#include "widgets/OutputBytes.h"
#include "widgets/WmfPaintEngine.h"


#include <climits>
#include <cmath>

namespace {

std::unique_ptr<TMetafilePaintEngine> MakeEngine(TMetafileKind kind)
{
    if (kind == TMetafileKind::Emf)
        return std::make_unique<TEmfPaintEngine>();
    // Every kind other than Emf gets the WMF engine.
    return std::make_unique<TWmfPaintEngine>();
}

}  // namespace

TMetafilePaintDevice::TMetafilePaintDevice(TMetafileKind kind, const QSize& size, int dpi)
    : FEngine(MakeEngine(kind)), FSize(size), FDpi(dpi > 0 ? dpi : 96)
{
}

TMetafilePaintDevice::~TMetafilePaintDevice() = default;

QPaintEngine* TMetafilePaintDevice::paintEngine() const
{
    return FEngine.get();
}

QByteArray TMetafilePaintDevice::data() const
{
    return FEngine->data();
}

bool TMetafilePaintDevice::save(const QString& path, QString* reason) const
{
    const QByteArray& bytes = FEngine->data();
    if (bytes.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("the picture was not drawn");
        return false;
    }
    return WriteOutputBytes(path, bytes, reason);
}

int TMetafilePaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return FSize.width();
    case PdmHeight: return FSize.height();
    // Millimetres follow from pixels and resolution, rounded: 960 pixels at 96 dpi give 254 mm.
    case PdmWidthMM: return static_cast<int>(std::lround(FSize.width() * 25.4 / FDpi));
    case PdmHeightMM: return static_cast<int>(std::lround(FSize.height() * 25.4 / FDpi));
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return FDpi;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    }
    return 0;
}
