/*
 * Builds and runs the program's main window: three menu bars over a docking site, and the layouts
 * of panels that fill that site according to the link state and the generator's mode. Construction
 * creates the settings, dialogs, menus, status bars, help window and the device chain of log,
 * driver, transport and generator, then switches to frequency-response mode. Generator events and
 * menu clicks lead to UpdateView and RequestRebuild, which go through the run guard FRun: while a
 * command is running, rebuilds, device-lost messages and closing are deferred until it ends. Each
 * rebuild first clears the old layout, storing its settings, and then builds the new one.
 */
#include "shell/Main.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include "graphs/CurveModel.h"
#include "graphs/Frameapfgraphs.h"
#include "graphs/Frameapfgrsettings.h"
#include "graphs/Frameapfseries.h"
#include "link/FTD2xxDev.h"
#include "link/LibFtdiDriver.h"
#include "log/TextFileLog.h"
#include "model/KelvoAPFVar.h"
#include "model/KelvoChannel.h"
#include "panels/Frameapfvarmain.h"
#include "panels/Framechannel.h"
#include "panels/Framesimoutputs.h"
#include "shell/Application.h"
#include "shell/EventWait.h"
#include "shell/GeneratorAccess.h"
#include "shell/FocusHelp.h"
#include "shell/AnalysisCommands.h"
#include "shell/GraphOptionCommands.h"
#include "shell/HelpCommands.h"
#include "shell/HelpWindow.h"
#include "shell/MenuItem.h"
#include "shell/Settings.h"
#include "shell/WindowMessages.h"
#include "sim/DutModel.h"
#include "sim/SimDriver.h"
#include "sim/SimInstrument.h"

// The one live main window; the constructor sets it and the destructor clears it only if it still
// points here.
TfrmMain* frmMain = nullptr;

TfrmMain::TfrmMain(TMainOptions options, QWidget* parent)
    : QMainWindow(parent),
      FOptions(std::move(options)),
      FRun([this](std::function<void()> drain) {
          QMetaObject::invokeMethod(this, std::move(drain), Qt::QueuedConnection);
      })
{
    frmMain = this;
    // Settings come first, because the default dialogs below are built on them.
    FSettings = FOptions.Settings ? std::move(FOptions.Settings) : TSettings::Forgetful();
    FCurves = std::make_unique<TCurveModel>();
    FDialogs = FOptions.Dialogs ? std::move(FOptions.Dialogs) : std::make_unique<TMainDialogs>(*FSettings);
    // The default idle step only captures the window; FGenerator is read when the step runs, which
    // is after CreateDevice has made it.
    if (!FOptions.Idle)
        FOptions.Idle = [this] { FEventWait.Until(FGenerator->WaitDueMoment()); };

    setObjectName(QStringLiteral("frmMain"));
    QString caption = TTarvenApplication::ProgramName();
    if (FOptions.SimInstrument)
        caption += QStringLiteral(" — имитатор");
    setWindowTitle(caption);
    resize(1024, 720);

    // The order is needed: BuildMenus hands statBarAPFVar to the analysis commands, and
    // BuildStatusBars fills the bars that BuildSite made.
    BuildSite();
    BuildMenus();
    BuildStatusBars();

    // InitHelp: the help window exists from the start and shows itself when asked.
    FHelp = new THelpWindow(this);

    // The device comes before FormCreate, whose UpdateView reads the transport's connection state.
    CreateDevice();
    RestoreWindowSettings();
    barBtn_GraphAPF_DistinctColoursClick();
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    // Normally the close event has disconnected already; a window destroyed without closing
    // must not leave the transport raising events towards a destroyed generator. The window
    // takes no more events while it goes.
    if (FGenerator)
        FGenerator->FEventSink = nullptr;
    // Disconnecting here can raise no handling, since the sink was cleared above.
    if (FTransport && FTransport->IsConnected())
        FTransport->Disconnect();
    // The layout is cleared before the device goes, because its panels were built on the
    // generator's channels and frequency-response engine.
    ClearLayout();
    DestroyDevice();
    // Gives back an override cursor that a run may have left set.
    SetScreenCursor(TScreenCursor::Default);
    if (frmMain == this)
        frmMain = nullptr;
}

// ---- construction --------------------------------------------------------------------------

void TfrmMain::BuildSite()
{
    // The docking site: an inner main window whose centre holds the graphs, with the status
    // bars of the two layouts below it.
    auto* client = new QWidget(this);
    // The dock site gets stretch 1 below, so the status bars keep their own height and the site
    // takes the rest.
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    dxDockSiteMain = new QMainWindow(client);
    dxDockSiteMain->setWindowFlags(Qt::Widget); // a main window is made a window whatever it is told
    dxDockSiteMain->setObjectName(QStringLiteral("dxDockSiteMain"));
    dxDockSiteMain->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks |
                                   QMainWindow::AllowTabbedDocks);
    ShowEmptySite();
    column->addWidget(dxDockSiteMain, 1);

    statBarGen = new QStatusBar(client);
    statBarGen->setObjectName(QStringLiteral("statBarGen"));
    statBarAPFVar = new QStatusBar(client);
    statBarAPFVar->setObjectName(QStringLiteral("statBarAPFVar"));
    column->addWidget(statBarGen);
    column->addWidget(statBarAPFVar);
    setCentralWidget(client);
}

void TfrmMain::ShowEmptySite()
{
    // The centre of the site when no panel fills it: the application's work space.
    FEmptySite = new QWidget(dxDockSiteMain);
    // Dark background with auto-fill marks the site as empty until a layout puts a panel in its
    // centre.
    FEmptySite->setObjectName(QStringLiteral("dxDockSiteClient"));
    FEmptySite->setBackgroundRole(QPalette::Dark);
    FEmptySite->setAutoFillBackground(true);
    dxDockSiteMain->setCentralWidget(FEmptySite);
}

