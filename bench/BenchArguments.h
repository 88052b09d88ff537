#pragma once

// The few numbers a benchmark program takes on its command line.

#include <algorithm>
#include <cstdlib>
#include <cstring>

// The whole number after `name` ("--runs 3"), at least `least`; `fallback` when not given.
inline int ArgumentAfter(int argc, char** argv, const char* name, int fallback, int least = 1)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::max(least, std::atoi(argv[i + 1]));
    return fallback;
}
