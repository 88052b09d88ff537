/*
 * Builds simulated devices under test from a text such as "lowpass:fc=30Meg,order=3" and computes
 * each device's complex transfer function. MakeDutModel finds the name in the table from Kinds().
 * ParseParams then fills a map with every rule's default and overwrites entries from the typed
 * assignments, checking each one against its rule. Finally the kind's Make function constructs the
 * model from that map. Every model holds a TCable built from the same map, so each response
 * includes the cables' loss and delay, and DutModelNames and DutModelCatalogue read the same table
 * that parsing uses.
 */
#include "sim/DutModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>

#include "common/Cmnroutines.h"
#include "common/NumberArgument.h"

namespace Vo::Sim {

namespace {

using TComplex = std::complex<double>;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;

// Parameters of one model, by name, with their values in use.
using TParams = std::map<std::string, double>;

// A pure delay is a unit phasor whose angle falls linearly with frequency: 5 ns at 50 MHz gives
// -2π·0.25, a quarter-turn lag.
TComplex Delay(double hz, double seconds) { return std::polar(1.0, -kTwoPi * hz * seconds); }

// With a unit the SI prefixes read better: "30 MHz", "5 ns", "0 s"; without, "0.7", "2 K".
const TEngPrefixes kUnitPrefixes = {"f", "p", "n", "u", "m", "", "k", "M", "G", "T"};

std::string Eng(double value, const char* unit = "")
{
    return *unit ? FormatEngText(value, "%g %s", nullptr, kUnitPrefixes) + unit
                 : FormatEngText(value, "%g %s", "%g");
}

// The set-up's cables, which stay in place when a device is inserted: every model has them, so
// a device inserted after a calibration on "through" shows its own response.
struct TCable {
    // p.at throws for a missing key, but MakeDutModel always passes a map holding every rule's
    // default, and every kind lists kLoss and kDelay.
    explicit TCable(const TParams& p) : Loss(p.at("loss")), DelaySeconds(p.at("delay")) {}
    // The loss in dB becomes an amplitude factor, which is then turned by the delay's phasor: 0.2
    // dB gives 10^(-0.01), about 0.977.
    TComplex At(double hz) const { return std::pow(10.0, -Loss / 20.0) * Delay(hz, DelaySeconds); }
    std::string Text() const { return "loss=" + FormatPlainText(Loss, "%g") + " dB, delay=" + Eng(DelaySeconds, "s"); }

