#include "shell/GraphOptionCommands.h"

#include <QAction>
#include <QMenu>

#include "graphs/Frameapfgraphs.h"

TGraphOptionCommands::TGraphOptionCommands(QWidget* window, QMenu* graph, QMenu* cursor)
    : QObject(window), FWindow(window)
{
    barBtn_GraphAPF_LogFreqAxis =
        AddToggle(graph, "barBtn_GraphAPF_LogFreqAxis", QStringLiteral("Логарифмическая шкала частот"));
    PutAfter(graph, "barBtn_GraphAPF_FixedFreqAxis", barBtn_GraphAPF_LogFreqAxis);
    cursor->addSeparator();
    dxBar_APFCursor_MarkerLabels = AddToggle(cursor, "dxBar_APFCursor_MarkerLabels", QStringLiteral("Подписи курсоров"));

    connect(barBtn_GraphAPF_LogFreqAxis, &QAction::triggered, this, &TGraphOptionCommands::LogFreqAxisClick);
    connect(dxBar_APFCursor_MarkerLabels, &QAction::triggered, this, &TGraphOptionCommands::MarkerLabelsClick);
}

QAction* TGraphOptionCommands::AddToggle(QMenu* menu, const char* name, const QString& caption)
{
    auto* action = new QAction(caption, FWindow);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(true);
    menu->addAction(action);
    return action;
}

void TGraphOptionCommands::PutAfter(QMenu* menu, const char* name, QAction* action)
{
    const QList<QAction*> items = menu->actions();
    for (int i = 0; i < items.size(); ++i) {
        if (items[i]->objectName() != QLatin1String(name))
            continue;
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
    connect(&graphs, &TfrmAPFGraphsFrame::LogFreqAxisChanged, barBtn_GraphAPF_LogFreqAxis, &QAction::setChecked);
    LogFreqAxisClick();
    MarkerLabelsClick();
}

void TGraphOptionCommands::LogFreqAxisClick()
{
    if (FGraphs)
        FGraphs->SetLogFreqAxis(barBtn_GraphAPF_LogFreqAxis->isChecked());
}

void TGraphOptionCommands::MarkerLabelsClick()
{
    if (FGraphs)
        FGraphs->SetMarkerLabels(dxBar_APFCursor_MarkerLabels->isChecked());
}
