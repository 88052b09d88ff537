#pragma once

namespace Vo {

// What a calibration could not reach. The calibration is kept either way; this says where its
// sweep will not read the level asked for.
struct TCalibrationLimits {
    // Points whose corrected level lay beyond the output's range and was clamped to it (the level
    // asked for needs more than full scale, or less than the output's least step).
    int ClampedPoints = 0;
    int FirstClamped = -1; // point index, -1 when none
    int LastClamped = -1;
    // The level asked for lies below the lowest level the meter reads.
    bool BelowMeterFloor = false;

    bool Reached() const { return ClampedPoints == 0 && !BelowMeterFloor; }
};

} // namespace Vo
