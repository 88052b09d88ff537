#pragma once

// The current span of one chart axis.
struct TAxisRange {
    double Min = 0.0;
    double Max = 0.0;
};
