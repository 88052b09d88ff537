#pragma once

#include <string>

#include "common/GridValue.h"
#include "graphs/CursorPositions.h"

// The texts of the read-out rows of one chart's cursors: frequencies in engineering notation,
// values with six decimals, the slope in "%g" or "INF" when both cursors stand at one frequency.
struct TCursorReadout {
    std::string FreqL;
    std::string ValueL;
    std::string FreqR;
    std::string ValueR;
    std::string FreqDelta;
    std::string ValueDelta;
    std::string Slope;
};

TCursorReadout MakeCursorReadout(const TCursorPositions& cursors);

// A typed cursor frequency, or the cursor's own when the row holds nothing or no number.
double CursorFrequencyOf(const TGridValue& row, double current);
