#pragma once

#include <optional>
#include <string>

// What the cursors read, as the labels beside their crosses and the read-out strips under the
// charts say it.

// What the label beside a cursor's cross says: the frequency in the axes' engineering notation
// and the value read there, one per line, with the regional decimal separator.
// "35.21 Meg" / "-12.03 дБ"
std::string LevelMarkerText(double hz, double db);
// "35.21 Meg" / "158.6°" and, when known, the group delay there: "12.35 нс"
std::string PhaseMarkerText(double hz, double degrees, std::optional<double> groupDelayNs = std::nullopt);

// One cursor as the read-out strip under a chart shows it.
struct TStripCursor {
    bool Placed = false; // a cursor never placed reads "—"
    double Hz = 0.0;
    double Value = 0.0; // dB or degrees
    std::optional<double> GroupDelayNs;
};

// The parts of the read-out strip under a chart: each cursor, their differences (right minus
// left, when both are placed) and, on the level chart, the slope between them per octave and per
// decade (when it can be formed). A part that has nothing to say is empty.
struct TStripTexts {
    std::string Left;
    std::string Right;
    std::string Delta;
    std::string Slope;
};

// "6.751 Meg  -26.17 дБ", "Δ 110.5 Meg  -35.55 дБ", "-10.78 дБ/окт  -35.81 дБ/дек"
TStripTexts LevelStripTexts(const TStripCursor& left, const TStripCursor& right);
// "6.751 Meg  38.2°  12.35 нс", "Δ 110.5 Meg  53.2°"
TStripTexts PhaseStripTexts(const TStripCursor& left, const TStripCursor& right);
