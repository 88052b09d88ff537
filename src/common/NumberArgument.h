#pragma once

#include <limits>
#include <string>
#include <string_view>

// A number given on a command line. Unlike a panel's row, which takes what it can of a text,
// a script's argument is a number or refused: a typo must not become 0 and run.
struct TNumberArgument {
    std::string Option;  // named in messages: "--level"
    std::string Unit;    // shown after values in messages: "Hz", "dB", "degrees", "s"; "" for none
    std::string Symbol;  // may follow the number: "Hz", "dB", "°", "s"; "" for none
    double Min = -std::numeric_limits<double>::infinity();
    double Max = std::numeric_limits<double>::infinity();
    bool Whole = false;  // a count: no fraction
};

// True when the whole text is one number in the program's engineering notation ("10Meg",
// "-26", "368.64u", "2,5 m", "1e-3") with an optional prefix and then, optionally, the symbol
// (upper or lower case): "5 kHz", "-10dB", "10ms". A prefix does not follow an exponent.
bool IsWholeNumberText(std::string_view text, std::string_view symbol);

// Reads text as the argument's number, with the program's parser (TextToDouble), and checks
// its range. False with error set, naming the option and the text:
//   "--level: 'abc' is not a number"
//   "--start must be from 400 kHz to 160 MHz, not 10 mHz: M is milli; write 10Meg for 10 MHz"
// (the hint when the text holds an "M" that is not the start of "Meg").
bool ParseNumberArgument(const TNumberArgument& argument, const std::string& text, double& value,
                         std::string& error);

// "--start must be from 400 kHz to 160 MHz, not 10 mHz", with the hint when text deserves it;
// for checks made after reading (a range its own, a value the engine rounds).
std::string OutOfRangeMessage(const TNumberArgument& argument, double value, const std::string& text = "");

// A value as the messages show it: with an SI prefix and the unit, or plain for a count.
std::string ArgumentValueText(const TNumberArgument& argument, double value);