void TfrmMain::BuildStatusBars()
{
    // Two labels on the generator bar: the first keeps its size (stretch 0), the second takes the
    // remaining width (stretch 1).
    for (int i = 0; i < 2; ++i)
        statBarGen->addWidget(new QLabel(statBarGen), i == 0 ? 0 : 1);
    statBarGen->setSizeGripEnabled(false);
    // Both bars stay hidden until a layout shows the one it uses.
    statBarGen->hide();

    BuildAPFStatusPanels();
    FCalibrationWarning = new QLabel(statBarAPFVar);
    FCalibrationWarning->setObjectName(QStringLiteral("statBarAPFVarCalibrationWarning"));
    FCalibrationWarning->hide();
    statBarAPFVar->addPermanentWidget(FCalibrationWarning);
    statBarAPFVar->setSizeGripEnabled(false);
    statBarAPFVar->hide();
}

QAction* TfrmMain::AddAction(QMenu* menu, const char* name, const QString& caption, bool checkable,
                             const QKeySequence& shortcut)
{
    // Every item is made with the window as its owner, so items with no menu still exist and can
    // be shown in a bar or added to the window.
    return AddMenuItem(this, menu, name, caption, checkable, shortcut);
}

void TfrmMain::OnClick(QAction* action, void (TfrmMain::*handler)())
{
    // Exceptions from a handler are caught here and shown, because letting them pass through Qt's
    // signal dispatch is not supported.
    connect(action, &QAction::triggered, this, [this, handler] {
        try {
            (this->*handler)();
        } catch (...) {
            TTarvenApplication::ShowException(std::current_exception());
        }
    });
}

