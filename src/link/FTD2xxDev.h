#pragma once

#include <cstdint>
#include <string>

#include "link/CriticalSection.h"
#include "link/FTDriver.h"
#include "link/VoLink.h"
#include "log/VoLog.h"

namespace Vo::Link {

// The transport over the instrument's USB bridge. Every read and every written piece is one driver
// call; blocks moved go to the data log, connect, disconnect and single-byte reads to the message
// log. It connects when asked to and disconnects when asked to, when destroyed (so its sinks must
// outlive it or be detached first), and when the driver reports the device gone: then, at the end
// of the call that met it, the link goes down as by Disconnect, so that everyone listening sees
// it.
class TFTD2xxDev : public TVoLinkDef, public IVoComPort {
public:
    explicit TFTD2xxDev(IFTDriver& driver);
    ~TFTD2xxDev() override;
    TFTD2xxDev(const TFTD2xxDev&) = delete;
    TFTD2xxDev& operator=(const TFTD2xxDev&) = delete;

    // IVoLink
    bool IsConnected() override { return FHandle != nullptr; }
    int GetRxQueueCount(std::uint32_t* count, bool refresh) override;
    int Connect() override;
    int Disconnect() override;
    int Read(void* buffer, std::uint32_t count, std::uint32_t* got) override;
    int Write(const void* data, std::uint32_t count, std::uint32_t* written, std::uint32_t chunk) override;
    int ReadByte(char& byte) override;
    int PurgeRx() override;

    // One driver call each, without the lock: for callers that hold it or that nobody else can reach.
    virtual int ReadByteUnlocked(char& byte);
    virtual int ReadUnlocked(void* buffer, std::uint32_t count, std::uint32_t* got);
    virtual int WriteUnlocked(const void* data, std::uint32_t count, std::uint32_t* written);

    // IVoComPort. A stored setting reaches the device at the next Connect, and only when line
    // settings are applied.
    int SetBaudRate(int baudRate) override;
    int GetBaudRate() override { return FBaudRate; }
    int SetDataBits(std::uint8_t dataBits) override;
    std::uint8_t GetDataBits() override { return FDataBits; }
    int SetStopBits(int stopBits) override;
    int GetStopBits() override { return FStopBits; }
    int SetParity(int parity) override;
    int GetParity() override { return FParity; }
    int SetFlowControl(int flowControl) override;
    int GetFlowControl() override { return FFlowControl; }

    // Not used by the program; none of them touches the device.
    int SetDtr(bool) override { return lrOk; }
    int SetRts(bool) override { return lrOk; }
    int SetBreak(bool) override { return lrOk; }
    int GetModemStatus(std::uint32_t*) override { return lrOk; }
    int SetEventChar(std::uint8_t, bool) override { return lrOk; }
    int SetErrorChar(std::uint8_t, bool) override { return lrOk; }
    int SetLatencyTimer(std::uint8_t) override { return lrOk; }
    int GetLatencyTimer(std::uint8_t*) override { return lrOk; }
    int SetUsbParameters(std::uint32_t, std::uint32_t) override { return lrOk; }
    int ResetDevice() override { return lrOk; }
    int PurgeTx() override { return lrOk; }
    int StopInTask() override { return lrOk; }
    void SetReadTimeout(std::uint32_t) override {}
    void SetWriteTimeout(std::uint32_t) override {}
    std::uint32_t GetReadTimeout() override { return 0; }
    std::uint32_t GetWriteTimeout() override { return 0; }
    void SetXonChar(std::uint8_t) override {}
    void SetXoffChar(std::uint8_t) override {}
    void SetDtrDsrHandshake(bool) override {}

    // Either sink may be null; neither is owned.
    void SetLogSinks(Log::IStandardLogEvent* messageLog, Log::IDataTransferLogEvent* dataLog);

    // Which bridge the next Connect opens, 0 for the first the driver lists.
    void SetDeviceIndex(int index) { FDeviceIndex = index; }
    int GetDeviceIndex() const { return FDeviceIndex; }

    // Off by default: a connect then leaves the bridge's line settings as they are.
    void SetApplyLineSettings(bool apply) { FApplyLineSettings = apply; }
    bool GetApplyLineSettings() const { return FApplyLineSettings; }

    // What the device reported at the last connect that could ask it.
    const std::string& GetSerialNumber() const { return FSerialNumber; }
    const std::string& GetDescription() const { return FDescription; }
    std::uint32_t GetDeviceId() const { return FDeviceId; }
    std::uint32_t GetDeviceType() const { return FDeviceType; }
    TFTStatus GetLastStatus() const { return FLastStatus; }
    // Whether the link last went down because the device left the bus; cleared by the next Connect.
    bool LostDevice() const { return FLostDevice; }

private:
    void SetUpDevice();
    // Notes a driver status; a device reported gone is dropped by DropGoneDevice.
    TFTStatus Note(TFTStatus status);
    // After a locked call: a device that went away takes the link down.
    int DropGoneDevice(int result);
    int WritePieces(const void* data, std::uint32_t count, std::uint32_t* written, std::uint32_t chunk);
    void LogMessage(const char* text);
    void LogData(const void* data, std::uint32_t count, bool outgoing);

    IFTDriver& FDriver;
    Log::IStandardLogEvent* FMessageLog = nullptr;   // not owned
    Log::IDataTransferLogEvent* FDataLog = nullptr;  // not owned
    TRecursiveCriticalSection FLock;
    int FDeviceIndex = 0;
    TFTHandle FHandle = nullptr;
    TFTStatus FLastStatus = ftOk;
    std::string FSerialNumber;
    std::string FDescription;
    std::uint32_t FDeviceId = 0;
    std::uint32_t FDeviceType = 0;
    std::uint32_t FReadTimeout = 0;
    std::uint32_t FWriteTimeout = 0;
    std::uint32_t FRxQueueCount = 0;
    int FBaudRate = 9600;
    std::uint8_t FDataBits = 8;
    int FStopBits = 0;
    int FParity = 0;
    std::uint8_t FXonChar = 0x11;
    std::uint8_t FXoffChar = 0x13;
    int FFlowControl = 0;
    bool FDtrDsrHandshake = false;
    bool FApplyLineSettings = false;
    bool FDeviceGone = false;   // the driver said so; the link goes down after the call
    bool FDisconnecting = false; // between the two events of Disconnect
    bool FLostDevice = false;
};

} // namespace Vo::Link
