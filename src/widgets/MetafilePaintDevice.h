#pragma once

#include "widgets/PlotMetafile.h"

#include <QByteArray>
#include <QPaintDevice>
#include <QSize>
#include <QString>

#include <memory>

class TMetafilePaintEngine;

// A page of a given pixel size and resolution that records what is painted on it as a WMF or EMF
// picture. Paint it with one QPainter, end the painter, then take data() or save() it.
class TMetafilePaintDevice : public QPaintDevice {
public:
    TMetafilePaintDevice(TMetafileKind kind, const QSize& size, int dpi);
    ~TMetafilePaintDevice() override;

    QPaintEngine* paintEngine() const override;

    // The picture; empty until a painter has ended on this device successfully.
    QByteArray data() const;
    // Writes the picture to path by the rule of every output (formats/OutputFile.h); false with
    // *reason set to why, in English.
    bool save(const QString& path, QString* reason = nullptr) const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    std::unique_ptr<TMetafilePaintEngine> FEngine;
    QSize FSize;
    int FDpi;
};