void TfrmMain::BuildMenus()
{
    auto menu = [this](const char* name, const QString& title) {
        auto* m = new QMenu(title, this);
        m->setObjectName(QString::fromLatin1(name));
        m->setToolTipsVisible(true);
        return m;
    };

    // "Генератор", shared by the three bars
    QMenu* dxBarSubGen = menu("dxBarSubGen", QStringLiteral("Генератор"));
    barBtn_Gen_Connect = AddAction(dxBarSubGen, "barBtn_Gen_Connect", QStringLiteral("Подключиться"));
    barBtn_Gen_Disconnect = AddAction(dxBarSubGen, "barBtn_Gen_Disconnect", QStringLiteral("Отключиться"));
    dxBarSubGen->addSeparator();
    QMenu* dxBarGenSubMode = menu("dxBarGenSubMode", QStringLiteral("Режим"));
    dxBarSubGen->addMenu(dxBarGenSubMode);
    // An action group is exclusive by default, so exactly one of the two modes is checked at a
    // time.
    auto* modeGroup = new QActionGroup(this);
    barBtn_Mode_Gen = AddAction(dxBarGenSubMode, "barBtn_Mode_Gen", QStringLiteral("Генератор"), true);
    barBtn_Mode_APFVar =
        AddAction(dxBarGenSubMode, "barBtn_Mode_APFVar", QStringLiteral("Измеритель АФЧХ"), true);
    modeGroup->addAction(barBtn_Mode_Gen);
    modeGroup->addAction(barBtn_Mode_APFVar);
    barBtn_Mode_Gen->setChecked(true);
    // Generator access gets the shared menu, the generator-mode item and the option that allows
    // it; FormCreate calls its Apply after the mode switch.
    FGeneratorAccess = new TGeneratorAccess(dxBarSubGen, barBtn_Mode_Gen, FOptions.AllowGenerator, this);
    dxBarSubGen->addSeparator();
    barBtn_Gen_ResetSettings =
        AddAction(dxBarSubGen, "barBtn_Gen_ResetSettings", QStringLiteral("Сбросить настройки"));
    dxBarSubGen->addSeparator();
    barBtn_Exit = AddAction(dxBarSubGen, "barBtn_Exit", QStringLiteral("Выход"));

    // generator layout
    QMenu* dxBarSubViewGen = menu("dxBarSubViewGen", QStringLiteral("Вид"));
    barBtn_ViewGen_ChA = AddAction(dxBarSubViewGen, "barBtn_ViewGen_ChA", QStringLiteral("Канал A"));
    barBtn_ViewGen_ChB = AddAction(dxBarSubViewGen, "barBtn_ViewGen_ChB", QStringLiteral("Канал B"));
    QMenu* dxBarSubChannel = menu("dxBarSubChannel", QStringLiteral("Канал"));
    barBtn_Ch_Update =
        AddAction(dxBarSubChannel, "barBtn_Ch_Update", QStringLiteral("Обновить"), false, QKeySequence(Qt::Key_F5));
    BuildGeneratorCommands(dxBarSubViewGen, dxBarSubChannel);

    // frequency-response layout
    QMenu* dxBarSubViewAPF = menu("dxBarSubViewAPF", QStringLiteral("Вид"));
    barBtn_ViewAPF_APFSettings =
        AddAction(dxBarSubViewAPF, "barBtn_ViewAPF_APFSettings", QStringLiteral("Параметры АФЧХ"));
    barBtn_ViewAPF_GrSettings =
        AddAction(dxBarSubViewAPF, "barBtn_ViewAPF_GrSettings", QStringLiteral("Параметры графиков"));
    barBtn_ViewAPF_Series = AddAction(dxBarSubViewAPF, "barBtn_ViewAPF_Series", QStringLiteral("Графики АФЧХ"));
    barBtn_ViewAPF_SeriesList =
        AddAction(dxBarSubViewAPF, "barBtn_ViewAPF_SeriesList", QStringLiteral("Список графиков"));

    QMenu* dxBarSubAPFVar = menu("dxBarSubAPFVar", QStringLiteral("Измерение"));
    barBtn_APFVar_CreateNew = AddAction(dxBarSubAPFVar, "barBtn_APFVar_CreateNew",
                                        QStringLiteral("Создать исходные отсчеты"), false, QKeySequence(Qt::Key_F3));
    // Hidden from the menu but still live, so its F3 shortcut and click handler stay connected.
    barBtn_APFVar_CreateNew->setVisible(false);
    barBtn_APFVar_Calibrate = AddAction(dxBarSubAPFVar, "barBtn_APFVar_Calibrate",
                                        QStringLiteral("Калибровать отсчеты"), false,
                                        QKeySequence(Qt::CTRL | Qt::Key_F3));
    barBtn_APFVar_Measure = AddAction(dxBarSubAPFVar, "barBtn_APFVar_Measure", QStringLiteral("Измерить АФЧХ"),
                                      false, QKeySequence(Qt::Key_F5));
    barBtn_APFVar_PermanentMeasuring =
        AddAction(dxBarSubAPFVar, "barBtn_APFVar_PermanentMeasuring", QStringLiteral("Непрерывное измерение"), true,
                  QKeySequence(Qt::CTRL | Qt::Key_F5));
    dxBarSubAPFVar->addSeparator();
    barBtn_APFVar_UseTau =
        AddAction(dxBarSubAPFVar, "barBtn_APFVar_UseTau", QStringLiteral("Учитывать измеренное ГВЗ"), true);
    barBtn_APFVar_UseTau->setChecked(true);
    barBtn_APFVar_AutoMeasCalibr =
        AddAction(dxBarSubAPFVar, "barBtn_APFVar_AutoMeasCalibr", QStringLiteral("Измерять после калибровки"), true);
    barBtn_APFVar_AutoMeasCalibr->setChecked(true);
    barBtn_APFVar_AutoMeasCalibr->setToolTip(
        QStringLiteral("Производит автоматическое измерение АФЧХ после выполнения калибровки"));
    // The separator is hidden together with the item below it, so the menu shows no empty divider.
    dxBarSubAPFVar->addSeparator()->setVisible(false);
    barBtn_APFVar_Show =
        AddAction(dxBarSubAPFVar, "barBtn_APFVar_Show", QStringLiteral("Показать входные отсчеты"));
    barBtn_APFVar_Show->setVisible(false);

    QMenu* dxBarSubGraphAPF = menu("dxBarSubGraphAPF", QStringLiteral("График"));
    // Zoom and cursor modes are exclusive; both items are connected further down to the same
    // handler.
    auto* graphModeGroup = new QActionGroup(this);
    barBtn_GraphAPF_ZoomMode = AddAction(dxBarSubGraphAPF, "barBtn_GraphAPF_ZoomMode",
                                         QStringLiteral("Режим масштабирования"), true, QKeySequence(Qt::Key_F7));
    barBtn_GraphAPF_CursorsMode = AddAction(dxBarSubGraphAPF, "barBtn_GraphAPF_CursorsMode",
                                            QStringLiteral("Курсорный режим"), true, QKeySequence(Qt::Key_F8));
    graphModeGroup->addAction(barBtn_GraphAPF_ZoomMode);
    graphModeGroup->addAction(barBtn_GraphAPF_CursorsMode);
    barBtn_GraphAPF_ZoomMode->setChecked(true);
    dxBarSubGraphAPF->addSeparator();
    barBtn_GraphAPF_FixedFreqAxis = AddAction(dxBarSubGraphAPF, "barBtn_GraphAPF_FixedFreqAxis",
                                              QStringLiteral("Одинаковая частотная ось "), true);
    barBtn_GraphAPF_FixedFreqAxis->setChecked(true);
    AddCurveOptionItems(dxBarSubGraphAPF);
    dxBarSubGraphAPF->addSeparator();
    QMenu* dxBarSub_APFGraphs_SaveAs = menu("dxBarSub_APFGraphs_SaveAs", QStringLiteral("Сохранить как"));
    dxBarSubGraphAPF->addMenu(dxBarSub_APFGraphs_SaveAs);
    barBtn_APFGraphs_SaveA =
        AddAction(dxBarSub_APFGraphs_SaveAs, "barBtn_APFGraphs_SaveA", QStringLiteral("График АЧХ"));
    barBtn_APFGraphs_SaveA->setToolTip(QStringLiteral("График АЧХ..."));
    barBtn_APFGraphs_SavePh =
        AddAction(dxBarSub_APFGraphs_SaveAs, "barBtn_APFGraphs_SavePh", QStringLiteral("График ФЧХ"));
    barBtn_APFGraphs_SavePh->setToolTip(QStringLiteral("График ФЧХ..."));
    barBtn_APFGraphs_SaveBoth =
        AddAction(dxBarSub_APFGraphs_SaveAs, "barBtn_APFGraphs_SaveBoth", QStringLiteral("Оба графика..."));
    barBtn_APFGraphs_SaveBoth->setToolTip(QStringLiteral("Оба графика"));
    AddFileCommandItems(dxBarSubAPFVar, dxBarSubGraphAPF);

    QMenu* dxBarSubAPFCursor = menu("dxBarSubAPFCursor", QStringLiteral("Курсор"));
    QMenu* dxBarSub_APFCursor_CalibrLevel =
        menu("dxBarSub_APFCursor_CalibrLevel", QStringLiteral("Калибровка по уровню"));
    dxBarSubAPFCursor->addMenu(dxBarSub_APFCursor_CalibrLevel);
    dxBar_APFCursor_CalibrLevelCursor = AddAction(dxBarSub_APFCursor_CalibrLevel,
                                                  "dxBar_APFCursor_CalibrLevelCursor", QStringLiteral("Отображать"), true);
    dxBarSub_APFCursor_CalibrLevel->addSeparator();
    dxBar_APFCursor_CalibrLevelAutoHide = AddAction(
        dxBarSub_APFCursor_CalibrLevel, "dxBar_APFCursor_CalibrLevelAutoHide", QStringLiteral("Автоскрытие"), true);
    dxBar_APFCursor_CalibrLevelAutoHide->setChecked(true);
    QMenu* dxBarSub_APFCursor_MeasLims = menu("dxBarSub_APFCursor_MeasLims", QStringLiteral("Пределы измерений"));
    dxBarSubAPFCursor->addMenu(dxBarSub_APFCursor_MeasLims);
    dxBar_APFCursor_MeasLimsByA =
        AddAction(dxBarSub_APFCursor_MeasLims, "dxBar_APFCursor_MeasLimsByA", QStringLiteral("По курсорам АЧХ"), false,
                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    dxBar_APFCursor_MeasLimsByPh =
        AddAction(dxBarSub_APFCursor_MeasLims, "dxBar_APFCursor_MeasLimsByPh", QStringLiteral("По курсорам ФЧХ"),
                  false, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L));
    dxBarSub_APFCursor_MeasLims->addSeparator();
    dxBar_APFCursor_MeasLimsToGr = AddAction(dxBarSub_APFCursor_MeasLims, "dxBar_APFCursor_MeasLimsToGr",
                                             QStringLiteral("Применить к графикам"), true);
    dxBar_APFCursor_MeasLimsToGr->setChecked(true);
    dxBarSubAPFCursor->addSeparator();
    dxBar_APFCursor_Synchro =
        AddAction(dxBarSubAPFCursor, "dxBar_APFCursor_Synchro", QStringLiteral("Синхронный курсор"), true);
    dxBar_APFCursor_Synchro->setChecked(true);
    dxBar_APFCursor_ShowAlways =
        AddAction(dxBarSubAPFCursor, "dxBar_APFCursor_ShowAlways", QStringLiteral("Отображать во всех режимах"), true);

    // Both helpers are made after the menus they add items to, and they get their panel later
    // through Attach in ShowAPFLayout.
    FGraphOptions = new TGraphOptionCommands(this, dxBarSubViewAPF, dxBarSubGraphAPF, dxBarSubAPFCursor);
    FAnalysisCommands = new TAnalysisCommands(this, *FCurves, statBarAPFVar, dxBarSubViewAPF, dxBarSubAPFCursor);

    QMenu* dxBarSubHelp = menu("dxBarSubHelp", QStringLiteral("Справка"));
    barBtn_Help_Content = AddAction(dxBarSubHelp, "barBtn_Help_Content", QStringLiteral("Содержание"));

    // An item with no menu; the bars show it only if it is made visible.
    barBtnTest1 = AddAction(nullptr, "barBtnTest1", QStringLiteral("Test!"));
    barBtnTest1->setVisible(false);

    // F1: the help page of the panel in use, in every layout.
    actHelpOnFocus = AddAction(nullptr, "actHelpOnFocus", QStringLiteral("Справка"), false, QKeySequence(Qt::Key_F1));
    // Added to the window itself rather than a menu, so F1 works whichever bar is visible.
    addAction(actHelpOnFocus);

    QMenu* simulatorMenu = FOptions.SimInstrument ? BuildSimulatorMenu() : nullptr;

    // The three bars, one visible at a time above the docking site.
    auto* bars = new QWidget(this);
    auto* column = new QVBoxLayout(bars);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto bar = [&](const char* name, std::initializer_list<QObject*> items) {
        auto* b = new QMenuBar(bars);
        b->setObjectName(QString::fromLatin1(name));
        b->setNativeMenuBar(false);
        // A menu is added as a submenu; anything else in the list is taken to be an action.
        for (QObject* item : items) {
            if (auto* m = qobject_cast<QMenu*>(item))
                b->addMenu(m);
            else
                b->addAction(static_cast<QAction*>(item));
        }
        // When the simulator is running, its menu is appended to every bar, so it can be reached
        // in any layout.
        if (simulatorMenu)
            b->addMenu(simulatorMenu);
        // Every bar starts hidden; ShowMainMenu shows the one the layout needs.
        b->hide();
        column->addWidget(b);
        return b;
    };
    menuBarDefault = bar("menuBarDefault", {dxBarSubGen, barBtnTest1, dxBarSubHelp});
    menuBarGen = bar("menuBarGen", {dxBarSubGen, dxBarSubViewGen, dxBarSubChannel, barBtnTest1, dxBarSubHelp});
    menuBarAPFVar = bar("menuBarAPFVar", {dxBarSubGen, dxBarSubViewAPF, dxBarSubAPFVar, dxBarSubGraphAPF,
                                          dxBarSubAPFCursor, dxBarSubHelp});
    setMenuWidget(bars);

    OnClick(barBtn_Gen_Connect, &TfrmMain::barBtn_Gen_ConnectClick);
    OnClick(barBtn_Gen_Disconnect, &TfrmMain::barBtn_Gen_DisconnectClick);
    OnClick(barBtn_Mode_Gen, &TfrmMain::barBtn_Mode_GenClick);
    OnClick(barBtn_Mode_APFVar, &TfrmMain::barBtn_Mode_APFVarClick);
    OnClick(barBtn_Gen_ResetSettings, &TfrmMain::barBtn_Gen_ResetSettingsClick);
    OnClick(barBtn_Exit, &TfrmMain::barBtn_ExitClick);
    OnClick(barBtn_ViewGen_ChA, &TfrmMain::barBtn_ViewGen_ChAClick);
    OnClick(barBtn_ViewGen_ChB, &TfrmMain::barBtn_ViewGen_ChBClick);
    OnClick(barBtn_Ch_Update, &TfrmMain::UpdateChannels);
    OnClick(barBtn_ViewAPF_APFSettings, &TfrmMain::barBtn_ViewAPF_APFSettingsClick);
    OnClick(barBtn_ViewAPF_GrSettings, &TfrmMain::barBtn_ViewAPF_GrSettingsClick);
    OnClick(barBtn_ViewAPF_Series, &TfrmMain::barBtn_ViewAPF_SeriesClick);
    OnClick(barBtn_ViewAPF_SeriesList, &TfrmMain::barBtn_ViewAPF_SeriesListClick);
    OnClick(barBtn_APFVar_CreateNew, &TfrmMain::PrepareSweep);
    OnClick(barBtn_APFVar_Calibrate, &TfrmMain::barBtn_APFVar_CalibrateClick);
    OnClick(barBtn_APFVar_Measure, &TfrmMain::barBtn_APFVar_MeasureClick);
    OnClick(barBtn_APFVar_PermanentMeasuring, &TfrmMain::barBtn_APFVar_PermanentMeasuringClick);
    OnClick(barBtn_APFVar_Show, &TfrmMain::barBtn_APFVar_ShowClick);
    OnClick(barBtn_GraphAPF_ZoomMode, &TfrmMain::barBtn_GraphAPF_ZoomModeClick);
    OnClick(barBtn_GraphAPF_CursorsMode, &TfrmMain::barBtn_GraphAPF_ZoomModeClick);
    OnClick(barBtn_GraphAPF_FixedFreqAxis, &TfrmMain::barBtn_GraphAPF_FixedFreqAxisClick);
    OnClick(barBtn_APFGraphs_SaveA, &TfrmMain::barBtn_APFGraphs_SaveAClick);
    OnClick(barBtn_APFGraphs_SavePh, &TfrmMain::barBtn_APFGraphs_SavePhClick);
    OnClick(barBtn_APFGraphs_SaveBoth, &TfrmMain::barBtn_APFGraphs_SaveBothClick);
    OnClick(dxBar_APFCursor_CalibrLevelCursor, &TfrmMain::dxBar_APFCursor_CalibrLevelCursorClick);
    OnClick(dxBar_APFCursor_MeasLimsByA, &TfrmMain::dxBar_APFCursor_MeasLimsByAClick);
    OnClick(dxBar_APFCursor_MeasLimsByPh, &TfrmMain::dxBar_APFCursor_MeasLimsByPhClick);
    OnClick(dxBar_APFCursor_Synchro, &TfrmMain::dxBar_APFCursor_SynchroClick);
    OnClick(dxBar_APFCursor_ShowAlways, &TfrmMain::dxBar_APFCursor_ShowAlwaysClick);
    OnClick(barBtn_Help_Content, &TfrmMain::barBtn_Help_ContentClick);
    OnClick(actHelpOnFocus, &TfrmMain::HelpOnFocus);
}

