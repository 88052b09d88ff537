/*
 * Turns tarven-measure's arguments into TMeasureOptions and writes its help text.
 * ParseMeasureOptions walks the words with TOptionWalk and matches each option by name. It reads
 * each one as a flag, a free value or a number checked against one of the ranges below. It stops
 * at the first error or at a request for help, and once all words are read it checks the rules
 * that tie options together. SplitModelList and IsModelName let a --simulate value carry model
 * parameters that contain commas themselves.
 */
#include "cli/MeasureOptions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>

#include "cli/OptionWalk.h"
#include "common/Cmnroutines.h"
#include "common/NumberArgument.h"
#include "model/KelvoAPFVar.h"
#include "model/ValueCodes.h"
#include "sim/DutModel.h"

namespace Vo::Cli {

namespace {

// A piece names a model when the text before any colon, with spaces removed and lower-cased, is
// one of the simulator's model names. Text with '=' before the colon is a parameter instead.
// Example: 'Low Pass:fc=30Meg' is checked as 'lowpass', while 'order=3' is never a model.
bool IsModelName(const std::string& piece)
{
    const std::string name = piece.substr(0, piece.find(':'));
    if (name.find('=') != std::string::npos)
        return false;
    const auto names = Sim::DutModelNames();
    std::string lowered = name;
    lowered.erase(std::remove(lowered.begin(), lowered.end(), ' '), lowered.end());
    // The cast to unsigned char keeps std::tolower's argument valid for bytes above 127.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return std::find(names.begin(), names.end(), lowered) != names.end();
}

// The frequency limits are the engine's own, so --start and --end are checked against the engine's
// range while parsing.
const TNumberArgument kStartArgument{"--start", "Hz", "Hz", TKelvoAPFVar::kMinFreq, TKelvoAPFVar::kMaxFreq};
const TNumberArgument kEndArgument{"--end", "Hz", "Hz", TKelvoAPFVar::kMinFreq, TKelvoAPFVar::kMaxFreq};
const TNumberArgument kLevelArgument{"--level", "dB", "dB", -90.0, 0.0};
const TNumberArgument kPhaseArgument{"--phase", "degrees", "\u00b0", 0.0, 360.0};
// the engine keeps times as codes of 2.56 us; the range is checked on the code (ParseMeasureOptions)
const TNumberArgument kTimeArgument{"--time", "s", "s", TKelvoAPFVar::kMinStandCode * TKelvoAPFVar::kStandTimeUnit,
                                    TKelvoAPFVar::kMaxStandCode * TKelvoAPFVar::kStandTimeUnit};
const TNumberArgument kCalibrationArgument{"--calibrate", "dB", "dB", -80.0, 0.0};
const TNumberArgument kSweepsArgument{"--sweeps", "", "", 1.0, 100000.0, true};
const TNumberArgument kDropArgument{"--drop", "dB", "dB", 0.1, 80.0};

} // namespace

namespace {

// The suffix is whatever follows the last dot, counted only when no '/' comes after that dot, and
// it is compared without case. Examples: 'x.PDF' has pdf, 'run.v2/out' has none, and 'notes.' has
// an empty suffix that matches nothing.
bool HasSuffix(const std::string& fileName, std::initializer_list<const char*> suffixes)
{
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || fileName.find('/', dot) != std::string::npos)
        return false;
    std::string suffix = fileName.substr(dot + 1);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* known : suffixes)
        if (suffix == known)
            return true;
    return false;
}

} // namespace

bool IsPictureSuffix(const std::string& fileName)
{
    return HasSuffix(fileName, {"pdf", "bmp", "png", "svg", "emf", "wmf"});
}

bool IsExportSuffix(const std::string& fileName) { return HasSuffix(fileName, {"csv", "s2p"}); }

