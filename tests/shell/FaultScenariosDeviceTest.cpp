/*
 * Drives the main window against the simulated driver and instrument through failures of the USB
 * bridge: a bridge that stops answering, a pulled cable, a disconnect, mode switch or close in the
 * middle of a run, and connects that fail. Each test builds a window, connects, and triggers
 * actions by object name. Where the failure must strike mid-run, the FOnIdle hook sets it, judging
 * the moment from FIdleCalls and the simulator's sweep count. Results are read from the status
 * labels, action states, recorded dialogs, simulator protocol errors and the log files in FDir.
 * Every hook unchecks permanent measuring past kHangIdleCalls, so a run that misses a failure
 * still ends and the idle-count check then fails.
 */
#include "ShellFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>

#include <algorithm>

#include "graphs/Frameapfgraphs.h"
#include "link/FTD2xxDev.h"
#include "model/KelvoAPFVar.h"
#include "model/KelvoChannel.h"
#include "panels/Frameapfvarmain.h"
#include "panels/Framechannel.h"
#include "shell/HelpCommands.h"
#include "shell/HelpWindow.h"

namespace {

using TIoFault = Vo::Sim::TSimDriver::TIoFault;

// Idle ticks after which a run that should have ended is taken to hang.
constexpr unsigned kHangIdleCalls = 100000;

// Adds readers for two status-bar labels, a log reader and a recovery check that the scenarios
// share.
class FaultScenarios : public MainWindowTest {
protected:
    // Empty once a run has ended; while one goes it holds the run's name, which the interruption
    // test matches to find a moment inside the run.
    QString ProcessText() const
    {
        return FWindow->findChild<QLabel*>(QStringLiteral("statBarAPFVarPanel2"))->text();
    }
    // The label that carries the window's message, such as the no-answer text expected after the
    // bridge goes quiet.
    QString MessageText() const
    {
        return FWindow->findChild<QLabel*>(QStringLiteral("statBarAPFVarPanel3"))->text();
    }
    // The whole log, once the window that writes it has gone.
    QString CloseAndReadLog()
    {
        // The hook captures locals of the calling test and reaches into FWindow, so it is dropped
        // before the window goes.
        FOnIdle = nullptr;
        // Destroying the window and then processing events lets the log be finished, so its last
        // line is the closing line that the first scenario checks.
        FWindow.reset();
        ProcessEvents();
        QString text;
        // Every log-*.txt in the folder is appended in listing order, so counts taken over the
        // text cover each window made since the logs were last removed.
        for (const QString& name : QDir(FDir.path()).entryList({"log-*.txt"})) {
            QFile file(FDir.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                text += QString::fromLatin1(file.readAll());
        }
        return text;
    }
    // The window measures again on a device that answers: the program went on.
    void ExpectMeasuresAgain()
    {
        // The fault is cleared first: Connect on a driver still set to Gone finds nothing, as the
        // pulled-cable scenario shows.
        FDriver->SetIoFault(TIoFault::None);
        Connect();
        // ASSERT here returns only from this helper; the calling test goes on, with the failure
        // recorded.
        ASSERT_TRUE(FWindow->Transport()->IsConnected());
        ASSERT_NE(frmAPFGraphsFrame, nullptr);
        // Exactly one more sweep and no protocol errors show that the instrument's side of the
        // protocol survived the earlier failure.
        const unsigned sweeps = FSim->SweepCount();
        Action("barBtn_APFVar_Measure")->trigger();
        EXPECT_EQ(FSim->SweepCount(), sweeps + 1);
        EXPECT_TRUE(FSim->ProtocolErrors().empty()) << FSim->ProtocolErrorText();
    }
};

// The bridge stops answering during the second sweep of a continuous run (it fails or moves
// nothing, without saying the device is gone): the run ends after that sweep and says so; the
// link is still up, and the operator disconnects.
TEST_F(FaultScenarios, ABridgeThatStopsAnsweringEndsAContinuousRunWhichSaysSoAndIsDisconnected)
{
    // Fail makes reads and writes fail, and Short makes them move nothing. Neither reports the
    // device gone, so both must end the run in the same way while leaving the link up.
    for (const TIoFault fault : {TIoFault::Fail, TIoFault::Short}) {
        SCOPED_TRACE(fault == TIoFault::Fail ? "reads and writes fail" : "reads and writes move nothing");
        // Each pass starts with a new window and no old logs, so the log counts at the end cover
        // this pass alone.
        FWindow.reset();
        for (const QString& name : QDir(FDir.path()).entryList({"log-*.txt"}))
            QFile::remove(FDir.filePath(name));
        MakeWindow();
        Connect();
        QAction* permanent = Action("barBtn_APFVar_PermanentMeasuring");
        // Zero means the failure has not yet been set; otherwise it holds the idle count at that
        // moment, which the 200-tick bound is measured from.
        unsigned pulledAt = 0;
        FOnIdle = [&] {
            // Set once, when the second sweep has been counted: the first sweep's data is back and
            // the second is under way.
            if (pulledAt == 0 && FSim->SweepCount() == 2) {
                FDriver->SetIoFault(fault);
                pulledAt = FIdleCalls;
            }
            // The hang guard: unchecking the action lets the loop end, and the idle-count check
            // below then reports the hang.
            if (FIdleCalls > kHangIdleCalls)
                permanent->setChecked(false);
        };

        // The trigger returns only when the run is over, so the failure has to be injected from
        // the hook while the run is still inside it.
        permanent->trigger();

        ASSERT_NE(pulledAt, 0u);
        EXPECT_LT(FIdleCalls, kHangIdleCalls);
        // the sweep under way at the pull ends, and no other starts
        EXPECT_LT(FIdleCalls - pulledAt, 200u);
        EXPECT_FALSE(permanent->isChecked());
        EXPECT_TRUE(permanent->isEnabled());
        EXPECT_TRUE(Action("barBtn_APFVar_Measure")->isEnabled());
        EXPECT_EQ(ProcessText(), QString());
        // The run itself reports the silence in the status bar; no message box is raised.
        EXPECT_EQ(MessageText(), QStringLiteral("НЕТ ОТВЕТА ПРИБОРА"));
        EXPECT_EQ(FSim->SweepCount(), 2u); // nothing reached the instrument after the pull
        EXPECT_TRUE(FSim->ProtocolErrors().empty()) << FSim->ProtocolErrorText();
        // Still connected, since nothing reported the device as gone; the operator has to
        // disconnect by hand.
        EXPECT_TRUE(FWindow->Transport()->IsConnected()); // nothing said the device went away
        EXPECT_TRUE(FDialogs->Messages.empty());

        QAction* disconnect = Action("barBtn_Gen_Disconnect");
        ASSERT_TRUE(disconnect->isEnabled());
        disconnect->trigger();
        ProcessEvents();
        EXPECT_FALSE(FWindow->Transport()->IsConnected());
        EXPECT_FALSE(FDriver->IsOpen());
        EXPECT_TRUE(Action("barBtn_Gen_Connect")->isEnabled());
        EXPECT_FALSE(disconnect->isEnabled());
        // The disconnect removes the graphs panel without raising a box.
        EXPECT_EQ(frmAPFGraphsFrame, nullptr);
        EXPECT_TRUE(FDialogs->Messages.empty());

        // plugged in again
        ExpectMeasuresAgain();
        // This disconnect makes the closing lines of the log a Disconnected entry followed by "Log
        // closed".
        Action("barBtn_Gen_Disconnect")->trigger();

        // The log holds every block that moved: the first sweep read back (the second was under
        // way at the pull), and the one after the plug; after the pull only what the bridge said
        // it moved, which is nothing.
        const QString log = CloseAndReadLog();
        // Two 4096-byte reads come back, one from the first sweep and one from the sweep after
        // reconnecting. Two Connected and two Disconnected entries mark the first link and the
        // second. A Device gone entry never appears, because neither fault reports removal.
        EXPECT_EQ(log.count(QStringLiteral("[ << Read: 4096 byte(s) ]")), 2);
        EXPECT_EQ(log.count(QStringLiteral("[FTD2xx Connected]")), 2);
        EXPECT_EQ(log.count(QStringLiteral("[FTD2xx Disconnected]")), 2);
        EXPECT_EQ(log.count(QStringLiteral("[FTD2xx Device gone]")), 0);
        // Short logs zero-byte transfers, because the bridge reported moving nothing. Fail logs no
        // transfer with a byte count of zero.
        if (fault == TIoFault::Short) {
            EXPECT_GT(log.count(QStringLiteral("[ >> Write: 0 byte(s) ]")), 0);
            EXPECT_GT(log.count(QStringLiteral("[ << Read: 0 byte(s) ]")), 0);
        } else {
            EXPECT_EQ(log.count(QStringLiteral(": 0 byte(s) ]")), 0);
        }
        // Lines end in CRLF. The last two must be the final disconnect, then the line that closes
        // the log.
        const QStringList lines = log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 2);
        EXPECT_TRUE(lines[lines.size() - 2].contains(QStringLiteral("[FTD2xx Disconnected]")));
        EXPECT_TRUE(lines.last().contains(QStringLiteral("Log closed"))) << lines.last().toStdString();
    }
}

// The cable is pulled during a single measurement or a continuous run: the driver reports the
// device gone, the link goes down, the run ends, the window goes back to the menu only and, once
// the run is over, says why in a box. Plugged in again, it connects and measures.
TEST_F(FaultScenarios, APulledCableTakesTheWindowBackToTheMenuAndItSaysWhy)
{
    // The device is pulled during the only sweep of a single measurement, or during the second
    // sweep of a continuous run. For example, "barBtn_APFVar_PermanentMeasuring" ends with
    // "Measuring" and gives 2; "barBtn_APFVar_Measure" gives 1.
    for (const char* command : {"barBtn_APFVar_Measure", "barBtn_APFVar_PermanentMeasuring"}) {
        SCOPED_TRACE(command);
        // The hook from the previous pass captures its locals, so it is cleared before that pass's
        // window is destroyed.
        FOnIdle = nullptr;
        FWindow.reset();
        ProcessEvents();
        for (const QString& name : QDir(FDir.path()).entryList({"log-*.txt"}))
            QFile::remove(FDir.filePath(name));
        MakeWindow();
        Connect();
        QAction* permanent = Action("barBtn_APFVar_PermanentMeasuring");
        const unsigned pullAtSweep = QString::fromLatin1(command).endsWith("Measuring") ? 2 : 1;
        bool pulled = false;
        // The largest number of recorded boxes the hook saw while the run was going. It must stay
        // zero, because the loss is to be told only once the run has returned.
        std::size_t boxesDuringRun = 0;
        FOnIdle = [&] {
            if (!pulled && FSim->SweepCount() == pullAtSweep) {
                FDriver->SetIoFault(TIoFault::Gone);
                pulled = true;
            }
            boxesDuringRun = std::max(boxesDuringRun, FDialogs->Messages.size());
            if (FIdleCalls > kHangIdleCalls)
                permanent->setChecked(false);
        };

        Action(command)->trigger();

        ASSERT_TRUE(pulled);
        EXPECT_LT(FIdleCalls, kHangIdleCalls);
        // No sweep starts after the pull.
        EXPECT_EQ(FSim->SweepCount(), pullAtSweep);
        EXPECT_FALSE(FWindow->Transport()->IsConnected());
        EXPECT_FALSE(FDriver->IsOpen());
        EXPECT_FALSE(FWindow->RunGuard().IsRunning());
        // The run restored the normal cursor even though it was cut short.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(boxesDuringRun, 0u);
        // The rebuild back to the menu, and the warning box, come only once events are processed
        // after the run.
        ProcessEvents();

        EXPECT_EQ(frmAPFGraphsFrame, nullptr);
        EXPECT_TRUE(FWindow->findChild<QWidget*>(QStringLiteral("menuBarDefault"))->isVisible());
        EXPECT_TRUE(Action("barBtn_Gen_Connect")->isEnabled());
        EXPECT_FALSE(Action("barBtn_Gen_Disconnect")->isEnabled());
        ASSERT_EQ(FDialogs->Messages.size(), 1u);
        EXPECT_EQ(FDialogs->Messages[0].Kind, TWindowMessage::Warning);
        EXPECT_EQ(FDialogs->Messages[0].Title, QStringLiteral("Связь с прибором потеряна"));
        EXPECT_EQ(FDialogs->Messages[0].Text, QStringLiteral("Прибор отключён от компьютера."));
        EXPECT_TRUE(FSim->ProtocolErrors().empty()) << FSim->ProtocolErrorText();

        // still pulled: nothing to connect to
        Connect();
        EXPECT_FALSE(FWindow->Transport()->IsConnected());
        ASSERT_EQ(FDialogs->Messages.size(), 2u);
        EXPECT_EQ(FDialogs->Messages[1].Text, QStringLiteral("Прибор не найден."));

        ExpectMeasuresAgain();
        const QString log = CloseAndReadLog();
        // The removal is logged once, and before the Disconnected entry that follows it.
        EXPECT_EQ(log.count(QStringLiteral("[FTD2xx Device gone]")), 1);
        EXPECT_LT(log.indexOf(QStringLiteral("[FTD2xx Device gone]")),
                  log.indexOf(QStringLiteral("[FTD2xx Disconnected]")));
    }
}

// A close asked for during a failing run is refused at once, and the window closes only after the
// run has ended.
TEST_F(FaultScenarios, ClosingTheWindowDuringARunOnAPulledDeviceEndsTheRunAndCloses)
{
    MakeWindow();
    Connect();
    QAction* permanent = Action("barBtn_APFVar_PermanentMeasuring");
    unsigned pulledAt = 0;
    // Starts true, so if the hook never reached the close call, the check that close was refused
    // fails.
    bool closedAtOnce = true;
    FOnIdle = [&] {
        if (pulledAt == 0 && FSim->SweepCount() == 1) {
            FDriver->SetIoFault(TIoFault::Fail);
            pulledAt = FIdleCalls;
        }
        // Thirty idle ticks after the failure, while the sweep that fails is still going.
        if (pulledAt != 0 && FIdleCalls == pulledAt + 30) // during the sweep that fails
            closedAtOnce = FWindow->close();
        if (FIdleCalls > kHangIdleCalls)
            permanent->setChecked(false);
    };

    permanent->trigger();

    EXPECT_LT(FIdleCalls, kHangIdleCalls);
    EXPECT_FALSE(closedAtOnce);
    ProcessEvents();
    EXPECT_FALSE(FWindow->isVisible());
    EXPECT_FALSE(FWindow->Transport()->IsConnected());
    EXPECT_FALSE(FDriver->IsOpen());
    const QString log = CloseAndReadLog();
    // The link went down once, through the close.
    EXPECT_EQ(log.count(QStringLiteral("[FTD2xx Disconnected]")), 1);
}

// With the bridge failing, neither Measure nor Calibrate brings a sweep to the instrument. Both
// return with the process label empty and the commands enabled.
TEST_F(FaultScenarios, APulledDeviceLeavesASingleMeasurementAndACalibrationToEnd)
{
    MakeWindow();
    Connect();
    Action("barBtn_APFVar_Measure")->trigger();
    // A finished first sweep gives Calibrate something to work on.
    ASSERT_TRUE(FWindow->SweepReady());
    FDriver->SetIoFault(TIoFault::Fail);

    Action("barBtn_APFVar_Measure")->trigger();
    Action("barBtn_APFVar_Calibrate")->trigger();

    EXPECT_EQ(FSim->SweepCount(), 1u);
    EXPECT_EQ(ProcessText(), QString());
    EXPECT_TRUE(Action("barBtn_APFVar_Measure")->isEnabled());
    EXPECT_TRUE(Action("barBtn_APFVar_PermanentMeasuring")->isEnabled());
    Action("barBtn_Gen_Disconnect")->trigger();
    ProcessEvents();
    EXPECT_FALSE(FWindow->Transport()->IsConnected());
    ExpectMeasuresAgain();
}

TEST_F(FaultScenarios, APulledDeviceInTheGeneratorLayoutLetsTheChannelsBeAppliedAndDisconnected)
{
    MakeWindow();
    Connect();
    // The mode action is enabled by hand before it is triggered, as the interruption scenario also
    // does.
    Action("barBtn_Mode_Gen")->setEnabled(true);
    Action("barBtn_Mode_Gen")->trigger();
    ProcessEvents();
    // Opening channel A gives channel 1 a state in the simulator to compare against.
    FWindow->Generator()->ChannelA()->SetOpen(true);
    const Vo::Sim::TSimChannelState before = FSim->Channel(1);
    ASSERT_TRUE(before.Open);

    for (const TIoFault fault : {TIoFault::Fail, TIoFault::Short}) {
        FDriver->SetIoFault(fault);
        const unsigned idle = FIdleCalls;
        // The apply pass still spends idle ticks with the bridge failing. It leaves no run behind,
        // and a second apply also returns.
        Action("barBtn_Ch_Update")->trigger(); // the apply pass waits out its frames as ever
        EXPECT_GT(FIdleCalls, idle);
        EXPECT_FALSE(FWindow->RunGuard().IsRunning());
        Action("barBtn_Ch_Update")->trigger();
    }
    // The frequency word is unchanged: no failed apply reached the instrument.
    EXPECT_EQ(FSim->Channel(1).FrequencyWord, before.FrequencyWord);
    EXPECT_TRUE(FSim->ProtocolErrors().empty()) << FSim->ProtocolErrorText();

    Action("barBtn_Gen_Disconnect")->trigger();
    ProcessEvents();
    EXPECT_FALSE(FWindow->Transport()->IsConnected());
    // The disconnect removes the channel frames, and the reconnect brings two back.
    EXPECT_TRUE(FWindow->findChildren<TfrmChannelFrame*>().isEmpty());

    FDriver->SetIoFault(TIoFault::None);
    Connect();
    ASSERT_EQ(FWindow->findChildren<TfrmChannelFrame*>().size(), 2);
    // The history is cleared so that Opcodes shows only what the next apply sends.
    FSim->ClearHistory();
    Action("barBtn_Ch_Update")->trigger();
    EXPECT_FALSE(FSim->Opcodes().empty());
    EXPECT_TRUE(FSim->ProtocolErrors().empty()) << FSim->ProtocolErrorText();
}

enum class TRun { Calibration, Continuous };
enum class TInterruption { Disconnect, ModeSwitch, Close };

// Each interruption from inside each kind of run: the run ends, the window rebuilds or closes
// after it, and nothing touches a panel that went.
TEST_F(FaultScenarios, DisconnectModeSwitchAndCloseDuringACalibrationOrAContinuousRun)
{
    struct Case {
        TRun Run;
        TInterruption Interruption;
        const char* Name;
    };
    // Every pairing of run kind and interruption, three by two.
    const Case cases[] = {
        {TRun::Calibration, TInterruption::Disconnect, "disconnect during a calibration"},
        {TRun::Calibration, TInterruption::ModeSwitch, "mode switch during a calibration"},
        {TRun::Calibration, TInterruption::Close, "close during a calibration"},
        {TRun::Continuous, TInterruption::Disconnect, "disconnect during a continuous run"},
        {TRun::Continuous, TInterruption::ModeSwitch, "mode switch during a continuous run"},
        {TRun::Continuous, TInterruption::Close, "close during a continuous run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets a fresh window. The old hook is cleared first because it refers to the
        // previous case's locals.
        FOnIdle = nullptr;
        FWindow.reset();
        ProcessEvents();
        MakeWindow();
        Connect();
        // Measuring first gives the calibration run a sweep to calibrate.
        Action("barBtn_APFVar_Measure")->trigger(); // the sweep is ready to calibrate
        QAction* command = c.Run == TRun::Calibration ? Action("barBtn_APFVar_Calibrate")
                                                      : Action("barBtn_APFVar_PermanentMeasuring");
        const unsigned sweepsBefore = FSim->SweepCount();
        // The process label's text while this kind of run goes; the hook waits for it so that the
        // interruption lands inside the run.
        const char* const during = c.Run == TRun::Calibration ? "КАЛИБРОВКА" : "ИЗМЕРЕНИЕ";

        bool interrupted = false;
        bool panelsKept = false;
        bool closedAtOnce = false;
        FOnIdle = [&] {
            // Fires once, after the run's first sweep is counted and while the label still names
            // the run.
            if (!interrupted && FSim->SweepCount() == sweepsBefore + 1 &&
                ProcessText() == QString::fromUtf8(during)) {
                interrupted = true;
                switch (c.Interruption) {
                case TInterruption::Disconnect:
                    Action("barBtn_Gen_Disconnect")->trigger();
                    break;
                case TInterruption::ModeSwitch:
                    Action("barBtn_Mode_Gen")->setEnabled(true);
                    Action("barBtn_Mode_Gen")->trigger();
                    break;
                case TInterruption::Close:
                    closedAtOnce = FWindow->close();
                    break;
                }
                // Both panels must still exist right after the interruption: the window tears them
                // down only after the run ends, so the run never touches a panel that went.
                panelsKept = frmAPFGraphsFrame && frmAPFVarMainFrame;
            }
            if (FIdleCalls > kHangIdleCalls)
                Action("barBtn_APFVar_PermanentMeasuring")->setChecked(false);
        };

        command->trigger();

        ASSERT_TRUE(interrupted);
        EXPECT_LT(FIdleCalls, kHangIdleCalls);
        EXPECT_TRUE(panelsKept);
        EXPECT_FALSE(closedAtOnce);
        // Whatever the interruption, the run has stopped: permanent measuring is unchecked, the
        // guard is idle and the cursor is restored.
        EXPECT_FALSE(Action("barBtn_APFVar_PermanentMeasuring")->isChecked());
        EXPECT_FALSE(FWindow->RunGuard().IsRunning());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(FSim->ProtocolErrors().empty()) << FSim->ProtocolErrorText();
        ProcessEvents();

        // After events are processed, each interruption leaves its own state: disconnected and
        // able to measure again, switched to the generator layout, or closed.
        switch (c.Interruption) {
        case TInterruption::Disconnect:
            EXPECT_FALSE(FWindow->Transport()->IsConnected());
            EXPECT_EQ(frmAPFGraphsFrame, nullptr);
            EXPECT_TRUE(Action("barBtn_Gen_Connect")->isEnabled());
            ExpectMeasuresAgain();
            break;
        case TInterruption::ModeSwitch: {
            EXPECT_EQ(FWindow->Generator()->GetMode(), Vo::kmGenerator);
            EXPECT_FALSE(FSim->IsFrequencyResponseMode());
            EXPECT_EQ(frmAPFGraphsFrame, nullptr);
            EXPECT_EQ(FWindow->findChildren<TfrmChannelFrame*>().size(), 2);
            // the generator layout works: F5 sends the channels
            FSim->ClearHistory();
            Action("barBtn_Ch_Update")->trigger();
            EXPECT_FALSE(FSim->Opcodes().empty());
            EXPECT_TRUE(FSim->ProtocolErrors().empty()) << FSim->ProtocolErrorText();
            break;
        }
        case TInterruption::Close:
            EXPECT_FALSE(FWindow->isVisible());
            EXPECT_FALSE(FWindow->Transport()->IsConnected());
            break;
        }
    }
}

TEST_F(FaultScenarios, AConnectThatFailsTwiceLeavesTheWindowWaitingAndTheThirdConnects)
{
    // No device is present here until SetPresent(true) below.
    MakeWindow(false);
    QAction* connect = Action("barBtn_Gen_Connect");
    QAction* disconnect = Action("barBtn_Gen_Disconnect");
    auto* defaultBar = FWindow->findChild<QWidget*>(QStringLiteral("menuBarDefault"));

    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(connect->isEnabled());
        connect->trigger();
        ProcessEvents();
        EXPECT_FALSE(FWindow->Transport()->IsConnected());
        EXPECT_TRUE(connect->isEnabled());
        EXPECT_FALSE(disconnect->isEnabled());
        EXPECT_TRUE(defaultBar->isVisible());
        EXPECT_EQ(frmAPFGraphsFrame, nullptr);
        ASSERT_EQ(FDialogs->Messages.size(), static_cast<std::size_t>(attempt));
        EXPECT_EQ(FDialogs->Messages.back().Text, QStringLiteral("Прибор не найден."));
    }
    // Two open attempts were made, and no frame reached the instrument.
    EXPECT_EQ(FDriver->OpenAttempts(), 2u);
    EXPECT_TRUE(FSim->Frames().empty());

    FDriver->SetPresent(true);
    connect->trigger();
    ProcessEvents();
    EXPECT_TRUE(FWindow->Transport()->IsConnected());
    EXPECT_FALSE(connect->isEnabled());
    EXPECT_TRUE(disconnect->isEnabled());
    EXPECT_FALSE(defaultBar->isVisible());
    ASSERT_NE(frmAPFGraphsFrame, nullptr);
    Action("barBtn_APFVar_Measure")->trigger();
    EXPECT_EQ(FSim->SweepCount(), 1u);

    // the same with a bridge that is there but fails to open twice
    disconnect->trigger();
    ProcessEvents();
    // The next two opens fail. Two triggers without events between them use up both failures, and
    // the third trigger connects.
    FDriver->FailNextOpens(2);
    connect->trigger();
    connect->trigger();
    ProcessEvents();
    EXPECT_FALSE(FWindow->Transport()->IsConnected());
    connect->trigger();
    ProcessEvents();
    EXPECT_TRUE(FWindow->Transport()->IsConnected());
    ASSERT_NE(frmAPFGraphsFrame, nullptr);

    const QString log = CloseAndReadLog();
    // Only the two successful connects are logged as Connected.
    EXPECT_EQ(log.count(QStringLiteral("[FTD2xx Connected]")), 2);
}

// "Подключиться" that finds nothing it may open says what is wrong; where the help has a page on
// it, the box offers it.
TEST_F(FaultScenarios, AConnectThatFailsSaysWhyAndOffersTheHelpPage)
{
    // Each open status pairs with its box text, a fragment its details must contain, and the help
    // context the box offers.
    struct Case {
        Vo::Link::TFTStatus Status;
        const char* Text;
        const char* DetailsHas;
        int HelpContext;
    };
    const Case cases[] = {
        {Vo::Link::ftDeviceNotFound, "Прибор не найден.", "USB-мост FTDI", hxConnect},
        {Vo::Link::ftAccessDenied, "Нет доступа к USB-устройству прибора.", "plugdev", hxLinux},
        {Vo::Link::ftDeviceNotOpened, "Не удалось открыть USB-мост прибора.", "другая программа", hxConnect},
    };
    MakeWindow();
    THelpWindow* help = FWindow->HelpWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        FDialogs->Messages.clear();
        // The scripted dialog answers the box by asking for help, so the help window should open
        // on the page for the box's context.
        FDialogs->AskForHelp = true;
        // The help window is closed first, so its visibility reflects this case alone.
        help->CloseAll();
        // Only the next open fails, with this status; the Connect below consumes it.
        FDriver->FailNextOpens(1, c.Status);

        Connect();

        EXPECT_FALSE(FWindow->Transport()->IsConnected());
        ASSERT_EQ(FDialogs->Messages.size(), 1u);
        const TWindowMessage& box = FDialogs->Messages[0];
        EXPECT_EQ(box.Kind, TWindowMessage::Error);
        EXPECT_EQ(box.Title, QStringLiteral("Ошибка подключения"));
        EXPECT_EQ(box.Text, QString::fromUtf8(c.Text));
        EXPECT_TRUE(box.Details.contains(QString::fromUtf8(c.DetailsHas))) << box.Details.toStdString();
        EXPECT_EQ(box.HelpContext, c.HelpContext);
        // the operator asked for the page
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->CurrentPage(), THelpWindow::TopicOfContext(c.HelpContext));
    }
    // and the next attempt connects, with nothing to say
    FDialogs->Messages.clear();
    Connect();
    EXPECT_TRUE(FWindow->Transport()->IsConnected());
    EXPECT_TRUE(FDialogs->Messages.empty());
}

} // namespace
