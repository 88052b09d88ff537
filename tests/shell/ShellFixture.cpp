#include "ShellFixture.h"

#include <QCoreApplication>

namespace {

// The application lives from before the first test to after the last, and goes before the
// program's static objects do.
class ApplicationEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { TestApplication(); }
    void TearDown() override { FApp.reset(); }

    TTarvenApplication& App()
    {
        if (!FApp) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            FApp = std::make_unique<TTarvenApplication>(FArgc, FArgv);
        }
        return *FApp;
    }

private:
    int FArgc = 1;
    char FName[12] = "tests_shell";
    char* FArgv[2] = {FName, nullptr};
    std::unique_ptr<TTarvenApplication> FApp;
};

ApplicationEnvironment* const Environment =
    static_cast<ApplicationEnvironment*>(::testing::AddGlobalTestEnvironment(new ApplicationEnvironment));

} // namespace

TTarvenApplication& TestApplication()
{
    return Environment->App();
}

void MainWindowTest::SetUp()
{
    TestApplication();
    ASSERT_TRUE(FDir.isValid());
}

void MainWindowTest::TearDown()
{
    FOnIdle = nullptr;
    FWindow.reset();
    ProcessEvents();
}

void MainWindowTest::MakeWindow(bool devicePresent)
{
    TMainOptions options;
    auto driver = std::make_unique<Vo::Sim::TSimDriver>();
    driver->SetPresent(devicePresent);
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
    FWindow = std::make_unique<TfrmMain>(std::move(options));
    FWindow->resize(1200, 800);
    FWindow->show();
    ProcessEvents();
}

QAction* MainWindowTest::Action(const char* name) const
{
    auto* action = FWindow->findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
}

void MainWindowTest::ProcessEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void MainWindowTest::Connect()
{
    Action("barBtn_Gen_Connect")->trigger();
    ProcessEvents();
}
