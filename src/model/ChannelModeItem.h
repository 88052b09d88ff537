#pragma once

#include <array>

#include "model/KelvoChannel.h"

namespace Vo {

// The modes the operator chooses from, in the order of the channel panel's list. DDS modulation
// is two items: its table ("Модуляция ЦВС") and keying between symbols ("xySK").
enum TChannelModeItem : int {
    miSine = 0,
    miTuning = 1,
    miExtModulation = 2,
    miIntModulation = 3,
    miDDSModulation = 4,
    miLFM = 5,
    miKeying = 6,
};

constexpr std::array<int, 7> kModeOfItem{cmSine,          cmTuning, cmExtModulation, cmIntModulation,
                                         cmDDSModulation, cmLFM,    cmDDSModulation};

// The item the channel's mode shows as: the DDS modulation's keying picks between its two items.
int ItemOfMode(const TKelvoChannel& channel);

// Puts the channel into the item's mode, and the DDS modulation into its table or its keying
// (two symbols unless it keys already). An open channel is applied once; the events say what changed.
void SelectModeItem(TKelvoChannel& channel, int item);

} // namespace Vo
