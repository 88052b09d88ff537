#pragma once

#include <QString>

namespace Vo {
class TKelvoAPFVar;
}

// What the engine's last calibration could not reach, for the status bar: the points whose
// level the output could not give, with their frequencies, and a level below the meter's
// floor. Empty when it reached everything.
QString CalibrationWarningText(const Vo::TKelvoAPFVar& engine);
