#pragma once

#include <QColor>
#include <QString>

#include "analysis/ResponseCurve.h"

// How a curve is drawn and named, as the curve properties dialog edits it.
struct TCurveLook {
    QString Name;
    QColor Colour;
    int Width = 1;       // line width in pixels, kMinCurveWidth..kMaxCurveWidth
    bool Visible = true; // "Показывать"

    bool operator==(const TCurveLook& other) const
    {
        return Name == other.Name && Colour == other.Colour && Width == other.Width && Visible == other.Visible;
    }
    bool operator!=(const TCurveLook& other) const { return !(*this == other); }
};

constexpr int kMinCurveWidth = 1;
constexpr int kMaxCurveWidth = 8;

// One stored curve: the points of a measurement (or of a file) and how its two traces are drawn.
// Its name is Points.Name, the title of the level trace; the phase trace is titled the same unless
// PhaseName says otherwise (the first curve's traces are "АЧХ" and "ФЧХ").
struct TStoredCurve {
    Vo::Analysis::TResponseCurve Points;
    QString PhaseName;
    QColor LevelColour;
    QColor PhaseColour;
    int Width = 1;
    bool Visible = true;

    QString Name() const { return QString::fromStdString(Points.Name); }
    QString PhaseTitle() const { return PhaseName.isEmpty() ? Name() : PhaseName; }
    TCurveLook Look() const { return {Name(), LevelColour, Width, Visible}; }
};
