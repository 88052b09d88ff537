#pragma once

#include <string>
#include <vector>

#include "common/NumberArgument.h"

namespace Vo::Cli {

// Walks a command line the way our programs take it: options only, each "--name VALUE" or
// "--name=VALUE", "--help" or "-h" for the usage. The parsers keep only what each option means.
class TOptionWalk {
public:
    explicit TOptionWalk(const std::vector<std::string>& args) : FArgs(args) {}

    // Steps to the next word; false when none is left.
    bool Next();
    bool AsksForHelp() const;
    // False, saying why, for a word that is no option.
    bool IsOption(std::string& error) const;

    // "--level" of "--level=-10" and of "--level -10".
    const std::string& Name() const { return FName; }
    bool HasInlineValue() const { return FInline; }
    const std::string& InlineValue() const { return FInlineValue; }
    // A word follows that is no option, so it may be this one's value.
    bool ValueFollows() const;

    // The option's value, after "=" or the next word, whatever it holds.
    bool Value(std::string& text, std::string& error);
    // A switch: true unless it was given a value after "=".
    bool Flag(std::string& error) const;
    // The value as a whole number text of the option's unit and range.
    bool Number(const TNumberArgument& argument, double& value, std::string& error);

private:
    const std::vector<std::string>& FArgs;
    std::size_t FNext = 0;
    std::string FName;
    bool FInline = false;
    std::string FInlineValue;
};

} // namespace Vo::Cli
