/*
 * Keeps one QApplication in a Google Test environment: it is made lazily by Ensure, on SetUp or on
 * the first EnsureApplication call, and destroyed in TearDown, before static destruction.
 */
#include "TestApplication.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TApplicationFactory& Factory()
{
    // A function-local static, so it exists when another file's static initialiser calls
    // SetApplicationFactory, whatever the order of initialisation.
    static TApplicationFactory make;
    return make;
}

class TApplicationEnvironment final : public ::testing::Environment {
public:
    QApplication& Ensure()
    {
        if (!FApp) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            FApp = Factory() ? Factory()(FArgc, FArgv) : std::make_unique<QApplication>(FArgc, FArgv);
            KeepSettingsAway();
        }
        return *FApp;
    }

    void SetUp() override { Ensure(); }
    void TearDown() override
    {
        // The application goes before the folder its settings point at.
        FApp.reset();
        FSettingsDir.reset();
    }

private:
    // Whatever asks for the user's settings gets a scratch folder: no test reads or writes the
    // settings of the person running it.
    void KeepSettingsAway()
    {
        FSettingsDir = std::make_unique<QTemporaryDir>();
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
                QSettings::setPath(format, scope, FSettingsDir->path());
    }

    std::unique_ptr<QTemporaryDir> FSettingsDir;
    // QApplication keeps a reference to argc, so these live as long as the application does; argv
    // ends with a null pointer.
    int FArgc = 1;
    char FName[6] = "tests";
    char* FArgv[2] = {FName, nullptr};
    std::unique_ptr<QApplication> FApp;
};

// Google Test owns the environments it is given.
TApplicationEnvironment* const Environment =
    static_cast<TApplicationEnvironment*>(::testing::AddGlobalTestEnvironment(new TApplicationEnvironment));

} // namespace

bool SetApplicationFactory(TApplicationFactory make)
{
    Factory() = std::move(make);
    // Returns a value so that a static initialiser can call it.
    return true;
}

QApplication& EnsureApplication()
{
    return Environment->Ensure();
}
