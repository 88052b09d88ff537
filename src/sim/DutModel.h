#pragma once

#include <complex>
#include <memory>
#include <string>
#include <vector>

namespace Vo::Sim {

// A device under test between the generator's output and the meter's input: its transfer
// function, a complex gain at each frequency (the argument is the phase lead, so a delay gives
// a negative, growing argument).
class TDutModel {
public:
    virtual ~TDutModel() = default;
    virtual std::complex<double> Response(double hz) const = 0;
    // Name and parameters in use, e.g. "lowpass: fc=30 MHz, order=3, loss=0.2 dB, delay=5 ns".
    virtual std::string Describe() const = 0;
};

// The model names MakeDutModel knows, in the order a help text lists them.
std::vector<std::string> DutModelNames();

// Every model with its parameters, their units and defaults, one model a line, for a --help text:
// "lowpass   fc (Hz, default 30Meg), order (1 to 12, default 3)", then a line of the cables' loss
// and delay, which every model has.
std::string DutModelCatalogue();

// Builds a model from "name" or "name:key=value,key=value" (values in the program's engineering
// notation, "30Meg", "10n"). Returns null and, when error is given, a message that says what is
// wrong (an unknown model lists the known ones).
std::unique_ptr<TDutModel> MakeDutModel(const std::string& description, std::string* error);

} // namespace Vo::Sim
