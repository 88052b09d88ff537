/*
 * Turns the engine's last sweep into a TResponseSummary and prints it in two forms: aligned
 * label-and-value lines for the terminal, and one JSON object on one line. SummarizeResponse
 * gathers the ends of the grid, the curve analysis, and the engine's calibration and set-up delay
 * flags. FormatSummary and SummaryJson only read that struct, so they can be called in any order
 * and more than once. The text lines use the regional decimal separator through the number
 * routines, while the JSON writes its numbers in the C locale.
 */
#include "cli/ResponseSummary.h"

#include <cmath>
#include <cstdio>

#include "analysis/ResponseCurve.h"
#include "common/CLocaleScope.h"
#include "common/Cmnroutines.h"
#include "common/UnitText.h"
#include "model/KelvoAPFVar.h"

namespace Vo::Cli {

namespace {

std::string Hz(double value) { return SiText(value, "Hz", "%.6g %s"); }

std::string Db(double value) { return FormatPlainText(value, "%.2f") + " dB"; }

std::string Line(const char* label, const std::string& text)
{
    std::string line = std::string("  ") + label;
    // Pads the indented label to 17 characters so every value starts in the same column; a longer
    // label is cut to 17.
    line.resize(17, ' ');
    return line + text + "\n";
}

// Builds {"key": value, ...} with numbers in the C locale.
class TJsonObject {
public:
    void Number(const char* key, std::optional<double> value)
    {
        // Absent and non-finite values become null, since JSON has no literal for NaN or infinity.
        if (!value || !std::isfinite(*value)) {
            Raw(key, "null");
            return;
        }
        const TCLocaleScope cLocale;
        char text[32];
        // Adding 0.0 turns a negative zero into positive zero, so it prints as 0 and not -0; the C
        // locale scope keeps the point a '.'.
        std::snprintf(text, sizeof text, "%.10g", *value + 0.0);
        Raw(key, text);
    }
    void Bool(const char* key, bool value) { Raw(key, value ? "true" : "false"); }
    std::string Text() const { return "{" + FText + "}"; }

private:
    void Raw(const char* key, const std::string& value)
    {
        // The first pair gets no leading comma; each later pair is joined with ", ".
        FText += (FText.empty() ? "\"" : ", \"") + std::string(key) + "\": " + value;
    }

    std::string FText;
};

} // namespace

TResponseSummary SummarizeResponse(const TKelvoAPFVar& engine, double dropDb)
{
    TResponseSummary summary;
    // The grid must not be empty, because its first and last points give the sweep's range.
    const auto grid = engine.GetFrequencyGrid();
    summary.StartHz = grid.front();
    summary.EndHz = grid.back();
    summary.DropDb = dropDb;
    summary.Findings = Analysis::AnalyzeResponse(Analysis::CurveFromEngine(engine), dropDb);
    summary.Calibrated = engine.IsCalibrated();
    summary.TauValid = engine.IsTauValid();
    summary.TauNs = engine.GetTauNs();
    return summary;
}

std::string FormatSummary(const TResponseSummary& summary)
{
    std::string text = Line("range", Hz(summary.StartHz) + " to " + Hz(summary.EndHz));
    if (summary.Findings) {
        const Analysis::TResponseAnalysis& a = *summary.Findings;
        // For DropDb 3 this gives "-3 dB", so the edge labels read "-3 dB below" and "-3 dB
        // above".
        const std::string drop = "-" + FormatPlainText(summary.DropDb, "%g") + " dB";
        text += Line("passband", Db(a.PassbandDb));
        text += Line((drop + " below").c_str(), a.LowerEdgeHz ? Hz(*a.LowerEdgeHz) : "none in the range");
        text += Line((drop + " above").c_str(), a.UpperEdgeHz ? Hz(*a.UpperEdgeHz) : "none in the range");
        // The bandwidth line appears only when bandwidth, centre and Q are all present; otherwise
        // it is left out entirely.
        if (a.BandwidthHz && a.CenterHz && a.Q)
            text += Line("bandwidth", Hz(*a.BandwidthHz) + ", centre " + Hz(*a.CenterHz) + ", Q " +
                                          FormatPlainText(*a.Q, "%.3g"));
        text += Line("peak", Db(a.Peak.Db) + " at " + Hz(a.Peak.Hz));
        text += Line("minimum", Db(a.Minimum.Db) + " at " + Hz(a.Minimum.Hz) + ", " + Db(a.DepthDb) +
                                    " below the passband");
        text += Line("group delay", a.GroupDelayNs ? FormatPlainText(*a.GroupDelayNs, "%.3f") +
                                                         " ns, median over the passband"
                                                   : "not measurable");
    }
    // These two lines are printed even when the curve could not be analysed.
    text += Line("set-up delay", summary.TauValid ? FormatPlainText(summary.TauNs, "%.3f") + " ns" : "not measured");
    text += Line("calibrated", summary.Calibrated ? "yes" : "no");
    return text;
}

std::string SummaryJson(const TResponseSummary& summary)
{
    const std::optional<Analysis::TResponseAnalysis>& a = summary.Findings;
    // Yields nullopt for every field when there are no findings, so all analysis keys then read
    // null; the lambdas below wrap the plain double members in optional.
    const auto pick = [&](auto member) -> std::optional<double> {
        if (!a)
            return std::nullopt;
        return member(*a);
    };
    using TA = Analysis::TResponseAnalysis;
    TJsonObject json;
    json.Number("start_hz", summary.StartHz);
    json.Number("end_hz", summary.EndHz);
    json.Number("drop_db", summary.DropDb);
    json.Number("passband_db", pick([](const TA& r) { return std::optional<double>(r.PassbandDb); }));
    json.Number("f_low_hz", pick([](const TA& r) { return r.LowerEdgeHz; }));
    json.Number("f_high_hz", pick([](const TA& r) { return r.UpperEdgeHz; }));
    json.Number("bandwidth_hz", pick([](const TA& r) { return r.BandwidthHz; }));
    json.Number("center_hz", pick([](const TA& r) { return r.CenterHz; }));
    json.Number("q", pick([](const TA& r) { return r.Q; }));
    json.Number("peak_hz", pick([](const TA& r) { return std::optional<double>(r.Peak.Hz); }));
    json.Number("peak_db", pick([](const TA& r) { return std::optional<double>(r.Peak.Db); }));
    json.Number("min_hz", pick([](const TA& r) { return std::optional<double>(r.Minimum.Hz); }));
    json.Number("min_db", pick([](const TA& r) { return std::optional<double>(r.Minimum.Db); }));
    json.Number("depth_db", pick([](const TA& r) { return std::optional<double>(r.DepthDb); }));
    json.Number("group_delay_ns", pick([](const TA& r) { return r.GroupDelayNs; }));
    // The set-up delay is null unless the engine marked it valid.
    json.Number("setup_delay_ns", summary.TauValid ? std::optional<double>(summary.TauNs) : std::nullopt);
    json.Bool("calibrated", summary.Calibrated);
    return json.Text() + "\n";
}

} // namespace Vo::Cli