QMenu* TfrmMain::BuildSimulatorMenu()
{
    auto* simulator = new QMenu(QStringLiteral("Имитатор"), this);
    simulator->setObjectName(QStringLiteral("dxBarSubSimulator"));
    auto* group = new QActionGroup(this);
    Vo::Sim::TSimInstrument* instrument = FOptions.SimInstrument;
    // The current model name is the description up to its first colon; if there is no colon, find
    // returns npos and substr keeps the whole string.
    const std::string current = instrument->DutDescription().substr(0, instrument->DutDescription().find(':'));
    for (const std::string& name : Vo::Sim::DutModelNames()) {
        const QString caption = QString::fromStdString(name);
        // The empty name is replaced on the next line by one built from the model's caption, since
        // names differ per model.
        auto* item = AddAction(simulator, "", caption, true);
        item->setObjectName(QStringLiteral("barBtn_Sim_") + caption);
        item->setActionGroup(group);
        item->setChecked(name == current);
        // The name is captured by value, so each item keeps its own model after the loop has moved
        // on.
        connect(item, &QAction::triggered, this, [instrument, name] { instrument->SetDut(name, nullptr); });
    }
    simulator->addSeparator();
    QAction* unplugged = AddAction(simulator, "barBtn_Sim_Unplugged", QStringLiteral("Кабель USB отсоединён"), true);
    connect(unplugged, &QAction::triggered, this, [this](bool pulled) {
        // Only has an effect when the driver in use is the simulator's; a checked item makes I/O
        // fail as Gone, and an unchecked one clears the fault.
        if (auto* driver = dynamic_cast<Vo::Sim::TSimDriver*>(FDriver.get()))
            driver->SetIoFault(pulled ? Vo::Sim::TSimDriver::TIoFault::Gone : Vo::Sim::TSimDriver::TIoFault::None);
    });
    return simulator;
}

