#pragma once

#include <optional>
#include <vector>

#include <QColor>

#include "analysis/GroupDelay.h"
#include "analysis/ResponseCurve.h"

class QwtPlot;
class TColouredCurve;

// The group delay of the current curve, as the analysis works it out from the phase over an
// aperture of frequency steps: drawn as a trace on its chart (pale where the level is too low
// for the phase to mean much, as on the phase chart) and read at any frequency by the cursors'
// labels and the read-out strip. It is worked out again only when the curve or the aperture
// changes, and only once something asks for it.
class TGroupDelayTrace {
public:
    explicit TGroupDelayTrace(QwtPlot& chart);

    void SetCurve(const Vo::Analysis::TResponseCurve& curve, const QColor& colour);
    int Aperture() const { return FAperture; }
    // Below 1 counts as 1.
    void SetAperture(int steps);

    // The group delay in ns at a frequency of the curve, interpolated; none without a curve.
    std::optional<double> At(double hz) const;
    // One value per point of the curve (empty without one).
    const std::vector<double>& Values() const;
    // Puts the values into the trace; the chart shows them at its next replot.
    void Draw();

private:
    void Update() const;

    TColouredCurve* FTrace; // owned by the chart
    Vo::Analysis::TResponseCurve FCurve;
    int FAperture = Vo::Analysis::kDefaultGroupDelayAperture;
    mutable std::vector<double> FValues;
    mutable bool FStale = true;
};
