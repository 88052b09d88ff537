#pragma once

#include <stdexcept>

namespace Vo {

// The one error of the model: internal modulation cannot time its table points with the
// controller's divider. It leaves the apply pass, so the later steps are not sent.
class TDividerOverflowError : public std::runtime_error {
public:
    TDividerOverflowError() : std::runtime_error(kText) {}

    static constexpr const char* kText = "Переполнение делителя! (> FF80 или > FF00 )";
};

} // namespace Vo
