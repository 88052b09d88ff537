#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Vo {
namespace Link {
class IFTDriver;
class TFTD2xxDev;
} // namespace Link
namespace Log {
class TTextFileLog;
}
namespace Sim {
class TSimDriver;
class TSimInstrument;
} // namespace Sim
} // namespace Vo

namespace Vo::Cli {

// The instrument as the command-line programs reach it: the USB bridge (libftdi1 unless a test
// gives another driver) or the simulated instrument, the transport on it, and the day's log in
// a folder when one is given. Whoever attaches a generator to Link() detaches it before the
// session goes.
class TDeviceSession {
public:
    using TDriverFactory = std::function<std::unique_ptr<Link::IFTDriver>()>;

    TDeviceSession();
    ~TDeviceSession();
    TDeviceSession(const TDeviceSession&) = delete;
    TDeviceSession& operator=(const TDeviceSession&) = delete;

    void SetHardwareDriverFactory(TDriverFactory factory) { FHardwareFactory = std::move(factory); }

    // Whether the folder can take the log; false with an error naming --log.
    static bool CheckLogFolder(const std::string& folder, std::string& error);

    // Opens the log (no folder, no log), makes the driver and the transport; nothing is connected
    // yet. False with an error naming --log when the log cannot be opened.
    bool Open(bool simulate, const std::string& logFolder, std::string& error);
    // Which USB bridge to open, 0 for the first.
    void SetDeviceIndex(int index);
    // False when no instrument answered; NoDeviceMessage says what to look at.
    bool Connect();
    std::string NoDeviceMessage() const;
    // Disconnects (the transport's events reach whoever is attached), then closes the log.
    void Close();

    Link::TFTD2xxDev& Link() const { return *FLink; }
    // Null unless simulated.
    Sim::TSimInstrument* SimulatedInstrument() const;

private:
    TDriverFactory FHardwareFactory;
    bool FSimulate = false;
    std::unique_ptr<Sim::TSimDriver> FSimDriver;
    std::unique_ptr<Link::IFTDriver> FHardwareDriver;
    std::unique_ptr<Log::TTextFileLog> FLog;
    std::unique_ptr<Link::TFTD2xxDev> FLink;
};

} // namespace Vo::Cli
