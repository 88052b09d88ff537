/*
 * Writes a calibration as "key = value" text closed by a CRC-32 line, and reads such text back
 * into a calibration that an engine then checks and takes. CalibrationFileText writes the keys in
 * a fixed order and then the checksum of all text before it, comments included. ReadSweep and
 * ReadPoints expect that same order. ReadCalibration first checks the format and version with one
 * reader, then checks the checksum. Only then does it read the values, with a second reader over
 * the covered text alone, into a temporary copied out on success. LoadCalibrationFile chains
 * reading, CalibrationFits and the engine's RestoreCalibration, stopping at the first refusal.
 */
#include "formats/CalibrationFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "formats/Crc32.h"
#include "formats/FileNumber.h"
#include "formats/InputFile.h"
#include "formats/TextLines.h"
#include "model/KelvoAPFVar.h"
#include "model/ValueCodes.h"

namespace Vo::Formats {

namespace {

constexpr std::string_view kFormatName = "tarven-calibration";
constexpr std::string_view kChecksumKey = "checksum";
constexpr int kPoints = TKelvoAPFCalibration::kPointCount;

// The reading side, Value, splits such a line at its first '=' and trims both sides.
std::string Line(std::string_view key, const std::string& value)
{
    return std::string(key) + " = " + value + "\n";
}

// Gives eight lowercase hex digits, zero-padded (0x1F gives "0000001f"). The nine chars leave room
// for the terminator, and SplitChecksum accepts exactly eight digits.
std::string Hex32(std::uint32_t value)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

// True only when all of text is digits of the base. from_chars stops at the first other character,
// so "12x" leaves ptr short and fails, and a value beyond unsigned long gives an error code. Base
// 16 takes either case but no "0x".
bool ParseUnsigned(std::string_view text, unsigned long& value, int base = 10)
{
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Reads the file's lines in order, past blank lines and comments.
class TCalibrationReader {
public:
    // Keeps the message of the last failure. Fail stamps it with the number of the line last taken
    // from FLines, so it points at the offending line, or at the end when the text ran out.
    explicit TCalibrationReader(std::string_view text) : FLines(text) {}

    // The next line that is neither blank nor a comment; false at the end.
    bool NextLine(std::string_view& line)
    {
        // Lines are trimmed before the test, so '#' marks a comment only as the first non-blank
        // character; a '#' later on a line stays part of its value.
        while (FLines.Next(line)) {
            line = TrimBlanks(line);
            if (!line.empty() && line.front() != '#')
                return true;
        }
        return false;
    }

    // The value of the next line, which must be "key = value".
    bool Value(std::string_view key, std::string_view& value)
    {
        std::string_view line;
        if (!NextLine(line))
            return Fail("the file ends before its " + std::string(key) + " line");
        // The key must match exactly after trimming. A misspelt key, or a line out of the fixed
        // order, fails here.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || TrimBlanks(line.substr(0, equals)) != key)
            return Fail("'" + std::string(key) + " = ...' was expected here");
        value = TrimBlanks(line.substr(equals + 1));
        return true;
    }

    bool Number(std::string_view key, double& value)
    {
        std::string_view text;
        if (!Value(key, text))
            return false;
        if (!ParseFileNumber(text, value))
            return Fail(std::string(key) + " '" + std::string(text) + "' is not a number");
        return true;
    }

    // Always returns false, so a check can end with return Fail(...). A later failure overwrites
    // the earlier message.
    bool Fail(const std::string& reason)
    {
        FError = LineError(FLines.Number(), reason);
        return false;
    }
    bool FailValue(std::string_view key, double value, const std::string& rule)
    {
        return Fail(std::string(key) + " " + FileNumber(value, 10) + " " + rule);
    }

    const std::string& Error() const { return FError; }
    std::size_t LineNumber() const { return FLines.Number(); }

private:
    TTextLines FLines;
    std::string FError;
};

// The covered text and the checksum it must have, from the file's last line.
bool SplitChecksum(std::string_view text, std::string_view& covered, std::uint32_t& checksum)
{
    std::string_view body = text;
    // The final newline is dropped so that the last line is the checksum line itself, and a file
    // without one reads the same. A blank line or a comment after the checksum makes the last line
    // something else, and the file is refused.
    if (!body.empty() && body.back() == '\n')
        body.remove_suffix(1);
    const std::size_t lineStart = body.find_last_of('\n') + 1; // 0 when there is one line only
    const std::string_view last = body.substr(lineStart);
    const std::size_t equals = last.find('=');
    if (equals == std::string_view::npos || TrimBlanks(last.substr(0, equals)) != kChecksumKey)
        return false;
    unsigned long value = 0;
    const std::string_view hex = TrimBlanks(last.substr(equals + 1));
    if (hex.size() != 8 || !ParseUnsigned(hex, value, 16))
        return false;
    // covered keeps the newline before the checksum line, as the writer's text did when Crc32 was
    // taken. For "a\nchecksum = 0000001f\n", lineStart is 2 and covered is "a\n".
    covered = text.substr(0, lineStart);
    checksum = static_cast<std::uint32_t>(value);
    return true;
}

// Reads the points count, which must equal kPoints, then that many lines of three unsigned decimal
// words, with the index counting up from 0 with no gaps. Each point is stored as it passes, so a
// failure leaves calibration partly filled; ReadCalibration passes a temporary.
bool ReadPoints(TCalibrationReader& reader, TKelvoAPFCalibration& calibration)
{
    std::string_view text;
    unsigned long count = 0;
    if (!reader.Value("points", text))
        return false;
    if (!ParseUnsigned(text, count) || count != kPoints)
        return reader.Fail("points '" + std::string(text) + "' where a sweep has " + std::to_string(kPoints));
    for (int i = 0; i < kPoints; ++i) {
        std::string_view line;
        if (!reader.NextLine(line))
            return reader.Fail("the file ends at point " + std::to_string(i));
        unsigned long fields[3] = {};
        std::size_t read = 0;
        std::size_t at = 0;
        std::string_view word;
        // Stops at the third number, or at the first word that is missing or not an unsigned
        // number. The check below then refuses both a short line and a fourth word.
        while (read < 3 && NextWord(line, at, word) && ParseUnsigned(word, fields[read]))
            ++read;
        if (read != 3 || NextWord(line, at, word))
            return reader.Fail("point " + std::to_string(i) + " is not written 'point level-code phase-word'");
        if (fields[0] != static_cast<unsigned long>(i))
            return reader.Fail("point " + std::to_string(fields[0]) + " where point " + std::to_string(i) +
                               " was expected");
        // Both limits are checked before the narrowing casts below, so no value is cut to 16 bits.
        if (fields[1] > kMaxLevelCode)
            return reader.Fail("level code " + std::to_string(fields[1]) + " of point " + std::to_string(i) +
                               " is beyond full scale (16383)");
        if (fields[2] > 0xFFFF)
            return reader.Fail("phase word " + std::to_string(fields[2]) + " of point " + std::to_string(i) +
                               " does not fit 16 bits");
        calibration.LevelCodes[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(fields[1]);
        calibration.PhaseWords[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(fields[2]);
    }
    return true;
}

// Reads the sweep keys in the writer's order and checks each right after it is read, so the
// error's line is that key's line. The calibration fields are set only once every check has
// passed.
bool ReadSweep(TCalibrationReader& reader, TKelvoAPFCalibration& calibration)
{
    double beg = 0.0, end = 0.0, level = 0.0, phase = 0.0, seconds = 0.0, calDb = 0.0, tau = 0.0;
    if (!reader.Number("start_hz", beg) || !reader.Number("end_hz", end))
        return false;
    // Written as a negation, so that a NaN, which fails every comparison, is refused too. The
    // start must be strictly below the end.
    if (!(beg >= TKelvoAPFVar::kMinFreq && beg < end && end <= TKelvoAPFVar::kMaxFreq))
        return reader.Fail("the range " + FileNumber(beg, 10) + " Hz to " + FileNumber(end, 10) +
                           " Hz is not one the instrument sweeps");
    if (!reader.Number("output_level_db", level))
        return false;
    if (level > 0.0)
        return reader.FailValue("output_level_db", level, "is above 0 dB");
    if (!reader.Number("start_phase_deg", phase))
        return false;
    if (!(phase >= 0.0 && phase <= 360.0))
        return reader.FailValue("start_phase_deg", phase, "is outside 0 to 360 degrees");
    if (!reader.Number("time_per_point_s", seconds))
        return false;
    // Turns the time back into a stand code by dividing by kStandTimeUnit and rounding, undoing
    // the writer's StandCode * kStandTimeUnit. The code must lie within the engine's limits and
    // have its low four bits clear: 48 passes, 40 does not.
    const double code = std::round(seconds / TKelvoAPFVar::kStandTimeUnit);
    if (!(code >= TKelvoAPFVar::kMinStandCode && code <= TKelvoAPFVar::kMaxStandCode) ||
        (static_cast<int>(code) & 0xF) != 0)
        return reader.FailValue("time_per_point_s", seconds, "is not a time per point of the instrument");
    if (!reader.Number("calibration_level_db", calDb))
        return false;
    if (calDb > 0.0)
        return reader.FailValue("calibration_level_db", calDb, "is above 0 dB");
    std::string_view measured;
    if (!reader.Value("group_delay_measured", measured))
        return false;
    // Only lowercase "yes" or "no" is taken.
    if (measured != "yes" && measured != "no")
        return reader.Fail("group_delay_measured is '" + std::string(measured) + "', not yes or no");
    // The group delay gets no range check here, whether or not it was measured.
    if (!reader.Number("group_delay", tau))
        return false;

    calibration.FreqBeg = beg;
    calibration.FreqEnd = end;
    calibration.OutLevel = level;
    calibration.StartPhase = phase;
    calibration.StandCode = static_cast<std::uint16_t>(code);
    calibration.CalibrLevel = calDb;
    calibration.TauValid = measured == "yes";
    calibration.Tau = tau;
    return true;
}

std::string Hz(double hz) { return FileNumber(hz, 10) + " Hz"; }

} // namespace

// Builds the text in the order ReadSweep and ReadPoints read it, so renaming or reordering a key
// here needs the reader changed to match.
std::string CalibrationFileText(const TKelvoAPFCalibration& calibration)
{
    std::string text;
    text += "# Tarven: calibration of the frequency-response sweep.\n";
    text += "# Keep it as it is: a file changed after it was written is refused.\n";
    text += Line("format", std::string(kFormatName));
    text += Line("version", std::to_string(kCalibrationFileVersion));
    text += Line("start_hz", ExactFileNumber(calibration.FreqBeg));
    text += Line("end_hz", ExactFileNumber(calibration.FreqEnd));
    text += Line("output_level_db", ExactFileNumber(calibration.OutLevel));
    text += Line("start_phase_deg", ExactFileNumber(calibration.StartPhase));
    text += Line("time_per_point_s", ExactFileNumber(calibration.StandCode * TKelvoAPFVar::kStandTimeUnit));
    text += Line("calibration_level_db", ExactFileNumber(calibration.CalibrLevel));
    text += Line("group_delay_measured", calibration.TauValid ? "yes" : "no");
    // This comment line, in nanoseconds, is skipped by the reader but lies inside the checksum, so
    // editing even this line gets the file refused.
    text += "# group delay of the set-up: " + FileNumber(calibration.Tau * TKelvoAPFVar::kTauToNs, 6) +
            " ns; below in phase-code units (16384 a turn) per hertz\n";
    text += Line("group_delay", ExactFileNumber(calibration.Tau));
    text += Line("points", std::to_string(kPoints));
    text += "# point, level code, phase word\n";
    for (int i = 0; i < kPoints; ++i) {
        const auto at = static_cast<std::size_t>(i);
        text += std::to_string(i) + ' ' + std::to_string(calibration.LevelCodes[at]) + ' ' +
                std::to_string(calibration.PhaseWords[at]) + '\n';
    }
    // The CRC-32 covers every byte written so far, up to the last point's newline, which is
    // exactly what SplitChecksum later returns as covered.
    text += Line(kChecksumKey, Hex32(Crc32(text)));
    return text;
}

TOutputResult WriteCalibrationFile(const std::string& path, const TKelvoAPFCalibration& calibration)
{
    return WriteOutputFile(path, CalibrationFileText(calibration));
}

bool ReadCalibration(std::string_view text, TKelvoAPFCalibration& calibration, std::string& error)
{
    std::string_view value;
    if (TCalibrationReader probe(text); !probe.NextLine(value)) {
        error = "the file is empty";
        return false;
    }
    // Format and version are read before the checksum is checked, so a file of another kind or
    // version is reported as such rather than as damaged.
    TCalibrationReader header(text);
    if (!header.Value("format", value) || value != kFormatName) {
        error = "not a calibration file of this program";
        return false;
    }
    unsigned long version = 0;
    if (!header.Value("version", value) || !ParseUnsigned(value, version)) {
        // Value sets the reader's error itself. A version that is present but not a number leaves
        // that error empty, so a message is made for its line.
        error = header.Error().empty() ? LineError(header.LineNumber(), "the version is not a number") : header.Error();
        return false;
    }
    if (version != kCalibrationFileVersion) {
        error = "the file is of version " + std::to_string(version) + " of the format; this program reads version " +
                std::to_string(kCalibrationFileVersion);
        return false;
    }
    std::string_view covered;
    std::uint32_t checksum = 0;
    if (!SplitChecksum(text, covered, checksum)) {
        error = "the file is cut short: it does not end with its checksum";
        return false;
    }
    if (Crc32(covered) != checksum) {
        error = "the file has been altered or damaged: its checksum does not match";
        return false;
    }

    // The result is copied to calibration only at the end, so the caller's calibration is
    // untouched on any failure.
    TKelvoAPFCalibration read;
    // This pass reads only the checksummed text and starts again from the top. Format and version
    // are read again just to step past them, as their values were already checked.
    TCalibrationReader body(covered);
    if (!body.Value("format", value) || !body.Value("version", value) || !ReadSweep(body, read) ||
        !ReadPoints(body, read)) {
        error = body.Error();
        return false;
    }
    std::string_view extra;
    // Any line between the last point and the checksum line is refused.
    if (body.NextLine(extra)) {
        error = LineError(body.LineNumber(), "more lines than a calibration has");
        return false;
    }
    calibration = read;
    return true;
}

// Compares start, end, output level and start phase exactly, with !=, and collects every mismatch
// before failing, e.g. "start 1000 Hz (the sweep's 2000 Hz); output level -10 dB (the sweep's -20
// dB)". Other values are left to the engine's Fits.
bool CalibrationFits(const TKelvoAPFCalibration& calibration, const TKelvoAPFVar& engine, std::string& error)
{
    std::string differences;
    auto compare = [&](const char* what, double file, double sweep, const std::string& fileText,
                       const std::string& sweepText) {
        if (file != sweep)
            differences += std::string(differences.empty() ? "" : "; ") + what + " " + fileText + " (the sweep's " +
                           sweepText + ")";
    };
    compare("start", calibration.FreqBeg, engine.GetFreqBeg(), Hz(calibration.FreqBeg), Hz(engine.GetFreqBeg()));
    compare("end", calibration.FreqEnd, engine.GetFreqEnd(), Hz(calibration.FreqEnd), Hz(engine.GetFreqEnd()));
    compare("output level", calibration.OutLevel, engine.GetOutLevel(), FileNumber(calibration.OutLevel, 10) + " dB",
            FileNumber(engine.GetOutLevel(), 10) + " dB");
    compare("start phase", calibration.StartPhase, engine.GetStartPhase(),
            FileNumber(calibration.StartPhase, 10) + "°", FileNumber(engine.GetStartPhase(), 10) + "°");
    if (!differences.empty()) {
        error = "the calibration was made for another sweep: " + differences;
        return false;
    }
    if (!engine.Fits(calibration)) {
        error = "the calibration holds values the instrument cannot take";
        return false;
    }
    return true;
}

// The engine is passed on only in the last call, RestoreCalibration, after the file has been read
// and checked. An error from ReadInputFile is returned as it is; the others are prefixed with the
// file name.
bool LoadCalibrationFile(const std::string& path, TKelvoAPFVar& engine, std::string& error)
{
    std::string text;
    if (!ReadInputFile(path, text, error))
        return false;
    TKelvoAPFCalibration calibration;
    std::string reason;
    if (!ReadCalibration(text, calibration, reason) || !CalibrationFits(calibration, engine, reason) ||
        !engine.RestoreCalibration(calibration)) {
        error = FileNameOf(path) + ": " + reason;
        return false;
    }
    return true;
}

} // namespace Vo::Formats
