// The transport, the generator and the log on the libftdi1 driver, through libusb, against the
// emulated bridge: the program's own path to an instrument.
#include <cmath>
#include <vector>

#include "DriverOnBridge.h"
#include "OrdinaryUser.h"
#include "ProgramChain.h"
#include "ShortTimeoutDriver.h"
#include "sim/SimDriver.h"

using namespace Vo::Link;
using Vo::Usb::TFT232RChip;

namespace {

// Counts occurrences of what, overlaps included, because each search starts one character past the
// last hit: "aa" in "aaaa" counts 3.
std::size_t CountOf(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
        ++n;
    return n;
}

// The program's first calibration, then one measurement: sweep, group delay, tables with the
// delay taken out, sweep, calibrate, sweep.
void CalibrateAndMeasure(Vo::TKelvoAPFVar& engine)
{
    // Measure runs three times, so three sweeps reach the instrument, which the tests below count.
    engine.SetFreqRange(1e6, 150e6);
    engine.BuildTables(false);
    engine.Measure();
    engine.MeasureTau();
    engine.BuildTables(true);
    engine.Measure();
    engine.Calibrate(-6.0);
    engine.Measure();
}

// One engine's results point by point plus its group delay, compared by exact equality between the
// USB path and the simulated path.
struct Response {
    std::vector<double> Level;
    std::vector<double> Phase;
    double TauNs = 0.0;
};

Response ResponseOf(const Vo::TKelvoAPFVar& engine)
{
    Response response;
    for (int i = 0; i < Vo::TKelvoAPFVar::kPointCount; ++i) {
        double level = 0.0;
        double phase = 0.0;
        engine.GetResultPoint(i, level, phase);
        response.Level.push_back(level);
        response.Phase.push_back(phase);
    }
    response.TauNs = engine.GetTauNs();
    return response;
}

TEST_F(DriverOnBridge, TransportConnectsAndLearnsTheBridge)
{
    ProgramChain chain(FDriver);
    ASSERT_EQ(chain.ConnectForResponse(), lrOk);
    const TFTD2xxDev& link = chain.Link();
    EXPECT_EQ(link.GetDescription(), FBridge.Identity().Description);
    EXPECT_EQ(link.GetSerialNumber(), FBridge.Identity().SerialNumber);
    EXPECT_EQ(link.GetDeviceId(), 0x04036001u);
    // 3 is libftdi1's chip type of the FT232R, as kTypeR names it in the driver tests.
    EXPECT_EQ(link.GetDeviceType(), 3u);
    // The generator's greeting went out: its reset frame and the frequency-response set-up.
    EXPECT_EQ(FBridge.Instrument().Opcodes().front(), 0xF0);
    EXPECT_TRUE(FBridge.Instrument().IsFrequencyResponseMode());
    EXPECT_EQ(CountOf(chain.LogText(), " [FTD2xx Connected]"), 1u);
}

// The stored line settings reach the chip after libftdi1's own reset and 9600 baud.
TEST_F(DriverOnBridge, ConnectWithLineSettingsSendsThemAfterTheOpen)
{
    TFTD2xxDev link(FDriver);
    // Applying is switched on before the setters run, and the requests below show that the setters
    // only store their values: nothing reaches the chip until Connect.
    link.SetApplyLineSettings(true);
    ASSERT_EQ(link.SetBaudRate(115200), lrOk);
    ASSERT_EQ(link.SetDataBits(7), lrOk);
    ASSERT_EQ(link.SetStopBits(2), lrOk);
    ASSERT_EQ(link.SetParity(2), lrOk);
    ASSERT_EQ(link.SetFlowControl(1), lrOk);
    ASSERT_EQ(link.Connect(), lrOk);

    // Only the request codes are compared, in order. An extra or reordered request fails the test
    // even if the final settings match.
    std::vector<std::uint8_t> requests;
    for (const auto& setup : FBridge.Chip().Requests())
        requests.push_back(setup.Request);
    EXPECT_EQ(requests, (std::vector<std::uint8_t>{TFT232RChip::rqReset, TFT232RChip::rqSetBaudRate,
                                                   TFT232RChip::rqSetBaudRate, TFT232RChip::rqSetData,
                                                   TFT232RChip::rqSetFlowControl}));
    const TFT232RChip::TLineSettings chip = FBridge.Chip().Settings();
    EXPECT_NEAR(chip.BaudRate, 115200, 115200 * 0.03);
    EXPECT_EQ(chip.DataBits, 7);
    EXPECT_EQ(chip.StopBits, 2);
    EXPECT_EQ(chip.Parity, 2);
    // The transport's flow-control value 1 arrives at the chip as ftFlowRtsCts.
    EXPECT_EQ(chip.FlowControl, ftFlowRtsCts);
}

TEST_F(DriverOnBridge, CalibrationAndMeasurementThroughLibusbGiveWhatTheSimulatedDriverGives)
{
    ProgramChain usb(FDriver);
    // Both instruments get the same device under test before either chain connects, so their
    // responses can be compared exactly.
    ASSERT_TRUE(FBridge.Instrument().SetDut("lowpass:fc=30Meg,order=3", nullptr));
    ASSERT_EQ(usb.ConnectForResponse(), lrOk);
    CalibrateAndMeasure(usb.Engine());

    Vo::Sim::TSimDriver simulated;
    ASSERT_TRUE(simulated.Instrument().SetDut("lowpass:fc=30Meg,order=3", nullptr));
    // The second chain runs the same steps on the simulated driver, with no USB in between; its
    // results are the reference.
    ProgramChain direct(simulated);
    ASSERT_EQ(direct.ConnectForResponse(), lrOk);
    CalibrateAndMeasure(direct.Engine());

    ASSERT_TRUE(usb.Engine().IsCalibrated());
    const Response viaUsb = ResponseOf(usb.Engine());
    const Response viaSim = ResponseOf(direct.Engine());
    // Exact equality rather than a tolerance: if the bytes through libusb are the same bytes,
    // every number derived from them is identical.
    EXPECT_EQ(viaUsb.Level, viaSim.Level);
    EXPECT_EQ(viaUsb.Phase, viaSim.Phase);
    EXPECT_EQ(viaUsb.TauNs, viaSim.TauNs);
    // Compares every frame each instrument received, so the transport sent the same commands over
    // USB as over the simulated driver.
    EXPECT_EQ(FBridge.Instrument().Frames(), simulated.Instrument().Frames());
    EXPECT_EQ(FBridge.Instrument().SweepCount(), 3u);
    EXPECT_TRUE(FBridge.Instrument().ProtocolErrors().empty()) << FBridge.Instrument().ProtocolErrorText();
    EXPECT_EQ(usb.Events().Count(Vo::keMeasured), 3);
}

TEST_F(DriverOnBridge, LogShowsTheConnectEveryFrameAndEveryBlockReadAndWritten)
{
    ProgramChain chain(FDriver);
    ASSERT_EQ(chain.ConnectForResponse(), lrOk);
    CalibrateAndMeasure(chain.Engine());
    const std::string log = chain.LogText();
    const auto& instrument = FBridge.Instrument();
    EXPECT_EQ(CountOf(log, " [FTD2xx Connected]"), 1u);
    // Each 6-byte frame the instrument took has one write line, and each sweep has two 4096-byte
    // table writes and one 4096-byte read.
    EXPECT_EQ(CountOf(log, " [ >> Write: 6 byte(s) ]"), instrument.Frames().size());
    EXPECT_EQ(CountOf(log, " [ >> Write: 4096 byte(s) ]"), 2 * instrument.SweepCount());
    EXPECT_EQ(CountOf(log, " [ << Read: 4096 byte(s) ]"), instrument.SweepCount());
    // The 4096-byte reads are also the only read lines, so no answer was read in pieces.
    EXPECT_EQ(CountOf(log, " [ << Read:"), instrument.SweepCount());
}

TEST_F(DriverOnBridge, TransportWriteThatTimesOutIsAWriteFailure)
{
    // Wraps the real driver so that the refused write fails after 50 ms instead of the default
    // time-out.
    ShortTimeoutDriver driver(FDriver);
    TFTD2xxDev link(driver);
    ASSERT_EQ(link.Connect(), lrOk);
    FBridge.Chip().SetTakesBytes(false);
    const std::uint8_t frame[6] = {0x7F, 0, 0, 0, 0, 0};
    std::uint32_t written = 99;
    // The driver's failed write comes back as lrWriteFailed, with nothing written.
    EXPECT_EQ(link.Write(frame, sizeof frame, &written, 0), lrWriteFailed);
    EXPECT_EQ(written, 0u);
    // A time-out alone leaves the link up, unlike a device that has gone.
    EXPECT_TRUE(link.IsConnected());
}

TEST_F(DriverOnBridge, TransportReadOfMoreThanCameIsACountMismatchWithTheBytesThatCame)
{
    ShortTimeoutDriver driver(FDriver);
    TFTD2xxDev link(driver);
    ASSERT_EQ(link.Connect(), lrOk);
    std::uint8_t buffer[16];
    std::uint32_t got = 99;
    // Nothing was written, so the 16 bytes never come; the read ends at its short time-out with 0
    // bytes, and the transport reports the mismatch.
    EXPECT_EQ(link.Read(buffer, sizeof buffer, &got), lrCountMismatch);
    EXPECT_EQ(got, 0u);
    // Purge and the queue count still work after the failed read.
    EXPECT_EQ(link.PurgeRx(), lrOk);
    std::uint32_t count = 99;
    EXPECT_EQ(link.GetRxQueueCount(&count, true), lrOk);
    EXPECT_EQ(count, 0u);
}

TEST_F(DriverOnBridge, TransportDisconnectsAndConnectsAgain)
{
    ProgramChain chain(FDriver);
    ASSERT_EQ(chain.ConnectForResponse(), lrOk);
    ASSERT_EQ(chain.Link().Disconnect(), lrOk);
    EXPECT_FALSE(FBridge.Device().IsInterfaceClaimed());
    ASSERT_EQ(chain.Link().Connect(), lrOk);
    chain.Engine().SetFreqRange(1e6, 150e6);
    chain.Engine().BuildTables(false);
    chain.Engine().Measure();
    EXPECT_EQ(chain.Events().Count(Vo::keMeasured), 1);
    // The one disconnect event comes from the explicit Disconnect; the same engine then measures
    // through the new connection.
    EXPECT_EQ(chain.Events().Count(Vo::keDisconnected), 1);
}

// The cable pulled while connected: the first transfer fails, the driver says the device is gone,
// and the transport lets go of it and takes the link down by itself; a connect finds nothing
// until it is plugged in again.
TEST_F(DriverOnBridge, TransportOnAPulledBridgeFailsItsTransfersAndConnectsOnceItIsBack)
{
    ProgramChain chain(FDriver);
    ASSERT_EQ(chain.ConnectForResponse(), lrOk);
    FBridge.Unplug();

    std::uint8_t buffer[4096];
    EXPECT_EQ(chain.Link().Read(buffer, sizeof buffer, nullptr), lrReadFailed);
    EXPECT_FALSE(chain.Link().IsConnected());
    EXPECT_TRUE(chain.Link().LostDevice());
    EXPECT_EQ(chain.Events().Count(Vo::keDisconnected), 1);
    // Once the link is down, the transport itself refuses the write as lrNotConnected.
    EXPECT_EQ(chain.Link().Write(buffer, 6, nullptr, 0), lrNotConnected);
    // While unplugged the open finds no bridge, which the transport reports as lrOpenFailed.
    EXPECT_EQ(chain.Link().Connect(), lrOpenFailed);

    FBridge.PlugIn();
    EXPECT_EQ(chain.Link().Connect(), lrOk);
}

// Without the udev rule the node is not the user's to write: the connect fails as access denied,
// which the window tells with the page on the permissions, and the link stays down until the
// rule is there.
TEST_F(DriverOnBridge, ANodeTheUserMayNotWriteRefusesTheConnectAsAccessDenied)
{
    ProgramChain chain(FDriver);
    FBridge.SetNodeWritable(false);
    {
        const THeldToFileModes ordinaryUser;
        EXPECT_EQ(chain.ConnectForResponse(), lrOpenFailed);
    }
    // GetLastStatus keeps ftAccessDenied, which is how this case differs from a missing bridge,
    // since both give lrOpenFailed.
    EXPECT_EQ(chain.Link().GetLastStatus(), ftAccessDenied);
    EXPECT_FALSE(chain.Link().IsConnected());
    EXPECT_EQ(chain.Events().Count(Vo::keConnected), 0);
    EXPECT_TRUE(FBridge.Device().IsKernelDriverBound()) << "nobody took the bridge from the serial driver";

    FBridge.SetNodeWritable(true);
    // This connect runs with ordinaryUser held just as the refused one did, so it succeeds because
    // the node is writable again, not because the guard is gone.
    const THeldToFileModes ordinaryUser;
    EXPECT_EQ(chain.Link().Connect(), lrOk);
}

} // namespace
