/*
 * Makes and plays a short sine beep. MakeToneSamples builds the whole tone in memory as 16-bit
 * samples with a linear fade at each end. With ALSA, PlayTone opens the default device without
 * waiting, so that a missing or busy device is reported at once. It then hands both the device and
 * the samples to a detached thread running Play, which writes them out in blocking mode and drains
 * the device. Without ALSA, PlayTone always returns false.
 */
#include "platform/Tone.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <system_error>
#include <thread>

#ifdef TARVEN_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace Vo {

namespace {
constexpr unsigned kSampleRate = 44100;
constexpr double kAmplitude = 0.4 * 32767.0;
constexpr double kPi = 3.14159265358979323846;
} // namespace

std::vector<std::int16_t> MakeToneSamples(unsigned frequencyHz, unsigned durationMs, unsigned sampleRate)
{
    // Rounds down: at 44100 Hz a 100 ms tone gives 44100 * 100 / 1000 = 4410 samples.
    const std::size_t count = static_cast<std::size_t>(sampleRate) * durationMs / 1000;
    // One millisecond of samples, and never more than half the tone, so the two ramps cannot
    // overlap: 44 samples at 44100 Hz, but only 22 for a 1 ms tone of 44 samples.
    const std::size_t fade = std::min<std::size_t>(sampleRate / 1000, count / 2);
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        double gain = 1.0;
        // Gain rises as i/fade over the first fade samples and falls the same way over the last
        // ones; a zero fade (a tone under 1 ms at 44100 Hz) skips both ramps.
        if (fade > 0 && i < fade)
            gain = static_cast<double>(i) / fade;
        else if (fade > 0 && count - 1 - i < fade)
            gain = static_cast<double>(count - 1 - i) / fade;
        const double t = static_cast<double>(i) / sampleRate;
        // Peak is 0.4 of full scale, so the rounded value always fits in int16_t.
        samples[i] = static_cast<std::int16_t>(std::lround(kAmplitude * gain * std::sin(2.0 * kPi * frequencyHz * t)));
    }
    return samples;
}

#ifdef TARVEN_HAVE_ALSA

namespace {

// Closes the device however the playback ends.
struct TPcmCloser {
    void operator()(snd_pcm_t* pcm) const { snd_pcm_close(pcm); }
};
using TPcm = std::unique_ptr<snd_pcm_t, TPcmCloser>;

void Play(TPcm pcm, std::vector<std::int16_t> samples)
{
    // The device was opened non-blocking, and blocking mode lets writei wait for room instead of
    // returning at once.
    snd_pcm_nonblock(pcm.get(), 0); // this thread may wait for the device
    const std::int16_t* data = samples.data();
    snd_pcm_uframes_t left = samples.size();
    while (left > 0) {
        snd_pcm_sframes_t written = snd_pcm_writei(pcm.get(), data, left);
        if (written < 0)
            written = snd_pcm_recover(pcm.get(), static_cast<int>(written), 1);
        if (written < 0)
            return;
        data += written;
        left -= static_cast<snd_pcm_uframes_t>(written);
    }
    // Waits for the queued frames to finish playing, so the device is not closed on a sound that
    // is still playing.
    snd_pcm_drain(pcm.get());
}

} // namespace

bool PlayTone(unsigned frequencyHz, unsigned durationMs)
{
    // Opened here, without waiting, so that a missing or busy device is known at once.
    snd_pcm_t* raw = nullptr;
    // A failure here means there is no device to use, and the caller falls back to another signal.
    if (snd_pcm_open(&raw, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return false;
    TPcm pcm(raw);
    // Mono, S16, 44100 Hz with resampling allowed; latency is in microseconds, so 2 * durationMs *
    // 1000 is twice the tone's length.
    if (snd_pcm_set_params(pcm.get(), SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kSampleRate, 1,
                           2 * durationMs * 1000) < 0)
        return false;
    try {
        // The thread takes ownership of the device and the samples and outlives this call; when
        // creating it throws, the device still closes through its TPcm owner.
        std::thread(Play, std::move(pcm), MakeToneSamples(frequencyHz, durationMs, kSampleRate)).detach();
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

#else

// Without ALSA there is never a device, so the caller always takes its fallback.
bool PlayTone(unsigned, unsigned) { return false; }

#endif

} // namespace Vo
