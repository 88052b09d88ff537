/*
 * Turns a channel setup's text into values, sets a channel from those values, and prints a channel
 * back as setup text. One table of modes drives all of this, with each mode's keys in the order
 * they are printed. Parsing finds the mode and then each key by name, reading a word for a choice
 * key and a number for the rest. Applying selects the mode and passes each value through the
 * channel's own range check. Formatting walks the same keys, so its output parses again. Ranges
 * here come from a channel built once at its start values, and only bound numbers when they reach
 * the real channel.
 */
#include "gen/ChannelSetup.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "common/Cmnroutines.h"
#include "common/NumberArgument.h"

namespace Vo::Gen {

namespace {

using P = TChannelParam;

// A word that a choice key takes, and the number it stands for in the channel.
struct TWord {
    const char* Text;
    int Value;
};

// One key of a setup: the channel value it sets, and for a choice the words it takes.
struct TKey {
    const char* Name;
    P Param;
    std::vector<TWord> Words; // empty for a number
};

// The words for a param key; the DDS keying and modulation keys take no level.
const std::vector<TWord> kParams = {{"freq", kpFrequency}, {"level", kpLevel}, {"phase", kpPhase}};
const std::vector<TWord> kDDSParams = {{"freq", kpFrequency}, {"phase", kpPhase}};
const std::vector<TWord> kShapes = {{"sine", 0}, {"triangle", 1}, {"square", 2}};
const std::vector<TWord> kYesNo = {{"no", 0}, {"yes", 1}};
// symbols takes the word "2" or "4", and each word stands for its own number.
const std::vector<TWord> kSymbols = {{"2", 2}, {"4", 4}};

struct TMode {
    int Item;
    const char* Name;
    std::vector<TKey> Keys;
};

// Every mode begins with the sine's f, level and phase; WithSine puts these ahead of a mode's own
// keys.
std::vector<TKey> SineKeys() { return {{"f", P::Frequency, {}}, {"level", P::Level, {}}, {"phase", P::Phase, {}}}; }

std::vector<TKey> WithSine(std::vector<TKey> keys)
{
    std::vector<TKey> all = SineKeys();
    all.insert(all.end(), keys.begin(), keys.end());
    return all;
}

// The twelve numbered keys have no name. KeyName builds their names from the offset added here, so
// KeyFreq1..4, KeyPhase1..4 and KeyTime1..4 must each be consecutive in TChannelParam, in that
// order.
std::vector<TKey> KeyingKeys()
{
    std::vector<TKey> keys = {{"symbols", P::KeySymbols, kSymbols}, {"param", P::DDSParam, kDDSParams}};
    for (int k = 0; k < 4; ++k)
        keys.push_back({nullptr, static_cast<P>(static_cast<int>(P::KeyFreq1) + k), {}});
    for (int k = 0; k < 4; ++k)
        keys.push_back({nullptr, static_cast<P>(static_cast<int>(P::KeyPhase1) + k), {}});
    for (int k = 0; k < 4; ++k)
        keys.push_back({nullptr, static_cast<P>(static_cast<int>(P::KeyTime1) + k), {}});
    return WithSine(keys);
}

// The modes in the order of the panel's list, each with its keys in the order they are printed.
const std::vector<TMode>& Modes()
{
    // Built on first use and never changed afterwards, so the pointers that ModeOfItem and the
    // parser hand out stay valid.
    static const std::vector<TMode> modes = {
        {miSine, "sine", SineKeys()},
        {miTuning, "tuning", WithSine({{"param", P::TuningParam, kParams}, {"depth", P::TuningDepth, {}}})},
        {miExtModulation, "extmod", WithSine({{"param", P::ExtParam, kParams}, {"depth", P::ExtDepth, {}}})},
        {miIntModulation, "intmod",
         WithSine({{"param", P::IntParam, kParams},
                   {"fmod", P::IntModFrequency, {}},
                   {"fdev", P::IntFreqDeviation, {}},
                   {"pdev", P::IntPhaseDeviation, {}},
                   {"am", P::IntAMDepth, {}},
                   {"shape", P::IntShape, kShapes}})},
        {miDDSModulation, "ddsmod",
         WithSine({{"param", P::DDSParam, kDDSParams},
                   {"fmod", P::DDSModFrequency, {}},
                   {"fdev", P::DDSFreqDeviation, {}},
                   {"pdev", P::DDSPhaseDeviation, {}},
                   {"shape", P::DDSShape, kShapes},
                   {"half", P::DDSHalfPeriod, kYesNo},
                   {"points", P::DDSMinPoints, {}}})},
        {miLFM, "sweep",
         WithSine({{"upper", P::SweepUpper, {}},
                   {"t0", P::SweepT0, {}},
                   {"t1", P::SweepT1, {}},
                   {"t2", P::SweepT2, {}},
                   {"t3", P::SweepT3, {}}})},
        {miKeying, "keying", KeyingKeys()},
    };
    return modes;
}

// The keying keys are numbered: f1..f4, ph1..ph4, t1..t4.
std::string KeyName(const TKey& key)
{
    if (key.Name)
        return key.Name;
    // Reached only for nameless keys, which are all keying keys. For example, KeyPhase1+2 lies
    // past KeyFreq4 but not past KeyPhase4, so it gives "ph3".
    const int p = static_cast<int>(key.Param);
    if (p <= static_cast<int>(P::KeyFreq4))
        return "f" + std::to_string(p - static_cast<int>(P::KeyFreq1) + 1);
    if (p <= static_cast<int>(P::KeyPhase4))
        return "ph" + std::to_string(p - static_cast<int>(P::KeyPhase1) + 1);
    return "t" + std::to_string(p - static_cast<int>(P::KeyTime1) + 1);
}

// Null for an item that no mode in the table has; ModeItemName then shows "?".
const TMode* ModeOfItem(int item)
{
    for (const TMode& mode : Modes())
        if (mode.Item == item)
            return &mode;
    return nullptr;
}

// Puts the separator only between words, never before the first: {"a", "b"} gives "a, b", and no
// words give "".
std::string Joined(const std::vector<std::string>& words, const char* separator = ", ")
{
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : separator) + word;
    return text;
}

std::string KeyList(const TMode& mode)
{
    std::vector<std::string> names;
    for (const TKey& key : mode.Keys)
        names.push_back(KeyName(key));
    return Joined(names);
}

std::string WordList(const std::vector<TWord>& words, const char* separator = ", ")
{
    std::vector<std::string> texts;
    for (const TWord& word : words)
        texts.push_back(word.Text);
    return Joined(texts, separator);
}

// Each byte goes through unsigned char, because std::tolower takes a value an unsigned char can
// hold.
std::string Lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// A channel at its construction values, whose ranges are those of a fresh one.
const TKelvoChannel& FreshChannel()
{
    // Built on the first call and kept for the life of the program; only its channel A is used.
    static const TKelvo generator;
    return *generator.ChannelA();
}

// The argument a number key is read with; the range is the channel's, checked when applied.
TNumberArgument NumberArgument(P param, const std::string& option, const std::string& key)
{
    // Only Hz, dB and % are shown with a symbol; Whole marks a parameter that takes whole numbers
    // only.
    const TChannelParamRange range = ChannelParamRange(FreshChannel(), param);
    TNumberArgument argument;
    argument.Option = option + " " + key;
    argument.Unit = range.Unit;
    if (argument.Unit == "Hz" || argument.Unit == "dB" || argument.Unit == "%")
        argument.Symbol = argument.Unit;
    argument.Min = range.Min;
    argument.Max = range.Max;
    argument.Whole = range.Kind == TParamKind::Whole;
    return argument;
}

// Takes the range from the channel being set, not from the fresh channel, since values set earlier
// may have moved it. The argument only lends its formatting.
std::string RangeMessage(const TKelvoChannel& channel, P param, const std::string& option, const std::string& key,
                         double value, const std::string& text)
{
    const TChannelParamRange range = ChannelParamRange(channel, param);
    TNumberArgument argument = NumberArgument(param, option, key);
    argument.Min = range.Min;
    argument.Max = range.Max;
    const std::string shown = ArgumentValueText(argument, value);
    // A range with no lower end reads "must be at most ...". An excluded upper end reads "from ...
    // up to, not including, ...". Any other range goes to OutOfRangeMessage.
    if (std::isinf(range.Min))
        return argument.Option + " must be at most " + ArgumentValueText(argument, range.Max) + ", not " + shown;
    if (range.MaxExcluded)
        return argument.Option + " must be from " + ArgumentValueText(argument, range.Min) + " up to, not including, " +
               ArgumentValueText(argument, range.Max) + ", not " + shown;
    if (param == P::IntModFrequency)
        return OutOfRangeMessage(argument, value, text) + " (the controller cannot time one table point)";
    return OutOfRangeMessage(argument, value, text);
}

std::string NumberText(double value)
{
    std::string text = FormatEngText(value, "%.12g%s");
    // beyond the prefixes the mantissa takes an exponent ("9.1e-66f"), which reads back as no number
    if (text.find("e-") != std::string::npos || text.find("e+") != std::string::npos)
        text = FormatPlainText(value, "%.12g");
    // "," would end the key in a setup
    return FixDecimalSeparator(text, '.');
}

} // namespace

