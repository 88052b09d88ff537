#pragma once

#include <QColor>

// At or below this level (dB) the meter's phase, and the group delay worked out from it, mean
// little: the phase and group delay traces draw such points pale.
constexpr double kLowLevel = -60.0;
inline const QColor kLowLevelPointColour(0xC8, 0xE4, 0xFF);

// The colour of a point of those traces at a level: pale when low, otherwise none of its own
// (the trace's colour, also after the curve is given another one).
inline QColor LowLevelPointColour(double levelDb) { return levelDb > kLowLevel ? QColor() : kLowLevelPointColour; }
