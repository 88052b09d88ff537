#pragma once

#include <optional>
#include <string>
#include <string_view>

// Remembered values as their stored text: each reader gives a value within its bounds or
// nothing, whatever the text (a settings file can be broken or edited by hand). Nothing here
// knows where the text came from; numbers are read and written in the C locale.

// "true" or "false" (as QSettings writes a flag), also "1" or "0".
std::optional<bool> ReadSettingBool(std::string_view text);
// A finite number in [min, max], the whole text and nothing else.
std::optional<double> ReadSettingNumber(std::string_view text, double min, double max);
// A whole number in [min, max].
std::optional<int> ReadSettingInteger(std::string_view text, int min, int max);
// Text of at most kMaxSettingText bytes of valid UTF-8 without control characters.
std::optional<std::string> ReadSettingText(std::string_view text);

constexpr std::size_t kMaxSettingText = 4096;

// The shortest text that reads back to the same number.
std::string WriteSettingNumber(double value);
std::string WriteSettingBool(bool value);
