/*
 * Steps through the argument words one at a time, splitting each word at its first '=' into a name
 * and an inline value. Next must have returned true before AsksForHelp, IsOption, Value, Flag or
 * Number is called, since they read the word Next just took. Value takes the next word whatever it
 * holds, even one starting with '--'; ValueFollows is the check for that.
 */
#include "cli/OptionWalk.h"

namespace Vo::Cli {

bool TOptionWalk::Next()
{
    if (FNext >= FArgs.size())
        return false;
    const std::string& word = FArgs[FNext++];
    // Only the first '=' splits, so '--model=lowpass:fc=30Meg' gives the name '--model' and the
    // value 'lowpass:fc=30Meg'.
    const std::size_t equals = word.find('=');
    FName = word.substr(0, equals);
    FInline = equals != std::string::npos;
    FInlineValue = FInline ? word.substr(equals + 1) : std::string();
    return true;
}

bool TOptionWalk::AsksForHelp() const
{
    const std::string& word = FArgs[FNext - 1];
    return word == "--help" || word == "-h";
}

bool TOptionWalk::IsOption(std::string& error) const
{
    const std::string& word = FArgs[FNext - 1];
    if (word.rfind("--", 0) == 0)
        return true;
    error = "unexpected argument '" + word + "'";
    return false;
}

bool TOptionWalk::ValueFollows() const { return FNext < FArgs.size() && FArgs[FNext].rfind("--", 0) != 0; }

bool TOptionWalk::Value(std::string& text, std::string& error)
{
    if (FInline) {
        text = FInlineValue;
        return true;
    }
    if (FNext >= FArgs.size()) {
        error = FName + " needs a value";
        return false;
    }
    text = FArgs[FNext++];
    return true;
}

bool TOptionWalk::Flag(std::string& error) const
{
    if (FInline)
        error = FName + " takes no value";
    return !FInline;
}

bool TOptionWalk::Number(const TNumberArgument& argument, double& value, std::string& error)
{
    std::string text;
    return Value(text, error) && ParseNumberArgument(argument, text, value, error);
}

} // namespace Vo::Cli
