#pragma once

#include <vector>

#include <QColor>

// Colours for curves told apart on a white chart: dark or saturated enough to read as thin lines,
// distinct for the common forms of colour blindness as far as eight colours allow.
const std::vector<QColor>& CurvePalette();

// The first palette colour not among used; when all are used, the palette cycles by count.
QColor NextPaletteColour(const std::vector<QColor>& used);
