// The generator commands added to the menus: coupling of the channels, and with the
// simulated instrument the dock "Имитатор: выходы" that shows what the frames did.

#include "shell/Main.h"

#include <QAction>
#include <QMenu>

#include "panels/Framesimoutputs.h"
#include "shell/CouplingMenu.h"

void TfrmMain::BuildGeneratorCommands(QMenu* viewMenu, QMenu* channelMenu)
{
    channelMenu->addSeparator();
    channelMenu->addMenu(new TCouplingMenu([this]() -> Vo::TKelvo& { return *FGenerator; }, this));
    if (FOptions.SimInstrument) {
        barBtn_ViewGen_SimOutputs =
            AddAction(viewMenu, "barBtn_ViewGen_SimOutputs", QStringLiteral("Имитатор: выходы"));
        OnClick(barBtn_ViewGen_SimOutputs, &TfrmMain::barBtn_ViewGen_SimOutputsClick);
    }
}

void TfrmMain::ShowSimOutputsPanel()
{
    if (!FOptions.SimInstrument)
        return;
    CreateDockPanel(FPanelSimOutputs, QStringLiteral("Имитатор: выходы"), 600, 260, nullptr, TDockPlace::Bottom);
    FFrameSimOutputs = new TfrmSimOutputsFrame(FPanelSimOutputs, *FOptions.SimInstrument);
    PutIntoPanel(FPanelSimOutputs, FFrameSimOutputs);
}

void TfrmMain::barBtn_ViewGen_SimOutputsClick()
{
    ShowDockPanel(FPanelSimOutputs);
}