void TfrmMain::CreateDevice()
{
    FLog = std::make_unique<Vo::Log::TTextFileLog>();
    FLog->FileNamePattern = FOptions.LogFileNamePattern;
    // The log is opened before the transport, which writes to it from the start.
    FLog->Open();

    FDriver = FOptions.Driver ? std::move(FOptions.Driver) : std::make_unique<Vo::Link::TLibFtdiDriver>();
    // The transport holds a reference to the driver, so the driver must outlive it; DestroyDevice
    // resets them in that order.
    FTransport = std::make_unique<Vo::Link::TFTD2xxDev>(*FDriver);
    FTransport->SetLogSinks(FLog.get(), FLog.get());

    FGenerator = std::make_unique<Vo::TKelvo>();
    if (FOptions.Ticks)
        FGenerator->SetTickSource(FOptions.Ticks);
    // the instrument is sent a whole apply pass or, on a divider error, nothing
    FGenerator->SetCheckBeforeApply(true);
    FGenerator->AttachLink(FTransport.get());
    // The window becomes the generator's event sink; the destructor clears this before anything
    // else goes.
    FGenerator->FEventSink = this;
}

void TfrmMain::DestroyDevice()
{
    // Torn down in reverse order of dependency: the generator uses the transport, the transport
    // uses the driver and writes to the log.
    FGenerator.reset();
    FTransport.reset();
    FDriver.reset();
    FLog.reset();
}

void TfrmMain::FormCreate()
{
    FSweepReady = false;
    FSweepCalibrated = false;
    FNeedTau = true;
    // Updates the connect buttons and asks for the first layout, which starts from the menu-only
    // bar while the link is down.
    UpdateView();
    // SelectAPFMode: the operator works in frequency-response mode, with no way back unless the
    // generator is allowed.
    barBtn_Mode_APFVar->trigger();
    FGeneratorAccess->Apply();
}

// ---- generator events ----------------------------------------------------------------------

