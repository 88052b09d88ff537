#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Vo::Formats {

// The lines of a text one by one, numbered from 1 for messages, without their line ends ("\n",
// or "\r\n" as Windows tools write them).
class TTextLines {
public:
    explicit TTextLines(std::string_view text) : FText(text) {}

    // The next line; false at the end of the text.
    bool Next(std::string_view& line);
    // The number of the line Next gave last.
    std::size_t Number() const { return FNumber; }
    // Where the next line starts, in bytes from the beginning of the text.
    std::size_t Offset() const { return FOffset; }

private:
    std::string_view FText;
    std::size_t FOffset = 0;
    std::size_t FNumber = 0;
};

// "line N: reason", the form of every reader's refusal.
std::string LineError(std::size_t line, const std::string& reason);

// The text without spaces and tabs at either end.
std::string_view TrimBlanks(std::string_view text);

// The next word of a line from at, as spaces and tabs separate them; at moves past it. False
// when no word is left. One word at a time, so that a reader can stop at the first it refuses.
bool NextWord(std::string_view line, std::size_t& at, std::string_view& word);

} // namespace Vo::Formats
