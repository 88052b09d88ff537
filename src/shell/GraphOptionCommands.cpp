/*
 * Adds the checkable view, graph and cursor options of the graphs panel to the window's menus.
 * Each option is stored with a pointer to the panel member it calls. A click calls that member on
 * the attached panel. Attach replays every stored option's tick onto a new panel, so a new layout
 * shows the options as the menus do. The log-axis item also follows the panel, which reports
 * changes to that option through its LogFreqAxisChanged signal.
 */
#include "shell/GraphOptionCommands.h"

#include <QAction>
#include <QMenu>

#include "graphs/Frameapfgraphs.h"
#include "graphs/Frameapfgrsettings.h"
#include "shell/MenuItem.h"

TGraphOptionCommands::TGraphOptionCommands(QWidget* window, QMenu* view, QMenu* graph, QMenu* cursor)
    : QObject(window), FWindow(window)
{
    using G = TfrmAPFGraphsFrame;
    view->addSeparator();
    barBtn_ViewAPF_GroupDelay =
        AddToggle(view, "barBtn_ViewAPF_GroupDelay", QStringLiteral("ГВЗ, нс"), &G::ShowGroupDelayGraph);
    barBtn_ViewAPF_MarkerStrips = AddToggle(view, "barBtn_ViewAPF_MarkerStrips",
                                            QStringLiteral("Показания курсоров под графиками"), &G::SetMarkerStrips);
    barBtn_GraphAPF_LogFreqAxis = AddToggle(graph, "barBtn_GraphAPF_LogFreqAxis",
                                            QStringLiteral("Логарифмическая шкала частот"), &G::SetLogFreqAxis);
    // Moves the log-axis item to follow the fixed-axis item; if the menu has no item by that name,
    // it stays where AddToggle added it, at the end.
    PutAfter(graph, "barBtn_GraphAPF_FixedFreqAxis", barBtn_GraphAPF_LogFreqAxis);
    graph->addSeparator();
    barBtn_GraphAPF_ClipArrows = AddToggle(graph, "barBtn_GraphAPF_ClipArrows",
                                           QStringLiteral("Стрелки за краем графика"), &G::SetClipArrows);
    barBtn_GraphAPF_FitPhaseAxis = AddToggle(graph, "barBtn_GraphAPF_FitPhaseAxis",
                                             QStringLiteral("Ось фазы — по первому измерению"), &G::SetFitPhaseAxisOnce);
    barBtn_GraphAPF_PhaseLagNegative = AddToggle(graph, "barBtn_GraphAPF_PhaseLagNegative",
                                                 QStringLiteral("Фаза: запаздывание — минус"), &G::SetPhaseLagNegative);
    // The operator turned the sign round: the fixed phase axis turns with the traces. A new layout
    // takes the sign without this, its rows being remembered as they were shown.
    connect(barBtn_GraphAPF_PhaseLagNegative, &QAction::triggered, this, [this] {
        // Only on a click; when a layout is attached, Attach passes the sign without mirroring, as
        // the comment above explains.
        if (FGraphs && frmAPFGrSettingsFrame)
            frmAPFGrSettingsFrame->MirrorPhaseAxis();
    });
    cursor->addSeparator();
    dxBar_APFCursor_MarkerLabels =
        AddToggle(cursor, "dxBar_APFCursor_MarkerLabels", QStringLiteral("Подписи курсоров"), &G::SetMarkerLabels);
}

QAction* TGraphOptionCommands::AddToggle(QMenu* menu, const char* name, const QString& caption, TSetter apply)
{
    QAction* action = AddMenuItem(FWindow, menu, name, caption, true);
    // Does nothing until a panel is attached; the tick is still recorded by the action, so Attach
    // applies it later.
    connect(action, &QAction::triggered, this, [this, apply](bool on) {
        if (FGraphs)
            (FGraphs->*apply)(on);
    });
    // Kept so Attach can replay this option on every new panel.
    FToggles.push_back({action, apply});
    return action;
}

void TGraphOptionCommands::PutAfter(QMenu* menu, const char* name, QAction* action)
{
    const QList<QAction*> items = menu->actions();
    for (int i = 0; i < items.size(); ++i) {
        if (items[i]->objectName() != QLatin1String(name))
            continue;
        // Taken out first and put back before the item that followed the named one, or at the end
        // when the named item was last.
        menu->removeAction(action);
        if (i + 1 < items.size())
            menu->insertAction(items[i + 1], action);
        else
            menu->addAction(action);
        return;
    }
}

void TGraphOptionCommands::Attach(TfrmAPFGraphsFrame& graphs)
{
    FGraphs = &graphs;
    // The panel may switch the axis on its own, and this keeps the menu tick in step with it.
    connect(&graphs, &TfrmAPFGraphsFrame::LogFreqAxisChanged, barBtn_GraphAPF_LogFreqAxis, &QAction::setChecked);
    for (const TToggle& toggle : FToggles)
        (graphs.*toggle.Apply)(toggle.Action->isChecked());
    // The group-delay axis and aperture settings are applied as well, through the settings frame,
    // when it exists.
    if (frmAPFGrSettingsFrame) {
        frmAPFGrSettingsFrame->ApplyGroupDelayAxisSettings();
        frmAPFGrSettingsFrame->ApplyGroupDelayAperture();
    }
}
