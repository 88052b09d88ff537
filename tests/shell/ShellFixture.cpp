/*
 * Implements the shared fixture for the shell tests. A factory registered at static initialization
 * makes the single test application a TTarvenApplication. MakeWindow builds a TfrmMain on the
 * simulated driver, with scripted dialogs, a fake clock, an idle hook and a temporary log folder.
 * It keeps raw pointers to the driver, simulator and dialogs before their ownership moves into the
 * window options. The remaining helpers trigger actions by object name, pump the event loop,
 * connect, and simulate a pulled cable.
 */
#include "ShellFixture.h"

#include <QCoreApplication>

#include "TestApplication.h"
#include "graphs/Frameapfgraphs.h"
#include "link/FTD2xxDev.h"

namespace {

// The factory is registered while static objects are set up, before any test calls
// EnsureApplication.
[[maybe_unused]] const bool kTarvenApplication = SetApplicationFactory([](int& argc, char** argv) -> std::unique_ptr<QApplication> {
    return std::make_unique<TTarvenApplication>(argc, argv);
});

} // namespace

TTarvenApplication& TestApplication()
{
    // The cast relies on the factory above having created the application.
    return static_cast<TTarvenApplication&>(EnsureApplication());
}

void MainWindowTest::SetUp()
{
    TestApplication();
    ASSERT_TRUE(FDir.isValid());
}

void MainWindowTest::TearDown()
{
    // The idle hook is cleared before the window is destroyed, so idle ticks during teardown run
    // no test callback.
    FOnIdle = nullptr;
    FWindow.reset();
    // Pumping the event loop afterwards delivers any work that the window posted while being
    // destroyed.
    ProcessEvents();
}

void MainWindowTest::MakeWindow(bool devicePresent)
{
    TMainOptions options;
    auto driver = std::make_unique<Vo::Sim::TSimDriver>();
    driver->SetPresent(devicePresent);
    // The pointers are taken before the unique_ptrs are moved away; afterwards they refer to
    // objects held through the options passed to the window.
    FDriver = driver.get();
    FSim = &driver->Instrument();
    options.Driver = std::move(driver);
    options.SimInstrument = FSim;
    options.LogFileNamePattern = FDir.filePath("log-%y-%m-%d.txt").toStdString();
    options.Ticks = &FTicks;
    options.Idle = [this] {
        ++FIdleCalls;
        if (FOnIdle)
            FOnIdle();
    };
    auto dialogs = std::make_unique<ScriptedDialogs>();
    FDialogs = dialogs.get();
    options.Dialogs = std::move(dialogs);
    // This moves out the test's settings, leaving FSettings empty for the next MakeWindow unless
    // the test sets it again.
    options.Settings = std::move(FSettings);
    options.AllowGenerator = FAllowGenerator;
    FWindow = std::make_unique<TfrmMain>(std::move(options));
    FWindow->resize(1200, 800);
    FWindow->show();
    ProcessEvents();
}

QAction* MainWindowTest::Action(const char* name) const
{
    auto* action = FWindow->findChild<QAction*>(QString::fromLatin1(name));
    // A missing action is reported through EXPECT and null is returned, so the test goes on
    // without stopping here.
    EXPECT_NE(action, nullptr) << name;
    return action;
}

void MainWindowTest::ProcessEvents()
{
    // Already posted events are sent before processEvents handles the rest of the queue.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void MainWindowTest::Connect()
{
    Action("barBtn_Gen_Connect")->trigger();
    ProcessEvents();
}

void ConnectedWindowTest::SetUp()
{
    MainWindowTest::SetUp();
    MakeWindow();
    Connect();
    ASSERT_NE(frmAPFGraphsFrame, nullptr);
}

void MainWindowTest::PullCable()
{
    FDriver->SetIoFault(Vo::Sim::TSimDriver::TIoFault::Gone);
    std::uint32_t waiting = 0;
    // A call on the bridge makes the transport notice the fault right away; the count it returns
    // is not used.
    FWindow->Transport()->GetRxQueueCount(&waiting, true);
}
