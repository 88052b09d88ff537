#pragma once

#include <vector>

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QWidget;
class TfrmAPFGraphsFrame;

// The window's switches for what the graphs show beyond their first look, each a checkable menu
// item that starts in the state of the graphs' own look. The items outlive the layouts: every new
// graphs panel takes their states, and the items follow the panel when its rows switch them.
class TGraphOptionCommands : public QObject {
    Q_OBJECT
public:
    // The items are the window's children (named, as the window's own items are) and go into its
    // menus "Вид", "График" and "Курсор".
    TGraphOptionCommands(QWidget* window, QMenu* view, QMenu* graph, QMenu* cursor);

    // The graphs panel of a new layout (its settings panel built and its rows restored): it takes
    // the items' states and the rows of what the items add.
    void Attach(TfrmAPFGraphsFrame& graphs);

    QAction* barBtn_ViewAPF_GroupDelay = nullptr;
    QAction* barBtn_ViewAPF_MarkerStrips = nullptr;
    QAction* barBtn_GraphAPF_LogFreqAxis = nullptr;
    QAction* barBtn_GraphAPF_ClipArrows = nullptr;
    QAction* barBtn_GraphAPF_PhaseLagNegative = nullptr;
    QAction* barBtn_GraphAPF_FitPhaseAxis = nullptr;
    QAction* dxBar_APFCursor_MarkerLabels = nullptr;

private:
    using TSetter = void (TfrmAPFGraphsFrame::*)(bool);
    QAction* AddToggle(QMenu* menu, const char* name, const QString& caption, TSetter apply);
    // Moves an item of the menu to just after the item of that name (beside its kin).
    static void PutAfter(QMenu* menu, const char* name, QAction* action);

    struct TToggle {
        QAction* Action;
        TSetter Apply;
    };
    QWidget* FWindow;
    std::vector<TToggle> FToggles;
    QPointer<TfrmAPFGraphsFrame> FGraphs;
};
