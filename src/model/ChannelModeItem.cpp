/*
 * Maps between a channel's mode and the items of the operator's mode list. DDS modulation shows as
 * two items, so both functions also read or set the DDS modulation's keying: table for one item,
 * any other keying for the other.
 */
#include "model/ChannelModeItem.h"

#include "model/KelvoDDSModulation.h"

namespace Vo {

int ItemOfMode(const TKelvoChannel& channel)
{
    switch (channel.GetMode()) {
    case cmTuning:
        return miTuning;
    case cmIntModulation:
        return miIntModulation;
    case cmExtModulation:
        return miExtModulation;
    case cmLFM:
        return miLFM;
    case cmDDSModulation:
        return channel.DDSModulation()->GetKeying() == kkTable ? miDDSModulation : miKeying;
    default:
        return miSine;
    }
}

void SelectModeItem(TKelvoChannel& channel, int item)
{
    // An item outside the list changes nothing.
    if (item < 0 || item >= static_cast<int>(kModeOfItem.size()))
        return;
    TKelvoDDSModulation& dds = *channel.DDSModulation();
    const bool table = dds.GetKeying() == kkTable;
    bool keyingChanged = false;
    if (item == miDDSModulation && !table)
        keyingChanged = dds.SetKeying(kkTable);
    else if (item == miKeying && table)
        keyingChanged = dds.SetKeying(kkTwoSymbols);

    const int mode = kModeOfItem[static_cast<std::size_t>(item)];
    // When the mode stays and only the keying switched, SetMode is not called, so the change is
    // announced and an open channel applied here.
    if (mode != channel.GetMode()) {
        channel.SetMode(mode);
    } else if (keyingChanged) {
        channel.RaiseEvent(keModeChanged);
        if (channel.IsOpen())
            channel.Gen()->OnSettingsChanged();
    }
}

} // namespace Vo
