#pragma once

#include <string>
#include <variant>

// What a property-grid row holds: nothing, a text, a number or a flag.
class TGridValue {
public:
    enum class TKind { Empty, Text, Number, Bool };

    TGridValue() = default;
    TGridValue(std::string text) : FValue(std::move(text)) {}
    TGridValue(const char* text) : FValue(std::string(text ? text : "")) {}
    TGridValue(double number) : FValue(number) {}
    TGridValue(int number) : FValue(static_cast<double>(number)) {}
    // A flag must be asked for by name: too many things convert to bool silently.
    TGridValue(bool) = delete;
    static TGridValue FromBool(bool flag);

    TKind Kind() const { return static_cast<TKind>(FValue.index()); }
    bool IsEmpty() const { return Kind() == TKind::Empty; }
    // Valid only for the matching kind.
    const std::string& Text() const { return std::get<std::string>(FValue); }
    double Number() const { return std::get<double>(FValue); }
    bool Flag() const { return std::get<bool>(FValue); }

    // The value as the grid shows it: empty for nothing, a number with the regional decimal
    // separator (the shortest text that reads back to the same double), "True" or "False".
    std::string ToText() const;

    bool operator==(const TGridValue& other) const { return FValue == other.FValue; }
    bool operator!=(const TGridValue& other) const { return !(*this == other); }

private:
    std::variant<std::monostate, std::string, double, bool> FValue;
};
