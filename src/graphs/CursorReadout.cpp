/*
 * Builds the read-out texts of a chart's two cursors and reads typed cursor frequencies from grid
 * rows.
 */
#include "graphs/CursorReadout.h"

#include "common/Cmnroutines.h"

namespace {
std::string Eng(double value) { return FormatEngText(value, "%g %s", "%g"); }
std::string Plain(double value) { return FormatPlainText(value, "%f"); }
} // namespace

TCursorReadout MakeCursorReadout(const TCursorPositions& cursors)
{
    const double dF = cursors.RightX - cursors.LeftX;
    const double dV = cursors.RightY - cursors.LeftY;
    TCursorReadout readout;
    readout.FreqL = Eng(cursors.LeftX);
    readout.ValueL = Plain(cursors.LeftY);
    readout.FreqR = Eng(cursors.RightX);
    readout.ValueR = Plain(cursors.RightY);
    readout.FreqDelta = Eng(dF);
    readout.ValueDelta = Plain(dV);
    // Cursors at 1000 Hz, 0 dB and 2000 Hz, -6 dB give a slope of -0.006; equal frequencies give
    // "INF" instead of a division by zero.
    readout.Slope = dF == 0.0 ? std::string("INF") : FormatPlainText(dV / dF, "%g");
    return readout;
}

double CursorFrequencyOf(const TGridValue& row, double current)
{
    // A row that never held a value is not a typed 0.
    double typed = 0.0;
    if (row.IsEmpty() || !VariantToDouble(row, typed))
        return current;
    return typed;
}
