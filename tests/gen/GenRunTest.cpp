// tarven-gen as a whole: its exit codes, what it prints, and the outputs it leaves running.
#include <gtest/gtest.h>

#include <sstream>

#include "FakeTickSource.h"
#include "ScratchFolder.h"
#include "cli/ExitCodes.h"
#include "gen/GenMain.h"
#include "gen/GenOptions.h"
#include "gen/GenRun.h"
#include "sim/SimDriver.h"
#include "sim/SimInstrument.h"

using namespace Vo;
using namespace Vo::Gen;

namespace {

// Exit code and both captured streams of one GenMain call.
struct RunResult {
    int Code;
    std::string Out;
    std::string Err;
};

// The program on a fake clock; without --simulate its USB bridge is a simulated one that may be absent.
RunResult RunGen(const std::vector<std::string>& args, bool bridgePresent = true)
{
    // The fake clock is a local here, so it outlives GenMain, which reaches it only through
    // SetTickSource inside the hook.
    FakeTickSource ticks(0, 20);
    std::ostringstream out;
    std::ostringstream err;
    // GenMain calls this hook with its TGenRun before running, so the test can swap in the clock,
    // idle and hardware driver.
    const int code = GenMain(args, out, err, [&](TGenRun& run) {
        run.SetTickSource(&ticks);
        run.SetIdle(nullptr);
        // The factory captures bridgePresent by value. With false, the simulated driver reports
        // itself absent, which is what NoDeviceExitsThree relies on.
        run.SetHardwareDriverFactory([bridgePresent] {
            auto driver = std::make_unique<Sim::TSimDriver>();
            driver->SetPresent(bridgePresent);
            return driver;
        });
    });
    return {code, out.str(), err.str()};
}

// Each case must exit with exBadArguments, print nothing on out, and start err with "tarven-gen: "
// plus the message. The two intmod cases show the fmod range halving when both channels modulate
// internally: 172.8 kHz / 2 = 86.4 kHz at the top, and 659.18 mHz × 2 = 1.31836 Hz at the bottom,
// compared with the single-channel range in ChannelSetupTest.
TEST(GenMain, BadInputExitsTwoNamingTheChannelTheKeyAndTheValue)
{
    struct Case {
        std::vector<std::string> Args;
        const char* Says;
    };
    const Case cases[] = {
        {{"--simulate", "--a", "sine:f=10M"}, "--a f must be from 400 kHz to 200 MHz, not 10 mHz: M is milli"},
        {{"--simulate", "--b=intmod:fmod=x"}, "--b fmod: 'x' is not a number"},
        {{"--simulate", "--a", "wobble"}, "--a: unknown mode 'wobble'"},
        {{"--simulate", "--b", "sweep:speed=3"}, "--b sweep: unknown key 'speed'"},
        {{"--simulate", "--a", "tuning", "--b", "tuning"}, "--a tuning cannot run while channel B is in tuning"},
        {{"--simulate", "--a", "intmod:fmod=100k", "--b", "intmod"},
         "--a fmod must be from 1.31836 Hz to 86.4 kHz, not 100 kHz with both channels in internal modulation"},
        {{"--simulate", "--coupling", "both"}, "--coupling: 'both' is not one of none, intmod, extmod, extdepth"},
        {{"--simulate", "--device", "1"}, "--simulate and --device choose the instrument both"},
        {{"--device", "-1"}, "--device must be a whole number from 0 to 255, not -1"},
        {{"--a", "off", "--a", "sine"}, "--a given twice"},
        {{"--simulate=lowpass"}, "--simulate takes no value"},
        {{"--frequency", "1Meg"}, "unknown option '--frequency'"},
    };
    for (const Case& c : cases) {
        const RunResult result = RunGen(c.Args);
        EXPECT_EQ(result.Code, Cli::exBadArguments) << c.Says;
        EXPECT_EQ(result.Err.rfind(std::string("tarven-gen: ") + c.Says, 0), 0u) << result.Err;
        EXPECT_TRUE(result.Out.empty()) << result.Out;
    }
}

TEST(GenMain, NoDeviceExitsThree)
{
    // Without --simulate the driver factory is used, and here its bridge is absent.
    const RunResult result = RunGen({"--a", "sine"}, false);
    EXPECT_EQ(result.Code, Cli::exNoDevice);
    EXPECT_NE(result.Err.find("no Kelvo found on USB"), std::string::npos) << result.Err;
}

// Channel B gets only symbols and f3. The expected output shows every other keying key filled with
// its default, such as f1=1Meg and times of 1000. The lines describing the outputs are indented by
// two spaces.
TEST(GenMain, PrintsWhatItSetAndWhatTheSimulatedOutputsDo)
{
    const RunResult result =
        RunGen({"--simulate", "--a", "sine:f=10Meg,level=-10", "--b", "keying:symbols=4,f3=7Meg", "--coupling", "extmod"});
    ASSERT_EQ(result.Code, Cli::exOk) << result.Err;
    EXPECT_NE(result.Out.find("A: sine:f=10Meg,level=-10,phase=0\n"), std::string::npos) << result.Out;
    EXPECT_NE(result.Out.find("B: keying:f=1Meg,level=0,phase=0,symbols=4,param=freq,f1=1Meg,f2=1Meg,f3=7Meg,"),
              std::string::npos)
        << result.Out;
    EXPECT_NE(result.Out.find("Coupling: extmod\n"), std::string::npos) << result.Out;
    EXPECT_NE(result.Out.find("  A: open, sine, 10 MHz, -10.00 dB, 0.00 degrees\n"), std::string::npos) << result.Out;
    EXPECT_NE(result.Out.find("keying of 4 frequency symbols: 1 MHz for 1000, 1 MHz for 1000, 7 MHz for 1000"),
              std::string::npos)
        << result.Out;
    EXPECT_NE(result.Out.find("protocol errors: none"), std::string::npos) << result.Out;
    EXPECT_TRUE(result.Err.empty()) << result.Err;
}

// Runs TGenRun directly instead of GenMain, so the simulated instrument can be inspected after
// Execute returns.
TEST(GenRun, TheOutputsKeepRunningAfterTheProgramLetsGo)
{
    TGenOptions options;
    std::string error;
    ASSERT_EQ(ParseGenOptions({"--simulate", "--a", "sweep:upper=20Meg,t0=1000,t2=1000", "--b", "sine:f=3Meg"},
                              options, error),
              Cli::TParseOutcome::Run)
        << error;
    FakeTickSource ticks(0, 20);
    std::ostringstream out, err;
    TGenRun run(options, out, err);
    run.SetTickSource(&ticks);
    run.SetIdle(nullptr);
    ASSERT_EQ(run.Execute(), Cli::exOk) << err.str();

    const Sim::TSimInstrument& sim = *run.SimulatedInstrument();
    // the connect's reset, then one apply pass; no reset at the end
    const std::vector<std::uint8_t> codes = sim.Opcodes();
    // The last opcode must not be a reset, so channels left open keep running after the run ends.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0xF0), 2);
    EXPECT_EQ(codes.back(), 0x83);
    EXPECT_TRUE(sim.Channel(1).Open);
    // The simulator numbers the channels 1 and 2 for A and B, and the sweep mode set on A reads
    // back as cmLFM.
    EXPECT_EQ(sim.Channel(1).Mode, cmLFM);
    EXPECT_TRUE(sim.Channel(2).Open);
    EXPECT_NEAR(sim.Channel(2).FrequencyHz(), 3e6, 0.1);
    EXPECT_TRUE(sim.ProtocolErrors().empty()) << sim.ProtocolErrorText();
}

// The log folder must end up holding exactly one file, and that file must contain the frame text.
TEST(GenMain, TheLogHoldsEveryFrame)
{
    ScratchFolder folder;
    const RunResult result = RunGen({"--simulate", "--log", folder.Path().string(), "--a", "sine"});
    ASSERT_EQ(result.Code, Cli::exOk) << result.Err;
    std::size_t logs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        ++logs;
        EXPECT_NE(ScratchFolder::ReadAll(entry.path()).find("F1 00 00 00 00 00"), std::string::npos);
    }
    EXPECT_EQ(logs, 1u);

    // A --log path that does not exist is refused as a bad argument before anything is sent.
    const RunResult missing = RunGen({"--simulate", "--log", (folder / "none").string(), "--a", "sine"});
    EXPECT_EQ(missing.Code, Cli::exBadArguments);
    EXPECT_NE(missing.Err.find("--log: cannot use"), std::string::npos) << missing.Err;
}

TEST(GenMain, HelpListsEveryModeAndItsKeys)
{
    const RunResult result = RunGen({"--help"});
    EXPECT_EQ(result.Code, Cli::exOk);
    // Each mode must start a help line after a two-space indent.
    for (const char* mode : {"sine:", "tuning:", "extmod:", "intmod:", "ddsmod:", "sweep:", "keying:"})
        EXPECT_NE(result.Out.find(std::string("  ") + mode), std::string::npos) << mode;
    EXPECT_NE(result.Out.find("write 10Meg for 10 MHz"), std::string::npos);
}

} // namespace
