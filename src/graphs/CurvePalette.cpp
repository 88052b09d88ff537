#include "graphs/CurvePalette.h"

#include <algorithm>

const std::vector<QColor>& CurvePalette()
{
    // Okabe and Ito's palette without its yellow (too pale on white), black taken by a dark grey
    // and a wine red added; it starts far from the blue of the first curve.
    static const std::vector<QColor> palette = {
        QColor(0xD5, 0x5E, 0x00), // vermilion
        QColor(0x00, 0x9E, 0x73), // bluish green
        QColor(0xCC, 0x79, 0xA7), // reddish purple
        QColor(0xE6, 0x9F, 0x00), // orange
        QColor(0x56, 0xB4, 0xE9), // sky blue
        QColor(0x44, 0x44, 0x44), // dark grey
        QColor(0x00, 0x72, 0xB2), // blue
        QColor(0x88, 0x22, 0x55), // wine
    };
    return palette;
}

QColor NextPaletteColour(const std::vector<QColor>& used)
{
    const std::vector<QColor>& palette = CurvePalette();
    for (const QColor& colour : palette)
        if (std::find(used.begin(), used.end(), colour) == used.end())
            return colour;
    return palette[used.size() % palette.size()];
}
