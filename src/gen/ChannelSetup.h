#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/ChannelModeItem.h"
#include "model/ChannelParam.h"

namespace Vo::Gen {

// What one channel is to do, as tarven-gen is told: "off", or a mode and some of its values,
// e.g. "sine:f=10Meg,level=-10,phase=0" or "intmod:param=level,fmod=1k,am=30".
struct TChannelSetup {
    struct TValue {
        TChannelParam Param;
        double Value;
        std::string Key;  // as given, for messages
        std::string Text; // the value as given
    };

    bool Off = true;
    int Item = miSine;
    std::vector<TValue> Values; // in the order the channel takes them: a value's range may depend on one before
};

// The name of a mode item in a setup ("sine", "tuning", "extmod", "intmod", "ddsmod", "sweep",
// "keying").
const char* ModeItemName(int item);

// Reads a setup. option (say "--a") begins every message, which names the key and the value:
//   "--a: unknown mode 'sin' (modes: off, sine, ...)"
//   "--a intmod: unknown key 'dev' (keys: f, level, ...)"
//   "--a fmod: '10x' is not a number"
//   "--a param: 'amp' is not one of freq, level, phase"
bool ParseChannelSetup(const std::string& text, const std::string& option, TChannelSetup& setup, std::string& error);

// Sets the channel as the setup says, through the checks every value of a channel passes (the
// panel's too), and opens or closes its output last. False at the first value refused, with a
// message naming the key, the range and the value: "--a fmod must be from 659 mHz to 172.8 kHz,
// not 1 MHz".
bool ApplyChannelSetup(TKelvoChannel& channel, const TChannelSetup& setup, const std::string& option,
                      std::string& error);

// The channel's settings as a setup that sets them again: "off" for a closed channel, else its
// mode with every key of that mode, numbers in engineering notation with "." as the point.
std::string FormatChannelSetup(const TKelvoChannel& channel);

// The modes and their keys, for --help.
std::string ChannelSetupHelp();

} // namespace Vo::Gen
