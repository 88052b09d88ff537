#pragma once

#include <string>
#include <string_view>

#include "formats/OutputFile.h"
#include "model/KelvoAPFCalibration.h"

namespace Vo {
class TKelvoAPFVar;
}

namespace Vo::Formats {

// A calibration kept in a small text file, so that the set-up need not be calibrated again: "key
// = value" lines (the format and its version, the sweep it was made for, the time per point, the
// calibration level, the group delay) and the corrected level code and phase word of every point,
// closed by the CRC-32 of everything before the checksum line. The file is the program's own: it
// is refused whole when anything in it differs from what was written.
constexpr int kCalibrationFileVersion = 1;

std::string CalibrationFileText(const TKelvoAPFCalibration& calibration);

// The same, written by the rule of every output.
TOutputResult WriteCalibrationFile(const std::string& path, const TKelvoAPFCalibration& calibration);

// Reads a calibration file's text. False with error, and calibration untouched, for a file that is
// not one, of another version, cut short, altered or damaged (the checksum), or whose values no
// calibration could have.
bool ReadCalibration(std::string_view text, TKelvoAPFCalibration& calibration, std::string& error);

// Whether the calibration was made for the engine's sweep; error names every parameter that
// differs, with both values.
bool CalibrationFits(const TKelvoAPFCalibration& calibration, const TKelvoAPFVar& engine, std::string& error);

// Reads the file, checks it and gives it to the engine, all or nothing: on any refusal the engine
// is left as it was and error says why ("FILE: reason").
bool LoadCalibrationFile(const std::string& path, TKelvoAPFVar& engine, std::string& error);

} // namespace Vo::Formats
