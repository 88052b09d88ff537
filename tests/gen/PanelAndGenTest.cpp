// Every mode set once through the channel panels, as the operator does, and once through
// tarven-gen: the simulated instrument decodes the same apply pass, frame for frame and table for
// table, and finds no fault in either.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "../panels/PanelTestSupport.h"
#include "FakeTickSource.h"
#include "cli/ExitCodes.h"
#include "gen/ChannelSetup.h"
#include "gen/GenOptions.h"
#include "gen/GenRun.h"
#include "link/FTD2xxDev.h"
#include "model/Kelvo.h"
#include "panels/Framechannel.h"
#include "sim/SimDriver.h"

using namespace Vo;

namespace {

// One entry into a channel panel's property grid row, named by the row's key.
struct TRowInput {
    const char* Row;
    const char* Value;
    bool Choose; // an item or a tick rather than typed text
};

struct TModeCase {
    const char* ModeItem;
    std::vector<TRowInput> Rows; // channel A's
    const char* Setup;            // the same for tarven-gen
};

// Each case pairs the panel entries with the equivalent setup text. Panel text uses a comma and a
// space before the suffix ("12,5 Meg"), while the setup uses a point. Keys left untouched stay at
// their defaults on both sides, so the setups name only what the rows change.
const TModeCase kCases[] = {
    {"Синус", {{"vgerSinF", "12,5 Meg", false}, {"vgerSinA", "-6", false}, {"vgerSinPh", "30", false}},
     "sine:f=12.5Meg,level=-6,phase=30"},
    {"Подстройка", {{"vgerTunParam", "Уровень", true}, {"vgerTunDepth", "5", false}, {"vgerSinA", "-3", false}},
     "tuning:level=-3,param=level,depth=5"},
    {"Внешняя модуляция",
     {{"vgerExtParam", "Фаза", true}, {"vgerExtPhaseDev", "200", false}, {"vgerSinPh", "45", false}},
     "extmod:phase=45,param=phase,depth=200"},
    {"Модуляция МК",
     {{"vgerIntParam", "Уровень", true},
      {"vgerIntModFreq", "2,5 K", false},
      {"vgerIntDepth", "30", false},
      {"vgerIntFunc", "Треугольник", true}},
     "intmod:param=level,fmod=2.5k,am=30,shape=triangle"},
    {"Модуляция ЦВС",
     {{"vgerDDSParam", "Фаза", true},
      {"vgerDDSModFreq", "5 K", false},
      {"vgerDDSPhaseDev", "30", false},
      {"vgerDDSHalf", nullptr, true}},
     "ddsmod:param=phase,fmod=5k,pdev=30,half=yes"},
    {"ЛЧМ",
     {{"vgerLFMHigh", "20 Meg", false},
      {"vgerLFMT0", "1000", false},
      {"vgerLFMT1", "200", false},
      {"vgerLFMT2", "3000", false},
      {"vgerLFMT3", "400", false}},
     "sweep:upper=20Meg,t0=1000,t1=200,t2=3000,t3=400"},
    {"xySK", {{"vgerKeyMode", "4FSK", true}, {"vgerKeyF3", "7 Meg", false}, {"vgerKeyT2", "400", false}},
     "keying:symbols=4,param=freq,f3=7Meg,t2=400"},
};

// Channel B runs a sine beside every mode of channel A.
const char* const kChannelBSetup = "sine:f=3Meg,level=-6";

using TFrames = std::vector<Sim::TSimInstrument::TFrame>;

// The frames of the last apply pass, from its reset on.
TFrames LastPass(const Sim::TSimInstrument& sim)
{
    const TFrames& frames = sim.Frames();
    auto reset = std::find_if(frames.rbegin(), frames.rend(), [](const auto& f) { return f[0] == 0xF0; });
    // base() - 1 turns the reverse iterator into a forward one at the reset frame itself, so the
    // reset is included. For frames F0 x F0 y z, this gives F0 y z. With no reset at all, it gives
    // an empty list.
    return reset == frames.rend() ? TFrames() : TFrames(reset.base() - 1, frames.end());
}

// The generator and both panels, as the window's generator layout has them, on the simulator.
class PanelSide : public IKelvoEvent {
public:
    // The application must exist before the frames are built. The generator is given its clock,
    // sink and link and connected before the panels attach to its channels. Members are built in
    // order, so driver must stay declared before link, which takes it.
    PanelSide()
    {
        EnsureApplication();
        gen.SetTickSource(&ticks);
        gen.SetCheckBeforeApply(true);
        gen.FEventSink = this;
        gen.AttachLink(&link);
        link.Connect();
        a = std::make_unique<TfrmChannelFrame>(nullptr, gen.ChannelA());
        b = std::make_unique<TfrmChannelFrame>(nullptr, gen.ChannelB());
    }
    // The sink is cleared first, so teardown events do not reach panels that are about to be
    // destroyed. The link is disconnected and detached before gen is destroyed.
    ~PanelSide()
    {
        gen.FEventSink = nullptr;
        link.Disconnect();
        gen.AttachLink(nullptr);
    }
    // The null check covers events that arrive while the constructor connects, before a or b
    // exist. It also covers the gap after a exists but b does not.
    int OnGeneratorEvent(TKelvo*, int code) override
    {
        if (code == keModeChanged || code == keOutputChanged)
            for (TfrmChannelFrame* panel : {a.get(), b.get()})
                if (panel)
                    panel->ShowModeAndOutput();
        return 0;
    }
    // A chosen row with no Value is ticked as a boolean, as for the DDS half row. Any other chosen
    // row picks Value as an item, and the rest take typed text.
    static void Input(TfrmChannelFrame& panel, const TRowInput& input)
    {
        TPropertyGrid& grid = *panel.Grid();
        if (!input.Choose)
            EnterInto(grid, input.Row, QString::fromUtf8(input.Value));
        else
            grid.ChooseValue(grid.Row(input.Row), input.Value ? TGridValue(input.Value) : TGridValue::FromBool(true));
    }
    // "Обновить": the open channels' sine rows, then the whole generator state
    void Update()
    {
        // The open channels' sine rows are applied and shown before ApplyAll sends the whole
        // generator state as one pass.
        for (TfrmChannelFrame* panel : {a.get(), b.get()}) {
            panel->ApplySineIfOpen();
            panel->ShowSineIfOpen();
        }
        gen.ApplyAll();
    }