int TfrmMain::OnGeneratorEvent(Vo::TKelvo*, int code)
{
    // Every event but the frequent wait tick refreshes the simulator's output panel.
    if (FFrameSimOutputs && code != Vo::keWaitTick)
        FFrameSimOutputs->Refresh();
    switch (code) {
    case Vo::keWaitTick: {
        // Handlers may run in here; what would pull panels from under the waiting command
        // waits for the outermost command to end.
        const TRunGuard::TScope waiting(FRun);
        // Lets the window stay responsive while a command waits on the instrument; the scope above
        // makes any rebuild asked for here wait until the run ends.
        QCoreApplication::processEvents();
        // Then gives the idle step its turn, which by default waits until the generator's next due
        // moment.
        FOptions.Idle();
        break;
    }
    case Vo::keModeChanged:
    case Vo::keOutputChanged:
        ShowChannelStates();
        break;
    case Vo::keConnected:
        UpdateView();
        break;
    case Vo::keDisconnected:
        UpdateView();
        // The message is posted only when the transport reports the device as lost, not for a
        // disconnect the operator asked for.
        if (FTransport->LostDevice())
            PostDeviceLostMessage();
        break;
    default:
        break;
    }
    return 0;
}

void TfrmMain::PostDeviceLostMessage()
{
    // Never from inside the transport that noticed it, nor in the middle of a run: from the main
    // loop, after the layout went back to the menu only.
    QMetaObject::invokeMethod(
        this, [this] { FRun.RunOrDefer(dwDeviceLost, [this] { TellOperator(DeviceLostMessage()); }); },
        Qt::QueuedConnection);
}

void TfrmMain::TellOperator(const TWindowMessage& message)
{
    // A true answer from the dialog opens the help page of the message's own context.
    if (FDialogs->ShowMessage(this, message))
        TheApplicationEventsHelp(hcContext, message.HelpContext);
}

void TfrmMain::ShowChannelStates()
{
    if (FFrameChA)
        FFrameChA->ShowModeAndOutput();
    if (FFrameChB)
        FFrameChB->ShowModeAndOutput();
}

// ---- layouts -------------------------------------------------------------------------------

void TfrmMain::UpdateView()
{
    UpdateConnectButtons();
    // The buttons change at once; the rebuild may be deferred until a running command ends.
    RequestRebuild();
}

void TfrmMain::RequestRebuild()
{
    FRun.RunOrDefer(dwRebuild, [this] { RebuildLayout(); });
}

void TfrmMain::UpdateConnectButtons()
{
    const bool connected = FTransport->IsConnected();
    barBtn_Gen_Connect->setEnabled(!connected);
    barBtn_Gen_Disconnect->setEnabled(connected);
}

void TfrmMain::RebuildLayout()
{
    // One layout at a time: the link down gives the menu-only bar, generator mode gives the
    // channel layout, and any other mode gives the frequency-response layout.
    ClearLayout();
    if (!FTransport->IsConnected())
        ShowMainMenu(menuBarDefault);
    else if (FGenerator->GetMode() == Vo::kmGenerator)
        ShowGenLayout();
    else
        ShowAPFLayout();
}

void TfrmMain::ClearLayout()
{
    // Settings are stored first, while the panels they are read from still exist.
    StoreLayoutSettings();
    menuBarDefault->hide();
    menuBarGen->hide();
    menuBarAPFVar->hide();
    statBarGen->hide();
    statBarAPFVar->hide();

    // The frames are children of their panels and go with them, so the frame pointers are cleared
    // along with the panels.
    FFrameChA = nullptr;
    FFrameChB = nullptr;
    FFrameSimOutputs = nullptr;
    FreeDockPanel(FPanelSimOutputs);
    FreeDockPanel(FPanelChA);
    FreeDockPanel(FPanelChB);
    FreeDockPanel(FPanelGrSettings);
    frmAPFGrSettingsFrame = nullptr;
    FreeDockPanel(FPanelSeries);
    frmAPFSeriesFrame = nullptr;
    FreeDockPanel(FPanelAPFParams);
    frmAPFVarMainFrame = nullptr;
    FreeDockPanel(FPanelAPFGraphs);
    frmAPFGraphsFrame = nullptr;
}

void TfrmMain::FreeDockPanel(QWidget*& field)
{
    if (!field)
        return;
    // Taking the centre out before deletion and putting the empty site back means the site always
    // has a centre.
    if (field == dxDockSiteMain->centralWidget()) {
        dxDockSiteMain->takeCentralWidget();
        ShowEmptySite();
    } else if (auto* dock = qobject_cast<QDockWidget*>(field)) {
        // A dock is taken out of the site's layout before it is deleted.
        dxDockSiteMain->removeDockWidget(dock);
    }
    delete field;
    // Left null, so the next CreateDockPanel for this field builds a new panel.
    field = nullptr;
}

void TfrmMain::ShowMainMenu(QMenuBar* bar)
{
    bar->show();
}

void TfrmMain::CreateDockPanel(QWidget*& field, const QString& caption, int width, int height, QWidget* target,
                               TDockPlace place)
{
    // A panel that already exists is left as it is; FreeDockPanel must run first to rebuild it.
    if (field)
        return;
    if (place == TDockPlace::Client && !target) {
        // The client of the site: the centre, which the side panels leave free.
        auto* panel = new QWidget(dxDockSiteMain);
        panel->setWindowTitle(caption);
        panel->resize(width, height);
        // A form asks for more than it needs before it is first laid out; that must not grow the
        // window for good.
        panel->setMinimumSize(320, 240);
        auto* layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        field = panel;
        // The empty site is deleted once it has been taken out, and FreeDockPanel makes a new one
        // when the centre is freed again.
        dxDockSiteMain->takeCentralWidget();
        delete FEmptySite;
        FEmptySite = nullptr;
        dxDockSiteMain->setCentralWidget(panel);
        return;
    }

    auto* dock = new QDockWidget(caption, dxDockSiteMain);
    dock->setObjectName(caption);
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                      QDockWidget::DockWidgetFloatable);
    // The requested height is kept on the dock, so a panel later split below this one can size
    // both; for example, the series list under the parameters panel gets 400 and 400.
    dock->setProperty("panelHeight", height);
    field = dock;
    auto* targetDock = qobject_cast<QDockWidget*>(target);
    switch (place) {
    case TDockPlace::Left:
        dxDockSiteMain->addDockWidget(Qt::LeftDockWidgetArea, dock);
        break;
    case TDockPlace::Right:
        dxDockSiteMain->addDockWidget(Qt::RightDockWidgetArea, dock);
        break;
    case TDockPlace::Bottom:
        if (targetDock) {
            dxDockSiteMain->splitDockWidget(targetDock, dock, Qt::Vertical);
            dxDockSiteMain->resizeDocks({targetDock, dock}, {targetDock->property("panelHeight").toInt(), height}, Qt::Vertical);
        } else
            dxDockSiteMain->addDockWidget(Qt::BottomDockWidgetArea, dock);
        break;
    case TDockPlace::Client:
        // A client place with a target dock tabs the new dock together with it.
        if (targetDock)
            dxDockSiteMain->tabifyDockWidget(targetDock, dock);
        break;
    }
    // Side docks get their requested width, such as 300 for the channel panels.
    if (place == TDockPlace::Left || place == TDockPlace::Right)
        dxDockSiteMain->resizeDocks({dock}, {width}, Qt::Horizontal);
}

