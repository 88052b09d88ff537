#pragma once

#include <string>
#include <vector>

namespace Vo::Cli {

// Everything tarven-measure is asked to do. The defaults are the measurement panel's.
struct TMeasureOptions {
    bool Simulate = false;
    std::vector<std::string> Models; // one, or the calibration set-up and then the device
    bool Pause = false;
    double Start = 1e6;              // Hz
    double End = 160e6;              // Hz
    double Level = -26.0;            // dB
    double Phase = 0.0;              // degrees
    double Time = 144 * 2.56e-6;     // seconds per point
    bool Calibrate = false;
    double CalibrationLevel = -6.0;  // dB
    bool UseTau = false;
    int Sweeps = 1;
    std::string ReportFile;
    std::string LogDir;
    std::string PlotFile;            // both graphs, 'x.pdf' gives xA.pdf and xP.pdf
    std::vector<std::string> ExportFiles; // the last sweep as .csv or .s2p
    std::string SaveCalibrationFile; // the calibration of this run, kept
    std::string LoadCalibrationFile; // a kept calibration instead of calibrating
    bool Quiet = false;
    bool Json = false;               // the summary as one JSON object, alone on standard output
    double DropDb = 3.0;             // the summary's -N dB points
};

enum class TParseOutcome { Run, Help, Error };

// Reads the arguments after the program name. Error leaves a one-line message in error.
TParseOutcome ParseMeasureOptions(const std::vector<std::string>& args, TMeasureOptions& options,
                                  std::string& error);

// The picture formats --plot knows by their suffix.
bool IsPictureSuffix(const std::string& fileName);
// The file formats --export knows by their suffix: .csv and .s2p.
bool IsExportSuffix(const std::string& fileName);

// Splits "through,lowpass:fc=30Meg,order=3" into model descriptions: a comma starts a new model only
// where a model name follows it.
std::vector<std::string> SplitModelList(const std::string& text);

// The --help text.
std::string MeasureUsage();

} // namespace Vo::Cli
