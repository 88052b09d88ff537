// Curve options of the main window: the legend on both graphs and distinct colours for new
// curves. Both are off until asked for; the curve model and the graphs panel do the work.

#include "shell/Main.h"

#include <QAction>
#include <QMenu>

#include "graphs/CurveModel.h"
#include "graphs/Frameapfgraphs.h"

void TfrmMain::AddCurveOptionItems(QMenu* graphMenu)
{
    barBtn_GraphAPF_Legend = AddAction(graphMenu, "barBtn_GraphAPF_Legend", QStringLiteral("Легенда"), true);
    barBtn_GraphAPF_DistinctColours = AddAction(graphMenu, "barBtn_GraphAPF_DistinctColours",
                                                QStringLiteral("Новые кривые — разными цветами"), true);
    OnClick(barBtn_GraphAPF_Legend, &TfrmMain::barBtn_GraphAPF_LegendClick);
    OnClick(barBtn_GraphAPF_DistinctColours, &TfrmMain::barBtn_GraphAPF_DistinctColoursClick);
}

void TfrmMain::barBtn_GraphAPF_LegendClick()
{
    if (frmAPFGraphsFrame)
        frmAPFGraphsFrame->SetLegendShown(barBtn_GraphAPF_Legend->isChecked());
}

void TfrmMain::barBtn_GraphAPF_DistinctColoursClick()
{
    FCurves->SetDistinctColours(barBtn_GraphAPF_DistinctColours->isChecked());
}
