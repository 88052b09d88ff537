#pragma once

#include <QMainWindow>
#include <QString>

#include <memory>

#include "model/Kelvo.h"
#include "shell/EventWait.h"
#include "shell/MainOptions.h"
#include "shell/RunGuard.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class TfrmChannelFrame;
class TfrmSimOutputsFrame;
class TGeneratorAccess;
class TAnalysisCommands;
class TGraphOptionCommands;
class THelpWindow;
class TCurveModel;
class TSettings;
struct TWindowMessage;

namespace Vo::Link {
class TFTD2xxDev;
}
namespace Vo::Log {
class TTextFileLog;
}

// The mouse cursor shapes the window sets for the whole application while it works.
enum class TScreenCursor { Default, HourGlass, AppStart };

// The main window: owns the log, the transport and the generator, answers the generator's
// events, and lays out menus, docking panels and status bars for the link state and the mode.
class TfrmMain : public QMainWindow, public Vo::IKelvoEvent {
    Q_OBJECT

public:
    explicit TfrmMain(TMainOptions options = {}, QWidget* parent = nullptr);
    ~TfrmMain() override;

    int OnGeneratorEvent(Vo::TKelvo* gen, int code) override;

    void UpdateView();
    void RebuildLayout();
    void SetScreenCursor(TScreenCursor shape);

    // A parameter row was typed in: the sweep is neither prepared nor calibrated any more.
    void APFParamsChanged();
    // Puts the measurement state into the status bar and the commands.
    void RefreshAPFCommands();
    // The last sweep as 1024 tab-separated lines of frequency, level and phase.
    void WriteTextReport(const QString& fileName);

    // Chooses "Подключиться", as the operator would.
    void Connect();
    // Shows the window where it was left last time; maximized the first time.
    void ShowAsRemembered();
    // The stored curves; they outlive the panels that show them.
    TCurveModel& Curves() const { return *FCurves; }

    Vo::TKelvo* Generator() const { return FGenerator.get(); }
    Vo::Link::TFTD2xxDev* Transport() const { return FTransport.get(); }
    const TRunGuard& RunGuard() const { return FRun; }
    bool SweepReady() const { return FSweepReady; }
    bool SweepCalibrated() const { return FSweepCalibrated; }
    bool NeedTau() const { return FNeedTau; }

