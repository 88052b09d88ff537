/*
 * Checks each point against the class limits in the order count, frequency range, rise, level,
 * phase, and appends to the three vectors only when all pass. Take moves the curve out and leaves
 * the builder empty.
 */
#include "formats/CurveBuilder.h"

#include <cmath>
#include <utility>

#include "formats/FileNumber.h"

namespace Vo::Formats {

bool TCurveBuilder::Add(double hz, double db, double degrees, std::string& reason)
{
    if (FCurve.Size() >= kMaxPoints) {
        reason = "more than " + std::to_string(kMaxPoints) + " points";
        return false;
    }
    if (!(hz >= 0.0 && hz <= kMaxHz)) {
        reason = "frequency " + FileNumber(hz, 10) + " Hz is outside 0 Hz to 1 THz";
        return false;
    }
    // Frequencies must rise strictly: a frequency equal to the last one is refused.
    if (!FCurve.IsEmpty() && !(hz > FCurve.Frequencies.back())) {
        reason = "frequency " + FileNumber(hz, 10) + " Hz does not rise above the point before it (" +
                 FileNumber(FCurve.Frequencies.back(), 10) + " Hz)";
        return false;
    }
    // Comparing the magnitude with <= inside a negation makes NaN and infinity fail.
    if (!(std::fabs(db) <= kMaxAbsDb)) {
        reason = "level " + FileNumber(db, 10) + " dB is beyond ±1000 dB";
        return false;
    }
    if (!(std::fabs(degrees) <= kMaxAbsDegrees)) {
        reason = "phase " + FileNumber(degrees, 10) + "° is beyond ±1000000°";
        return false;
    }
    FCurve.Frequencies.push_back(hz);
    FCurve.Levels.push_back(db);
    FCurve.Phases.push_back(degrees);
    return true;
}

Analysis::TResponseCurve TCurveBuilder::Take(std::string name)
{
    Analysis::TResponseCurve curve = std::move(FCurve);
    // The builder is reset explicitly because a moved-from curve is only known to be valid, not
    // empty.
    FCurve = {};
    curve.Name = std::move(name);
    return curve;
}

} // namespace Vo::Formats
