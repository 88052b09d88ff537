/*
 * Caches the group delay of one curve for its trace: SetCurve and a changed aperture mark it
 * stale, and Values, At and Draw recompute it through Update only when stale.
 */
#include "graphs/GroupDelayTrace.h"

#include <algorithm>

#include <qwt_plot.h>

#include "graphs/LowLevelPoints.h"
#include "widgets/ColouredCurve.h"

TGroupDelayTrace::TGroupDelayTrace(QwtPlot& chart) : FTrace(new TColouredCurve(QStringLiteral("ГВЗ")))
{
    // Each point carries its own colour, so the low-level points can be drawn pale.
    FTrace->SetColourEach(true);
    FTrace->attach(&chart);
}

void TGroupDelayTrace::SetCurve(const Vo::Analysis::TResponseCurve& curve, const QColor& colour)
{
    FCurve = curve;
    FTrace->SetColour(colour);
    FStale = true;
}

void TGroupDelayTrace::SetAperture(int steps)
{
    // An aperture of 0 or less is stored as 1.
    steps = std::max(steps, 1);
    // The same aperture keeps the cached values.
    if (steps == FAperture)
        return;
    FAperture = steps;
    FStale = true;
}

void TGroupDelayTrace::Update() const
{
    if (!FStale)
        return;
    FValues = Vo::Analysis::GroupDelayNs(FCurve, FAperture);
    FStale = false;
}

const std::vector<double>& TGroupDelayTrace::Values() const
{
    Update();
    return FValues;
}

std::optional<double> TGroupDelayTrace::At(double hz) const
{
    const std::vector<double>& values = Values();
    if (values.empty())
        return std::nullopt;
    return Vo::Analysis::ValueAt(FCurve.Frequencies, values, hz);
}

void TGroupDelayTrace::Draw()
{
    const std::vector<double>& values = Values();
    FTrace->Clear();
    // Point i takes its frequency and level from the curve and its value from the cached delay at
    // the same index.
    for (std::size_t i = 0; i < values.size(); ++i)
        FTrace->AddXY(FCurve.Frequencies[i], values[i], LowLevelPointColour(FCurve.Levels[i]));
}
