/*
 * Writes a curve as a Touchstone 1.1 two-port file and reads Touchstone 1 one-port and two-port
 * files back as curves. Writing turns level and meter phase into real and imaginary S21 and writes
 * the other parameters as 0. Reading takes the first option line's unit and format and collects
 * numbers across lines until one point is complete. It then converts the chosen pair back to dB
 * and phase. Both directions negate the phase, so the meter's sign is kept through a round trip.
 * TouchstonePortsOf gives the port count that ReadTouchstone needs.
 */
#include "formats/TouchstoneFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <vector>

#include "formats/CurveBuilder.h"
#include "formats/FileNumber.h"
#include "formats/TextLines.h"
#include "model/KelvoAPFVar.h"

namespace Vo::Formats {

namespace {

using Analysis::TResponseCurve;

// Significant digits of each S21 part that is written.
constexpr int kDigits = 10;
constexpr double kPi = 3.141592653589793;
// A magnitude of 1e-30 would give -600 dB; it is held at this floor like 0.
constexpr double kFloorDb = -400.0; // what a magnitude of 0 reads as

enum class TValueFormat { RealImaginary, MagnitudeAngle, DecibelAngle };

// The option line's settings; without one a file is in GHz, S parameters, MA, 50 ohms.
struct TOptions {
    double HzPerUnit = 1e9;
    TValueFormat Format = TValueFormat::MagnitudeAngle;
};

std::string Upper(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

bool ReadOptions(std::string_view line, TOptions& options, std::string& reason)
{
    std::size_t at = 0;
    for (std::string_view word; NextWord(line, at, word);) {
        const std::string token = Upper(word);
        // Units are matched case-insensitively through Upper, so "mhz" and "MHz" both give 1e6.
        if (token == "HZ" || token == "KHZ" || token == "MHZ" || token == "GHZ")
            options.HzPerUnit = token == "HZ" ? 1.0 : token == "KHZ" ? 1e3 : token == "MHZ" ? 1e6 : 1e9;
        else if (token == "RI")
            options.Format = TValueFormat::RealImaginary;
        else if (token == "MA")
            options.Format = TValueFormat::MagnitudeAngle;
        else if (token == "DB")
            options.Format = TValueFormat::DecibelAngle;
        else if (token == "Y" || token == "Z" || token == "G" || token == "H") {
            reason = "the file holds " + token + " parameters; only S parameters are read";
            return false;
        } else if (token == "R") {
            std::string_view resistance;
            double ohms = 0.0;
            // "R 50" passes; "R" alone, "R 0" or "R x" is refused.
            if (!NextWord(line, at, resistance) || !ParseFileNumber(resistance, ohms) || !(ohms > 0.0)) {
                reason = "the option line's R is not followed by a resistance";
                return false;
            }
        } else if (token != "S") {
            reason = "the option line holds '" + std::string(word) + "', which Touchstone does not know";
            return false;
        }
    }
    return true;
}

// A pair of values of the file's format as the meter's level (dB) and phase (degrees).
void ToLevelAndPhase(const TOptions& options, double a, double b, double& db, double& degrees)
{
    double angle = b;
    if (options.Format == TValueFormat::DecibelAngle) {
        db = a;
    } else {
        double magnitude = a;
        if (options.Format == TValueFormat::RealImaginary) {
            // Example: a = 0 and b = 1 give magnitude 1 and angle 90, so 0 dB.
            magnitude = std::hypot(a, b);
            angle = std::atan2(b, a) * 180.0 / kPi;
        } else if (magnitude < 0.0) { // a negative magnitude is half a turn round
            magnitude = -magnitude;
            angle += 180.0;
        }
        // A magnitude of 0.5 gives about -6.02 dB.
        db = magnitude > 0.0 ? std::max(20.0 * std::log10(magnitude), kFloorDb) : kFloorDb;
    }
    // the meter's sign, in the range its phases are decoded into
    const double phase = -angle;
    // Phases land in [-90, 270): an angle of 180 gives -180 + 360 = 180, and an angle of -300
    // gives 300 - 360 = -60.
    degrees = phase - 360.0 * std::floor((phase + 90.0) / 360.0);
}

std::string Comment(const std::string& text)
{
    std::string line = "! ";
    for (const char c : text)
        line += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    return line + '\n';
}

} // namespace

TTouchstoneNotes TouchstoneNotesNow(const std::string& program, const TKelvoAPFVar& engine)
{
    TTouchstoneNotes notes;
    notes.Program = program;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char date[32] = "";
    // If localtime_r fails, the date stays empty.
    if (localtime_r(&now, &local))
        std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &local);
    notes.Date = date;
    if (!engine.IsCalibrated()) {
        notes.Calibration = "none";
    } else {
        notes.Calibration = "to " + FileNumber(engine.GetCalibrLevel(), 6) + " dB";
        if (engine.IsTauValid())
            notes.Calibration += ", group delay of the set-up " + FileNumber(engine.GetTauNs(), 6) + " ns";
    }
    return notes;
}

std::string TouchstoneText(const TResponseCurve& curve, const TTouchstoneNotes& notes)
{
    std::string text;
    text += Comment("Touchstone 1.1 two-port file written by " + notes.Program);
    text += Comment("Date: " + notes.Date);
    if (!curve.Name.empty())
        text += Comment("Curve: " + curve.Name);
    text += Comment("Calibration: " + notes.Calibration);
    text += Comment("S21 is the measured response: its magnitude from the level, its angle the negated phase");
    text += Comment("of the meter (the network-analyzer sign: a delay makes the angle fall).");
    text += Comment("S11, S12 and S22 are not measured and are written as 0.");
    // The written values are in Hz and real/imaginary form, which the reader reads back through
    // this line.
    text += "# Hz S RI R 50\n";
    text += Comment("f[Hz] Re(S11) Im(S11) Re(S21) Im(S21) Re(S12) Im(S12) Re(S22) Im(S22)");
    // The count is that of the shortest of the three lists; entries beyond it in the longer lists
    // are not written.
    const std::size_t n = std::min({curve.Frequencies.size(), curve.Levels.size(), curve.Phases.size()});
    for (std::size_t i = 0; i < n; ++i) {
        const double magnitude = std::pow(10.0, curve.Levels[i] / 20.0);
        // Example: -6 dB and phase 30 give magnitude 0.501 and angle -30°, so S21 = 0.434 -
        // 0.251i.
        const double angle = -curve.Phases[i] * kPi / 180.0;
        // frequencies exactly: two close ones cut to ten digits would no longer rise
        text += ExactFileNumber(curve.Frequencies[i]) + " 0 0 " + FileNumber(magnitude * std::cos(angle), kDigits) +
                ' ' + FileNumber(magnitude * std::sin(angle), kDigits) + " 0 0 0 0\n";
    }
    return text;
}

TOutputResult WriteTouchstoneFile(const std::string& path, const TResponseCurve& curve, const TTouchstoneNotes& notes)
{
    return WriteOutputFile(path, TouchstoneText(curve, notes));
}

int TouchstonePortsOf(const std::string& fileName)
{
    const std::size_t dot = fileName.find_last_of('.');
    if (dot == std::string::npos)
        return 0;
    const std::string suffix = Upper(std::string_view(fileName).substr(dot));
    // The suffix is matched case-insensitively: "a.S2P" gives 2, while "a.s3p" and "a" give 0.
    return suffix == ".S1P" ? 1 : suffix == ".S2P" ? 2 : 0;
}

bool ReadTouchstone(std::string_view text, int ports, TResponseCurve& curve, std::string& error)
{
    if (ports != 1 && ports != 2) {
        error = "only one-port and two-port files are read";
        return false;
    }
    // a point: the frequency, then a pair of values for each parameter; S21 is the second pair
    const std::size_t valuesPerPoint = ports == 1 ? 3 : 9;
    // The pair index picks value positions 1 and 2 for S11 in a one-port file, and 3 and 4 for S21
    // in a two-port file.
    const std::size_t wanted = ports == 1 ? 1 : 2;

    TOptions options;
    bool optionsRead = false;
    TCurveBuilder points;
    std::vector<double> values;
    double lastHz = 0.0;
    bool noiseData = false;
    TTextLines lines(text);
    std::string_view line;
    std::string reason;
    auto fail = [&](const std::string& why) {
        error = LineError(lines.Number(), why);
        return false;
    };
    while (!noiseData && lines.Next(line)) {
        // A '!' starts a comment anywhere on a line.
        line = TrimBlanks(line.substr(0, line.find('!')));
        if (line.empty())
            continue;
        if (line.front() == '[')
            return fail("a Touchstone 2 keyword; only Touchstone 1 files are read");
        if (line.front() == '#') {
            // only the first option line counts
            if (!optionsRead && !ReadOptions(line.substr(1), options, reason))
                return fail(reason);
            optionsRead = true;
            continue;
        }
        std::size_t at = 0;
        // A point may span several lines, since values carries across them until valuesPerPoint
        // numbers are gathered.
        for (std::string_view token; NextWord(line, at, token);) {
            double value = 0.0;
            if (!ParseFileNumber(token, value))
                return fail("'" + std::string(token) + "' is not a number");
            // a two-port file's noise parameters follow its points, from a frequency that does not rise
            if (values.empty() && ports == 2 && points.Size() > 0 && !(value * options.HzPerUnit > lastHz)) {
                noiseData = true;
                break;
            }
            values.push_back(value);
            if (values.size() < valuesPerPoint)
                continue;
            double db = 0.0;
            double degrees = 0.0;
            ToLevelAndPhase(options, values[2 * wanted - 1], values[2 * wanted], db, degrees);
            lastHz = values[0] * options.HzPerUnit;
            if (!points.Add(lastHz, db, degrees, reason))
                return fail(reason);
            values.clear();
        }
    }
    // Noise data stops reading only at a point's start, so leftover values always mean a truncated
    // point.
    if (!values.empty())
        return fail("the last point is cut short: " + std::to_string(values.size()) + " of its " +
                    std::to_string(valuesPerPoint) + " values");
    if (points.Size() == 0) {
        error = "the file holds no points";
        return false;
    }
    curve = points.Take({});
    return true;
}

} // namespace Vo::Formats
