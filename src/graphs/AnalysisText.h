#pragma once

#include <string>

#include "analysis/ResponseAnalysis.h"
#include "analysis/ResponseCurve.h"

// Whether the analysed curve is best read as a notch: it dips deep (at least twice the drop)
// inside the sweep and comes back to the passband on both sides, so its band edges mean little.
bool LooksLikeNotch(const Vo::Analysis::TResponseAnalysis& analysis, const Vo::Analysis::TResponseCurve& curve);

// One line that reads a curve as an engineer would, with the regional decimal separator:
// a band: "Полоса -6.20 дБ   -3 дБ: 12.5 Meg … 30.12 Meg   ширина 17.62 Meg   центр 19.4 Meg   Q 1.1"
// (an edge the curve does not cross reads "—", and without both edges no width, centre or Q);
// a notch: "Полоса -0.20 дБ   режекция 50 Meg, глубина 38.2 дБ".
std::string AnalysisLineText(const Vo::Analysis::TResponseAnalysis& analysis,
                             const Vo::Analysis::TResponseCurve& curve);
