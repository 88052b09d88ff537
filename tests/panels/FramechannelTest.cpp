#include <gtest/gtest.h>

#include <memory>

#include "FakeTickSource.h"
#include "PanelTestSupport.h"
#include "RecordingLink.h"
#include "common/DecimalSeparator.h"
#include "model/Kelvo.h"
#include "model/KelvoChannel.h"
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
        gen.FEventSink = this;
        panelA = std::make_unique<TfrmChannelFrame>(nullptr, gen.ChannelA());
        panelB = std::make_unique<TfrmChannelFrame>(nullptr, gen.ChannelB());
        link.ClearWrites();
    }

    ~ChannelPanels() override { gen.FEventSink = nullptr; }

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
        QString Shown; // with the DDS modulation's initial table keying
    };
    const Case cases[] = {
        {"Подстройка", cmTuning, "Подстройка"},
        {"Внешняя модуляция", cmExtModulation, "Внешняя модуляция"},
        {"Модуляция МК", cmIntModulation, "Модуляция МК"},
        {"Модуляция ЦВС", cmDDSModulation, "Модуляция ЦВС"},
        {"ЛЧМ", cmLFM, "ЛЧМ"},
        {"xySK", cmDDSModulation, "Модуляция ЦВС"},
        {"Синус", cmSine, "Синус"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Item.toStdString());
        if (c.Mode == cmDDSModulation)
            a.SetMode(cmSine); // so that the choice is a change of mode
        GridA().ChooseValue(GridA().Row("vgerChMode"), TGridValue(c.Item.toStdString()));
        EXPECT_EQ(a.GetMode(), c.Mode);
        EXPECT_EQ(RowText(GridA(), "vgerChMode"), c.Shown);
    }
}

TEST_F(ChannelPanels, TheKeyingDecidesBetweenTheTwoDDSItems)
{
    ASSERT_TRUE(a.DDSModulation()->SetKeying(kkFourSymbols));
    GridA().ChooseValue(GridA().Row("vgerChMode"), "Модуляция ЦВС");
    EXPECT_EQ(a.GetMode(), cmDDSModulation);
    EXPECT_EQ(RowText(GridA(), "vgerChMode"), "xySK");
    EXPECT_EQ(TfrmChannelFrame::IndexOfMode(a), 6);

    // already in DDS modulation: the other item changes nothing and keeps the chosen text
    stateEvents = 0;
    GridA().ChooseValue(GridA().Row("vgerChMode"), "Модуляция ЦВС");
    EXPECT_EQ(stateEvents, 0);
    EXPECT_EQ(a.GetMode(), cmDDSModulation);
    EXPECT_EQ(RowText(GridA(), "vgerChMode"), "Модуляция ЦВС");
}

TEST_F(ChannelPanels, OpeningAChannelClosesAClashingPartnerAndUnticksItsRow)
{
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
    TypeInto(GridA(), "vgerSinF", "3 Meg");
    Update(*panelA);
    EXPECT_EQ(a.GetFrequency(), 3e6);
    ASSERT_NE(GridA().InplaceEditor(), nullptr);
    EXPECT_EQ(GridA().InplaceEditor()->EditingText(), "3 Meg");
}

} // namespace
