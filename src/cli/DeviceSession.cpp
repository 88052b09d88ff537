/*
 * Owns one instrument session and the order its parts need. Open makes the optional log, then the
 * simulated or hardware driver, then the transport on that driver with the log wired in, so
 * SetDeviceIndex, Connect and Link all need Open first. Close disconnects before it closes the
 * log, and the destructor calls Close. Because of the order in which the members are declared, the
 * transport is destroyed before the log and the drivers it uses.
 */
#include "cli/DeviceSession.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "link/FTD2xxDev.h"
#include "link/LibFtdiDriver.h"
#include "log/TextFileLog.h"
#include "sim/SimDriver.h"

namespace Vo::Cli {

// The default builds a libftdi1 driver, and Open calls the factory only when not simulating.
TDeviceSession::TDeviceSession() : FHardwareFactory([] { return std::make_unique<Link::TLibFtdiDriver>(); }) {}

TDeviceSession::~TDeviceSession() { Close(); }

bool TDeviceSession::CheckLogFolder(const std::string& folder, std::string& error)
{
    std::error_code failure;
    const bool isFolder = std::filesystem::is_directory(folder, failure);
    if (failure) {
        error = "--log: cannot use '" + folder + "': " + failure.message();
        return false;
    }
    if (!isFolder) {
        error = "--log: '" + folder + "' is not a folder";
        return false;
    }
    // A folder can exist and still refuse new files, so both write and search permission are
    // needed to create the log in it.
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        error = "--log: cannot write in '" + folder + "': " + std::error_code(errno, std::generic_category()).message();
        return false;
    }
    return true;
}

bool TDeviceSession::Open(bool simulate, const std::string& logFolder, std::string& error)
{
    FSimulate = simulate;
    if (!logFolder.empty()) {
        FLog = std::make_unique<Log::TTextFileLog>();
        // the folder's own "%" must not be read as a date letter
        std::string folder;
        // Example: '/data/50%' becomes the pattern '/data/50%%/log-%y-%m-%d.txt'.
        for (const char c : logFolder)
            folder += c == '%' ? std::string("%%") : std::string(1, c);
        FLog->FileNamePattern = (std::filesystem::path(folder) / "log-%y-%m-%d.txt").string();
        if (!FLog->Open()) {
            error = "--log: cannot open the log in '" + logFolder + "'";
            return false;
        }
    }
    Link::IFTDriver* driver = nullptr;
    if (simulate) {
        FSimDriver = std::make_unique<Sim::TSimDriver>();
        driver = FSimDriver.get();
    } else {
        FHardwareDriver = FHardwareFactory();
        driver = FHardwareDriver.get();
    }
    FLink = std::make_unique<Link::TFTD2xxDev>(*driver);
    if (FLog)
        FLink->SetLogSinks(FLog.get(), FLog.get());
    return true;
}

void TDeviceSession::SetDeviceIndex(int index)
{
    FLink->SetDeviceIndex(index);
}

bool TDeviceSession::Connect()
{
    // Any result other than lrOk counts as no instrument.
    return FLink->Connect() == Link::lrOk;
}

std::string TDeviceSession::NoDeviceMessage() const
{
    return FSimulate ? "the simulated instrument did not open"
                     : "no Kelvo found on USB (is it plugged in, and is its bridge free and readable? --simulate "
                       "runs without one)";
}

void TDeviceSession::Close()
{
    // the log closes last, after the transport's disconnect line
    if (FLink)
        FLink->Disconnect();
    if (FLog)
        FLog->Close();
}

Sim::TSimInstrument* TDeviceSession::SimulatedInstrument() const
{
    // The instrument belongs to the simulated driver, so the pointer lasts as long as the session
    // holds that driver.
    return FSimDriver ? &FSimDriver->Instrument() : nullptr;
}

} // namespace Vo::Cli
