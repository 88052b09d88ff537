#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "common/GridValue.h"

// Numbers as the operator types and reads them: engineering notation with a unit prefix
// ("1 Meg", "25,6 u") and the regional decimal separator. Printing and parsing run in the
// C locale whatever the process locale is; only the separator shown follows the user's locale.

// Prefix texts by index; index i stands for the factor 10^(3·(i − 5)).
using TEngPrefixes = std::array<const char*, 10>;
extern const TEngPrefixes EngPrefixes;
constexpr int kEngNoPrefix = 5;

// Size the buffers of FormatEng and FormatPlain must have; longer results are cut short.
constexpr std::size_t kNumberTextSize = 32;

// True when the text is a number; the value is written only then. "." and "," both count as the
// decimal point. Bytes outside ASCII are skipped, so UTF-8 words around a number do no harm.
bool TextToDouble(const char* text, double& value);
bool TextToDouble(const std::string& text, double& value);

// The grid value as text (a number with the regional separator), then TextToDouble.
bool VariantToDouble(const TGridValue& value, double& result);

// Divides the value by the factor of its prefix and returns the prefix index 0..9, so that the
// scaled value lies in [1, 1000) unless it is beyond the table. Zero (and what is not finite)
// gives 5 and stays as it is.
int EngScale(double& value);

// Prints the scaled value and its prefix with format (a double, then a text) into buffer, which
// holds kNumberTextSize characters; without a prefix altFormat is used when given. The decimal
// point becomes the regional separator.
char* FormatEng(double value, const char* format, char* buffer, const char* altFormat = nullptr,
                const TEngPrefixes& prefixes = EngPrefixes);
// The same, as a string.
std::string FormatEngText(double value, const char* format, const char* altFormat = nullptr,
                          const TEngPrefixes& prefixes = EngPrefixes);

// Prints the value with format (one double) into buffer (kNumberTextSize characters), with the
// regional separator.
char* FormatPlain(double value, const char* format, char* buffer);
std::string FormatPlainText(double value, const char* format);

// Replaces every occurrence of the other separator ("." for ",", else ",") by sep, in place.
char* FixDecimalSeparator(char* text, char sep);
std::string& FixDecimalSeparator(std::string& text, char sep);
