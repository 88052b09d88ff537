#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <gtest/gtest.h>
#include <QMouseEvent>
#include <qwt_plot.h>

#include "FakeTickSource.h"
#include "TestApplication.h"
#include "RecordingLink.h"
#include "model/Kelvo.h"
#include "model/KelvoAPFVar.h"


// A generator on a recording link whose sweeps read back a result table made by the test.
class TMeasuredEngine {
public:
    TMeasuredEngine() : FTicks(0, 50)
    {
        FGen.SetTickSource(&FTicks);
        FGen.AttachLink(&FLink);
        FLink.SetConnectedState(true);
        Engine().SetFreqRange(1e6, 150e6);
        Engine().BuildTables(false);
    }

    Vo::TKelvoAPFVar& Engine() { return *FGen.APF(); }
    Vo::TKelvoAPFVar::TFrequencyGrid Grid() const { return FGen.APF()->GetFrequencyGrid(); }

    // One sweep whose point i reads meter codes level(i), phase(i).
    void Measure(const std::function<std::uint16_t(int)>& level, const std::function<std::uint16_t(int)>& phase)
    {
        std::vector<std::uint8_t> result(Vo::TKelvoAPFVar::kTableSize);
        for (int i = 0; i < Vo::TKelvoAPFVar::kPointCount; ++i) {
            const std::uint16_t l = level(i);
            const std::uint16_t p = phase(i);
            result[4 * i] = static_cast<std::uint8_t>(l >> 8);
            result[4 * i + 1] = static_cast<std::uint8_t>(l);
            result[4 * i + 2] = static_cast<std::uint8_t>(p >> 8);
            result[4 * i + 3] = static_cast<std::uint8_t>(p);
        }
        FLink.QueueRead(result);
        Engine().Measure();
    }

    // A falling level (0 dB down to about -80 dB) and a phase turning once over the sweep.
    void MeasureSlope()
    {
        Measure([](int i) { return static_cast<std::uint16_t>(1023 - i); },
                [](int i) { return static_cast<std::uint16_t>((i * 4) % 4096); });
    }

private:
    FakeTickSource FTicks;
    RecordingLink FLink;
    Vo::TKelvo FGen;
};

// Mouse events straight to a chart's canvas: the canvas' event filters see them as from the pointer.
inline void SendMouse(QwtPlot& chart, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, pos, chart.canvas()->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : button,
                      held, modifiers);
    QApplication::sendEvent(chart.canvas(), &event);
}

inline void Drag(QwtPlot& chart, const QPoint& from, const QPoint& to, Qt::MouseButton button,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    SendMouse(chart, QEvent::MouseButtonPress, from, button, modifiers);
    SendMouse(chart, QEvent::MouseMove, (from + to) / 2, button, modifiers);
    SendMouse(chart, QEvent::MouseMove, to, button, modifiers);
    SendMouse(chart, QEvent::MouseButtonRelease, to, button, modifiers);
}

// Pixel of a plot value on the canvas.
inline QPoint CanvasPoint(const QwtPlot& chart, double x, double y)
{
    return QPoint(qRound(chart.transform(QwtPlot::xBottom, x)), qRound(chart.transform(QwtPlot::yLeft, y)));
}
