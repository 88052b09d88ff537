#pragma once

#include <cstdint>
#include <functional>

#include <QWidget>

class QAction;
class QTreeView;
class QToolBar;
class TCurveListModel;

// The list of the curves that the graphs panel holds; the current one is marked with "*".
// Adds, deletes and selects curves through the graphs panel.
class TfrmAPFSeriesFrame : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAPFSeriesFrame(QWidget* owner);
    ~TfrmAPFSeriesFrame() override;

    void SetCurveCount(std::uint16_t count);
    // Makes the selected item the current curve.
    void SelectFocusedCurve();

    // What sounds when the properties dialog closes with OK; the 450 Hz tone unless replaced.
    void SetToneHandler(std::function<void()> tone);

    QToolBar* barMngrBar1 = nullptr;
    QAction* barBtnAddSeries = nullptr;
    QAction* barBtnEditSeries = nullptr;
    QAction* barBtnDelSeries = nullptr;
    // A report view of one column, "График".
    QTreeView* listView = nullptr;

private:
    int SelectedIndex() const;
    void barBtnAddSeriesClick();
    void barBtnEditSeriesClick();
    void barBtnDelSeriesClick();
    void listViewDblClick();
    void listViewKeyPress(int character);

    TCurveListModel* FModel = nullptr; // owned by the form
    std::function<void()> FTone;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The single curve list; set by the main window when it builds the layout.
extern TfrmAPFSeriesFrame* frmAPFSeriesFrame;