// Splits at each comma, then glues any piece that is not a model name back onto the one before it,
// so parameters keep their commas. The first piece is kept whatever it is, which leaves
// MakeDutModel to report it. Example, with lowpass and through among the names:
// 'lowpass:fc=30Meg,order=3,through' gives 'lowpass:fc=30Meg,order=3' and 'through'. Empty text
// gives one empty piece.
std::vector<std::string> SplitModelList(const std::string& text)
{
    std::vector<std::string> models;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t comma = text.find(',', pos);
        // With no comma left, npos takes the rest of the text as the last piece.
        const std::string piece = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        if (models.empty() || IsModelName(piece))
            models.push_back(piece);
        else
            models.back() += "," + piece;
        if (comma == std::string::npos)
            return models;
        pos = comma + 1;
    }
}

TParseOutcome ParseMeasureOptions(const std::vector<std::string>& args, TMeasureOptions& options,
                                  std::string& error)
{
    // Options apply in order, so a later number or file name replaces an earlier one; --export is
    // the exception and adds a file each time. Help is answered as soon as it is seen, even after
    // other options, and the first error ends the walk with error set.
    TOptionWalk words(args);
    while (words.Next()) {
        if (words.AsksForHelp())
            return TParseOutcome::Help;
        if (!words.IsOption(error))
            return TParseOutcome::Error;
        const std::string& name = words.Name();
        // The helpers share the one error string, so whichever of them fails leaves its message
        // there for the caller.
        auto value = [&](std::string& text) { return words.Value(text, error); };
        auto flag = [&] { return words.Flag(error); };
        auto number = [&](const TNumberArgument& argument, double& target) {
            return words.Number(argument, target, error);
        };

        bool ok = true;
        if (name == "--simulate") {
            std::string text;
            // a bare --simulate, followed by another option or nothing, is the through cable
            if (!words.HasInlineValue() && !words.ValueFollows())
                text = "through";
            else
                ok = value(text);
            if (ok) {
                options.Simulate = true;
                // A later --simulate replaces the models of an earlier one.
                options.Models = SplitModelList(text);
                if (options.Models.size() > 2) {
                    error = "--simulate takes one model, or two: the calibration set-up and the device";
                    ok = false;
                }
                for (const std::string& model : options.Models) {
                    std::string why;
                    // Each model is built here only to check its name and parameters, so a bad one
                    // becomes an argument error. Testing ok first keeps the reason of the first
                    // failure.
                    if (ok && !Sim::MakeDutModel(model, &why)) {
                        error = "--simulate: " + why;
                        ok = false;
                    }
                }
            }
        } else if (name == "--pause") {
            ok = flag();
            // Repeating a flag keeps it set; a flag that fails to read still ends the parse
            // through ok.
            options.Pause = options.Pause || ok;
        } else if (name == "--start") {
            ok = number(kStartArgument, options.Start);
        } else if (name == "--end") {
            ok = number(kEndArgument, options.End);
        } else if (name == "--level") {
            ok = number(kLevelArgument, options.Level);
        } else if (name == "--phase") {
            ok = number(kPhaseArgument, options.Phase);
        } else if (name == "--time") {
            // The time is parsed without a range and checked instead as the code the engine keeps,
            // rounded half up. A value whose code lands on a limit is therefore accepted even when
            // its seconds lie slightly beyond that limit. options.Time keeps the seconds as given,
            // and the message still quotes kTimeArgument's range.
            TNumberArgument unlimited = kTimeArgument;
            unlimited.Min = -HUGE_VAL;
            unlimited.Max = HUGE_VAL;
            std::string text;
            ok = value(text) && ParseNumberArgument(unlimited, text, options.Time, error);
            const double code = ok ? RoundHalfUp(options.Time / TKelvoAPFVar::kStandTimeUnit, 0) : 0.0;
            if (ok && (code < TKelvoAPFVar::kMinStandCode || code > TKelvoAPFVar::kMaxStandCode)) {
                error = OutOfRangeMessage(kTimeArgument, options.Time, text);
                ok = false;
            }
        } else if (name == "--calibrate") {
            // --calibrate alone turns calibration on and leaves CalibrationLevel as it was. A
            // level is taken only from an inline value such as --calibrate=-10, so the next word
            // is never consumed as one.
            options.Calibrate = true;
            if (words.HasInlineValue())
                ok = ParseNumberArgument(kCalibrationArgument, words.InlineValue(), options.CalibrationLevel, error);
        } else if (name == "--use-tau") {
            ok = flag();
            options.UseTau = options.UseTau || ok;
        } else if (name == "--sweeps") {
            // The range of 1 to 100000 keeps the conversion within int, and the cast drops any
            // fraction.
            double sweeps = 0.0;
            ok = number(kSweepsArgument, sweeps);
            if (ok)
                options.Sweeps = static_cast<int>(sweeps);
        } else if (name == "--report") {
            // A value that comes through empty is refused, since there would be nowhere to write.
            ok = value(options.ReportFile);
            if (ok && options.ReportFile.empty()) {
                error = "--report needs a file name";
                ok = false;
            }
        } else if (name == "--plot") {
            // Only one picture name is kept. The suffix is checked now so that a wrong format
            // fails during parsing.
            ok = value(options.PlotFile);
            if (ok && !IsPictureSuffix(options.PlotFile)) {
                error = "--plot needs a file name ending in .pdf, .png, .bmp, .svg, .emf or .wmf, not '" +
                        options.PlotFile + "'";
                ok = false;
            }
        } else if (name == "--export") {
            // Each --export adds a file, so one run can write several formats.
            std::string file;
            ok = value(file);
            if (ok && !IsExportSuffix(file)) {
                error = "--export needs a file name ending in .csv or .s2p, not '" + file + "'";
                ok = false;
            }
            if (ok)
                options.ExportFiles.push_back(file);
        } else if (name == "--save-calibration" || name == "--load-calibration") {
            // Both options share this branch by binding file to the field that the name selects.
            std::string& file = name == "--save-calibration" ? options.SaveCalibrationFile : options.LoadCalibrationFile;
            ok = value(file);
            if (ok && file.empty()) {
                error = name + " needs a file name";
                ok = false;
            }
        } else if (name == "--log") {
            ok = value(options.LogDir);
            if (ok && options.LogDir.empty()) {
                error = "--log needs a folder";
                ok = false;
            }
        } else if (name == "--json") {
            ok = flag();
            options.Json = options.Json || ok;
        } else if (name == "--drop") {
            ok = number(kDropArgument, options.DropDb);
        } else if (name == "--quiet") {
            ok = flag();
            options.Quiet = options.Quiet || ok;
        } else {
            error = "unknown option '" + name + "' (see --help)";
            ok = false;
        }
        if (!ok)
            return TParseOutcome::Error;
    }

    // The checks below run once every word is read, so they hold whatever order the options came
    // in.
    if (options.Start >= options.End) {
        error = "--start (" + ArgumentValueText(kStartArgument, options.Start) + ") must be below --end (" +
                ArgumentValueText(kEndArgument, options.End) + ")";
        return TParseOutcome::Error;
    }
    const bool loading = !options.LoadCalibrationFile.empty();
    if (options.Pause && !options.Calibrate && !loading) {
        error = "--pause waits after a calibration: give --calibrate or --load-calibration too";
        return TParseOutcome::Error;
    }
    if (!options.SaveCalibrationFile.empty() && !options.Calibrate) {
        error = "--save-calibration keeps the calibration this run makes: give --calibrate too";
        return TParseOutcome::Error;
    }
    if (loading && options.Calibrate) {
        error = "--load-calibration and --calibrate exclude each other: the file is the calibration";
        return TParseOutcome::Error;
    }
    if (loading && options.UseTau) {
        error = "--use-tau would measure the group delay again and discard the loaded calibration, which "
                "carries its own";
        return TParseOutcome::Error;
    }
    return TParseOutcome::Run;
}

