/*
 * Builds the report one line per grid point with snprintf and passes the whole text to
 * WriteOutputFile.
 */
#include "formats/TextReport.h"

#include <cstdio>

#include "common/CLocaleScope.h"
#include "model/KelvoAPFVar.h"

namespace Vo::Formats {

std::string TextReport(const TKelvoAPFVar& engine)
{
    // Kept alive for the whole loop, so every snprintf below runs under it.
    const TCLocaleScope cLocale;
    const TKelvoAPFVar::TFrequencyGrid grid = engine.GetFrequencyGrid();
    std::string text;
    text.reserve(TKelvoAPFVar::kPointCount * 40);
    char line[96];
    for (int i = 0; i < TKelvoAPFVar::kPointCount; ++i) {
        double level = 0.0;
        double phase = 0.0;
        engine.GetResultPoint(i, level, phase);
        // + 0.0 turns a negative zero into 0, which "%g" would write as "-0"
        const int length = std::snprintf(line, sizeof line, "%g\t%g\t%g\n", grid[static_cast<std::size_t>(i)] + 0.0,
                                         level + 0.0, phase + 0.0);
        // Each "%g" at its default precision takes at most 13 characters, as "-1.23457e+308", so a
        // line needs at most 42 of the 96 bytes.
        text.append(line, static_cast<std::size_t>(length));
    }
    return text;
}

TOutputResult WriteTextReport(const TKelvoAPFVar& engine, const std::string& fileName)
{
    return WriteOutputFile(fileName, TextReport(engine));
}

} // namespace Vo::Formats
