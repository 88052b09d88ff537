#pragma once

#include <cstdint>
#include <vector>

namespace Vo {

// Starts a sine tone on the default sound device and returns at once; the tone plays on a thread
// of its own. False when there is no sound device to play it on (the caller then rings the
// desktop bell); never an error.
bool PlayTone(unsigned frequencyHz, unsigned durationMs);

// The tone as signed 16-bit mono samples at the given rate, faded in and out over a millisecond
// so that it starts and stops without a click.
std::vector<std::int16_t> MakeToneSamples(unsigned frequencyHz, unsigned durationMs, unsigned sampleRate);

} // namespace Vo
