// The generator half of the window: reachable through --generator or the remembered option,
// its panels applied to the simulated instrument, and the dock that shows what the instrument does.
#include "ShellFixture.h"

#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QTextBrowser>
#include <QTreeWidget>

#include "ScratchFolder.h"
#include "TestApplication.h"
#include "model/DividerOverflowError.h"
#include "model/KelvoChannel.h"
#include "panels/Framechannel.h"
#include "panels/Framesimoutputs.h"
#include "shell/CommandLine.h"
#include "shell/HelpWindow.h"
#include "shell/Settings.h"
#include "widgets/PropertyGrid.h"

namespace {

// The operator's helpers for the generator layout: switching mode, finding a channel panel by
// number, and reading rows from the simulator's outputs dock.
class GeneratorWindowTest : public MainWindowTest {
protected:
    // The generator layout after connecting, as the operator reaches it.
    void OpenGeneratorLayout()
    {
        Connect();
        // The generator mode button only works when it is enabled, which each test arranges
        // beforehand with FAllowGenerator or the option.
        ASSERT_TRUE(Action("barBtn_Mode_Gen")->isEnabled());
        Action("barBtn_Mode_Gen")->trigger();
        ProcessEvents();
        ASSERT_EQ(FWindow->Generator()->GetMode(), Vo::kmGenerator);
    }
    TfrmChannelFrame* Panel(int number) const
    {
        // Gives null when no panel has that number, which lets the caller assert on it.
        for (TfrmChannelFrame* panel : FWindow->findChildren<TfrmChannelFrame*>())
            if (panel->Number() == number)
                return panel;
        return nullptr;
    }
    TfrmSimOutputsFrame* Outputs() const { return FWindow->findChild<TfrmSimOutputsFrame*>(); }
    QString Line(int number, const char* caption) const
    {
        QTreeWidget* tree = Outputs()->Channel(number);
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0) == QString::fromUtf8(caption))
                return tree->topLevelItem(i)->text(1);
        return QStringLiteral("(none)");
    }
    static void Choose(TfrmChannelFrame* panel, const char* row, const TGridValue& value)
    {
        // The value is chosen through the grid as the operator would, and events are then run so
        // the change reaches the simulator.
        panel->Grid()->ChooseValue(panel->Grid()->Row(QString::fromLatin1(row)), value);
        ProcessEvents();
    }

    ScratchFolder FFolder;
};

TEST_F(GeneratorWindowTest, TheCommandLineAllowsTheGeneratorForOneRun)
{
    EXPECT_TRUE(TCommandLine::Parse({"--generator"}).Generator);
    EXPECT_FALSE(TCommandLine::Parse({"--simulate"}).Generator);
    EXPECT_TRUE(TCommandLine::Usage().contains(QStringLiteral("--generator")));

    // Allowing the generator for one run enables the mode button but leaves the option unticked,
    // as the expectations that follow check.
    FAllowGenerator = true;
    MakeWindow();
    // the start is the usual one: frequency-response mode, the option not ticked
    EXPECT_EQ(FWindow->Generator()->GetMode(), Vo::kmAPFVar);
    EXPECT_TRUE(Action("barBtn_Mode_APFVar")->isChecked());
    EXPECT_FALSE(Action("barBtn_Gen_AllowGenerator")->isChecked());
    EXPECT_TRUE(Action("barBtn_Mode_Gen")->isEnabled());

    OpenGeneratorLayout();
    ASSERT_NE(Panel(1), nullptr);
    ASSERT_NE(Panel(2), nullptr);
    ASSERT_NE(Outputs(), nullptr);
    auto* dock = qobject_cast<QDockWidget*>(Outputs()->parentWidget());
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Имитатор: выходы"));

    // and back to the meter
    Action("barBtn_Mode_APFVar")->trigger();
    ProcessEvents();
    // Leaving generator mode removes the outputs dock, and the simulator goes back to
    // frequency-response mode.
    EXPECT_EQ(Outputs(), nullptr);
    EXPECT_TRUE(FSim->IsFrequencyResponseMode());
}

