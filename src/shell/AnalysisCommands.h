#pragma once

#include <QObject>
#include <QPointer>

#include <optional>

#include "analysis/ResponseAnalysis.h"

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QWidget;
class TCurveModel;
class TfrmAPFGraphsFrame;

// The window's commands that read the analysis of the current curve: the analysis line in the
// status bar ("Вид" → "Анализ кривой"), and in "Курсор" → "Активный курсор" the moves of the
// active cursor to the maximum, the minimum and the -3 dB points, and "Следить за максимумом",
// which keeps it on the peak after every sweep. The figures are the analysis' own; nothing here
// works them out again.
class TAnalysisCommands : public QObject {
    Q_OBJECT
public:
    // The items are the window's children, named as its own items are.
    TAnalysisCommands(QWidget* window, TCurveModel& curves, QStatusBar* statusBar, QMenu* view, QMenu* cursor);

    // The graphs panel of a new layout, whose cursors the commands move.
    void Attach(TfrmAPFGraphsFrame& graphs);

    QLabel* AnalysisLine() const { return FLine; }

    QAction* barBtn_ViewAPF_AnalysisLine = nullptr;
    QAction* dxBar_APFCursor_ToPeak = nullptr;
    QAction* dxBar_APFCursor_ToMinimum = nullptr;
    QAction* dxBar_APFCursor_ToLowerEdge = nullptr;
    QAction* dxBar_APFCursor_ToUpperEdge = nullptr;
    QAction* dxBar_APFCursor_TrackPeak = nullptr;

private:
    // The analysis of the current curve, worked out once per change of it.
    const std::optional<Vo::Analysis::TResponseAnalysis>& CurrentAnalysis() const;
    // Moves the active cursor to what pick finds in the analysis; nothing when it finds nothing.
    template <class TPick>
    void MoveActiveCursor(TPick pick);
    void MoveCursorToPeak(bool right);
    void TrackPeakClick(bool on);
    void ShowAnalysisLine();

    TCurveModel& FCurves;
    QLabel* FLine;
    QPointer<TfrmAPFGraphsFrame> FGraphs;
    bool FTrackRight = false; // the cursor kept on the peak: the one active when tracking began
    mutable std::optional<std::optional<Vo::Analysis::TResponseAnalysis>> FAnalysis; // none: stale
};
