#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The command line a fuzz input stands for: its words are the input split at zero bytes, so the
// seed corpora of both programs' option parsing read the same way.
inline std::vector<std::string> CommandLineWords(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> words(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            words.emplace_back();
        else
            words.back() += static_cast<char>(data[i]);
    }
    return words;
}
