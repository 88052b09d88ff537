/*
 * Exercises the two channel panels, each of whose grid rows write one channel's mode, open state,
 * sine values and per-mode parameters, and show back what the channel holds. The fixture stands in
 * for the main window: it refreshes both panels on mode and output events and records the link's
 * writes, so tests can count apply passes. Sine rows wait for the Update step, while mode and
 * choice rows act at once and apply an open channel. Refused or unparsable text gives way to the
 * value in use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "FakeTickSource.h"
#include "PanelTestSupport.h"
#include "RecordingLink.h"
#include "common/DecimalSeparator.h"
#include "model/Kelvo.h"
#include "model/KelvoChannel.h"
#include "model/ChannelParam.h"
#include "model/DividerOverflowError.h"
#include "model/KelvoDDSModulation.h"
#include "model/ValueCodes.h"
#include "panels/Framechannel.h"

using namespace Vo;

namespace {

// Both channel panels on a connected generator in generator mode, refreshed on the generator's
// mode and output events as the main window refreshes them.
class ChannelPanels : public ::testing::Test, public IKelvoEvent {
protected:
    ChannelPanels()
    {
        EnsureApplication();
        gen.SetTickSource(&ticks);
        link.SetConnectedState(true);
        gen.AttachLink(&link);
        // The fixture receives the generator's events itself, as the main window would.
        gen.FEventSink = this;
        panelA = std::make_unique<TfrmChannelFrame>(nullptr, gen.ChannelA());
        panelB = std::make_unique<TfrmChannelFrame>(nullptr, gen.ChannelB());
        // Clears the writes made while the panels were created, so each test sees only the link
        // traffic it causes.
        link.ClearWrites();
    }

    // Unhooks the fixture before its members, panels and generator among them, are destroyed, so
    // no event reaches a fixture that is being torn down.
    ~ChannelPanels() override { gen.FEventSink = nullptr; }

    // Returns 0 for every code; only mode and output changes are counted and refresh the panels.
    // The null check covers events that arrive before either panel pointer is set.
    int OnGeneratorEvent(TKelvo*, int code) override
    {
        if (code == keModeChanged || code == keOutputChanged) {
            ++stateEvents;
            for (TfrmChannelFrame* panel : {panelA.get(), panelB.get()})
                if (panel)
                    panel->ShowModeAndOutput();
        }
        return 0;
    }

    // "Обновить" as the main window runs it for one panel.
    static void Update(TfrmChannelFrame& panel)
    {
        // Apply comes before show: the rows are first read into the open channel, then rewritten
        // from what the channel accepted.
        panel.ApplySineIfOpen();
        panel.ShowSineIfOpen();
    }

    TPropertyGrid& GridA() { return *panelA->Grid(); }

    TFixedDecimalSeparator comma{','};
    TScopedDecimalSeparator separator{comma};
    FakeTickSource ticks;
    RecordingLink link;
    TKelvo gen;
    TKelvoChannel& a = *gen.ChannelA();
    TKelvoChannel& b = *gen.ChannelB();
    std::unique_ptr<TfrmChannelFrame> panelA;
    std::unique_ptr<TfrmChannelFrame> panelB;
    int stateEvents = 0;
};

TEST_F(ChannelPanels, ShowTheChannelWhenCreated)
{
    EXPECT_EQ(RowText(GridA(), "vgerSinF"), "1 Meg");
    EXPECT_EQ(RowText(GridA(), "vgerSinA"), "0 ");
    EXPECT_EQ(RowText(GridA(), "vgerSinPh"), "0 ");
    EXPECT_EQ(RowText(GridA(), "vgerChMode"), "Синус");
    EXPECT_EQ(GridA().Value("vgerChOpen"), TGridValue::FromBool(false));
    EXPECT_EQ(panelA->Number(), 1);
    EXPECT_EQ(panelB->Number(), 2);
    // the two panels tell the channels apart by the colour of their categories
    EXPECT_EQ(GridA().CategoryStyle().Background, QColor(0xEC, 0xD2, 0xD2));
    EXPECT_EQ(panelB->Grid()->CategoryStyle().Background, QColor(0xD2, 0xD2, 0xEC));
    EXPECT_EQ(GridA().CategoryStyle().Text, QColor(0x51, 0x51, 0x51));
}

TEST_F(ChannelPanels, EveryModeItemSetsItsModeAndShowsBack)
{
    struct Case {
        QString Item;
        int Mode;
        int Keying; // of the DDS modulation afterwards
    };
    // The cases run in order on one channel. The keying stays kkTable until the keying item is
    // chosen, and choosing the sine mode afterwards leaves it at kkTwoSymbols.
    const Case cases[] = {
        {"Подстройка", cmTuning, kkTable},
        {"Внешняя модуляция", cmExtModulation, kkTable},
        {"Модуляция МК", cmIntModulation, kkTable},
        {"Модуляция ЦВС", cmDDSModulation, kkTable},
        {"ЛЧМ", cmLFM, kkTable},
        {"xySK", cmDDSModulation, kkTwoSymbols},
        {"Синус", cmSine, kkTwoSymbols},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Item.toStdString());
        GridA().ChooseValue(GridA().Row("vgerChMode"), TGridValue(c.Item.toStdString()));
        EXPECT_EQ(a.GetMode(), c.Mode);
        EXPECT_EQ(a.DDSModulation()->GetKeying(), c.Keying);
        EXPECT_EQ(RowText(GridA(), "vgerChMode"), c.Item);
    }
}

// Table modulation and keying are the two items of DDS modulation: switching between them
// switches the channel's DDS modulation, and an open channel is applied once.
TEST_F(ChannelPanels, TheTwoDDSItemsChooseTableModulationOrKeying)
{
    // The channel is open in DDS modulation with the event counter at zero, so the switch to
    // keying must raise exactly one mode or output event and send one apply pass.
    a.SetMode(cmDDSModulation);
    a.SetOpen(true);
    link.ClearWrites();
    stateEvents = 0;
    GridA().ChooseValue(GridA().Row("vgerChMode"), "xySK");
    EXPECT_EQ(a.DDSModulation()->GetKeying(), kkTwoSymbols);
    EXPECT_EQ(RowText(GridA(), "vgerChMode"), "xySK");
    EXPECT_EQ(RowText(GridA(), "vgerKeyMode"), "2FSK");
    EXPECT_EQ(stateEvents, 1);
    const RecordingLink::Bytes sent = link.Opcodes();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 0xF0), 1); // one apply pass

    // Going back to table modulation resets the keying to kkTable and empties the key-mode row.
    GridA().ChooseValue(GridA().Row("vgerChMode"), "Модуляция ЦВС");
    EXPECT_EQ(a.DDSModulation()->GetKeying(), kkTable);
    EXPECT_EQ(RowText(GridA(), "vgerKeyMode"), "");
}

TEST_F(ChannelPanels, OpeningAChannelClosesAClashingPartnerAndUnticksItsRow)
{
    // Both channels are in tuning mode, so they clash: opening A must close B, and the event
    // refresh must untick B's row.
    b.SetMode(cmTuning);
    b.SetOpen(true);
    a.SetMode(cmTuning);
    ASSERT_EQ(panelB->Grid()->Value("vgerChOpen"), TGridValue::FromBool(true));

    GridA().ChooseValue(GridA().Row("vgerChOpen"), TGridValue::FromBool(true));
    EXPECT_TRUE(a.IsOpen());
    EXPECT_FALSE(b.IsOpen());
    EXPECT_EQ(panelB->Grid()->Value("vgerChOpen"), TGridValue::FromBool(false));
    EXPECT_EQ(GridA().Value("vgerChOpen"), TGridValue::FromBool(true));
}

TEST_F(ChannelPanels, TypingInTheSineRowsChangesNothingUntilUpdate)
{
    a.SetOpen(true);
    // Neither the entered frequency nor the chosen level reaches the channel before Update;
    // afterwards -6 dB is stored as its percent.
    EnterInto(GridA(), "vgerSinF", "2 Meg");
    GridA().ChooseValue(GridA().Row("vgerSinA"), "-6");
    EXPECT_EQ(a.GetFrequency(), 1e6);
    EXPECT_EQ(a.GetLevel(), 100.0);
    Update(*panelA);
    EXPECT_EQ(a.GetFrequency(), 2e6);
    EXPECT_DOUBLE_EQ(a.GetLevel(), DbToPercent(-6));
    EXPECT_EQ(RowText(GridA(), "vgerSinF"), "2 Meg");
}

TEST_F(ChannelPanels, UpdateAppliesAndShowsOnlyOpenChannels)
{
    struct Case {
        const char* Name;
        bool Open;
        QString Row;
        QString Typed;
        double Frequency, Level, Phase; // the channel's values afterwards
        QString Shown;
    };
    const double full = 100.0;
    const Case cases[] = {
        {"closed channel: neither applied nor shown", false, "vgerSinF", "2 Meg", 1e6, full, 0, "2 Meg"},
        {"frequency below the channel's range", true, "vgerSinF", "100 K", 1e6, full, 0, "1 Meg"},
        {"frequency in range", true, "vgerSinF", "2,5 Meg", 2.5e6, full, 0, "2,5 Meg"},
        {"level preset", true, "vgerSinA", "-3", 1e6, DbToPercent(-3), 0, "-3 "},
        {"level that is not a number", true, "vgerSinA", "1..2", 1e6, full, 0, "0 "},
        {"phase", true, "vgerSinPh", "90", 1e6, full, 90, "90 "},
    };
    // Each case resets the channel to 1 MHz, full level and 0 degrees, opened and shown, then sets
    // the case's open state. A closed channel keeps the typed text, while an open one shows the
    // accepted value: 1 Meg for a refused 100 K, and 0 dB for "1..2".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        a.SetFrequency(1e6);
        a.SetLevel(full);
        a.SetPhase(0);
        a.SetOpen(true);
        panelA->ShowSineIfOpen();
        a.SetOpen(c.Open);
        EnterInto(GridA(), c.Row, c.Typed);
        Update(*panelA);
        EXPECT_EQ(a.GetFrequency(), c.Frequency);
        EXPECT_DOUBLE_EQ(a.GetLevel(), c.Level);
        EXPECT_EQ(a.GetPhase(), c.Phase);
        EXPECT_EQ(RowText(GridA(), c.Row), c.Shown);
    }
}

TEST_F(ChannelPanels, UpdateTakesAValueStillBeingTyped)
{
    a.SetOpen(true);
    // Update picks up the text still in the open editor and leaves the editor open with that text.
    TypeInto(GridA(), "vgerSinF", "3 Meg");
    Update(*panelA);
    EXPECT_EQ(a.GetFrequency(), 3e6);
    ASSERT_NE(GridA().InplaceEditor(), nullptr);
    EXPECT_EQ(GridA().InplaceEditor()->EditingText(), "3 Meg");
}

// The rows of every mode: a typed value reaches the channel, a refused one gives way to the value
// in use, and each row shows what the channel holds.
TEST_F(ChannelPanels, ModeRowsWriteTheChannelAndShowTheValueInUse)
{
    using P = TChannelParam;
    struct Case {
        const char* Row;
        QString Typed;
        P Param;
        double Value; // in the channel afterwards
        QString Shown;
    };
    const Case cases[] = {
        {"vgerTunDepth", "5", P::TuningDepth, 5, "5"},
        {"vgerTunDepth", "22", P::TuningDepth, 5, "5"}, // deeper than the controller tunes
        {"vgerIntModFreq", "2,5 K", P::IntModFrequency, 2500, "2,5 K"},
        {"vgerIntModFreq", "1 Meg", P::IntModFrequency, 2500, "2,5 K"}, // not one point fits
        {"vgerIntModFreq", "abc", P::IntModFrequency, 2500, "2,5 K"},
        {"vgerIntFreqDev", "10 K", P::IntFreqDeviation, 10e3, "10 K"},
        {"vgerIntPhaseDev", "30", P::IntPhaseDeviation, 30, "30 "},
        {"vgerIntDepth", "80", P::IntAMDepth, 80, "80 "},
        {"vgerIntDepth", "120", P::IntAMDepth, 80, "80 "},
        {"vgerExtFreqDev", "12", P::ExtDepth, 12, "12"},
        {"vgerExtPhaseDev", "40", P::ExtDepth, 12, ""}, // the modulated parameter is the frequency
        {"vgerDDSModFreq", "20 K", P::DDSModFrequency, 20e3, "20 K"},
        {"vgerDDSFreqDev", "5 K", P::DDSFreqDeviation, 5e3, "5 K"},
        {"vgerDDSPhaseDev", "45", P::DDSPhaseDeviation, 45, "45 "},
        {"vgerDDSMinPoints", "100", P::DDSMinPoints, 100, "100"},
        {"vgerLFMHigh", "30 Meg", P::SweepUpper, 30e6, "30 Meg"},
        {"vgerLFMHigh", "300 Meg", P::SweepUpper, 30e6, "30 Meg"},
        {"vgerLFMT0", "1000", P::SweepT0, 1000, "1000"},
        {"vgerLFMT1", "1,5", P::SweepT1, 0, "0"}, // times are whole
        {"vgerLFMT2", "3000", P::SweepT2, 3000, "3000"},
        {"vgerLFMT3", "40", P::SweepT3, 40, "40"},
        {"vgerKeyT2", "400", P::KeyTime2, 400, "400"},
        {"vgerKeyF3", "7 Meg", P::KeyFreq3, 7e6, "7 Meg"},
        {"vgerKeyPh4", "350", P::KeyPhase4, 350, "350 "},
        {"vgerKeyPh4", "360", P::KeyPhase4, 350, "350 "},
    };
    // The cases share one channel and run in order, so a refused entry keeps the value of the case
    // before it: 22 leaves depth 5, "1 Meg" and "abc" leave 2,5 K, 120 leaves 80, and 360 leaves
    // 350.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Row) + " <- " + c.Typed.toStdString());
        EnterInto(GridA(), c.Row, c.Typed);
        EXPECT_DOUBLE_EQ(GetChannelParam(a, c.Param), c.Value);
        EXPECT_EQ(RowText(GridA(), c.Row), c.Shown);
    }
}

TEST_F(ChannelPanels, ChoiceRowsPickTheirValues)
{
    using P = TChannelParam;
    struct Case {
        const char* Row;
        const char* Item;
        P Param;
        double Value;
    };
    const Case cases[] = {
        {"vgerTunParam", "Фаза", P::TuningParam, kpPhase},
        {"vgerExtParam", "Уровень", P::ExtParam, kpLevel},
        {"vgerIntParam", "Уровень", P::IntParam, kpLevel},
        {"vgerIntFunc", "Треугольник", P::IntShape, 1},
        {"vgerDDSParam", "Фаза", P::DDSParam, kpPhase},
        {"vgerDDSFunc", "Меандр", P::DDSShape, 2},
        {"vgerDDSHalf", nullptr, P::DDSHalfPeriod, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Row);
        // The half-period row is a check box, so its case chooses true instead of an item.
        GridA().ChooseValue(GridA().Row(c.Row), c.Item ? TGridValue(c.Item) : TGridValue::FromBool(true));
        EXPECT_EQ(GetChannelParam(a, c.Param), c.Value);
    }
    // the depth of external modulation now shows in the level's row
    EXPECT_EQ(RowText(GridA(), "vgerExtDepth"), "0");
    EXPECT_EQ(RowText(GridA(), "vgerExtFreqDev"), "");

    // keying: two or four symbols of frequency or phase
    GridA().ChooseValue(GridA().Row("vgerKeyMode"), "4FSK");
    EXPECT_EQ(GetChannelParam(a, P::KeySymbols), 4.0);
    // Four-symbol frequency keying also sets the DDS parameter to frequency, and the panel shows
    // that choice.
    EXPECT_EQ(GetChannelParam(a, P::DDSParam), kpFrequency);
    EXPECT_EQ(RowText(GridA(), "vgerDDSParam"), "Частота");
}

TEST_F(ChannelPanels, AModeRowAppliesAnOpenChannelOnly)
{
    // A mode row changed on a closed channel sends nothing.
    EnterInto(GridA(), "vgerLFMHigh", "20 Meg");
    EXPECT_TRUE(link.Writes().empty());

    GridA().ChooseValue(GridA().Row("vgerChMode"), "ЛЧМ");
    GridA().ChooseValue(GridA().Row("vgerChOpen"), TGridValue::FromBool(true));
    link.ClearWrites();
    EnterInto(GridA(), "vgerLFMT0", "500");
    const RecordingLink::Bytes sent = link.Opcodes();
    // After LFM is chosen and the channel opened, a single mode-row entry yields exactly one apply
    // pass.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 0xF0), 1);
    EXPECT_EQ(sent.back(), 0x83); // the sweep's start closes the pass
}

// Both channels in internal modulation share the table memory: a modulation frequency only one
// channel alone could run at raises the divider error, is taken back, and nothing is sent.
TEST_F(ChannelPanels, AnUntimedModulationFrequencyIsTheDividerErrorAndSendsNothing)
{
    gen.SetCheckBeforeApply(true);
    for (TKelvoChannel* channel : {&a, &b}) {
        channel->SetMode(cmIntModulation);
        channel->SetOpen(true);
    }
    // Clears the writes from opening both channels, so the final check covers only the edit.
    link.ClearWrites();
    TypeInto(GridA(), "vgerIntModFreq", "100 K");
    EXPECT_THROW(GridA().PostEdit(), TDividerOverflowError);
    // Cancelling the edit restores the previous 1 K in both the channel and the row.
    GridA().CancelEdit();
    EXPECT_EQ(GetChannelParam(a, TChannelParam::IntModFrequency), 1000.0);
    EXPECT_EQ(RowText(GridA(), "vgerIntModFreq"), "1 K");
    EXPECT_TRUE(link.Writes().empty());
}

TEST_F(ChannelPanels, TheLowerSweepFrequencyIsTheSines)
{
    a.SetOpen(true);
    EnterInto(GridA(), "vgerSinF", "5 Meg");
    Update(*panelA);
    EXPECT_EQ(RowText(GridA(), "vgerLFMLow"), "5 Meg");
    // The lower sweep frequency follows the sine frequency after Update and cannot be opened for
    // editing.
    EXPECT_FALSE(GridA().OpenEditor(GridA().Row("vgerLFMLow")));
}

} // namespace