void TfrmMain::PutIntoPanel(QWidget* panel, QWidget* form)
{
    // A dock holds its form directly; the central panel puts it in the layout that CreateDockPanel
    // gave it.
    if (auto* dock = qobject_cast<QDockWidget*>(panel))
        dock->setWidget(form);
    else
        panel->layout()->addWidget(form);
    form->show();
}

void TfrmMain::ShowGenLayout()
{
    ShowMainMenu(menuBarGen);
    statBarGen->show();

    CreateDockPanel(FPanelChA, QStringLiteral("Канал A"), 300, 400, nullptr, TDockPlace::Left);
    FFrameChA = new TfrmChannelFrame(FPanelChA, FGenerator->ChannelA());
    PutIntoPanel(FPanelChA, FFrameChA);
    SetHelpContext(FFrameChA, hxChannels);

    CreateDockPanel(FPanelChB, QStringLiteral("Канал B"), 300, 400, nullptr, TDockPlace::Right);
    FFrameChB = new TfrmChannelFrame(FPanelChB, FGenerator->ChannelB());
    PutIntoPanel(FPanelChB, FFrameChB);
    ShowSimOutputsPanel();
    // Saved panel settings are restored only once all the layout's panels exist.
    RestoreGenPanelSettings();
    SetHelpContext(FFrameChB, hxChannels);
}

void TfrmMain::ShowAPFLayout()
{
    Vo::TKelvoAPFVar* const engine = FGenerator->APF();
    ShowMainMenu(menuBarAPFVar);
    statBarAPFVar->show();

    CreateDockPanel(FPanelAPFGraphs, QStringLiteral("Графики АФЧХ"), 600, 600, nullptr, TDockPlace::Client);
    frmAPFGraphsFrame = new TfrmAPFGraphsFrame(FPanelAPFGraphs, *engine, FCurves.get());
    PutIntoPanel(FPanelAPFGraphs, frmAPFGraphsFrame);
    SetHelpContext(frmAPFGraphsFrame, hxGraphs);

    CreateDockPanel(FPanelAPFParams, QStringLiteral("Параметры АФЧХ"), 300, 400, nullptr, TDockPlace::Left);
    frmAPFVarMainFrame = new TfrmAPFVarMainFrame(FPanelAPFParams, engine);
    PutIntoPanel(FPanelAPFParams, frmAPFVarMainFrame);
    SetHelpContext(frmAPFVarMainFrame, hxMeasure);

    // The series list is split below the parameters panel, and the graph settings are then tabbed
    // with it.
    CreateDockPanel(FPanelSeries, QStringLiteral("Список графиков"), 300, 400, FPanelAPFParams, TDockPlace::Bottom);
    frmAPFSeriesFrame = new TfrmAPFSeriesFrame(FPanelSeries);
    PutIntoPanel(FPanelSeries, frmAPFSeriesFrame);
    SetHelpContext(frmAPFSeriesFrame, hxGraphs);

    CreateDockPanel(FPanelGrSettings, QStringLiteral("Параметры графиков"), 300, 400, FPanelSeries,
                    TDockPlace::Client);
    frmAPFGrSettingsFrame = new TfrmAPFGrSettingsFrame(FPanelGrSettings);
    PutIntoPanel(FPanelGrSettings, frmAPFGrSettingsFrame);
    SetHelpContext(frmAPFGrSettingsFrame, hxGraphs);
    // The series list starts hidden; the View menu shows it again through ShowDockPanel.
    FPanelSeries->hide();
    RestoreAPFPanelSettings();

    frmAPFGrSettingsFrame->ApplyLevelAxisSettings();
    frmAPFGrSettingsFrame->ApplyPhaseAxisSettings();

    // The new frames take the current states of the menu items through the same handlers the items
    // use.
    barBtn_GraphAPF_FixedFreqAxisClick();
    dxBar_APFCursor_SynchroClick();
    barBtn_GraphAPF_ZoomModeClick();
    dxBar_APFCursor_ShowAlwaysClick();
    barBtn_GraphAPF_LegendClick();

    frmAPFGrSettingsFrame->ApplyFreqAxisSettings(1);
    frmAPFGrSettingsFrame->ApplyFreqAxisSettings(0);

    frmAPFGraphsFrame->UpdateCurveList();
    frmAPFGraphsFrame->SetCalibrLevel(FSettings->Value(Option::CalibrationLevelDb));
    // Attach comes last because it needs the settings panel built and the saved rows restored.
    FGraphOptions->Attach(*frmAPFGraphsFrame);
    FAnalysisCommands->Attach(*frmAPFGraphsFrame);

    RefreshAPFCommands();
}

void TfrmMain::ShowDockPanel(QWidget* panel)
{
    if (!panel)
        return;
    panel->show();
    // Raising brings a tabbed dock to the front of its tab group.
    if (auto* dock = qobject_cast<QDockWidget*>(panel))
        dock->raise();
}

