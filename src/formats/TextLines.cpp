/*
 * Splits text into lines and lines into words without copying: every line and word is a view into
 * the caller's text, which must outlive them.
 */
#include "formats/TextLines.h"

#include <algorithm>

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
    // A last line without '\n' is still returned, and a text ending in "\n" yields no extra empty
    // line, since the offset then equals the size.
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
    // " a b\t" gives "a b", keeping the blank inside.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool NextWord(std::string_view line, std::size_t& at, std::string_view& word)
{
    const std::size_t first = line.find_first_not_of(" \t", at);
    if (first == std::string_view::npos) {
        at = line.size();
        return false;
    }
    // find_first_of gives npos for the line's last word, which min turns into the line's end.
    at = std::min(line.find_first_of(" \t", first), line.size());
    word = line.substr(first, at - first);
    return true;
}

} // namespace Vo::Formats
