/*
 * Parses and checks numeric command-line option values described by a TNumberArgument.
 * ParseNumberArgument first checks the shape of the whole text with IsWholeNumberText, because
 * TextToDouble skips characters it does not know. It then converts with TextToDouble and checks
 * the range and, for whole arguments, that there is no fraction. Error messages print the bounds
 * and the value through ArgumentValueText, in the argument's unit, and add a hint when an 'M' was
 * probably meant as mega.
 */
#include "common/NumberArgument.h"

#include <cmath>
#include <cstdio>

#include "common/CLocaleScope.h"
#include "common/Cmnroutines.h"
#include "common/UnitText.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lowered(a[i]) != Lowered(b[i]))
            return false;
    return true;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Skips the digits at pos; true when there was at least one.
bool SkipDigits(std::string_view text, std::size_t& pos)
{
    const std::size_t start = pos;
    while (pos < text.size() && IsDigit(text[pos]))
        ++pos;
    return pos > start;
}

// Meant as mega but read as milli: an "M" that does not begin "Meg".
bool HasMilliM(const std::string& text)
{
    // Only an upper-case M counts; at the end of the text substr yields an empty view, which does
    // not match "eg".
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == 'M' && !SameLetters(std::string_view(text).substr(i + 1, 2), "eg"))
            return true;
    return false;
}

} // namespace

bool IsWholeNumberText(std::string_view text, std::string_view symbol)
{
    text = Trimmed(text);
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    bool digits = SkipDigits(text, pos);
    if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
        ++pos;
        // A point needs a digit on at least one side: "5." and ".5" pass, while "." alone does
        // not.
        digits = SkipDigits(text, pos) || digits;
    }
    if (!digits)
        return false;
    bool exponent = false;
    if (pos < text.size() && Lowered(text[pos]) == 'e') {
        std::size_t mark = pos + 1;
        if (mark < text.size() && (text[mark] == '+' || text[mark] == '-'))
            ++mark;
        // An 'e' with no digits after it is not taken as an exponent and stays in the rest, where
        // only a matching symbol can accept it.
        if (SkipDigits(text, mark)) {
            pos = mark;
            exponent = true;
        }
    }
    std::string_view rest = Trimmed(text.substr(pos));
    // A prefix is allowed only without an exponent, and "meg" is tried before the single letters,
    // so "10 MegHz" with symbol Hz leaves "Hz" and passes.
    if (!exponent && !rest.empty()) {
        if (rest.size() >= 3 && SameLetters(rest.substr(0, 3), "meg"))
            rest.remove_prefix(3);
        else if (std::string_view("fpnumkgt").find(Lowered(rest.front())) != std::string_view::npos)
            rest.remove_prefix(1);
        rest = Trimmed(rest);
    }
    return rest.empty() || (!symbol.empty() && SameLetters(rest, symbol));
}

std::string ArgumentValueText(const TNumberArgument& argument, double value)
{
    if (argument.Whole) {
        const TCLocaleScope cLocale;
        char text[kNumberTextSize];
        // Whole values print with no prefix and always with '.'.
        std::snprintf(text, sizeof text, "%.15g", value);
        return text;
    }
    if (argument.Unit.empty())
        return FormatEngText(value, "%g %s", "%g");
    // decibels and degrees take no prefix: "0.1 dB", not "100 mdB"
    if (argument.Unit != "Hz" && argument.Unit != "s")
        return FormatPlainText(value, "%g") + " " + argument.Unit;
    return SiText(value, argument.Unit);
}

std::string OutOfRangeMessage(const TNumberArgument& argument, double value, const std::string& text)
{
    std::string message = argument.Option + " must be " + (argument.Whole ? "a whole number " : "") + "from " +
                          ArgumentValueText(argument, argument.Min) + " to " +
                          ArgumentValueText(argument, argument.Max) + ", not " + ArgumentValueText(argument, value);
    if (HasMilliM(text))
        message += ": M is milli; write 10Meg for 10 MHz";
    return message;
}

bool ParseNumberArgument(const TNumberArgument& argument, const std::string& text, double& value, std::string& error)
{
    double parsed = 0.0;
    if (!IsWholeNumberText(text, argument.Symbol) || !TextToDouble(text, parsed) || !std::isfinite(parsed)) {
        error = argument.Option + ": '" + text + "' is not a number";
        return false;
    }
    // The negated range test also rejects NaN; value stays untouched on any failure.
    if (!(parsed >= argument.Min && parsed <= argument.Max) || (argument.Whole && parsed != std::floor(parsed))) {
        error = OutOfRangeMessage(argument, parsed, text);
        return false;
    }
    value = parsed;
    return true;
}