void TfrmMain::SetScreenCursor(TScreenCursor shape)
{
    // Only one override cursor is ever pushed: later shapes change it, and Default pops it only if
    // it was set, so the stack stays balanced.
    if (shape == TScreenCursor::Default) {
        if (FCursorSet)
            QApplication::restoreOverrideCursor();
        FCursorSet = false;
        return;
    }
    // HourGlass maps to the wait cursor, and any other non-default shape to the busy cursor.
    const QCursor cursor(shape == TScreenCursor::HourGlass ? Qt::WaitCursor : Qt::BusyCursor);
    if (FCursorSet)
        QApplication::changeOverrideCursor(cursor);
    else
        QApplication::setOverrideCursor(cursor);
    FCursorSet = true;
}

// ---- generator-mode commands ---------------------------------------------------------------

void TfrmMain::Connect()
{
    // Acts only while the link is down, since the item is enabled only then, and goes through the
    // same handler as a click.
    if (barBtn_Gen_Connect->isEnabled())
        barBtn_Gen_Connect->trigger();
}

void TfrmMain::barBtn_Gen_ConnectClick()
{
    // Connecting sends frames and waits; a second click meanwhile is not a second connect.
    if (FLinkChanging)
        return;
    FLinkChanging = true;
    // A failure leaves the link down and raises nothing; the operator is told why.
    const int result = FTransport->Connect();
    FLinkChanging = false;
    // Only a failure to open is reported; other results leave the link state to speak for itself
    // through the events.
    if (result == Vo::Link::lrOpenFailed)
        TellOperator(ConnectFailureMessage(FTransport->GetLastStatus()));
}

void TfrmMain::barBtn_Gen_DisconnectClick()
{
    if (FLinkChanging)
        return;
    FLinkChanging = true;
    FTransport->Disconnect();
    FLinkChanging = false;
}

void TfrmMain::barBtn_Mode_GenClick()
{
    // Picking the mode already in use does nothing, so no rebuild is requested.
    if (FGenerator->GetMode() == Vo::kmGenerator)
        return;
    FGenerator->SetGenMode(Vo::kmGenerator);
    RequestRebuild();
}

void TfrmMain::barBtn_Mode_APFVarClick()
{
    if (FGenerator->GetMode() == Vo::kmAPFVar)
        return;
    FGenerator->SetGenMode(Vo::kmAPFVar);
    RequestRebuild();
}

void TfrmMain::barBtn_ExitClick()
{
    close();
}

void TfrmMain::UpdateChannels()
{
    // F5 again while the apply pass waits must not start a second pass in the middle of it.
    if (FRun.IsRunning())
        return;
    const TRunGuard::TScope run(FRun);
    // Each open channel panel applies its sine settings and shows them again before one apply pass
    // sends the whole state.
    for (TfrmChannelFrame* frame : {FFrameChA, FFrameChB}) {
        if (frame) {
            frame->ApplySineIfOpen();
            frame->ShowSineIfOpen();
        }
    }
    FGenerator->ApplyAll();
}

void TfrmMain::barBtn_ViewGen_ChAClick()
{
    ShowDockPanel(FPanelChA);
}

void TfrmMain::barBtn_ViewGen_ChBClick()
{
    ShowDockPanel(FPanelChB);
}

void TfrmMain::barBtn_ViewAPF_APFSettingsClick()
{
    ShowDockPanel(FPanelAPFParams);
}

void TfrmMain::barBtn_ViewAPF_GrSettingsClick()
{
    ShowDockPanel(FPanelGrSettings);
}

void TfrmMain::barBtn_ViewAPF_SeriesClick()
{
    ShowDockPanel(FPanelAPFGraphs);
}

void TfrmMain::barBtn_ViewAPF_SeriesListClick()
{
    ShowDockPanel(FPanelSeries);
}

// ---- help ----------------------------------------------------------------------------------

void TfrmMain::barBtn_Help_ContentClick()
{
    // Contents maps to the default page through HelpCallFor.
    TheApplicationEventsHelp(hcContents, 0);
}

void TfrmMain::HelpOnFocus()
{
    // The page comes from the help context set on the focused widget or its panel.
    TheApplicationEventsHelp(hcContext, HelpContextOf(QApplication::focusWidget()));
}

bool TfrmMain::TheApplicationEventsHelp(int command, long data)
{
    switch (HelpCallFor(command)) {
    case THelpCall::Context:
        // The number is narrowed to int; ShowContext sends any number it has no page for to the
        // default page.
        FHelp->ShowContext(static_cast<int>(data));
        return true;
    case THelpCall::CloseAll:
        FHelp->CloseAll();
        return true;
    case THelpCall::HelpOnHelp:
        FHelp->ShowHelpOnHelp();
        return true;
    case THelpCall::None:
        // Only the popup-position command gets here, and it is answered false.
        return false;
    case THelpCall::DisplayTopic:
        break;
    }
    FHelp->ShowDefaultTopic();
    return true;
}

// ---- closing -------------------------------------------------------------------------------

void TfrmMain::closeEvent(QCloseEvent* event)
{
    if (FRun.IsRunning()) {
        // A continuous run ends after its sweep; the window closes when the run is over.
        event->ignore();
        if (barBtn_APFVar_PermanentMeasuring->isChecked()) {
            // setChecked does not emit triggered, so the handler is called directly to stop the
            // continuous run.
            barBtn_APFVar_PermanentMeasuring->setChecked(false);
            barBtn_APFVar_PermanentMeasuringClick();
        }
        // Closing is tried again once the run has ended.
        FRun.RunOrDefer(dwClose, [this] { close(); });
        return;
    }
    StoreWindowSettings();
    // The disconnect clears the layout, which stores its settings, before the settings are synced
    // below.
    FTransport->Disconnect();
    FSettings->Sync(); // the layout was remembered as the disconnect tore it down
    FHelp->CloseAll();
    event->accept();
}
