#pragma once

#include <optional>
#include <string>

// What the label beside a cursor's cross says: the frequency in the axes' engineering notation
// and the value read there, one per line, with the regional decimal separator.
// "35.21 Meg" / "-12.03 дБ"
std::string LevelMarkerText(double hz, double db);
// "35.21 Meg" / "158.6°" and, when known, the group delay there: "12.35 нс"
std::string PhaseMarkerText(double hz, double degrees, std::optional<double> groupDelayNs = std::nullopt);
