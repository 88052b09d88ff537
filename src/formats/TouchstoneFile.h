#pragma once

#include <string>
#include <string_view>

#include "analysis/ResponseCurve.h"
#include "formats/OutputFile.h"

namespace Vo {
class TKelvoAPFVar;
}

namespace Vo::Formats {

// Touchstone 1.1 files, the form in which circuit simulators and network analyzers exchange
// S-parameters.
//
// The written file is a two-port file ("# Hz S RI R 50"): S21 is the measured response, its
// magnitude from the level, its angle the negated phase of the meter, since network analyzers
// and Touchstone files take the other sign (a delay makes their angle fall). The meter measures
// nothing else, so S11, S12 and S22 are written as 0, and a comment says so.

// What the comments at the top of a written file say.
struct TTouchstoneNotes {
    std::string Program;     // "Tarven 0.1.0"
    std::string Date;        // "2026-12-13 04:25:10"
    std::string Calibration; // "to -6 dB, with 5.012 ns of group delay taken out", or "none"
};

// Notes for a sweep of the engine now: today's date and time and the engine's calibration.
TTouchstoneNotes TouchstoneNotesNow(const std::string& program, const TKelvoAPFVar& engine);

std::string TouchstoneText(const Analysis::TResponseCurve& curve, const TTouchstoneNotes& notes);

// The same, written by the rule of every output.
TOutputResult WriteTouchstoneFile(const std::string& path, const Analysis::TResponseCurve& curve,
                                  const TTouchstoneNotes& notes);

// The number of ports a file name's suffix gives (".s1p" 1, ".s2p" 2, in any case); 0 for others.
int TouchstonePortsOf(const std::string& fileName);

// Reads a Touchstone 1.x file of any tool: S21 of a two-port file, S11 of a one-port file, as a
// curve with the meter's phase sign (the negated angle, brought into [-90, 270) like a measured
// phase). Takes any of the option line's units (Hz, kHz, MHz, GHz), formats (RI, MA, DB) and
// reference resistance, in any order and case, comments anywhere, points that run over several
// lines, and stops at a two-port file's noise data. A magnitude of 0 reads as -400 dB. False with
// error ("line N: reason") for a file it cannot take: other parameters than S, Touchstone 2, a
// value that is not a number, a point cut short, no points at all.
bool ReadTouchstone(std::string_view text, int ports, Analysis::TResponseCurve& curve, std::string& error);

} // namespace Vo::Formats
