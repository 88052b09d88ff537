#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "GeneratorFixture.h"
#include "model/Kelvo.h"
#include "model/KelvoChannel.h"

// A generator on a recording link and a fake clock. Channels can be set up before Connect(),
// when no apply pass reaches the link, and the writes of one call compared afterwards.
struct ModeFixture : GeneratorFixture {
    Vo::TKelvoChannel& a = *gen.ChannelA();
    Vo::TKelvoChannel& b = *gen.ChannelB();

    ~ModeFixture() override { gen.AttachLink(nullptr); }
};

// Writes rendered for comparison: a block of up to 8 bytes as hex, a longer one as its size,
// since the tables themselves are checked where they are built.
inline std::string Hex(const std::vector<std::uint8_t>& bytes)
{
    std::string text;
    for (std::uint8_t byte : bytes) {
        char part[4];
        std::snprintf(part, sizeof part, text.empty() ? "%02X" : " %02X", byte);
        text += part;
    }
    return text;
}

inline std::vector<std::string> Render(const std::vector<std::vector<std::uint8_t>>& writes)
{
    std::vector<std::string> rendered;
    for (const auto& block : writes)
        rendered.push_back(block.size() <= 8 ? Hex(block) : "table " + std::to_string(block.size()));
    return rendered;
}

inline std::string F(std::uint8_t code, std::uint8_t d0 = 0, std::uint8_t d1 = 0, std::uint8_t d2 = 0,
                     std::uint8_t d3 = 0, std::uint8_t d4 = 0)
{
    return Hex({code, d0, d1, d2, d3, d4});
}

inline std::string Table(std::size_t bytes)
{
    return "table " + std::to_string(bytes);
}

using Expected = std::vector<std::string>;

inline Expected Cat(std::initializer_list<Expected> parts)
{
    Expected all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The sine frames of a channel at the construction values: 1 MHz, 100 %, 0 degrees.
inline Expected SineA()
{
    return {F(0xF1), F(0x04, 0x00, 0xA3, 0xD7, 0x0A), F(0x02, 0x3F, 0xFF), F(0x05)};
}

inline Expected SineB()
{
    return {F(0xF9), F(0x14, 0x00, 0xA3, 0xD7, 0x0A), F(0x12, 0x3F, 0xFF), F(0x15)};
}
