/*
 * Serves menu commands and a status-bar label from one cached analysis of the current curve.
 * FAnalysis holds two levels of optional: the outer one is empty when the cache is stale, and the
 * inner one is empty when AnalyzeResponse found nothing. The model's CurrentChanged signal, and
 * PointsChanged for the current curve, clear the cache. CurrentAnalysis fills it again on the next
 * read. Cursor moves need a panel from Attach and do nothing before one is attached. "Следить"
 * re-moves the cursor through a connection that Attach makes after the panel's own, so it runs
 * after the panel has redrawn.
 */
#include "shell/AnalysisCommands.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

#include "analysis/ResponseAnalysis.h"
#include "graphs/AnalysisText.h"
#include "graphs/CurveModel.h"
#include "graphs/Frameapfgraphs.h"
#include "shell/MenuItem.h"

using Vo::Analysis::TResponseAnalysis;

TAnalysisCommands::TAnalysisCommands(QWidget* window, TCurveModel& curves, QStatusBar* statusBar, QMenu* view,
                                     QMenu* cursor)
    : QObject(window), FCurves(curves), FLine(new QLabel(statusBar))
{
    // The object name lets the label be found like the window's other widgets.
    FLine->setObjectName(QStringLiteral("statBarAPFVarAnalysis"));
    FLine->setContentsMargins(6, 0, 6, 0);
    // Hidden until the view item is ticked; ShowAnalysisLine keeps visibility and the item's state
    // in step.
    FLine->hide();
    statusBar->addPermanentWidget(FLine);

    barBtn_ViewAPF_AnalysisLine =
        AddMenuItem(window, view, "barBtn_ViewAPF_AnalysisLine", QStringLiteral("Анализ кривой"), true);

    cursor->addSeparator();
    QMenu* active = cursor->addMenu(QStringLiteral("Активный курсор"));
    active->setObjectName(QStringLiteral("dxBarSub_APFCursor_Active"));
    dxBar_APFCursor_ToPeak = AddMenuItem(window, active, "dxBar_APFCursor_ToPeak", QStringLiteral("На максимум"));
    dxBar_APFCursor_ToMinimum = AddMenuItem(window, active, "dxBar_APFCursor_ToMinimum", QStringLiteral("На минимум"));
    dxBar_APFCursor_ToLowerEdge =
        AddMenuItem(window, active, "dxBar_APFCursor_ToLowerEdge", QStringLiteral("На нижнюю точку -3 дБ"));
    dxBar_APFCursor_ToUpperEdge =
        AddMenuItem(window, active, "dxBar_APFCursor_ToUpperEdge", QStringLiteral("На верхнюю точку -3 дБ"));
    active->addSeparator();
    dxBar_APFCursor_TrackPeak =
        AddMenuItem(window, active, "dxBar_APFCursor_TrackPeak", QStringLiteral("Следить за максимумом"), true);

    connect(barBtn_ViewAPF_AnalysisLine, &QAction::triggered, this, &TAnalysisCommands::ShowAnalysisLine);
    connect(dxBar_APFCursor_ToPeak, &QAction::triggered, this,
            [this] { MoveActiveCursor([](const TResponseAnalysis& a) { return std::optional(a.Peak.Hz); }); });
    connect(dxBar_APFCursor_ToMinimum, &QAction::triggered, this,
            [this] { MoveActiveCursor([](const TResponseAnalysis& a) { return std::optional(a.Minimum.Hz); }); });
    connect(dxBar_APFCursor_ToLowerEdge, &QAction::triggered, this,
            [this] { MoveActiveCursor([](const TResponseAnalysis& a) { return a.LowerEdgeHz; }); });
    connect(dxBar_APFCursor_ToUpperEdge, &QAction::triggered, this,
            [this] { MoveActiveCursor([](const TResponseAnalysis& a) { return a.UpperEdgeHz; }); });
    connect(dxBar_APFCursor_TrackPeak, &QAction::triggered, this, &TAnalysisCommands::TrackPeakClick);

    // Made before any panel's: the analysis is stale before anything reads it.
    connect(&FCurves, &TCurveModel::CurrentChanged, this, [this] {
        // Only marks the cache stale; ShowAnalysisLine recomputes it when the line is shown, and
        // otherwise the work waits until a command reads it.
        FAnalysis.reset();
        ShowAnalysisLine();
    });
    connect(&FCurves, &TCurveModel::PointsChanged, this, [this](int index) {
        // Sweeps of curves other than the current one leave the cached analysis valid.
        if (!FCurves.IsCurrent(index))
            return;
        FAnalysis.reset();
        ShowAnalysisLine();
    });
}

void TAnalysisCommands::Attach(TfrmAPFGraphsFrame& graphs)
{
    FGraphs = &graphs;
    // Made after the panel's own, so the panel has drawn the sweep when the peak is looked for;
    // it ends with the panel.
    connect(&FCurves, &TCurveModel::PointsChanged, &graphs, [this](int index) {
        if (FCurves.IsCurrent(index) && dxBar_APFCursor_TrackPeak->isChecked())
            MoveCursorToPeak(FTrackRight);
    });
    // Brings the line up to date for the new layout.
    ShowAnalysisLine();
}

const std::optional<TResponseAnalysis>& TAnalysisCommands::CurrentAnalysis() const
{
    // The analysis is computed once and then reused until a signal in the constructor resets
    // FAnalysis; a curve with no result is cached as an empty inner optional, so it is not
    // analysed again either.
    if (!FAnalysis)
        FAnalysis = Vo::Analysis::AnalyzeResponse(FCurves.Current().Points);
    return *FAnalysis;
}

template <class TPick>
void TAnalysisCommands::MoveActiveCursor(TPick pick)
{
    // FGraphs is a QPointer, so it reads null both before Attach and after the panel is destroyed.
    if (!FGraphs)
        return;
    const std::optional<TResponseAnalysis>& analysis = CurrentAnalysis();
    if (!analysis)
        return;
    if (const std::optional<double> hz = pick(*analysis))
        FGraphs->MoveLevelCursorTo(FGraphs->RightCursorActive(), *hz);
}

void TAnalysisCommands::MoveCursorToPeak(bool right)
{
    const std::optional<TResponseAnalysis>& analysis = CurrentAnalysis();
    if (FGraphs && analysis)
        FGraphs->MoveLevelCursorTo(right, analysis->Peak.Hz);
}

void TAnalysisCommands::TrackPeakClick(bool on)
{
    // Switching tracking off needs nothing here: the PointsChanged handler checks the item's tick
    // on every sweep.
    if (!on || !FGraphs)
        return;
    FTrackRight = FGraphs->RightCursorActive();
    MoveCursorToPeak(FTrackRight);
}

void TAnalysisCommands::ShowAnalysisLine()
{
    // When the line is hidden it returns before CurrentAnalysis, so no analysis is done for a
    // label nobody sees.
    const bool shown = barBtn_ViewAPF_AnalysisLine->isChecked();
    FLine->setVisible(shown);
    if (!shown)
        return;
    const std::optional<TResponseAnalysis>& analysis = CurrentAnalysis();
    // An empty text when the analysis found nothing, so figures from an earlier curve do not stay
    // on the line.
    FLine->setText(analysis ? QString::fromStdString(AnalysisLineText(*analysis, FCurves.Current().Points))
                            : QString());
}