std::string MeasureUsage()
{
    std::string models;
    const std::string catalogue = Sim::DutModelCatalogue();
    // Each newline-ended line of the simulator's catalogue is indented by 22 spaces so that it
    // sits in the description column of the option list. Any text after the last newline is not
    // copied.
    for (std::size_t pos = 0, end; (end = catalogue.find('\n', pos)) != std::string::npos; pos = end + 1)
        models += "                      " + catalogue.substr(pos, end - pos + 1);
    return "Usage: tarven-measure [options]\n"
           "Measures the amplitude and phase response with the Kelvo instrument, without windows.\n"
           "Numbers take the program's engineering notation, with their unit or without: 1Meg,\n"
           "160 MegHz, -26dB, 368.64u, 2,5ms. M alone is milli: write Meg for mega.\n"
           "\n"
           "Device\n"
           "  --simulate MODEL[,MODEL2]\n                    the simulated instrument instead of the first USB device.\n"
           "                    With two models the first is connected while calibrating and the\n"
           "                    second for the measurements (calibrate on a cable, then insert).\n"
           "                    A bare --simulate is through. Parameters follow a colon:\n"
           "                    lowpass:fc=30Meg,order=3. The models and their parameters:\n" +
           models +
           "                    A device inserted after a calibration on through so shows its own\n"
           "                    response.\n"
           "  --pause           after the calibration, wait for Enter before measuring (time to\n"
           "                    insert the device on real hardware)\n"
           "Sweep\n"
           "  --start HZ        start frequency, 400K to 160Meg (default 1Meg)\n"
           "  --end HZ          end frequency, above the start, up to 160Meg (default 160Meg)\n"
           "  --level DB        output level, -90 to 0 (default -26)\n"
           "  --phase DEG       start phase, 0 to 360 (default 0)\n"
           "  --time S          time per point, 368.64u to 10.4832m, kept in steps of 40.96u\n"
           "                    (default 368.64u)\n"
           "  --calibrate[=DB]  calibrate to this level first (default -6): measures the group\n"
           "                    delay, takes it out of the sweep and flattens the response\n"
           "  --use-tau         without --calibrate: measure the group delay first and take it out\n"
           "                    of the sweep (a calibration always does)\n"
           "  --sweeps N        number of measuring sweeps (default 1); the report holds the last\n"
           "  --save-calibration FILE\n"
           "                    keep the calibration of --calibrate in FILE, for later runs\n"
           "  --load-calibration FILE\n"
           "                    use the calibration kept in FILE instead of calibrating; it must have\n"
           "                    been made for the same --start, --end, --level and --phase, and a\n"
           "                    file cut short or changed is refused\n"
           "Output\n"
           "  --report FILE     the text report of the last sweep: 1024 lines of frequency (Hz),\n"
           "                    level (dB) and phase (degrees), tab-separated\n"
           "  --plot FILE       both graphs after the last sweep, as FILE with A (level) and P\n"
           "                    (phase) before the suffix: x.pdf gives xA.pdf and xP.pdf; the\n"
           "                    suffix picks the format: pdf, png, bmp, svg, emf or wmf\n"
           "  --export FILE     the last sweep for other tools, by the suffix: .csv (frequency_Hz,\n"
           "                    level_dB, phase_deg, group_delay_ns) or .s2p (Touchstone, S21 with\n"
           "                    the network-analyzer phase sign); may be given more than once\n"
           "  --log DIR         the day's log of every exchange with the instrument, in DIR\n"
           "  --quiet           print only the summary, warnings and errors\n"
           "  --json            print the summary as one JSON object, alone on standard output (what\n"
           "                    is said on the way goes to standard error): start_hz, end_hz,\n"
           "                    drop_db, passband_db, f_low_hz, f_high_hz, bandwidth_hz, center_hz,\n"
           "                    q, peak_hz, peak_db, min_hz, min_db, depth_db, group_delay_ns (median\n"
           "                    over the passband), setup_delay_ns, calibrated; null where absent\n"
           "  --drop DB         the summary's band edges lie DB below the passband, 0.1 to 80\n"
           "                    (default 3)\n"
           "  --help            this text\n"
           "\n"
           "Files are written whole under a temporary name and renamed into place; a symbolic link\n"
           "is followed, a device or FIFO (/dev/stdout) written directly. Every output is checked\n"
           "before the instrument is opened. SIGINT or SIGTERM stops at the next wait: the\n"
           "instrument is reset and let go, and the outputs hold the last complete sweep.\n"
           "\n"
           "Exit status: 0 done, 1 the run failed, 2 bad arguments or an output that cannot be\n"
           "written, 3 no device found, 130 stopped by SIGINT or SIGTERM.\n";
}

} // namespace Vo::Cli
