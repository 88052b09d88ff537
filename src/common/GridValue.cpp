/*
 * Renders a grid value as display text; numbers use std::to_chars, which gives the shortest text
 * that reads back to the same double, and its '.' is then swapped for the regional separator.
 */
#include "common/GridValue.h"

#include <charconv>

#include "common/Cmnroutines.h"
#include "common/DecimalSeparator.h"

TGridValue TGridValue::FromBool(bool flag)
{
    TGridValue value;
    value.FValue = flag;
    return value;
}

std::string TGridValue::ToText() const
{
    switch (Kind()) {
    case TKind::Empty:
        return {};
    case TKind::Text:
        return Text();
    case TKind::Number: {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, Number());
        std::string text(buffer, result.ptr);
        return FixDecimalSeparator(text, RegionalDecimalSeparator());
    }
    case TKind::Bool:
        return Flag() ? "True" : "False";
    }
    return {};
}
