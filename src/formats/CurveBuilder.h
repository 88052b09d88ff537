#pragma once

#include <cstddef>
#include <string>

#include "analysis/ResponseCurve.h"

namespace Vo::Formats {

// Gathers the points of a curve read from a file and holds every reader to the same limits, so
// that no file, however made, gives a curve the analysis and the graphs cannot take: finite
// values within sensible bounds, frequencies ascending, a bounded number of points.
class TCurveBuilder {
public:
    static constexpr double kMaxHz = 1e12;          // 1 THz
    static constexpr double kMaxAbsDb = 1000.0;
    static constexpr double kMaxAbsDegrees = 1e6;
    static constexpr std::size_t kMaxPoints = 1000000;

    // False with reason set when the point breaks a limit; the curve then stays as it was.
    bool Add(double hz, double db, double degrees, std::string& reason);

    std::size_t Size() const { return FCurve.Size(); }
    // The curve so far, named; the builder is empty afterwards.
    Analysis::TResponseCurve Take(std::string name);

private:
    Analysis::TResponseCurve FCurve;
};

} // namespace Vo::Formats