const char* ModeItemName(int item)
{
    const TMode* mode = ModeOfItem(item);
    return mode ? mode->Name : "?";
}

// Text before the first colon names the mode, in any case. "off" alone returns the default setup,
// which is Off. "off:" with a colon finds no mode and fails. Pairs after the colon are split at
// commas: "intmod:fmod=1k,am=30" gives two values.
bool ParseChannelSetup(const std::string& text, const std::string& option, TChannelSetup& setup, std::string& error)
{
    // Reset first, so nothing from an earlier call survives into this one.
    setup = TChannelSetup();
    const std::size_t colon = text.find(':');
    const std::string name = Lowered(text.substr(0, colon));
    if (name == "off" && colon == std::string::npos)
        return true;
    const TMode* mode = nullptr;
    for (const TMode& m : Modes())
        if (name == m.Name)
            mode = &m;
    if (!mode) {
        std::vector<std::string> names = {"off"};
        for (const TMode& m : Modes())
            names.push_back(m.Name);
        error = option + ": unknown mode '" + text.substr(0, colon) + "' (modes: " + Joined(names) + ")";
        return false;
    }
    setup.Off = false;
    setup.Item = mode->Item;
    // A mode with no colon keeps every key at its start value.
    if (colon == std::string::npos)
        return true;

    const std::string list = text.substr(colon + 1);
    std::size_t pos = 0;
    for (;;) {
        // An empty list or a trailing comma makes an empty pair. Its empty key matches no key
        // name, so it fails as unknown.
        const std::size_t comma = list.find(',', pos);
        const std::string pair = list.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        const std::size_t equals = pair.find('=');
        // Key names and choice words match in any case; a number's text reaches the number parser
        // as given.
        const std::string key = Lowered(pair.substr(0, equals));
        const TKey* found = nullptr;
        for (const TKey& k : mode->Keys)
            if (KeyName(k) == key)
                found = &k;
        if (!found) {
            error = option + " " + mode->Name + ": unknown key '" + pair.substr(0, equals) + "' (keys: " +
                    KeyList(*mode) + ")";
            return false;
        }
        if (equals == std::string::npos) {
            error = option + " " + key + ": needs a value, as " + key + "=...";
            return false;
        }
        const std::string value = pair.substr(equals + 1);
        // Compares parameters rather than text, so "F=1" after "f=2" counts as given twice.
        if (std::any_of(setup.Values.begin(), setup.Values.end(),
                        [found](const TChannelSetup::TValue& v) { return v.Param == found->Param; })) {
            error = option + " " + key + ": given twice";
            return false;
        }
        double number = 0.0;
        if (!found->Words.empty()) {
            const auto word = std::find_if(found->Words.begin(), found->Words.end(),
                                           [&value](const TWord& w) { return Lowered(value) == w.Text; });
            if (word == found->Words.end()) {
                error = option + " " + key + ": '" + value + "' is not one of " + WordList(found->Words);
                return false;
            }
            number = word->Value;
        } else {
            // Keeps the unit and symbol for reading the text, but opens the bounds and clears
            // Whole so any number passes here.
            TNumberArgument argument = NumberArgument(found->Param, option, key);
            // the range is the channel's, checked as the value is set
            argument.Min = -std::numeric_limits<double>::infinity();
            argument.Max = std::numeric_limits<double>::infinity();
            argument.Whole = false;
            if (!ParseNumberArgument(argument, value, number, error))
                return false;
        }
        setup.Values.push_back({found->Param, number, key, value});
        if (comma == std::string::npos)
            break;
        pos = comma + 1;
    }
    // Sorted by parameter, so the values are set in TChannelParam's order whatever order the text
    // gave them in.
    std::stable_sort(setup.Values.begin(), setup.Values.end(),
                     [](const TChannelSetup::TValue& a, const TChannelSetup::TValue& b) { return a.Param < b.Param; });
    return true;
}

