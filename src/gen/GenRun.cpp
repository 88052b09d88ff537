/*
 * Carries out one tarven-gen run. It sets both channels of the generator from the options before
 * any device is attached, then opens and connects the session, sends every setting with ApplyAll,
 * and prints what was set. Because checks come first, a bad argument never reaches the instrument.
 * The generator's wait ticks come back as events to this run, which sleeps until the generator's
 * next due moment. Execute detaches the link before closing the session so the outputs keep
 * running.
 */
#include "gen/GenRun.h"

#include <ostream>

#include "cli/ExitCodes.h"
#include "common/NumberArgument.h"
#include "gen/SimStateText.h"
#include "link/FTD2xxDev.h"
#include "model/DividerOverflowError.h"
#include "model/KelvoChannel.h"
#include "model/KelvoIntModulation.h"
#include "sim/SimInstrument.h"

namespace Vo::Gen {

// FIdle runs on each wait tick and sleeps until the generator's next due moment.
TGenRun::TGenRun(TGenOptions options, std::ostream& out, std::ostream& err)
    : FOptions(std::move(options)), FOut(out), FErr(err),
      FIdle([this] { FSleeper.SleepUntil(FGen.WaitDueMoment()); })
{
    // This run receives the generator's events. The destructor clears both the link and the sink,
    // so the generator keeps no pointer into a run that is gone.
    FGen.FEventSink = this;
    // a divider error sends nothing, so a refused setting never leaves the instrument half set
    FGen.SetCheckBeforeApply(true);
}

TGenRun::~TGenRun()
{
    FGen.AttachLink(nullptr);
    FGen.FEventSink = nullptr;
}

// Other event codes are ignored, and the answer is always 0.
int TGenRun::OnGeneratorEvent(TKelvo*, int code)
{
    if (code == keWaitTick && FIdle)
        FIdle();
    return 0;
}

int TGenRun::Fail(int code, const std::string& message)
{
    FErr << "tarven-gen: " << message << std::endl;
    return code;
}

int TGenRun::Execute()
{
    const int code = Run();
    // let go of the device without the generator, whose disconnect would reset the outputs
    FGen.AttachLink(nullptr);
    FSession.Close();
    return code;
}

// Applies A, then B. The first refused value ends the run with bad arguments before the device is
// opened.
bool TGenRun::SetChannels(std::string& error)
{
    TKelvoChannel* const channels[2] = {FGen.ChannelA(), FGen.ChannelB()};
    const TChannelSetup* const setups[2] = {&FOptions.A, &FOptions.B};
    for (int i = 0; i < 2; ++i)
        if (!ApplyChannelSetup(*channels[i], *setups[i], i == 0 ? "--a" : "--b", error))
            return false;
    // opening B may have closed A: some modes cannot run on both outputs at once
    for (int i = 0; i < 2; ++i) {
        // A channel asked to run but found closed is reported together with the mode of the other
        // channel.
        if (!setups[i]->Off && !channels[i]->IsOpen()) {
            const TChannelSetup& other = *setups[1 - i];
            error = std::string(i == 0 ? "--a " : "--b ") + ModeItemName(setups[i]->Item) + " cannot run while channel " +
                    (i == 0 ? "B" : "A") + " is in " + ModeItemName(other.Item) +
                    ": the instrument has one of its resources for both outputs";
            return false;
        }
    }
    // Coupling is set before the timing check because it decides whether two internal modulations
    // share the table memory.
    FGen.SetCoupling(FOptions.Coupling);
    return CheckTiming(error);
}

// Both channels in internal modulation share the table memory unless coupled: a modulation
// frequency one channel alone can run at may be too high or too low for half of it.
bool TGenRun::CheckTiming(std::string& error) const
{
    // CheckApply throws TDividerOverflowError for settings the dividers cannot time; the code
    // below looks for a channel to blame.
    try {
        FGen.CheckApply();
        return true;
    } catch (const TDividerOverflowError&) {
    }
    const TChannelSetup* const setups[2] = {&FOptions.A, &FOptions.B};
    const TKelvoChannel* const channels[2] = {FGen.ChannelA(), FGen.ChannelB()};
    for (int i = 0; i < 2; ++i) {
        const TKelvoIntModulation& modulation = *channels[i]->IntModulation();
        // A channel is blamed only when it is on, in internal modulation, and CanTime refuses its
        // frequency. The range in the message comes from the same arguments.
        if (setups[i]->Off || setups[i]->Item != miIntModulation || TKelvoIntModulation::CanTime(
                                                                       modulation.GetModFrequency(), false,
                                                                       modulation.GetParam() == kpFrequency))
            continue;
        const bool freq = modulation.GetParam() == kpFrequency;
        const TNumberArgument argument{i == 0 ? "--a fmod" : "--b fmod", "Hz", "Hz",
                                       TKelvoIntModulation::LowestModFrequency(false, freq),
                                       TKelvoIntModulation::HighestModFrequency(false, freq), false};
        error = OutOfRangeMessage(argument, modulation.GetModFrequency()) +
                " with both channels in internal modulation, which share the table memory (or couple them: "
                "--coupling intmod)";
        return false;
    }
    // No single channel explains the overflow, so the generic divider message is used.
    error = TDividerOverflowError::kText;
    return false;
}

// Channels are checked before the log folder and the session, so a bad setup fails without
// touching the device. The tick source and the link are attached before Connect.
int TGenRun::Run()
{
    using namespace Cli;
    std::string error;
    if (!SetChannels(error))
        return Fail(exBadArguments, error);
    if (!FOptions.LogDir.empty() && !TDeviceSession::CheckLogFolder(FOptions.LogDir, error))
        return Fail(exBadArguments, error);
    if (!FSession.Open(FOptions.Simulate, FOptions.LogDir, error))
        return Fail(exBadArguments, error);
    FSession.SetDeviceIndex(FOptions.Device);

    if (FTicks)
        FGen.SetTickSource(FTicks);
    FGen.AttachLink(&FSession.Link());
    if (!FSession.Connect())
        return Fail(exNoDevice, FSession.NoDeviceMessage());
    FOut << "Device: " << FSession.Link().GetDescription() << ", serial " << FSession.Link().GetSerialNumber()
         << std::endl;

    FGen.ApplyAll();
    // A link that is no longer connected after ApplyAll is taken to mean the device went away
    // while the settings were sent.
    if (!FSession.Link().IsConnected())
        return Fail(exFailed, "the device went away while the channels were set");

    FOut << "A: " << FormatChannelSetup(*FGen.ChannelA()) << "\n"
         << "B: " << FormatChannelSetup(*FGen.ChannelB()) << "\n"
         << "Coupling: " << CouplingText(FGen.GetCoupling()) << std::endl;
    // Only a simulated session has an instrument state to print.
    if (const Sim::TSimInstrument* simulated = FSession.SimulatedInstrument())
        FOut << "Simulated instrument:\n" << SimStateText(*simulated) << std::flush;
    return exOk;
}

} // namespace Vo::Gen
