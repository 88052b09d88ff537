/*
 * Reads tarven-gen's arguments into TGenOptions one option at a time, and writes the --help text.
 * Each option either fills its field or leaves a message in error, which ends the walk at once.
 * Channel setups are parsed here but checked against the channel's ranges only when the run
 * applies them. After the walk, --simulate and --device together are refused. The coupling words
 * map to flag bits, and CouplingText turns the bits back into the same words.
 */
#include "gen/GenOptions.h"

#include "cli/OptionWalk.h"
#include "common/NumberArgument.h"
#include "model/Kelvo.h"

namespace Vo::Gen {

namespace {

// A word of --coupling and the TKelvoCouplingFlag bit it sets.
struct TCouplingWord {
    const char* Text;
    std::uint8_t Flag;
};

const TCouplingWord kCouplings[] = {
    {"intmod", kcIntModulation},
    {"extmod", kcExtModulation},
    {"extdepth", kcExtDepthPair},
};

// "none" counts only when it stands alone: "none,intmod" is refused. Other words are
// comma-separated and matched exactly, in lower case, and each is OR'd into flags, so a repeated
// word does no harm. An empty word, as from "intmod,", is unknown.
bool ParseCoupling(const std::string& text, std::uint8_t& flags, std::string& error)
{
    flags = 0;
    if (text == "none")
        return true;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t comma = text.find(',', pos);
        const std::string word = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        bool known = false;
        for (const TCouplingWord& coupling : kCouplings)
            if (word == coupling.Text) {
                flags |= coupling.Flag;
                known = true;
            }
        if (!known) {
            error = "--coupling: '" + word + "' is not one of none, intmod, extmod, extdepth";
            return false;
        }
        if (comma == std::string::npos)
            return true;
        pos = comma + 1;
    }
}

} // namespace

// Words come out in kCouplings order whatever order they were given in: the extmod and intmod bits
// give "intmod,extmod". No known bit gives "none".
std::string CouplingText(std::uint8_t flags)
{
    std::string text;
    for (const TCouplingWord& coupling : kCouplings)
        if (flags & coupling.Flag)
            text += (text.empty() ? "" : ",") + std::string(coupling.Text);
    return text.empty() ? "none" : text;
}

Cli::TParseOutcome ParseGenOptions(const std::vector<std::string>& args, TGenOptions& options, std::string& error)
{
    using Cli::TParseOutcome;
    // Records that --device was given at all, even as 0, so that it can be refused alongside
    // --simulate.
    bool device = false;
    bool channelGiven[2] = {false, false};
    Cli::TOptionWalk words(args);
    while (words.Next()) {
        if (words.AsksForHelp())
            return TParseOutcome::Help;
        if (!words.IsOption(error))
            return TParseOutcome::Error;
        const std::string& name = words.Name();
        auto value = [&](std::string& text) { return words.Value(text, error); };

        bool ok = true;
        std::string text;
        if (name == "--simulate") {
            // Simulate is set even when the option is refused; the Error outcome follows
            // regardless.
            ok = !words.HasInlineValue();
            if (!ok)
                error = "--simulate takes no value: the generator needs no device under test";
            options.Simulate = true;
        } else if (name == "--device") {
            double index = 0.0;
            // A whole number from 0 to 255 with no unit, stored as an int.
            ok = words.Number({"--device", "", "", 0.0, 255.0, true}, index, error);
            options.Device = static_cast<int>(index);
            device = true;
        } else if (name == "--log") {
            ok = value(options.LogDir);
            if (ok && options.LogDir.empty()) {
                error = "--log needs a folder";
                ok = false;
            }
        } else if (name == "--a" || name == "--b") {
            const int channel = name == "--a" ? 0 : 1;
            // The flag is set before the value is read, and ok short-circuits, so a duplicate's
            // setup text is never parsed and the duplicate message stands.
            if (channelGiven[channel]) {
                error = name + " given twice";
                ok = false;
            }
            channelGiven[channel] = true;
            // ParseChannelSetup writes straight into the channel's setup, resetting it first.
            ok = ok && value(text) && ParseChannelSetup(text, name, channel == 0 ? options.A : options.B, error);
        } else if (name == "--coupling") {
            ok = value(text) && ParseCoupling(text, options.Coupling, error);
        } else {
            error = "unknown option '" + name + "' (see --help)";
            ok = false;
        }
        if (!ok)
            return TParseOutcome::Error;
    }
    // Checked after the walk, so the order of the two options does not matter.
    if (options.Simulate && device) {
        error = "--simulate and --device choose the instrument both: give one";
        return TParseOutcome::Error;
    }
    return TParseOutcome::Run;
}

std::string GenUsage()
{
    return "Usage: tarven-gen [--simulate | --device N] [--log DIR] [--a SETUP] [--b SETUP] [--coupling LIST]\n"
           "Sets the two outputs of the Kelvo generator and leaves them running.\n"
           "\n"
           "Device\n"
           "  --simulate        the simulated instrument; its outputs are printed at the end\n"
           "  --device N        the USB bridge to use, 0 for the first (default)\n"
           "  --log DIR         the day's log of every exchange with the instrument, in DIR\n"
           "Channels\n"
           "  --a SETUP         what channel A does; a channel not given is closed\n"
           "  --b SETUP         what channel B does\n"
           "  --coupling LIST   none (default), or some of intmod (one start for internal\n"
           "                    modulation on both channels), extmod (one frame for external\n"
           "                    modulation on both), extdepth (channel A's frame also carries\n"
           "                    channel B's depth), separated by commas\n"
           "  --help            this text\n"
           "\n"
           "SETUP is off, or a mode with values: MODE[:KEY=VALUE,...]. A key not given keeps its\n"
           "start value. Every mode takes the sine's f (Hz), level (dB, 0 or below) and phase\n"
           "(degrees, 0 to below 360); the modes and their keys:\n" +
           ChannelSetupHelp() +
           "Numbers take the program's engineering notation with \".\" as the point: 10Meg,\n"
           "2.5k, 400K, -10, 20u; M is milli, so write 10Meg for 10 MHz. fmod, fdev, upper and\n"
           "f1..f4 are in Hz, pdev and ph1..ph4 in degrees, am in percent; depth, points, t0..t3\n"
           "and t1..t4 are whole numbers in the instrument's units.\n"
           "Example: tarven-gen --simulate --a sine:f=10Meg,level=-10 --b intmod:param=level,fmod=1k,am=30\n"
           "\n"
           "The program prints what it set, as a SETUP that sets it again.\n"
           "Exit status: 0 set, 1 the device went away while setting, 2 bad arguments (naming the\n"
           "channel, the key and the value), 3 no device found.\n";
}

} // namespace Vo::Gen
