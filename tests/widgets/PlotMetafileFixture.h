/*
 * Builds a response chart and reads metafile bytes for the metafile tests. BuildResponsePlot gives
 * a replotted QwtPlot of fixed size with Cyrillic titles, a grid, a 1024-point trace, a per-point
 * coloured trace and a dashed marker, each in a colour the tests search for later. WriteChart runs
 * the chart through WritePlotMetafile into a temporary file and returns the bytes. SplitEmf and
 * SplitWmf cut such bytes into TRecord values, and ReadAt and CountOf read fields and count record
 * types. Every reader returns zero or empty instead of failing, so callers check for emptiness
 * first.
 */
#pragma once

// Shared by the metafile tests: a response chart like the program's, and readers that split
// EMF and WMF files into their records.

#include <gtest/gtest.h>

#include <QApplication>

#include "TestApplication.h"
#include <QByteArray>
#include <QFile>
#include <QPen>
#include <QString>
#include <QTemporaryDir>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_marker.h>
#include <qwt_text.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "widgets/ColouredCurve.h"
#include "widgets/PlotMetafile.h"

namespace metafile_test {

// Each trace has its own colour so that a converted picture can be searched by stroke colour.
constexpr int PlotWidth = 640;
constexpr int PlotHeight = 400;
const QColor LevelColour(0x00, 0x00, 0xFF);
const QColor PhaseColour(0x00, 0x40, 0x80);
const QColor PaleColour(0xC8, 0xE4, 0xFF);
const QColor CursorColour(0x00, 0xFF, 0x00);

// An amplitude chart of 1024 points with a second, per-point coloured trace and a dashed cursor.
inline std::unique_ptr<QwtPlot> BuildResponsePlot()
{
    EnsureApplication();
    auto plot = std::make_unique<QwtPlot>();
    plot->setTitle(QStringLiteral("АЧХ"));
    plot->setAxisTitle(QwtPlot::xBottom, QStringLiteral("Частота, Гц"));
    plot->setAxisTitle(QwtPlot::yLeft, QStringLiteral("Уровень, дБ"));
    plot->setCanvasBackground(Qt::white);
    plot->setAxisScale(QwtPlot::xBottom, 0, 1e6);
    plot->setAxisScale(QwtPlot::yLeft, -80, 10);

    auto* grid = new QwtPlotGrid;
    grid->setPen(QColor(0xC0, 0xC0, 0xC0), 0);
    grid->attach(plot.get());

    auto* level = new QwtPlotCurve(QStringLiteral("АЧХ"));
    level->setPen(LevelColour, 0);
    QVector<QPointF> points;
    for (int i = 0; i < 1024; ++i) {
        // Frequencies run evenly from 0 to 1e6 across the 1024 points. The level is -10·log10(1 +
        // (f/2e5)^4), which is about -3 dB at 2e5 and about -28 dB at 1e6.
        const double f = i * 1e6 / 1023;
        points.push_back({f, -20.0 * std::log10(1.0 + std::pow(f / 2e5, 4)) / 2.0});
    }
    level->setSamples(points);
    level->attach(plot.get());

    auto* coloured = new TColouredCurve(QStringLiteral("ФЧХ"));
    coloured->SetColour(PhaseColour);
    coloured->SetColourEach(true);
    // The 64 points fall from -5 to -68. From i = 55, where y reaches -60, each point gets the
    // pale colour; the others pass a default QColor.
    for (int i = 0; i < 64; ++i) {
        const double y = -5.0 - i;
        coloured->AddXY(i * 1e6 / 63, y, y <= -60 ? PaleColour : QColor());
    }
    coloured->attach(plot.get());

    auto* cursor = new QwtPlotMarker;
    cursor->setLineStyle(QwtPlotMarker::VLine);
    cursor->setLinePen(QPen(CursorColour, 0, Qt::DashLine));
    cursor->setXValue(3e5);
    cursor->attach(plot.get());

    // The plot is laid out at PlotWidth by PlotHeight before anything is written, and the WMF test
    // expects that size in the placeable header.
    plot->resize(PlotWidth, PlotHeight);
    plot->replot();
    return plot;
}

// The chart written through the program's entry point and read back; empty on failure.
inline QByteArray WriteChart(const QwtPlot& plot, TMetafileKind kind)
{
    // The temporary directory and its file are removed on return, after the bytes have been read.
    QTemporaryDir dir;
    const QString path = dir.filePath(kind == TMetafileKind::Emf ? "chart.emf" : "chart.wmf");
    if (!WritePlotMetafile(plot, path, kind))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

template <typename T>
T ReadAt(const QByteArray& bytes, int offset)
{
    // A negative offset, or one whose value would run past the end, gives a zero value, so a short
    // file makes comparisons fail rather than read out of bounds.
    T value{};
    if (offset >= 0 && offset + static_cast<int>(sizeof(T)) <= bytes.size())
        std::memcpy(&value, bytes.constData() + offset, sizeof(T));
    return value;
}

struct TRecord {
    // type holds the 32-bit record type for EMF or the 16-bit function number for WMF. bytes holds
    // the whole record with its size prefix, so test offsets count from the record start.
    uint32_t type = 0;
    QByteArray bytes;
};

// EMF records in file order; empty when a record's size does not fit the file.
inline std::vector<TRecord> SplitEmf(const QByteArray& file)
{
    std::vector<TRecord> records;
    int offset = 0;
    // An EMF record is a 32-bit type and a 32-bit byte size, which must be at least 8 and a
    // multiple of 4. Bytes left over after the last record also give an empty result.
    while (offset + 8 <= file.size()) {
        const auto type = ReadAt<uint32_t>(file, offset);
        const auto size = ReadAt<uint32_t>(file, offset + 4);
        if (size < 8 || size % 4 != 0 || offset + static_cast<qint64>(size) > file.size())
            return {};
        records.push_back({type, file.mid(offset, static_cast<int>(size))});
        offset += static_cast<int>(size);
    }
    if (offset != file.size())
        return {};
    return records;
}

constexpr int PlaceableSize = 22;
constexpr int WmfHeaderSize = 18;

// WMF records after the placeable and standard headers; empty when a size does not fit the file.
inline std::vector<TRecord> SplitWmf(const QByteArray& file)
{
    std::vector<TRecord> records;
    // Both headers are skipped without checks. A WMF record's size is in 16-bit words, so 3 words,
    // the size and the function, is the smallest record.
    int offset = PlaceableSize + WmfHeaderSize;
    while (offset + 6 <= file.size()) {
        const auto words = ReadAt<uint32_t>(file, offset);
        const auto function = ReadAt<uint16_t>(file, offset + 4);
        const qint64 size = qint64(words) * 2;
        if (size < 6 || offset + size > file.size())
            return {};
        records.push_back({function, file.mid(offset, static_cast<int>(size))});
        offset += static_cast<int>(size);
    }
    if (offset != file.size())
        return {};
    return records;
}

inline int CountOf(const std::vector<TRecord>& records, uint32_t type)
{
    int n = 0;
    for (const TRecord& r : records)
        n += r.type == type ? 1 : 0;
    return n;
}

}  // namespace metafile_test