    FakeTickSource ticks{0, 20};
    Sim::TSimDriver driver;
    Link::TFTD2xxDev link{driver};
    TKelvo gen;
    std::unique_ptr<TfrmChannelFrame> a;
    std::unique_ptr<TfrmChannelFrame> b;
};

// For each mode, the panel side and the TGenRun side each run on their own simulator. They are
// then compared on A's printed setup, the last apply pass, each channel's table and symbol words,
// and the mode name, which must equal the text of Setup before ':'.
TEST(PanelAndGen, EveryModeSendsTheSameFramesFromThePanelAndFromTarvenGen)
{
    for (const TModeCase& c : kCases) {
        SCOPED_TRACE(c.Setup);
        PanelSide panels;
        // Channel A's mode is chosen and its output opened before its rows are entered. Channel B
        // is then given the same sine as kChannelBSetup.
        panels.a->Grid()->ChooseValue(panels.a->Grid()->Row("vgerChMode"), TGridValue(c.ModeItem));
        panels.a->Grid()->ChooseValue(panels.a->Grid()->Row("vgerChOpen"), TGridValue::FromBool(true));
        for (const TRowInput& input : c.Rows)
            PanelSide::Input(*panels.a, input);
        panels.b->Grid()->ChooseValue(panels.b->Grid()->Row("vgerChOpen"), TGridValue::FromBool(true));
        PanelSide::Input(*panels.b, {"vgerSinF", "3 Meg", false});
        PanelSide::Input(*panels.b, {"vgerSinA", "-6", false});
        panels.Update();
        const Sim::TSimInstrument& bySim = panels.driver.Instrument();
        ASSERT_TRUE(bySim.ProtocolErrors().empty()) << bySim.ProtocolErrorText();

        Gen::TGenOptions options;
        std::string error;
        ASSERT_EQ(Gen::ParseGenOptions({"--simulate", "--a", c.Setup, "--b", kChannelBSetup}, options, error),
                  Cli::TParseOutcome::Run)
            << error;
        FakeTickSource ticks(0, 20);
        std::ostringstream out, err;
        Gen::TGenRun run(options, out, err);
        run.SetTickSource(&ticks);
        run.SetIdle(nullptr);
        ASSERT_EQ(run.Execute(), Cli::exOk) << err.str();
        const Sim::TSimInstrument& byGen = *run.SimulatedInstrument();
        ASSERT_TRUE(byGen.ProtocolErrors().empty()) << byGen.ProtocolErrorText();

        // the same settings, read back both ways
        EXPECT_EQ(Gen::FormatChannelSetup(*run.Generator().ChannelA()), Gen::FormatChannelSetup(*panels.gen.ChannelA()));
        const TFrames pass = LastPass(bySim);
        // More than one frame means the pass holds more than its reset.
        ASSERT_GT(pass.size(), 1u);
        EXPECT_EQ(LastPass(byGen), pass);
        for (int number : {1, 2}) {
            EXPECT_EQ(byGen.Channel(number).Table, bySim.Channel(number).Table) << number;
            EXPECT_EQ(byGen.Channel(number).SymbolWords, bySim.Channel(number).SymbolWords) << number;
            // Only the panel side is checked for open outputs here.
            EXPECT_TRUE(bySim.Channel(number).Open) << number;
        }
        EXPECT_EQ(Gen::ModeItemName(ItemOfMode(*panels.gen.ChannelA())), std::string(c.Setup).substr(0, std::string(c.Setup).find(':')));
    }
}

} // namespace