    // Help commands in WinHelp numbering; false when the command is not for the help window.
    bool TheApplicationEventsHelp(int command, long data);
    THelpWindow* HelpWindow() const { return FHelp; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Work put off while a run lasts, one pending entry each.
    enum TDeferredWork : int { dwRebuild = 1, dwClose = 2, dwResetSettings = 4, dwDeviceLost = 8 };

    // construction
    void BuildSite();
    void ShowEmptySite();
    void BuildMenus();
    QMenu* BuildSimulatorMenu();
    void BuildStatusBars();
    void BuildAPFStatusPanels();
    void CreateDevice();
    void DestroyDevice();
    void FormCreate();

    // layouts
    void UpdateConnectButtons();
    void RequestRebuild();
    void ClearLayout();
    void ShowMainMenu(QMenuBar* bar);
    void ShowGenLayout();
    void ShowAPFLayout();
    enum class TDockPlace { Client, Left, Right, Bottom };
    // Nothing when the field holds a panel already. Client without a target is the site's centre.
    void CreateDockPanel(QWidget*& field, const QString& caption, int width, int height, QWidget* target,
                         TDockPlace place);
    void FreeDockPanel(QWidget*& field);
    void PutIntoPanel(QWidget* panel, QWidget* form);
    void ShowDockPanel(QWidget* panel);
    void ShowChannelStates();

    // Connects a menu item to a handler; an exception that escapes goes to the error box.
    void OnClick(QAction* action, void (TfrmMain::*handler)());

    // generator-mode commands
    void barBtn_Gen_ConnectClick();
    void barBtn_Gen_DisconnectClick();
    void barBtn_Mode_GenClick();
    void barBtn_Mode_APFVarClick();
    void barBtn_ExitClick();
    void UpdateChannels();
    void barBtn_ViewGen_ChAClick();
    void barBtn_ViewGen_ChBClick();
    void barBtn_ViewAPF_APFSettingsClick();
    void barBtn_ViewAPF_GrSettingsClick();
    void barBtn_ViewAPF_SeriesClick();
    void barBtn_ViewAPF_SeriesListClick();
    void barBtn_Help_ContentClick();
    void HelpOnFocus();

    // what the window tells the operator in a message box
    void TellOperator(const TWindowMessage& message);
    // The box about a device that left the bus, once the run under way (if any) has ended.
    void PostDeviceLostMessage();

    // frequency-response commands
    void SetStatusPanel(int panel, bool on);
    void SetProcessStatus(int n);
    // The last panel of the status bar: what went wrong with the last command, or nothing.
    void ShowStatusMessage(const char* text);
    void DisableAPFCommands(bool all);
    void PrepareSweep();
    // False when a sweep of the calibration brought nothing back.
    bool CalibrateSweep();
    void MeasureOnce();
    void MeasureContinuously();
    void SetLimitsByCursors(bool byA);
    void barBtn_APFVar_CalibrateClick();
    void barBtn_APFVar_MeasureClick();
    void barBtn_APFVar_PermanentMeasuringClick();
    void barBtn_APFVar_ShowClick();
    void barBtn_GraphAPF_ZoomModeClick();
    void barBtn_GraphAPF_FixedFreqAxisClick();
    void dxBar_APFCursor_CalibrLevelCursorClick();
    void dxBar_APFCursor_SynchroClick();
    void dxBar_APFCursor_ShowAlwaysClick();
    void dxBar_APFCursor_MeasLimsByAClick();
    void dxBar_APFCursor_MeasLimsByPhClick();
    void barBtn_APFGraphs_SaveAClick();
    void barBtn_APFGraphs_SavePhClick();
    void barBtn_APFGraphs_SaveBothClick();
    // "График АЧХ" (0) or "График ФЧХ" (1) into the file the save dialog gives.
    void SaveOneGraph(int which);
    // Whether the frequency-response panels are there for a command to use.
    bool HasAPFPanels() const;

    // generator commands beyond the mode switch (MainGenCommands.cpp)
    void BuildGeneratorCommands(QMenu* viewMenu, QMenu* channelMenu);
    void ShowSimOutputsPanel();
    void barBtn_ViewGen_SimOutputsClick();

    // file commands (MainFileCommands.cpp)
    void AddFileCommandItems(QMenu* measureMenu, QMenu* graphMenu);
    void barBtn_APFVar_SaveCalibrationClick();
    void barBtn_APFVar_LoadCalibrationClick();
    void barBtn_APFGraphs_ExportClick();
    void barBtn_APFGraphs_LoadCurveClick();
    void barBtn_APFGraphs_DifferenceClick();

    // curve options (MainCurveCommands.cpp)
    void AddCurveOptionItems(QMenu* graphMenu);
    void barBtn_GraphAPF_LegendClick();
    void barBtn_GraphAPF_DistinctColoursClick();

    // remembered settings (MainSettings.cpp)
    void RestoreWindowSettings();
    void StoreWindowSettings();
    void RestoreAPFPanelSettings();
    void RestoreGenPanelSettings();
    void RestoreDockLayout(const char* key);
    // The settings key of the dock layout shown; null for the menu only.
    const char* LayoutKey() const;
    void StoreLayoutSettings();
    void barBtn_Gen_ResetSettingsClick();
    void ResetSettings();

    QAction* AddAction(QMenu* menu, const char* name, const QString& caption, bool checkable = false,
                       const QKeySequence& shortcut = {});

    TMainOptions FOptions;
    std::unique_ptr<TSettings> FSettings;
    std::unique_ptr<TCurveModel> FCurves;
    std::unique_ptr<IMainDialogs> FDialogs;

    // Destroyed in reverse order: generator, transport, driver, log.
    std::unique_ptr<Vo::Log::TTextFileLog> FLog;
    std::unique_ptr<Vo::Link::IFTDriver> FDriver;
    std::unique_ptr<Vo::Link::TFTD2xxDev> FTransport;
    std::unique_ptr<Vo::TKelvo> FGenerator;

    TRunGuard FRun;
    TEventWait FEventWait;
    bool FCursorSet = false;
    bool FLinkChanging = false;
    THelpWindow* FHelp = nullptr;
    TGraphOptionCommands* FGraphOptions = nullptr;
    TAnalysisCommands* FAnalysisCommands = nullptr;

    QMainWindow* dxDockSiteMain = nullptr;
    QWidget* FEmptySite = nullptr;
    QMenuBar* menuBarDefault = nullptr;
    QMenuBar* menuBarGen = nullptr;
    QMenuBar* menuBarAPFVar = nullptr;
    QStatusBar* statBarGen = nullptr;
    QStatusBar* statBarAPFVar = nullptr;
    QLabel* FStatusPanels[4] = {};
    QLabel* FCalibrationWarning = nullptr; // what the calibration could not reach, when anything

    // Docking panels; the graphs fill the site's centre, the others are dock widgets.
    QWidget* FPanelChA = nullptr;
    QWidget* FPanelChB = nullptr;
    QWidget* FPanelAPFGraphs = nullptr;
    QWidget* FPanelAPFParams = nullptr;
    QWidget* FPanelSeries = nullptr;
    QWidget* FPanelGrSettings = nullptr;
    TfrmChannelFrame* FFrameChA = nullptr;
    TfrmChannelFrame* FFrameChB = nullptr;
    QWidget* FPanelSimOutputs = nullptr;
    TfrmSimOutputsFrame* FFrameSimOutputs = nullptr;
    TGeneratorAccess* FGeneratorAccess = nullptr;

    bool FSweepReady = false;
    bool FSweepCalibrated = false;
    bool FNeedTau = true;

    // menu items, named as the operator's commands
    QAction* barBtn_Gen_Connect = nullptr;
    QAction* barBtn_Gen_Disconnect = nullptr;
    QAction* barBtn_Gen_ResetSettings = nullptr;
    QAction* barBtn_Mode_Gen = nullptr;
    QAction* barBtn_Mode_APFVar = nullptr;
    QAction* barBtn_Exit = nullptr;
    QAction* barBtn_ViewGen_ChA = nullptr;
    QAction* barBtn_ViewGen_ChB = nullptr;
    QAction* barBtn_ViewGen_SimOutputs = nullptr;
    QAction* barBtn_Ch_Update = nullptr;
    QAction* barBtn_ViewAPF_APFSettings = nullptr;
    QAction* barBtn_ViewAPF_GrSettings = nullptr;
    QAction* barBtn_ViewAPF_Series = nullptr;
    QAction* barBtn_ViewAPF_SeriesList = nullptr;
    QAction* barBtn_APFVar_CreateNew = nullptr;
    QAction* barBtn_APFVar_Calibrate = nullptr;
    QAction* barBtn_APFVar_Measure = nullptr;
    QAction* barBtn_APFVar_PermanentMeasuring = nullptr;
    QAction* barBtn_APFVar_UseTau = nullptr;
    QAction* barBtn_APFVar_AutoMeasCalibr = nullptr;
    QAction* barBtn_APFVar_Show = nullptr;
    QAction* barBtn_GraphAPF_ZoomMode = nullptr;
    QAction* barBtn_GraphAPF_CursorsMode = nullptr;
    QAction* barBtn_GraphAPF_FixedFreqAxis = nullptr;
    QAction* barBtn_APFVar_SaveCalibration = nullptr;
    QAction* barBtn_APFVar_LoadCalibration = nullptr;
    QAction* barBtn_APFGraphs_Export = nullptr;
    QAction* barBtn_APFGraphs_LoadCurve = nullptr;
    QAction* barBtn_APFGraphs_Difference = nullptr;
    QAction* barBtn_GraphAPF_Legend = nullptr;
    QAction* barBtn_GraphAPF_DistinctColours = nullptr;
    QAction* barBtn_APFGraphs_SaveA = nullptr;
    QAction* barBtn_APFGraphs_SavePh = nullptr;
    QAction* barBtn_APFGraphs_SaveBoth = nullptr;
    QAction* dxBar_APFCursor_CalibrLevelCursor = nullptr;
    QAction* dxBar_APFCursor_CalibrLevelAutoHide = nullptr;
    QAction* dxBar_APFCursor_MeasLimsByA = nullptr;
    QAction* dxBar_APFCursor_MeasLimsByPh = nullptr;
    QAction* dxBar_APFCursor_MeasLimsToGr = nullptr;
    QAction* dxBar_APFCursor_Synchro = nullptr;
    QAction* dxBar_APFCursor_ShowAlways = nullptr;
    QAction* barBtn_Help_Content = nullptr;
    QAction* barBtnTest1 = nullptr;
    QAction* actHelpOnFocus = nullptr;
};

// The one main window of the program, set while it exists.
extern TfrmMain* frmMain;