    double Loss;
    double DelaySeconds;
};

class TThrough final : public TDutModel {
public:
    explicit TThrough(const TParams& p) : FCable(p) {}
    TComplex Response(double hz) const override { return FCable.At(hz); }
    std::string Describe() const override { return "through: " + FCable.Text(); }

private:
    TCable FCable;
};

// Butterworth low-pass: every pole on the unit circle of the normalised frequency.
class TLowpass final : public TDutModel {
public:
    // order is stored as a double in the map; ParseParams accepts only whole values from 1 to 12,
    // so the conversion to int loses nothing.
    explicit TLowpass(const TParams& p) : FCutoff(p.at("fc")), FOrder(int(p.at("order"))), FCable(p) {}
    TComplex Response(double hz) const override
    {
        // Normalised frequency: at hz equal to the cut-off, s is j.
        const TComplex s(0.0, hz / FCutoff);
        TComplex denominator(1.0, 0.0);
        // The denominator is the product of (s - p_k) over the poles p_k = e^{iπ(2k+n-1)/(2n)},
        // all in the left half-plane. For n = 3 the angles are 2π/3, π and 4π/3, and at s = 0 the
        // product is (-p1)(-p2)(-p3) = 1, so the DC gain before the cable is exactly 1.
        for (int k = 1; k <= FOrder; ++k)
            denominator *= s - std::polar(1.0, kPi * (2 * k + FOrder - 1) / (2.0 * FOrder));
        return FCable.At(hz) / denominator;
    }
    std::string Describe() const override
    {
        return "lowpass: fc=" + Eng(FCutoff, "Hz") + ", order=" + std::to_string(FOrder) + ", " + FCable.Text();
    }

private:
    double FCutoff;
    int FOrder;
    TCable FCable;
};

// Second-order resonator; the band-pass and the notch differ only in the numerator.
class TResonator final : public TDutModel {
public:
    TResonator(const TParams& p, bool notch) : FCentre(p.at("f0")), FQ(p.at("q")), FCable(p), FNotch(notch) {}
    TComplex Response(double hz) const override
    {
        const TComplex s(0.0, hz / FCentre);
        // At hz = f0, s = j and the denominator is j/Q. The band-pass numerator is also j/Q,
        // giving unit gain, while the notch numerator s²+1 is zero, giving a null.
        const TComplex denominator = s * s + s / FQ + 1.0;
        const TComplex numerator = FNotch ? s * s + 1.0 : s / FQ;
        return FCable.At(hz) * numerator / denominator;
    }
    std::string Describe() const override
    {
        return std::string(FNotch ? "notch" : "bandpass") + ": f0=" + Eng(FCentre, "Hz") + ", q=" + Eng(FQ) + ", " +
               FCable.Text();
    }

private:
    double FCentre;
    double FQ;
    TCable FCable;
    bool FNotch;
};

// Nothing connected: only a little capacitive coupling, far below the meter's floor.
class TOpen final : public TDutModel {
public:
    explicit TOpen(const TParams& p) : FCable(p) {}
    TComplex Response(double hz) const override
    {
        constexpr double kCouplingAt100MHz = 3.0e-5; // about -90 dB
        // Coupling grows in proportion to frequency, with the j giving a +90° lead: 3e-5 at 100
        // MHz, 3e-6 at 10 MHz, and exactly zero at 0 Hz.
        return TComplex(0.0, kCouplingAt100MHz * hz / 100e6) * FCable.At(hz);
    }
    std::string Describe() const override { return "open: " + FCable.Text(); }

private:
    TCable FCable;
};

// One parameter's validation rule and help entry. Min and Max bound the number that TextToDouble
// reads, and Whole rejects fractional values.
struct TParamRule {
    const char* Name;
    double Default;
    double Min;            // inclusive
    double Max;            // inclusive
    bool Whole = false;
    const char* Meaning;
    const char* Unit = ""; // may follow the value: "fc=30MegHz"
};

// One model kind: its lower-case name as matched, its parameters in the order that errors and the
// catalogue list them, and a factory that is given the complete parameter map.
struct TModelKind {
    const char* Name;
    std::vector<TParamRule> Params;
    std::function<std::unique_ptr<TDutModel>(const TParams&)> Make;
};

// The cables' parameters, which every model has.
const TParamRule kLoss{"loss", 0.2, 0.0, 100.0, false, "cable loss in dB", "dB"};
const TParamRule kDelay{"delay", 5e-9, 0.0, 1e-3, false, "cable delay in seconds", "s"};

const std::vector<TModelKind>& Kinds()
{
    // Built once, on the first call. This order is the order of DutModelNames, of the catalogue's
    // lines and of the list in an unknown-model error.
    static const std::vector<TModelKind> kinds = {
        {"through",
         {kLoss, kDelay},
         [](const TParams& p) { return std::make_unique<TThrough>(p); }},
        {"lowpass",
         {{"fc", 30e6, 1.0, 1e10, false, "cut-off frequency in Hz", "Hz"},
          {"order", 3, 1, 12, true, "filter order"},
          kLoss, kDelay},
         [](const TParams& p) { return std::make_unique<TLowpass>(p); }},
        {"bandpass",
         {{"f0", 50e6, 1.0, 1e10, false, "centre frequency in Hz", "Hz"}, {"q", 5.0, 0.05, 1e4, false, "quality factor"},
          kLoss, kDelay},
         [](const TParams& p) { return std::make_unique<TResonator>(p, false); }},
        {"notch",
         {{"f0", 50e6, 1.0, 1e10, false, "centre frequency in Hz", "Hz"}, {"q", 5.0, 0.05, 1e4, false, "quality factor"},
          kLoss, kDelay},
         [](const TParams& p) { return std::make_unique<TResonator>(p, true); }},
        {"open", {kLoss, kDelay}, [](const TParams& p) { return std::make_unique<TOpen>(p); }},
    };
    return kinds;
}

std::string Trim(const std::string& text)
{
    // Only spaces and tabs are stripped; an all-blank text gives an empty string.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Lower(std::string text)
{
    // Each character goes through unsigned char, because std::tolower is undefined for negative
    // values other than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Splits "fc=30Meg,order=3" at the commas that start a new "key=", so a decimal comma inside a
// value ("q=0,7") stays part of it.
std::vector<std::string> SplitAssignments(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t comma = text.find(',', pos);
        const std::string piece = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        // A piece without '=' is joined back onto the previous one with its comma restored, so
        // "q=0,7,f0=50Meg" gives "q=0,7" and "f0=50Meg". The first piece is always kept, so
        // "abc,def" comes back as the single entry "abc,def", which ParseParams then reports as
        // not key=value.
        if (parts.empty() || piece.find('=') != std::string::npos)
            parts.push_back(piece);
        else
            parts.back() += "," + piece;
        if (comma == std::string::npos)
            return parts;
        pos = comma + 1;
    }
}

std::string NameList(const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

std::string ParamList(const TModelKind& kind)
{
    std::string list;
    for (const TParamRule& rule : kind.Params)
        list += (list.empty() ? "" : ", ") + std::string(rule.Name) + " (" + rule.Meaning + ")";
    return list;
}

bool Fail(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

bool ParseParams(const TModelKind& kind, const std::string& text, TParams& params, std::string* error)
{
    // Defaults are written first, so an omitted key keeps its default and a key given twice ends
    // with the last value. On failure the map may already hold some parsed values; MakeDutModel
    // then discards it.
    for (const TParamRule& rule : kind.Params)
        params[rule.Name] = rule.Default;
    // No text after the colon, or only blanks, means all defaults.
    if (Trim(text).empty())
        return true;
    for (const std::string& assignment : SplitAssignments(text)) {
        const std::size_t equals = assignment.find('=');
        if (equals == std::string::npos)
            return Fail(error, "model " + std::string(kind.Name) + ": '" + Trim(assignment) +
                                   "' is not written key=value; parameters: " + ParamList(kind));
        // Keys are lower-cased to match the rule names, so "FC=1k" sets fc; the value text keeps
        // its case.
        const std::string key = Lower(Trim(assignment.substr(0, equals)));
        const std::string valueText = Trim(assignment.substr(equals + 1));
        const auto rule = std::find_if(kind.Params.begin(), kind.Params.end(),
                                       [&](const TParamRule& r) { return key == r.Name; });
        if (rule == kind.Params.end())
            return Fail(error, "model " + std::string(kind.Name) + " has no parameter '" + key +
                                   "'; parameters: " + ParamList(kind));
        double value = 0.0;
        // the whole value is a number, as on every command line: "fc=abc" must not become 0 Hz
        if (!IsWholeNumberText(valueText, rule->Unit) || !TextToDouble(valueText, value) || !std::isfinite(value))
            return Fail(error, "model " + std::string(kind.Name) + ": " + key + ": '" + valueText +
                                   "' is not a number (" + rule->Meaning + ")");
        // The bounds are inclusive: order=12 passes, order=13 fails, and order=3.5 fails the
        // whole-number test.
        if (value < rule->Min || value > rule->Max || (rule->Whole && value != std::floor(value)))
            return Fail(error, "model " + std::string(kind.Name) + ": " + key + " must be " +
                                   (rule->Whole ? "a whole number " : "") + "from " + Eng(rule->Min) + " to " +
                                   Eng(rule->Max) + ", not " + valueText);
        params[rule->Name] = value;
    }
    return true;
}

} // namespace

// The names come in Kinds() order.
std::vector<std::string> DutModelNames()
{
    std::vector<std::string> names;
    for (const TModelKind& kind : Kinds())
        names.emplace_back(kind.Name);
    return names;
}

std::string DutModelCatalogue()
{
    // the cables' two come last in every model and are told once, at the end
    // values as they are typed: "30Meg", "5n", "0.2"
    const auto typed = [](double value, const std::string& unit) {
        // Values in Hz and seconds are printed in engineering form with no space before the unit;
        // all other values are printed plainly with %g.
        return unit == "Hz" || unit == "s" ? FormatEngText(value, "%g%s", "%g") : FormatPlainText(value, "%g");
    };
    const auto rule = [&](const TParamRule& r) {
        std::string text = std::string(r.Name) + " (" + (*r.Unit ? std::string(r.Unit) + ", " : std::string());
        // Only whole-number parameters show their range.
        if (r.Whole)
            text += typed(r.Min, r.Unit) + " to " + typed(r.Max, r.Unit) + ", ";
        return text + "default " + typed(r.Default, r.Unit) + ")";
    };
    std::string text;
    for (const TModelKind& kind : Kinds()) {
        std::string line = kind.Name;
        // The name is padded to ten columns so the parameter lists line up. "(every)   " on the
        // closing line has the same width.
        line.resize(10, ' ');
        std::string params;
        for (const TParamRule& r : kind.Params)
            if (std::string(r.Name) != kLoss.Name && std::string(r.Name) != kDelay.Name)
                params += (params.empty() ? "" : ", ") + rule(r);
        text += line + (params.empty() ? "no parameters of its own" : params) + "\n";
    }
    return text + "(every)   " + rule(kLoss) + ", " + rule(kDelay) + ": the set-up's cables\n";
}

std::unique_ptr<TDutModel> MakeDutModel(const std::string& description, std::string* error)
{
    const std::size_t colon = description.find(':');
    // Without a colon, substr(0, npos) takes the whole text as the name, and no parameters are
    // parsed. Trimming and lower-casing let "LowPass : fc=1k" find lowpass.
    const std::string name = Lower(Trim(description.substr(0, colon)));
    const auto kind =
        std::find_if(Kinds().begin(), Kinds().end(), [&](const TModelKind& k) { return name == k.Name; });
    if (kind == Kinds().end()) {
        // An empty name, as from ":fc=1k", gets its own wording; both messages list every known
        // name.
        Fail(error, (name.empty() ? std::string("no model named") : "unknown model '" + name + "'") +
                        "; the models are: " + NameList(DutModelNames()));
        return nullptr;
    }
    TParams params;
    if (!ParseParams(*kind, colon == std::string::npos ? std::string() : description.substr(colon + 1), params, error))
        return nullptr;
    // params holds every rule of this kind, so each constructor's p.at calls find their keys.
    return kind->Make(params);
}

} // namespace Vo::Sim
