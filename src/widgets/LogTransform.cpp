#include "widgets/LogTransform.h"

#include <cmath>
#include <cstdint>
#include <cstring>

double FastLn(double x)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if ((bits >> 63) != 0 || biased == 0 || biased == 0x7FF)
        return std::log(x);
    // x = m · 2^e with m in [√½, √2): ln x = e·ln 2 + ln m, and ln m = 2·atanh(s) with
    // s = (m − 1)/(m + 1), |s| ≤ 0.172, whose series converges fast.
    int e = biased - 1023;
    bits = (bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull;
    double m = 0.0;
    std::memcpy(&m, &bits, sizeof m);
    if (m > 1.4142135623730951) {
        m *= 0.5;
        ++e;
    }
    const double s = (m - 1.0) / (m + 1.0);
    const double s2 = s * s;
    const double series =
        1.0 +
        s2 * (1.0 / 3 +
              s2 * (1.0 / 5 +
                    s2 * (1.0 / 7 + s2 * (1.0 / 9 + s2 * (1.0 / 11 + s2 * (1.0 / 13 + s2 * (1.0 / 15 + s2 / 17)))))));
    return e * 0.69314718055994530942 + 2.0 * s * series;
}