TEST_F(GeneratorWindowTest, TheOptionIsRememberedAndForgottenWithTheSettings)
{
    const QString file = QString::fromStdString((FFolder / "tarven.conf").string());
    // The settings live in a file in the scratch folder, so a second window can read what the
    // first one stored.
    FSettings = TSettings::InFile(file);
    MakeWindow();
    QAction* option = Action("barBtn_Gen_AllowGenerator");
    EXPECT_FALSE(Action("barBtn_Mode_Gen")->isEnabled());
    option->trigger();
    EXPECT_TRUE(Action("barBtn_Mode_Gen")->isEnabled());
    // The first window is closed and its events run before it is destroyed. The next window then
    // reads the same file.
    FWindow->close();
    ProcessEvents();
    FWindow.reset();

    FSettings = TSettings::InFile(file);
    MakeWindow();
    EXPECT_TRUE(Action("barBtn_Gen_AllowGenerator")->isChecked());
    EXPECT_TRUE(Action("barBtn_Mode_Gen")->isEnabled());
    // A remembered option enables the mode but does not start in it: the start is still
    // frequency-response mode.
    EXPECT_EQ(FWindow->Generator()->GetMode(), Vo::kmAPFVar);

    // Resetting the settings unticks the option and disables the mode button again.
    Action("barBtn_Gen_ResetSettings")->trigger();
    ProcessEvents();
    EXPECT_FALSE(Action("barBtn_Gen_AllowGenerator")->isChecked());
    EXPECT_FALSE(Action("barBtn_Mode_Gen")->isEnabled());
}

TEST_F(GeneratorWindowTest, TheOptionSitsInTheMenuThatHoldsTheModes)
{
    MakeWindow();
    auto* menu = FWindow->findChild<QMenu*>(QStringLiteral("dxBarSubGen"));
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    for (QAction* action : menu->actions())
        captions << action->text();
    const int modes = captions.indexOf(QStringLiteral("Режим"));
    ASSERT_GE(modes, 0);
    // The option has to be the item right after the modes entry in the menu.
    EXPECT_EQ(captions.value(modes + 1), QStringLiteral("Разрешить режим генератора"));
}

TEST_F(GeneratorWindowTest, TheSimulatorDockShowsWhatThePanelsSet)
{
    FAllowGenerator = true;
    MakeWindow();
    OpenGeneratorLayout();
    EXPECT_EQ(Line(1, "Выход"), QStringLiteral("закрыт"));

    Choose(Panel(1), "vgerChMode", "ЛЧМ");
    Choose(Panel(1), "vgerChOpen", TGridValue::FromBool(true));
    EXPECT_EQ(Line(1, "Выход"), QStringLiteral("открыт"));
    EXPECT_EQ(Line(1, "Режим"), QStringLiteral("ЛЧМ"));
    EXPECT_EQ(Line(1, "Частота, Гц"), QStringLiteral("1 Meg"));

    Choose(Panel(2), "vgerChMode", "xySK");
    Choose(Panel(2), "vgerKeyMode", "4PSK");
    Choose(Panel(2), "vgerChOpen", TGridValue::FromBool(true));
    EXPECT_EQ(Line(2, "Режим"), QStringLiteral("xySK"));
    EXPECT_EQ(Line(2, "Параметр"), QStringLiteral("фаза"));
    EXPECT_EQ(Line(2, "Символов"), QStringLiteral("4"));
    EXPECT_EQ(Line(2, "Символ 2"), QStringLiteral("180.00°, T2 = 1000"));
    EXPECT_EQ(Outputs()->ErrorLabel()->text(), QStringLiteral("Ошибка протокола: нет"));
    // The simulator found nothing wrong in what the window sent, and the dock's error label
    // agrees.
    EXPECT_TRUE(FSim->ProtocolErrors().empty()) << FSim->ProtocolErrorText();

    // closed with the view command, brought back by it
    auto* dock = qobject_cast<QDockWidget*>(Outputs()->parentWidget());
    // Once closed, the dock only comes back through the view command.
    dock->close();
    Action("barBtn_ViewGen_SimOutputs")->trigger();
    EXPECT_TRUE(dock->isVisible());
}

