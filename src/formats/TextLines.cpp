#include "formats/TextLines.h"

namespace Vo::Formats {

bool TTextLines::Next(std::string_view& line)
{
    if (FOffset >= FText.size())
        return false;
    const std::size_t end = FText.find('\n', FOffset);
    const std::size_t stop = end == std::string_view::npos ? FText.size() : end;
    line = FText.substr(FOffset, stop - FOffset);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    FOffset = end == std::string_view::npos ? FText.size() : end + 1;
    ++FNumber;
    return true;
}

std::string LineError(std::size_t line, const std::string& reason)
{
    return "line " + std::to_string(line) + ": " + reason;
}

std::string_view TrimBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace Vo::Formats