bool ApplyChannelSetup(TKelvoChannel& channel, const TChannelSetup& setup, const std::string& option, std::string& error)
{
    // Off only closes the output; the mode and the values stay as they were.
    if (setup.Off) {
        channel.SetOpen(false);
        return true;
    }
    // The mode is set first, then the values. A refused value returns with the earlier values
    // already set and the output's open state untouched.
    SelectModeItem(channel, setup.Item);
    for (const TChannelSetup::TValue& value : setup.Values) {
        if (!ChannelParamAccepts(channel, value.Param, value.Value)) {
            error = RangeMessage(channel, value.Param, option, value.Key, value.Value, value.Text);
            return false;
        }
        SetChannelParam(channel, value.Param, value.Value);
    }
    channel.SetOpen(true);
    return true;
}

std::string FormatChannelSetup(const TKelvoChannel& channel)
{
    if (!channel.IsOpen())
        return "off";
    // Needs every item that ItemOfMode returns to have a mode in the table.
    const TMode& mode = *ModeOfItem(ItemOfMode(channel));
    std::string text = std::string(mode.Name) + ":";
    for (std::size_t i = 0; i < mode.Keys.size(); ++i) {
        const TKey& key = mode.Keys[i];
        const double value = GetChannelParam(channel, key.Param);
        std::string shown;
        if (key.Words.empty()) {
            // a whole number in full: a prefix would read back a hair off it
            shown = ChannelParamRange(channel, key.Param).Kind == TParamKind::Whole ? std::to_string(std::llround(value))
                                                                                    : NumberText(value);
        } else {
            const auto word = std::find_if(key.Words.begin(), key.Words.end(),
                                           [value](const TWord& w) { return w.Value == value; });
            // A choice value that matches no word is printed as its number.
            shown = word == key.Words.end() ? NumberText(value) : word->Text;
        }
        // Keys are joined by a bare comma, the way the parser splits them. Every key of the mode
        // is written, so the text sets all of them again.
        text += (i == 0 ? "" : ",") + KeyName(key) + "=" + shown;
    }
    return text;
}

// One line per mode, indented two spaces, such as "  sine: f, level, phase". A choice key lists
// its words with "|": "shape=sine|triangle|square".
std::string ChannelSetupHelp()
{
    std::string help;
    for (const TMode& mode : Modes()) {
        help += "  " + std::string(mode.Name) + ":";
        std::string line;
        for (const TKey& key : mode.Keys) {
            std::string entry = KeyName(key);
            if (!key.Words.empty())
                entry += "=" + WordList(key.Words, "|");
            line += (line.empty() ? " " : ", ") + entry;
        }
        help += line + "\n";
    }
    return help;
}

} // namespace Vo::Gen