TEST_F(GeneratorWindowTest, TheDividerErrorGoesToTheErrorBoxAndTheInstrumentKeepsItsSettings)
{
    std::vector<QString> boxes;
    // Error boxes are captured into a local list instead of being shown.
    TestApplication().SetErrorBox([&](const QString& text) { boxes.push_back(text); });
    FAllowGenerator = true;
    MakeWindow();
    OpenGeneratorLayout();
    for (int number : {1, 2}) {
        Choose(Panel(number), "vgerChMode", "Модуляция МК");
        Choose(Panel(number), "vgerChOpen", TGridValue::FromBool(true));
    }
    const std::size_t framesBefore = FSim->Frames().size();

    // a frequency one channel alone could run at, but not two sharing the table memory
    TPropertyGrid* grid = Panel(1)->Grid();
    ASSERT_TRUE(grid->OpenEditor(grid->Row(QStringLiteral("vgerIntModFreq"))));
    grid->InplaceEditor()->SetEditingText(QStringLiteral("100 K"));
    // The exception thrown by the edit is passed to the application's own handler, as happens when
    // an event throws.
    try {
        grid->PostEdit();
    } catch (...) {
        TTarvenApplication::ShowException(std::current_exception());
    }
    // The rejected text is dropped, so the row goes back to its applied value.
    grid->CancelEdit();
    ProcessEvents();
    // The hook captures the local list by reference, so it is removed before that list goes out of
    // scope.
    TestApplication().SetErrorBox(nullptr);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], QString::fromUtf8(Vo::TDividerOverflowError::kText));
    // No frame is sent to the instrument for the rejected frequency, and the row and the channel
    // mode stay as they were.
    EXPECT_EQ(FSim->Frames().size(), framesBefore);
    EXPECT_EQ(TPropertyGrid::ValueText(grid->Row(QStringLiteral("vgerIntModFreq"))), QStringLiteral("1 K"));
    EXPECT_EQ(FSim->Channel(1).Mode, Vo::cmIntModulation);
}

TEST_F(GeneratorWindowTest, CouplingTheChannelsIsAppliedAtOnce)
{
    FAllowGenerator = true;
    MakeWindow();
    OpenGeneratorLayout();
    for (int number : {1, 2}) {
        Choose(Panel(number), "vgerChMode", "Внешняя модуляция");
        Choose(Panel(number), "vgerChOpen", TGridValue::FromBool(true));
    }
    // The opcode of the last frame before coupling, kept as the baseline.
    ASSERT_EQ(FSim->Opcodes().back(), 0x8F);
    auto* menu = FWindow->findChild<QMenu*>(QStringLiteral("dxBarSubCoupling"));
    ASSERT_NE(menu, nullptr);
    Action("barBtn_Ch_CoupleExtMod")->trigger();
    EXPECT_EQ(FWindow->Generator()->GetCoupling(), Vo::kcExtModulation);
    // Coupling sends its own opcode at once, with no other command needed.
    EXPECT_EQ(FSim->Opcodes().back(), 0xB2);
    EXPECT_TRUE(FSim->ProtocolErrors().empty()) << FSim->ProtocolErrorText();
}

TEST_F(GeneratorWindowTest, TheHelpHasAPageOnTheGeneratorReachedFromTheContents)
{
    MakeWindow();
    QTextBrowser* browser = FWindow->HelpWindow()->Browser();
    browser->setSource(THelpWindow::DefaultTopic());
    // The contents page must link to the generator page.
    EXPECT_TRUE(browser->toHtml().contains(QStringLiteral("generator.html")));
    browser->setSource(QUrl(QStringLiteral("qrc:/help/generator.html")));
    const QString page = browser->toPlainText();
    EXPECT_TRUE(page.contains(QStringLiteral("Разрешить режим генератора")));
    EXPECT_TRUE(page.contains(QStringLiteral("tarven-gen")));
    EXPECT_TRUE(page.contains(QStringLiteral("Имитатор: выходы")));
}

} // namespace
